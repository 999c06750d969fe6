// qdxctl monitor against a running qdxsim: every format parses back to the
// simulator's values; failed polls are records; Ctrl-C ends it cleanly.
#include "tests/support/csv_fields.h"
#include "tests/support/network_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using qdx::test::csvFields;
using qdx::test::qdxctl;
using qdx::test::Run;
using qdx::test::startQdxsim;

// Integration tests of qdxctl monitor against a qdxsim started for each test. cleanup stops the
// simulator after every test, so a failed check leaves none behind.
class TstQdxctlMonitor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_sim;
    QString m_link;

    // The model defaults to UE, and tests pass "K" where they need it.
    bool startSim(const QStringList &extra = {}, const QString &model = "UE")
    {
        m_link = m_dir.filePath("controller");
        return startQdxsim(m_sim, m_link, QStringList{"--model", model} + extra);
    }

    // Runs console commands and waits until the last one has answered.
    bool console(const QStringList &commands)
    {
        m_sim.readAllStandardOutput();
        // Appends "version 4.5" as the last command and waits until the output contains it. It
        // also sets the version the json test reads back as "4.5".
        m_sim.write((commands.join('\n') + "\nversion 4.5\n").toUtf8());
        QByteArray seen;
        // Output from earlier commands was dropped above, so only this batch counts. Gives up
        // after 10 s.
        return QTest::qWaitFor(
            [&] {
                seen += m_sim.readAllStandardOutput();
                return seen.contains("version 4.5\n");
            },
            10000);
    }

    // Pins the readings and states that the tests read back.
    bool pinValues()
    {
        // Traced through the checks: 231 reads back as 231 V, 276 as battery voltage 27.6, 85 as
        // power factor 0.85, 65535 unchanged, and a pair 123 and 4567 as 1234567 (123 × 10000 +
        // 4567). The 5 and 9 appear as ":05:09" in the run time. The bits set the warnings,
        // shutdowns and mains state.
        return console({"reg 0 231", "reg 12 65535", "reg 24 276", "reg 29 85", "reg 42 123", "reg 43 4567",
                        "reg 44 5", "reg 45 9", "reg 48 123", "reg 49 4567", "reg 36 2", "reg 38 0", "reg 40 2",
                        "reg 34 3", "reg 35 4", "bit 24 on", "bit 35 on", "bit 8 on", "bit 6 off", "bit 65 off",
                        "bit 64 on"});
    }

    void stopSim()
    {
        m_sim.terminate();
        m_sim.waitForFinished(10000);
    }

    // qdxctl monitor started in the background.
    static void startMonitor(QProcess &p, const QStringList &args)
    {
        // Prefixes every argument list with the monitor command, leaving its output to be read as
        // it comes.
        p.start(qEnvironmentVariable("QDXCTL"), QStringList{"monitor"} + args);
    }

    static bool waitForLines(QProcess &p, QStringList &lines, int count, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                // Reads only complete lines, so a partial record stays buffered until its newline
                // arrives. chopped(1) drops that newline.
                while (p.canReadLine())
                    lines << QString::fromUtf8(p.readLine()).chopped(1);
                // Lines accumulate in the caller's list across calls, so count is a total, not a
                // number of new lines.
                return lines.size() >= count;
            },
            timeoutMs);
    }

    // Reads records until one holds `text`.
    static bool waitForLineWith(QProcess &p, QStringList &lines, const QString &text, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
            [&] {
                while (p.canReadLine()) {
                    lines << QString::fromUtf8(p.readLine()).chopped(1);
                    // Stops at the first matching record, keeping earlier ones in lines for later
                    // checks.
                    if (lines.last().contains(text))
                        return true;
                }
                return false;
            },
            timeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
    }

    // Runs after every test, also after a failed check.
    void cleanup() { stopSim(); }

    void json()
    {
        QVERIFY(startSim());
        QVERIFY(pinValues());
        // Two polls 0.5 s apart, giving one JSON object per line.
        const Run r = qdxctl({"monitor", "--port", m_link, "--model", "UE", "--count", "2", "--interval", "0.5",
                              "--format", "json"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            QJsonParseError error;
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(o["ok"].toBool(), true);
            // The time field must parse as ISO 8601 with milliseconds.
            QVERIFY(QDateTime::fromString(o["time"].toString(), Qt::ISODateWithMs).isValid());
            const QJsonObject readings = o["readings"].toObject();
            QCOMPARE(readings["mains_l1_n"].toObject()["value"].toDouble(), 231.0);
            QCOMPARE(readings["mains_l1_n"].toObject()["unit"].toString(), "V");
            QCOMPARE(readings["gens_l3_l1"].toObject()["value"].toDouble(), 65535.0);
            QCOMPARE(readings["battery_voltage"].toObject()["value"].toDouble(), 27.6);
            QCOMPARE(readings["battery_voltage"].toObject()["text"].toString(), "27.6");
            QCOMPARE(readings["power_factor"].toObject()["value"].toDouble(), 0.85);
            QCOMPARE(readings["energy"].toObject()["value"].toDouble(), 1234567.0);
            QCOMPARE(readings["energy"].toObject()["unit"].toString(), "kWh");
            QCOMPARE(readings["version"].toObject()["text"].toString(), "4.5");
            // The hours field takes more than two digits; minutes and seconds keep two.
            QCOMPARE(o["run_time"].toString(), "1234567:05:09");
            QVERIFY(o.contains("maintenance_time"));
            // The state text keeps its inner spacing.
            QCOMPARE(o["state"].toString(), "Cranking      4  s");
            // A warning text that holds a double quote must come back intact through JSON
            // escaping.
            QCOMPARE(o["warnings"].toArray(), QJsonArray({"High temp", "Temp. sensor open\""}));
            QCOMPARE(o["shutdowns"].toArray(), QJsonArray({"Emergency stop"}));
            QCOMPARE(o["mains_state"].toArray(), QJsonArray({"Mains abnormal"}));
        }
    }

    void csv()
    {
        QVERIFY(startSim({}, "K"));
        QVERIFY(pinValues());
        const Run r = qdxctl({"monitor", "--port", m_link, "--model", "K", "--count", "2", "--interval", "0.5",
                              "--format", "csv"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // A header line, then one line per poll.
        QCOMPARE(lines.size(), 3);
        const QStringList header = csvFields(lines[0]);
        QCOMPARE(header.first(), "time");
        QVERIFY(!header.contains("maintenance_time")); // not shown for the K model
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = csvFields(line);
            QCOMPARE(fields.size(), header.size());
            // Columns are found by header name, so the checks do not depend on column order.
            const auto at = [&](const char *column) { return fields.value(header.indexOf(column)); };
            QCOMPARE(at("ok"), "1");
            QCOMPARE(at("error"), "");
            QCOMPARE(at("mains_l1_n_V"), "231");
            QCOMPARE(at("battery_voltage_V"), "27.6");
            QCOMPARE(at("power_factor"), "0.85");
            QCOMPARE(at("energy_kWh"), "1234567");
            QCOMPARE(at("run_time"), "1234567:05:09");
            QCOMPARE(at("state"), "Cranking      4  s");
            // CSV joins the list with "; ", and the double quote inside it must come back through
            // csvFields.
            QCOMPARE(at("warnings"), "High temp; Temp. sensor open\"");
            QCOMPARE(at("shutdowns"), "Emergency stop");
            QVERIFY(QDateTime::fromString(at("time"), Qt::ISODateWithMs).isValid());
        }
        // The link's counts go to standard error, so the records stay clean.
        QVERIFY2(r.err.startsWith(QStringLiteral("Link statistics of %1").arg(m_link)), qPrintable(r.err));
        QVERIFY(r.err.contains(QRegularExpression("\n  Good polls: +2\n")));
        // Two good polls took between four and nine good transactions.
        QVERIFY(r.err.contains(QRegularExpression("\n  Good transactions: +[4-9]\n")));
        QVERIFY(r.err.contains(QRegularExpression("\n  Last round trip: +\\d+ ms\n")));
    }

    void textInBothLanguages()
    {
        QVERIFY(startSim());
        QVERIFY(pinValues());
        const Run en = qdxctl({"monitor", "--port", m_link, "--model", "UE", "--count", "1"});
        const Run zh = qdxctl({"monitor", "--port", m_link, "--model", "UE", "--count", "1", "--lang", "zh"});
        QCOMPARE(en.code, 0);
        // The text form pads each label to a column and puts the value after it.
        QVERIFY2(en.out.contains(QRegularExpression("\n  Mains voltage L1-N +231 V\n")), qPrintable(en.out));
        QVERIFY(en.out.contains(QRegularExpression("\n  Battery voltage +27.6 V\n")));
        QVERIFY(en.out.contains(QRegularExpression("\n  Generator energy +1234567 kWh\n")));
        // The text form quotes the state, keeping its spaces visible.
        QVERIFY(en.out.contains(QRegularExpression("\n  Running state +\"Cranking      4  s\"\n")));
        // The text form joins the list with ", ".
        QVERIFY(en.out.contains(QRegularExpression("\n  Warnings +High temp, Temp. sensor open\"\n")));
        // An empty state list shows as "-".
        QVERIFY(en.out.contains(QRegularExpression("\n  Generator state +-\n")));
        QCOMPARE(zh.code, 0);
        QVERIFY2(zh.out.contains(QRegularExpression(QStringLiteral("\n  模块运行状态 +\"正在起动      4  秒\"\n"))),
                 qPrintable(zh.out));
        QVERIFY(zh.out.contains(QRegularExpression(QStringLiteral("\n  停机 +紧急停机\n"))));
        QVERIFY(zh.out.contains(QRegularExpression(QStringLiteral("\n  电池电压 +27.6 V\n"))));

        // The values stand in one column in both languages: a Chinese
        // character takes two columns of a terminal.
        for (const Run *r : {&en, &zh}) {
            int lines = 0;
            for (const QString &line : r->out.split('\n')) {
                if (!line.startsWith("  "))
                    continue;
                // Reading rows start with two spaces, and the first double space after them ends
                // the label.
                const qsizetype gap = line.indexOf("  ", 2);
                QVERIFY2(gap > 0, qPrintable(line));
                qsizetype value = gap;
                // Skips the padding to the first character of the value.
                while (line[value] == ' ')
                    ++value;
                int columns = 0;
                // Characters in U+2E80 to U+A4CF and the full-width forms U+FF00 to U+FF60 count
                // two columns and all others one. For example, a label of four Chinese characters
                // takes eight.
                for (const QChar c : line.left(value))
                    columns += (c.unicode() >= 0x2E80 && c.unicode() <= 0xA4CF)
                                       || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFF60)
                                   ? 2
                                   : 1;
                // Label and padding must fill exactly 31 columns in both languages.
                QVERIFY2(columns == 31, qPrintable(line));
                ++lines;
            }
            // At least 31 reading rows, so the check covers the listing, not a few lines.
            QVERIFY(lines > 30);
        }
    }

    // Polls that fail are records; the run ends with status 0 when some poll
    // succeeded, 1 when none did.
    // A controller of the other model answers, but not as one of the model
    // asked for: every poll fails, saying which code it reported.
    void controllerOfTheOtherModel()
    {
        QVERIFY(startSim());
        // The simulator plays UE, so asking for K makes every poll fail and the exit code 1.
        const Run r = qdxctl({"monitor", "--port", m_link, "--model", "K", "--count", "2", "--interval", "0.2",
                              "--format", "json"});
        stopSim();
        QCOMPARE(r.code, 1);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            QCOMPARE(o["ok"].toBool(), false);
            QVERIFY2(o["error"].toString().contains("module type code 10 (an AMF Module of the QDX7200U/E), not one "
                                                    "of the QDX7200K"),
                     qPrintable(line));
        }
    }

    void silentController()
    {
        QVERIFY(startSim());
        QProcess monitor;
        startMonitor(monitor, {"--port", m_link, "--model", "UE", "--count", "3", "--interval", "0.2", "--timeout",
                               "1", "--format", "json"});
        QStringList lines;
        // The first poll succeeds before the controller falls silent.
        QVERIFY(waitForLines(monitor, lines, 1));
        QVERIFY(console({"fault silent on"}));
        // With --count 3 the monitor ends by itself. The wait allows up to 30 s.
        QVERIFY(QTest::qWaitFor([&] { return monitor.state() == QProcess::NotRunning; }, 30000));
        // Collects records still buffered after the process ended; the count is checked below.
        waitForLines(monitor, lines, 3, 0);
        // Exit 0, because one poll of the three succeeded.
        QCOMPARE(monitor.exitCode(), 0);
        QCOMPARE(lines.size(), 3);
        const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        QCOMPARE(first["ok"].toBool(), true);
        for (int i = 1; i < 3; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
            QCOMPARE(o["ok"].toBool(), false);
            QVERIFY2(o["error"].toString().contains("no"), qPrintable(lines[i]));
            QVERIFY(!o.contains("readings"));
        }
        // The poll that lost the link reads nothing; the next ones are probes.
        QVERIFY2(QJsonDocument::fromJson(lines[2].toUtf8()).object()["error"].toString().contains("probe"),
                 qPrintable(lines[2]));

        // Silent from its first poll, this run gets no good poll, so its exit code is 1.
        const Run none = qdxctl({"monitor", "--port", m_link, "--model", "UE", "--count", "2", "--interval", "0.2",
                                 "--timeout", "1", "--format", "csv"});
        QCOMPARE(none.code, 1);
        const QStringList rows = none.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 3);
        // In each record, field 1 is ok (0 here) and field 2 is the error, which names the probe.
        QCOMPARE(csvFields(rows[1])[1], "0");
        QVERIFY(csvFields(rows[1])[2].contains("probe"));
        QVERIFY2(none.err.contains(QRegularExpression("\n  Failed polls: +2\n")), qPrintable(none.err));
        // Both failed polls count as time-outs.
        QVERIFY(none.err.contains(QRegularExpression("\n  Time-outs: +2\n")));
        QVERIFY(none.err.contains(QRegularExpression("\n  Good transactions: +0\n")));
    }

    // A record names what came back, as `qdxctl registers` does: a reply that
    // is wrong is no silence.
    void recordsSayWhatCameBack_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        QTest::newRow("check bytes") << "fault crc on" << "a reply with wrong check bytes";
        QTest::newRow("exception") << "fault exception 4" << "exception 04, slave device failure";
        // A one-register read expects 7 bytes (address, function, byte count, 2 data, 2 check
        // bytes). The fault keeps 2 back, so 5 arrive.
        QTest::newRow("short") << "fault short 2" << "5 of 7 bytes came back within 1 s";
        QTest::newRow("silence") << "fault silent on" << "no answer within 1 s";
    }
    void recordsSayWhatCameBack()
    {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        QVERIFY(startSim());
        QVERIFY(console({fault}));
        // A single poll whose probe of register 151 meets the fault, so it fails and the exit code
        // is 1.
        const Run r = qdxctl({"monitor", "--port", m_link, "--model", "UE", "--count", "1", "--timeout", "1",
                              "--format", "json"});
        QCOMPARE(r.code, 1);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o["error"].toString(),
                 QStringLiteral("the probe of module 1 on %1 (register 151): %2").arg(m_link, says));
    }

    // The port goes away (the simulator ends, as a USB adaptor pulled) and
    // comes back: the monitor says so, opens it again before each poll and
    // carries on once it is back; the records tell both.
    void portGoesAwayAndComesBack()
    {
        QVERIFY(startSim());
        QProcess monitor;
        // With no --count, the monitor runs until it gets SIGINT.
        startMonitor(monitor, {"--port", m_link, "--model", "UE", "--interval", "0.3", "--timeout", "1", "--format",
                               "json"});
        QStringList lines;
        QVERIFY(waitForLines(monitor, lines, 1));
        // Ending the simulator removes the port, as a pulled adaptor would.
        stopSim();
        // The monitor keeps polling and reports that reopening has failed so far.
        QVERIFY(waitForLineWith(monitor, lines, "cannot be opened again yet"));
        QVERIFY(startSim());
        // Waits for the first good poll after the restart.
        QVERIFY(waitForLineWith(monitor, lines, "\"ok\":true"));
        ::kill(pid_t(monitor.processId()), SIGINT);
        // SIGINT ends the monitor normally, with status 0.
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitCode(), 0);

        QVERIFY(QJsonDocument::fromJson(lines[0].toUtf8()).object()["ok"].toBool());
        // Each record between the first and the last is a failure naming the lost port. The last,
        // the good poll, carries the note.
        for (int i = 1; i < lines.size() - 1; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
            QCOMPARE(o["ok"].toBool(), false);
            QVERIFY2(o["error"].toString().contains("the port went away"), qPrintable(lines[i]));
        }
        const QString note = QJsonDocument::fromJson(lines.last().toUtf8()).object()["note"].toString();
        // The note tells both the loss and the reopening.
        QVERIFY2(note.startsWith("the port went away") && note.endsWith("; it is open again"), qPrintable(note));
    }

    // A gateway that goes away and comes back: the link makes the connection
    // again itself, and the records tell both as for a serial port.
    void gatewayGoesAwayAndComesBack()
    {
        // A loopback TCP port found free, where 0 fails the test.
        const quint16 port = qdx::test::freeLoopbackPort();
        QVERIFY(port);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        QProcess gateway;
        const auto startGateway = [&] {
            gateway.start(qEnvironmentVariable("QDXSIM"), {"--listen", address, "--model", "UE", "--quiet"});
            // A started gateway with first output within 10 s is taken as up.
            return gateway.waitForStarted() && gateway.waitForReadyRead(10000);
        };
        QVERIFY(startGateway());
        QProcess monitor;
        startMonitor(monitor, {"--port", "rtu-tcp://" + address, "--model", "UE", "--interval", "0.3", "--timeout",
                               "1", "--connect-timeout", "1", "--format", "json"});
        QStringList lines;
        QVERIFY(waitForLines(monitor, lines, 1));
        gateway.terminate();
        QVERIFY(gateway.waitForFinished(10000));
        // While the gateway is down, the records say the connection was refused.
        QVERIFY(waitForLineWith(monitor, lines, "refused the connection"));
        QVERIFY(startGateway());
        // Allows up to 40 s for the link to connect again and a poll to succeed.
        QVERIFY(waitForLineWith(monitor, lines, "\"ok\":true", 40000));
        ::kill(pid_t(monitor.processId()), SIGINT);
        QVERIFY(monitor.waitForFinished(10000));
        gateway.terminate();
        gateway.waitForFinished(10000);
        QCOMPARE(monitor.exitCode(), 0);
        // A gateway that is down must never be reported as a reply that did not come.
        for (int i = 1; i < lines.size() - 1; ++i)
            QVERIFY2(!lines[i].contains("no answer"), qPrintable(lines[i]));
        const QString note = QJsonDocument::fromJson(lines.last().toUtf8()).object()["note"].toString();
        // The note names the gateway address and tells that it connected again.
        QVERIFY2(note.contains(address) && note.endsWith("; connected again"), qPrintable(note));
    }

    // Ctrl-C ends the monitor with status 0, also while it waits for a reply.
    void ctrlC_data()
    {
        QTest::addColumn<bool>("waiting");
        QTest::newRow("between polls") << false;
        QTest::newRow("during a wait") << true;
    }
    void ctrlC()
    {
        QFETCH(bool, waiting);
        QVERIFY(startSim());
        QProcess monitor;
        // --timeout 30 makes a poll that meets silence wait far longer than the 5 s allowed below.
        startMonitor(monitor, {"--port", m_link, "--model", "UE", "--interval", "0.5", "--timeout", "30"});
        QStringList lines;
        // Two records show the monitor is polling.
        QVERIFY(waitForLines(monitor, lines, 2));
        if (waiting) {
            QVERIFY(console({"fault silent on"}));
            QTest::qWait(1500); // the next poll now waits up to 30 s
        }
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(monitor.processId()), SIGINT);
        QVERIFY(QTest::qWaitFor([&] { return monitor.state() == QProcess::NotRunning; }, 10000));
        // Ending within 5 s shows SIGINT cuts even the 30 s wait short.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        // A normal exit, not death by the signal.
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 0);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("format") << QStringList{"--format", "xml"} << "--format";
        QTest::newRow("interval") << QStringList{"--interval", "0"} << "--interval";
        QTest::newRow("count") << QStringList{"--count", "-1"} << "--count";
        QTest::newRow("lang") << QStringList{"--lang", "fr"} << "--lang";
        QTest::newRow("model") << QStringList{"--model", "X"} << "--model";
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The port does not exist, yet each bad option must be refused with code 2.
        QStringList all{"monitor", "--port", "/nonexistent/qdx", "--model", "K"};
        all += args;
        const Run r = qdxctl(all);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The same arguments without a bad option get past these checks and fail on the port with
        // code 1, printing no record.
        const Run missing = qdxctl({"monitor", "--port", "/nonexistent/qdx", "--model", "K", "--count", "1"});
        QCOMPARE(missing.code, 1);
        QVERIFY(missing.out.isEmpty());
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstQdxctlMonitor)
#include "tst_qdxctl_monitor.moc"
