// qdxctl read, write, show and diff against a running qdxsim: the round trip,
// the access check, refusals and exit codes.
#include <QFile>
#include "tests/support/full_disk.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using qdx::test::Run;

namespace {

using Sim = qdx::test::SimProcess;

// Shifts each byte of the password up by 129, wrapping modulo 256 through the quint8 and char
// casts; initTestCase writes the pw.dat lines in this form.
QByteArray scrambled(const QByteArray &password)
{
    QByteArray s;
    for (char c : password)
        s.append(char(quint8(c) + 129));
    return s;
}

} // namespace

// Runs the qdxctl program as a separate process against simulators that each test starts itself,
// and judges it by exit code, standard output and error, the files it leaves, and the simulator's
// request log.
class TstConfigQdxctl : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Copied once from the test's own environment; initTestCase adds QDXTOOL_HOME, and every later
    // qdxctl call gets this same copy.
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The input goes to the tool's standard input, which is how --password-stdin receives its
    // line.
    Run qdxctl(const QStringList &args, const QByteArray &input = {})
    {
        return qdx::test::qdxctl(args, input, m_env);
    }

    // True only when the file opened and every byte went out, so a short write counts as failure;
    // WriteOnly truncates an existing file.
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // Gives an empty array for a file that cannot be opened, so a missing file compares like an
    // empty one; tests that need absence use QFile::exists.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both variables must be set before any test runs; QDXCTL is also started by name in
        // interruptedWrite.
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
        QVERIFY(m_dir.isValid());
        // A program folder of our own, with levels 1 to 3 in pw.dat.
        const QString home = path("home");
        QVERIFY(QDir().mkpath(home));
        m_env.insert("QDXTOOL_HOME", home);
        QFile pw(home + "/pw.dat");
        QVERIFY(pw.open(QIODevice::WriteOnly));
        // Three CR LF lines, one per level; "engineer-level-3" is exactly 16 characters, which the
        // cut-to-16 row of accessLevels relies on.
        pw.write(scrambled("oper1") + "\r\n" + scrambled("tech2") + "\r\n" + scrambled("engineer-level-3") + "\r\n");
        pw.close();
    }

    // Read from one controller, write into another, read that back: the same file.
    void readWriteRoundTrip()
    {
        Sim source(m_dir.path(), "source", {"--model", "UE", "--auto-start"});
        Sim target(m_dir.path(), "target", {"--model", "UE", "--auto-start"});
        QVERIFY(source.started() && target.started());
        // Non-default values for parameters 6, 58, 72 and 125, so the round trip carries something
        // other than defaults.
        source.console("param 6 33");
        source.console("param 58 4");
        source.console("param 72 6");
        source.console("param 125 777");

        const Run read = qdxctl({"read", "--port", source.port(), "--model", "UE", "--out", path("a.Qdx"),
                                 "--password-stdin"},
                                "engineer-level-3\n");
        QCOMPARE(read.code, 0);
        const QByteArray a = fileBytes(path("a.Qdx"));
        // 782 bytes: a 10-byte header, 154 parameters of five digits (770 bytes, ending at offset
        // 780) and the closing CR LF.
        QCOMPARE(a.size(), 782);
        QVERIFY(a.startsWith("QDX7200U00"));
        QVERIFY(a.endsWith("\r\n"));
        // Parameter n starts at offset 10 + 5n, so parameter 6 sits at 40..44 and holds the 33 set
        // on the console.
        QCOMPARE(a.mid(10 + 5 * 6, 5), QByteArray("00033"));
        // Set to 777 but carried as 770.
        QCOMPARE(a.mid(10 + 5 * 125, 5), QByteArray("00770")); // the fraction of an ohm is gone

        const Run write = qdxctl({"write", path("a.Qdx"), "--port", target.port(), "--model", "UE",
                                  "--password-stdin"},
                                 "engineer-level-3\n");
        QCOMPARE(write.code, 0);
        QVERIFY2(write.err.contains("writing: 0%") && write.err.contains("writing: 90%")
                     && write.err.contains("Write the config successfully!"),
                 qPrintable(write.err));
        // The closing write comes last.
        const QStringList log = target.log();
        QVERIFY(!log.isEmpty());
        // The trailing space keeps "value=1" from matching a longer value; the last logged request
        // must be this write to register 154.
        QVERIFY2(log.last().contains("func=6 start=154 value=1 "), qPrintable(log.last()));

        const Run back = qdxctl({"read", "--port", target.port(), "--model", "UE", "--out", path("b.Qdx"),
                                 "--password-stdin"},
                                "engineer-level-3\n");
        QCOMPARE(back.code, 0);
        // The file read back from the target must match byte for byte, and diff of the two prints
        // nothing.
        QCOMPARE(fileBytes(path("b.Qdx")), a);
        QCOMPARE(qdxctl({"diff", path("a.Qdx"), path("b.Qdx")}).out, QString());
    }

    // Page 0 exists from level 2; the password is checked as the login checks it.
    void accessLevels_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        // Empty standard input is a usage error, exit 2, not a refusal.
        QTest::newRow("no password line") << QByteArray() << 2;
        // Exit 3 for an unknown password and for level 1 alike, since page 0 needs level 2.
        QTest::newRow("wrong password") << QByteArray("nope\n") << 3;
        QTest::newRow("level 1") << QByteArray("oper1\n") << 3;
        QTest::newRow("level 2") << QByteArray("tech2\n") << 0;
        QTest::newRow("level 4, CR LF") << QByteArray("KORVA\r\n") << 0;
        // Only the first 16 characters count: "engineer-level-3" fills them, so " and more" is
        // ignored.
        QTest::newRow("cut to 16 characters, as the login box does") << QByteArray("engineer-level-3 and more\n") << 0;
    }
    void accessLevels()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        Sim sim(m_dir.path(), "access", {});
        QVERIFY(sim.started());
        const QString out = path("access.Qdx");
        // Removed first so the exists check below reflects only this run.
        QFile::remove(out);
        const Run r = qdxctl({"read", "--port", sim.port(), "--model", "K", "--out", out, "--password-stdin"}, input);
        QCOMPARE(r.code, code);
        QCOMPARE(QFile::exists(out), code == 0);
        if (code != 0) {
            // A refusal prints exactly one line prefixed "qdxctl: ", and the empty simulator log
            // shows it came before any request.
            QVERIFY2(r.err.startsWith("qdxctl: ") && r.err.count('\n') == 1, qPrintable(r.err));
            QVERIFY(sim.log().isEmpty()); // nothing asked of the controller
        }
    }

    // Refusals before anything is written: exit 4 for the other model or module
    // type, 5 for files that are no configuration.
    void refusals()
    {
        Sim ue(m_dir.path(), "ue", {"--model", "UE"});
        QVERIFY(ue.started());
        QCOMPARE(qdxctl({"read", "--port", ue.port(), "--model", "UE", "--out", path("ue.Qdx"), "--password-stdin"},
                        "engineer-level-3\n")
                     .code,
                 0);
        // The controller is an AMF module; a file for an auto start module is refused at level 3 ...
        QByteArray asm_ = fileBytes(path("ue.Qdx"));
        // Offset 10 + 5 × 99 = 505 is parameter 99, the module type code; 11 makes the file
        // disagree with the AMF controller.
        asm_.replace(10 + 5 * 99, 5, "00011");
        QFile f(path("asm.Qdx"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(asm_) == asm_.size());
        f.close();
        Run r = qdxctl({"write", path("asm.Qdx"), "--port", ue.port(), "--model", "UE", "--password-stdin"}, "engineer-level-3\n");
        // Exit 4 with a one-line reason, and no function-6 request appears in the log.
        QCOMPARE(r.code, 4);
        QVERIFY2(r.err.contains("module type mismatch") && r.err.count('\n') == 1, qPrintable(r.err));
        for (const QString &line : ue.log())
            QVERIFY2(!line.contains(" func=6 "), qPrintable(line));
        // ... the K program refuses the U/E file, and no file is no configuration.
        r = qdxctl({"write", path("ue.Qdx"), "--port", ue.port(), "--model", "K", "--password-stdin"}, "engineer-level-3\n");
        // The same file with --model K is a model mismatch, also exit 4; so is a K read of this
        // U/E controller, which saves nothing.
        QCOMPARE(r.code, 4);
        r = qdxctl({"read", "--port", ue.port(), "--model", "K", "--out", path("k.Qdx"), "--password-stdin"}, "engineer-level-3\n");
        QCOMPARE(r.code, 4);
        QVERIFY(!QFile::exists(path("k.Qdx")));
        // /dev/null opens but holds no bytes; it and the missing none.Qdx both get exit 5.
        r = qdxctl({"write", "/dev/null", "--port", ue.port(), "--model", "UE", "--password-stdin"}, "engineer-level-3\n");
        QCOMPARE(r.code, 5);
        r = qdxctl({"write", path("none.Qdx"), "--port", ue.port(), "--model", "UE", "--password-stdin"}, "engineer-level-3\n");
        QCOMPARE(r.code, 5);
    }

    // Ctrl-C stops the write after the parameter in progress, without register 154.
    void interruptedWrite()
    {
        // --pace slows the simulator so the write is still under way when SIGINT arrives.
        Sim sim(m_dir.path(), "paced", {"--pace"});
        QVERIFY(sim.started());
        // A K header and 154 zero parameters, 780 bytes with no trailing CR LF.
        QByteArray file = "QDX7200K00";
        for (int n = 0; n < 154; ++n)
            file += "00000";
        QFile f(path("zeros.Qdx"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        f.close();

        QProcess p;
        p.setProcessEnvironment(m_env);
        // The editor refuses many zeros; --force sends what the window would.
        p.start(qEnvironmentVariable("QDXCTL"), {"write", path("zeros.Qdx"), "--force", "--port", sim.port(), "--model",
                                                 "K", "--password-stdin"});
        // Closing the channel after one line gives the tool end of input once the password is
        // read.
        p.write("KORVA\n");
        p.closeWriteChannel();
        QString err;
        // QTRY re-evaluates the expression until it holds or 20 s pass; each pass appends the
        // newly arrived error output, since readAllStandardError hands each byte out once.
        QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(p.readAllStandardError())).contains("writing: 10%"), 20000);
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(20000));
        err += QString::fromUtf8(p.readAllStandardError());
        // A normal exit with code 1 means the tool handled SIGINT and ended itself; death by the
        // signal would show as CrashExit.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains("qdxctl: interrupted after parameter"), qPrintable(err));
        const QStringList log = sim.log();
        QVERIFY(!log.isEmpty());
        // No logged request touches register 154, so an interrupted write never sends the closing
        // write.
        for (const QString &line : log)
            QVERIFY2(!line.contains("start=154 "), qPrintable(line));
    }

    void communicationFailure()
    {
        Sim sim(m_dir.path(), "silent", {});
        QVERIFY(sim.started());
        // The simulator stops answering; with --timeout 1 the read gives up after one second.
        sim.console("fault silent on");
        const Run r = qdxctl({"read", "--port", sim.port(), "--model", "K", "--timeout", "1", "--out", path("s.Qdx"),
                              "--password-stdin"},
                             "engineer-level-3\n");
        QCOMPARE(r.code, 1);
        // The whole error line is compared: module address, port, the one-second wait and "nothing
        // saved".
        QCOMPARE(r.err, "qdxctl: module 1 on " + sim.port() + ": no answer within 1 s; nothing saved\n");
        QVERIFY(!QFile::exists(path("s.Qdx")));
    }

    // A value the editor refuses or changes is named on standard error; --raw
    // keeps every value; a write refuses a file with refused values unless
    // --force (the window's values) or --raw (the file's) is given.
    void valuesThatDoNotComeThrough()
    {
        Sim source(m_dir.path(), "odd", {"--model", "K", "--auto-start"});
        Sim target(m_dir.path(), "plain", {"--model", "K", "--auto-start"});
        QVERIFY(source.started() && target.started());
        source.console("param 52 40000"); // an output function far past its list
        source.console("param 82 1");     // the oil pressure sender: user defined
        source.console("param 125 777");  // a resistance of 77.7 ohm

        Run r = qdxctl({"read", "--port", source.port(), "--model", "K", "--out", path("odd.Qdx"), "--password-stdin"},
                       "engineer-level-3\n");
        QCOMPARE(r.code, 0);
        // The read still succeeds, but a value the file cannot carry gets one warning line; \d+
        // leaves the replacement value open.
        QVERIFY2(r.err.contains(QRegularExpression(
                     "qdxctl: warning: parameter 52 \\(.+\\): the controller holds 40000, the file gets \\d+ "
                     "\\(refused by the editor\\)\n")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("parameter 125 (") && r.err.contains("holds 777, the file gets 770 (curve resistances"),
                 qPrintable(r.err));
        // Parameters from 84 up are reported together in one sentence, and the next check confirms
        // no single-parameter line for 84.
        QVERIFY2(r.err.contains(QRegularExpression("qdxctl: warning: parameters 84 to [^(]* \\(calibration "
                                                   "coefficients or spare registers\\) hold values that a "
                                                   "configuration does not carry; the file gets 0 for them")),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains("parameter 84 ("), qPrintable(r.err));
        const QByteArray odd = fileBytes(path("odd.Qdx"));
        QVERIFY(odd.mid(10 + 5 * 52, 5) != "40000");

        r = qdxctl({"read", "--raw", "--port", source.port(), "--model", "K", "--out", path("raw.Qdx"),
                    "--password-stdin"},
                   "engineer-level-3\n");
        QCOMPARE(r.code, 0);
        // --raw reads without any warning and keeps 40000 and 777 as the controller holds them.
        QVERIFY2(!r.err.contains("warning"), qPrintable(r.err));
        const QByteArray raw = fileBytes(path("raw.Qdx"));
        QCOMPARE(raw.mid(10 + 5 * 52, 5), QByteArray("40000"));
        QCOMPARE(raw.mid(10 + 5 * 125, 5), QByteArray("00777"));

        // The raw file holds a value the editor refuses: nothing is written ...
        r = qdxctl({"write", path("raw.Qdx"), "--port", target.port(), "--model", "K", "--password-stdin"},
                   "engineer-level-3\n");
        // A plain write of the raw file is refused with exit 5 before any function-6 request
        // reaches the target.
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains("qdxctl: parameter 52 (") && r.err.contains("the file holds 40000, which the editor refuses"),
                 qPrintable(r.err));
        for (const QString &line : target.log())
            QVERIFY2(!line.contains(" func=6 "), qPrintable(line));

        // ... --force sends what the window would, and says what ...
        r = qdxctl({"write", path("raw.Qdx"), "--force", "--port", target.port(), "--model", "K", "--password-stdin"},
                   "engineer-level-3\n");
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("qdxctl: warning: parameter 52 (") && r.err.contains("the file holds 40000, the controller gets"),
                 qPrintable(r.err));
        // The auto start module's mains settings are skipped, and the user hears why.
        QVERIFY2(r.err.contains("parameters 0 to 3 (the mains settings) are not written: an Auto Start Module"),
                 qPrintable(r.err));
        QStringList log = target.log();
        // Parameter 52 is written exactly once but not as 40000, 125 goes as 770, and parameter 0
        // is never written.
        QVERIFY(log.filter("func=6 start=52 ").size() == 1 && log.filter("func=6 start=52 value=40000 ").isEmpty());
        QVERIFY(log.filter("func=6 start=125 value=770 ").size() == 1);
        QVERIFY(log.filter("func=6 start=0 ").isEmpty());

        // ... and --raw sends the file as it stands.
        r = qdxctl({"write", path("raw.Qdx"), "--raw", "--port", target.port(), "--model", "K", "--password-stdin"},
                   "engineer-level-3\n");
        QCOMPARE(r.code, 0);
        // target.log() holds every request since the target started, so these counts include the
        // --force run; each is 1 because that run sent neither 40000 nor 777.
        log = target.log();
        QVERIFY(log.filter("func=6 start=52 value=40000 ").size() == 1);
        QVERIFY(log.filter("func=6 start=125 value=777 ").size() == 1);
        // --raw and --force together, with no --password-stdin, must end in usage exit 2.
        QCOMPARE(qdxctl({"write", path("raw.Qdx"), "--raw", "--force", "--port", target.port(), "--model", "K"}).code, 2);
    }

    // On a full disk a read fails with exit 5 and the earlier file stays whole.
    void readOntoAFullDisk()
    {
        qdx::test::FullDisk disk;
        // Without a mountable small file system the test is skipped with the reason FullDisk
        // gives.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        Sim sim(m_dir.path(), "full", {});
        QVERIFY(sim.started());
        const QString out = disk.filePath("site.Qdx");
        QFile earlier(out);
        // A 782-byte earlier file, the size of a whole configuration, written before the disk is
        // filled.
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(QByteArray(782, '7')) == 782);
        earlier.close();
        QVERIFY(disk.fill());
        const Run r = qdxctl({"read", "--port", sim.port(), "--model", "K", "--out", out, "--password-stdin"},
                             "engineer-level-3\n");
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(out) && r.err.contains("No space left on device"), qPrintable(r.err));
        // The failed read leaves the earlier file byte for byte as it was.
        QCOMPARE(fileBytes(out), QByteArray(782, '7'));
    }

    // Cut and damaged files are refused by show, diff and write alike, with the
    // reason; diff answers as diff(1) does; other mistakes are usage errors.
    void damagedFilesAndExitCodes()
    {
        // A K file with every parameter "00010", then parameter 99, the module type code, set to
        // 0.
        QByteArray k = "QDX7200K00";
        for (int n = 0; n < 154; ++n)
            k += "00010";
        k.replace(10 + 5 * 99, 5, "00000");
        QVERIFY(write("whole.Qdx", k));
        // 700 bytes hold (700 − 10) / 5 = 138 whole parameters, the count the expected message
        // names.
        QVERIFY(write("cut.Qdx", k.left(700)));
        QByteArray letters = k;
        // Parameter 12, at offset 70, gets a letter among its digits.
        letters.replace(10 + 5 * 12, 5, "12a45");
        QVERIFY(write("letters.Qdx", letters));

        // show, diff and write all refuse the cut file with exit 5 and one line; the write never
        // gets as far as the port /dev/null.
        for (const QStringList &args : {QStringList{"show", path("cut.Qdx")}, QStringList{"diff", path("whole.Qdx"), path("cut.Qdx")},
                                        QStringList{"write", path("cut.Qdx"), "--port", "/dev/null", "--model", "K",
                                                    "--password-stdin"}}) {
            const Run r = qdxctl(args, "engineer-level-3\n");
            QCOMPARE(r.code, 5);
            QVERIFY2(r.err.contains("holds 138 of 154 parameters") && r.err.count('\n') == 1, qPrintable(r.err));
        }
        Run r = qdxctl({"show", path("letters.Qdx")});
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains("parameter 12 holds \"12a45\""), qPrintable(r.err));
        r = qdxctl({"show", path("letters.Qdx"), "--lang", "zh"});
        QCOMPARE(r.code, 5);
        // With --lang zh the message is translated but still quotes the bad digits.
        QVERIFY2(r.err.contains("12a45") && r.err.contains(QString::fromUtf8("参数")), qPrintable(r.err));

        QCOMPARE(qdxctl({"diff", path("whole.Qdx"), path("whole.Qdx")}).code, 0);

        // A file whose header and module type code disagree is shown, with a warning.
        QByteArray mixed = k;
        // Code 11 in a K-headed file: show succeeds with 155 lines, one header line and 154
        // parameters, plus one warning; diff against the whole file gives exit 1.
        mixed.replace(10 + 5 * 99, 5, "00011");
        QVERIFY(write("mixed.Qdx", mixed));
        r = qdxctl({"show", path("mixed.Qdx")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.count('\n'), 155);
        QVERIFY2(r.err.startsWith("qdxctl: warning: ") && r.err.contains("header is of the QDX7200K")
                     && r.err.contains("module type code 11, of the QDX7200U/E") && r.err.count('\n') == 1,
                 qPrintable(r.err));
        r = qdxctl({"diff", path("whole.Qdx"), path("mixed.Qdx")});
        QCOMPARE(r.code, 1);

        // Ports are COM1 to COM16; the write's address defaults to the file's.
        for (const char *port : {"COM17", "com0", "COM99"}) {
            r = qdxctl({"read", "--port", port, "--model", "K", "--out", path("x.Qdx"), "--password-stdin"}, "x\n");
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains("COM1 to COM16"), qPrintable(r.err));
        }
        r = qdxctl({"write", "--help"});
        QCOMPARE(r.code, 0);
        // simplified() folds line breaks and runs of spaces, so the phrase matches even when the
        // help text wraps.
        QVERIFY2(r.out.simplified().contains("default: the file's, parameter 71"), qPrintable(r.out));
        QVERIFY(!r.out.contains("(default 1)"));
    }

    void showAndDiff()
    {
        // Zeros except parameter 27 = 450, shown in tenths as 45.0 Hz, and parameter 70 = 2, auto
        // mode.
        QByteArray k = "QDX7200K00";
        for (int n = 0; n < 154; ++n)
            k += "00000";
        k.replace(10 + 5 * 27, 5, "00450");  // 45.0 Hz
        k.replace(10 + 5 * 70, 5, "00002");  // auto mode
        QVERIFY(write("k1.Qdx", k));
        // k2 differs in exactly two parameters, 27 (450 to 455) and 68 (0 to 1), so diff prints
        // two lines.
        QByteArray k2 = k;
        k2.replace(10 + 5 * 27, 5, "00455");
        k2.replace(10 + 5 * 68, 5, "00001");
        QVERIFY(write("k2.Qdx", k2));
        QVERIFY(write("junk.Qdx", QByteArray(300, '\x07')));

        Run r = qdxctl({"show", path("k1.Qdx")});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 155);
        QVERIFY2(lines[1 + 27].simplified() == "27 Generator Under Frequency 45.0 Hz", qPrintable(lines[28]));
        QVERIFY2(lines[1 + 70].simplified() == "70 Module power on Auto mode", qPrintable(lines[71]));
        r = qdxctl({"show", path("k1.Qdx"), "--lang", "zh"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("自动模式"), qPrintable(r.out));

        // A user-defined sender adds its custom curve: point, resistance, value.
        QByteArray k3 = k;
        k3.replace(10 + 5 * 82, 5, "00001"); // oil pressure: user defined
        k3.replace(10 + 5 * 81, 5, "00002"); // temperature: VDO, no curve shown
        for (int i = 0; i < 8; ++i) {
            // Resistances in tenths of an ohm at 122..129 and values at 130..137, padded to five
            // digits; for i = 3: 250 + 3015 = 3265, shown as 326.5 ohm, with 450 kPa.
            k3.replace(10 + 5 * (122 + i), 5, QByteArray::number(250 + 1005 * i).rightJustified(5, '0'));
            k3.replace(10 + 5 * (130 + i), 5, QByteArray::number(150 * i).rightJustified(5, '0'));
        }
        QVERIFY(write("k3.Qdx", k3));
        r = qdxctl({"show", path("k3.Qdx")});
        QCOMPARE(r.code, 0);
        // The curve lines follow the 155 parameter lines; only the user-defined oil pressure
        // sender adds any.
        QStringList curve = r.out.split('\n', Qt::SkipEmptyParts).mid(155);
        for (QString &line : curve)
            line = line.simplified();
        QCOMPARE(curve, (QStringList{"Oil pressure: User defined resistive type", "0 25.0 ohm 0 kPa",
                                     "1 125.5 ohm 150 kPa", "2 226.0 ohm 300 kPa", "3 326.5 ohm 450 kPa",
                                     "4 427.0 ohm 600 kPa", "5 527.5 ohm 750 kPa", "6 628.0 ohm 900 kPa",
                                     "7 728.5 ohm 1050 kPa"}));
        r = qdxctl({"show", path("k3.Qdx"), "--lang", "zh"});
        QVERIFY2(r.out.contains(QStringLiteral("自定义电阻型\n  0      25.0 ohm")), qPrintable(r.out));

        r = qdxctl({"diff", path("k1.Qdx"), path("k2.Qdx")});
        QCOMPARE(r.code, 1);
        const QStringList diff = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(diff.size(), 2);
        // A diff line names the parameter, then the old value -> the new one.
        QVERIFY2(diff[0].simplified() == "27 Generator Under Frequency 45.0 Hz -> 45.5 Hz", qPrintable(diff[0]));
        QVERIFY2(diff[1].simplified() == "68 Inhibit WTH STOP no -> yes", qPrintable(diff[1]));

        // Unusable files give exit 5; an unknown language, a missing diff operand, or a missing
        // --out or file give usage exit 2.
        QCOMPARE(qdxctl({"show", path("junk.Qdx")}).code, 5);
        QCOMPARE(qdxctl({"show", path("missing.Qdx")}).code, 5);
        QCOMPARE(qdxctl({"diff", path("k1.Qdx"), path("junk.Qdx")}).code, 5);
        QCOMPARE(qdxctl({"show", path("k1.Qdx"), "--lang", "fr"}).code, 2);
        QCOMPARE(qdxctl({"diff", path("k1.Qdx")}).code, 2);
        QCOMPARE(qdxctl({"read", "--port", "/dev/null", "--model", "K"}).code, 2); // no --out
        QCOMPARE(qdxctl({"write", "--port", "/dev/null", "--model", "K"}).code, 2); // no file
    }
};

// Runs the slots under a QCoreApplication with no GUI; the moc include is needed because Q_OBJECT
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstConfigQdxctl)
#include "tst_config_qdxctl.moc"
