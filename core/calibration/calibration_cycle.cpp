/*
 * Runs the Adjust page's calibration over the link. It keeps the pending command code, the
 * fourteen typed entries, and the live block and coefficient array from the last good reads, and
 * it signals each change to the page. Only tick() and its helpers talk to the controller: a tick
 * reads the live registers, then the coefficients, and only with both in hand carries out the
 * pending command channel by channel, then closes with register 154 := 0. The setters only record
 * state and emit a signal when the value differs, so a click between ticks just sets the code that
 * the next tick carries out.
 */
#include "core/calibration/calibration_cycle.h"

#include "core/calibration/calibration_messages.h"
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/link/link_messages.h"
#include "core/messages/message.h"
#include "core/supervision/supervision_texts.h"

#include <QDateTime>

#include <QScopedValueRollback>

namespace qdx {

CalibrationCycle::CalibrationCycle(Link &link, MessagePresenter &presenter, std::function<int()> moduleAddress,
                                   QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_presenter(presenter)
    , m_moduleAddress(std::move(moduleAddress))
{
    // Every entry starts as its channel's initialEntry in text, "220" for the mains voltages and
    // "276" for the battery, so a first "Set" has a true value even if nothing was typed.
    for (const CalibrationChannel &c : Calibration::channels())
        m_entries[std::size_t(c.index)] = QString::number(c.initialEntry);
}

// ---------------------------------------------------------------------------
// Pending command and entries

void CalibrationCycle::setChannel(int k)
{
    // An out-of-range k is ignored here: k = 14 would give code 15, which decode rejects.
    if (k >= 0 && k < Calibration::kChannels)
        setCommandCode(AdjustCommand::setChannel(k));
}

void CalibrationCycle::setAll(int g)
{
    if (g >= 0 && g < Calibration::kGroups)
        setCommandCode(AdjustCommand::setAll(g));
}

void CalibrationCycle::setNeutral(int g)
{
    if (g >= 0 && g < Calibration::kGroups)
        setCommandCode(AdjustCommand::neutral(g));
}

bool CalibrationCycle::setAdjustCmd(quint8 code)
{
    // Rejects the gap codes (15..39, 44..49, 54 and up), so m_command only ever holds a code that
    // decode accepts.
    if (!AdjustCommand::decode(code))
        return false;
    setCommandCode(code);
    return true;
}

void CalibrationCycle::setCommandCode(quint8 code)
{
    // A repeated click on the same button emits nothing.
    if (code == m_command)
        return;
    m_command = code;
    Q_EMIT commandChanged(code);
}

QString CalibrationCycle::entry(int k) const
{
    return k >= 0 && k < Calibration::kChannels ? m_entries[std::size_t(k)] : QString();
}

void CalibrationCycle::setEntry(int k, const QString &text)
{
    // The text is stored as typed and is only parsed when a command uses it.
    if (k < 0 || k >= Calibration::kChannels || m_entries[std::size_t(k)] == text)
        return;
    m_entries[std::size_t(k)] = text;
    Q_EMIT entryChanged(k, text);
}

QString CalibrationCycle::measuredText(int k) const
{
    // Empty until the first good live read. After that the last good block stays on show, even
    // while it is stale.
    if (!m_live || k < 0 || k >= Calibration::kChannels)
        return {};
    const CalibrationChannel &c = Calibration::channel(k);
    return c.decimals == 0 ? m_live->integerText(c.liveRegister) : m_live->tenthsText(c.liveRegister);
}

void CalibrationCycle::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    Q_EMIT staleChanged(stale);
}

QString CalibrationCycle::lastReadingText(qint64 lastMs, qint64 nowMs)
{
    return SupervisionTexts::lastReading(lastMs, nowMs);
}

void CalibrationCycle::setLamps(bool txd, bool rxd)
{
    if (txd == m_txd && rxd == m_rxd)
        return;
    m_txd = txd;
    m_rxd = rxd;
    Q_EMIT lampsChanged(txd, rxd);
}

// ---------------------------------------------------------------------------
// The tick

CalibrationTick CalibrationCycle::tick()
{
    // A default report says Skipped, which is what a tick that cannot run returns.
    CalibrationTick report;
    // One tick at a time: a tick that falls due while the previous one waits for
    // a reply or for the user's answer does not run, and neither does one while
    // another transaction holds the link.
    if (m_inTick || m_link.busy())
        return report;
    // Holds m_inTick true for the whole tick and sets it back to false on every return path,
    // including the early ones below.
    const QScopedValueRollback<bool> inTick(m_inTick, true);

    // TXD lights while the tick sends; RXD stays dark until a read succeeds.
    setLamps(true, false);
    // The order matters: the coefficients are read only after a good live read, and a command runs
    // only when both reads are fresh, because setCoefficient and writeNeutral need m_live and
    // m_coefficients to be set.
    if (!Read_Adjust_Value()) {
        report.result = CalibrationTick::Result::MeasuredReadFailed;
        report.failure = m_link.lastFailure();
    } else if (!Read_Adjust_XISHU()) {
        report.result = CalibrationTick::Result::CoefficientReadFailed;
        report.failure = m_link.lastFailure();
    } else if (m_command == AdjustCommand::kNone) {
        report.result = CalibrationTick::Result::NoCommand;
    } else if (const LineWrites &writes = m_link.lineWrites(); writes.refuses(m_moduleAddress())) {
        // Every controller on the line would take the coefficients: nothing is
        // sent, and the command does not wait for a tick that could send it.
        report.result = CalibrationTick::Result::Refused;
        report.command = m_command;
        // The refusal text, built from the port name and the module address, becomes both the
        // report's failure and the message shown.
        report.failure = writes.refusal(m_link.portName(), m_moduleAddress());
        setCommandCode(AdjustCommand::kNone);
        m_presenter.show(LinkMessages::writeStopped(report.failure));
    } else {
        // Kept aside because a message shown during carryOut can let a new click change m_command
        // before the tick ends.
        const quint8 code = m_command;
        report.result = CalibrationTick::Result::Carried;
        report.command = code;
        if (const auto command = AdjustCommand::decode(code))
            carryOut(*command, report);
        // A different command clicked meanwhile waits for the next tick.
        if (m_command == code)
            setCommandCode(AdjustCommand::kNone);
        // Sent for every carried command, whatever became of its channels, to the same slave the
        // coefficient writes went to; report.failure then holds only the closing write's failure.
        report.closingAcknowledged = m_link.WriteCalibrate_Value(m_link.writeSlave(m_moduleAddress()),
                                                                 WriteSingleRegister, Calibration::kClosingRegister, 0)
                                     == kSuccess;
        if (!report.closingAcknowledged)
            report.failure = m_link.lastFailure();
    }
    // TXD goes dark; RXD keeps what the last read left.
    setLamps(false, m_rxd);
    return report;
}

bool CalibrationCycle::Read_Adjust_Value()
{
    // Taken before the read, so lastGoodReadMs marks when the good read began.
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    const quint8 address = quint8(m_moduleAddress());
    const bool ok = m_link.Read(address, ReadHoldingRegisters, 0, LiveBlock::kRegisters, LiveBlock::kReplySize)
                    == kSuccess;
    // A reply that LiveBlock::fromReply rejects counts the same as a failed read.
    const auto block = ok ? LiveBlock::fromReply(m_link.buffer()) : std::nullopt;
    setLamps(m_txd, block.has_value());
    // On failure the previous block stays in m_live, the page is marked stale, and measuredChanged
    // is not emitted.
    if (!block) {
        setStale(true);
        return false;
    }
    m_live = block;
    m_lastGoodMs = startedMs;
    Q_EMIT measuredChanged();
    setStale(false);
    return true;
}

bool CalibrationCycle::Read_Adjust_XISHU()
{
    const quint8 address = quint8(m_moduleAddress());
    // Fifteen registers from 136, expected as a 35-byte reply (5 + 2 × 15).
    const bool ok = m_link.Read(address, ReadHoldingRegisters, Calibration::kCoefficientStart,
                                Calibration::kCoefficientRegisters, Calibration::kCoefficientReplySize)
                    == kSuccess;
    const auto coefficients = ok ? coefficientsFromReply(m_link.buffer()) : std::nullopt;
    setLamps(m_txd, coefficients.has_value());
    // A failed coefficient read keeps the previous coefficients.
    if (!coefficients)
        return false;
    m_coefficients = coefficients;
    return true;
}

void CalibrationCycle::carryOut(const AdjustCommand &command, CalibrationTick &report)
{
    // Each channel of a group on its own: one channel's message does not stop the
    // next. Only the Engine group's "Set All" tests its offset channels for 0.
    const bool zeroTestForOffset = command.kind == AdjustCommand::Kind::SetAll;
    // For a Channel command first and last are both k, so the loop runs once; for a group command
    // such as SetAll of group 3, k runs from 9 to 13 and the report gets five entries in index
    // order.
    for (int k = command.firstChannel(); k <= command.lastChannel(); ++k)
        report.channels << (command.kind == AdjustCommand::Kind::Neutral ? writeNeutral(k)
                                                                         : setCoefficient(k, zeroTestForOffset));
}

ChannelReport CalibrationCycle::setCoefficient(int k, bool zeroTestForOffset)
{
    ChannelReport r;
    r.channel = k;
    // The measured value comes from this tick's live read, and the old coefficient comes from
    // index k of this tick's coefficient read.
    r.measured = m_live->reg(Calibration::channel(k).liveRegister);
    r.old = (*m_coefficients)[std::size_t(k)];
    const QString text = m_entries[std::size_t(k)];
    const CoefficientResult result = computeCoefficient(k, r.measured, r.old, text, zeroTestForOffset);
    r.outcome = result.outcome;
    r.value = result.value;
    // Only Accepted is written; every other outcome shows a message and sends nothing for the
    // channel.
    switch (result.outcome) {
    case CoefficientOutcome::Accepted:
        writeCoefficient(r);
        break;
    case CoefficientOutcome::ZeroMeasured:
        m_presenter.show(CalibrationMessages::zeroMeasured());
        break;
    case CoefficientOutcome::OutsideMargin:
        // When tenfoldEntry gives a value, the message names the channel with it; otherwise the
        // general margin message is shown.
        if (const auto tenfold = tenfoldEntry(k, r.measured, r.old, text, zeroTestForOffset))
            m_presenter.show(CalibrationMessages::outsideMargin(k, *tenfold));
        else
            m_presenter.show(CalibrationMessages::outsideMargin());
        break;
    case CoefficientOutcome::NotANumber:
        m_presenter.show(CalibrationMessages::entryNotANumber(k, text));
        break;
    case CoefficientOutcome::TooLarge:
        m_presenter.show(CalibrationMessages::entryTooLarge(k, text));
        break;
    }
    return r;
}

ChannelReport CalibrationCycle::writeNeutral(int k)
{
    ChannelReport r;
    r.channel = k;
    r.measured = m_live->reg(Calibration::channel(k).liveRegister);
    r.old = (*m_coefficients)[std::size_t(k)];
    // "Default" ignores the typed entry and writes the neutral value, 1000 for gain channels and 0
    // for offsets, so the outcome stays Accepted.
    r.value = Calibration::channel(k).neutral;
    writeCoefficient(r);
    return r;
}

void CalibrationCycle::writeCoefficient(ChannelReport &r)
{
    // Sent as a read of the eight-byte echo; a negative offset goes out as its
    // two's complement. The next tick's coefficient read shows what the
    // controller took.
    const int reg = Calibration::channel(r.channel).writeRegister;
    const quint8 slave = m_link.writeSlave(m_moduleAddress());
    const bool replied = m_link.Read(slave, WriteSingleRegister, qint16(reg), r.value, 8) == kSuccess;
    // The expected echo is built from the same slave, register and value. An offset of -5 goes out
    // as 0xFFFB, and the write counts as acknowledged only if the reply matches it byte for byte.
    const QByteArray echo = Request{slave, WriteSingleRegister, quint16(reg), quint16(qint16(r.value))}.frame();
    r.acknowledged = replied && m_link.buffer() == echo;
    // A write that was not acknowledged looks, on the page, like one that took:
    // it is told, naming the channel.
    if (!r.acknowledged) {
        r.failure = m_link.lastFailure();
        m_presenter.show(CalibrationMessages::coefficientNotAcknowledged(r.channel, r.value, r.failure));
    }
}

} // namespace qdx
