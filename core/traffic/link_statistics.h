#pragma once

#include "core/traffic/traffic_decoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace qdx {

// Counts of what happened on the line.
struct LinkCounts
{
    qint64 goodPolls = 0;
    qint64 failedPolls = 0;
    qint64 goodTransactions = 0;
    qint64 failedTransactions = 0;
    qint64 timeouts = 0;
    qint64 checkErrors = 0;
    qint64 wrongLengths = 0;
    qint64 exceptions = 0;
    qint64 foreignReplies = 0;
    qint64 notSent = 0;
    qint64 discardedBytes = 0;
    int lastRoundTripMs = -1; // of the last good transaction; -1 before the first
    qint64 roundTripSumMs = 0;

    void countTransaction(ExchangeOutcome outcome, int roundTripMs);
    void countPoll(bool good) { ++(good ? goodPolls : failedPolls); }
    int averageRoundTripMs() const;
};

// The counts of a link since the program started and since the port was last
// opened, and their texts: one short line for a status bar, labelled figures
// for a tooltip or the end of qdxctl monitor.
class LinkStatistics
{
    Q_DECLARE_TR_FUNCTIONS(LinkStatistics)

public:
    LinkCounts total;
    LinkCounts sinceOpened;
    QString device;        // the port last opened
    QDateTime openedAt;    // when

    void portOpened(const QString &device, const QDateTime &at);
    void countTransaction(ExchangeOutcome outcome, int roundTripMs);
    void countPoll(bool good);
    void countDiscarded(qint64 bytes);

    // "Polls 120 ✔ 2 ✘ │ Transactions 250 ✔ 4 ✘ │ Time-outs 3 │ Check 0 │ Length 1 │ 118 ms"
    static QString summary(const LinkCounts &counts);
    // Every count with its label, in the order they are shown.
    static QList<QPair<QString, QString>> figures(const LinkCounts &counts);
    // A tooltip: the figures since the port was opened beside the totals.
    QString tooltip() const;
    // Plain text for a terminal: a title line naming `port` and its device,
    // then the totals, one labelled figure a line.
    QString report(const QString &port) const;
    // "since /dev/pts/3 was opened at 14:02:11"
    QString sinceOpenedTitle() const;
};

} // namespace qdx
