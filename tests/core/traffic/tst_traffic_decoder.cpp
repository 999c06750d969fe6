// The traffic log's reading of frames: every request the tool sends, the
// replies a controller gives, and whatever else can come back.
#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "core/traffic/traffic_decoder.h"

#include <QTest>

using namespace qdx;

// Registers ExchangeOutcome as a metatype so it can serve as a QTest data column and be read back
// with QFETCH in replies().
Q_DECLARE_METATYPE(qdx::ExchangeOutcome)

namespace {

// Builds a request through Request::frame(). The rows rely on it yielding 8 bytes, check bytes
// included: the spoilt-request row flips index 7 and quotes the last two bytes of a fresh frame as
// the right ones.
QByteArray request(quint8 address, quint8 function, quint16 start, quint16 value)
{
    return Request{address, function, start, value}.frame();
}

// Takes its argument by value and returns the copy with Crc16::append applied, so a literal can be
// checked inline.
QByteArray withCheck(QByteArray bytes)
{
    Crc16::append(bytes);
    return bytes;
}

// A register read's reply carrying `values`, then zeros up to `count`.
QByteArray registers(quint8 address, int count, std::initializer_list<quint16> values)
{
    QByteArray r;
    // The header is the address, function 3 and byte count 2 * count. For count 52 that is 104
    // data bytes, and 3 + 104 + 2 = 109 bytes in all, the reply length expected for the live
    // request.
    r.append(char(address)).append(char(3)).append(char(2 * count));
    int n = 0;
    for (quint16 v : values) {
        // Each value goes in high byte first.
        r.append(char(v >> 8)).append(char(v & 0xFF));
        ++n;
    }
    // Pads the values not given with zero bytes, so the byte count stays correct.
    r.append(QByteArray(2 * (count - n), '\0'));
    return withCheck(r);
}

// Builds an 80-bit coil reply: function 1, byte count 10, then 3 + 10 + 2 = 15 bytes. Bit k is set
// in byte 3 + k / 8 at position k % 8, low bit first. For example, bit 65 lands in byte 11 with
// mask 0x02.
QByteArray bits(quint8 address, std::initializer_list<int> set)
{
    QByteArray r;
    r.append(char(address)).append(char(1)).append(char(10));
    r.append(QByteArray(10, '\0'));
    for (int k : set)
        r[3 + k / 8] = char(quint8(r[3 + k / 8]) | 1 << (k % 8));
    return withCheck(r);
}

// XORs the last byte with 0x5A so the check bytes stop matching while the length stays the same.
QByteArray spoilt(QByteArray bytes)
{
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
    return bytes;
}

} // namespace

