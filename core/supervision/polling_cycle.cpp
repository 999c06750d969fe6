#include "core/supervision/polling_cycle.h"

#include "core/config/module_identity.h"
#include "core/config/number_text.h"
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/link/link_messages.h"
#include "core/link/module_address.h"
#include "core/messages/message.h"
#include "core/supervision/supervision_messages.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include <cmath>

namespace qdx {

namespace {

// The transactions of the supervision views.
constexpr int kProbeRegister = 151;
constexpr int kLiveStart = 0, kBitsStart = 0;
constexpr qint32 kCoilOn = 255;   // the value bytes 00 FF of a remote command

} // namespace

QList<CounterWrite> counterWrites(int counter, qint64 value, qint64 minutes)
{
    switch (counter) {
    case PollingCycle::HoursRun:
        return {{192, value / 10000}, {193, value % 10000}, {194, minutes}, {195, 0}};
    case PollingCycle::NumberOfStarts:
        return {{196, value / 10000}, {197, value % 10000}};
    case PollingCycle::GeneratorEnergy:
        return {{198, value / 10000}, {199, value % 10000}};
    default:
        return {};
    }
}

PollingCycle::PollingCycle(Link *link, ModuleAddress *address, ModuleIdentity &identity, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_address(address)
    , m_identity(identity)
{
}

quint8 PollingCycle::address() const
{
    return quint8(m_address ? m_address->value() : 1);
}

void PollingCycle::setLinkFail(bool failed)
{
    // Whatever failed, what the display shows is no longer the controller's now.
    if (failed)
        setStale(true);
    const qint16 value = failed ? -1 : 0;
    if (value == m_linkFail)
        return;
    m_linkFail = value;
    Q_EMIT linkFailChanged(m_linkFail);
}

void PollingCycle::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    Q_EMIT staleChanged(stale);
}

void PollingCycle::noteFailure(Tick &tick) const
{
    // A port that is not open has no exchange of its own to tell of.
    if (tick.failure.isEmpty())
        tick.failure = m_link->isOpen() || !m_link->lastFailure().isEmpty() ? m_link->lastFailure()
                                                                             : LinkMessages::portClosed();
}

MessagePresenter *PollingCycle::presenter() const
{
    return m_link->presenter();
}

void PollingCycle::setLamps(bool txd, bool rxd)
{
    if (txd == m_txd && rxd == m_rxd)
        return;
    m_txd = txd;
    m_rxd = rxd;
    Q_EMIT lampsChanged();
}

// ---------------------------------------------------------------------------
// Clicks

void PollingCycle::Remote_Command_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    m_remoteCmd = qint16(index + 1);
    m_commandSinceMs = QDateTime::currentMSecsSinceEpoch();
    ++m_commandClicks;
    Q_EMIT pendingChanged();
}

void PollingCycle::counterSetClick(Counter counter)
{
    if (counter < HoursRun || counter > GeneratorEnergy)
        return;
    // A value the counter cannot take is an input error: said now, and nothing
    // waits to be sent.
    if (!counterValueFits(counter, counterValue(counter)))
        return;
    m_counterSet = quint8(counter);
    m_counterSinceMs = QDateTime::currentMSecsSinceEpoch();
    ++m_counterClicks;
    Q_EMIT pendingChanged();
}

void PollingCycle::cancelPendingCommand()
{
    if (!m_remoteCmd)
        return;
    m_remoteCmd = 0;
    ++m_commandClicks; // a write of it under way does not clear a later click
    Q_EMIT pendingChanged();
}

void PollingCycle::cancelPendingCounter()
{
    if (!m_counterSet)
        return;
    m_counterSet = 0;
    ++m_counterClicks;
    Q_EMIT pendingChanged();
}

void PollingCycle::Change_LN_Command_Click(int side)
{
    m_display.layout().toggle(side);
    Q_EMIT layoutChanged();
}

// ---------------------------------------------------------------------------
// Page entry

bool PollingCycle::probe()
{
    // An entry shows what was read before it until its first poll.
    setStale(true);
    bool ok = m_link->TypeCom_Normal(address()) == kSuccess;
    const QString foreign = ok && !ModuleType::isCodeOf(m_link->lastModuleTypeCode(), m_identity.model())
                                ? ModuleType::foreignCode(m_link->lastModuleTypeCode(), m_identity.model())
                                : QString();
    const bool foreignChanged = ok && foreign != m_foreignModuleType;
    if (ok)
        m_foreignModuleType = foreign;
    m_probeRefusedForeign = ok && !foreign.isEmpty() && m_refuseForeign;
    if (m_probeRefusedForeign)
        ok = false;
    m_lastProbeOk = ok;
    if (ok) {
        const ModuleType type = ModuleType::ofProbe(m_link->lastModuleTypeCode(), m_identity.model());
        m_identity.setType(type);
        Q_EMIT moduleTypeProbed(type);
    }
    if (foreignChanged)
        Q_EMIT foreignModuleTypeChanged(m_foreignModuleType);
    setLinkFail(!ok);
    m_display.setProbeResult(ok);
    Q_EMIT probed(ok);
    Q_EMIT layoutChanged();
    return ok;
}

