#pragma once

#include "core/fleet/set_poll.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace prometheus {
class Exposer;
}

namespace qdx {

class FleetCollectable;

// The fleet's `/metrics` endpoint in Prometheus' text format (prometheus-cpp's
// HTTP server). A scrape reads the newest poll of every set, copied under a
// lock that take() holds only to swap one set's poll in: a scraper never holds
// up the polling. Only GET /metrics is served; nothing received reaches a
// controller.
//
// The names follow Prometheus' conventions: the qdx_ prefix, base units
// (volts, hertz, amperes, celsius, pascals, watts, joules, seconds, ratios),
// _total for counters, the labels set and phase, qdx_up, one series for each
// alarm with the value 0 or 1, and the link's failures by reason.
class MetricsEndpoint
{
public:
    explicit MetricsEndpoint(const QStringList &sets);
    ~MetricsEndpoint();

    // Listens on "[HOST:]PORT" (all addresses when HOST is left out; IPv6 in
    // brackets). False with the reason in *why.
    bool start(const QString &address, QString *why);
    // The port it listens on.
    int port() const;
    void take(const SetPollPtr &poll);

    // The metrics as a scrape would show them (tests, benchmarks).
    QByteArray text() const;

    // Reads "[HOST:]PORT" as --metrics takes it; false with the reason.
    static bool parseAddress(const QString &text, QString *host, int *port, QString *why);

private:
    std::shared_ptr<FleetCollectable> m_collectable;
    std::unique_ptr<prometheus::Exposer> m_exposer;
};

} // namespace qdx
