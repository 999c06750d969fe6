// qdxctl calibrate and coefficients against a running qdxsim: what they print,
// what goes out on the line, the password, refusals and exit codes.
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::Run;
using qdx::test::SimProcess;

namespace {

// Each case starts its own qdxsim and runs qdxctl calibrate or coefficients against it as a child
// process, then checks three things: the exit code, a channel's printed line split into words by
// lineOf, and the requests the simulator logged, reduced by requests to
// address/function/start=value. All cases share m_dir, and initTestCase must run first because it
// sets QDXTOOL_HOME in m_env to a folder inside it. calibrate adds the port, --password-stdin and,
// unless the case names one, --model UE, and sends a password on standard input. refusedKeyIsNamed
// swaps m_env for a home of its own and restores it.
const QByteArray kLevel5 = "BRIMTO\n"; // the factory password of level 5

// The requests of a simulator's log as "address/function/start=value".
QStringList requests(const SimProcess &sim)
{
    // Static, so the pattern is compiled once for all calls; log lines that lack any of the four
    // fields are skipped, so only requests end up in the result.
    static const QRegularExpression fields(QStringLiteral("addr=(\\d+) func=(\\d+) start=(\\d+) value=(\\d+)"));
    QStringList out;
    for (const QString &line : sim.log()) {
        const auto m = fields.match(line);
        if (m.hasMatch())
            out << QStringLiteral("%1/%2/%3=%4").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    }
    return out;
}

// The words of the output line of a channel.
QStringList lineOf(const QString &out, const QString &channel)
{
    // Returns the first line that starts with the channel name followed by a space, so a longer
    // name that merely begins with it does not match; simplified() collapses the column padding so
    // words compare one by one. No line for the channel gives an empty list.
    for (const QString &line : out.split('\n'))
        if (line.startsWith(channel + ' '))
            return line.simplified().split(' ');
    return {};
}

} // namespace

