// qdxctl superuser-password against a program folder of the test's own.
#include "core/access/access_store.h"
#include "tests/support/process_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(run(home.path(), {"superuser-password", "--level", "4", "--password-stdin"}, input, &err), code);
        QVERIFY2(err.contains(says), qPrintable(err));
        const AccessStore store(home.path());
        if (code == 0) {
            QCOMPARE(int(store.checkAccess("NEW4pass").level), 4);
            QCOMPARE(int(store.checkAccess("KORVA").level), 0);
            QCOMPARE(int(store.checkAccess("BRIMTO").level), 5);
            QFile ini(store.programFolder().settings().path());
            QVERIFY(ini.open(QIODevice::ReadOnly));
            const QByteArray text = ini.readAll();
            QVERIFY(text.contains("level4=") && text.contains("pbkdf2-sha256$"));
            QVERIFY(!text.contains("NEW4pass"));
        } else {
            QCOMPARE(int(store.checkAccess("KORVA").level), 4);
        }
    }

    void badLevel()
    {
        QTemporaryDir home;
        QCOMPARE(run(home.path(), {"superuser-password", "--level", "3", "--password-stdin"}, "BRIMTO\n"), 2);
    }
};

QTEST_GUILESS_MAIN(TstQdxctlSuperuser)
#include "tst_qdxctl_superuser.moc"
