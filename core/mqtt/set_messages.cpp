/*
 * Turns each poll of one generator set into the MQTT messages it publishes, without a broker.
 * take() is called once per poll. On the first call it adds the Home Assistant configuration, then
 * it feeds the state, availability and alarms topics through keep(). keep() decides for each
 * retained topic whether to send now and always stores its newest payload, which retained()
 * replays in first-seen order after a reconnect. take() also compares the poll with the online
 * flag, state key and alarm bits kept from the previous poll to build a non-retained event, and
 * then stores the new values.
 */
#include "core/mqtt/set_messages.h"

#include "core/files/record_text.h"
#include "core/fleet/fleet_file.h"
#include "core/fleet/record_formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace qdx {

namespace {

// Compact JSON without whitespace, so the bytes keep() compares depend only on the content.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The running state without its counting delay: "Start delay  5s" and
// "Start delay  4s" are one state.
QString stateKey(const QString &text)
{
    // For example, "Start delay  5s" loses its digits to "Start delay  s", and simplified() makes
    // that "Start delay s", the same key as for 4s.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString key = text;
    return key.remove(digits).simplified();
}

} // namespace

// A refresh below one second is raised to one, so m_refreshMs is at least 1000; 60 gives 60000.
// The cast to qint64 comes before the multiplication.
SetMessages::SetMessages(const QString &prefix, const QString &set, const QString &discoveryPrefix, int refreshSeconds)
    : m_prefix(prefix)
    , m_set(set)
    , m_discoveryPrefix(discoveryPrefix)
    , m_refreshMs(qint64(qMax(1, refreshSeconds)) * 1000)
{}

// With prefix "qdxtool", set "north" and leaf "state", the topic is "qdxtool/north/state".
QByteArray SetMessages::topic(const char *leaf) const
{
    return (m_prefix + QLatin1Char('/') + m_set + QLatin1Char('/') + QLatin1String(leaf)).toUtf8();
}

// Retained, so the broker keeps "offline" as the topic's value after it delivers the will.
MqttMessage SetMessages::will() const
{
    return {topic("availability"), QByteArrayLiteral("offline"), true};
}

MqttMessage SetMessages::offline() const
{
    return will();
}

// A topic seen for the first time gets an entry and its place in m_order. It is sent when it has
// never been sent (its payload is still null), when the compared bytes differ, or when the refresh
// interval has passed. For example, with 60000 ms and a send at 1000, an unchanged topic waits at
// 30000 and goes out again at 61000.
void SetMessages::keep(QList<MqttMessage> &out, const QByteArray &t, const QByteArray &payload,
                       const QByteArray &compared, qint64 nowMs)
{
    auto it = m_retained.find(t);
    if (it == m_retained.end()) {
        it = m_retained.insert(t, {});
        m_order << t;
    }
    const bool due = it->payload.isNull() || it->compared != compared || nowMs - it->sentMs >= m_refreshMs;
    // The newest payload is stored even when it is not sent, so retained() replays current
    // content.
    it->payload = payload;
    it->compared = compared;
    if (!due)
        return;
    // Set only when the message is sent, so the interval counts from the last send, not from the
    // last change.
    it->sentMs = nowMs;
    out << MqttMessage{t, payload, true};
}

