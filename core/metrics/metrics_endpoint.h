#pragma once

#include "core/fleet/fleet_file.h"
#include "core/fleet/monitor_status.h"
#include "core/fleet/set_poll.h"
#include "core/metrics/fleet_metrics.h"
#include "core/metrics/web_config.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct MHD_Connection;
struct MHD_Daemon;

namespace qdx {

// The fleet's `/metrics` endpoint (libmicrohttpd), served from the thread's
// event loop: each listening address is a server whose epoll descriptor a
// socket notifier watches, and every connection advances only as its bytes
// come, so a client that sends half a request, or none, or reads slowly holds
// up nobody. Idle connections are closed after kIdleSeconds.
//
// With a web configuration (WebConfig) it speaks TLS, may ask scrapers for a
// certificate, and asks for a user and password; the bcrypt check of a
// password runs on a thread of its own, its answer kept for a while, so that
// checks never hold up the loop. Only GET (and HEAD) of /metrics is served;
// nothing received reaches a controller.
class MetricsEndpoint : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleSeconds = 10;
    static constexpr int kMaxConnections = 128;
    static constexpr int kMaxPendingChecks = 16;

    MetricsEndpoint(const QList<FleetSet> &sets, double timeoutSeconds, QObject *parent = nullptr);
    ~MetricsEndpoint() override;

    // Listens on "[HOST:]PORT": every address of this machine (IPv6 and IPv4)
    // without HOST, else each address HOST names. False with the reason in
    // *why ("port 9750 is already taken").
    bool start(const QString &address, const std::optional<WebConfig> &config, QString *why);
    // The port it listens on.
    int port() const { return m_port; }
    // "https, user and password" or "http": what a scraper has to speak.
    QString scheme() const;

    void take(const SetPollPtr &poll);
    // What the monitor's own outputs report at a scrape.
    void setStatusSource(std::function<MonitorStatus()> source) { m_status = std::move(source); }

    // The metrics as a scrape would show them now.
    QByteArray text() const;

    // Reads "[HOST:]PORT" as --metrics takes it; false with the reason.
    static bool parseAddress(const QString &text, QString *host, int *port, QString *why);

private:
    struct Server;
    struct Request;
    struct Handlers;

    bool serve(MHD_Connection *connection, const char *url, const char *method, Request *request);
    bool respond(MHD_Connection *connection, unsigned status, const QByteArray &body, bool askPassword = false,
                 bool withBody = true);
    // Whether the client's certificate is one the configuration asks for; the
    // reason when not.
    QString clientCertificateProblem(MHD_Connection *connection) const;
    void checkPassword(Request *request, MHD_Connection *connection, const QString &user, const QByteArray &password);
    void run(Server *server);
    void arm(Server *server);

    FleetMetrics m_metrics;
    std::function<MonitorStatus()> m_status;
    std::optional<WebConfig> m_config;
    QByteArray m_priorities;
    std::vector<std::unique_ptr<Server>> m_servers;
    int m_port = 0;
    QThreadPool m_checks;          // bcrypt, one check at a time
    int m_pendingChecks = 0;
    QSet<MHD_Connection *> m_suspended; // waiting for their password check
    QSet<QByteArray> m_goodPasswords; // digests of user, password and hash that passed
};

} // namespace qdx
