#pragma once

#include "core/containers/ring.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>

namespace qdx {

// One line of the traffic log.
struct TrafficEntry
{
    enum Kind : quint8 {
        Sent,      // a request frame went out
        Received,  // the bytes that came back for it
        TimedOut,  // the response timer ended the wait
        Discarded, // bytes nobody asked for, thrown away
        Note,      // the port was opened, a request could not be sent
    };
    qint64 timeMs = 0; // milliseconds since the epoch
    Kind kind = Sent;
    QByteArray bytes;
    QString text; // the one-line decoding
    // Received: the bytes do not answer the request (wrong check bytes, an
    // exception, too few or too many, a foreign echo).
    bool failed = false;
};

// The last frames sent and received, time-outs and thrown-away bytes, in a ring
// of bounded size. While paused nothing is added.
class TrafficLog : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kDefaultCapacity = 20000;

    explicit TrafficLog(qsizetype capacity = kDefaultCapacity, QObject *parent = nullptr);

    void append(TrafficEntry entry);
    void clear();
    const Ring<TrafficEntry> &entries() const { return m_entries; }

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

    // "TX", "RX" or blank for a line of its own.
    static QString directionText(TrafficEntry::Kind kind);
    // A whole line for copying and saving: time with milliseconds, direction,
    // bytes and decoding, separated by tabs.
    static QString lineText(const TrafficEntry &entry, bool withDate);

Q_SIGNALS:
    // Lines were appended (and the oldest may have gone) or the log was cleared.
    void changed();

private:
    Ring<TrafficEntry> m_entries;
    bool m_paused = false;
};

} // namespace qdx
