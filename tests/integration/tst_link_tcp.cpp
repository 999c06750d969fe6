// The link to a controller behind a network gateway: the simulated controller
// served on a loopback TCP port in RTU and in Modbus TCP framing, the
// connection's troubles (a refused port, a peer that swallows the handshake,
// one that closes in the middle of a reply, one that never answers), and the
// transaction rules that hold for every transport.
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/link/network_port_check.h"
#include "sim/lib/controller.h"
#include "sim/lib/tcp_server.h"
#include "tests/support/chunk_counter.h"
#include "tests/support/network_peers.h"
#include "tests/support/scripted_presenter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace qdx;
using Framing = sim::LineServer::Framing;

Q_DECLARE_METATYPE(qdx::sim::LineServer::Framing)

namespace {

// A controller behind a simulated gateway and a link to it.
struct Gateway
{
    explicit Gateway(Framing framing, const sim::Options &options = {})
        : controller(options)
        , server(&controller, framing)
    {
        controller.setEngineRunning(false);
        listening = server.listen(QHostAddress::LocalHost, 0);
        link.setPresenter(&presenter);
        link.setTimeoutSeconds(1);
    }

    bool open() { return listening && link.open(server.portName()).error == PortError::None; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    sim::Controller controller;
    sim::TcpServer server;
    Link link;
    test::ScriptedPresenter presenter;
    bool listening = false;
};

qint64 timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

void bothFramings()
{
    QTest::addColumn<Framing>("framing");
    QTest::newRow("rtu-tcp") << Framing::Rtu;
    QTest::newRow("modbus-tcp") << Framing::ModbusTcp;
}

} // namespace

class TstLinkTcp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The three transactions as over a serial line: a block read, a register
    // write acknowledged by its echo (to slave 0 as the configuration write
    // sends it), a remote command and the status bits.
    void transactionsOverBothFramings_data() { bothFramings(); }
    void transactionsOverBothFramings()
    {
        QFETCH(Framing, framing);
        Gateway g(framing, sim::Options{1, false, 7, 45, false});
        QVERIFY(g.open());
        QVERIFY(g.link.isNetwork());
        g.controller.setParameter(99, 11);
        QCOMPARE(g.link.Read(7, 3, 52, 100, 205), kSuccess);
        QCOMPARE(g.link.buffer().size(), 205);
        QCOMPARE(replyRegister(g.link.buffer(), 99), quint16(11));
        QCOMPARE(g.link.WriteConfig_Value(0, 6, 10, 1234), kSuccess);
        QCOMPARE(g.controller.parameter(10), quint16(1234));
        QCOMPARE(g.link.WriteConfig_Value(7, 5, 0, 0x00FF), kSuccess);
        QCOMPARE(g.link.Read(7, 1, 0, 80, 15), kSuccess);
        QCOMPARE(g.link.TypeCom_Normal(7), kSuccess);
        QCOMPARE(g.link.lastModuleTypeCode(), quint8(g.controller.parameter(99) & 0xFF)); // register 151
        QVERIFY(g.presenter.shown.isEmpty());

        // On the wire: Modbus TCP frames carry the transaction id and, as unit
        // id, the slave address (0 for the write to slave 0).
        const auto log = g.controller.requestLog();
        QCOMPARE(log.size(), 5);
        QCOMPARE(log[1].address, quint8(0));
        if (framing == Framing::ModbusTcp) {
            QCOMPARE(log[0].frame, QByteArray::fromHex("000100000006070300340064"));
            QCOMPARE(log[1].frame, QByteArray::fromHex("0002000000060006000A04D2"));
        } else {
            QCOMPARE(log[0].frame, Request({7, 3, 52, 100}).frame());
        }
    }

