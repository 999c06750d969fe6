#pragma once

#include "core/config/module_type.h"
#include "core/supervision/supervision_display.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace qdx {

class Link;
class MessagePresenter;
class ModuleAddress;
class ModuleIdentity;

// One register write of a counter setting.
struct CounterWrite
{
    int reg;
    qint64 value;
    friend bool operator==(const CounterWrite &, const CounterWrite &) = default;
};

// What a counter "Set" writes, in order, all to slave address 0 with function 6:
// 1 hours run (192..195: hours split in decimal, minutes, 0 seconds), 2 number of
// starts (196, 197), 3 generator energy (198, 199). A value whose high part does
// not fit in 16 bits is written as it is; the cycle refuses such a value before
// anything is sent (kLargestCounter).
QList<CounterWrite> counterWrites(int counter, qint64 value, qint64 minutes);

// The largest value a counter takes: its high part, value div 10000, must fit
// in one register.
constexpr qint64 kLargestCounter = 65535LL * 10000 + 9999; // 655359999

// The polling cycle of the supervision views, without a window: it owns Link_Fail,
// the pending remote command and counter, the blink phase and the decoded state,
// and runs the probe and caption read of the page entry, the one-second poll and
// the half-second list and blink tick on the link it is given. A window binds its
// controls to it and forwards its timers' ticks; qdxctl runs it on its own timer.
// It tells its owner everything through its signals and holds no callbacks.
class PollingCycle : public QObject
{
    Q_OBJECT

public:
    // Counters of the generator-run sub-page.
    enum Counter { NoCounter = 0, HoursRun = 1, NumberOfStarts = 2, GeneratorEnergy = 3 };

    // What one tick of the polling timer did.
    struct Tick
    {
        enum Kind { Skipped, Entered, Polled } kind = Skipped;
        bool entryOk = false; // Entered: the probe and the caption read succeeded
        bool probeOk = false; // Entered: the probe succeeded
        bool liveOk = false;  // Polled: the register read succeeded
        bool bitsOk = false;  // Polled: the bit read succeeded
        qint64 startedMs = 0; // when the tick began, milliseconds since the epoch
        // Why the first failed exchange of the tick failed, as the link words it
        // ("a reply with wrong check bytes"); empty when none failed.
        QString failure;
    };

    // Why no poll runs.
    enum class Hold {
        OwnPoll,       // the previous tick still waits for a reply
        Question,      // the previous tick waits for the user's answer to a question
        OtherExchange, // another exchange holds the link
    };

    // The probe sets the type of `identity` and the caption read follows its model
    // and type; `identity` must outlive the cycle.
    PollingCycle(Link *link, ModuleAddress *address, ModuleIdentity &identity, QObject *parent = nullptr);

    // --- state ------------------------------------------------------------------
    // -1 when the last probe, caption read or poll failed (the next tick enters
    // the page again), else 0. -1 from the start.
    qint16 Link_Fail() const { return m_linkFail; }
    void setLinkFail(bool failed);
    // 0 nothing pending, 1..5 the remote command button pressed, plus one.
    qint16 Remote_Cmd() const { return m_remoteCmd; }
    // 0 nothing pending, else the Counter to write.
    quint8 Counter_Set() const { return m_counterSet; }
    // The half-second phase of the SHUTDOWN labels' blinking.
    bool Blink_Phase() const { return m_blinkPhase; }

    // Whether what the display shows is older than the last tick: true from the
    // start and from every page entry until a poll brings both the registers and
    // the bits, and again from the first failed probe, caption read or read. The
    // values stay (a failed read leaves them as they were); the views mark them.
    bool readingsStale() const { return m_stale; }
    // When the last poll that brought both replies began, milliseconds since the
    // epoch; 0 before the first.
    qint64 lastGoodPollMs() const { return m_lastGoodMs; }

    const SupervisionDisplay &display() const { return m_display; }

    // The communication lamps of the status strip: green while a poll runs (TXD),
    // green from the end of a poll to the next clock tick (RXD).
    bool txdGreen() const { return m_txd; }
    bool rxdGreen() const { return m_rxd; }
    // Whether each list and its title show: refreshed by alarmsTick.
    bool listShown(StatusList list) const { return m_listShown[std::size_t(list)]; }
    // The SHUTDOWN labels' colours of the last blink: red background with white
    // text (true) or white with red text.
    bool shutdownRedBackground() const { return m_shutdownRed; }

    // --- the user's clicks ------------------------------------------------------
    // Remote_Command(index), index 0..4 (start, stop, test, auto, manual): sent by
    // the next good tick. A later click replaces one still pending.
    void Remote_Command_Click(int index);
    // A counter "Set" button: written by the next good tick, with the values its
    // fields hold then. A value beyond kLargestCounter is refused at once with a
    // message, and nothing is left pending.
    void counterSetClick(Counter counter);
    // When the pending command or counter was clicked, milliseconds since the
    // epoch; 0 when nothing is pending.
    qint64 commandPendingSinceMs() const { return m_remoteCmd ? m_commandSinceMs : 0; }
    qint64 counterPendingSinceMs() const { return m_counterSet ? m_counterSinceMs : 0; }
    // The user takes back what waits: it is not sent. A write already on the
    // line is not called back.
    void cancelPendingCommand();
    void cancelPendingCounter();
    // The counter fields' texts: field 0 hours, 1 minutes, 2 starts, 3 energy
    // (RunText(0..3)), read as whole numbers from their leading digits; an empty
    // or missing field is 0. A counter's write asks for them first with
    // counterFieldsWanted(), whose receiver hands them in here.
    void setCounterFields(const QStringList &texts) { m_counterFields = texts; }
    // Change_LN_Command(side): the other voltage set from the next poll on.
    void Change_LN_Command_Click(int side);

