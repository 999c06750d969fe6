/*
 * Turns successive snapshots of the status lists into timed appear and clear events kept in a
 * bounded ring, and renders such events as translated labels or CSV lines. takeLists compares each
 * snapshot with the one it stored last time, so snapshots must be handed in in poll order.
 */
#include "core/supervision/alarm_history.h"

#include "core/files/record_text.h"

#include <QDateTime>
#include <QStringList>

namespace qdx {

AlarmHistory::AlarmHistory(qsizetype capacity, QObject *parent)
    : QObject(parent)
    , m_events(capacity)
{
}

// Example: Warnings went from ["A","B"] to ["B","C"], which gives a left event for A and then an
// entered event for C, both with timeMs. Matching is by exact text, so a text listed twice counts
// once.
QList<AlarmEvent> AlarmHistory::takeLists(const StatusLists &lists, qint64 timeMs)
{
    QList<AlarmEvent> events;
    for (StatusList list : recordLists()) {
        const QStringList &before = m_last.list(list);
        const QStringList &now = lists.list(list);
        for (const QString &text : before)
            if (!now.contains(text))
                events.append({timeMs, list, false, text});
        for (const QString &text : now)
            if (!before.contains(text))
                events.append({timeMs, list, true, text});
    }
    // Stored even when nothing changed, so the next call compares against this snapshot.
    m_last = lists;
    // No signal and nothing pushed for an unchanged poll.
    if (events.isEmpty())
        return events;
    for (const AlarmEvent &e : events)
        m_events.push(e);
    Q_EMIT changed();
    return events;
}

void AlarmHistory::clear()
{
    // m_last is kept, so entries still showing are not reported again as appearing after a clear.
    m_events.clear();
    Q_EMIT changed();
}

QString AlarmEventTexts::eventText(bool entered)
{
    return entered ? tr("Appeared") : tr("Cleared");
}

QString AlarmEventTexts::listText(StatusList list)
{
    switch (list) {
    case StatusList::MainsState: return tr("Mains state");
    case StatusList::GensState: return tr("Generator state");
    case StatusList::Warnings: return tr("Warning");
    case StatusList::Shutdowns: return tr("Shutdown");
    }
    // Reached only for a value outside the four listed cases.
    return QString();
}

QString AlarmEventTexts::csvHeader()
{
    return QStringLiteral("time,event,list,text");
}

QString AlarmEventTexts::csvLine(const AlarmEvent &e)
{
    // Only the entry's text goes through csvField; the time, event and list key are written as
    // they stand.
    return recordTimeText(QDateTime::fromMSecsSinceEpoch(e.timeMs)) + QLatin1Char(',')
           + (e.entered ? QStringLiteral("entered") : QStringLiteral("left")) + QLatin1Char(',')
           + QLatin1String(recordListKey(e.list)) + QLatin1Char(',') + csvField(e.text);
}

} // namespace qdx
