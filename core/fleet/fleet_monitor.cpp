/*
 * Groups the fleet's sets into one PortPlan for each port identity, then runs each plan on a
 * PortThread of its own and passes the threads' polls on, queued, into this object's thread. Call
 * plan() first to build the plans the constructor takes; start() then launches the threads, and
 * stop(), also run by the destructor, ends them.
 */
#include "core/fleet/fleet_monitor.h"

namespace qdx {

QList<PortPlan> FleetMonitor::plan(const QList<FleetSet> &sets, const QHash<QString, QString> &devices,
                                   double timeoutSeconds, double connectTimeoutSeconds)
{
    QList<PortPlan> plans;
    QHash<QString, qsizetype> byIdentity;
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const FleetSet &set = sets[i];
        // Sets whose ports differ only in framing share an identity and so one plan, which keeps
        // the port and device of the first such set.
        const QString identity = FleetFile::portIdentity(set.port);
        auto it = byIdentity.constFind(identity);
        if (it == byIdentity.cend()) {
            PortPlan p;
            p.port = set.port;
            // A port with no entry in `devices` opens as written.
            p.device = devices.value(set.port, set.port);
            p.timeoutSeconds = timeoutSeconds;
            p.connectTimeoutSeconds = connectTimeoutSeconds;
            it = byIdentity.insert(identity, plans.size());
            plans << p;
        }
        plans[*it].sets << set;
        // Keeps the set's place in `sets`, so a poll can be matched to the fleet's order.
        plans[*it].indexes << int(i);
    }
    return plans;
}

FleetMonitor::FleetMonitor(const QList<PortPlan> &plans, QObject *parent)
    : QObject(parent)
    , m_plans(plans)
{
    for (const PortPlan &p : plans)
        m_sets += int(p.sets.size());
}

FleetMonitor::~FleetMonitor()
{
    stop();
}

void FleetMonitor::start()
{
    for (const PortPlan &p : m_plans) {
        auto thread = std::make_unique<PortThread>(p);
        connect(thread.get(), &PortThread::polled, this, &FleetMonitor::polled, Qt::QueuedConnection);
        thread->start();
        m_threads.push_back(std::move(thread));
    }
}

void FleetMonitor::stop()
{
    // Every thread is asked to stop before any is waited for, so all wind down together instead of
    // one after another.
    for (auto &t : m_threads)
        t->requestInterruption();
    for (auto &t : m_threads)
        t->stop();
    m_threads.clear();
}

} // namespace qdx
