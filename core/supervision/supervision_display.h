#pragma once

#include "core/supervision/live_block.h"
#include "core/supervision/supervision_controls.h"
#include "core/supervision/supervision_texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

namespace qdx {

// One reading of the live block as the supervision views and qdxctl show it.
struct LiveReading
{
    const char *key;     // machine name, e.g. "mains_l1_n"
    SourceText caption;  // "Mains voltage L1-N"
    int reg;             // register; for a counter split in decimal, its high register
    int decimals;        // 0, 1 or 2 (the register divided by 1, 10 or 100)
    const char *unit;    // "V", "Hz", ...; empty for a plain number
    bool splitCounter = false;
};

// Every reading of the live block, in register order (both voltage sets of each
// side, the counters summed). The running and maintenance times are texts of
// their own (runTimeText, maintenanceText).
std::span<const LiveReading> liveReadings();
// The reading of register `reg` in its format (integer, one or two decimals, or
// a split counter summed in 32 bits).
QString readingText(const LiveBlock &block, const LiveReading &reading);

// "1234:05:09": hours run, minutes and seconds with two digits each.
QString runTimeText(const LiveBlock &block);
// "12:5": maintenance hours and minutes, no leading zeros.
QString maintenanceText(const LiveBlock &block);
// The running-state text, or nothing when the registers say to leave it as it is.
std::optional<QString> stateDelayText(const LiveBlock &block);

// The 29 registers that the page entry reads from register 104: the functions of
// the relay outputs (104..107) and digital inputs (110, 112, ..., 118) and the
// AC system (132). Only low bytes count.
class CaptionBlock
{
public:
    static constexpr int kFirst = 104;
    static constexpr int kRegisters = 29;
    static constexpr int kReplySize = 5 + 2 * kRegisters; // 63

    CaptionBlock() { m_registers.fill(0); }
    static std::optional<CaptionBlock> fromReply(const QByteArray &reply);
    // Register r (104..132) set to value; the others stay 0.
    CaptionBlock &set(int r, quint16 value);

    // The low byte of register r (104..132); 0 outside.
    quint8 lowByte(int r) const;
    int outputFunction(int n) const { return lowByte(103 + n); }    // relay output n, 1..4
    int inputFunction(int n) const { return lowByte(108 + 2 * n); } // digital input n, 1..5
    int acSystem() const { return lowByte(132); }

private:
    std::array<quint16, kRegisters> m_registers;
};

// The four lists of states, warnings and shutdowns. An entry is its text; a text
// stands at most once in a list, and entries keep the order they were added in.
class StatusLists
{
public:
    const QStringList &list(StatusList which) const { return m_lists[std::size_t(which)]; }
    bool isEmpty(StatusList which) const { return list(which).isEmpty(); }

    // Appends `text` unless an equal entry (case-sensitive) is there; true when added.
    bool add(StatusList which, const QString &text);
    // Removes the entry equal to `text`, if any; true when removed.
    bool remove(StatusList which, const QString &text);
    // Works through the text bits in bit order: a set bit adds its text, a clear
    // bit removes it.
    void apply(const StatusBits &bits);

    friend bool operator==(const StatusLists &, const StatusLists &) = default;

private:
    std::array<QStringList, kStatusListCount> m_lists;
};

// The L-L/L-N choice of one side. The button names the mode it switches to, the
// label the mode on show: at first the button reads "L-L" and the label "L-N".
struct LineMode
{
    bool lineToLine = false;
    bool buttonVisible = true;
    bool buttonEnabled = false;

    QString buttonText() const { return lineToLine ? QStringLiteral("L-N") : QStringLiteral("L-L"); }
    QString labelText() const { return lineToLine ? QStringLiteral("L-L") : QStringLiteral("L-N"); }
    friend bool operator==(const LineMode &, const LineMode &) = default;
};

// A voltage reading with its unit caption and its frame.
struct PhaseGroup
{
    bool reading = true;
    bool unit = true;
    bool frame = true;

    void show(bool on) { reading = unit = frame = on; }
    friend bool operator==(const PhaseGroup &, const PhaseGroup &) = default;
};

// How the voltage display is laid out for the controller's AC system.
struct VoltageLayout
{
    enum Side { Mains = 0, Gens = 1 };

    std::array<LineMode, 2> lineMode;
    bool gensPhase1Reading = true;
    PhaseGroup mainsPhase2, mainsPhase3, gensPhase2, gensPhase3;

    // The layout for AC system `code` (0 three phase four wire, 1 two phase three
    // wire, 2 single phase, 3 three phase three wire), applied at page entry. Any
    // other code leaves the layout as it is.
    void applyAcSystem(int code, ModuleType moduleType);
    // A click of the side's L-L/L-N button: the other mode from the next poll on.
    void toggle(int side);