bool PollingCycle::readCaptions()
{
    const bool ok = m_link->Read(address(), ReadHoldingRegisters, CaptionBlock::kFirst, CaptionBlock::kRegisters,
                                 CaptionBlock::kReplySize)
                    == kSuccess;
    const auto block = ok ? CaptionBlock::fromReply(m_link->buffer()) : std::nullopt;
    if (!block) {
        setLinkFail(true);
        return false;
    }
    m_display.Set_Display_Caption(*block, m_identity.type(), m_identity.model());
    Q_EMIT layoutChanged();
    return true;
}

bool PollingCycle::enter()
{
    return probe() && readCaptions();
}

// ---------------------------------------------------------------------------
// Timers

PollingCycle::Tick PollingCycle::tick()
{
    Tick result;
    // One transaction at a time: a tick that falls due while one waits, or while
    // the previous tick asks the user something, is skipped.
    if (m_link->busy() || m_inTick) {
        ++m_skipped;
        Q_EMIT held(!m_inTick ? Hold::OtherExchange : m_link->busy() ? Hold::OwnPoll : Hold::Question);
        return result;
    }
    const QScopedValueRollback<bool> inTick(m_inTick, true);
    result.startedMs = QDateTime::currentMSecsSinceEpoch();
    setLamps(true, false);

    if (m_linkFail) {
        // Pending commands and counters wait for a good tick.
        m_lastProbeOk = false;
        if (m_entryByOwner)
            Q_EMIT entryRequested();
        else
            enter();
        result.kind = Tick::Entered;
        result.entryOk = !m_linkFail;
        result.probeOk = m_lastProbeOk;
        if (!result.entryOk && m_probeRefusedForeign)
            result.failure = m_foreignModuleType;
        if (!result.entryOk)
            noteFailure(result);
        setLamps(false, m_rxd);
        Q_EMIT ticked(result);
        return result;
    }

    result.kind = Tick::Polled;
    if (m_remoteCmd > 0 && !sendPendingCommand()) {
        noteFailure(result);
        setLamps(false, m_rxd);
        Q_EMIT polled(result);
        Q_EMIT ticked(result);
        return result;
    }

    const quint8 addr = address();
    if (m_link->Read(addr, ReadHoldingRegisters, kLiveStart, LiveBlock::kRegisters, LiveBlock::kReplySize)
        == kSuccess) {
        if (const auto block = LiveBlock::fromReply(m_link->buffer())) {
            result.liveOk = true;
            takeLiveBlock(*block);
        }
    }
    if (!result.liveOk) {
        noteFailure(result);
        setLinkFail(true);
    }

    // The bits are read even when the registers could not be.
    if (m_link->Read(addr, ReadCoils, kBitsStart, StatusBits::kBits, StatusBits::kReplySize) == kSuccess) {
        if (const auto bits = StatusBits::fromReply(m_link->buffer())) {
            result.bitsOk = true;
            takeStatusBits(*bits);
        }
    }
    if (!result.bitsOk) {
        noteFailure(result);
        setLinkFail(true);
    }
    if (result.liveOk && result.bitsOk) {
        m_lastGoodMs = result.startedMs;
        setStale(false);
    }

    if (m_counterSet > 0 && !writePendingCounter()) {
        setLamps(false, m_rxd);
        Q_EMIT polled(result);
        Q_EMIT ticked(result);
        return result;
    }

    // RXD green at the end of the poll (also after a failed read), TXD white.
    setLamps(false, true);
    Q_EMIT polled(result);
    Q_EMIT ticked(result);
    return result;
}

void PollingCycle::takeLiveBlock(const LiveBlock &block)
{
    m_display.Set_Display_Value(block);
    Q_EMIT readingsChanged();
}

void PollingCycle::takeStatusBits(const StatusBits &bits)
{
    m_display.Display_Status(bits);
    Q_EMIT statusChanged();
}

