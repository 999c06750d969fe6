#pragma once

#include "core/fleet/fleet_file.h"
#include "core/fleet/set_poll.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <memory>

namespace qdx {

class Link;
class LinkTap;
class ModuleAddress;
class ModuleIdentity;
class PollingCycle;

// How the sets of one port are reached.
struct PortPlan
{
    QString port;            // as the fleet file writes it
    QString device;          // what it resolves to (a COMn's device)
    double timeoutSeconds = 5;
    double connectTimeoutSeconds = 3;
    QList<FleetSet> sets;
    QList<int> indexes;      // each set's place in the fleet
};

// Polls the sets of one port over one link, one after another: each set has
// its own interval and its own polling cycle, and the set whose poll is due
// first goes next. A set that does not answer delays the others only by its
// own time-outs. A poll that fell due while another ran goes as soon as the
// link is free; polls missed meanwhile are skipped, never queued.
//
// It lives in the thread of its port (PortThread): the link's waits are
// nested event loops, and in a thread of their own they hold up nothing but
// this port.
class PortPoller : public QObject
{
    Q_OBJECT

public:
    explicit PortPoller(const PortPlan &plan, QObject *parent = nullptr);
    ~PortPoller() override;

    // Opens the port and polls the first sets at once.
    void start();

Q_SIGNALS:
    void polled(const qdx::SetPollPtr &poll);

private:
    struct Slot;
    void runDue();
    void poll(Slot &slot);
    void arm();
    bool ensureOpen(QString *why);

    PortPlan m_plan;
    std::unique_ptr<Link> m_link;
    std::unique_ptr<LinkTap> m_tap;
    std::vector<std::unique_ptr<Slot>> m_slots;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_running = false;
};

// The thread of one port: it builds the port's poller, runs its event loop
// until stop(), and hands every poll on through polled(), which its receivers
// in other threads get queued.
class PortThread : public QThread
{
    Q_OBJECT

public:
    explicit PortThread(const PortPlan &plan, QObject *parent = nullptr);
    ~PortThread() override;

    // Ends the polling: a wait for a reply or a connection ends at once. Waits
    // for the thread to finish.
    void stop();

Q_SIGNALS:
    void polled(const qdx::SetPollPtr &poll);

protected:
    void run() override;

private:
    PortPlan m_plan;
};

} // namespace qdx
