#pragma once

#include "core/link/line_writes.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qdx {

// One set of a fleet: its name and where and how to poll it.
struct FleetSet
{
    QString name;         // letters, digits, '-' and '_'
    QString port;         // as written: COMn, a device path, rtu-tcp://..., modbus-tcp://...
    int address = 1;      // module address, 1..254
    int model = 0;        // 0 K, 1 U/E
    double interval = 1;  // seconds between polls, 0.2..3600
    // Where writes to the set go (the monitor never writes; qdxctl and the
    // window do): every set of one port says the same, or leaves it out.
    LineWrites::Target writes = LineWrites::Target::Broadcast;
    bool writesGiven = false;
    int line = 0;         // the line of its group in the file
};

// The fleet file of `qdxctl monitor --fleet`: an INI text with one group per
// set, the group's name being the set's name, and the keys port, address
// (default 1), model (K or UE), interval (seconds, default 1) and writes
// (broadcast, the default, or module: where configuration, counter and
// calibration writes to the set go):
//
//   [north-1]
//   port = rtu-tcp://10.20.0.7:4001
//   model = UE
//
// The whole file is checked before anything starts: the problems are told
// with their lines (the first kMaxProblems of them, then how many more), and a
// file with any problem gives no sets. A file larger than kMaxBytes is not
// read, and what a message quotes from the file has its control characters
// escaped.
class FleetFile
{
    Q_DECLARE_TR_FUNCTIONS(FleetFile)

public:
    static constexpr double kMinInterval = 0.2;
    static constexpr double kMaxInterval = 3600;
    // About 10,000 sets; a larger file is not a fleet file.
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kMaxProblems = 20;

    // The sets of `text`, in the file's order; nothing when it has a problem,
    // with every problem ("FILE:LINE: why") in *problems. `file` names the file
    // in the messages.
    static std::optional<QList<FleetSet>> parse(const QByteArray &text, const QString &file, QStringList *problems);
    // The same for a file on disk; a file that cannot be read is one problem.
    static std::optional<QList<FleetSet>> read(const QString &path, QStringList *problems);

    // Whether `name` may name a set.
    static bool validName(const QString &name);
    // What a set's name is in the ids of other systems (Home Assistant's
    // entities): lower case, '-' as '_'. Two sets of one file never share it.
    static QString idKey(const QString &name);
    // `text` as a message may quote it: control characters escaped (\x1b),
    // cut after `longest` characters.
    static QString quoted(const QString &text, qsizetype longest = 60);
    // What identifies a port whatever its framing: the device, or the
    // gateway's host and port ("10.20.0.7:4001"). Two sets whose ports have the
    // same identity share one link.
    static QString portIdentity(const QString &port);
    // What the sets of `sets` say of the line of `port`: the module addresses
    // on it and where its writes go; `source` names the file.
    static LineWrites lineWrites(const QList<FleetSet> &sets, const QString &port, const QString &source);
};

} // namespace qdx
