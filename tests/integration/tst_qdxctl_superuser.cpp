// qdxctl superuser-password against a program folder of the test's own.
#include "core/access/access_store.h"
#include "tests/support/process_run.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace qdx;

class TstQdxctlSuperuser : public QObject
{
    Q_OBJECT

    int run(const QString &home, const QStringList &args, const QByteArray &input, QString *err = nullptr)
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QDXTOOL_HOME", home);
        const test::Run r = test::qdxctl(args, input, env);
        if (err)
            *err = r.err;
        return r.code;
    }

private Q_SLOTS:
    void changesOnlyWithTheLevelFivePassword_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // Each input is three lines: the current password, the new one and its repeat. Status 0 is
        // success, 3 is a wrong current password, and 2 is for input that is refused.
        QTest::newRow("changed") << QByteArray("BRIMTO\nNEW4pass\nNEW4pass\n") << 0 << "level 4";
        QTest::newRow("wrong current") << QByteArray("KORVA\nNEW4pass\nNEW4pass\n") << 3 << "access denied";
        QTest::newRow("disagree") << QByteArray("BRIMTO\nNEW4pass\nNEW4pasx\n") << 2 << "differ";
        QTest::newRow("empty") << QByteArray("BRIMTO\n\n\n") << 2 << "printable";
        QTest::newRow("not ASCII") << QByteArray("BRIMTO\nPässe\nPässe\n") << 2 << "printable";
        QTest::newRow("missing lines") << QByteArray("BRIMTO\n") << 2 << "no password";
    }
    void changesOnlyWithTheLevelFivePassword()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir home;
        QString err;
        // Each row gets a fresh temporary home, so the store always starts from the same state and
        // no row sees another row's change.
        QCOMPARE(run(home.path(), {"superuser-password", "--level", "4", "--password-stdin"}, input, &err), code);
        QVERIFY2(err.contains(says), qPrintable(err));
        // The store is opened on the same folder after the program has exited, so it reads what
        // the program saved to disk.
        const AccessStore store(home.path());
        if (code == 0) {
            QCOMPARE(int(store.checkAccess("NEW4pass").level), 4);
            QCOMPARE(int(store.checkAccess("KORVA").level), 0);
            QCOMPARE(int(store.checkAccess("BRIMTO").level), 5);
            QFile ini(store.programFolder().settings().path());
            QVERIFY(ini.open(QIODevice::ReadOnly));
            const QByteArray text = ini.readAll();
            // The settings file must hold a pbkdf2-sha256 entry for level 4 and never the new
            // password as plain text.
            QVERIFY(text.contains("level4=") && text.contains("pbkdf2-sha256$"));
            QVERIFY(!text.contains("NEW4pass"));
        } else {
            // Whenever the change fails, KORVA still gives level 4, so nothing was saved.
            QCOMPARE(int(store.checkAccess("KORVA").level), 4);
        }
    }

    void badLevel()
    {
        QTemporaryDir home;
        // Level 3 is refused with status 2. Level 4 and level 5 both succeed in the other tests.
        QCOMPARE(run(home.path(), {"superuser-password", "--level", "3", "--password-stdin"}, "BRIMTO\n"), 2);
        QString err;
        QCOMPARE(run(home.path(), {"superuser-password", "--level", "4", "--level", "5", "--password-stdin"},
                     "BRIMTO\nnew\nnew\n", &err),
                 2);
        QVERIFY2(err.contains("--level is given more than once"), qPrintable(err));
    }

    // A qdxtool.ini made by hand, readable by every user, takes the hash and
    // becomes its owner's alone; the user is told.
    void hashIsKeptFromOtherUsers()
    {
        QTemporaryDir home;
        const QString ini = home.filePath("qdxtool.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[ports]\nCOM1=/dev/ttyUSB0\n");
        f.close();
        // Permissions are set explicitly so that other users can read the file, whatever the
        // test's umask would give.
        QVERIFY(::chmod(QFile::encodeName(ini).constData(), 0644) == 0);
        QString err;
        QCOMPARE(run(home.path(), {"superuser-password", "--level", "5", "--password-stdin"},
                     "BRIMTO\nnew5\nnew5\n", &err),
                 0);
        QVERIFY2(err.contains("other users could read that file; it is now readable by its owner only"),
                 qPrintable(err));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
        // Only the permission bits are compared, and after the change only the owner may read or
        // write.
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // Ctrl-C at the hidden prompt ends the command and gives the terminal
    // its echo back.
    void ctrlCAtThePromptRestoresEcho()
    {
        // A pseudo-terminal pair is opened. grantpt and unlockpt must succeed before the slave
        // side can be opened, and ptsname gives its path, which becomes the program's standard
        // input.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString terminal = QString::fromLocal8Bit(::ptsname(master));
        termios t {};
        QVERIFY(::tcgetattr(master, &t) == 0);
        // Echo is on by default, so the later check that it is on again means something.
        QVERIFY(t.c_lflag & ECHO);

        QTemporaryDir home;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QDXTOOL_HOME", home.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardInputFile(terminal);
        // The terminal becomes the program's own, so that Ctrl-C typed on it
        // reaches the program as it would from a shell.
        p.setChildProcessModifier([] {
            ::setsid();
            ::ioctl(STDIN_FILENO, TIOCSCTTY, 0);
        });
        p.start(qEnvironmentVariable("QDXCTL"), {"superuser-password", "--level", "4"});
        QVERIFY(p.waitForStarted());
        // Waiting until the program has turned echo off ensures the hidden prompt is up. A Ctrl-C
        // sent earlier would not test whether echo is restored.
        QVERIFY(QTest::qWaitFor([&] { return ::tcgetattr(master, &t) == 0 && !(t.c_lflag & ECHO); }, 10000));
        // The terminal's line discipline turns byte 0x03 into SIGINT for the program, because the
        // program took the terminal as its own in the child modifier.
        QCOMPARE(::write(master, "\x03", 1), 1); // Ctrl-C
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit); // ended by the signal
        QVERIFY(::tcgetattr(master, &t) == 0);
        // Echo is on again even though a signal ended the program, so the terminal settings were
        // restored before it exited.
        QVERIFY(t.c_lflag & ECHO);
        ::close(master);
    }
};

QTEST_GUILESS_MAIN(TstQdxctlSuperuser)
#include "tst_qdxctl_superuser.moc"
