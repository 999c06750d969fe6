// The qdxsim program: options, the device path on standard output, the link,
// the request log, the console on standard input, and a clean end on SIGTERM,
// SIGINT or "quit".

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "tests/support/sim_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace qdx;
using qdx::test::exchange;
using qdx::test::openSerial;
using qdx::test::requestFrame;

namespace {

// Returns the path to the qdxsim program from the QDXSIM environment variable. The result is empty
// when the variable is unset, which initTestCase turns into a skip.
QString simulator()
{
    return qEnvironmentVariable("QDXSIM");
}

// The program's standard output, line by line, waited for with a deadline.
class Output
{
public:
    // Holds only a reference, so the QProcess must outlive this object.
    explicit Output(QProcess &p)
        : m_p(p)
    {
    }

    // The next line (after the last one returned) that satisfies `match`.
    QString waitFor(const std::function<bool(const QString &)> &match)
    {
        // All complete lines are read into m_lines, then lines not yet seen are scanned from
        // m_next. Lines that do not match are passed over for good. The result is empty when the 5
        // s deadline passes or the process ends before a match.
        QString found;
        const bool ok = QTest::qWaitFor([&] {
            while (m_p.canReadLine())
                m_lines << QString::fromLocal8Bit(m_p.readLine()).trimmed();
            for (; m_next < m_lines.size(); ++m_next) {
                if (match(m_lines[m_next])) {
                    // The post-increment makes the next call start just after the matched line.
                    found = m_lines[m_next++];
                    return true;
                }
            }
            // Once the process has stopped, no more lines can come, so waiting ends early with
            // found still empty.
            return m_p.state() == QProcess::NotRunning;
        }, 5000);
        return ok ? found : QString();
    }

    // Every line read so far, joined with '|', used in failure messages.
    QString all() const { return m_lines.join(QLatin1Char('|')); }

private:
    QProcess &m_p;
    // Every trimmed line read from standard output, kept whether it matched or not.
    QStringList m_lines;
    // Index of the first line waitFor has not yet examined.
    qsizetype m_next = 0;
};

} // namespace

