/*
 * Feeds a LinkStatistics from the link's observer calls and its transaction signals, and also a
 * traffic log while one is attached and not paused. A transaction runs transactionStarted, then
 * frameSent, any bytesReceived and timedOut, then transactionFinished. transactionFinished judges
 * and counts the exchange, writes its reply and time-out lines and resets the per-transaction
 * state. Bytes that arrive outside an awaited reply are counted and logged at once instead. Every
 * change to the counts ends with countsChanged.
 */
#include "core/traffic/link_tap.h"

#include "core/link/link.h"
#include "core/traffic/traffic_log.h"

#include <QDateTime>

namespace qdx {

namespace {

// A reply is at most a few hundred bytes; a line that keeps talking is kept to this.
constexpr qsizetype kMaxReply = 4096;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

LinkTap::LinkTap(Link *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    // Registers as the observer so that the frame, byte and time-out calls reach this tap; the two
    // signal connections bracket each transaction.
    link->setObserver(this);
    connect(link, &Link::transactionStarted, this, &LinkTap::transactionStarted);
    connect(link, &Link::transactionFinished, this, &LinkTap::transactionFinished);
}

LinkTap::~LinkTap()
{
    // m_link is a QPointer, so a link destroyed before the tap is left alone here.
    if (m_link)
        m_link->setObserver(nullptr);
}

bool LinkTap::logging() const
{
    return m_log && !m_log->isPaused();
}

void LinkTap::countPoll(bool good)
{
    m_stats.countPoll(good);
    Q_EMIT countsChanged();
}

void LinkTap::portOpened(const QString &device)
{
    m_stats.portOpened(device, QDateTime::currentDateTime());
    if (logging())
        m_log->append({now(), TrafficEntry::Note, {}, tr("%1 opened, 9600 baud, 8 data bits, no parity, 2 stop bits").arg(device)});
    Q_EMIT countsChanged();
}

void LinkTap::transactionStarted()
{
    m_request.clear();
    m_reply.clear();
    m_timedOut = false;
}

void LinkTap::frameSent(const QByteArray &frame)
{
    m_request = frame;
    m_sentAt.start();
    if (logging())
        m_log->append({now(), TrafficEntry::Sent, frame, TrafficDecoder::describeRequest(frame)});
}

void LinkTap::bytesReceived(const QByteArray &bytes, bool awaited)
{
    if (awaited) {
        // The reply is held to at most kMaxReply bytes: with 4090 held and 10 arriving, only 6 are
        // appended; once full, qMax clamps the room to 0 and nothing more is taken.
        m_reply.append(bytes.first(qMin(bytes.size(), qMax<qsizetype>(kMaxReply - m_reply.size(), 0))));
        m_lastByteAt = now();
        return;
    }
    // Unawaited bytes never join m_reply; they go to the discarded count and their own log line.
    m_stats.countDiscarded(bytes.size());
    if (logging())
        m_log->append({now(), TrafficEntry::Discarded, bytes,
                       bytes.size() == 1 ? tr("1 byte nobody asked for, thrown away")
                                         : tr("%1 bytes nobody asked for, thrown away").arg(bytes.size())});
}

void LinkTap::timedOut()
{
    m_timedOut = true;
    m_timedOutAt = now();
}

void LinkTap::transactionFinished(bool ok)
{
    // A reply the link accepted is Good without decoding; otherwise the decoder decides from the
    // request, the reply and the time-out flag.
    const ExchangeOutcome outcome = ok ? ExchangeOutcome::Good : TrafficDecoder::judge(m_request, m_reply, m_timedOut);
    // The timer is invalidated at every finish, so a transaction with no frameSent counts -1
    // rather than the previous round trip.
    const int roundTrip = m_sentAt.isValid() ? int(m_sentAt.elapsed()) : -1;
    m_stats.countTransaction(outcome, roundTrip);
    if (logging()) {
        if (outcome == ExchangeOutcome::NotSent && m_request.isEmpty())
            m_log->append({now(), TrafficEntry::Note, {}, tr("not sent: the port is closed")});
        // The reply line carries the time of its last byte, not of this call, and is flagged
        // failed for any outcome but Good.
        if (!m_reply.isEmpty())
            m_log->append({m_lastByteAt, TrafficEntry::Received, m_reply,
                           TrafficDecoder::describeReply(m_request, m_reply), outcome != ExchangeOutcome::Good});
        if (m_timedOut) {
            const double seconds = m_link ? m_link->timeoutSeconds() : 0;
            const int expected = TrafficDecoder::replyLength(m_request);
            m_log->append({m_timedOutAt, TrafficEntry::TimedOut, {},
                           m_reply.isEmpty() ? tr("time-out: no reply within %1 s").arg(seconds)
                                             : tr("time-out: %1 of %2 bytes within %3 s")
                                                   .arg(m_reply.size())
                                                   .arg(expected)
                                                   .arg(seconds)});
        }
    }
    // Clearing here as well keeps this request, reply and time-out from being read by the next
    // transaction.
    m_request.clear();
    m_reply.clear();
    m_sentAt.invalidate();
    m_timedOut = false;
    Q_EMIT countsChanged();
}

} // namespace qdx
