/*
 * Holds the fixed tables of the fourteen calibration channels and their four groups, and answers
 * every lookup from them: by index, by typed key, or as captions and entry units in the interface
 * language. Captions are kept untranslated in the tables and go through
 * QCoreApplication::translate in the "CalibrationChannels" context only when asked for.
 * AdjustCommand's decoding, encoding and channel range also rest on these tables, since a group
 * command acts on the group's first..last rows.
 */
#include "core/calibration/calibration_channels.h"

#include <QCoreApplication>

namespace qdx {

namespace {

// The context every QT_TRANSLATE_NOOP below is marked with; the lookups must use the same one or
// captions come back untranslated.
constexpr const char *kContext = "CalibrationChannels";

using K = CalibrationKind;

// Rows follow CalibrationChannel's field order: index, group, name, key, live register, decimals,
// kind, spin range, initial entry, write register, neutral. Each row's index equals its position,
// and writeRegister is 84 + index on every row.
constexpr std::array<CalibrationChannel, Calibration::kChannels> kChannelTable = {{
    {0, 0, "Ua", "mains-ua", 0, 0, K::Gain, 100, 500, 220, 84, 1000},
    {1, 0, "Ub", "mains-ub", 1, 0, K::Gain, 100, 500, 220, 85, 1000},
    {2, 0, "Uc", "mains-uc", 2, 0, K::Gain, 100, 500, 220, 86, 1000},
    {3, 1, "Ua", "gens-ua", 7, 0, K::Gain, 100, 500, 220, 87, 1000},
    {4, 1, "Ub", "gens-ub", 8, 0, K::Gain, 100, 500, 220, 88, 1000},
    {5, 1, "Uc", "gens-uc", 9, 0, K::Gain, 100, 500, 220, 89, 1000},
    {6, 2, "Ia", "load-ia", 14, 0, K::Gain, 100, 500, 220, 90, 1000},
    {7, 2, "Ib", "load-ib", 15, 0, K::Gain, 100, 500, 220, 91, 1000},
    {8, 2, "Ic", "load-ic", 16, 0, K::Gain, 100, 500, 220, 92, 1000},
    {9, 3, QT_TRANSLATE_NOOP("CalibrationChannels", "Water Temp"), "water-temp", 18, 1, K::Offset, 1000,
     6000, 3000, 93, 0},
    {10, 3, QT_TRANSLATE_NOOP("CalibrationChannels", "Oil pressure"), "oil-pressure", 20, 1, K::Offset,
     1000, 6000, 3000, 94, 0},
    {11, 3, QT_TRANSLATE_NOOP("CalibrationChannels", "Fuel level"), "fuel-level", 22, 1, K::Offset, 1000,
     6000, 3000, 95, 0},
    {12, 3, QT_TRANSLATE_NOOP("CalibrationChannels", "Battery Volt"), "battery", 24, 1, K::TenthsGain, 50,
     400, 276, 96, 1000},
    {13, 3, QT_TRANSLATE_NOOP("CalibrationChannels", "Charge Volt"), "charge", 25, 1, K::TenthsGain, 50, 400,
     276, 97, 1000},
}};

// Each group's first..last spans consecutive rows of kChannelTable, and together the ranges cover
// 0..13 without overlap; AdjustCommand walks these ranges for "Set All" and "Default".
constexpr std::array<CalibrationGroup, Calibration::kGroups> kGroupTable = {{
    {0, QT_TRANSLATE_NOOP("CalibrationChannels", "Mains Volt"), "mains", 0, 2},
    {1, QT_TRANSLATE_NOOP("CalibrationChannels", "Gens Volt"), "gens", 3, 5},
    {2, QT_TRANSLATE_NOOP("CalibrationChannels", "Load Current"), "load", 6, 8},
    {3, QT_TRANSLATE_NOOP("CalibrationChannels", "Engine"), "engine", 9, 13},
}};

} // namespace

namespace Calibration {

const std::array<CalibrationChannel, kChannels> &channels()
{
    return kChannelTable;
}

const CalibrationChannel &channel(int k)
{
    // An out-of-range k falls back to row 0 instead of indexing past the array: channel(14) and
    // channel(-1) both give mains Ua.
    return kChannelTable[std::size_t(k >= 0 && k < kChannels ? k : 0)];
}

const CalibrationGroup &group(int g)
{
    return kGroupTable[std::size_t(g >= 0 && g < kGroups ? g : 0)];
}

QString channelCaption(int k)
{
    // Ua..Ic read the same in both languages and have no translation entry.
    return QCoreApplication::translate(kContext, channel(k).name);
}

QString groupCaption(int g)
{
    return QCoreApplication::translate(kContext, group(g).name);
}

QString fullCaption(int k)
{
    // Channel 4 lies in group 1, so this gives "Gens Volt" + ' ' + "Ub" = "Gens Volt Ub".
    return groupCaption(channel(k).group) + QLatin1Char(' ') + channelCaption(k);
}

QString entryUnit(int k)
{
    const CalibrationChannel &c = channel(k);
    switch (c.kind) {
    case CalibrationKind::Gain:
        // Only group 2 holds the load currents, so its gain channels take amperes; every other
        // gain channel is a voltage.
        return c.group == 2 ? QStringLiteral("A") : QStringLiteral("V");
    case CalibrationKind::TenthsGain:
        return QStringLiteral("0.1 V");
    case CalibrationKind::Offset:
        return QStringLiteral("×0.1");
    }
    // Reached only for a kind outside the three enum values.
    return {};
}

QString entryUnitWords(int k)
{
    // The position in this array is the index chosen below: 0 volts, 1 amperes, 2 tenths of a
    // volt, 3 tenths of the reading. The raw text stays in the array and is translated on each
    // call.
    static const char *const words[] = {
        QT_TRANSLATE_NOOP("CalibrationChannels", "volts"),
        QT_TRANSLATE_NOOP("CalibrationChannels", "amperes"),
        QT_TRANSLATE_NOOP("CalibrationChannels", "tenths of a volt"),
        QT_TRANSLATE_NOOP("CalibrationChannels", "tenths of the reading shown"),
    };
    const CalibrationChannel &c = channel(k);
    // Starts at "volts", so a kind outside the switch still picks a valid entry.
    int word = 0;
    switch (c.kind) {
    case CalibrationKind::Gain:
        word = c.group == 2 ? 1 : 0;
        break;
    case CalibrationKind::TenthsGain:
        word = 2;
        break;
    case CalibrationKind::Offset:
        word = 3;
        break;
    }
    return QCoreApplication::translate(kContext, words[word]);
}

std::optional<int> channelByKey(const QString &key)
{
    // A linear scan, case ignored, so "GENS-UB" finds channel 4; an unknown or empty key gives
    // nullopt.
    for (const CalibrationChannel &c : kChannelTable)
        if (key.compare(QLatin1String(c.key), Qt::CaseInsensitive) == 0)
            return c.index;
    return std::nullopt;
}

std::optional<int> groupByKey(const QString &key)
{
    for (const CalibrationGroup &g : kGroupTable)
        if (key.compare(QLatin1String(g.key), Qt::CaseInsensitive) == 0)
            return g.index;
    return std::nullopt;
}

} // namespace Calibration

// Codes 1..14 map to channels 0..13, and 40..43 and 50..53 to groups 0..3: code 42 decodes as
// SetAll of group 2, the load currents. Code 0 gives kind None, while codes in the gaps, such as
// 15 or 44, give nullopt.
std::optional<AdjustCommand> AdjustCommand::decode(quint8 code)
{
    if (code == kNone)
        return AdjustCommand{};
    if (code >= 1 && code <= Calibration::kChannels)
        return AdjustCommand{Kind::Channel, code - 1};
    if (code >= 40 && code < 40 + Calibration::kGroups)
        return AdjustCommand{Kind::SetAll, code - 40};
    if (code >= 50 && code < 50 + Calibration::kGroups)
        return AdjustCommand{Kind::Neutral, code - 50};
    return std::nullopt;
}

quint8 AdjustCommand::code() const
{
    // The inverse of decode: for any code decode accepts, decode(code)->code() gives that code
    // back.
    switch (kind) {
    case Kind::None:
        return kNone;
    case Kind::Channel:
        return setChannel(index);
    case Kind::SetAll:
        return setAll(index);
    case Kind::Neutral:
        return neutral(index);
    }
    return kNone;
}

int AdjustCommand::firstChannel() const
{
    // For None, index stays 0, so this gives group 0's first channel, 0, and lastChannel gives -1;
    // a loop from first to last then runs zero times.
    return kind == Kind::Channel ? index : Calibration::group(index).first;
}

int AdjustCommand::lastChannel() const
{
    if (kind == Kind::None)
        return firstChannel() - 1; // an empty range
    return kind == Kind::Channel ? index : Calibration::group(index).last;
}

} // namespace qdx
