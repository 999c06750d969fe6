// Check codes, request frames and the count encoding.
#include "core/link/crc16.h"
#include "core/link/frame.h"

#include <QTest>

using namespace qdx;

class TstFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkCodeOfText()
    {
        // Nine ASCII digits are the usual check text for CRC-16/MODBUS, whose check value is
        // 0x4B37; of() returns the whole code as one 16-bit number.
        QCOMPARE(Crc16::of("123456789"), quint16(0x4B37));
        // Fed through add(), the same text leaves the code split over VH and VL, with VH holding
        // the high byte 0x4B and VL the low byte 0x37.
        Crc16 crc;
        crc.add("123456789");
        QCOMPARE(crc.VH, quint8(0x4B));
        QCOMPARE(crc.VL, quint8(0x37));
    }

    // The register view and the byte-pair view agree bit for bit.
    void bitwiseMatchesRegisterForm()
    {
        // Each of the 256 seeds makes a buffer of 1 to 40 bytes (1 + seed % 40), so both length
        // and content vary; seed 41, for example, gives 2 bytes.
        for (int seed = 0; seed < 256; ++seed) {
            QByteArray data;
            for (int i = 0; i < 1 + seed % 40; ++i)
                data.append(char((seed * 31 + i * 17) & 0xFF));
            // Reference form: start at 0xFFFF, XOR each byte into the low end, then shift right
            // eight times, XORing in 0xA001 whenever the bit shifted out was 1.
            quint16 r = 0xFFFF;
            for (char c : data) {
                r ^= quint8(c);
                for (int b = 0; b < 8; ++b)
                    r = (r & 1) ? quint16((r >> 1) ^ 0xA001) : quint16(r >> 1);
            }
            QCOMPARE(Crc16::of(data), r);
        }
    }

    void requestFrames_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("wire");
        // Address 1, function 3, start 52 (0x0034) and value 100 (0x0064) give 01 03 00 34 00 64,
        // followed by the check's low byte 05 and high byte EF.
        QTest::newRow("first configuration block") << 1 << 3 << 52 << 100 << QByteArray::fromHex("01030034006405EF");
        QTest::newRow("closing write") << 0 << 6 << 154 << 1 << QByteArray::fromHex("0006009A000169F4");
        // An empty wire column means only the size, the check and the round trip are tested;
        // 0xFFFF is the encoded form of a read count of -1.
        QTest::newRow("count -1") << 1 << 3 << 0 << 0xFFFF << QByteArray();
        QTest::newRow("remote start coil") << 1 << 5 << 0 << 0x00FF << QByteArray();
    }
    void requestFrames()
    {
        QFETCH(int, address);
        QFETCH(int, function);
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(QByteArray, wire);
        const Request r{quint8(address), quint8(function), quint16(start), quint16(value)};
        const QByteArray frame = r.frame();
        // Eight bytes: address and function, then start and value as two bytes each with the high
        // byte first, then the two check bytes.
        QCOMPARE(frame.size(), 8);
        if (!wire.isEmpty())
            QCOMPARE(frame, wire);
        QVERIFY(Crc16::check(frame));
        // Parsing the frame must give back all four fields unchanged.
        const auto back = Request::parse(frame);
        QVERIFY(back.has_value());
        QCOMPARE(back->address, quint8(address));
        QCOMPARE(back->function, quint8(function));
        QCOMPARE(back->start, quint16(start));
        QCOMPARE(back->countOrValue, quint16(value));
    }

    void countEncoding_data()
    {
        QTest::addColumn<qint32>("count");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("encoded"); // -1: cannot be sent
        // Read counts take -32768 to 65535; a negative count goes out as its 16-bit two's
        // complement, so -200 becomes 65536 - 200 = 65336 = 0xFF38.
        QTest::newRow("read 100") << 100 << true << 100;
        QTest::newRow("read 65535") << 65535 << true << 0xFFFF;
        QTest::newRow("read -1") << -1 << true << 0xFFFF;
        QTest::newRow("read -200") << -200 << true << 0xFF38;
        QTest::newRow("read -32768") << -32768 << true << 0x8000;
        QTest::newRow("read -32769") << -32769 << true << -1;
        QTest::newRow("read 65536") << 65536 << true << -1;
        // Write values take only 0 to 65535, so -1, which is accepted as a read count, has no
        // write encoding.
        QTest::newRow("write 0") << 0 << false << 0;
        QTest::newRow("write 65535") << 65535 << false << 0xFFFF;
        QTest::newRow("write -1") << -1 << false << -1;
        QTest::newRow("write 65536") << 65536 << false << -1;
    }
    void countEncoding()
    {
        QFETCH(qint32, count);
        QFETCH(bool, read);
        QFETCH(int, encoded);
        // Both encoders return an optional that is empty when the number cannot be sent.
        const auto got = read ? encodeReadCount(count) : encodeWriteValue(count);
        if (encoded < 0) {
            QVERIFY(!got.has_value());
        } else {
            QVERIFY(got.has_value());
            QCOMPARE(int(*got), encoded);
        }
    }

    // The check covers every byte but the last two, whatever the length.
    void responseCheck_data()
    {
        QTest::addColumn<int>("length");
        for (int n : {7, 8, 15, 35, 63, 109, 113, 205})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void responseCheck()
    {
        QFETCH(int, length);
        // The buffer holds length - 2 data bytes, and append() adds the two check bytes to reach
        // length.
        QByteArray reply(length - 2, '\0');
        for (int i = 0; i < reply.size(); ++i)
            reply[i] = char(i * 7 + length);
        Crc16::append(reply);
        QVERIFY(Crc16::check(reply));

        QByteArray swapped = reply;
        std::swap(swapped[length - 1], swapped[length - 2]);
        // When the last two bytes are equal the swap changes nothing and the check must still
        // pass, so the assertion is skipped; otherwise the swapped frame must fail, which shows
        // that the order of the two check bytes matters.
        if (swapped != reply)
            QVERIFY(!Crc16::check(swapped));

        QByteArray flipped = reply;
        // This flips bit 4 of the middle byte. For every listed length, length / 2 is below length
        // - 2, so the flipped byte is always data; for length 7, index 3 lies among data indices 0
        // to 4.
        flipped[length / 2] = char(flipped[length / 2] ^ 0x10);
        QVERIFY(!Crc16::check(flipped));
    }

    // Without a reset the previous frame's code would leak into the next.
    void resetMatters()
    {
        Crc16 crc;
        crc.add(QByteArray::fromHex("010300340064"));
        // The first frame's code matches the 05 EF ending of the first request frame, with the low
        // byte VL going on the wire first.
        QCOMPARE(crc.VL, quint8(0x05));
        QCOMPARE(crc.VH, quint8(0xEF));
        // Without reset(), this add continues from the first frame's state, so at least one byte
        // of the result differs from the second frame's 69 F4.
        crc.add(QByteArray::fromHex("0006009A0001"));
        QVERIFY(crc.VL != 0x69 || crc.VH != 0xF4);
        crc.reset();
        crc.add(QByteArray::fromHex("0006009A0001"));
        QCOMPARE(crc.VL, quint8(0x69));
        QCOMPARE(crc.VH, quint8(0xF4));
    }

    void replyDecoding()
    {
        const QByteArray reply = QByteArray::fromHex("010304FF380407");
        // Byte 2 (04) is the byte count; register 0 is bytes 3 and 4 (FF 38), and register 1 is
        // bytes 5 and 6 (04 07).
        QCOMPARE(replyRegister(reply, 0), quint16(0xFF38));
        // Read as signed, 0xFF38 is -200, the same value the read count encoding turns into
        // 0xFF38.
        QCOMPARE(qint16(replyRegister(reply, 0)), qint16(-200));
        QCOMPARE(replyRegister(reply, 1), quint16(0x0407));
        QCOMPARE(replyRegister(reply, 2), quint16(0)); // beyond the reply
        // Two data bytes follow the byte count 02: 0x81 holds bits 0 to 7 and 0x40 holds bits 8 to
        // 15, least significant bit first.
        const QByteArray bits = QByteArray::fromHex("01010281" "40");
        QVERIFY(replyBit(bits, 0));
        QVERIFY(!replyBit(bits, 1));
        // 0x81 sets bits 0 and 7; 0x40 is bit 6 of the second byte, so bit 8 + 6 = 14 is set; bit
        // 99 lies past the data and reads as false.
        QVERIFY(replyBit(bits, 7));
        QVERIFY(replyBit(bits, 14));
        QVERIFY(!replyBit(bits, 99));
    }
};

QTEST_GUILESS_MAIN(TstFrames)
#include "tst_frames.moc"
