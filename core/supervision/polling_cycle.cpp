#include "core/supervision/polling_cycle.h"

#include "core/config/module_identity.h"
#include "core/config/number_text.h"
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/link/link_messages.h"
#include "core/link/module_address.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include <cmath>
#include <limits>

namespace qdx {

namespace {

// The transactions of the supervision views.
constexpr int kProbeRegister = 151;
constexpr int kLiveStart = 0, kBitsStart = 0;
constexpr quint8 kWriteSlave = 0; // every function-6 write goes to slave address 0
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
    const qint16 value = failed ? -1 : 0;
    if (value == m_linkFail)
        return;
    m_linkFail = value;
    Q_EMIT linkFailChanged(m_linkFail);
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
    ++m_commandClicks;
    Q_EMIT pendingChanged();
}

void PollingCycle::counterSetClick(Counter counter)
{
    if (counter < HoursRun || counter > GeneratorEnergy)
        return;
    m_counterSet = quint8(counter);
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
    const bool ok = m_link->TypeCom_Normal(address()) == kSuccess;
    m_lastProbeOk = ok;
    if (ok) {
        const ModuleType type = ModuleType::ofProbe(m_link->lastModuleTypeCode(), m_identity.model());
        m_identity.setType(type);
        Q_EMIT moduleTypeProbed(type);
    }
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
        if (!result.entryOk)
            result.failure = m_link->isOpen() || !m_link->lastFailure().isEmpty() ? m_link->lastFailure()
                                                                                   : LinkMessages::portClosed();
        setLamps(false, m_rxd);
        Q_EMIT ticked(result);
        return result;
    }

    result.kind = Tick::Polled;
    if (m_remoteCmd > 0 && !sendPendingCommand()) {
        result.failure = m_link->lastFailure();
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
        result.failure = m_link->lastFailure();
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
        if (result.failure.isEmpty())
            result.failure = m_link->lastFailure();
        setLinkFail(true);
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
    const int counter = m_counterSet;
    const quint64 click = m_counterClicks;
    // The fields as they stand now, the one being edited included.
    Q_EMIT counterFieldsWanted();
    const qint64 value = counterField(counter == HoursRun ? 0 : counter == NumberOfStarts ? 2 : 3);
    const qint64 minutes = counter == HoursRun ? counterField(1) : 0;
    bool portGone = false;
    for (const CounterWrite &w : counterWrites(counter, value, minutes)) {
        const qint32 v = qint32(qMin<qint64>(w.value, std::numeric_limits<qint32>::max()));
        if (m_link->WriteConfig_Value(kWriteSlave, WriteSingleRegister, qint16(w.reg), v) == kSuccess)
            continue;
        // The first failed write ends the chain. A value that cannot be encoded
        // can never be written, so that counter is given up like a cancelled one;
        // a port that has gone keeps it for the first good tick.
        portGone = m_link->lastWriteAborted() && !m_link->isOpen();
        break;
    }
    if (portGone) {
        setLinkFail(true);
        return false;
    }
    if (m_counterClicks == click) {
        m_counterSet = 0;
        Q_EMIT pendingChanged();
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

void PollingCycle::alarmsTick()
{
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