    // --- the module type the controller reports ---------------------------------
    // After a probe that found a code the model's controllers never report
    // (ModuleType::isCodeOf): why, in one sentence; empty otherwise. The probe
    // still takes the module type as the window always has, unless
    // refuseForeignModuleType is set (the monitor): the probe then fails with
    // this reason, and so does the set's poll.
    QString foreignModuleType() const { return m_foreignModuleType; }
    void setRefuseForeignModuleType(bool refuse) { m_refuseForeign = refuse; }

    // --- page entry -------------------------------------------------------------
    // The module probe of the page entry: on success the module type is taken
    // from the controller and Link_Fail cleared; on failure Link_Fail is set. The
    // L-L/L-N buttons are enabled exactly when it succeeds.
    bool probe();
    // The caption read of the page entry: captions and voltage layout on success,
    // Link_Fail on failure.
    bool readCaptions();
    // Both, as the supervision part of a page entry.
    bool enter();
    // What a tick runs when Link_Fail is set: enter(), unless the owner runs the
    // page entry (a window, whose page entry also opens the port and calls
    // probe() and readCaptions() itself); then the tick emits entryRequested()
    // and takes the outcome of the entry that its receiver runs.
    void setEntryByOwner(bool byOwner) { m_entryByOwner = byOwner; }

    // --- timers -----------------------------------------------------------------
    // One tick of the polling timer: the page entry again when Link_Fail is set,
    // else the pending command, the register read, the bit read (also after a
    // failed register read) and the pending counter. A tick that falls due while
    // a transaction or a question waits is skipped.
    Tick tick();
    // One tick of the list and blink timer.
    void alarmsTick();
    // One tick of the clock timer: both lamps white.
    void clockTick();

    // A good register reply or bit reply decoded as a poll decodes it (the tick
    // calls these; a recording can be played back through them).
    void takeLiveBlock(const LiveBlock &block);
    void takeStatusBits(const StatusBits &bits);

    // How many ticks have been skipped because a transaction was under way.
    int skippedTicks() const { return m_skipped; }

Q_SIGNALS:
    void lampsChanged();
    // The probe ended; ok when the module answered.
    void probed(bool ok);
    // The probe found this module type (after setting it in the module identity).
    void moduleTypeProbed(qdx::ModuleType moduleType);
    // foreignModuleType() changed.
    void foreignModuleTypeChanged(const QString &why);
    // A good register read changed the reading texts (and the voltage set).
    void readingsChanged();
    // A good bit read changed the lists, lamps and pictures.
    void statusChanged();
    // A good caption read changed the captions and the voltage layout, or the
    // probe changed the buttons' state.
    void layoutChanged();
    // The list visibility and the blink phase changed (alarmsTick).
    void alarmsChanged();
    void pendingChanged();
    void linkFailChanged(qint16 linkFail);
    // The display became stale, or live again (readingsStale()).
    void staleChanged(bool stale);
    // A tick found Link_Fail set and the owner runs the page entry
    // (setEntryByOwner); the entry runs before the receiver returns.
    void entryRequested();
    // A counter's write is about to read the counter fields: the receiver hands
    // them in with setCounterFields before it returns.
    void counterFieldsWanted();
    // A tick that polled ended.
    void polled(const PollingCycle::Tick &tick);
    // A tick that ran ended: it polled, or entered the page again.
    void ticked(const PollingCycle::Tick &tick);
    // No poll runs: a tick fell due and was skipped, or (from alarmsTick())
    // the running tick waits for the user's answer to a question.
    void held(qdx::PollingCycle::Hold why);

private:
    quint8 address() const;
    void setLamps(bool txd, bool rxd);
    void setStale(bool stale);
    // The first failure of a tick is the one it reports.
    void noteFailure(Tick &tick) const;
    // false when the write could not be sent at all and the tick must end.
    bool sendPendingCommand();
    bool writePendingCounter();
    // Writes the counter's registers in order; the user may start them again
    // from the first. False when the port has gone and the counter waits.
    bool writeCounter(Counter counter, const QList<CounterWrite> &writes);
    qint64 counterField(int field) const;
    // The value the counter's fields hold now (hours for HoursRun).
    qint64 counterValue(Counter counter);
    // False, told, when the line's writes may not go out (LineWrites::refuses).
    bool writesMayGo();
    // Refuses, with a message, a value the counter cannot take; true when it can.
    bool counterValueFits(Counter counter, qint64 value);
    MessagePresenter *presenter() const;

    Link *m_link;
    ModuleAddress *m_address;
    ModuleIdentity &m_identity;
    SupervisionDisplay m_display;

    qint16 m_linkFail = -1;
    qint16 m_remoteCmd = 0;
    quint8 m_counterSet = 0;
    // Every click counts up, so a pending value is cleared only when no click came
    // while it was being sent.
    quint64 m_commandClicks = 0;
    quint64 m_counterClicks = 0;
    qint64 m_commandSinceMs = 0;
    qint64 m_counterSinceMs = 0;
    bool m_stale = true;
    qint64 m_lastGoodMs = 0;
    bool m_blinkPhase = false;
    bool m_shutdownRed = false;
    std::array<bool, kStatusListCount> m_listShown{};
    bool m_txd = false;
    bool m_rxd = false;
    bool m_inTick = false;
    bool m_lastProbeOk = false;
    int m_skipped = 0;
    bool m_entryByOwner = false;
    QStringList m_counterFields;
    QString m_foreignModuleType;
    bool m_refuseForeign = false;
    bool m_probeRefusedForeign = false; // the last probe failed for the code alone
};

} // namespace qdx
