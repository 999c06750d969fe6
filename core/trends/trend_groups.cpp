/*
 * Answers questions about the trend's channel groups from one fixed table. Each entry holds a
 * caption, a unit and the reading keys of its channels, and every query indexes it by group
 * number. A channel's group is found by comparing TrendBuffer's key for that channel with each
 * group's keys, so channel lists come from the same matching. A channel whose key is in no group
 * gets -1 and appears in no group's list.
 */
#include "core/trends/trend_groups.h"

#include "core/trends/trend_buffer.h"

namespace qdx {

namespace {

struct Group
{
    const char *caption;
    const char *unit; // blank: none
    std::initializer_list<const char *> keys;
};

// Captions are only marked for translation here; caption() passes them through tr() each time it
// is called, so they are found in the TrendGroups context.
const Group kGroups[] = {
    {QT_TRANSLATE_NOOP("TrendGroups", "Voltage"), "V",
     {"mains_l1_n", "mains_l2_n", "mains_l3_n", "mains_l1_l2", "mains_l2_l3", "mains_l3_l1", "gens_l1_n", "gens_l2_n",
      "gens_l3_n", "gens_l1_l2", "gens_l2_l3", "gens_l3_l1"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Frequency"), "Hz", {"mains_frequency", "gens_frequency"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Current"), "A", {"load_l1", "load_l2", "load_l3"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Power"), "kW, kvar, kVA", {"active_power", "reactive_power", "apparent_power"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Power factor"), "", {"power_factor"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Engine temperature"), "°C", {"engine_temperature"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Oil pressure"), "kPa", {"oil_pressure"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Fuel level"), "%", {"fuel_level"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Engine speed"), "rpm", {"engine_speed"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Battery"), "V", {"battery_voltage", "charge_voltage"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Number of starts"), "", {"starts"}},
    {QT_TRANSLATE_NOOP("TrendGroups", "Generator energy"), "kWh", {"energy"}},
};

} // namespace

int TrendGroups::count()
{
    return int(std::size(kGroups));
}

QString TrendGroups::caption(int group)
{
    // No range check: `group` must lie in 0..count()-1, as it indexes kGroups directly.
    return tr(kGroups[group].caption);
}

QString TrendGroups::axisTitle(int group)
{
    const QString u = unit(group);
    // A blank unit gives the caption alone, so "Power factor" rather than "Power factor ()".
    return u.isEmpty() ? caption(group) : QStringLiteral("%1 (%2)").arg(caption(group), u);
}

QString TrendGroups::unit(int group)
{
    return QString::fromUtf8(kGroups[group].unit);
}

int TrendGroups::groupOf(int channel)
{
    // The groups are searched in table order, so a key listed under two groups would belong to the
    // first.
    const QLatin1String key(TrendBuffer::channel(channel).key);
    for (int g = 0; g < count(); ++g)
        for (const char *k : kGroups[g].keys)
            if (key == QLatin1String(k))
                return g;
    return -1;
}

QList<int> TrendGroups::channels(int group)
{
    QList<int> list;
    // Channels are visited in rising order, which gives the list its channel order; each visit
    // runs a full groupOf search.
    for (int c = 0; c < TrendBuffer::channelCount(); ++c)
        if (groupOf(c) == group)
            list << c;
    return list;
}

QStringList TrendGroups::defaultChannelKeys()
{
    // Returned as reading keys, the same spellings as in kGroups, not as channel numbers.
    return {QStringLiteral("mains_l1_n"), QStringLiteral("gens_l1_n"),  QStringLiteral("mains_frequency"),
            QStringLiteral("gens_frequency"), QStringLiteral("load_l1"), QStringLiteral("load_l2"),
            QStringLiteral("load_l3"), QStringLiteral("active_power"), QStringLiteral("engine_speed")};
}

} // namespace qdx
