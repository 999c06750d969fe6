// qdxctl write and calibrate on a line of two simulated controllers (modules 1
// and 2, module 1 echoing writes to slave 0): where the writes go, the warning,
// the refusal when a fleet file lists both, and writes that reach module 2 alone.
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::Run;
using qdx::test::SimProcess;

namespace {

// Slave addresses of the function-6 requests in a simulator's log, as "slave/register".
QStringList writesOf(const SimProcess &sim)
{
    // The pattern is compiled once and keeps only function-6 lines, so reads are left out; a log
    // line such as "addr=2 func=6 start=58" becomes "2/58", with the slave the request was
    // addressed to before the slash.
    static const QRegularExpression fields(QStringLiteral("addr=(\\d+) func=6 start=(\\d+)"));
    QStringList out;
    for (const QString &line : sim.log())
        if (const auto m = fields.match(line); m.hasMatch())
            out << m.captured(1) + u'/' + m.captured(2);
    return out;
}

} // namespace

class TstQdxctlSharedLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Starts as a copy of the test's own environment; initTestCase adds QDXTOOL_HOME to it, and
    // every qdxctl run in this class goes through it, so all runs share that home.
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Wraps the shared helper so that each call gets the prepared environment; input is fed to the
    // program's standard input, which is how --password-stdin receives the password.
    Run qdxctl(const QStringList &args, const QByteArray &input = {})
    {
        return qdx::test::qdxctl(args, input, m_env);
    }
    // Parameter 6 (register 58) of the module at `address`.
    int parameter6(const SimProcess &sim, int address)
    {
        const Run r = qdxctl({"registers", "--port", sim.port(), "--address", QString::number(address), "--start",
                              "58", "--count", "1"});
        // For output such as "58 44", simplified() collapses the whitespace and field 1 gives 44.
        // A failed run gives -1. A missing field gives 0, because value(1) yields an empty string
        // and toInt() of that is 0.
        return r.code == 0 ? r.out.simplified().split(' ').value(1).toInt() : -1;
    }
    bool writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        // Also fails on a short write, so a partial password or fleet file makes the caller's
        // QVERIFY fail.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(m_dir.isValid());
        const QString home = path("home");
        QVERIFY(QDir().mkpath(home));
        m_env.insert("QDXTOOL_HOME", home);
        QFile pw(home + "/pw.dat");
        QVERIFY(pw.open(QIODevice::WriteOnly));
        QByteArray level3;
        // Each byte of the level-3 password is stored 129 higher, for example 'e' (101) becomes
        // 230. For these ASCII characters the sum stays below 256, so nothing wraps. The encoded
        // line is written after two empty CRLF lines.
        for (const char c : QByteArray("engineer-level-3"))
            level3.append(char(quint8(c) + 129));
        pw.write("\r\n\r\n" + level3 + "\r\n");
    }

    void configurationWrites()
    {
        SimProcess line(m_dir.path(), "line", {"--address", "1,2"});
        QVERIFY(line.started());
        line.console("#2 param 6 44");
        const QByteArray password = "engineer-level-3\n";
        const QStringList common{"--port", line.port(), "--model", "K", "--password-stdin"};
        const Run read = qdxctl(QStringList{"read", "--address", "2", "--out", path("two.Qdx")} + common, password);
        QCOMPARE(read.code, 0);
        line.console("#2 param 6 10");
        const int moduleOneBefore = parameter6(line, 1);
        // Module 1 must not already hold 44, or a write that wrongly reached it would go unseen.
        // It must also be readable (not -1).
        QVERIFY(moduleOneBefore != 44 && moduleOneBefore >= 0);

        // A fleet file that lists both modules on the port: refused, nothing sent.
        QVERIFY(writeFile("site.ini", QStringLiteral("[a]\nport = %1\nmodel = K\n[b]\nport = %1\naddress = 2\n"
                                                     "model = K\n")
                                          .arg(line.port())
                                          .toUtf8()));
        const Run refused = qdxctl(QStringList{"write", path("two.Qdx"), "--address", "2", "--fleet",
                                               path("site.ini")} + common,
                                   password);
        // Status 2 is the refusal. It is checked along with the message and with an empty write
        // log, which shows the check happens before anything is sent.
        QCOMPARE(refused.code, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("%1 also holds module 1 (%2), and its writes go to slave 0")
                                          .arg(line.port(), path("site.ini"))),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains("--writes module"), qPrintable(refused.err));
        QVERIFY(writesOf(line).isEmpty());

        // To the module address: module 2 alone takes the file, and echoes it.
        const Run toModule = qdxctl(QStringList{"write", path("two.Qdx"), "--address", "2", "--writes", "module"}
                                        + common,
                                    password);
        QVERIFY2(toModule.code == 0, qPrintable(toModule.err));
        QVERIFY2(!toModule.err.contains("warning: the writes"), qPrintable(toModule.err));
        QCOMPARE(parameter6(line, 2), 44);
        QCOMPARE(parameter6(line, 1), moduleOneBefore);
        const QStringList sent = writesOf(line);
        // More than 100 function-6 requests show the whole configuration went out. Every one of
        // them must be addressed to slave 2.
        QVERIFY(sent.size() > 100);
        QCOMPARE(sent.filter(QRegularExpression("^2/")).size(), sent.size());

        // To slave 0 for module 2: told before it starts, and both take it.
        line.console("#2 param 6 10");
        // Without --writes the writes go to slave 0. The warning must open stderr, before any
        // write is made, and both modules end up with 44.
        const Run broadcast = qdxctl(QStringList{"write", path("two.Qdx"), "--address", "2"} + common, password);
        QCOMPARE(broadcast.code, 0);
        QVERIFY2(broadcast.err.startsWith(QStringLiteral(
                     "qdxctl: warning: the writes on %1 go to slave 0: every controller on the line takes them, not "
                     "only module 2 (writes = module sends them to module 2 alone)\n")
                                              .arg(line.port())),
                 qPrintable(broadcast.err));
        QCOMPARE(parameter6(line, 2), 44);
        QCOMPARE(parameter6(line, 1), 44);
    }

    // Calibration follows the same rules; a line where both modules echo a
    // write to slave 0 stops at the first.
    void calibration()
    {
        SimProcess line(m_dir.path(), "cal", {"--address", "1,2", "--model", "UE"});
        QVERIFY(line.started());
        const QStringList common{"calibrate", "--port", line.port(), "--model", "UE", "--password-stdin",
                                 "--address", "2", "--default", "mains"};
        // The same command runs with --writes module. Every write in the log must carry slave 2,
        // and the log must not be empty.
        const Run module = qdxctl(common + QStringList{"--writes", "module"}, "BRIMTO\n");
        QVERIFY2(module.code == 0, qPrintable(module.err + module.out));
        QVERIFY(!writesOf(line).isEmpty());
        QCOMPARE(writesOf(line).filter(QRegularExpression("^2/")).size(), writesOf(line).size());

        // Module 2 now echoes writes to slave 0 as module 1 does. Without --writes, the first
        // write then gets two echoes and the command ends with status 1. That reason is printed on
        // standard output.
        line.console("#2 echo-broadcast on");
        const Run twoEchoes = qdxctl(common, "BRIMTO\n");
        QCOMPARE(twoEchoes.code, 1);
        QVERIFY2(twoEchoes.out.contains("more than one controller answered a write to slave 0: each of them took "
                                        "the value"),
                 qPrintable(twoEchoes.out + twoEchoes.err));
    }
};

QTEST_GUILESS_MAIN(TstQdxctlSharedLine)
#include "tst_qdxctl_shared_line.moc"
