// qdxctl monitor --mqtt against Debian's mosquitto, watched with
// mosquitto_sub: the topics, payloads and retain flags of each set, events on
// change, availability when a set stops answering, the last will when the
// monitor dies, the retained topics again after the broker restarts, the
// newest state last after a connection that went quiet, one-shot runs that end
// only once the broker took everything, TLS refusals named by their cause, and
// client certificates.
#include "tests/support/file_contents.h"
#include "tests/support/monitoring_peers.h"
#include "tests/support/network_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_sets.h"
#include "tests/support/test_pki.h"

#include <QElapsedTimer>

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

// Waits until a running process has said `text` on standard error, which
// collects in `seen`.
bool waitForError(QProcess &process, QByteArray &seen, const QByteArray &text, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] {
        seen += process.readAllStandardError();
        return seen.contains(text);
    }, timeoutMs);
}

// Whether the alarms topic's message names the emergency stop.
bool emergencyStop(const MqttSubscriber::Message &m)
{
    return jsonOf(m)["shutdowns"].toArray().contains(QJsonValue("Emergency stop"));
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
            const qsizetype sensor = ha.waitFor("homeassistant/sensor/qdx_site_gen_a/mains_l1_n/config", retained);
            QVERIFY(sensor >= 0);
            const QJsonObject config = jsonOf(ha.messages()[sensor]);
            QCOMPARE(config["state_topic"].toString(), "site/gen-a/state");
            QCOMPARE(config["availability_topic"].toString(), "site/gen-a/availability");
            QCOMPARE(config["value_template"].toString(), "{{ value_json.readings.mains_l1_n.value }}");
            QVERIFY(ha.waitFor("homeassistant/binary_sensor/qdx_site_gen_b/shutdown/config", retained) >= 0);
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

    // A broker that is not there never holds up the records; a run that
    // counts them ends once the broker had its chance, with the reason and a
    // failure, since its messages were not delivered.
    void brokerDownAtStart()
    {
        const quint16 nobody = freeLoopbackPort();
        SimSets sims(2);
        QVERIFY(sims.started());
        QProcess monitor;
        QElapsedTimer clock;
        clock.start();
        monitor.start(qEnvironmentVariable("QDXCTL"),
                      {"monitor", "--fleet", writeFleet(sims, "K"), "--mqtt",
                       QStringLiteral("mqtt://127.0.0.1:%1/site").arg(nobody), "--format", "csv", "--count", "3"});
        QVERIFY(monitor.waitForFinished(30000));
        QCOMPARE(monitor.exitCode(), 1);
        QVERIFY(clock.elapsed() < 25000);
        const QStringList lines = QString::fromUtf8(monitor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 6);
        const QString err = QString::fromUtf8(monitor.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("mqtt: 127.0.0.1:%1").arg(nobody)), qPrintable(err));
        QVERIFY2(err.contains("not every message reached the broker: gen-a: Connection refused"), qPrintable(err));
    }

    // A one-shot run exits only when the broker acknowledged all it sent:
    // every run leaves every retained topic and discovery configuration.
    void countEndsOnceDelivered()
    {
        Mosquitto broker(m_dir.path());
        QVERIFY(broker.started());
        SimSets sims(2, {"--model", "UE"});
        QVERIFY(sims.started());
        const QString fleet = writeFleet(sims, "UE");
        for (int run = 1; run <= 3; ++run) {
            const QString prefix = QStringLiteral("run%1").arg(run);
            const Run r = qdxctl({"monitor", "--fleet", fleet, "--mqtt", broker.url(prefix), "--mqtt-discovery",
                                  "ha" + prefix, "--count", "1", "--format", "json"});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // Now, not later: what the broker keeps is all there.
            MqttSubscriber kept(broker.port(), prefix + "/#");
            MqttSubscriber configs(broker.port(), "ha" + prefix + "/#");
            QVERIFY(QTest::qWaitFor([&] { return kept.messages().size() >= 6 && configs.messages().size() >= 68; }, 5000));
            QCOMPARE(kept.messages().size(), 6);
            QCOMPARE(configs.messages().size(), 2 * 34);
            for (const auto &m : kept.messages()) {
                QVERIFY(m.retained);
                if (m.topic.endsWith("/availability"))
                    QCOMPARE(m.payload, "offline"); // the run ended on purpose
            }
        }
    }

    // The connection goes quiet while an alarm is raised, and the alarm
    // clears before it is back: the broker ends on the cleared alarm, never on
    // the raised one that the broken connection held.
    void newestLastAfterReconnect()
    {
        Mosquitto broker(m_dir.path());
        QVERIFY(broker.started());
        SimSets sims(2); // one set alone takes console lines without "@1"
        QVERIFY(sims.started());
        TcpProxy proxy(broker.port());
        QVERIFY(proxy.port());
        const QString fleet = writtenFile(m_dir, "one.ini",
                                          QStringLiteral("[gen-a]\nport = %1\nmodel = K\ninterval = 0.5\n")
                                              .arg(sims.port(1))
                                              .toUtf8());
        MqttSubscriber sub(broker.port(), "site/gen-a/alarms");
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"),
                      {"monitor", "--fleet", fleet, "--format", "json", "--mqtt-keepalive", "5", "--mqtt",
                       QStringLiteral("mqtt://127.0.0.1:%1/site").arg(proxy.port())});
        QByteArray err;
        QVERIFY2(waitForError(monitor, err, "mqtt: connected"), err.constData());
        QVERIFY(sub.waitFor("site/gen-a/alarms", [](const auto &m) { return !emergencyStop(m); }) >= 0);

        QByteArray records;
        const auto recordSays = [&](const QByteArray &text) {
            return QTest::qWaitFor([&] {
                records += monitor.readAllStandardOutput();
                const qsizetype at = records.lastIndexOf(text);
                if (at >= 0)
                    records = records.mid(at + text.size());
                return at >= 0;
            }, 10000);
        };
        proxy.hold();
        QVERIFY(sims.console({"@1 bit 8 on"}));
        QVERIFY(recordSays("\"shutdowns\":[\"Emergency stop\"]"));
        // The monitor finds the connection dead: its keep-alive goes unanswered.
        QVERIFY2(waitForError(monitor, err, "connecting again", 30000), err.constData());
        QVERIFY(sims.console({"@1 bit 8 off"}));
        QVERIFY(recordSays("\"shutdowns\":[]"));
        const qsizetype mark = sub.messages().size();
        proxy.resume();
        QVERIFY(sub.waitFor("site/gen-a/alarms", [](const auto &m) { return !emergencyStop(m); }, mark, 30000) >= 0);
        // Whatever comes later is no older.
        QTest::qWait(3000);
        for (qsizetype i = mark; i < sub.messages().size(); ++i)
            QVERIFY2(!emergencyStop(sub.messages()[i]), sub.messages()[i].payload.constData());
        MqttSubscriber kept(broker.port(), "site/gen-a/alarms");
        const qsizetype last = kept.waitFor("site/gen-a/alarms", [](const auto &m) { return m.retained; });
        QVERIFY(last >= 0);
        QVERIFY(!emergencyStop(kept.messages()[last]));
        QVERIFY(proxy.connections() >= 2);
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
    }

    // A broker whose connections never complete holds up nothing, not even
    // the end: SIGTERM ends the monitor at once.
    void hangingBrokerStopsNothing()
    {
        StuckListener stuck;
        QVERIFY(stuck.port());
        SimSets sims(2);
        QVERIFY(sims.started());
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", writeFleet(sims, "K"), "--format", "csv",
                                                       "--mqtt", QStringLiteral("mqtt://127.0.0.1:%1/site").arg(stuck.port())});
        QByteArray out;
        QVERIFY(QTest::qWaitFor([&] {
            out += monitor.readAllStandardOutput();
            return out.count('\n') >= 1 + 6;
        }, 15000));
        QElapsedTimer clock;
        clock.start();
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(monitor.exitCode(), 0);
    }

    // A broker that refuses the monitor says why, and a counted run fails.
    void wrongPasswordFails()
    {
        const QString passwords = m_dir.filePath("passwords2");
        QCOMPARE(runProcess(findProgram("mosquitto_passwd"), {"-c", "-b", passwords, "monitor", "right"}).code, 0);
        Mosquitto broker(m_dir.path(), QStringLiteral("allow_anonymous false\npassword_file %1\n").arg(passwords));
        QVERIFY(broker.started());
        SimSets sims(2);
        QVERIFY(sims.started());
        const QString credentials = m_dir.filePath("wrong");
        writeFile(credentials, "user = monitor\npassword = wrong\n");
        QVERIFY(QFile::setPermissions(credentials, QFile::ReadOwner | QFile::WriteOwner));
        const Run r = qdxctl({"monitor", "--fleet", writeFleet(sims, "K"), "--mqtt", broker.url("site"),
                              "--mqtt-credentials", credentials, "--count", "1"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("the broker refused the connection: Connection Refused: not authorised."),
                 qPrintable(r.err));
    }

    // TLS: a refusal names its cause, and a broker that asks for a client
    // certificate takes the monitor's.
    void tlsCauses_data()
    {
        QTest::addColumn<QString>("serverCert");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("clientCert");
        QTest::addColumn<QString>("expected"); // on standard error; empty: it connects

        QTest::newRow("good, with a client certificate") << "server" << "ca.crt" << true << QString();
        QTest::newRow("no client certificate") << "server" << "ca.crt" << false
                                               << "client certificate (--mqtt-cert and --mqtt-key)";
        QTest::newRow("unknown CA") << "server" << "other-ca.crt" << true
                                    << "TLS: unknown CA: the broker's certificate is signed by 'qdxtool test CA'";
        QTest::newRow("name mismatch") << "elsewhere" << "ca.crt" << true
                                       << "TLS: name mismatch: the broker's certificate is for broker.example.org, "
                                          "not 127.0.0.1";
        QTest::newRow("expired") << "expired" << "ca.crt" << true << "TLS: expired: the broker's certificate expired on";
    }
    void tlsCauses()
    {
        QFETCH(QString, serverCert);
        QFETCH(QString, ca);
        QFETCH(bool, clientCert);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        TestPki pki(dir.path());
        QVERIFY(pki.made());
        Mosquitto broker(dir.path(), QStringLiteral("cafile %1\ncertfile %2\nkeyfile %3\nrequire_certificate true\n"
                                                    "allow_anonymous true\n")
                                         .arg(pki.path("ca.crt"), pki.path(serverCert + ".crt"),
                                              pki.path(serverCert + ".key")));
        QVERIFY(broker.started());
        SimSets sims(2);
        QVERIFY(sims.started());
        QStringList args{"monitor", "--fleet", writeFleet(sims, "K"), "--format", "csv", "--mqtt",
                         QStringLiteral("mqtts://127.0.0.1:%1/site").arg(broker.port()), "--mqtt-ca", pki.path(ca)};
        if (clientCert)
            args << "--mqtt-cert" << pki.path("client.crt") << "--mqtt-key" << pki.path("client.key");
        if (expected.isEmpty()) {
            MqttSubscriber sub(broker.port(), "site/+/availability",
                               {"--cafile", pki.path("ca.crt"), "--cert", pki.path("client.crt"), "--key",
                                pki.path("client.key")});
            const Run r = qdxctl(args + QStringList{"--count", "1"});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY(sub.waitFor("site/gen-b/availability", [](const auto &m) { return m.payload == "online"; }) >= 0);
            return;
        }
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), args);
        QByteArray err;
        QVERIFY2(waitForError(monitor, err, expected.toUtf8()), err.constData());
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TstFleetMqtt)
#include "tst_fleet_mqtt.moc"
