// Controllers behind network gateways, tried against real ones: Debian's
// ser2net in front of qdxsim's pseudo-terminal carries qdxctl's configuration
// read and write, a supervision poll and a calibration over rtu-tcp://;
// mbpoll, an independent Modbus TCP master, reads qdxsim --framing modbus-tcp;
// and qdxctl tells the connection's troubles as they are.
#include "tests/support/csv_fields.h"
#include "tests/support/gateway_process.h"
#include "tests/support/network_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::ListeningSim;
using qdx::test::Run;
using qdx::test::Ser2net;
using qdx::test::SimProcess;

class TstGateway : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();

    Run qdxctl(const QStringList &args, const QByteArray &input = {})
    {
        return qdx::test::qdxctl(args, input, m_env);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The requests in a simulator's log as "function/start=value".
    static QStringList requests(const SimProcess &sim)
    {
        static const QRegularExpression fields(QStringLiteral("func=(\\d+) start=(\\d+) value=(\\d+)"));
        QStringList out;
        for (const QString &line : sim.log()) {
            const auto m = fields.match(line);
            if (m.hasMatch())
                out << QStringLiteral("%1/%2=%3").arg(m.captured(1), m.captured(2), m.captured(3));
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
        QVERIFY2(!Ser2net::program().isEmpty(), "ser2net is not installed (scripts/install-deps installs it)");
        QVERIFY2(!QStandardPaths::findExecutable("mbpoll").isEmpty(),
                 "mbpoll is not installed (scripts/install-deps installs it)");
        QVERIFY(m_dir.isValid());
        const QString home = path("home");
        QVERIFY(QDir().mkpath(home));
        m_env.insert("QDXTOOL_HOME", home);
    }

    // The configuration read, written back after the controller changed, and
    // read again: the same file, every write acknowledged through ser2net.
    void configurationThroughSer2net()
    {
        SimProcess sim(m_dir.path(), "config", {"--model", "UE", "--auto-start"});
        QVERIFY(sim.started());
        Ser2net gateway(m_dir.path(), sim.port());
        QVERIFY2(gateway.started(), qPrintable(gateway.output()));
        const QString port = gateway.portName();
        sim.console("param 6 33");

        // The first start: an empty password is the engineer's.
        const Run read = qdxctl({"read", "--port", port, "--model", "UE", "--out", path("a.Qdx"), "--password-stdin"},
                                "\n");
        QCOMPARE(read.code, 0);
        const QByteArray a = fileBytes(path("a.Qdx"));
        QCOMPARE(a.size(), 782);
        QCOMPARE(a.mid(10 + 5 * 6, 5), QByteArray("00033"));

        sim.console("param 6 44");
        const Run write = qdxctl({"write", path("a.Qdx"), "--port", port, "--model", "UE", "--password-stdin"}, "\n");
        QVERIFY2(write.code == 0, qPrintable(write.err));
        const QStringList sent = requests(sim);
        QVERIFY(sent.contains("6/6=33"));
        QCOMPARE(sent.last(), QString("6/154=1")); // the closing write

        const Run back = qdxctl({"read", "--port", port, "--model", "UE", "--out", path("b.Qdx"), "--password-stdin"},
                                "\n");
        QCOMPARE(back.code, 0);
        QCOMPARE(fileBytes(path("b.Qdx")), a);
    }

    // Supervision polls through ser2net, one connection for the whole run,
    // while the simulator sends every reply in single bytes with pauses.
    void supervisionThroughSer2net()
    {
        SimProcess sim(m_dir.path(), "monitor", {"--model", "K"});
        QVERIFY(sim.started());
        Ser2net gateway(m_dir.path(), sim.port());
        QVERIFY2(gateway.started(), qPrintable(gateway.output()));
        sim.console("reg 0 231");
        sim.console("fault chunks 1 3");
        const Run r = qdxctl({"monitor", "--port", gateway.portName(), "--model", "K", "--count", "2", "--interval",
                              "0.5", "--format", "csv"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        const QStringList header = qdx::test::csvFields(lines[0]);
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = qdx::test::csvFields(line);
            QCOMPARE(fields.value(header.indexOf("ok")), "1");
            QCOMPARE(fields.value(header.indexOf("mains_l1_n_V")), "231");
        }
        QVERIFY2(r.err.startsWith("Link statistics of " + gateway.portName()), qPrintable(r.err));
    }

    // A calibration through ser2net: the new coefficient reaches the
    // controller and the closing write ends it.
    void calibrationThroughSer2net()
    {
        SimProcess sim(m_dir.path(), "calibrate", {"--model", "UE"});
        QVERIFY(sim.started());
        Ser2net gateway(m_dir.path(), sim.port());
        QVERIFY2(gateway.started(), qPrintable(gateway.output()));
        // Mains Ub reads 231 V until calibrated.
        const Run r = qdxctl({"calibrate", "--port", gateway.portName(), "--model", "UE", "--password-stdin",
                              "--channel", "mains-ub", "--true", "229"},
                             "BRIMTO\n");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QStringList lines;
        for (const QString &line : r.out.split('\n'))
            lines << line.simplified();
        QVERIFY2(lines.contains("mains-ub 231 1000 991 written"), qPrintable(r.out));
        const QStringList sent = requests(sim);
        QVERIFY(sent.contains("6/85=991"));
        QCOMPARE(sent.last(), QString("6/154=0"));
    }

    // mbpoll, a Modbus TCP master of its own, reads what qdxctl reads over
    // modbus-tcp:// from the same simulator.
    void mbpollReadsModbusTcp()
    {
        ListeningSim sim(qEnvironmentVariable("QDXSIM"), {"--framing", "modbus-tcp", "--model", "UE", "--auto-start"});
        QVERIFY(sim.started());
        QVERIFY(sim.portName().startsWith("modbus-tcp://127.0.0.1:"));
        sim.console("param 6 33");
        const Run poll = qdx::test::runProcess(
            QStandardPaths::findExecutable("mbpoll"),
            {"-m", "tcp", "-p", QString::number(sim.port()), "-a", "1", "-t", "4", "-0", "-r", "50", "-c", "10",
             "-1", "-q", "127.0.0.1"});
        QVERIFY2(poll.code == 0, qPrintable(poll.out + poll.err));
        QStringList polled;
        static const QRegularExpression row(QStringLiteral("^\\[(\\d+)\\]:\\s+(-?\\d+)"), QRegularExpression::MultilineOption);
        for (auto it = row.globalMatch(poll.out); it.hasNext();) {
            const auto m = it.next();
            // mbpoll shows registers as signed 16-bit numbers.
            polled << QStringLiteral("%1 %2").arg(m.captured(1).toInt()).arg(quint16(m.captured(2).toInt()));
        }
        const Run ctl = qdxctl({"registers", "--port", sim.portName(), "--start", "50", "--count", "10"});
        QCOMPARE(ctl.code, 0);
        QStringList read;
        for (const QString &line : ctl.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList w = line.simplified().split(' ');
            read << w[0] + ' ' + w[1];
        }
        QCOMPARE(polled.size(), 10);
        QCOMPARE(polled, read);
        QCOMPARE(read[0], QString("50 45"));   // the software version
        QCOMPARE(read[8], QString("58 33"));   // parameter 6
    }

    // Connecting is not answering: each trouble is said as it is, at once.
    void connectionTroubles()
    {
        ListeningSim sim(qEnvironmentVariable("QDXSIM"), {"--framing", "rtu"});
        QVERIFY(sim.started());

        // A port nobody listens on.
        const quint16 closed = qdx::test::freeLoopbackPort();
        QElapsedTimer t;
        t.start();
        Run r = qdxctl({"probe", "--port", QStringLiteral("rtu-tcp://127.0.0.1:%1").arg(closed), "--model", "K"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("qdxctl: 127.0.0.1:%1 refused the connection\n").arg(closed));
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));

        // A gateway that swallows the handshake: the connect time-out, not the reply's.
        qdx::test::StuckListener stuck;
        QVERIFY(stuck.port());
        r = qdxctl({"probe", "--port", QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(stuck.port()), "--model", "K",
                    "--connect-timeout", "0.3"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("qdxctl: 127.0.0.1:%1 did not take the connection within 0.3 s\n").arg(stuck.port()));

        // A second client while one is served: let go at once, as ser2net does.
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, sim.port());
        QVERIFY(QTest::qWaitFor([&] { return first.state() == QAbstractSocket::ConnectedState; }, 5000));
        r = qdxctl({"registers", "--port", sim.portName(), "--start", "0", "--count", "1"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("qdxctl: module 1 on %1: 127.0.0.1:%2 closed the connection before an answer came\n")
                            .arg(sim.portName())
                            .arg(sim.port()));
        first.abort();

        // A controller that never answers: that alone is "no answer".
        sim.console("fault silent on");
        r = qdxctl({"registers", "--port", sim.portName(), "--start", "0", "--count", "1", "--timeout", "1"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("qdxctl: module 1 on %1: no answer within 1 s\n").arg(sim.portName()));

        // The same controller named through the port table and qdxtool.ini's
        // connect time-out.
        QFile ini(path("home/qdxtool.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[ports]\nCOM4=%1\n[link]\nconnect-timeout=0.3\n")
                      .arg(QStringLiteral("rtu-tcp://127.0.0.1:%1").arg(stuck.port()))
                      .toUtf8());
        ini.close();
        r = qdxctl({"probe", "--port", "COM4", "--model", "K"});
        QFile::remove(path("home/qdxtool.ini"));
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("qdxctl: COM4: 127.0.0.1:%1 did not take the connection within 0.3 s\n")
                            .arg(stuck.port()));
    }

    void badNetworkOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("no port number") << QStringList{"--port", "rtu-tcp://10.0.0.1"}
                                        << "qdxctl: --port rtu-tcp://10.0.0.1 needs the gateway's port: rtu-tcp://HOST:PORT\n";
        QTest::newRow("connect time-out") << QStringList{"--port", "modbus-tcp://10.0.0.1", "--connect-timeout", "0"}
                                          << "qdxctl: --connect-timeout must be a number of seconds from 0.1 to 60, not '0'\n";
    }
    void badNetworkOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run r = qdxctl(QStringList{"probe", "--model", "K"} + args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, err);
    }
};

QTEST_GUILESS_MAIN(TstGateway)
#include "tst_gateway.moc"