    // TCP may cut a reply into single bytes. The link waits for all of it and
    // is woken only where it can decide something (a refusal's length, the
    // reply's end), not once per byte; a refusal still ends the wait at once,
    // and a short reply the system held back is still told for what it is.
    void repliesInSingleBytes_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<sim::Faults>("faults");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("mostWakeUps");
        const sim::Faults bytes = sim::Faults().setChunks(1, 2);
        for (const Framing framing : {Framing::Rtu, Framing::ModbusTcp}) {
            const char *name = framing == Framing::Rtu ? "rtu-tcp" : "modbus-tcp";
            QTest::addRow("%s whole", name) << framing << bytes << QString() << 3;
            QTest::addRow("%s refused", name) << framing << sim::Faults(bytes).setException(2)
                                              << "exception 02, illegal data address" << 3;
        }
        // In Modbus TCP a reply cut short is a header promising more than comes.
        QTest::newRow("rtu-tcp short") << Framing::Rtu << sim::Faults(bytes).setShortBy(9)
                                       << "100 of 109 bytes came back within 1 s" << 3;
    }
    void repliesInSingleBytes()
    {
        QFETCH(Framing, framing);
        QFETCH(sim::Faults, faults);
        QFETCH(QString, says);
        QFETCH(int, mostWakeUps);
        Gateway g(framing);
        QVERIFY(g.open());
        test::ChunkCounter chunks;
        g.link.setObserver(&chunks);
        g.controller.setFaults(faults);
        const bool whole = says.isEmpty();
        qint16 result = 0;
        const qint64 ms = timed([&] { result = g.link.Read(1, 3, 0, 52, 109); });
        QCOMPARE(result, whole ? kSuccess : kFailure);
        QCOMPARE(g.link.lastFailure(), says);
        if (whole) {
            QCOMPARE(g.link.buffer().size(), 109);
            QVERIFY(g.controller.requestLog().last().reply.size() > 100);
        }
        QVERIFY2(chunks.awaited <= mostWakeUps, qPrintable(QString::number(chunks.awaited)));
        QVERIFY2(says.contains("came back within") == (ms >= 950), qPrintable(QString::number(ms)));
    }

    // A peer that closes in the middle of a reply: the transaction fails at
    // once, saying so and how much came; the next one connects again.
    void connectionClosedMidReply_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<int>("came");
        QTest::newRow("rtu-tcp") << Framing::Rtu << 20;
        // 20 bytes on the wire: the header with the unit id, then 13 bytes of
        // the function and data: 14 bytes of the serial reply.
        QTest::newRow("modbus-tcp") << Framing::ModbusTcp << 14;
    }
    void connectionClosedMidReply()
    {
        QFETCH(Framing, framing);
        QFETCH(int, came);
        Gateway g(framing);
        QVERIFY(g.open());
        QSignalSpy lost(&g.link, &Link::connectionLost);
        g.controller.setFaults(sim::Faults().setHangUpAfter(20));
        qint16 result = 1;
        const qint64 ms = timed([&] { result = g.link.Read(1, 3, 52, 100, 205); });
        QCOMPARE(result, kFailure);
        QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
        QCOMPARE(g.link.lastFailure(),
                 QString("%1 closed the connection after %2 of 205 bytes came back").arg(g.address()).arg(came));
        QCOMPARE(lost.size(), 1);
        QVERIFY(g.link.isOpen());

        g.controller.clearFaults();
        QCOMPARE(g.link.Read(1, 3, 52, 100, 205), kSuccess);
        QCOMPARE(g.link.connectAttempts(), 2);
    }

    // A peer that takes the connection and never answers: that is "no answer",
    // after the reply time-out.
    void acceptedButNeverAnswered_data() { bothFramings(); }
    void acceptedButNeverAnswered()
    {
        QFETCH(Framing, framing);
        Gateway g(framing);
        QVERIFY(g.open());
        g.controller.setFaults(sim::Faults().setSilent());
        qint16 result = 1;
        const qint64 ms = timed([&] { result = g.link.Read(1, 3, 151, 1, 7); });
        QCOMPARE(result, kFailure);
        QVERIFY2(ms >= 950 && ms < 2500, qPrintable(QString::number(ms)));
        QCOMPARE(g.link.lastFailure(), QString("no answer within 1 s"));
    }

    // Connecting is not answering. A refused port is said at once; while the
    // gateway keeps refusing, attempts wait longer and longer, and the
    // transactions in between fail at once without one.
    void refusedPortAndGrowingPause()
    {
        Gateway g(Framing::ModbusTcp);
        QVERIFY(g.open());
        const quint16 port = g.server.port();
        QSignalSpy lost(&g.link, &Link::connectionLost);
        g.server.close(); // the gateway goes: the connection drops, the port refuses
        QVERIFY(lost.wait(2000));
        const QString refused = QStringLiteral("127.0.0.1:%1 refused the connection").arg(port);

        qint64 ms = timed([&] { QCOMPARE(g.link.Read(1, 3, 151, 1, 7), kFailure); });
        QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
        QCOMPARE(g.link.lastFailure(), refused + "; next attempt in 1 s");
        QCOMPARE(g.link.connectAttempts(), 2);

        ms = timed([&] { QCOMPARE(g.link.Read(1, 3, 151, 1, 7), kFailure); });
        QVERIFY2(ms < 100, qPrintable(QString::number(ms)));
        QCOMPARE(g.link.connectAttempts(), 2); // no attempt during the pause
        QVERIFY2(g.link.lastFailure().startsWith(refused + "; next attempt in "), qPrintable(g.link.lastFailure()));

        // After the pause the next transaction tries again, and the pause grows.
        QTRY_VERIFY_WITH_TIMEOUT((g.link.Read(1, 3, 151, 1, 7), g.link.connectAttempts() == 3), 3000);
        QCOMPARE(g.link.lastFailure(), refused + "; next attempt in 2 s");

        // The gateway is back: once the pause is over the link gets through.
        QVERIFY(g.server.listen(QHostAddress::LocalHost, port));
        QTRY_VERIFY_WITH_TIMEOUT(g.link.Read(1, 3, 151, 1, 7) == kSuccess, 5000);
        QCOMPARE(g.link.connectAttempts(), 4);
        QCOMPARE(g.link.lastFailure(), QString());

        // Opening a refused port fails at once, with the reason.
        Link other;
        PortStatus status;
        ms = timed([&] { status = other.open(QStringLiteral("rtu-tcp://127.0.0.1:%1").arg(test::freeLoopbackPort())); });
        QCOMPARE(status.error, PortError::Refused);
        QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
        QVERIFY(!other.isOpen());
    }

    // A gateway that swallows the handshake: the connect time-out ends the
    // wait, the window's events keep coming meanwhile, and it is not "no answer".
    void connectTimeOut()
    {
        test::StuckListener stuck;
        QVERIFY(stuck.port());
        Link link;
        link.setConnectTimeoutSeconds(0.4);
        link.setTimeoutSeconds(5);
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        PortStatus status;
        const qint64 ms = timed([&] { status = link.open(QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(stuck.port())); });
        QCOMPARE(status.error, PortError::ConnectTimeout);
        QVERIFY2(ms >= 390 && ms < 1500, qPrintable(QString::number(ms)));
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(describeConnectFailure(QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(stuck.port()), status),
                 QStringLiteral("127.0.0.1:%1 did not take the connection within 0.4 s").arg(stuck.port()));
    }

    // The gateway answers for the module it cannot reach: named as the
    // gateway's answer, at once.
    void gatewayExceptions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("0A") << 10 << "the gateway could not reach the module (exception 0A, gateway path unavailable)";
        QTest::newRow("0B") << 11
                            << "the gateway could not reach the module (exception 0B, gateway target device failed to respond)";
    }
    void gatewayExceptions()
    {
        QFETCH(int, code);
        QFETCH(QString, says);
        Gateway g(Framing::ModbusTcp);
        QVERIFY(g.open());
        g.controller.setFaults(sim::Faults().setException(quint8(code)));
        qint64 ms = timed([&] { QCOMPARE(g.link.Read(1, 3, 0, 52, 109), kFailure); });
        QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
        QCOMPARE(g.link.lastFailure(), says);
    }

    // Over Modbus TCP a reply belongs to its request by its transaction id: the
    // late reply to a request that timed out comes while the next one waits,
    // is as long as the awaited one, and is still never taken.
    void lateReplyIsNeverTaken()
    {
        Gateway g(Framing::ModbusTcp);
        QVERIFY(g.open());
        g.link.setTimeoutSeconds(0.5);
        g.controller.setFaults(sim::Faults().setDelayMs(700));
        QCOMPARE(g.link.Read(1, 3, 151, 1, 7), kFailure); // the module type, late
        g.controller.clearFaults();
        QCOMPARE(g.link.Read(1, 3, 50, 1, 7), kSuccess); // the software version
        QCOMPARE(replyRegister(g.link.buffer(), 0), quint16(45));
        QCOMPARE(g.link.discardedBytes(), 7 + 4);

        // Only a reply with another id: no answer, and what came is told.
        g.controller.setFaults(sim::Faults().setWrongCrc());
        QCOMPARE(g.link.Read(1, 3, 50, 1, 7), kFailure);
        QCOMPARE(g.link.lastFailure(), QString("no answer within 0.5 s, only a late reply to an earlier request (thrown away)"));
    }

    // A connection that the gateway drops while nothing is asked is made again
    // by the next transaction.
    void droppedWhileIdle()
    {
        Gateway g(Framing::Rtu);
        QVERIFY(g.open());
        QSignalSpy lost(&g.link, &Link::connectionLost);
        g.server.dropClient();
        QVERIFY(lost.wait(2000));
        QCOMPARE(lost.first().first().toString(), g.address() + " closed the connection");
        QCOMPARE(g.link.Read(1, 3, 151, 1, 7), kSuccess);
        QCOMPARE(g.link.connectAttempts(), 2);
    }

    // The port list's check: started without holding up the caller, finished
    // with the state.
    void portCheck()
    {
        Gateway g(Framing::Rtu);
        QVERIFY(g.listening);
        test::StuckListener stuck;
        QVERIFY(stuck.port());
        const struct
        {
            quint16 port;
            PortError error;
        } cases[] = {{g.server.port(), PortError::None},
                     {test::freeLoopbackPort(), PortError::Refused},
                     {stuck.port(), PortError::ConnectTimeout}};
        for (const auto &c : cases) {
            NetworkPortCheck check;
            QSignalSpy finished(&check, &NetworkPortCheck::finished);
            const qint64 ms = timed([&] { check.start(*PortAddress::parse(QStringLiteral("rtu-tcp://127.0.0.1:%1").arg(c.port)), 300); });
            QVERIFY2(ms < 100, qPrintable(QString::number(ms)));
            QVERIFY(finished.wait(2000));
            QCOMPARE(finished.first().first().value<PortStatus>().error, c.error);
        }
        // Nothing was sent on the way.
        QVERIFY(g.controller.requestLog().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstLinkTcp)
#include "tst_link_tcp.moc"
