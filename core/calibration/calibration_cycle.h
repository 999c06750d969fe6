#pragma once

#include "core/calibration/calibration_channels.h"
#include "core/calibration/coefficient.h"
#include "core/supervision/live_block.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace qdx {

class Link;
class MessagePresenter;

// What happened to one channel in a command.
struct ChannelReport
{
    int channel = 0;
    quint16 measured = 0; // the live register the channel measures on
    qint16 old = 0;       // its coefficient before the command
    CoefficientOutcome outcome = CoefficientOutcome::Accepted;
    qint32 value = 0;     // the new coefficient (computed, or the neutral value)
    bool acknowledged = false; // its write came back as its own echo
    QString failure;           // why not, in the link's words
};

// What one tick did.
struct CalibrationTick
{
    enum class Result {
        Skipped,               // the previous tick (or another transaction) still waits
        MeasuredReadFailed,    // no good reply to the live register read
        CoefficientReadFailed, // no good reply to the coefficient read
        NoCommand,             // both read, nothing pending
        Carried,               // both read, the pending command carried out and closed
        Refused,               // both read, the command dropped unsent: the line's other modules
                               // would take its writes (failure says why)
    };
    Result result = Result::Skipped;
    quint8 command = 0;            // the command carried out
    QList<ChannelReport> channels; // its channels, in the order they were handled
    bool closingAcknowledged = false; // register 154 := 0 came back as its echo
    QString failure; // the link's words for the read or the closing write that failed
};

// The calibration of the fourteen measuring channels: the pending command
// Adjust_Cmd, the true values entered, the measured values and coefficients of
// the last good reads, the communication lamps, and one tick of TmrAdjust.
//
// A tick reads the live registers and the coefficients, carries out a pending
// command with those values, clears it and closes with register 154 := 0. While a
// tick waits (for a reply, or for the user's answer to a message) a further tick
// does not run; the window's timer keeps its rhythm and the next due tick reads
// afresh. A command clicked while the previous one is carried out stays pending:
// the tick clears only the command it carried out.
class CalibrationCycle : public QObject
{
    Q_OBJECT

public:
    // `moduleAddress` is asked afresh for every tick; messages go to `presenter`.
    CalibrationCycle(Link &link, MessagePresenter &presenter, std::function<int()> moduleAddress,
                     QObject *parent = nullptr);

    // --- the pending command -------------------------------------------------
    quint8 Adjust_Cmd() const { return m_command; }
    // Clicks of "Set" (Command2(k)), "Set All" (Command3(g)) and "Default"
    // (Command4(g)): each replaces a command that waits.
    void setChannel(int k);
    void setAll(int g);
    void setNeutral(int g);
    // Any code; false (and nothing changed) for one that names no command.
    bool setAdjustCmd(quint8 code);

    // --- the true values (TxtAdjDis) -------------------------------------------
    QString entry(int k) const;
    void setEntry(int k, const QString &text);

    // --- what the last good reads brought ------------------------------------
    const std::optional<LiveBlock> &liveBlock() const { return m_live; }
    // LblAdjDis(k): the measured value as shown, integer or one decimal; empty
    // before the first good read.
    QString measuredText(int k) const;
    const std::optional<CoefficientArray> &Adjust_XISHU() const { return m_coefficients; }

    // Whether the measured values on show are older than the last tick: from
    // the start, from markStale() (the page entered again) and from a failed
    // read of the live registers, until a good one. They stay as they were.
    bool measuredStale() const { return m_stale; }
    void markStale() { setStale(true); }
    // When the last good read of the live registers began, milliseconds since
    // the epoch; 0 before the first. And the page's words for a reading at
    // `lastMs` seen at `nowMs`: "last reading 14:02:11, 40 s ago".
    qint64 lastGoodReadMs() const { return m_lastGoodMs; }
    static QString lastReadingText(qint64 lastMs, qint64 nowMs);

    // --- lamps and state ------------------------------------------------------
    bool txdLit() const { return m_txd; } // ShpTxd green
    bool rxdLit() const { return m_rxd; } // ShpRxd green
    bool inTick() const { return m_inTick; }

    // One tick of TmrAdjust.
    CalibrationTick tick();

Q_SIGNALS:
    void measuredChanged();
    void staleChanged(bool stale);
    void lampsChanged(bool txd, bool rxd);
    void commandChanged(quint8 code);
    void entryChanged(int k, const QString &text);

private:
    bool Read_Adjust_Value();
    bool Read_Adjust_XISHU();
    void carryOut(const AdjustCommand &command, CalibrationTick &report);
    ChannelReport setCoefficient(int k, bool zeroTestForOffset);
    ChannelReport writeNeutral(int k);
    void writeCoefficient(ChannelReport &report);
    void setLamps(bool txd, bool rxd);
    void setCommandCode(quint8 code);
    void setStale(bool stale);

    Link &m_link;
    MessagePresenter &m_presenter;
    std::function<int()> m_moduleAddress;
    quint8 m_command = AdjustCommand::kNone;
    std::array<QString, Calibration::kChannels> m_entries;
    std::optional<LiveBlock> m_live;
    std::optional<CoefficientArray> m_coefficients;
    bool m_txd = false;
    bool m_rxd = false;
    bool m_inTick = false;
    bool m_stale = true;
    qint64 m_lastGoodMs = 0;
};

} // namespace qdx
