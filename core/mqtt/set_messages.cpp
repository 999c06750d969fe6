#include "core/mqtt/set_messages.h"

#include "core/files/record_text.h"
#include "core/fleet/record_formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace qdx {

namespace {

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The running state without its counting delay: "Start delay  5s" and
// "Start delay  4s" are one state.
QString stateKey(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString key = text;
    return key.remove(digits).simplified();
}

} // namespace

SetMessages::SetMessages(const QString &prefix, const QString &set, const QString &discoveryPrefix, int refreshSeconds)
    : m_prefix(prefix)
    , m_set(set)
    , m_discoveryPrefix(discoveryPrefix)
    , m_refreshMs(qint64(qMax(1, refreshSeconds)) * 1000)
{}

QByteArray SetMessages::topic(const char *leaf) const
{
    return (m_prefix + QLatin1Char('/') + m_set + QLatin1Char('/') + QLatin1String(leaf)).toUtf8();
}

MqttMessage SetMessages::will() const
{
    return {topic("availability"), QByteArrayLiteral("offline"), true};
}

MqttMessage SetMessages::offline() const
{
    return will();
}

void SetMessages::keep(QList<MqttMessage> &out, const QByteArray &t, const QByteArray &payload,
                       const QByteArray &compared, qint64 nowMs)
{
    auto it = m_retained.find(t);
    if (it == m_retained.end()) {
        it = m_retained.insert(t, {});
        m_order << t;
    }
    const bool due = it->payload.isNull() || it->compared != compared || nowMs - it->sentMs >= m_refreshMs;
    it->payload = payload;
    it->compared = compared;
    if (!due)
        return;
    it->sentMs = nowMs;
    out << MqttMessage{t, payload, true};
}

QList<MqttMessage> SetMessages::take(const SetPoll &p, qint64 nowMs)
{
    QList<MqttMessage> out;
    const PollRecord &r = p.record;
    const SupervisionDisplay &d = p.display;
    const QString time = recordTimeText(r.time);
    if (m_first && !m_discoveryPrefix.isEmpty())
        discovery(p, out, nowMs);

    // A set that answered nothing this time keeps its last state and alarms.
    const bool online = r.ok;
    if (r.haveReadings || r.haveStatus || m_first) {
        QJsonObject state = pollJson(r, p.ueModel);
        state.insert(QStringLiteral("set"), m_set);
        QJsonObject compared = state;
        compared.remove(QStringLiteral("time"));
        keep(out, topic("state"), json(state), json(compared), nowMs);
    }
    keep(out, topic("availability"), online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"),
         online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), nowMs);

    QList<int> active = m_activeAlarms;
    if (r.haveStatus && d.bits()) {
        active.clear();
        QJsonArray warnings, shutdowns, keys;
        for (const AlarmBit &a : alarmBits()) {
            if (!d.bits()->bit(a.bit))
                continue;
            active << a.bit;
            (a.list == StatusList::Shutdowns ? shutdowns : warnings) << SupervisionTexts::text(a.source);
            keys << alarmSeverity(a.list) + QLatin1Char('/') + a.key;
        }
        QJsonObject alarms;
        alarms.insert(QStringLiteral("set"), m_set);
        alarms.insert(QStringLiteral("warnings"), warnings);
        alarms.insert(QStringLiteral("shutdowns"), shutdowns);
        alarms.insert(QStringLiteral("active"), keys);
        QJsonObject stamped = alarms;
        stamped.insert(QStringLiteral("time"), time);
        keep(out, topic("alarms"), json(stamped), json(alarms), nowMs);
    }

    const QString stateText = r.haveReadings ? d.text(SupervisionDisplay::StateDelay) : m_stateText;
    if (!m_first) {
        QJsonObject event;
        bool changed = false;
        if (online != m_online) {
            event.insert(QStringLiteral("availability"), online ? QStringLiteral("online") : QStringLiteral("offline"));
            if (!online)
                event.insert(QStringLiteral("error"), r.error);
            changed = true;
        }
        if (r.haveReadings && stateKey(stateText) != m_stateKey) {
            event.insert(QStringLiteral("state"), stateText);
            event.insert(QStringLiteral("previous_state"), m_stateText);
            changed = true;
        }
        QJsonArray raised, cleared;
        for (const AlarmBit &a : alarmBits()) {
            const bool now = active.contains(a.bit);
            const bool before = m_activeAlarms.contains(a.bit);
            if (now != before) {
                QJsonObject o;
                o.insert(QStringLiteral("severity"), alarmSeverity(a.list));
                o.insert(QStringLiteral("key"), a.key);
                o.insert(QStringLiteral("text"), SupervisionTexts::text(a.source));
                (now ? raised : cleared) << o;
            }
        }
        if (!raised.isEmpty())
            event.insert(QStringLiteral("raised"), raised);
        if (!cleared.isEmpty())
            event.insert(QStringLiteral("cleared"), cleared);
        if (changed || !raised.isEmpty() || !cleared.isEmpty()) {
            event.insert(QStringLiteral("set"), m_set);
            event.insert(QStringLiteral("time"), time);
            out << MqttMessage{topic("event"), json(event), false};
        }
    }
    m_first = false;
    m_online = online;
    m_activeAlarms = active;
    if (r.haveReadings) {
        m_stateText = stateText;
        m_stateKey = stateKey(stateText);
    }
    return out;
}