// Each slot passes m_dir's path and a name of its own to SimProcess, so every case gets a fresh
// simulator and a fresh request log.
class TstQdxctlCalibrate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Taken from the system environment when the object is built; every qdxctl run below goes
    // through this environment.
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();

    // Wrapper so every run gets m_env; input is written to the process's standard input.
    Run qdxctl(const QStringList &args, const QByteArray &input = {})
    {
        return qdx::test::qdxctl(args, input, m_env);
    }

    // Example: args {"--channel","battery","--true","276"} becomes calibrate --port <port>
    // --password-stdin --model UE --channel battery --true 276. An empty password sends nothing on
    // standard input, which the "none" password case needs.
    Run calibrate(const SimProcess &sim, const QStringList &args, const QByteArray &password = kLevel5)
    {
        // The controller's own model unless the case names another.
        const QStringList model = args.contains("--model") ? QStringList{} : QStringList{"--model", "UE"};
        return qdxctl(QStringList{"calibrate", "--port", sim.port(), "--password-stdin"} + model + args, password);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both program paths come from the environment; without them no case can start qdxctl or
        // the simulator.
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
        QVERIFY(m_dir.isValid());
        const QString home = m_dir.filePath("home");
        QVERIFY(QDir().mkpath(home));
        // Every case except refusedKeyIsNamed keeps its configuration and passwords under this
        // home.
        m_env.insert("QDXTOOL_HOME", home);
    }

    // One channel: the model check, the two reads, the write and the closing
    // write; the next run measures the true value, and "coefficients" shows it.
    void oneChannelMovesTheReading()
    {
        SimProcess sim(m_dir.path(), "one", {"--model", "UE"});
        QVERIFY(sim.started());
        // Mains Ub reads 231 V (230 V, 0.4 % high) until calibrated.
        const Run first = calibrate(sim, {"--channel", "mains-ub", "--true", "229"});
        QCOMPARE(first.code, 0);
        // Columns are channel, reading, old coefficient, new coefficient and outcome: a reading of
        // 231 against a true 229 moves 1000 to about 1000*229/231 = 991.
        QCOMPARE(lineOf(first.out, "mains-ub"), (QStringList{"mains-ub", "231", "1000", "991", "written"}));
        // The reads go to address 1: the probe of register 151, the read at register 0 and 15
        // registers from 136. Then come the writes to address 0: 991 into register 85 and the
        // closing 0 into register 154.
        QCOMPARE(requests(sim), (QStringList{"1/3/151=1", "1/3/0=52", "1/3/136=15", "0/6/85=991", "0/6/154=0"}));

        // Channel names match regardless of case; the reading is now 229, so the coefficient stays
        // at 991.
        const Run again = calibrate(sim, {"--channel", "MAINS-UB", "--true", "229"});
        QCOMPARE(again.code, 0);
        QCOMPARE(lineOf(again.out, "mains-ub"), (QStringList{"mains-ub", "229", "991", "991", "written"}));

        const Run shown = qdxctl({"coefficients", "--port", sim.port(), "--model", "UE"});
        QCOMPARE(shown.code, 0);
        const QStringList lines = shown.out.split('\n', Qt::SkipEmptyParts);
        // Fourteen non-empty lines; the rows show each channel's register and stored coefficient,
        // such as 991 in 85 from the runs above and 0 still in 93.
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[1].simplified(), "mains-ub Mains Volt Ub 85 991");
        QCOMPARE(lines[9].simplified(), "water-temp Engine Water Temp 93 0");
    }

    // A group with a refused entry and a value outside the window: each channel
    // on its own, nothing written for the refused ones, the closing write all the
    // same, and status 6.
    void groupWithRefusals()
    {
        SimProcess sim(m_dir.path(), "group", {"--model", "UE"});
        QVERIFY(sim.started());
        sim.console("set battery 27");
        // The engine group takes five values in order: 3000 for water-temp, abc for oil-pressure,
        // 2000 for fuel-level, 276 for battery and 9999999 for charge.
        const Run r = calibrate(sim, {"--group", "engine", "--true", "3000,abc,2000,276,9999999"});
        // 6 means some channels were refused while the others were still written.
        QCOMPARE(r.code, 6);
        QVERIFY2(lineOf(r.out, "oil-pressure").join(' ').contains("'abc' is not a number"), qPrintable(r.out));
        QVERIFY2(lineOf(r.out, "fuel-level").join(' ').contains("outside -199..199"), qPrintable(r.out));
        // After set battery 27 the reading is 26.6, against a true 27.6 (276 tenths): 1000*276/266
        // gives about 1037.
        QCOMPARE(lineOf(r.out, "battery").mid(0, 5), (QStringList{"battery", "26.6", "1000", "1037", "written"}));
        QVERIFY2(lineOf(r.out, "charge").join(' ').contains("'9999999' is too large"), qPrintable(r.out));
        const QStringList sent = requests(sim);
        // Six requests: the three reads, the water-temp write, the battery write and the closing
        // write; nothing is sent for the three refused channels.
        QCOMPARE(sent.size(), 6);
        QVERIFY2(sent[3].startsWith("0/6/93="), qPrintable(sent[3])); // water temperature
        // The closing write to register 154 follows even though channels were refused.
        QCOMPARE(sent.mid(4), (QStringList{"0/6/96=1037", "0/6/154=0"}));
        QVERIFY2(r.err.contains("not every channel"), qPrintable(r.err));
    }

    // A true value off by a factor of ten is named as what was probably meant,
    // in the channel's unit; --help tells each channel's unit.
    void tenTimesOffIsPointedOut_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("hint");
        QTest::newRow("battery in volts, not tenths") << "battery" << "24.1" << "did you mean 241 (tenths of a volt)?";
        QTest::newRow("mains in tenths, not volts") << "mains-ub" << "2290" << "did you mean 229 (volts)?";
    }
    void tenTimesOffIsPointedOut()
    {
        QFETCH(QString, channel);
        QFETCH(QString, entry);
        QFETCH(QString, hint);
        SimProcess sim(m_dir.path(), "tenfold", {"--model", "UE"});
        QVERIFY(sim.started());
        sim.console("set battery 24");
        // Both entries are about a tenth of, or ten times, what the channel reads, so the line
        // names the 701..1299 window and ends with the tenfold guess in the channel's unit.
        const Run r = calibrate(sim, {"--channel", channel, "--true", entry});
        QCOMPARE(r.code, 6);
        const QString line = lineOf(r.out, channel).join(' ');
        QVERIFY2(line.contains("lies outside 701..1299") && line.endsWith(hint), qPrintable(r.out));
        QCOMPARE(requests(sim).size(), 4); // the model, the two reads and the closing write
        QCOMPARE(requests(sim).last(), QStringLiteral("0/6/154=0"));

        const Run help = qdxctl({"calibrate", "--help"});
        // The help lists each channel on its own line, indented two spaces, with its name followed
        // by its unit.
        QVERIFY2(help.out.contains(QRegularExpression("\\n  battery +tenths of a volt\\n")), qPrintable(help.out));
        QVERIFY2(help.out.contains(QRegularExpression("\\n  load-ia +amperes\\n")), qPrintable(help.out));
    }

    void defaultOfTheEngineGroup()
    {
        SimProcess sim(m_dir.path(), "default", {"--model", "UE"});
        QVERIFY(sim.started());
        sim.console("param 93 40");
        sim.console("param 96 1010");
        // --default needs no --true; the values set with param 93 40 and param 96 1010 beforehand
        // are replaced regardless.
        const Run r = calibrate(sim, {"--default", "engine"});
        QCOMPARE(r.code, 0);
        // After the three reads, 0 goes to registers 93..95 and 1000 to 96 and 97, then the
        // closing write.
        QCOMPARE(requests(sim).mid(3), (QStringList{"0/6/93=0", "0/6/94=0", "0/6/95=0", "0/6/96=1000", "0/6/97=1000",
                                                    "0/6/154=0"}));
        // After the name and reading, the water-temp line shows the old value 40, the new 0 and
        // written.
        QCOMPARE(lineOf(r.out, "water-temp").mid(2), (QStringList{"40", "0", "written"}));
    }

    // Nothing goes out on the line before the password is known to be level 5's.
    void password_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("wrong") << QByteArray("nope\n");
        QTest::newRow("level 4") << QByteArray("KORVA\n");
        QTest::newRow("none") << QByteArray();
    }

    void password()
    {
        QFETCH(QByteArray, password);
        SimProcess sim(m_dir.path(), "password", {"--model", "UE"});
        QVERIFY(sim.started());
        const Run r = calibrate(sim, {"--channel", "battery", "--true", "276"}, password);
        // No password at all is a usage error (2); a wrong or level 4 one is access denied (3).
        QCOMPARE(r.code, password.isEmpty() ? 2 : 3);
        QVERIFY(r.out.isEmpty());
        // Not even the probe goes out.
        QVERIFY(requests(sim).isEmpty());
    }

    void refusedBeforeTheLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("no command") << QStringList{"--true", "220"} << 2 << "exactly one";
        QTest::newRow("two commands") << QStringList{"--channel", "battery", "--default", "engine", "--true", "1"}
                                      << 2 << "exactly one";
        QTest::newRow("unknown channel") << QStringList{"--channel", "ua", "--true", "220"} << 2 << "gens-ub";
        QTest::newRow("unknown group") << QStringList{"--group", "generator", "--true", "1,2,3"} << 2 << "gens";
        QTest::newRow("no true value") << QStringList{"--channel", "battery"} << 2 << "--true";
        QTest::newRow("too few values") << QStringList{"--group", "load", "--true", "100,100"} << 2
                                        << "load-ia,load-ib,load-ic";
        QTest::newRow("default with a value") << QStringList{"--default", "mains", "--true", "220"} << 2 << "--true";
        // A model other than the simulator's is refused with 4, and the message names QDX7200K.
        QTest::newRow("other model") << QStringList{"--model", "K", "--default", "mains"} << 4 << "QDX7200K";
        QTest::newRow("a value twice") << QStringList{"--channel", "battery", "--true", "241", "--true", "242"} << 2
                                       << "--true is given more than once";
    }

    void refusedBeforeTheLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        SimProcess sim(m_dir.path(), "refused", {"--model", "UE"});
        QVERIFY(sim.started());
        const Run r = calibrate(sim, args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // Reads may appear in the log, but a function 6 write may not.
        for (const QString &request : requests(sim))
            QVERIFY2(!request.startsWith("0/6/"), qPrintable(request));
    }

    // A true value is a number and nothing else: a mistyped one is refused as
    // "abc" is, and nothing is written for it.
    void trueValueIsANumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("letters after it") << "240abc";
        QTest::newRow("exponent") << "2e2";
        QTest::newRow("two numbers") << "24 0";
    }
    void trueValueIsANumber()
    {
        QFETCH(QString, value);
        SimProcess sim(m_dir.path(), "number", {"--model", "UE"});
        QVERIFY(sim.started());
        const Run r = calibrate(sim, {"--channel", "battery", "--true", value});
        QCOMPARE(r.code, 6);
        QVERIFY2(lineOf(r.out, "battery").join(' ').contains(QStringLiteral("'%1' is not a number").arg(value)),
                 qPrintable(r.out));
        // Only the closing write follows the three reads; the malformed value is refused like abc.
        QCOMPARE(requests(sim).mid(3), QStringList{"0/6/154=0"});
    }

    // Every failure names what came back, as `qdxctl registers` does.
    void failuresSayWhatCameBack_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        // Three faults are each tried with both commands and all show up at the probe of register
        // 151; one more row silences only the coefficient read.
        for (const char *command : {"calibrate", "coefficients"}) {
            QTest::addRow("%s, check bytes", command) << command << "fault crc on"
                                                      << "a reply with wrong check bytes (the probe, register 151)";
            QTest::addRow("%s, exception", command) << command << "fault exception 4"
                                                    << "exception 04, slave device failure (the probe, register 151)";
            QTest::addRow("%s, short", command) << command << "fault short 2"
                                                << "5 of 7 bytes came back within 1 s (the probe, register 151)";
        }
        QTest::newRow("coefficients, read") << "coefficients" << "fault mute 3 136"
                                            << "no answer within 1 s (the coefficient read, registers 136..150)";
    }
    void failuresSayWhatCameBack()
    {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QString, says);
        SimProcess sim(m_dir.path(), "reasons", {"--model", "UE"});
        QVERIFY(sim.started());
        sim.console(fault);
        const QStringList args{"--port", sim.port(), "--model", "UE", "--timeout", "1"};
        // calibrate goes through the password path with the same one-second timeout; coefficients
        // needs no password and gets the plain args.
        const Run r = command == "calibrate" ? calibrate(sim, {"--timeout", "1", "--channel", "battery", "--true", "244"})
                                             : qdxctl(QStringList{command} + args);
        QCOMPARE(r.code, 1);
        // The reason follows a prefix naming module 1 and the port.
        QVERIFY2(r.err.contains(QStringLiteral("module 1 on %1: %2").arg(sim.port(), says)), qPrintable(r.err));
    }

    // A level 5 key the store cannot take is named, not hidden behind "access
    // denied".
    void refusedKeyIsNamed()
    {
        QTemporaryDir home;
        QFile ini(home.filePath("qdxtool.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // An empty level5 key in [access] is the case the store refuses.
        ini.write("[access]\nlevel5=\n");
        ini.close();
        SimProcess sim(m_dir.path(), "key", {"--model", "UE"});
        QVERIFY(sim.started());
        const QProcessEnvironment saved = m_env;
        m_env.insert("QDXTOOL_HOME", home.path());
        const Run r = calibrate(sim, {"--channel", "battery", "--true", "244"});
        // Restored before the checks, because a failing QCOMPARE returns from the slot and would
        // leave the other home in place for later cases.
        m_env = saved;
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.endsWith(QStringLiteral("qdxctl: access denied: the superuser passwords are refused (%1: its "
                                               "key level5 in [access] is empty)\n")
                                    .arg(ini.fileName())),
                 qPrintable(r.err));
        QVERIFY(requests(sim).isEmpty());
    }

    void silentController()
    {
        SimProcess sim(m_dir.path(), "silent", {"--model", "UE"});
        QVERIFY(sim.started());
        // The probe and model reads still answer but the coefficient read does not, as the logged
        // requests below show.
        sim.console("fault mute 3 136");
        const Run r = calibrate(sim, {"--timeout", "1", "--channel", "battery", "--true", "244"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("coefficient read") && r.err.contains("nothing written"), qPrintable(r.err));
        // Only the three reads are logged: no write goes out, not even the closing one to register
        // 154.
        QCOMPARE(requests(sim), (QStringList{"1/3/151=1", "1/3/0=52", "1/3/136=15"}));
        const Run shown = qdxctl({"coefficients", "--port", sim.port(), "--model", "UE", "--timeout", "1"});
        QCOMPARE(shown.code, 1);
        // coefficients prints nothing on standard output when its read gets no answer.
        QVERIFY(shown.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstQdxctlCalibrate)
#include "tst_qdxctl_calibrate.moc"