    friend bool operator==(const VoltageLayout &, const VoltageLayout &) = default;
};

// Everything the supervision views show, decoded from the controller's replies:
// the last good live registers and status bits, the reading texts, the four
// lists, the lamps, the input and output captions and the voltage layout. It
// changes only through the decoders, so a failed read leaves every text, list and
// lamp as the last good reply left it.
class SupervisionDisplay
{
public:
    // The texts that a good register read replaces, one per label (or pair of
    // labels showing the same text).
    enum Field {
        MainsVoltage1, MainsVoltage2, MainsVoltage3, MainsFrequency,
        GensVoltage1, GensVoltage2, GensVoltage3, GensFrequency,
        LoadCurrent1, LoadCurrent2, LoadCurrent3,
        EngineTemperature, OilPressure, FuelLevel, EngineSpeed, BatteryVoltage, ChargeVoltage,
        ActivePower, ReactivePower, ApparentPower, PowerFactor,
        MaintenanceTime, RunTime, Starts, Energy, Version, StateDelay,
        FieldCount
    };
    // The label of the supervision page that shows a field: ctl::Wt_Label,
    // ctl::MAINS_ULN_Label(2); none for Starts, which only the settings editor's
    // Engine Run page shows.
    static ControlName control(Field field);
    // Every control that shows a field: its label on the supervision page and,
    // for the counters, Run_Label(i) of the Engine Run page.
    static QStringList controlNames(Field field);

    // --- decoders -----------------------------------------------------------
    // After a good register read: every reading text, in the L-L/L-N mode of
    // each side, and the running-state text.
    void Set_Display_Value(const LiveBlock &block);
    // After a good bit read: the four lists and the common-alarm lamp's blink.
    void Display_Status(const StatusBits &bits);
    // After a good caption read at page entry: the nine captions and the voltage
    // layout of the AC system.
    void Set_Display_Caption(const CaptionBlock &block, ModuleType moduleType, int moduleModel);
    // The probe at page entry enables the L-L/L-N buttons exactly when it succeeded.
    void setProbeResult(bool ok);

    // --- what the page shows ------------------------------------------------
    QString text(Field field) const { return m_texts[std::size_t(field)]; }
    const StatusLists &lists() const { return m_lists; }
    VoltageLayout &layout() { return m_layout; }
    const VoltageLayout &layout() const { return m_layout; }

    const std::optional<LiveBlock> &live() const { return m_live; }
    const std::optional<StatusBits> &bits() const { return m_bits; }

    // Mimic lamp i: 0 mains normal, 1 mains on load, 2 generator normal, 3
    // generator on load.
    bool mimicLamp(int i) const;
    // Mode lamp i beside Test_Misc_Label(i): 0 auto, 1 manual, 3 test, 4 stop.
    bool modeLamp(int i) const;
    // The common-alarm lamp: red (true) or white; it changes colour with every
    // poll that finds the common alarm.
    bool commonAlarmRed() const { return m_alarmRed; }
    // "NORMAL" shows while a status has been read and it has no common alarm.
    bool normalShown() const;
    // The contact picture of input k (0..4 digital inputs 1..5, 6 the
    // emergency-stop input): true draws the closed contact (Line4), false the
    // open one (Line3). An active digital input closes, an active emergency stop
    // opens.
    bool contactClosed(int k) const;
    // Output lamp i: 0 start relay, 1 fuel relay, 2..5 relay outputs 1..4.
    bool outputActive(int i) const;

    // Captions from the last good caption read; empty before the first.
    bool captionsRead() const { return m_captionsRead; }
    // The caption beside voltage reading `phase` (0..2) of `side`
    // (VoltageLayout::Mains or Gens), for the voltages on show: "L1", "L2",
    // "L3" phase to neutral, "L1-L2", "L2-L3", "L3-L1" line to line. It
    // follows the readings, which change mode with the next poll after a
    // click of the side's L-L/L-N button.
    QString phaseCaption(int side, int phase) const;
    QString inputCaption(int n) const;  // digital input n, 1..5
    QString outputCaption(int n) const; // relay output n, 1..4
    int acSystem() const { return m_acSystem; }

private:
    std::array<QString, FieldCount> m_texts;
    StatusLists m_lists;
    VoltageLayout m_layout;
    std::optional<LiveBlock> m_live;
    std::optional<StatusBits> m_bits;
    std::array<bool, 2> m_lineToLineShown{}; // the mode of each side's voltage texts
    bool m_alarmRed = false;
    bool m_captionsRead = false;
    std::array<QString, 5> m_inputCaptions;
    std::array<QString, 4> m_outputCaptions;
    int m_acSystem = 0;
};

} // namespace qdx
