/*
 * Checks LiveBlock and StatusBits, which decode Modbus replies built by test::replyFrame. A
 * holding-register reply becomes kRegisters 16-bit values read high byte first. Those values are
 * read back one by one, as low bytes, as two-register counters or as fixed-point text. A coil
 * reply becomes status bits numbered from 0, and a reply cut short gives no value at all.
 */
#include "core/supervision/live_block.h"
#include "tests/support/frames.h"

#include <QTest>

using namespace qdx;

namespace {

// Packs each register high byte first as the data of a read-holding-registers reply from unit 1.
QByteArray registerReply(const std::array<quint16, LiveBlock::kRegisters> &regs)
{
    QByteArray data;
    for (quint16 v : regs)
        data.append(char(v >> 8)).append(char(v & 0xFF));
    return test::replyFrame(1, ReadHoldingRegisters, data);
}

} // namespace

class TstLiveBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registersFromReply()
    {
        std::array<quint16, LiveBlock::kRegisters> regs{};
        regs[0] = 231;
        regs[29] = 85;
        regs[42] = 123;
        regs[43] = 4567;
        regs[51] = 65535;
        const auto block = LiveBlock::fromReply(registerReply(regs));
        QVERIFY(block);
        QCOMPARE(block->reg(0), quint16(231));
        QCOMPARE(block->reg(51), quint16(65535));
        QCOMPARE(block->integerText(51), QStringLiteral("65535")); // no sign on any register
        // Registers 42 and 43 join in decimal, not in binary: 123 * 10000 + 4567 = 1234567.
        QCOMPARE(block->splitCounter(42), quint32(1234567));
        QCOMPARE(block->hundredthsText(29), QStringLiteral("0.85"));
        // Indices outside the block read as 0 instead of failing.
        QCOMPARE(block->reg(52), quint16(0));
        QCOMPARE(block->reg(-1), quint16(0));

        QVERIFY(!LiveBlock::fromReply(registerReply(regs).left(108)));
    }

    void scaledTexts_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // scaledText places the point decimals digits from the right and pads with zeros: 5 with 1
        // gives 0.5, 7 with 2 gives 0.07.
        QTest::newRow("battery") << 276u << 1 << "27.6";
        QTest::newRow("below one") << 5u << 1 << "0.5";
        QTest::newRow("zero") << 0u << 1 << "0.0";
        QTest::newRow("power factor") << 85u << 2 << "0.85";
        QTest::newRow("pf one") << 100u << 2 << "1.00";
        QTest::newRow("pf small") << 7u << 2 << "0.07";
        QTest::newRow("largest") << 65535u << 1 << "6553.5";
        QTest::newRow("integer") << 42u << 0 << "42";
    }
    void scaledTexts()
    {
        QFETCH(quint32, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(LiveBlock::scaledText(value, decimals), text);
    }

    void lowByteIgnoresHighByte()
    {
        std::array<quint16, LiveBlock::kRegisters> regs{};
        regs[34] = 0x0107;
        QCOMPARE(LiveBlock::fromRegisters(regs).lowByte(34), quint8(7));
    }

    void statusBitsFromReply()
    {
        QByteArray data(10, '\0');
        // Coils are packed low bit first: bit 0 of byte 0 is status bit 0, and the top bit of byte
        // 9 is status bit 79.
        data[0] = char(0x01); // bit 0
        data[9] = char(0x80); // bit 79
        const QByteArray reply = test::replyFrame(1, ReadCoils, data);
        const auto bits = StatusBits::fromReply(reply);
        QVERIFY(bits);
        QVERIFY(bits->bit(0));
        QVERIFY(!bits->bit(1));
        QVERIFY(bits->bit(79));
        QVERIFY(!bits->bit(80));
        QCOMPARE(*bits, StatusBits::fromBits({0, 79}));
        QVERIFY(!StatusBits::fromReply(reply.left(14)));

        StatusBits b = StatusBits::fromBits({12});
        b.setBit(12, false);
        QCOMPARE(b, StatusBits());
    }
};

// No application object is made, as nothing in these tests uses signals or an event loop.
QTEST_APPLESS_MAIN(TstLiveBlock)
#include "tst_live_block.moc"
