// The three programs of one build as a user starts them: --version and --help,
// qdxtool without a display, and one program folder for all of them.
#include "core/access/access_store.h"
#include "core/version/build_version.h"
#include "tests/support/process_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::Run;
using qdx::test::runProcess;

namespace {

QString program(const QString &name)
{
    return qEnvironmentVariable(name == "qdxtool" ? "QDXTOOL" : name == "qdxctl" ? "QDXCTL" : "QDXSIM");
}

// The program folder a program names in its --help.
QString folderOf(const QString &executable, const QProcessEnvironment &env)
{
    const Run r = runProcess(executable, {"--help"}, {}, env);
    const QRegularExpressionMatch m = QRegularExpression("Program folder \\(pw.dat, qdxtool.ini\\): (.*)\\n").match(r.out);
    return r.code == 0 && m.hasMatch() ? m.captured(1) : QStringLiteral("<none: %1>").arg(r.out + r.err);
}

} // namespace

class TstPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *name : {"qdxtool", "qdxctl", "qdxsim"})
            QVERIFY2(QFile::exists(program(name)), name);
    }

    void versionAndHelp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("qdxtool") << "qdxtool";
        QTest::newRow("qdxctl") << "qdxctl";
        QTest::newRow("qdxsim") << "qdxsim";
    }
    void versionAndHelp()
    {
        QFETCH(QString, name);
        Run r = runProcess(program(name), {"--version"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, name + " " + qdx::buildVersion() + "\n");
        r = runProcess(program(name), {"--help"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QRegularExpression("^Usage: \\S*" + name + " ")), qPrintable(r.out));
    }

    // A palette qdxtool does not know is refused before any window opens, in
    // one line that names the ones it knows.
    void qdxtoolPaletteArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown name") << QStringList{"--palette", "purple"};
        QTest::newRow("unknown name, with =") << QStringList{"--palette=Sepia"};
        QTest::newRow("no name") << QStringList{"--palette"};
    }
    void qdxtoolPaletteArgument()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QDXTOOL_HOME", home.path());
        const Run r = runProcess(program("qdxtool"), arguments, {}, env);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, "qdxtool: --palette takes light, dark or system\n");
        QVERIFY(runProcess(program("qdxtool"), {"--help"}).out.contains("--palette light|dark|system"));
    }

    // Without a display qdxtool says so in one line and points to qdxctl, also
    // when the display it is given cannot be reached.
    void qdxtoolWithoutADisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("none") << QString();
        QTest::newRow("unreachable") << ":7391";
    }
    void qdxtoolWithoutADisplay()
    {
        QFETCH(QString, display);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("QDXTOOL_HOME", home.path());
        const Run r = runProcess(program("qdxtool"), {}, {}, env);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.startsWith("qdxtool: needs a graphical display") && r.err.contains("qdxctl"), qPrintable(r.err));
    }

    // qdxtool takes one configuration file; anything else on its command line
    // is refused before a window opens.
    void qdxtoolCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("an unknown option") << QStringList{"--fast"} << "qdxtool: unknown option --fast (qdxtool --help)\n";
        QTest::newRow("two files") << QStringList{"a.Qdx", "b.Qdx"}
                                   << "qdxtool: opens one configuration file, not 2 (qdxtool --help)\n";
    }
    void qdxtoolCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QDXTOOL_HOME", home.path());
        const Run r = runProcess(program("qdxtool"), args, {}, env);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.endsWith(error), qPrintable(r.err));
        QVERIFY(!QFile::exists(home.filePath("pw.dat")));
    }

    // `qdxctl monitor` hands the process over to the monitor program, found
    // beside qdxctl (a build folder) or in the program library folder (as
    // installed); the arguments go along. Without it, the message names the
    // program it looked for.
    void monitorHandOver()
    {
        Run r = runProcess(program("qdxctl"), {"monitor", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("Usage: qdxctl monitor ") && r.out.contains("--fleet"), qPrintable(r.out));
        r = runProcess(program("qdxctl"), {"monitor", "--count", "none"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith("qdxctl: ") && r.err.contains("--count"), qPrintable(r.err));

        QTemporaryDir dir;
        const QString monitor = QFileInfo(program("qdxctl")).dir().filePath("qdxctl-monitor");
        QVERIFY(QDir().mkpath(dir.filePath("bin")) && QDir().mkpath(dir.filePath("libexec/qdxtool")));
        QVERIFY(QFile::copy(program("qdxctl"), dir.filePath("bin/qdxctl")));
        r = runProcess(dir.filePath("bin/qdxctl"), {"monitor", "--help"});
        QCOMPARE(r.code, 5);
        QCOMPARE(r.err, QStringLiteral("qdxctl: cannot start the monitor %1: No such file or directory\n")
                            .arg(dir.filePath("libexec/qdxtool/qdxctl-monitor")));
        QVERIFY(QFile::copy(monitor, dir.filePath("libexec/qdxtool/qdxctl-monitor")));
        r = runProcess(dir.filePath("bin/qdxctl"), {"monitor", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("--fleet"), qPrintable(r.out));
    }

    // qdxtool and qdxctl of one build keep their passwords in one folder: the
    // per-user data folder, or a portable copy's own folder once it holds pw.dat.
    void oneProgramFolder()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QDXTOOL_HOME");
        env.remove("XDG_DATA_HOME");
        env.insert("HOME", dir.filePath("home"));
        const QString userFolder = dir.filePath("home/.local/share/qdxtool");
        QCOMPARE(folderOf(program("qdxtool"), env), userFolder);
        QCOMPARE(folderOf(program("qdxctl"), env), userFolder);
        QVERIFY(!QFile::exists(userFolder)); // --help creates nothing

        // The passwords set for the window hold for qdxctl: an empty one opens nothing.
        const qdx::AccessStore store(userFolder);
        QVERIFY(QDir().mkpath(userFolder));
        for (int line = 1; line <= 3; ++line)
            QVERIFY(store.changePassword(line, QStringLiteral("pass%1").arg(line)).ok());
        Run r = runProcess(program("qdxctl"),
                           {"read", "--port", "/dev/null", "--model", "K", "--out", dir.filePath("x.Qdx"), "--password-stdin"},
                           "\n", env);
        QCOMPARE(r.code, 3);

        // A portable copy: both programs in one folder that holds pw.dat.
        const QString portable = dir.filePath("portable");
        QVERIFY(QDir().mkpath(portable));
        for (const char *name : {"qdxtool", "qdxctl"})
            QVERIFY(QFile::copy(program(name), portable + "/" + name));
        QCOMPARE(folderOf(portable + "/qdxtool", env), userFolder); // no pw.dat there yet
        QFile pw(portable + "/pw.dat");
        QVERIFY(pw.open(QIODevice::WriteOnly));
        pw.close();
        QCOMPARE(folderOf(portable + "/qdxtool", env), portable);
        QCOMPARE(folderOf(portable + "/qdxctl", env), portable);

        // QDXTOOL_HOME comes first for every program.
        env.insert("QDXTOOL_HOME", dir.filePath("chosen"));
        QCOMPARE(folderOf(portable + "/qdxctl", env), dir.filePath("chosen"));
        QCOMPARE(folderOf(program("qdxtool"), env), dir.filePath("chosen"));
    }
};

QTEST_GUILESS_MAIN(TstPrograms)
#include "tst_programs.moc"
