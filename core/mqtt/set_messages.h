#pragma once

#include "core/fleet/set_poll.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace qdx {

struct MqttMessage
{
    QByteArray topic;
    QByteArray payload;
    bool retain = false;
};

// What one set publishes, worked out from its polls without a broker:
//  - PREFIX/SET/state (retained): the poll as JSON, the set named;
//  - PREFIX/SET/availability (retained): "online" while the set answers,
//    "offline" after a poll that failed (and, as the connection's last will,
//    when the monitor dies);
//  - PREFIX/SET/alarms (retained): the active warnings and shutdowns;
//  - PREFIX/SET/event (not retained): a change of the running state, of the
//    availability or of an alarm;
//  - with discovery, Home Assistant's configuration topics (retained), each
//    DISCOVERY/COMPONENT/ID/KEY/config with ID as discoveryId() makes it.
// A retained topic goes out when its content changes (the poll's time aside)
// and at least every refresh interval.
class SetMessages
{
public:
    SetMessages(const QString &prefix, const QString &set, const QString &discoveryPrefix, int refreshSeconds);

    // The messages of this poll, made at `nowMs` (ms since the epoch).
    QList<MqttMessage> take(const SetPoll &poll, qint64 nowMs);
    // The newest content of every retained topic, discovery included: what a
    // connection that was (re)made publishes first.
    QList<MqttMessage> retained() const;
    // The connection's last will: the availability topic set to "offline".
    MqttMessage will() const;
    // What a monitor that stops on purpose publishes.
    MqttMessage offline() const;

    QByteArray topic(const char *leaf) const;

    // The id of a set's device in Home Assistant's discovery: "qdx_", the
    // topic prefix and the set's name, lower case, every other character
    // '_' ("qdx_site_a_north_1"). Each sensor's id and configuration topic
    // is made of it.
    static QString discoveryId(const QString &prefix, const QString &set);
    static QString idText(const QString &text);

private:
    void keep(QList<MqttMessage> &out, const QByteArray &topic, const QByteArray &payload, const QByteArray &compared,
              qint64 nowMs);
    void discovery(const SetPoll &poll, QList<MqttMessage> &out, qint64 nowMs);

    struct Retained
    {
        QByteArray payload;
        QByteArray compared; // what a change is judged by
        qint64 sentMs = 0;
    };

    QString m_prefix;
    QString m_set;
    QString m_discoveryPrefix;
    qint64 m_refreshMs;
    QHash<QByteArray, Retained> m_retained;
    QList<QByteArray> m_order; // retained topics in the order they first came
    bool m_first = true;
    bool m_online = false;
    QString m_stateKey;
    QString m_stateText;
    QList<int> m_activeAlarms; // bits
};

} // namespace qdx
