// What one set publishes, worked out from its polls without a broker: the
// retained topics and when they go out again, the events, the connection's
// last will and Home Assistant's discovery.
#include "core/mqtt/set_messages.h"
#include "tests/support/set_polls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

// Cranking with 4 s to go, 231 V on generator L1-N, a split energy counter.
const std::map<int, quint16> kCranking{{7, 231}, {34, 3}, {35, 4}, {36, 2}, {40, 2}, {43, 1}, {44, 2}, {45, 3},
                                        {48, 1}, {49, 2345}};
constexpr int kEmergencyStop = 8;

QJsonObject object(const QByteArray &payload)
{
    return QJsonDocument::fromJson(payload).object();
}

// The messages by topic (the last of each).
QHash<QByteArray, MqttMessage> byTopic(const QList<MqttMessage> &messages)
{
    QHash<QByteArray, MqttMessage> topics;
    for (const MqttMessage &m : messages)
        topics.insert(m.topic, m);
    return topics;
}

} // namespace

class TstSetMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPollGivesTheRetainedTopics()
    {
        SetMessages set("site/a", "north-1", {}, 60);
        const auto topics = byTopic(set.take(*goodPoll(0, "north-1", pollTimeMs(0), kCranking), pollTimeMs(0)));
        QCOMPARE(topics.keys().size(), 3); // no event for the first poll
        for (const char *t : {"site/a/north-1/state", "site/a/north-1/availability", "site/a/north-1/alarms"})
            QVERIFY2(topics.contains(t) && topics[t].retain, t);
        QCOMPARE(topics["site/a/north-1/availability"].payload, "online");

        const QJsonObject state = object(topics["site/a/north-1/state"].payload);
        QCOMPARE(state["set"].toString(), "north-1");
        QCOMPARE(state["ok"].toBool(), true);
        // The state without the display's padding, its countdown a number.
        QCOMPARE(state["state"].toString(), "Cranking");
        QCOMPARE(state["countdown_seconds"].toInt(), 4);
        QCOMPARE(state["run_time_seconds"].toDouble(), 3600.0 + 2 * 60 + 3);
        QCOMPARE(state["readings"]["gens_l1_n"]["value"].toDouble(), 231.0);
        QCOMPARE(state["readings"]["energy"]["value"].toDouble(), 12345.0);

        const QJsonObject alarms = object(topics["site/a/north-1/alarms"].payload);
        QCOMPARE(alarms["shutdowns"].toArray(), QJsonArray());

        // The last will and the end on purpose: offline, retained.
        QCOMPARE(set.will().topic, "site/a/north-1/availability");
        QCOMPARE(set.will().payload, "offline");
        QVERIFY(set.will().retain);
        QCOMPARE(set.offline().payload, "offline");
    }

    // When a retained topic goes out again: on a change of what it says (its
    // time and a countdown's seconds aside for the comparison of the state's
    // name) and at least every refresh interval.
    void retainedTopicsGoOutOnChangeAndRefresh_data()
    {
        QTest::addColumn<int>("afterSeconds");
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("expected"); // topics of the second poll

        QTest::newRow("nothing changed") << 1 << 7 << 231 << QStringList{};
        QTest::newRow("a reading changed") << 1 << 7 << 232 << QStringList{"site/s/state"};
        QTest::newRow("the refresh came") << 60 << 7 << 231
                                         << QStringList{"site/s/state", "site/s/availability", "site/s/alarms"};
    }
    void retainedTopicsGoOutOnChangeAndRefresh()
    {
        QFETCH(int, afterSeconds);
        QFETCH(int, reg);
        QFETCH(int, value);
        QFETCH(QStringList, expected);
        SetMessages set("site", "s", {}, 60);
        set.take(*goodPoll(0, "s", pollTimeMs(0), {{7, 231}}), pollTimeMs(0));
        const auto second = set.take(*goodPoll(0, "s", pollTimeMs(afterSeconds), {{reg, quint16(value)}}),
                                     pollTimeMs(afterSeconds));
        QStringList topics;
        for (const MqttMessage &m : second)
            topics << QString::fromUtf8(m.topic);
        topics.sort();
        expected.sort();
        QCOMPARE(topics, expected);
    }

    // Events: what changed between two polls, never retained.
    void eventsOnChange_data()
    {
        QTest::addColumn<bool>("secondOk");
        QTest::addColumn<int>("step");  // register 34 of the second poll
        QTest::addColumn<int>("delay"); // register 35
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QStringList>("keys"); // of the event, "set" and "time" aside; empty: none

        QTest::newRow("same state, another second") << true << 3 << 3 << false << QStringList{};
        QTest::newRow("running state") << true << 5 << 0 << false << QStringList{"previous_state", "state"};
        QTest::newRow("alarm raised") << true << 3 << 4 << true << QStringList{"raised"};
        QTest::newRow("set gone") << false << 3 << 4 << false << QStringList{"availability", "error"};
    }
    void eventsOnChange()
    {
        QFETCH(bool, secondOk);
        QFETCH(int, step);
        QFETCH(int, delay);
        QFETCH(bool, alarm);
        QFETCH(QStringList, keys);
        SetMessages set("site", "s", {}, 60);
        const SetPollPtr first = goodPoll(0, "s", pollTimeMs(0), kCranking);
        set.take(*first, pollTimeMs(0));
        auto registers = kCranking;
        registers[34] = quint16(step);
        registers[35] = quint16(delay);
        const SetPollPtr second = secondOk
                                      ? goodPoll(0, "s", pollTimeMs(1), registers,
                                                 alarm ? std::initializer_list<int>{kEmergencyStop}
                                                       : std::initializer_list<int>{})
                                      : failedPoll(first, pollTimeMs(1), "module 1: no answer within 5 s");
        const auto topics = byTopic(set.take(*second, pollTimeMs(1)));
        if (keys.isEmpty()) {
            QVERIFY(!topics.contains("site/s/event"));
            return;
        }
        QVERIFY(topics.contains("site/s/event"));
        QVERIFY(!topics["site/s/event"].retain);
        QJsonObject event = object(topics["site/s/event"].payload);
        QCOMPARE(event.take("set").toString(), "s");
        QVERIFY(!event.take("time").toString().isEmpty());
        QStringList got = event.keys();
        got.sort();
        QCOMPARE(got, keys);
        if (alarm) {
            const QJsonObject raised = event["raised"][0].toObject();
            QCOMPARE(raised["severity"].toString(), "shutdown");
            QCOMPARE(raised["key"].toString(), "emergency_stop");
            QCOMPARE(object(topics["site/s/alarms"].payload)["active"].toArray(),
                     QJsonArray{"shutdown/emergency_stop"});
        }
        if (!secondOk) {
            // The broker keeps the last state, the set offline beside it.
            QCOMPARE(topics["site/s/availability"].payload, "offline");
            QVERIFY(!topics.contains("site/s/state"));
        }
    }

    // What a new connection publishes first: the newest content of every
    // retained topic, whatever went out or failed before.
    void retainedHoldsTheNewest()
    {
        SetMessages set("site", "s", "homeassistant", 60);
        set.take(*goodPoll(0, "s", pollTimeMs(0), kCranking, {kEmergencyStop}), pollTimeMs(0));
        set.take(*goodPoll(0, "s", pollTimeMs(1), kCranking), pollTimeMs(1));
        const QList<MqttMessage> retained = set.retained();
        const auto topics = byTopic(retained);
        QCOMPARE(object(topics["site/s/alarms"].payload)["shutdowns"].toArray(), QJsonArray());
        for (const MqttMessage &m : retained)
            QVERIFY(m.retain);
        // Discovery first, as it came first; every configuration is there.
        QVERIFY(retained.first().topic.startsWith("homeassistant/"));
        qsizetype configs = 0;
        for (const MqttMessage &m : retained)
            configs += m.topic.endsWith("/config") ? 1 : 0;
        QCOMPARE(configs, qsizetype(liveReadings().size()) + 4);
    }

    // Home Assistant: ids made of the prefix and the set, and every sensor
    // filed by its device and state classes.
    void discoveryClasses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("deviceClass");
        QTest::addColumn<QString>("stateClass");
        QTest::addColumn<QString>("unit");

        QTest::newRow("voltage") << "mains_l1_n" << "voltage" << "measurement" << "V";
        QTest::newRow("current") << "load_l2" << "current" << "measurement" << "A";
        QTest::newRow("power") << "active_power" << "power" << "measurement" << "kW";
        QTest::newRow("apparent power") << "apparent_power" << "apparent_power" << "measurement" << "VA";
        QTest::newRow("reactive power") << "reactive_power" << "reactive_power" << "measurement" << "var";
        QTest::newRow("energy") << "energy" << "energy" << "total_increasing" << "kWh";
        QTest::newRow("frequency") << "gens_frequency" << "frequency" << "measurement" << "Hz";
        QTest::newRow("temperature") << "engine_temperature" << "temperature" << "measurement" << "°C";
        QTest::newRow("pressure") << "oil_pressure" << "pressure" << "measurement" << "kPa";
        QTest::newRow("power factor") << "power_factor" << "power_factor" << "measurement" << "";
        QTest::newRow("run time") << "run_time" << "duration" << "total_increasing" << "s";
        QTest::newRow("starts") << "starts" << "" << "total_increasing" << "";
        QTest::newRow("software version") << "version" << "" << "" << "";
    }
    void discoveryClasses()
    {
        QFETCH(QString, key);
        QFETCH(QString, deviceClass);
        QFETCH(QString, stateClass);
        QFETCH(QString, unit);
        SetMessages set("siteA", "North-2", "homeassistant", 60);
        const auto topics = byTopic(set.take(*goodPoll(0, "North-2", pollTimeMs(0), kCranking), pollTimeMs(0)));
        const QByteArray topic = "homeassistant/sensor/qdx_sitea_north_2/" + key.toUtf8() + "/config";
        QVERIFY2(topics.contains(topic), topic.constData());
        QVERIFY(topics[topic].retain);
        const QJsonObject config = object(topics[topic].payload);
        QCOMPARE(config["unique_id"].toString(), "qdx_sitea_north_2_" + key);
        QCOMPARE(config["device"]["identifiers"].toArray(), QJsonArray{"qdx_sitea_north_2"});
        QCOMPARE(config["device"]["name"].toString(), "North-2");
        QCOMPARE(config["state_topic"].toString(), "siteA/North-2/state");
        QCOMPARE(config["availability_topic"].toString(), "siteA/North-2/availability");
        QCOMPARE(config["device_class"].toString(), deviceClass);
        QCOMPARE(config["state_class"].toString(), stateClass);
        QCOMPARE(config["unit_of_measurement"].toString(), unit);
        QCOMPARE(config.contains("device_class"), !deviceClass.isEmpty());
    }

    // Two monitors' sets of one name are two devices.
    void discoveryIdsHoldThePrefix()
    {
        QCOMPARE(SetMessages::discoveryId("siteA", "north-1"), "qdx_sitea_north_1");
        QVERIFY(SetMessages::discoveryId("siteA", "north-1") != SetMessages::discoveryId("siteB", "north-1"));
        QCOMPARE(SetMessages::discoveryId("plant/hall 2", "g1"), "qdx_plant_hall_2_g1");
    }
};

QTEST_GUILESS_MAIN(TstSetMessages)
#include "tst_set_messages.moc"