// Data-driven checks of TrafficDecoder's static functions: describeRequest and replyLength per
// request frame, describeReply and judge per request–reply pair.
class TstTrafficDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected reply lengths follow 5 + 2 × quantity for register reads (52 → 109, 1 → 7, 29 →
    // 63, 100 → 205), and 5 + quantity / 8 for the 80 coils (→ 15). Single writes expect their
    // 8-byte echo.
    void requests_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<QString>("text");
        QTest::newRow("live registers") << request(1, 3, 0, 52) << 109
                                        << "slave 1 · read holding registers 0–51 (52)";
        QTest::newRow("status bits") << request(1, 1, 0, 80) << 15 << "slave 1 · read coils 0–79 (80)";
        QTest::newRow("probe") << request(7, 3, 151, 1) << 7 << "slave 7 · read holding registers 151–151 (1)";
        QTest::newRow("captions") << request(1, 3, 104, 29) << 63 << "slave 1 · read holding registers 104–132 (29)";
        QTest::newRow("configuration") << request(1, 3, 52, 100) << 205
                                       << "slave 1 · read holding registers 52–151 (100)";
        QTest::newRow("parameter write") << request(0, 6, 17, 300) << 8 << "slave 0 · write register 17 = 300";
        QTest::newRow("closing write") << request(0, 6, 154, 1) << 8 << "slave 0 · write register 154 = 1";
        QTest::newRow("remote command") << request(1, 5, 2, 0x00FF) << 8 << "slave 1 · write coil 2, value 00FF";
        // Function 16 gets no reply length (0) and only a bare function number in its text.
        QTest::newRow("other function") << request(1, 16, 0, 2) << 0 << "slave 1 · function 16";
        // Flipping the low bit of the second check byte spoils only the CRC. The frame is still
        // decoded, keeps reply length 109, and the text quotes the check bytes of the unspoilt
        // frame.
        QByteArray bad = request(1, 3, 0, 52);
        bad[7] = char(bad[7] ^ 1);
        QTest::newRow("spoilt request") << bad << 109
                                        << QStringLiteral("slave 1 · read holding registers 0–51 (52) · wrong check bytes (%1 expected)")
                                               .arg(hexBytes(request(1, 3, 0, 52).right(2)));
        // Three bytes are too few to hold a request, so the length is 0.
        QTest::newRow("not a frame") << QByteArray("\x01\x03\x00", 3) << 0 << "3 bytes, not a request frame";
    }
    void requests()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, replyLength);
        QFETCH(QString, text);
        QCOMPARE(TrafficDecoder::describeRequest(frame), text);
        QCOMPARE(TrafficDecoder::replyLength(frame), replyLength);
    }

    // The timedOut column feeds only judge. The well-formed, correctly checked replies below all
    // expect Foreign there, even when they do answer their request.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ExchangeOutcome>("outcome"); // for an exchange the link refused

        const QByteArray live = request(1, 3, 0, 52);
        // Ten values are given and 42 are zeros; the text lists the first eight and then an
        // ellipsis.
        const QByteArray liveReply = registers(1, 52, {228, 231, 229, 395, 0, 0, 500, 230, 0, 0});
        QTest::newRow("live registers")
            << live << liveReply << false << "slave 1 · 52 registers: 228, 231, 229, 395, 0, 0, 500, 230, … · check OK"
            << ExchangeOutcome::Foreign;
        QTest::newRow("probe") << request(1, 3, 151, 1) << registers(1, 1, {10}) << false
                               << "slave 1 · 1 register: 10 · check OK" << ExchangeOutcome::Foreign;
        QTest::newRow("status bits") << request(1, 1, 0, 80) << bits(1, {0, 6, 65, 72}) << false
                                     << "slave 1 · 80 bits · set: 0, 6, 65, 72 · check OK" << ExchangeOutcome::Foreign;
        QTest::newRow("no bit set") << request(1, 1, 0, 80) << bits(1, {}) << false
                                    << "slave 1 · 80 bits · none set · check OK" << ExchangeOutcome::Foreign;
        // A single-register write is answered by an echo of the request itself.
        QTest::newRow("write echo") << request(0, 6, 154, 1) << request(0, 6, 154, 1) << false
                                    << "slave 0 · echo: register 154 = 1 · check OK" << ExchangeOutcome::Foreign;
        // The echoed coil value FF00 is reported as received, not the 00FF that was asked for.
        QTest::newRow("coil echo") << request(1, 5, 0, 0x00FF) << request(1, 5, 0, 0xFF00) << false
                                   << "slave 1 · echo: coil 0, value FF00 · check OK" << ExchangeOutcome::Foreign;
        QTest::newRow("echo of another write") << request(0, 6, 154, 1) << request(0, 6, 153, 1) << false
                                               << "slave 0 · the echo of 153 = 1, not 154 = 1 · check OK"
                                               << ExchangeOutcome::Foreign;
        // The exception reply carries function 3 with its high bit set (0x83) and exception code
        // 02, making 5 bytes with its check.
        QTest::newRow("exception")
            << live << withCheck(QByteArray("\x01\x83\x02", 3)) << false
            << "slave 1 · exception 02, illegal data address" << ExchangeOutcome::Exception;
        // 70000 % 65536 = 4464 keeps the value inside the 16-bit field.
        QTest::newRow("exception to a write")
            << request(0, 6, 17, 70000 % 65536) << withCheck(QByteArray("\x00\x86\x03", 3)) << false
            << "slave 0 · exception 03, illegal data value" << ExchangeOutcome::Exception;
        // Bytes trailing a valid exception frame are counted in the text, and the outcome stays
        // Exception even though timedOut is true.
        QTest::newRow("exception, then noise")
            << live << withCheck(QByteArray("\x01\x83\x04", 3)) + "\x11\x22" << true
            << "slave 1 · exception 04, server device failure · 2 more bytes after it" << ExchangeOutcome::Exception;
        // A truncated reply counts as WrongLength even though the read timed out.
        QTest::newRow("short") << live << liveReply.left(50) << true << "50 of 109 bytes" << ExchangeOutcome::WrongLength;
        QTest::newRow("long") << live << liveReply + QByteArray(1, '\0') << false << "110 bytes, 109 expected"
                              << ExchangeOutcome::WrongLength;
        QTest::newRow("wrong check bytes")
            << live << spoilt(liveReply) << false
            << QStringLiteral("wrong check bytes (%1 expected)").arg(hexBytes(liveReply.right(2)))
            << ExchangeOutcome::WrongCheck;
        // An all-zero reply from slave 2 is named as answering another request.
        QTest::newRow("another slave") << live << registers(2, 52, {}) << false
                                       << "slave 2 · a reply to another request (slave 2, function 3) · check OK"
                                       << ExchangeOutcome::Foreign;
        QTest::newRow("bits for registers")
            << request(1, 3, 0, 5) << withCheck(QByteArray("\x01\x01\x0A", 3) + QByteArray(10, '\0')) << false
            << "slave 1 · a reply to another request (slave 1, function 1) · check OK" << ExchangeOutcome::Foreign;
        // The byte count says 2 but four data bytes follow. The 9 bytes still equal 5 + 2 × 2, so
        // the length is right and only the text flags the mismatch.
        QTest::newRow("wrong byte count")
            << request(1, 3, 0, 2) << withCheck(QByteArray("\x01\x03\x02\x00\x01\x00\x02", 7)) << false
            << "slave 1 · byte count 2 for 4 data bytes · check OK" << ExchangeOutcome::Foreign;
        // An empty reply is TimedOut only when timedOut is set, otherwise NotSent, and it is also
        // NotSent when no request was sent.
        QTest::newRow("nothing, timed out") << live << QByteArray() << true << "nothing" << ExchangeOutcome::TimedOut;
        QTest::newRow("nothing, port gone") << live << QByteArray() << false << "nothing" << ExchangeOutcome::NotSent;
        QTest::newRow("not sent") << QByteArray() << QByteArray() << false << "nothing" << ExchangeOutcome::NotSent;
    }
    void replies()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(bool, timedOut);
        QFETCH(QString, text);
        QFETCH(ExchangeOutcome, outcome);
        QCOMPARE(TrafficDecoder::describeReply(request, reply), text);
        QCOMPARE(TrafficDecoder::judge(request, reply, timedOut), outcome);
    }
};

// Runs without an application object, since every check compares strings and enum values.
QTEST_APPLESS_MAIN(TstTrafficDecoder)
#include "tst_traffic_decoder.moc"