// Each test starts its own qdxsim process and its own temporary directory.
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
        // The device path line must come first; the "link" line naming the given path is searched
        // for after it.
        QCOMPARE(out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("link ")); }),
                 QStringLiteral("link ") + link);
        QCOMPARE(QFileInfo(link).symLinkTarget(), device);

        {
            QSerialPort port;
            QVERIFY(openSerial(port, link));
            const QByteArray probe = exchange(port, requestFrame(3, 3, 151, 1), 7);
            QCOMPARE(probe.size(), 7);
            // Bytes 0–4 of the reply are address, function, count, high byte and low byte. Byte 4
            // is therefore the low byte of the single register.
            QCOMPARE(quint8(probe[4]), quint8(11)); // U/E, auto start
            const QByteArray version = exchange(port, requestFrame(3, 3, 50, 1), 7);
            // --version 2.5 shows as 25 in register 50.
            QCOMPARE(replyRegister(version, 0), quint16(25));
            // The simulator was given address 3, so a request to address 1 must get no reply
            // within 300 ms.
            QVERIFY(exchange(port, requestFrame(1, 3, 50, 1), 7, 300).isEmpty()); // not its address
        }
        // Standard input was at end from the start, yet the process is still running, so end of
        // input alone does not stop it.
        QCOMPARE(p.state(), QProcess::Running);

        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFileInfo(link).isSymLink());

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList entries = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Three requests were sent, so there are three log lines. The third is the unanswered
        // request to address 1.
        QCOMPARE(entries.size(), 3);
        // The hex is the first request: address 3, function 3, register 0x0097 = 151, count 1.
        QVERIFY2(entries[0].contains(QLatin1String("03 03 00 97 00 01")), qPrintable(entries[0]));
        QVERIFY(entries[0].contains(QLatin1String("answered 7 bytes, last byte ")));
        // The line's first and last words are read as integers. The last, which follows "last
        // byte", must exceed the first.
        QVERIFY(entries[0].split(QLatin1Char(' ')).last().toLongLong() > entries[0].split(QLatin1Char(' ')).first().toLongLong());
        QVERIFY(entries[2].contains(QLatin1String("no reply")));
        QVERIFY(entries[0].split(QLatin1Char(' ')).first().toLongLong() > 0);
    }

    // A burst keeps the log whole: every request gets its line, in the order the
    // requests came, with unanswered ones among them where they belong.
    void logKeepsEveryRequestOfABurst()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("qdx"));
        const QString log = dir.filePath(QStringLiteral("requests.log"));
        QProcess p;
        p.start(simulator(), {QStringLiteral("--link"), link, QStringLiteral("--log"), log, QStringLiteral("--quiet")});
        QVERIFY(p.waitForStarted());
        Output out(p);
        QVERIFY(!out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("link ")); }).isEmpty());

        // The link is opened with plain POSIX calls. O_NONBLOCK lets a full line make write()
        // return at once instead of stalling the test, and cfmakeraw stops the terminal layer from
        // echoing or translating bytes.
        const int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios t{};
        QVERIFY(::tcgetattr(fd, &t) == 0);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);

        // Register r answers, register 300 is past the map and is refused,
        // address 9 is nobody. The requests go out as fast as the line takes
        // them; the replies are read only when the line is full.
        constexpr int kRequests = 20000;
        // One request in 1000 (i % 1000 == 999) goes to nobody at address 9. Multiples of 997 ask
        // for register 300, and the rest ask for register i % 200. So i = 0 and i = 997 ask for
        // 300, i = 999 gets no reply, and i = 250 reads register 50.
        const auto frameOf = [](int i) {
            if (i % 1000 == 999)
                return requestFrame(9, 3, 0, 1); // no reply
            return requestFrame(1, 3, quint16(i % 997 == 0 ? 300 : i % 200), 1);
        };
        // Refused requests still count as answered; only the address-9 requests are expected to
        // log "no reply".
        const auto answered = [](int i) { return i % 1000 != 999; };
        QByteArray burst;
        // 20000 frames of 8 bytes each make a burst of 160000 bytes.
        for (int i = 0; i < kRequests; ++i)
            burst += frameOf(i);
        qsizetype written = 0;
        QElapsedTimer clock;
        clock.start();
        char buf[4096];
        // The loop writes as much as the line takes. When write() takes nothing, it polls for up
        // to 100 ms and drains all pending replies, so the simulator's own output never fills up
        // and stops it reading. The whole burst must go out within 60 s.
        while (written < burst.size() && clock.elapsed() < 60000) {
            const ssize_t n = ::write(fd, burst.constData() + written, size_t(burst.size() - written));
            if (n > 0) {
                written += n;
                continue;
            }
            pollfd pfd{fd, POLLIN | POLLOUT, 0};
            ::poll(&pfd, 1, 100);
            while (::read(fd, buf, sizeof buf) > 0) {
            }
        }
        QCOMPARE(written, burst.size());
        // Replies are drained on every call, so the simulator can go on writing while QTRY polls
        // the newline count for up to 30 s.
        const auto logLines = [&] {
            while (::read(fd, buf, sizeof buf) > 0) {
            }
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
        };
        QTRY_COMPARE_WITH_TIMEOUT(logLines(), kRequests, 30000);
        ::close(fd);

        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Splitting after the final newline leaves one empty element at the end.
        QCOMPARE(lines.size() - 1, kRequests); // the last line ends with a newline too
        for (int i = 0; i < kRequests; ++i) {
            const QByteArray hex = hexBytes(frameOf(i)).toLatin1();
            // Line i must hold the hex of request i, which proves that the log keeps the order in
            // which requests came.
            QVERIFY2(lines[i].contains(hex), qPrintable(QStringLiteral("line %1: %2").arg(i).arg(lines[i])));
            QVERIFY2(lines[i].contains(answered(i) ? "answered" : "no reply"), lines[i].constData());
        }
    }

    void consoleAndEnding_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("SIGTERM") << "term";
        QTest::newRow("SIGINT") << "int";
        QTest::newRow("quit command") << "quit";
    }

    // Console commands go to standard input. param 2 200 sets parameter 2, which register 52 + 2 =
    // 54 shows as 200. fault silent stops replies until fault off.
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
        // Waiting for the console to report the fault ensures it is in effect before the port is
        // probed.
        QVERIFY(!out.waitFor([](const QString &l) { return l.contains(QLatin1String("faults: silent")); }).isEmpty());
        QSerialPort port;
        QVERIFY(openSerial(port, device));
        // While silent, the read of register 54 must go unanswered for 300 ms.
        QVERIFY(exchange(port, requestFrame(1, 3, 54, 1), 7, 300).isEmpty());
        p.write("fault off\nmains fail\nhelp\n");
        // The test waits for a line starting with "quit" after help. By then the fault off and
        // mains fail commands written before help have been handled.
        QVERIFY(!out.waitFor([](const QString &l) { return l.startsWith(QLatin1String("quit")); }).isEmpty());
        QCOMPARE(replyRegister(exchange(port, requestFrame(1, 3, 54, 1), 7), 0), quint16(200));
        QCOMPARE(replyRegister(exchange(port, requestFrame(1, 3, 0, 1), 7), 0), quint16(0)); // mains volts
        port.close();

        // All three endings must give a normal exit with code 0 and remove the link.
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

    // --listen: the first line is the port as a client names it; the console
    // tells who comes and goes, and a second client is turned away.
    void listensOnTheLoopback()
    {
        // --listen 0 asks for any free port. The port actually taken is read back from the printed
        // name.
        QProcess p;
        p.start(simulator(), {QStringLiteral("--listen"), QStringLiteral("0"), QStringLiteral("--framing"),
                              QStringLiteral("modbus-tcp")});
        QVERIFY(p.waitForStarted());
        Output out(p);
        const QString name = out.waitFor([](const QString &l) { return l.contains(QLatin1String("://")); });
        QVERIFY2(name.startsWith(QLatin1String("modbus-tcp://127.0.0.1:")), qPrintable(out.all()));
        // The port number is the text after the last ':' of the printed name.
        const quint16 port = quint16(name.mid(name.lastIndexOf(u':') + 1).toUInt());
        QTcpSocket first, second;
        first.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!out.waitFor([](const QString &l) { return l.endsWith(QLatin1String(" connected")); }).isEmpty());
        second.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!out.waitFor([](const QString &l) { return l.endsWith(QLatin1String("refused: one client at a time")); })
                     .isEmpty());
        // abort() drops the connection at once, which the console must report with a line ending
        // in " gone".
        first.abort();
        QVERIFY(!out.waitFor([](const QString &l) { return l.endsWith(QLatin1String(" gone")); }).isEmpty());
        p.write("quit\n");
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    void badOptionsAreRefused_data()
    {
        // Each row is either a bad value for one option or a combination of options that is not
        // allowed.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("model") << QStringList{QStringLiteral("--model"), QStringLiteral("X")};
        QTest::newRow("address 0") << QStringList{QStringLiteral("--address"), QStringLiteral("0")};
        QTest::newRow("address 255") << QStringList{QStringLiteral("--address"), QStringLiteral("255")};
        QTest::newRow("version") << QStringList{QStringLiteral("--software-version"), QStringLiteral("four")};
        QTest::newRow("version, older spelling") << QStringList{QStringLiteral("--version"), QStringLiteral("four")};
        QTest::newRow("listen port") << QStringList{QStringLiteral("--listen"), QStringLiteral("65536")};
        QTest::newRow("listen host") << QStringList{QStringLiteral("--listen"), QStringLiteral("gateway:502")};
        QTest::newRow("framing") << QStringList{QStringLiteral("--listen"), QStringLiteral("0"), QStringLiteral("--framing"),
                                                QStringLiteral("tcp")};
        QTest::newRow("framing without listen") << QStringList{QStringLiteral("--framing"), QStringLiteral("modbus-tcp")};
        QTest::newRow("link with listen") << QStringList{QStringLiteral("--listen"), QStringLiteral("0"), QStringLiteral("--link"),
                                                         QStringLiteral("x")};
    }

    void badOptionsAreRefused()
    {
        QFETCH(QStringList, args);
        QProcess p;
        // Standard input is at end from the start, as in serveThroughLinkUntilSigterm.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(simulator(), args);
        QVERIFY(p.waitForFinished(5000));
        // Every refused row must exit with code 2, print nothing on standard output, and explain
        // itself on standard error.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(!p.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQdxsim)
#include "tst_qdxsim.moc"
