// qdxctl monitor --mqtt against Debian's mosquitto, watched with
// mosquitto_sub: the topics, payloads and retain flags of each set, events on
// change, availability when a set stops answering, the last will when the
// monitor dies, and the retained topics again after the broker restarts.
#include "tests/support/file_contents.h"
#include "tests/support/monitoring_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_sets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace qdx::test;

namespace {

QJsonObject jsonOf(const MqttSubscriber::Message &m)
{
    return QJsonDocument::fromJson(m.payload).object();
}

} // namespace

class TstFleetMqtt : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The sets' model is the simulators' (a set of another model fails its polls).
    QString writeFleet(const SimSets &sims, const QString &model)
    {
        return writtenFile(m_dir, "fleet.ini",
                           QStringLiteral("[gen-a]\nport = %1\nmodel = %3\ninterval = 0.5\n"
                                          "[gen-b]\nport = %2\nmodel = %3\ninterval = 0.5\n")
                               .arg(sims.port(1), sims.port(2), model)
                               .toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        if (findProgram("mosquitto").isEmpty() || findProgram("mosquitto_sub").isEmpty())
            QFAIL("mosquitto and mosquitto_sub are needed: scripts/install-deps installs them");
    }

    void publishesTheFleet()
    {
        Mosquitto broker(m_dir.path());
        QVERIFY(broker.started());
        SimSets sims(2, {"--model", "UE"});
        QVERIFY(sims.started());
        QVERIFY(sims.console({"@1 reg 0 231", "@2 reg 0 229"}));
        MqttSubscriber sub(broker.port(), "site/#");

        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", writeFleet(sims, "UE"), "--timeout", "1",
                                                       "--mqtt", broker.url("site"), "--format", "json",
                                                       "--mqtt-discovery", "homeassistant"});
        QVERIFY(monitor.waitForStarted());

        // State, availability and alarms of each set. A subscriber gets the
        // retain flag only for what the broker kept from before it came, so
        // the flags are checked by one that comes later.
        const auto any = [](const MqttSubscriber::Message &) { return true; };
        const auto retained = [](const MqttSubscriber::Message &m) { return m.retained; };
        const qsizetype stateA = sub.waitFor("site/gen-a/state", any);
        QVERIFY2(stateA >= 0, monitor.readAllStandardError().constData());
        const QJsonObject a = jsonOf(sub.messages()[stateA]);
        QCOMPARE(a["set"].toString(), "gen-a");
        QCOMPARE(a["ok"].toBool(), true);
        QCOMPARE(a["readings"].toObject()["mains_l1_n"].toObject()["value"].toDouble(), 231.0);
        const qsizetype stateB = sub.waitFor("site/gen-b/state", any);
        QVERIFY(stateB >= 0);
        QCOMPARE(jsonOf(sub.messages()[stateB])["readings"].toObject()["mains_l1_n"].toObject()["value"].toDouble(), 229.0);
        for (const QString set : {"gen-a", "gen-b"}) {
            QVERIFY(sub.waitFor("site/" + set + "/availability", [](const auto &m) { return m.payload == "online"; }) >= 0);
            const qsizetype alarms = sub.waitFor("site/" + set + "/alarms", any);
            QVERIFY(alarms >= 0);
            QCOMPARE(jsonOf(sub.messages()[alarms])["shutdowns"].toArray(), QJsonArray());
        }
        // Unchanged state is not sent again with every poll.
        QTest::qWait(1500);
        qsizetype states = 0;
        for (const auto &m : sub.messages())
            states += m.topic == "site/gen-a/state" ? 1 : 0;
        QVERIFY2(states <= 2, qPrintable(QString::number(states)));

        // An alarm: an event and the alarms.
        qsizetype mark = sub.messages().size();
        QVERIFY(sims.console({"@1 bit 8 on"}));
        const qsizetype event = sub.waitFor("site/gen-a/event", any, mark);
        QVERIFY(event >= 0);
        const QJsonArray raised = jsonOf(sub.messages()[event])["raised"].toArray();
        QCOMPARE(raised.size(), 1);
        QCOMPARE(raised[0].toObject()["severity"].toString(), "shutdown");
        QCOMPARE(raised[0].toObject()["text"].toString(), "Emergency stop");
        const qsizetype alarms = sub.waitFor("site/gen-a/alarms", any, mark);
        QVERIFY(alarms >= 0);
        QCOMPARE(jsonOf(sub.messages()[alarms])["shutdowns"].toArray(), QJsonArray{"Emergency stop"});
        {
            // The broker keeps state, availability and alarms; the events it
            // only passes on.
            MqttSubscriber late(broker.port(), "site/#");
            for (const QString set : {"gen-a", "gen-b"}) {
                for (const char *leaf : {"/state", "/availability", "/alarms"})
                    QVERIFY2(late.waitFor("site/" + set + leaf, retained) >= 0, qPrintable(set + leaf));
            }
            const qsizetype lateAlarms = late.waitFor("site/gen-a/alarms", retained);
            QCOMPARE(jsonOf(late.messages()[lateAlarms])["shutdowns"].toArray(), QJsonArray{"Emergency stop"});
            for (const auto &m : late.messages())
                QVERIFY2(!m.topic.endsWith("/event"), qPrintable(m.topic));
            // Home Assistant finds each reading of each set.
            MqttSubscriber ha(broker.port(), "homeassistant/#");
            const qsizetype sensor = ha.waitFor("homeassistant/sensor/qdx_gen_a_mains_l1_n/config", retained);
            QVERIFY(sensor >= 0);
            const QJsonObject config = jsonOf(ha.messages()[sensor]);
            QCOMPARE(config["state_topic"].toString(), "site/gen-a/state");
            QCOMPARE(config["availability_topic"].toString(), "site/gen-a/availability");
            QCOMPARE(config["value_template"].toString(), "{{ value_json.readings.mains_l1_n.value }}");
            QVERIFY(ha.waitFor("homeassistant/binary_sensor/qdx_gen_b_shutdown/config", retained) >= 0);
        }

        // A set that stops answering goes offline, with an event that says so.
        mark = sub.messages().size();
        QVERIFY(sims.console({"@2 fault silent on"}));
        QVERIFY(sub.waitFor("site/gen-b/availability", [](const auto &m) { return m.payload == "offline"; }, mark) >= 0);
        const qsizetype gone = sub.waitFor("site/gen-b/event", [](const auto &) { return true; }, mark);
        QVERIFY(gone >= 0);
        QCOMPARE(jsonOf(sub.messages()[gone])["availability"].toString(), "offline");
        QVERIFY(sims.console({"@2 fault silent off"}));
        QVERIFY(sub.waitFor("site/gen-b/availability", [](const auto &m) { return m.payload == "online"; }, mark) >= 0);

        // The broker goes away and comes back empty: polling goes on, and the
        // retained topics are there again for a new subscriber.
        broker.stop();
        QVERIFY(sims.console({"@1 reg 0 240"}));
        QByteArray records;
        QVERIFY(QTest::qWaitFor([&] {
            records += monitor.readAllStandardOutput();
            return records.contains("\"value\":240");
        }, 20000));
        QVERIFY(broker.start());
        MqttSubscriber after(broker.port(), "site/+/state");
        const auto newValue = [](const MqttSubscriber::Message &m) {
            return jsonOf(m)["readings"].toObject()["mains_l1_n"].toObject()["value"].toDouble() == 240.0;
        };
        QVERIFY2(after.waitFor("site/gen-a/state", newValue, 0, 40000) >= 0, monitor.readAllStandardError().constData());
        // Each set's connection comes back after its own pause. A subscriber
        // made before a set is back gets that set's state as a live message,
        // not as a retained one, so the check of what the broker keeps waits
        // until both are back.
        QVERIFY2(after.waitFor("site/gen-b/state", any, 0, 40000) >= 0, monitor.readAllStandardError().constData());
        MqttSubscriber kept(broker.port(), "site/+/state");
        QVERIFY(kept.waitFor("site/gen-a/state", [&](const auto &m) { return m.retained && newValue(m); }) >= 0);
        QVERIFY(kept.waitFor("site/gen-b/state", retained) >= 0);

        // The monitor dies: the broker tells every set offline.
        MqttSubscriber will(broker.port(), "site/+/availability");
        QVERIFY(will.waitFor("site/gen-a/availability", [](const auto &m) { return m.payload == "online"; }) >= 0);
        mark = will.messages().size();
        ::kill(pid_t(monitor.processId()), SIGKILL);
        monitor.waitForFinished();
        for (const QString set : {"gen-a", "gen-b"})
            QVERIFY(will.waitFor("site/" + set + "/availability", [](const auto &m) { return m.payload == "offline"; },
                                 mark) >= 0);
    }

    // The user and password come from a file only its owner may read, and
    // get the monitor in where anonymous clients are refused.
    void credentialsFromAFile()
    {
        const QString passwords = m_dir.filePath("passwords");
        const Run made = runProcess(findProgram("mosquitto_passwd"), {"-c", "-b", passwords, "monitor", "s3cret pass"});
        QCOMPARE(made.code, 0);
        Mosquitto broker(m_dir.path(), QStringLiteral("allow_anonymous false\npassword_file %1\n").arg(passwords));
        QVERIFY(broker.started());
        SimSets sims(2);
        QVERIFY(sims.started());
        const QString fleet = writeFleet(sims, "K");
        const QString credentials = m_dir.filePath("credentials");
        QFile f(credentials);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# the site's broker\nuser = monitor\npassword = s3cret pass\n");
        f.close();

        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const Run open = qdxctl({"monitor", "--fleet", fleet, "--mqtt", broker.url("site"), "--mqtt-credentials",
                                 credentials, "--count", "1"});
        QCOMPARE(open.code, 2);
        QVERIFY2(open.err.contains("others may read it"), qPrintable(open.err));
        const Run inUrl = qdxctl({"monitor", "--fleet", fleet, "--mqtt",
                                  QStringLiteral("mqtt://monitor:pw@127.0.0.1:%1/site").arg(broker.port())});
        QCOMPARE(inUrl.code, 2);
        QVERIFY2(inUrl.err.contains("never on the command line"), qPrintable(inUrl.err));

        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        MqttSubscriber sub(broker.port(), "site/+/availability", {"-u", "monitor", "-P", "s3cret pass"});
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", fleet, "--mqtt", broker.url("site"),
                                                       "--mqtt-credentials", credentials, "--format", "csv"});
        QVERIFY2(sub.waitFor("site/gen-a/availability", [](const auto &m) { return m.payload == "online"; }) >= 0,
                 monitor.readAllStandardError().constData());
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(10000));
        // Ended on purpose: every set offline.
        QVERIFY(sub.waitFor("site/gen-b/availability", [](const auto &m) { return m.payload == "offline"; }) >= 0);
    }

    // A monitor that ends on purpose says so, and a broker that is not there
    // never holds up the records.
    void brokerDownAtStart()
    {
        const quint16 nobody = freeLoopbackPort();
        SimSets sims(2);
        QVERIFY(sims.started());
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"),
                      {"monitor", "--fleet", writeFleet(sims, "K"), "--mqtt",
                       QStringLiteral("mqtt://127.0.0.1:%1/site").arg(nobody), "--format", "csv", "--count", "3"});
        QVERIFY(monitor.waitForFinished(20000));
        QCOMPARE(monitor.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(monitor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 6);
        const QString err = QString::fromUtf8(monitor.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("mqtt: 127.0.0.1:%1").arg(nobody)), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TstFleetMqtt)
#include "tst_fleet_mqtt.moc"
