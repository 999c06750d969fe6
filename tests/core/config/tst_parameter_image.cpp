/*
 * Checks that ParameterImage builds a 313-byte image: a three-byte header, 154 unsigned 16-bit
 * parameters stored high byte first, and two trailing bytes. The image can come from two
 * controller replies, from a value array or from raw bytes, and is read back through bytes() and
 * value(). The same tests check that ParameterTable gives each parameter number its registers,
 * byte offset, spare flag, control, defaults, ranges and divisor, and decides which parameters are
 * sent on a write. The reply helpers give every parameter a different word, so a byte copied to
 * the wrong place changes what value() returns. Each slot builds its own images and tables, so the
 * tests share no state.
 */
#include "core/config/parameter_image.h"
#include "core/config/parameter_table.h"
#include "tests/support/control_guard.h"

#include <QSet>
#include <QTest>

using namespace qdx;

namespace {

// A first reply of 205 bytes: address, function, byte count, parameters 0..99 and
// two check bytes; a second reply of 113 bytes: header, parameters 100..153, check.
QByteArray firstReply(quint16 (*value)(int))
{
    // The header takes bytes 0..2 and parameter n's high byte lands at 3 + 2n, so parameter 99
    // ends at byte 202 and the check bytes follow at 203 and 204.
    QByteArray r(205, '\0');
    r[0] = char(7);
    r[1] = char(3);
    r[2] = char(200);
    for (int n = 0; n < 100; ++n) {
        // High byte first: a value of 0x0102 is stored as 0x01 followed by 0x02.
        r[3 + 2 * n] = char(value(n) >> 8);
        r[4 + 2 * n] = char(value(n) & 0xff);
    }
    r[203] = char(0xAB); // check bytes
    r[204] = char(0xCD);
    return r;
}

// The second reply's data also starts at offset 3, so parameter 100 + k sits at 3 + 2k there. Its
// 54 words fill bytes 3..110, and its check bytes take 111 and 112.
QByteArray secondReply(quint16 (*value)(int))
{
    QByteArray r(113, '\0');
    r[0] = char(7);
    r[1] = char(3);
    r[2] = char(108);
    for (int k = 0; k < 54; ++k) {
        r[3 + 2 * k] = char(value(100 + k) >> 8);
        r[4 + 2 * k] = char(value(100 + k) & 0xff);
    }
    r[111] = char(0x11);
    r[112] = char(0x22);
    return r;
}

quint16 distinct(int n)
{
    // For n = 1 this gives 258 (0x0102) and for n = 2 it gives 515 (0x0203); for n = 153 it gives
    // 39322, so no value wraps past 16 bits.
    return quint16(n * 257 + 1); // both bytes differ from parameter to parameter
}

} // namespace

class TestParameterImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void combinesTwoReplies()
    {
        // The first reply gives the header and parameters 0..99. The second reply's data bytes go
        // to image offset 203, where parameter 100 belongs at 3 + 2 × 100.
        const ParameterImage image = ParameterImage::combine(firstReply(distinct), secondReply(distinct));
        const QByteArray b = image.bytes();
        // 313 = 3 header bytes + 2 × 154 parameter bytes + 2 trailing bytes.
        QCOMPARE(b.size(), 313);
        QCOMPARE(quint8(b[0]), 7);
        QCOMPARE(quint8(b[1]), 3);
        QCOMPARE(quint8(b[2]), 200);
        // value(n) reads bytes 3 + 2n and 4 + 2n, high byte first, so every word of both replies
        // is checked.
        for (int n = 0; n < 154; ++n)
            QCOMPARE(image.value(n), distinct(n));
        // The first reply's check bytes are gone: 203 and 204 hold parameter 100.
        QCOMPARE(quint8(b[203]), quint8(distinct(100) >> 8));
        QCOMPARE(quint8(b[204]), quint8(distinct(100) & 0xff));
        // Parameter 153 is the last one; 311 and 312 stay 0 (the second check bytes are not copied).
        QCOMPARE(quint8(b[309]), quint8(distinct(153) >> 8));
        QCOMPARE(quint8(b[310]), quint8(distinct(153) & 0xff));
        QCOMPARE(int(b[311]), 0);
        QCOMPARE(int(b[312]), 0);
    }

    void shortRepliesNeverLeaveCheckBytes()
    {
        // Whatever the caller hands in, the image keeps its size and the first
        // reply's check bytes never become parameter 100.
        const ParameterImage image = ParameterImage::combine(firstReply(distinct), QByteArray(4, '\x55'));
        // The 4-byte second reply has a single data byte, at its index 3. That 0x55 lands on byte
        // 203, and byte 204 gets nothing, so it stays 0 instead of keeping the first reply's 0xCD.
        QCOMPARE(image.bytes().size(), 313);
        QCOMPARE(quint8(image.bytes()[203]), 0x55);
        QCOMPARE(int(image.bytes()[204]), 0);
        // Two empty replies still give a full-size image with every byte zero, header included.
        QCOMPARE(ParameterImage::combine({}, {}).bytes(), QByteArray(313, '\0'));
    }

    void valuesAreUnsignedHighByteFirst()
    {
        // The braces zero-initialise all 154 values, so only the three set below are non-zero.
        std::array<quint16, 154> values{};
        values[0] = 65535;
        values[50] = 32768;
        values[153] = 0x1234;
        const ParameterImage image = ParameterImage::fromValues(values);
        // 65535 and 32768 come back unchanged, which shows that words are read as unsigned, not
        // sign-extended.
        QCOMPARE(image.value(0), quint16(65535));
        QCOMPARE(image.value(50), quint16(32768));
        QCOMPARE(quint8(image.bytes()[309]), 0x12);
        QCOMPARE(quint8(image.bytes()[310]), 0x34);
        QCOMPARE(image.bytes().left(3), QByteArray(3, '\0')); // from a file
        // An index outside 0..153 reads as 0.
        QCOMPARE(image.value(-1), quint16(0));
        QCOMPARE(image.value(154), quint16(0));
        QCOMPARE(image.values(), values);
    }

    // The module type code is the low byte of parameter 99. In these rows, codes 0 and 10 read as
    // the AMF module and the other codes as auto start. Codes 0 and 1 belong to model 0, codes 10,
    // 11 and 12 to model 1, and code 21 to neither model.
    void modelCheckAndModuleType_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("kModel");
        QTest::addColumn<bool>("ueModel");
        QTest::addColumn<QString>("moduleType");
        QTest::newRow("0 K AMF") << 0 << true << false << "AMF Module";
        QTest::newRow("1 K auto start") << 1 << true << false << "Auto Start Module";
        QTest::newRow("10 U/E AMF") << 10 << false << true << "AMF Module";
        QTest::newRow("11 U/E auto start") << 11 << false << true << "Auto Start Module";
        QTest::newRow("12 any last digit") << 12 << false << true << "Auto Start Module";
        QTest::newRow("21 neither") << 21 << false << false << "Auto Start Module";
    }
    void modelCheckAndModuleType()
    {
        QFETCH(int, code);
        QFETCH(bool, kModel);
        QFETCH(bool, ueModel);
        QFETCH(QString, moduleType);
        // A default-constructed image is written to through setValue, with no reply involved.
        ParameterImage image;
        // Only the low byte counts: a high byte is never looked at.
        image.setValue(99, quint16(0x5500 | code));
        QCOMPARE(int(image.moduleTypeCode()), code);
        QCOMPARE(image.belongsToModel(0), kModel);
        QCOMPARE(image.belongsToModel(1), ueModel);
        QCOMPARE(image.moduleType().text(), moduleType);
        QCOMPARE(image.moduleType().isAutoStart(), moduleType == QLatin1String("Auto Start Module"));
    }

    void fromBytesTakesOnlyWholeImages()
    {
        QByteArray bytes(313, '\0');
        // Byte 202 = 3 + 2 × 99 + 1 is the low byte of parameter 99, which is where moduleTypeCode
        // reads.
        bytes[202] = char(11);
        QCOMPARE(ParameterImage::fromBytes(bytes).moduleTypeCode(), quint8(11));
        // 312 bytes is one short of a whole image, so fromBytes ignores the input and returns the
        // all-zero image.
        QCOMPARE(ParameterImage::fromBytes(bytes.left(312)).bytes(), QByteArray(313, '\0'));
    }

    void tableNumbersRegistersAndSpares()
    {
        // The expected spare numbers are 5, 45, 56, 57, 73, 78, 79, 84..98 and 100..105.
        const QSet<int> spares = [] {
            QSet<int> s{5, 45, 56, 57, 73, 78, 79};
            for (int n = 84; n <= 98; ++n)
                s.insert(n);
            for (int n = 100; n <= 105; ++n)
                s.insert(n);
            return s;
        }();
        for (const ParameterInfo &p : ParameterTable::all()) {
            // For example, parameter 10 is read from register 62, written to register 10, and has
            // its high byte at image offset 23.
            QCOMPARE(p.readRegister(), 52 + p.number);
            QCOMPARE(p.writeRegister(), p.number);
            QCOMPARE(p.highByte(), 3 + 2 * p.number);
            QCOMPARE(p.isSpare(), spares.contains(p.number));
            if (!p.isSpare())
                QVERIFY2(!p.control.isEmpty(), qPrintable(QString::number(p.number)));
            // mm runs over the two module models, and each model's default must lie inside that
            // model's own range.
            for (int mm : {0, 1}) {
                const int d = p.defaultFor(mm);
                QVERIFY2(d >= p.rangeFor(mm).min && d <= p.rangeFor(mm).max,
                         qPrintable(QStringLiteral("default of %1 outside its range").arg(p.number)));
            }
        }
        // These defaults match the type codes above: code 0 is the model 0 AMF module and code 10
        // is the model 1 AMF module.
        QCOMPARE(ParameterTable::at(99).defaultFor(0), quint16(0));
        QCOMPARE(ParameterTable::at(99).defaultFor(1), quint16(10));
        // Ranges depend on the model and can go either way: parameter 2 gets the larger maximum
        // under model 1, while parameter 75 gets it under model 0.
        QCOMPARE(ParameterTable::at(2).rangeFor(0).max, 360);
        QCOMPARE(ParameterTable::at(2).rangeFor(1).max, 620);
        QCOMPARE(ParameterTable::at(75).rangeFor(0).max, 6000);
        QCOMPARE(ParameterTable::at(75).rangeFor(1).max, 3000);
        QCOMPARE(ParameterTable::at(27).divisor(), 10);
        QCOMPARE(ParameterTable::at(106).divisor(), 10);
        QCOMPARE(ParameterTable::at(114).divisor(), 1);
        // A number with no table entry gives an entry whose number is -1.
        QCOMPARE(ParameterTable::at(200).number, -1);
    }

    // Plain and indexed control names each map to one parameter number; a control that belongs to
    // no parameter gives -1.
    void controlsFindTheirParameters_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("n");
        QTest::newRow("slider") << ctl::Gens_OV_HScroll << 23;
        QTest::newRow("indexed slider") << ctl::Load_Timers_HScroll(8) << 4;
        QTest::newRow("list") << ctl::Edit_DIn_Combo(2) << 62;
        QTest::newRow("setting address") << ctl::Soft_Addr_HScroll(1) << 71;
        QTest::newRow("crank box") << ctl::hide_Check(2) << 74;
        QTest::newRow("power-on option") << ctl::Option3 << 70;
        QTest::newRow("poles field") << ctl::Generator << 21;
        QTest::newRow("maintenance field") << ctl::RunText(5) << 50;
        QTest::newRow("module type") << ctl::Module_Option(1) << 99;
        QTest::newRow("unknown") << ctl::Label10 << -1;
    }
    void controlsFindTheirParameters()
    {
        QFETCH(QString, control);
        QFETCH(int, n);
        QCOMPARE(ParameterTable::numberOf(control), n);
    }

    // In these rows, whether a parameter is sent depends on its number, the model and the module
    // type. Parameter 0 is sent for AMF but not for auto start, and the spare and the calibration
    // entry are not sent.
    void parametersSentOnWrite_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("sent");
        QTest::newRow("mains delay AMF") << 0 << 0 << false << true;
        QTest::newRow("mains delay auto start") << 0 << 0 << true << false;
        QTest::newRow("mains over volts auto start") << 3 << 1 << true << false;
        QTest::newRow("transfer delay auto start") << 4 << 1 << true << true;
        QTest::newRow("spare") << 5 << 1 << false << false;
        QTest::newRow("sensor action K") << 43 << 0 << false << false;
        QTest::newRow("sensor action U/E") << 44 << 1 << false << true;
        QTest::newRow("calibration") << 90 << 1 << false << false;
        QTest::newRow("module type") << 99 << 0 << false << true;
        QTest::newRow("curve") << 153 << 0 << true << true;
    }
    void parametersSentOnWrite()
    {
        QFETCH(int, n);
        QFETCH(int, moduleModel);
        QFETCH(bool, autoStart);
        QFETCH(bool, sent);
        QCOMPARE(ParameterTable::sentOnWrite(n, moduleModel, autoStart ? ModuleType::autoStart() : ModuleType::amf()), sent);
    }
};

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestParameterImage)
#include "tst_parameter_image.moc"
