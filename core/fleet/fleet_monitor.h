#pragma once

#include "core/fleet/port_poller.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

namespace qdx {

// Watches a fleet: one PortThread for each port, all polling at the same time,
// their polls handed on through polled() in the monitor's own thread. Read-only
// on purpose: it runs the polling cycle, which sends no command and no write
// unless someone clicks one, and nothing here clicks.
class FleetMonitor : public QObject
{
    Q_OBJECT

public:
    // The ports of `sets`, in the order they first appear, each with its sets
    // in the file's order. `devices` maps a port as written to the device it
    // resolves to (a COMn); a port missing there opens as it stands.
    static QList<PortPlan> plan(const QList<FleetSet> &sets, const QHash<QString, QString> &devices,
                                double timeoutSeconds, double connectTimeoutSeconds);

    explicit FleetMonitor(const QList<PortPlan> &plans, QObject *parent = nullptr);
    ~FleetMonitor() override;

    void start();
    // Stops every port's polling and waits for their threads.
    void stop();

    int setCount() const { return m_sets; }

Q_SIGNALS:
    void polled(const qdx::SetPollPtr &poll);

private:
    QList<PortPlan> m_plans;
    std::vector<std::unique_ptr<PortThread>> m_threads;
    int m_sets = 0;
};

} // namespace qdx
