/*
 * Polls the sets of one port and runs that polling in a thread of its own. A PortPoller keeps one
 * Slot for each set, all sharing one Link and its LinkTap. runDue() polls the slot that is due
 * first, moves its due time on by its interval, and repeats until none is due; arm() then sets the
 * single-shot timer for the earliest due time. poll() builds a shared SetPoll from the cycle's
 * tick, charges the port's traffic during that poll to the set, and emits it. PortThread builds
 * the poller inside run(), so the poller belongs to the port's thread.
 */
#include "core/fleet/port_poller.h"

#include "core/config/module_identity.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "core/link/port_table.h"
#include "core/supervision/polling_cycle.h"
#include "core/traffic/link_tap.h"

#include <QDateTime>

#include <cmath>

namespace qdx {

namespace {

// What happened on the link between two readings of its counts.
void addDifference(LinkCounts &to, const LinkCounts &before, const LinkCounts &after)
{
    // The tap's counts are running totals for the whole port; the difference between before and
    // after charges only this poll's traffic to the set.
    to.goodTransactions += after.goodTransactions - before.goodTransactions;
    to.failedTransactions += after.failedTransactions - before.failedTransactions;
    to.timeouts += after.timeouts - before.timeouts;
    to.checkErrors += after.checkErrors - before.checkErrors;
    to.wrongLengths += after.wrongLengths - before.wrongLengths;
    to.exceptions += after.exceptions - before.exceptions;
    to.foreignReplies += after.foreignReplies - before.foreignReplies;
    to.notSent += after.notSent - before.notSent;
    to.discardedBytes += after.discardedBytes - before.discardedBytes;
    // A negative round trip leaves the set's last one in place.
    if (after.lastRoundTripMs >= 0)
        to.lastRoundTripMs = after.lastRoundTripMs;
}

} // namespace

struct PortPoller::Slot
{
    FleetSet set;
    int index = 0;
    qint64 intervalMs = 1000;
    qint64 dueMs = 0; // on the poller's clock
    ModuleAddress address;
    std::unique_ptr<ModuleIdentity> identity;
    std::unique_ptr<PollingCycle> cycle;
    LinkCounts counts;
    qint64 lastGoodMs = 0;
};

PortPoller::PortPoller(const PortPlan &plan, QObject *parent)
    : QObject(parent)
    , m_plan(plan)
    , m_link(std::make_unique<Link>())
    , m_tap(std::make_unique<LinkTap>(m_link.get()))
{
    m_link->setTimeoutSeconds(plan.timeoutSeconds);
    m_link->setConnectTimeoutSeconds(plan.connectTimeoutSeconds);
    for (qsizetype i = 0; i < plan.sets.size(); ++i) {
        auto slot = std::make_unique<Slot>();
        slot->set = plan.sets[i];
        // A set missing from `indexes` takes its place in this plan.
        slot->index = plan.indexes.value(i, int(i));
        // An interval of 0.2 s gives 200 ms; the floor of 1 ms keeps the division in runDue() from
        // dividing by zero.
        slot->intervalMs = qMax<qint64>(1, std::llround(slot->set.interval * 1000));
        slot->address.setValue(slot->set.address);
        slot->identity = std::make_unique<ModuleIdentity>(slot->set.model);
        // The cycle keeps pointers to the link and to this slot's address, which stay put because
        // each Slot is held by a unique_ptr.
        slot->cycle = std::make_unique<PollingCycle>(m_link.get(), &slot->address, *slot->identity);
        // A set of the other model (a wrong model = in the file) is a failing set.
        slot->cycle->setRefuseForeignModuleType(true);
        m_slots.push_back(std::move(slot));
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PortPoller::runDue);
}

PortPoller::~PortPoller()
{
    m_running = false;
    // The cycles use the link: they go first.
    m_slots.clear();
}

void PortPoller::start()
{
    m_clock.start();
    m_running = true;
    // Every set is due at once.
    for (auto &slot : m_slots)
        slot->dueMs = 0;
    QString why;
    // A port that does not open here is tried again by every poll, which reports the failure.
    ensureOpen(&why);
    // Queued, so the first polls run once the thread's event loop has begun.
    QTimer::singleShot(0, this, &PortPoller::runDue);
}

bool PortPoller::ensureOpen(QString *why)
{
    if (m_link->isOpen())
        return true;
    const PortStatus status = m_link->open(m_plan.device);
    if (status.error == PortError::None)
        return true;
    // A COM port is named as written, in upper case; any other port by the device it resolved to.
    const QString name = m_plan.port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ? m_plan.port.toUpper()
                                                                                            : m_plan.device;
    *why = describePortError(name, m_plan.device, status);
    return false;
}

void PortPoller::runDue()
{
    while (m_running && !QThread::currentThread()->isInterruptionRequested()) {
        Slot *next = nullptr;
        for (auto &slot : m_slots) {
            // The strict comparison gives ties to the earlier slot, so the file's order breaks
            // them.
            if (!next || slot->dueMs < next->dueMs)
                next = slot.get();
        }
        if (!next || next->dueMs > m_clock.elapsed())
            break;
        poll(*next);
        // The next poll keeps the set's rhythm; polls that fell due while this
        // one (or another set's) ran are skipped.
        const qint64 now = m_clock.elapsed();
        next->dueMs += next->intervalMs;
        if (next->dueMs <= now)
            next->dueMs += ((now - next->dueMs) / next->intervalMs + 1) * next->intervalMs;
    }
    arm();
}

void PortPoller::arm()
{
    if (!m_running || QThread::currentThread()->isInterruptionRequested())
        return;
    qint64 due = -1;
    for (auto &slot : m_slots)
        due = due < 0 ? slot->dueMs : qMin(due, slot->dueMs);
    // An overdue set gives a delay of 0; the longest wait is capped at one hour.
    m_timer.start(int(qBound<qint64>(0, due - m_clock.elapsed(), qint64(3600000))));
}

void PortPoller::poll(Slot &slot)
{
    auto result = std::make_shared<SetPoll>();
    SetPoll &p = *result;
    p.index = slot.index;
    p.name = slot.set.name;
    p.port = slot.set.port;
    p.address = slot.set.address;
    p.ueModel = slot.identity->ueModel();
    const QString where = PollRecordTexts::moduleOnPort(slot.set.address, slot.set.port);
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 began = m_clock.elapsed();
    // Taken before the poll, for the difference charged to the set afterwards.
    const LinkCounts before = m_tap->statistics().total;

    std::optional<PollRecord> record;
    QString why;
    if (ensureOpen(&why)) {
        PollingCycle::Tick t = slot.cycle->tick();
        // A poll after a good entry comes at once, so every record holds readings.
        if (t.kind == PollingCycle::Tick::Entered && t.entryOk && m_running)
            t = slot.cycle->tick();
        record = PollRecord::ofTick(t, slot.cycle->display(), where);
    } else {
        // The cycle learns of the failure, and `record` stays empty, so the failed record below
        // carries the opening error in `why`.
        slot.cycle->setLinkFail(true);
    }
    if (!record) {
        PollRecord failed;
        failed.time = QDateTime::fromMSecsSinceEpoch(startedMs);
        // An empty `why` means the link was open but the tick gave no record; the link's last
        // failure is told instead.
        failed.error = why.isEmpty() ? PollRecordTexts::pollFailed(where, m_link->lastFailure()) : why;
        record = failed;
    }
    addDifference(slot.counts, before, m_tap->statistics().total);
    m_tap->countPoll(record->ok);
    ++(record->ok ? slot.counts.goodPolls : slot.counts.failedPolls);
    if (record->ok)
        slot.lastGoodMs = record->time.toMSecsSinceEpoch();

    p.display = slot.cycle->display();
    p.record = *record;
    // The record's display points at the display held in the same shared result.
    p.record.display = &p.display;
    p.durationMs = m_clock.elapsed() - began;
    p.lastGoodMs = slot.lastGoodMs;
    p.counts = slot.counts;
    // Once the thread is asked to stop, no further poll is handed on.
    if (!QThread::currentThread()->isInterruptionRequested())
        Q_EMIT polled(result);
}

PortThread::PortThread(const PortPlan &plan, QObject *parent)
    : QThread(parent)
    , m_plan(plan)
{
    // A function-local static, so the type is registered once for the queued connections that
    // carry it.
    static const int registered = qRegisterMetaType<qdx::SetPollPtr>();
    Q_UNUSED(registered);
}

PortThread::~PortThread()
{
    stop();
}

void PortThread::stop()
{
    requestInterruption();
    // Ends the nested waits of the link as well; asked again until the thread
    // has gone, in case its event loop had not begun.
    do
        quit();
    while (!wait(50));
}

void PortThread::run()
{
    // Built inside run(), so the poller, its link and its timer live in this thread; it is
    // destroyed when exec() returns.
    PortPoller poller(m_plan);
    // Direct, because the poller emits in this thread; the PortThread object lives in the thread
    // that created it, so receivers there get the signal queued.
    connect(&poller, &PortPoller::polled, this, &PortThread::polled, Qt::DirectConnection);
    poller.start();
    exec();
}

} // namespace qdx
