#pragma once

#include "core/fleet/set_poll.h"
#include "core/trends/poll_record.h"

#include <QJsonObject>
#include <QString>

namespace qdx {

// A poll as one JSON object, as `qdxctl monitor --format json` prints it and
// the MQTT state topic carries it: time, ok, the failure, every reading with
// its value, text and unit, the running and maintenance times, the running
// state and the four lists. A failed read leaves its parts out.
QJsonObject pollJson(const PollRecord &record, bool maintenance);

// A set's poll as one line of InfluxDB's line protocol, for Telegraf's execd
// input: measurement "qdx", the set, its port and module as tags, every
// reading of a good register read as a float field, the running time in
// seconds, the running state and the lists as string fields, the counts of
// active warnings and shutdowns, and the time in nanoseconds. A failed poll
// gives ok=false and its error.
QString influxLine(const SetPoll &poll);

// The running state as the display shows it, taken apart: the state's name
// and, where the state counts down, the seconds left ("Cranking      8  s" is
// "Cranking" and 8).
struct RunningState
{
    QString name;
    int countdown = -1; // seconds; -1 where the state does not count
};
RunningState runningState(const QString &displayText);

// The readings as numbers: a split counter summed, the others divided by 10 to
// the power of their decimals.
double readingValue(const LiveBlock &block, const LiveReading &reading);
// The running time in seconds (hours, minutes and seconds registers).
qint64 runTimeSeconds(const LiveBlock &block);

} // namespace qdx