QList<MqttMessage> SetMessages::take(const SetPoll &p, qint64 nowMs)
{
    QList<MqttMessage> out;
    const PollRecord &r = p.record;
    const SupervisionDisplay &d = p.display;
    const QString time = recordTimeText(r.time);
    // Discovery goes out only on the first poll; after that, keep() resends it on each refresh,
    // and retained() replays it.
    if (m_first && !m_discoveryPrefix.isEmpty())
        discovery(p, out, nowMs);

    // A set that answered nothing this time keeps its last state and alarms.
    const bool online = r.ok;
    // The first poll always publishes a state, even a failed one, so the topic exists from the
    // start.
    if (r.haveReadings || r.haveStatus || m_first) {
        QJsonObject state = pollJson(r, p.ueModel);
        state.insert(QStringLiteral("set"), m_set);
        if (r.haveReadings) {
            // The state's name without the display's padding, and its
            // countdown as a number of its own.
            const RunningState running = runningState(d.text(SupervisionDisplay::StateDelay));
            state.insert(QStringLiteral("state"), running.name);
            if (running.countdown >= 0)
                state.insert(QStringLiteral("countdown_seconds"), running.countdown);
            state.insert(QStringLiteral("run_time_seconds"), double(runTimeSeconds(*d.live())));
        }
        // The copy used for comparison lacks "time", so a poll that differs only in its time is
        // not a change.
        QJsonObject compared = state;
        compared.remove(QStringLiteral("time"));
        keep(out, topic("state"), json(state), json(compared), nowMs);
    }
    keep(out, topic("availability"), online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"),
         online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), nowMs);

    // Starts from the previous bits, so a poll without a status leaves the alarms unchanged and
    // raises no alarm event.
    QList<int> active = m_activeAlarms;
    if (r.haveStatus && d.bits()) {
        active.clear();
        QJsonArray warnings, shutdowns, keys;
        for (const AlarmBit &a : alarmBits()) {
            if (!d.bits()->bit(a.bit))
                continue;
            active << a.bit;
            (a.list == StatusList::Shutdowns ? shutdowns : warnings) << SupervisionTexts::text(a.source);
            // Each key is the severity and the alarm's key joined by '/'.
            keys << alarmSeverity(a.list) + QLatin1Char('/') + a.key;
        }
        QJsonObject alarms;
        alarms.insert(QStringLiteral("set"), m_set);
        alarms.insert(QStringLiteral("warnings"), warnings);
        alarms.insert(QStringLiteral("shutdowns"), shutdowns);
        alarms.insert(QStringLiteral("active"), keys);
        // Here the stamped copy is the one sent and the bare one is the one compared, the reverse
        // of how the state topic is built.
        QJsonObject stamped = alarms;
        stamped.insert(QStringLiteral("time"), time);
        keep(out, topic("alarms"), json(stamped), json(alarms), nowMs);
    }

    // Without readings, the last known state text stands, so it cannot count as a change.
    const QString stateText = r.haveReadings ? d.text(SupervisionDisplay::StateDelay) : m_stateText;
    // The first poll has nothing to compare with, so it yields no event.
    if (!m_first) {
        QJsonObject event;
        bool changed = false;
        if (online != m_online) {
            event.insert(QStringLiteral("availability"), online ? QStringLiteral("online") : QStringLiteral("offline"));
            // The error is attached only when the set goes offline.
            if (!online)
                event.insert(QStringLiteral("error"), r.error);
            changed = true;
        }
        // Compares the digit-free keys, so a countdown tick is no event, but the event carries the
        // full texts.
        if (r.haveReadings && stateKey(stateText) != m_stateKey) {
            event.insert(QStringLiteral("state"), stateText);
            event.insert(QStringLiteral("previous_state"), m_stateText);
            changed = true;
        }
        QJsonArray raised, cleared;
        // Each alarm bit is compared with the previous poll; changes go to raised or cleared with
        // their severity, key and text.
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
        // The set and time are added only when there is something to report.
        if (changed || !raised.isEmpty() || !cleared.isEmpty()) {
            event.insert(QStringLiteral("set"), m_set);
            event.insert(QStringLiteral("time"), time);
            out << MqttMessage{topic("event"), json(event), false};
        }
    }
    // Stored only after the event is built, since the comparisons above need the previous values.
    m_first = false;
    m_online = online;
    m_activeAlarms = active;
    // The state is kept only from a poll with readings, matching the fallback above.
    if (r.haveReadings) {
        m_stateText = stateText;
        m_stateKey = stateKey(stateText);
    }
    return out;
}

// Uses m_order because QHash iteration order is unspecified.
QList<MqttMessage> SetMessages::retained() const
{
    QList<MqttMessage> out;
    for (const QByteArray &t : m_order)
        out << MqttMessage{t, m_retained.value(t).payload, true};
    return out;
}

