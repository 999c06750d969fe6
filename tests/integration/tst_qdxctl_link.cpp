// qdxctl ports, probe and registers against a running qdxsim.
#include "tests/support/process_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::qdxctl;
using qdx::test::Run;

class TstQdxctlLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_sim;
    QString m_link;

    bool startSim(const QStringList &extra)
    {
        m_link = m_dir.filePath("controller");
        m_sim.start(qEnvironmentVariable("QDXSIM"), QStringList{"--link", m_link, "--quiet"} + extra);
        if (!m_sim.waitForStarted())
            return false;
        return QTest::qWaitFor([&] { return QFile::exists(m_link); }, 10000);
    }

    void stopSim()
    {
        m_sim.terminate();
        m_sim.waitForFinished(10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
    }

    void probe_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::newRow("U/E auto start") << QStringList{"--model", "UE", "--auto-start"} << "UE" << "Auto Start Module";
        QTest::newRow("U/E AMF") << QStringList{"--model", "UE"} << "UE" << "AMF Module";
        QTest::newRow("K auto start asked as U/E") << QStringList{"--auto-start"} << "UE" << "AMF Module";
    }
    void probe()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, model);
        QFETCH(QString, type);
        QVERIFY(startSim(simArgs));
        const Run r = qdxctl({"probe", "--port", m_link, "--model", model});
        stopSim();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, type + "\n");
    }

    void probeThroughThePortTable()
    {
        QVERIFY(startSim({"--address", "9"}));
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QDXTOOL_PORTS", "COM4=" + m_link);
        const Run ports = qdxctl({"ports"}, {}, env);
        const Run ok = qdxctl({"probe", "--port", "COM4", "--model", "K", "--address", "9"}, {}, env);
        const Run silent = qdxctl({"probe", "--port", "com4", "--model", "K", "--timeout", "1"}, {}, env);
        stopSim();
        QCOMPARE(ports.code, 0);
        QVERIFY2(ports.out.contains("COM4") && ports.out.contains(m_link), qPrintable(ports.out));
        QCOMPARE(ok.code, 0);
        QCOMPARE(ok.out, QString("AMF Module\n"));
        QCOMPARE(silent.code, 1);
        QVERIFY(silent.out.isEmpty());
        QVERIFY2(silent.err.contains("no answer"), qPrintable(silent.err));
    }

    void registers()
    {
        QVERIFY(startSim({"--model", "UE", "--auto-start", "--version", "3.2"}));
        const Run regs = qdxctl({"registers", "--port", m_link, "--start", "150", "--count", "2"});
        const Run version = qdxctl({"registers", "--port", m_link, "--start", "50", "--count", "1"});
        const Run bits = qdxctl({"registers", "--port", m_link, "--start", "0", "--count", "80", "--function", "1"});
        stopSim();
        QCOMPARE(regs.code, 0);
        const QStringList lines = regs.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].simplified() == "151 11 0x000B", qPrintable(lines[1]));
        QCOMPARE(version.code, 0);
        QVERIFY2(version.out.simplified() == "50 32 0x0020", qPrintable(version.out));
        QCOMPARE(bits.code, 0);
        QCOMPARE(bits.out.split('\n', Qt::SkipEmptyParts).size(), 80);
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
        QTest::newRow("no port") << QStringList{"probe", "--model", "K"} << 2 << "--port";
        QTest::newRow("bad model") << QStringList{"probe", "--port", "/dev/null", "--model", "X"} << 2 << "--model";
        QTest::newRow("bad address") << QStringList{"probe", "--port", "/dev/null", "--model", "K", "--address", "300"} << 2 << "--address";
        QTest::newRow("bad timeout") << QStringList{"probe", "--port", "/dev/null", "--model", "K", "--timeout", "0"} << 2 << "--timeout";
        QTest::newRow("count too big") << QStringList{"registers", "--port", "/dev/null", "--start", "0", "--count", "126"} << 2 << "--count";
        QTest::newRow("unknown option") << QStringList{"ports", "--bogus"} << 2 << "bogus";
        QTest::newRow("not a serial port") << QStringList{"probe", "--port", "/dev/null", "--model", "K"} << 1 << "not a serial port";
        QTest::newRow("missing device") << QStringList{"probe", "--port", "/dev/qdx-none", "--model", "K"} << 1 << "does not exist";
        QTest::newRow("unmapped COM") << QStringList{"probe", "--port", "COM16", "--model", "K"} << 1 << "COM16";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QDXTOOL_PORTS", "COM15=/dev/null");
        const Run r = qdxctl(args, {}, env);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.startsWith("qdxctl: ") && r.err.contains(says), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
    }

    void help()
    {
        for (const QString &cmd : QStringList{"ports", "probe", "registers"}) {
            const Run r = qdxctl({cmd, "--help"});
            QCOMPARE(r.code, 0);
            QVERIFY(r.out.startsWith("Usage: qdxctl " + cmd));
        }
        QCOMPARE(qdxctl({"--help"}).code, 0);
    }
};

QTEST_GUILESS_MAIN(TstQdxctlLink)
#include "tst_qdxctl_link.moc"
