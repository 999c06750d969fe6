// The qdxsim program: options, the device path on standard output, the link,
// the request log, the console on standard input, and a clean end on SIGTERM,
// SIGINT or "quit".

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "tests/support/sim_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace qdx;
using qdx::test::exchange;
using qdx::test::openSerial;
using qdx::test::requestFrame;

namespace {

QString simulator()
{
    return qEnvironmentVariable("QDXSIM");
}

// The program's standard output, line by line, waited for with a deadline.
class Output
{
public:
    explicit Output(QProcess &p)
        : m_p(p)
    {
    }

    // The next line (after the last one returned) that satisfies `match`.
    QString waitFor(const std::function<bool(const QString &)> &match)
    {
        QString found;
        const bool ok = QTest::qWaitFor([&] {
            while (m_p.canReadLine())
                m_lines << QString::fromLocal8Bit(m_p.readLine()).trimmed();
            for (; m_next < m_lines.size(); ++m_next) {
                if (match(m_lines[m_next])) {
                    found = m_lines[m_next++];
                    return true;
                }
            }
            return m_p.state() == QProcess::NotRunning;
        }, 5000);
        return ok ? found : QString();
    }

    QString all() const { return m_lines.join(QLatin1Char('|')); }

private:
    QProcess &m_p;
    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace

class TestQdxsim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (simulator().isEmpty())
            QSKIP("QDXSIM is not set; run through ctest");
        QVERIFY(QFileInfo(simulator()).isExecutable());
    }

    void serveThroughLinkUntilSigterm()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("qdx"));
        const QString log = dir.filePath(QStringLiteral("requests.log"));
        QProcess p;
        // End of input at once: the simulator must keep serving.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(simulator(), {QStringLiteral("--link"), link, QStringLiteral("--log"), log,
                              QStringLiteral("--model"), QStringLiteral("UE"), QStringLiteral("--auto-start"),
                              QStringLiteral("--address"), QStringLiteral("3"), QStringLiteral("--version"),
                              QStringLiteral("2.5"), QStringLiteral("--quiet")});
        QVERIFY(p.waitForStarted());
        Output out(p);
        const QString device = out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("/dev/")); });
        QVERIFY2(!device.isEmpty(), qPrintable(out.all() + p.readAllStandardError()));
        QCOMPARE(out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("link ")); }),
                 QStringLiteral("link ") + link);
        QCOMPARE(QFileInfo(link).symLinkTarget(), device);

        {
            QSerialPort port;
            QVERIFY(openSerial(port, link));
            const QByteArray probe = exchange(port, requestFrame(3, 3, 151, 1), 7);
            QCOMPARE(probe.size(), 7);
            QCOMPARE(quint8(probe[4]), quint8(11)); // U/E, auto start
            const QByteArray version = exchange(port, requestFrame(3, 3, 50, 1), 7);
            QCOMPARE(replyRegister(version, 0), quint16(25));
            QVERIFY(exchange(port, requestFrame(1, 3, 50, 1), 7, 300).isEmpty()); // not its address
        }
        QCOMPARE(p.state(), QProcess::Running);

        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFileInfo(link).isSymLink());

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList entries = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(entries.size(), 3);
        QVERIFY2(entries[0].contains(QLatin1String("03 03 00 97 00 01")), qPrintable(entries[0]));
        QVERIFY(entries[0].contains(QLatin1String("answered 7 bytes, last byte ")));
        QVERIFY(entries[0].split(QLatin1Char(' ')).last().toLongLong() > entries[0].split(QLatin1Char(' ')).first().toLongLong());
        QVERIFY(entries[2].contains(QLatin1String("no reply")));
        QVERIFY(entries[0].split(QLatin1Char(' ')).first().toLongLong() > 0);
    }

    void consoleAndEnding_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("SIGTERM") << "term";
        QTest::newRow("SIGINT") << "int";
        QTest::newRow("quit command") << "quit";
    }

    void consoleAndEnding()
    {
        QFETCH(QString, ending);
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("qdx"));
        QProcess p;
        p.start(simulator(), {QStringLiteral("--link"), link});
        QVERIFY(p.waitForStarted());
        Output out(p);
        const QString device = out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("/dev/")); });
        QVERIFY(!device.isEmpty());

        p.write("param 2 200\nfault silent on\n");
        QVERIFY(!out.waitFor([](const QString &l) { return l.contains(QLatin1String("faults: silent")); }).isEmpty());
        QSerialPort port;
        QVERIFY(openSerial(port, device));
        QVERIFY(exchange(port, requestFrame(1, 3, 54, 1), 7, 300).isEmpty());
        p.write("fault off\nmains fail\nhelp\n");
        QVERIFY(!out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("quit")); }).isEmpty());
        QCOMPARE(replyRegister(exchange(port, requestFrame(1, 3, 54, 1), 7), 0), quint16(200));
        QCOMPARE(replyRegister(exchange(port, requestFrame(1, 3, 0, 1), 7), 0), quint16(0)); // mains volts
        port.close();

        if (ending == QLatin1String("term"))
            ::kill(pid_t(p.processId()), SIGTERM);
        else if (ending == QLatin1String("int"))
            ::kill(pid_t(p.processId()), SIGINT);
        else
            p.write("quit\n");
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("model") << QStringList{QStringLiteral("--model"), QStringLiteral("X")};
        QTest::newRow("address 0") << QStringList{QStringLiteral("--address"), QStringLiteral("0")};
        QTest::newRow("address 255") << QStringList{QStringLiteral("--address"), QStringLiteral("255")};
        QTest::newRow("version") << QStringList{QStringLiteral("--software-version"), QStringLiteral("four")};
        QTest::newRow("version, older spelling") << QStringList{QStringLiteral("--version"), QStringLiteral("four")};
    }

    void badOptionsAreRefused()
    {
        QFETCH(QStringList, args);
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(simulator(), args);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(!p.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQdxsim)
#include "tst_qdxsim.moc"
