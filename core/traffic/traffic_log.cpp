/*
 * Keeps traffic lines in a bounded ring that ignores new lines while paused and signals every
 * change. It also formats a line as tab-separated text for copying and saving.
 */
#include "core/traffic/traffic_log.h"

#include "core/link/frame.h"

#include <QDateTime>

namespace qdx {

TrafficLog::TrafficLog(qsizetype capacity, QObject *parent)
    : QObject(parent)
    , m_entries(capacity)
{
}

void TrafficLog::append(TrafficEntry entry)
{
    // Pausing drops lines rather than holding them back, so a resumed log has a gap.
    if (m_paused)
        return;
    m_entries.push(std::move(entry));
    Q_EMIT changed();
}

void TrafficLog::clear()
{
    m_entries.clear();
    Q_EMIT changed();
}

QString TrafficLog::directionText(TrafficEntry::Kind kind)
{
    switch (kind) {
    case TrafficEntry::Sent: return QStringLiteral("TX");
    case TrafficEntry::Received:
    case TrafficEntry::Discarded: return QStringLiteral("RX");
    case TrafficEntry::TimedOut:
    case TrafficEntry::Note: break;
    }
    // Time-outs and notes carry no direction, which leaves that column blank.
    return QString();
}

QString TrafficLog::lineText(const TrafficEntry &entry, bool withDate)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(entry.timeMs);
    return time.toString(withDate ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss.zzz"))
           + QLatin1Char('\t') + directionText(entry.kind) + QLatin1Char('\t') + hexBytes(entry.bytes)
           + QLatin1Char('\t') + entry.text;
}

} // namespace qdx