bool PollingCycle::sendPendingCommand()
{
    const qint16 command = m_remoteCmd;
    const quint64 click = m_commandClicks;
    // The reply is only counted and its outcome not looked at.
    m_link->WriteConfig_Value(address(), WriteSingleCoil, qint16(command - 1), kCoilOn);
    if (m_link->lastWriteAborted() && !m_link->isOpen()) {
        // The port has gone: the command waits for the first good tick after the
        // page has been entered again.
        setLinkFail(true);
        return false;
    }
    // A click that came while the write waited is carried out by the next tick.
    if (m_commandClicks == click) {
        m_remoteCmd = 0;
        Q_EMIT pendingChanged();
    }
    return true;
}

bool PollingCycle::writePendingCounter()
{
    const auto counter = Counter(m_counterSet);
    const quint64 click = m_counterClicks;
    const qint64 value = counterValue(counter);
    const qint64 minutes = counter == HoursRun ? counterField(1) : 0;
    // A value typed beyond the counter's reach after the click is refused here,
    // before anything is sent; so is a counter for a line whose other modules
    // would take it too.
    const bool fits = counterValueFits(counter, value) && writesMayGo();
    if (fits && !writeCounter(counter, counterWrites(counter, value, minutes))) {
        setLinkFail(true);
        return false;
    }
    if (m_counterClicks == click) {
        m_counterSet = 0;
        Q_EMIT pendingChanged();
    }
    return true;
}

bool PollingCycle::writeCounter(Counter counter, const QList<CounterWrite> &writes)
{
    for (qsizetype i = 0; i < writes.size();) {
        const CounterWrite &w = writes[i];
        if (m_link->writeOnce(m_link->writeSlave(address()), WriteSingleRegister, qint16(w.reg), qint32(w.value))
            == kSuccess) {
            ++i;
            continue;
        }
        // A port that has gone keeps the counter for the first good tick, which
        // writes it again from its first register.
        if (!m_link->isOpen())
            return false;
        MessagePresenter *p = presenter();
        if (m_link->lastWriteStopped()) {
            // Refused, or taken by more than one controller: a retry cannot help.
            if (p)
                p->show(LinkMessages::writeStopped(m_link->lastFailure()));
            return true;
        }
        if (i == 0) {
            // Nothing written yet: the question of any failed write.
            if (p && p->show(LinkMessages::writeFailure()) == MsgAnswer::Retry)
                continue;
            return true;
        }
        // Part of the counter is in the controller: say which part; Retry writes
        // the whole counter again from its first register.
        const CounterProgress progress{int(counter), writes, int(i), m_link->lastFailure()};
        if (p && p->show(SupervisionMessages::counterPartlyWritten(progress)) == MsgAnswer::Retry) {
            i = 0;
            continue;
        }
        if (p)
            p->show(SupervisionMessages::counterLeftPartial(progress));
        return true;
    }
    return true;
}

qint64 PollingCycle::counterField(int field) const
{
    const double v = leadingNumber(m_counterFields.value(field));
    if (!std::isfinite(v) || v <= 0)
        return 0;
    return qint64(std::min(std::floor(v), 9.0e15));
}

qint64 PollingCycle::counterValue(Counter counter)
{
    // The fields as they stand now, the one being edited included.
    Q_EMIT counterFieldsWanted();
    return counterField(counter == HoursRun ? 0 : counter == NumberOfStarts ? 2 : 3);
}

bool PollingCycle::writesMayGo()
{
    const LineWrites &writes = m_link->lineWrites();
    if (!writes.refuses(address()))
        return true;
    if (MessagePresenter *p = presenter())
        p->show(LinkMessages::writeStopped(writes.refusal(m_link->portName(), address())));
    return false;
}

bool PollingCycle::counterValueFits(Counter counter, qint64 value)
{
    if (value <= kLargestCounter)
        return true;
    if (MessagePresenter *p = presenter())
        p->show(SupervisionMessages::counterTooLarge(int(counter), value));
    return false;
}

void PollingCycle::alarmsTick()
{
    // A tick that waits for the user's answer holds the polls. The one-second
    // timer does not fire again while its own tick waits, so this one tells.
    if (m_inTick && !m_link->busy())
        Q_EMIT held(Hold::Question);
    for (int i = 0; i < kStatusListCount; ++i)
        m_listShown[std::size_t(i)] = !m_display.lists().isEmpty(StatusList(i));
    const bool remembered = m_blinkPhase;
    m_blinkPhase = !m_blinkPhase;
    m_shutdownRed = !remembered;
    Q_EMIT alarmsChanged();
}

void PollingCycle::clockTick()
{
    setLamps(false, false);
}

} // namespace qdx