QList<MqttMessage> SetMessages::retained() const
{
    QList<MqttMessage> out;
    for (const QByteArray &t : m_order)
        out << MqttMessage{t, m_retained.value(t).payload, true};
    return out;
}

void SetMessages::discovery(const SetPoll &p, QList<MqttMessage> &out, qint64 nowMs)
{
    // Home Assistant: one sensor per reading, and a problem sensor that is on
    // while a shutdown alarm is active, all of one device per set.
    const QString id = QStringLiteral("qdx_") + QString(m_set).replace(QLatin1Char('-'), QLatin1Char('_'));
    QJsonObject device;
    device.insert(QStringLiteral("identifiers"), QJsonArray{id});
    device.insert(QStringLiteral("name"), m_set);
    device.insert(QStringLiteral("model"), p.ueModel ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K"));
    const QString availability = QString::fromUtf8(topic("availability"));
    const auto config = [&](const QString &component, const QString &key, QJsonObject o) {
        o.insert(QStringLiteral("unique_id"), id + QLatin1Char('_') + key);
        o.insert(QStringLiteral("availability_topic"), availability);
        o.insert(QStringLiteral("device"), device);
        const QByteArray t
            = (m_discoveryPrefix + QLatin1Char('/') + component + QLatin1Char('/') + id + QLatin1Char('_') + key
               + QStringLiteral("/config"))
                  .toUtf8();
        keep(out, t, json(o), json(o), nowMs);
    };
    for (const LiveReading &reading : liveReadings()) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), QString::fromLatin1(reading.caption.source));
        o.insert(QStringLiteral("state_topic"), QString::fromUtf8(topic("state")));
        o.insert(QStringLiteral("value_template"),
                 QStringLiteral("{{ value_json.readings.%1.value }}").arg(QLatin1String(reading.key)));
        if (*reading.unit)
            o.insert(QStringLiteral("unit_of_measurement"), QString::fromUtf8(reading.unit));
        o.insert(QStringLiteral("state_class"), reading.splitCounter ? QStringLiteral("total_increasing")
                                                                     : QStringLiteral("measurement"));
        config(QStringLiteral("sensor"), QLatin1String(reading.key), o);
    }
    QJsonObject state;
    state.insert(QStringLiteral("name"), QStringLiteral("Running state"));
    state.insert(QStringLiteral("state_topic"), QString::fromUtf8(topic("state")));
    state.insert(QStringLiteral("value_template"), QStringLiteral("{{ value_json.state }}"));
    config(QStringLiteral("sensor"), QStringLiteral("state"), state);
    QJsonObject shutdown;
    shutdown.insert(QStringLiteral("name"), QStringLiteral("Shutdown alarm"));
    shutdown.insert(QStringLiteral("device_class"), QStringLiteral("problem"));
    shutdown.insert(QStringLiteral("state_topic"), QString::fromUtf8(topic("alarms")));
    shutdown.insert(QStringLiteral("value_template"),
                    QStringLiteral("{{ 'ON' if value_json.shutdowns | length > 0 else 'OFF' }}"));
    config(QStringLiteral("binary_sensor"), QStringLiteral("shutdown"), shutdown);
}

} // namespace qdx
