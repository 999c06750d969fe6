#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace qdx {

// The trend's channels gathered by quantity: each group is plotted against an
// axis of its own (voltages of 230 V and a battery of 27 V do not share one).
class TrendGroups
{
    Q_DECLARE_TR_FUNCTIONS(TrendGroups)

public:
    static int count();
    // "Voltage"
    static QString caption(int group);
    // The value axis title: "Voltage (V)", "Power factor".
    static QString axisTitle(int group);
    // The unit of the group's readings: "V", "kW, kvar, kVA"; empty for none.
    static QString unit(int group);
    // The group of a channel of TrendBuffer.
    static int groupOf(int channel);
    // The channels of a group, in channel order.
    static QList<int> channels(int group);
    // The channels a trend shows until the user picks others: the mains and
    // generator voltage and frequency, the load currents, the active power and
    // the engine speed.
    static QStringList defaultChannelKeys();
};

} // namespace qdx
