// Modbus TCP framing: requests with transaction ids, replies cut out of the
// byte stream however it is split or joined, and replies to other requests
// thrown away.
#include "core/link/crc16.h"
#include "core/link/modbus_tcp_framer.h"
#include "core/link/reply_check.h"

#include <QTest>

using namespace qdx;

namespace {

// A Modbus TCP reply: header with `id`, then unit id and PDU.
QByteArray tcpReply(quint16 id, const QByteArray &unitAndPdu)
{
    QByteArray b;
    b.append(char(id >> 8)).append(char(id & 0xFF));
    b.append('\0').append('\0');
    b.append(char(unitAndPdu.size() >> 8)).append(char(unitAndPdu.size() & 0xFF));
    return b + unitAndPdu;
}

QByteArray serial(const QByteArray &unitAndPdu)
{
    QByteArray b = unitAndPdu;
    Crc16::append(b);
    return b;
}

const QByteArray kTypeReply = QByteArray::fromHex("0103020A0C"); // slave 1, register 151 = 0x0A0C

} // namespace

class TstModbusTcpFramer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestCarriesIdAndUnit()
    {
        ModbusTcpFramer f;
        QCOMPARE(f.request({1, 3, 52, 100}), QByteArray::fromHex("000100000006010300340064"));
        // The next request gets the next id; a write to slave 0 goes to unit 0.
        QCOMPARE(f.request({0, 6, 154, 1}), QByteArray::fromHex("0002000000060006009A0001"));
        QCOMPARE(f.transactionId(), quint16(2));
    }

    // However the connection cuts the reply, the same serial frame comes out,
    // check bytes made at the end.
    void reassemblesSplitReplies_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("whole") << 1000;
        QTest::newRow("single bytes") << 1;
        QTest::newRow("header split") << 4;
    }
    void reassemblesSplitReplies()
    {
        QFETCH(int, piece);
        ModbusTcpFramer f;
        f.request({1, 3, 151, 1});
        const QByteArray wire = tcpReply(1, kTypeReply);
        QByteArray got;
        for (int at = 0; at < wire.size(); at += piece) {
            const auto fed = f.feed(QByteArrayView(wire).sliced(at, qMin<qsizetype>(piece, wire.size() - at)));
            QVERIFY(fed.stale.isEmpty());
            got += fed.reply;
        }
        QCOMPARE(got, serial(kTypeReply));
        QVERIFY(checkReply({1, 3, 151, 1}, got).ok());
        QCOMPARE(f.pending(), 0);
    }

    // A late reply to an earlier request, joined in one segment with the
    // awaited one, is thrown away whole; only the awaited one is handed on.
    void lateReplyIsThrownAway()
    {
        ModbusTcpFramer f;
        f.request({1, 3, 151, 1}); // id 1: timed out
        f.request({1, 3, 50, 1});  // id 2: awaited
        const QByteArray late = tcpReply(1, kTypeReply);
        const QByteArray own = tcpReply(2, QByteArray::fromHex("010302002D"));
        const auto fed = f.feed(late + own);
        QCOMPARE(fed.stale, late);
        QCOMPARE(fed.reply, serial(QByteArray::fromHex("010302002D")));
        QCOMPARE(f.staleReplies(), 1);
        // The same id again, once answered, is no longer awaited.
        const auto again = f.feed(own);
        QCOMPARE(again.stale, own);
        QVERIFY(again.reply.isEmpty());
    }

    // A reply half-way through when the request is given up: the rest of it is
    // thrown away as it comes, and the stream keeps its bearings.
    void restOfAGivenUpReplyIsThrownAway()
    {
        ModbusTcpFramer f;
        f.request({1, 3, 151, 1});
        const QByteArray wire = tcpReply(1, kTypeReply);
        QCOMPARE(f.feed(wire.first(9)).reply, QByteArray::fromHex("010302"));
        f.forgetRequest();
        f.request({1, 3, 151, 1});
        const QByteArray next = tcpReply(2, kTypeReply);
        const auto fed = f.feed(wire.sliced(9) + next);
        QCOMPARE(fed.stale, wire.sliced(9));
        QCOMPARE(fed.reply, serial(kTypeReply));
    }

    // A gateway's exception comes out as the serial exception frame, which
    // ends the wait.
    void exceptionReply()
    {
        ModbusTcpFramer f;
        f.request({7, 3, 0, 52});
        const auto fed = f.feed(tcpReply(1, QByteArray::fromHex("07830B")));
        QVERIFY(isExceptionReply({7, 3, 0, 52}, fed.reply));
        QCOMPARE(describeReply(checkReply({7, 3, 0, 52}, fed.reply)),
                 QString("the gateway could not reach the module (exception 0B, gateway target device failed to respond)"));
    }

    // Bytes that are no Modbus TCP header are handed on as they stand (so that
    // the link can say what came) and the framer asks for a fresh connection.
    void garbageLosesTrack_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("protocol 1") << QByteArray::fromHex("00010001000501030200");
        QTest::newRow("length 0") << QByteArray::fromHex("00010000000001");
        QTest::newRow("length 300") << QByteArray::fromHex("00010000012C01");
    }
    void garbageLosesTrack()
    {
        QFETCH(QByteArray, wire);
        ModbusTcpFramer f;
        f.request({1, 3, 0, 1});
        const auto fed = f.feed(wire);
        QCOMPARE(fed.reply, wire);
        QVERIFY(f.lostTrack());
        f.reset();
        QVERIFY(!f.lostTrack());
    }
};

QTEST_GUILESS_MAIN(TstModbusTcpFramer)
#include "tst_modbus_tcp_framer.moc"
