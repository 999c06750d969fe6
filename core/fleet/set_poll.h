#pragma once

#include "core/supervision/supervision_display.h"
#include "core/traffic/link_statistics.h"
#include "core/trends/poll_record.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace qdx {

// One poll of one set of a fleet, whole in itself: the record, a copy of the
// display the set's polling cycle decoded it into, and the set's exchanges so
// far. It is made in the thread that polls the set's port and read, never
// changed, by the outputs in the monitor's thread.
struct SetPoll
{
    int index = 0;          // the set's place in the fleet file
    QString name;           // the set's name
    QString port;           // its port, as the fleet file writes it
    int address = 1;
    bool ueModel = false;
    SupervisionDisplay display;
    PollRecord record;      // record.display points at display
    qint64 durationMs = 0;  // how long the poll took
    qint64 lastGoodMs = 0;  // when the last good poll of the set began (ms since the epoch); 0 before one
    LinkCounts counts;      // the set's exchanges since the monitor started
};

using SetPollPtr = std::shared_ptr<const SetPoll>;

// The alarm and state bits that outputs publish one by one: every warning and
// shutdown, each with a key made of its English text ("high_temp_alarm").
struct AlarmBit
{
    int bit;
    StatusList list;   // Warnings or Shutdowns
    QString key;
    SourceText source; // the list entry's text
};
const QList<AlarmBit> &alarmBits();
// "warning" or "shutdown".
QString alarmSeverity(StatusList list);
// A key made of an English text: lower case, words joined by '_'.
QString textKey(const char *english);

} // namespace qdx

Q_DECLARE_METATYPE(qdx::SetPollPtr)
