// qdxctl ports, probe and registers against a running qdxsim.
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using qdx::test::qdxctl;
using qdx::test::Run;
using qdx::test::startQdxsim;

// Integration tests that run the qdxctl binary named by QDXCTL against a qdxsim started from
// QDXSIM. Each test starts its own simulator and stops it before its comparisons.
class TstQdxctlLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The simulator process. Its standard input takes console lines (see simSays), and terminate
    // ends it.
    QProcess m_sim;
    // Path of the controller link inside m_dir, passed to qdxctl as --port. Each startSim sets it
    // again.
    QString m_link;

    bool startSim(const QStringList &extra)
    {
        m_link = m_dir.filePath("controller");
        // "--quiet" goes ahead of the test's own simulator arguments on every start.
        return startQdxsim(m_sim, m_link, QStringList{"--quiet"} + extra);
    }

    void stopSim()
    {
        // Tests call this before their comparisons, because a failing QCOMPARE returns from the
        // test and would skip it, leaving the simulator running.
        m_sim.terminate();
        m_sim.waitForFinished(10000);
    }

    // A console line for the running simulator; waits for its answer.
    bool simSays(const QByteArray &line)
    {
        // Drops output already buffered, so the wait below ends on the answer to this line rather
        // than on earlier output.
        m_sim.readAllStandardOutput();
        m_sim.write(line + '\n');
        // True once any output arrives within 5 s. What the answer says is not checked.
        return m_sim.waitForReadyRead(5000);
    }

    // qdxctl started in `folder`, left running.
    void startQdxctl(QProcess &p, const QStringList &args, const QString &folder = {})
    {
        // An empty folder keeps the test runner's own working folder.
        if (!folder.isEmpty())
            p.setWorkingDirectory(folder);
        p.start(qEnvironmentVariable("QDXCTL"), args);
        // Closing its standard input gives qdxctl end of input at once instead of a pipe left
        // open.
        p.closeWriteChannel();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both binaries come from the environment, and every test starts one or both of them.
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
        // qdxctl keeps its settings (and their [ports] group) here.
        qputenv("QDXTOOL_HOME", m_dir.path().toLocal8Bit());
    }

    void init()
    {
        // m_dir is shared by all tests, so each test starts without the qdxtool.ini that
        // settingsPortsGroup or unusableEntryIsNoOtherDevice may have written.
        QFile::remove(m_dir.filePath("qdxtool.ini"));
    }

    void probe_data()
    {
        // Each row holds the simulator arguments, the --model asked for, the expected text
        // (standard output on success, standard error on failure, %1 for the port) and the exit
        // code.
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code");
        QTest::newRow("U/E auto start") << QStringList{"--model", "UE", "--auto-start"} << "UE"
                                        << "Auto Start Module (module type code 11)\n" << 0;
        QTest::newRow("U/E AMF") << QStringList{"--model", "UE"} << "UE" << "AMF Module (module type code 10)\n" << 0;
        // With no --model the simulator answers as a K controller, reporting AMF code 0. The "K
        // auto start" row below relies on the same default.
        QTest::newRow("K AMF") << QStringList{} << "K" << "AMF Module (module type code 0)\n" << 0;
        // A code the model's controllers never report is no answer for that model.
        QTest::newRow("K auto start asked as U/E")
            << QStringList{"--auto-start"} << "UE"
            << "qdxctl: module 1 on %1 reports module type code 1 (an Auto Start Module of the QDX7200K), not one of "
               "the QDX7200U/E\n"
            << 4;
        // Exit code 4 marks a controller that answers, but with a type code of the other model.
        QTest::newRow("U/E AMF asked as K")
            << QStringList{"--model", "UE"} << "K"
            << "qdxctl: module 1 on %1 reports module type code 10 (an AMF Module of the QDX7200U/E), not one of "
               "the QDX7200K\n"
            << 4;
    }
    void probe()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, model);
        QFETCH(QString, type);
        QFETCH(int, code);
        QVERIFY(startSim(simArgs));
        const Run r = qdxctl({"probe", "--port", m_link, "--model", model});
        stopSim();
        QCOMPARE(r.code, code);
        // A success is checked on standard output and a refusal on standard error. %1 becomes the
        // link path, so the message must name the port as given.
        QCOMPARE(code == 0 ? r.out : r.err, QString(type).replace("%1", m_link));
    }

    void probeThroughThePortTable()
    {
        // The simulator listens at address 9, so a probe at the default address gets no answer.
        QVERIFY(startSim({"--address", "9"}));
        auto env = QProcessEnvironment::systemEnvironment();
        // Maps the name COM4 to the link, for the three runs below only.
        env.insert("QDXTOOL_PORTS", "COM4=" + m_link);
        const Run ports = qdxctl({"ports"}, {}, env);
        const Run ok = qdxctl({"probe", "--port", "COM4", "--model", "K", "--address", "9"}, {}, env);
        // Lower-case com4 still resolves through the table: the run fails with "no answer" (code
        // 1) rather than as an unknown port, because no --address is given. --timeout 1 keeps the
        // wait short.
        const Run silent = qdxctl({"probe", "--port", "com4", "--model", "K", "--timeout", "1"}, {}, env);
        stopSim();
        QCOMPARE(ports.code, 0);
        QVERIFY2(ports.out.contains("COM4") && ports.out.contains(m_link), qPrintable(ports.out));
        QCOMPARE(ok.code, 0);
        QCOMPARE(ok.out, QString("AMF Module (module type code 0)\n"));
        QCOMPARE(silent.code, 1);
        QVERIFY(silent.out.isEmpty());
        QVERIFY2(silent.err.contains("no answer"), qPrintable(silent.err));
    }

    void registers()
    {
        // Version 3.2 is read back below from register 50 as 32 (0x0020).
        QVERIFY(startSim({"--model", "UE", "--auto-start", "--version", "3.2"}));
        // Two registers from 150. The second line is register 151, the module type code: 11, as in
        // probe's "U/E auto start" row.
        const Run regs = qdxctl({"registers", "--port", m_link, "--start", "150", "--count", "2"});
        const Run version = qdxctl({"registers", "--port", m_link, "--start", "50", "--count", "1"});
        // Function 1 reads 80 bits from 0, and one output line per bit is expected.
        const Run bits = qdxctl({"registers", "--port", m_link, "--start", "0", "--count", "80", "--function", "1"});
        stopSim();
        QCOMPARE(regs.code, 0);
        const QStringList lines = regs.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // simplified() folds the column padding to single spaces, so only the register, its
        // decimal value and its hex form are compared.
        QVERIFY2(lines[1].simplified() == "151 11 0x000B", qPrintable(lines[1]));
        QCOMPARE(version.code, 0);
        QVERIFY2(version.out.simplified() == "50 32 0x0020", qPrintable(version.out));
        QCOMPARE(bits.code, 0);
        QCOMPARE(bits.out.split('\n', Qt::SkipEmptyParts).size(), 80);
    }

    // Every failure says what came back, and a refusal ends the wait at once.
    void failuresSayWhatCameBack_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // withinMs bounds the whole run. It allows 3 s for faults that end the wait at once
        // although --timeout is 5 s, and 10 s for the short reply, which waits out its 1 s
        // timeout.
        QTest::addColumn<int>("withinMs");
        const QStringList probe{"probe", "--model", "K", "--timeout", "5"};
        QTest::newRow("refused") << QByteArray("fault exception 2") << probe
                                 << "module 1 on %1: exception 02, illegal data address" << 3000;
        // Reading three registers expects 11 bytes back (address, function, byte count, 6 data
        // bytes, 2 check bytes). The fault keeps 2 of them back, so 9 arrive.
        QTest::newRow("short") << QByteArray("fault short 2") << QStringList{"registers", "--start", "0", "--count", "3", "--timeout", "1"}
                               << "module 1 on %1: 9 of 11 bytes came back within 1 s" << 10000;
        QTest::newRow("check bytes") << QByteArray("fault crc on") << probe
                                     << "module 1 on %1: a reply with wrong check bytes" << 3000;
    }
    void failuresSayWhatCameBack()
    {
        QFETCH(QByteArray, fault);
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        QFETCH(int, withinMs);
        QVERIFY(startSim({}));
        // The fault is set over the console before qdxctl starts, so its first request already
        // meets it.
        QVERIFY(simSays(fault));
        QElapsedTimer t;
        t.start();
        // The port goes last, after the row's arguments.
        const Run r = qdxctl(args + QStringList{"--port", m_link});
        const qint64 ms = t.elapsed();
        stopSim();
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "qdxctl: " + says.arg(m_link) + "\n");
        // Timed around the whole qdxctl run, start-up included.
        QVERIFY2(ms < withinMs, qPrintable(QString::number(ms)));
    }

    // The other end closing the line ends the wait at once, without spinning,
    // and says the port went away.
    void vanishingPortEndsTheWait()
    {
        // The test waits for this log to gain content before killing the simulator, so the kill
        // lands while qdxctl is waiting.
        const QString log = m_dir.filePath("vanish.log");
        QVERIFY(startSim({"--log", log}));
        // Silence keeps qdxctl waiting, so only the closed line can end its run early.
        QVERIFY(simSays("fault silent on"));
        QProcess ctl;
        startQdxctl(ctl, {"registers", "--port", m_link, "--start", "0", "--count", "100", "--timeout", "20"});
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(log).size() > 0; }, 10000));
        QElapsedTimer t;
        t.start();
        // kill rather than terminate, so the simulator ends without an orderly close.
        m_sim.kill();
        m_sim.waitForFinished(5000);
        QVERIFY(ctl.waitForFinished(10000));
        const qint64 ms = t.elapsed();
        QCOMPARE(ctl.exitCode(), 1);
        const QString err = QString::fromUtf8(ctl.readAllStandardError());
        QVERIFY2(err.startsWith("qdxctl: module 1 on " + m_link + ": the port went away"), qPrintable(err));
        // Well under the 20 s timeout: the closed line, not the timeout, ended the wait.
        QVERIFY2(ms < 3000, qPrintable(QString::number(ms)));
    }

    // A relative device path is taken from the working folder.
    void relativeDevicePath()
    {
        // run/ inside m_dir will hold a second link to the controller, reached only through a
        // relative path.
        QVERIFY(QDir(m_dir.path()).mkpath("run"));
        QVERIFY(startSim({}));
        QVERIFY(QFile::link(m_link, m_dir.filePath("run/sim")));
        QProcess ctl;
        // Working folder m_dir makes "run/sim" resolve to m_dir/run/sim.
        startQdxctl(ctl, {"probe", "--port", "run/sim", "--model", "K"}, m_dir.path());
        QVERIFY(ctl.waitForFinished(20000));
        stopSim();
        // The link is removed so it does not stay behind in the shared m_dir.
        QFile::remove(m_dir.filePath("run/sim"));
        // Standard error is compared first, so a failure shows qdxctl's message.
        QCOMPARE(QString::fromUtf8(ctl.readAllStandardError()), QString());
        QCOMPARE(ctl.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(ctl.readAllStandardOutput()), QString("AMF Module (module type code 0)\n"));
    }

    // Every named port is listed with its state; an entry that cannot be read is
    // told once on standard error. A port held under its real name is busy under
    // a link's name too.
    void portsListsNamedPortsWithTheirState()
    {
        QVERIFY(startSim({}));
        // The device behind m_link, opened below under its real name.
        const QString device = QFileInfo(m_link).symLinkTarget();
        auto env = QProcessEnvironment::systemEnvironment();
        // Three entries separated by ';': a working one, one whose device is missing, and one
        // written with ':' instead of '='.
        env.insert("QDXTOOL_PORTS", "COM3=" + m_link + ";COM5=/dev/qdx-none;COM7:/dev/x");
        const Run free = qdxctl({"ports"}, {}, env);
        QSerialPort holder;
        holder.setPortName(device);
        // Holding the real device open makes the next listing see COM3 busy.
        QVERIFY(holder.open(QIODevice::ReadWrite));
        const Run held = qdxctl({"ports"}, {}, env);
        holder.close();
        stopSim();
        QCOMPARE(free.code, 0);
        // The machine's own serial devices fill the numbers left.
        const QStringList lines = free.out.split('\n');
        // Each row is the padded name, "-> ", the device, two spaces and the state.
        QVERIFY2(lines.contains("COM3   -> " + m_link + "  free"), qPrintable(free.out));
        QVERIFY2(lines.contains("COM5   -> /dev/qdx-none  missing (COM5 (/dev/qdx-none) does not exist)"),
                 qPrintable(free.out));
        // The malformed entry is reported once and skipped, while the other two are still listed.
        QCOMPARE(free.err, QString("qdxctl: QDXTOOL_PORTS: \"COM7:/dev/x\" is not COMn=DEVICE; ignored\n"));
        QVERIFY2(held.out.split('\n').contains("COM3   -> " + m_link + "  busy"), qPrintable(held.out));
    }

    // qdxctl reads the [ports] group of qdxtool.ini, as the window does.
    void settingsPortsGroup()
    {
        QVERIFY(startSim({"--address", "4"}));
        {
            // The inner block destroys the QSettings, which writes the file before qdxctl reads
            // it.
            QSettings ini(m_dir.filePath("qdxtool.ini"), QSettings::IniFormat);
            ini.setValue("ports/COM6", m_link);
            ini.setValue("ports/COM20", "/dev/ttyS9");
        }
        auto env = QProcessEnvironment::systemEnvironment();
        // Without QDXTOOL_PORTS, the [ports] group is the only port table.
        env.remove("QDXTOOL_PORTS");
        const Run r = qdxctl({"probe", "--port", "COM6", "--model", "K", "--address", "4"}, {}, env);
        stopSim();
        QCOMPARE(r.out, QString("AMF Module (module type code 0)\n"));
        QCOMPARE(r.code, 0);
        // COM20 lies outside COM1 to COM16. Its warning names the ini file and group, while COM6
        // still works.
        QCOMPARE(r.err, "qdxctl: " + m_dir.filePath("qdxtool.ini")
                            + " [ports]: COM20 is not one of COM1 to COM16; ignored\n");
    }

    // A number whose entry cannot be used stays unusable: never the first of
    // the system's devices in its place.
    void unusableEntryIsNoOtherDevice()
    {
        {
            QSettings ini(m_dir.filePath("qdxtool.ini"), QSettings::IniFormat);
            // 99999 is outside the TCP port range of 0 to 65535, so the entry cannot be used.
            ini.setValue("ports/COM2", "modbus-tcp://x:99999");
        }
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove("QDXTOOL_PORTS");
        const Run r = qdxctl({"probe", "--port", "COM2", "--model", "K", "--timeout", "1"}, {}, env);
        // Exit code 2 here, not the code 1 of a port that fails to answer.
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        const QString err = r.err;
        // Only the start and end of the message are pinned. The reason between them is left to
        // qdxctl.
        QVERIFY2(err.startsWith("qdxctl: --port COM2 cannot be used: " + m_dir.filePath("qdxtool.ini")
                                + " [ports]: COM2: modbus-tcp://x:99999: "),
                 qPrintable(err));
        QVERIFY2(err.endsWith("; COM2 cannot be used until its entry is mended\n"), qPrintable(err));
        QCOMPARE(err.count('\n'), 1); // told once
        const Run ports = qdxctl({"ports"}, {}, env);
        // The listing still shows COM2 with its entry as written.
        QVERIFY2(ports.out.contains(QRegularExpression("COM2 +-> modbus-tcp://x:99999 ")), qPrintable(ports.out));
    }

    // A user who may not open the device sees the port listed as such, with the
    // group to join, or that only root can open it. Needs root, to make a second
    // user and hand the device to a group.
    void portsAsAUserWithoutPermission_data()
    {
        // group becomes the device's group. says is the expected state, with %1 for the device
        // path.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("says");
        QTest::newRow("dialout") << "dialout"
                                 << "no permission (COM1 (%1): permission denied; add your user to the dialout group "
                                    "(sudo usermod -aG dialout $USER) and log in again)";
        QTest::newRow("root") << "root" << "no permission (COM1 (%1): permission denied; only root can open it)";
    }
    void portsAsAUserWithoutPermission()
    {
        QFETCH(QString, group);
        QFETCH(QString, says);
        // Skips unless the effective user id is 0.
        if (::geteuid() != 0)
            QSKIP("needs root: it creates a second user and changes a device's group");
        const QString user = QStringLiteral("qdxtool-probe");
        // The user is created only when missing, so later runs reuse it.
        if (!::getpwnam(user.toLocal8Bit().constData())) {
            const Run made = qdx::test::runProcess("useradd", {"--system", "--no-create-home", "--shell",
                                                               "/usr/sbin/nologin", user});
            if (made.code != 0)
                QSKIP(qPrintable("cannot create a second user: " + made.err));
        }
        QVERIFY(startSim({}));
        const QString device = QFileInfo(m_link).symLinkTarget();
        const struct group *gr = ::getgrnam(group.toLocal8Bit().constData());
        QVERIFY(gr);
        // Owner root and the row's group: the second user is neither.
        QCOMPARE(::chown(device.toLocal8Bit().constData(), 0, gr->gr_gid), 0);
        // Mode 0660 gives others no access, so the second user's open is refused.
        QCOMPARE(::chmod(device.toLocal8Bit().constData(), 0660), 0);
        QTemporaryDir home;
        // The second user's QDXTOOL_HOME must be writable by others, since the temporary folder
        // belongs to the user running the test.
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::WriteOther
                                               | QFileDevice::ExeOther);
        // The build folder may be closed to other users (a clone in a folder of
        // mode 0700): the second user runs a copy of qdxctl it may read.
        QTemporaryDir bin;
        const QFileDevice::Permissions readAndRun = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther;
        // The owner has full access, and others may read and run: enough for the second user to
        // run the copy.
        QVERIFY(QFile::setPermissions(bin.path(), readAndRun));
        const QString qdxctl = bin.filePath("qdxctl");
        QVERIFY(QFile::copy(qEnvironmentVariable("QDXCTL"), qdxctl));
        QVERIFY(QFile::setPermissions(qdxctl, readAndRun));
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QDXTOOL_PORTS", "COM1=" + device);
        env.insert("QDXTOOL_HOME", home.path());
        // runuser starts the copy as the second user with env, which points COM1 at the real
        // device and QDXTOOL_HOME at home.
        const Run r = qdx::test::runProcess("runuser", {"-u", user, "--", qdxctl, "ports"}, {}, env);
        stopSim();
        QCOMPARE(r.err, QString());
        // The row's text follows the padded name and device, with %1 replaced by the device.
        QVERIFY2(r.out.startsWith("COM1   -> " + device + "  " + says.arg(device) + "\n"), qPrintable(r.out));
        QCOMPARE(r.code, 0);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // Code 2 is for arguments qdxctl refuses. Code 1 is for a port that cannot be used.
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
        QTest::newRow("no port") << QStringList{"probe", "--model", "K"} << 2 << "--port";
        QTest::newRow("bad model") << QStringList{"probe", "--port", "/dev/null", "--model", "X"} << 2 << "--model";
        QTest::newRow("bad address") << QStringList{"probe", "--port", "/dev/null", "--model", "K", "--address", "300"} << 2 << "--address";
        QTest::newRow("bad timeout") << QStringList{"probe", "--port", "/dev/null", "--model", "K", "--timeout", "0"} << 2 << "--timeout";
        QTest::newRow("count too big") << QStringList{"registers", "--port", "/dev/null", "--start", "0", "--count", "126"} << 2 << "--count";
        QTest::newRow("unknown option") << QStringList{"ports", "--bogus"} << 2 << "bogus";
        // /dev/null exists but is not a serial port.
        QTest::newRow("not a serial port") << QStringList{"probe", "--port", "/dev/null", "--model", "K"} << 1 << "not a serial port";
        QTest::newRow("missing device") << QStringList{"probe", "--port", "/dev/qdx-none", "--model", "K"} << 1 << "does not exist";
        // COM15 is mapped in this test's table and COM16 is not.
        QTest::newRow("unmapped COM") << QStringList{"probe", "--port", "COM16", "--model", "K"} << 1 << "COM16";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        auto env = QProcessEnvironment::systemEnvironment();
        // Maps COM15 to /dev/null for every row.
        env.insert("QDXTOOL_PORTS", "COM15=/dev/null");
        const Run r = qdxctl(args, {}, env);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.startsWith("qdxctl: ") && r.err.contains(says), qPrintable(r.err));
        // Each message fits on one line.
        QCOMPARE(r.err.count('\n'), 1);
    }

    void help()
    {
        // Every command's help exits 0 and starts with that command's own usage line.
        for (const QString &cmd : QStringList{"ports", "probe", "registers"}) {
            const Run r = qdxctl({cmd, "--help"});
            QCOMPARE(r.code, 0);
            QVERIFY(r.out.startsWith("Usage: qdxctl " + cmd));
        }
        QCOMPARE(qdxctl({"--help"}).code, 0);
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstQdxctlLink)
#include "tst_qdxctl_link.moc"
