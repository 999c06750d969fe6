#pragma once

#include "core/containers/ring.h"
#include "core/supervision/supervision_display.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

namespace qdx {

// An entry that came into or left one of the four lists.
struct AlarmEvent
{
    qint64 timeMs = 0; // PC time, milliseconds since the epoch
    StatusList list = StatusList::Warnings;
    bool entered = true;
    QString text;

    friend bool operator==(const AlarmEvent &, const AlarmEvent &) = default;
};

// What the mains state, generator state, warning and shutdown lists did while
// the program ran: every entry that appeared or left, with the time, in a ring
// of bounded size.
class AlarmHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kDefaultCapacity = 50000;

    explicit AlarmHistory(qsizetype capacity = kDefaultCapacity, QObject *parent = nullptr);

    // The lists after a good bit read, compared with those after the previous
    // one (empty lists before the first): per list, the entries that left in
    // their old order, then those that came in their new order. Returns the
    // events, which are also kept.
    QList<AlarmEvent> takeLists(const StatusLists &lists, qint64 timeMs);

    const Ring<AlarmEvent> &events() const { return m_events; }
    void clear();

Q_SIGNALS:
    // Events were added (and the oldest may have gone) or the history cleared.
    void changed();

private:
    Ring<AlarmEvent> m_events;
    StatusLists m_last;
};

// The texts and the CSV form of alarm events, shared by the table, its export
// and the log file: time, event ("entered" or "left"), list ("mains_state",
// "gens_state", "warnings", "shutdowns") and the entry's text as the list showed
// it.
class AlarmEventTexts
{
    Q_DECLARE_TR_FUNCTIONS(AlarmEventTexts)

public:
    static QString eventText(bool entered); // "Appeared", "Cleared"
    static QString listText(StatusList list); // "Mains state", ...
    static QString csvHeader();
    static QString csvLine(const AlarmEvent &event);
};

} // namespace qdx
