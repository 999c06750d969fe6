#pragma once

#include "core/link/link_observer.h"
#include "core/traffic/link_statistics.h"
#include "core/traffic/traffic_log.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

namespace qdx {

class Link;

// Listens to a link: counts every transaction by how it ended, and writes the
// frames, replies, time-outs and thrown-away bytes to a traffic log while one
// is attached. Without a log it only counts.
class LinkTap : public QObject, public LinkObserver
{
    Q_OBJECT

public:
    explicit LinkTap(Link *link, QObject *parent = nullptr);
    ~LinkTap() override;

    const LinkStatistics &statistics() const { return m_stats; }
    // A poll of the polling cycle ended, with readings and bits or without.
    void countPoll(bool good);

    // The log the traffic goes to; nullptr for none.
    void setTrafficLog(TrafficLog *log) { m_log = log; }
    TrafficLog *trafficLog() const { return m_log; }

    // LinkObserver
    void portOpened(const QString &device) override;
    void frameSent(const QByteArray &frame) override;
    void bytesReceived(const QByteArray &bytes, bool awaited) override;
    void timedOut() override;

Q_SIGNALS:
    void countsChanged();

private:
    void transactionStarted();
    void transactionFinished(bool ok);
    bool logging() const;

    QPointer<Link> m_link;
    QPointer<TrafficLog> m_log;
    LinkStatistics m_stats;
    // The transaction under way.
    QByteArray m_request;
    QByteArray m_reply;
    bool m_timedOut = false;
    qint64 m_timedOutAt = 0;
    qint64 m_lastByteAt = 0;
    QElapsedTimer m_sentAt;
};

} // namespace qdx
