#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace qdx {

// How a channel's coefficient acts on its measurement.
enum class CalibrationKind {
    Gain,       // thousandths; the true value in the shown unit (volts, amperes)
    TenthsGain, // thousandths; the true value in tenths of the shown unit (276 for 27.6 V)
    Offset,     // tenths of the shown unit; the true value in tenths (3000 for 300.0)
};

// One of the fourteen measuring channels of the Adjust page.
struct CalibrationChannel
{
    int index;             // k, 0..13
    int group;             // 0 mains volts, 1 generator volts, 2 load current, 3 engine
    const char *name;      // caption (translated in the context "CalibrationChannels")
    const char *key;       // the name a person types on the command line: "gens-ub"
    int liveRegister;      // where the measured value stands in the live block
    int decimals;          // 0: the register as an integer; 1: the register / 10, one decimal
    CalibrationKind kind;
    int spinMin;           // the range the spin button offers
    int spinMax;
    int initialEntry;      // the true value the page starts with
    int writeRegister;     // 84 + k
    qint16 neutral;        // 1000 for a gain, 0 for an offset
};

// A group of channels with its "Set All" and "Default" buttons.
struct CalibrationGroup
{
    int index;
    const char *name;
    const char *key;
    int first; // first and last channel, in index order
    int last;

    int size() const { return last - first + 1; }
};

namespace Calibration {

constexpr int kChannels = 14;
constexpr int kGroups = 4;
// The coefficient block: 15 registers from 136 (the fifteenth is not used).
constexpr int kCoefficientStart = 136;
constexpr int kCoefficientRegisters = 15;
constexpr int kCoefficientReplySize = 5 + 2 * kCoefficientRegisters; // 35
// Register 154 := 0 closes every command.
constexpr int kClosingRegister = 154;

const std::array<CalibrationChannel, kChannels> &channels();
// Channel k (0..13) and group g (0..3); out-of-range indices are a programming
// error and give channel 0 or group 0.
const CalibrationChannel &channel(int k);
const CalibrationGroup &group(int g);

// Captions in the interface language.
QString channelCaption(int k);
QString groupCaption(int g);
// "Gens Volt Ub", "Engine Battery Volt": the channel named with its group.
QString fullCaption(int k);

// The unit a true value of channel k is typed in, as the page shows it beside
// the entry: "V", "A", "0.1 V" for the battery-side voltages, "×0.1" (tenths of
// the reading shown) for the engine senders.
QString entryUnit(int k);
// The same in words, for messages: "volts", "tenths of a volt", ...
QString entryUnitWords(int k);

// A channel or group by its typed key ("load-ic", "engine"), case ignored.
std::optional<int> channelByKey(const QString &key);
std::optional<int> groupByKey(const QString &key);

} // namespace Calibration

// Adjust_Cmd, the pending command: 0 none; 1..14 set channel code - 1; 40..43 set
// all channels of group code - 40; 50..53 neutral values for group code - 50.
struct AdjustCommand
{
    enum class Kind { None, Channel, SetAll, Neutral };

    Kind kind = Kind::None;
    int index = 0; // the channel or the group

    static constexpr quint8 kNone = 0;
    static constexpr quint8 setChannel(int k) { return quint8(k + 1); }
    static constexpr quint8 setAll(int g) { return quint8(40 + g); }
    static constexpr quint8 neutral(int g) { return quint8(50 + g); }

    // The command of a code; nothing for a code that names none.
    static std::optional<AdjustCommand> decode(quint8 code);
    quint8 code() const;
    // The channels the command acts on, in the order it acts on them.
    int firstChannel() const;
    int lastChannel() const;
};

} // namespace qdx
