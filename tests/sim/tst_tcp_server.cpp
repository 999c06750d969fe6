// The simulated controller behind a simulated gateway: qdxsim's TCP server in
// Modbus TCP and in RTU framing, one client at a time, its faults and its pace,
// talked to with a plain socket.
#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "sim/lib/controller.h"
#include "sim/lib/monotonic.h"
#include "sim/lib/tcp_server.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace qdx;
using namespace qdx::sim;

namespace {

QByteArray adu(quint16 id, const QByteArray &unitAndPdu)
{
    QByteArray b;
    b.append(char(id >> 8)).append(char(id & 0xFF)).append('\0').append('\0');
    b.append(char(unitAndPdu.size() >> 8)).append(char(unitAndPdu.size() & 0xFF));
    return b + unitAndPdu;
}

struct Served
{
    explicit Served(LineServer::Framing framing)
        : server(&controller, framing)
    {
        controller.setEngineRunning(false);
        listening = server.listen(QHostAddress::LocalHost, 0);
    }
    bool connect(QTcpSocket &s)
    {
        s.connectToHost(QHostAddress::LocalHost, server.port());
        return QTest::qWaitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    Controller controller;
    TcpServer server;
    bool listening = false;
};

// Sends `bytes` and collects what comes back until `expected` bytes are there
// or `ms` have passed.
QByteArray exchange(QTcpSocket &s, const QByteArray &bytes, int expected, int ms = 2000)
{
    s.write(bytes);
    QByteArray got;
    const bool all = QTest::qWaitFor([&] {
        got += s.readAll();
        return got.size() >= expected;
    }, ms);
    Q_UNUSED(all); // the caller compares what came
    return got + s.readAll();
}

} // namespace

class TstTcpServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each request answered under its own transaction id and unit id, two
    // requests in one segment and one cut in single bytes alike.
    void modbusTcpFraming()
    {
        Served s(LineServer::Framing::ModbusTcp);
        QVERIFY(s.listening);
        QCOMPARE(s.server.portName(), QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(s.server.port()));
        QTcpSocket c;
        QVERIFY(s.connect(c));
        s.controller.setParameter(99, 0x1234);
        // Register 151 holds parameter 99.
        QCOMPARE(exchange(c, adu(0x0102, QByteArray::fromHex("010300970001")), 11),
                 adu(0x0102, QByteArray::fromHex("0103021234")));

        // Register 50 is the software version, 4.5.
        const QByteArray joined = adu(7, QByteArray::fromHex("010300320001")) + adu(8, QByteArray::fromHex("010300970001"));
        QCOMPARE(exchange(c, joined, 22),
                 adu(7, QByteArray::fromHex("010302002D")) + adu(8, QByteArray::fromHex("0103021234")));

        const QByteArray write = adu(9, QByteArray::fromHex("0006000A04D2")); // unit 0: a write to slave 0
        c.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        for (char b : write) {
            c.write(QByteArray(1, b));
            c.flush();
            QVERIFY(QTest::qWaitFor([&] { return c.bytesToWrite() == 0; }, 1000));
        }
        QByteArray echo;
        QTRY_COMPARE((echo += c.readAll()), write);
        QCOMPARE(s.controller.parameter(10), quint16(1234));

        // A function the controller does not know: its exception, in the framing.
        QCOMPARE(exchange(c, adu(10, QByteArray::fromHex("010400000001")), 9), adu(10, QByteArray::fromHex("018401")));
    }

    // Modbus TCP has no check bytes: the wrong-CRC fault spoils the transaction
    // id; a short reply is a cut frame.
    void faultsInModbusTcp()
    {
        Served s(LineServer::Framing::ModbusTcp);
        QTcpSocket c;
        QVERIFY(s.connect(c));
        s.controller.setFaults(Faults().setWrongCrc());
        QCOMPARE(exchange(c, adu(0x1111, QByteArray::fromHex("010300320001")), 11),
                 adu(0x1111 ^ 0x5A5A, QByteArray::fromHex("010302002D")));
        s.controller.setFaults(Faults().setShortBy(3));
        QCOMPARE(exchange(c, adu(2, QByteArray::fromHex("010300320001")), 11, 300),
                 adu(2, QByteArray::fromHex("010302002D")).chopped(3));
    }