namespace {

// How Home Assistant files a reading: its device and state classes, and the
// unit and scale it takes (kvar and kVA are given as var and VA, the units
// every release of it accepts for those classes).
struct DiscoveryClass
{
    const char *key;
    const char *deviceClass; // nullptr: none fits
    const char *stateClass;  // nullptr: not a measurement
    const char *unit;        // nullptr: the reading's own
    double factor;
};

// A reading's key matches its entry here. reactive_power and apparent_power are multiplied by 1000
// and given as var and VA, so 12.3 becomes 12300 var.
constexpr DiscoveryClass kDiscoveryClasses[] = {
    {"mains_l1_n", "voltage", "measurement", nullptr, 1},
    {"mains_l2_n", "voltage", "measurement", nullptr, 1},
    {"mains_l3_n", "voltage", "measurement", nullptr, 1},
    {"mains_l1_l2", "voltage", "measurement", nullptr, 1},
    {"mains_l2_l3", "voltage", "measurement", nullptr, 1},
    {"mains_l3_l1", "voltage", "measurement", nullptr, 1},
    {"mains_frequency", "frequency", "measurement", nullptr, 1},
    {"gens_l1_n", "voltage", "measurement", nullptr, 1},
    {"gens_l2_n", "voltage", "measurement", nullptr, 1},
    {"gens_l3_n", "voltage", "measurement", nullptr, 1},
    {"gens_l1_l2", "voltage", "measurement", nullptr, 1},
    {"gens_l2_l3", "voltage", "measurement", nullptr, 1},
    {"gens_l3_l1", "voltage", "measurement", nullptr, 1},
    {"gens_frequency", "frequency", "measurement", nullptr, 1},
    {"load_l1", "current", "measurement", nullptr, 1},
    {"load_l2", "current", "measurement", nullptr, 1},
    {"load_l3", "current", "measurement", nullptr, 1},
    {"engine_temperature", "temperature", "measurement", nullptr, 1},
    {"oil_pressure", "pressure", "measurement", nullptr, 1},
    {"fuel_level", nullptr, "measurement", nullptr, 1},
    {"engine_speed", nullptr, "measurement", nullptr, 1},
    {"battery_voltage", "voltage", "measurement", nullptr, 1},
    {"charge_voltage", "voltage", "measurement", nullptr, 1},
    {"active_power", "power", "measurement", nullptr, 1},
    {"reactive_power", "reactive_power", "measurement", "var", 1000},
    {"apparent_power", "apparent_power", "measurement", "VA", 1000},
    {"power_factor", "power_factor", "measurement", nullptr, 1},
    {"starts", nullptr, "total_increasing", nullptr, 1},
    {"energy", "energy", "total_increasing", nullptr, 1},
    {"version", nullptr, nullptr, nullptr, 1},
};

// A linear search; nullptr for a reading not listed, which then gets its own unit, no classes and
// the diagnostic category.
const DiscoveryClass *discoveryClass(const char *key)
{
    for (const DiscoveryClass &c : kDiscoveryClasses) {
        if (qstrcmp(c.key, key) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace

QString SetMessages::discoveryId(const QString &prefix, const QString &set)
{
    return QStringLiteral("qdx_") + idText(prefix) + QLatin1Char('_') + idText(set);
}

QString SetMessages::idText(const QString &text)
{
    return FleetFile::idKey(text);
}

// Called only from take(); every configuration goes through keep() into out.
void SetMessages::discovery(const SetPoll &p, QList<MqttMessage> &out, qint64 nowMs)
{
    // Home Assistant: one sensor per reading, the running state, the run
    // time, and a problem sensor that is on while a shutdown alarm is active,
    // all of one device per set. The ids hold the topic prefix, so that two
    // monitors' sets of one name are two devices.
    const QString id = discoveryId(m_prefix, m_set);
    // The same device object goes into every configuration, so all of a set's entities land on one
    // device; the model name follows ueModel.
    QJsonObject device;
    device.insert(QStringLiteral("identifiers"), QJsonArray{id});
    device.insert(QStringLiteral("name"), m_set);
    device.insert(QStringLiteral("model"), p.ueModel ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K"));
    const QString availability = QString::fromUtf8(topic("availability"));
    const QString stateTopic = QString::fromUtf8(topic("state"));
    // Adds the id, availability topic and device to o, and uses the payload as its own comparison,
    // so any change of the configuration resends it.
    const auto config = [&](const QString &component, const QString &key, QJsonObject o) {
        o.insert(QStringLiteral("unique_id"), id + QLatin1Char('_') + key);
        o.insert(QStringLiteral("availability_topic"), availability);
        o.insert(QStringLiteral("device"), device);
        const QByteArray t = (m_discoveryPrefix + QLatin1Char('/') + component + QLatin1Char('/') + id
                              + QLatin1Char('/') + key + QStringLiteral("/config"))
                                 .toUtf8();
        keep(out, t, json(o), json(o), nowMs);
    };
    for (const LiveReading &reading : liveReadings()) {
        const DiscoveryClass *c = discoveryClass(reading.key);
        QJsonObject o;
        o.insert(QStringLiteral("name"), QString::fromLatin1(reading.caption.source));
        o.insert(QStringLiteral("state_topic"), stateTopic);
        const QString value = QStringLiteral("value_json.readings.%1.value").arg(QLatin1String(reading.key));
        // A factor other than 1 multiplies and rounds: factor 1000 and a value of 1.25 give 1250.
        o.insert(QStringLiteral("value_template"),
                 c && c->factor != 1 ? QStringLiteral("{{ (%1 * %2) | round(0) }}").arg(value).arg(c->factor)
                                     : QStringLiteral("{{ %1 }}").arg(value));
        const QString unit = c && c->unit ? QString::fromLatin1(c->unit) : QString::fromUtf8(reading.unit);
        if (!unit.isEmpty())
            o.insert(QStringLiteral("unit_of_measurement"), unit);
        if (c && c->deviceClass)
            o.insert(QStringLiteral("device_class"), QString::fromLatin1(c->deviceClass));
        // Readings without a state class, such as version, are filed as diagnostic entities.
        if (c && c->stateClass)
            o.insert(QStringLiteral("state_class"), QString::fromLatin1(c->stateClass));
        else
            o.insert(QStringLiteral("entity_category"), QStringLiteral("diagnostic"));
        config(QStringLiteral("sensor"), QLatin1String(reading.key), o);
    }
    // A sensor of the state topic: its name, value and, where given, unit and classes.
    const auto stateSensor = [&](const QString &key, const QString &name, const QString &value, const char *unit,
                                 const char *deviceClass, const char *stateClass) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), name);
        o.insert(QStringLiteral("state_topic"), stateTopic);
        o.insert(QStringLiteral("value_template"), value);
        if (unit)
            o.insert(QStringLiteral("unit_of_measurement"), QString::fromLatin1(unit));
        if (deviceClass)
            o.insert(QStringLiteral("device_class"), QString::fromLatin1(deviceClass));
        if (stateClass)
            o.insert(QStringLiteral("state_class"), QString::fromLatin1(stateClass));
        config(QStringLiteral("sensor"), key, o);
    };
    stateSensor(QStringLiteral("state"), QStringLiteral("Running state"), QStringLiteral("{{ value_json.state }}"),
                nullptr, nullptr, nullptr);
    // countdown_seconds is present only while a countdown runs, so the template falls back to 0.
    stateSensor(QStringLiteral("countdown"), QStringLiteral("Running state countdown"),
                QStringLiteral("{{ value_json.countdown_seconds | default(0) }}"), "s", "duration", "measurement");
    stateSensor(QStringLiteral("run_time"), QStringLiteral("Run time"), QStringLiteral("{{ value_json.run_time_seconds }}"),
                "s", "duration", "total_increasing");
    QJsonObject shutdown;
    shutdown.insert(QStringLiteral("name"), QStringLiteral("Shutdown alarm"));
    shutdown.insert(QStringLiteral("device_class"), QStringLiteral("problem"));
    shutdown.insert(QStringLiteral("state_topic"), QString::fromUtf8(topic("alarms")));
    // Reads the alarms topic rather than the state topic, and is ON while the shutdowns list is
    // non-empty.
    shutdown.insert(QStringLiteral("value_template"),
                    QStringLiteral("{{ 'ON' if value_json.shutdowns | length > 0 else 'OFF' }}"));
    config(QStringLiteral("binary_sensor"), QStringLiteral("shutdown"), shutdown);
}

} // namespace qdx