    // The hang-up fault closes the connection after so many bytes of a reply.
    void hangUpMidReply_data()
    {
        QTest::addColumn<LineServer::Framing>("framing");
        QTest::newRow("rtu") << LineServer::Framing::Rtu;
        QTest::newRow("modbus-tcp") << LineServer::Framing::ModbusTcp;
    }
    void hangUpMidReply()
    {
        QFETCH(LineServer::Framing, framing);
        Served s(framing);
        QTcpSocket c;
        QVERIFY(s.connect(c));
        QSignalSpy gone(&s.server, &TcpServer::clientGone);
        s.controller.setFaults(Faults().setHangUpAfter(4));
        const QByteArray request = framing == LineServer::Framing::Rtu ? Request{1, 3, 52, 100}.frame()
                                                                         : adu(1, QByteArray::fromHex("010300340064"));
        const QByteArray got = exchange(c, request, 205);
        QCOMPARE(got.size(), 4);
        QTRY_COMPARE(c.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(gone.size(), 1);
        QVERIFY(!s.server.hasClient());
    }

    // One client at a time, as ser2net: the second is let go without a byte;
    // once the first has gone, the next is served.
    void oneClientAtATime()
    {
        Served s(LineServer::Framing::Rtu);
        QSignalSpy refused(&s.server, &TcpServer::clientRefused);
        QTcpSocket first, second, third;
        QVERIFY(s.connect(first));
        QTRY_VERIFY(s.server.hasClient());
        second.connectToHost(QHostAddress::LocalHost, s.server.port());
        QTRY_COMPARE(refused.size(), 1);
        QTRY_COMPARE(second.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(second.readAll().isEmpty());
        QCOMPARE(exchange(first, Request{1, 3, 151, 1}.frame(), 7).size(), 7);

        first.disconnectFromHost();
        QTRY_VERIFY(!s.server.hasClient());
        QVERIFY(s.connect(third));
        QCOMPARE(exchange(third, Request{1, 3, 151, 1}.frame(), 7).size(), 7);
    }

    // A gateway answering at the serial line's speed: the Modbus TCP reply comes
    // whole, when its last byte would have come off the line.
    void pacedModbusTcpReplyComesWhole()
    {
        Served s(LineServer::Framing::ModbusTcp);
        s.server.setPace(true);
        QTcpSocket c;
        QVERIFY(s.connect(c));
        const double wireMs = (213 * kByteNs + kTurnaroundNs) / 1e6;
        QSignalSpy sent(&s.server, &LineServer::replySent);
        const qint64 before = monotonicNs();
        c.write(adu(1, QByteArray::fromHex("010300340064")));
        QByteArray first;
        QVERIFY(QTest::qWaitFor([&] { return c.bytesAvailable() > 0; }, 3000));
        first = c.readAll();
        const double ms = (monotonicNs() - before) / 1e6;
        QVERIFY2(ms >= wireMs - 0.5, qPrintable(QString::number(ms)));
        QCOMPARE(first.size(), 7 + 202); // all at once: header and unit id, function, count, 200 data bytes
        QCOMPARE(sent.size(), 1);
    }

    void listenAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("port only: the loopback") << "1502" << "127.0.0.1" << 1502;
        QTest::newRow("any free port") << "0" << "127.0.0.1" << 0;
        QTest::newRow("localhost") << "localhost:5020" << "127.0.0.1" << 5020;
        QTest::newRow("IPv6") << "[::1]:502" << "::1" << 502;
        QTest::newRow("all addresses") << "0.0.0.0:4001" << "0.0.0.0" << 4001;
        QTest::newRow("too big") << "70000" << "" << -1;
        QTest::newRow("IPv6 without brackets") << "::1:502" << "" << -1;
        QTest::newRow("a name") << "gateway:502" << "" << -1;
        QTest::newRow("nothing") << "" << "" << -1;
    }
    void listenAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QHostAddress h;
        quint16 p = 0;
        QString why;
        const bool ok = parseListenAddress(text, &h, &p, &why);
        QCOMPARE(ok, port >= 0);
        if (ok) {
            QCOMPARE(h.toString(), host);
            QCOMPARE(int(p), port);
        } else {
            QVERIFY(why.startsWith("--listen"));
        }
    }
};

QTEST_GUILESS_MAIN(TstTcpServer)
#include "tst_tcp_server.moc"
