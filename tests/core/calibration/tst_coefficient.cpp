// The calibration's arithmetic: channels, pending command codes, coefficients
// from their reply, and the new coefficient of a channel.
#include "core/calibration/calibration_channels.h"
#include "core/calibration/coefficient.h"
#include "core/link/crc16.h"

#include <QTest>

using namespace qdx;

Q_DECLARE_METATYPE(qdx::CoefficientOutcome)

namespace {

// Builds a reply of three header bytes 1, 3 and 30 (30 being 15 registers × 2), then 15 big-endian
// registers and a CRC; registers missing from the list are 0, because QList::value gives a default
// for an index past the end.
QByteArray coefficientReply(const QList<quint16> &registers)
{
    QByteArray r;
    r.append(char(1)).append(char(3)).append(char(30));
    for (int i = 0; i < 15; ++i) {
        const quint16 v = registers.value(i);
        r.append(char(v >> 8)).append(char(v & 0xFF));
    }
    Crc16::append(r);
    return r;
}

} // namespace

class TstCoefficient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelTable()
    {
        // Each channel writes 84 + k and belongs to the group whose range holds it;
        // the groups cover 0..13 in order.
        int next = 0;
        for (int g = 0; g < Calibration::kGroups; ++g) {
            const CalibrationGroup &group = Calibration::group(g);
            QCOMPARE(group.first, next);
            for (int k = group.first; k <= group.last; ++k) {
                const CalibrationChannel &c = Calibration::channel(k);
                QCOMPARE(c.index, k);
                QCOMPARE(c.group, g);
                // The register follows from the index, so channel 0 writes 84 and channel 13
                // writes 97.
                QCOMPARE(c.writeRegister, 84 + k);
                QVERIFY(c.spinMin <= c.initialEntry && c.initialEntry <= c.spinMax);
                // Key lookup ignores case: the upper-cased key still finds its channel.
                QCOMPARE(Calibration::channelByKey(QString::fromLatin1(c.key).toUpper()), std::optional<int>(k));
            }
            QCOMPARE(Calibration::groupByKey(QString::fromLatin1(group.key)), std::optional<int>(g));
            next = group.last + 1;
        }
        QCOMPARE(next, Calibration::kChannels);
        // Where captions repeat, the key carries the group, as gens-ub for channel 4; a bare ua
        // finds nothing, and neither does an unknown group key.
        QCOMPARE(Calibration::channelByKey("gens-ub"), std::optional<int>(4));
        QCOMPARE(Calibration::channelByKey("battery"), std::optional<int>(12));
        QCOMPARE(Calibration::channelByKey("ua"), std::nullopt);
        QCOMPARE(Calibration::groupByKey("generator"), std::nullopt);
    }

    // Each row is a command code, whether it decodes, and the inclusive channel range it covers: 1
    // to 14 set channel code - 1, 40 upward set a whole group (40 the mains 0..2, 43 the engine
    // 9..13), 52 and 53 are neutral for the load and engine groups, and 0 decodes to the empty
    // range 0..-1.
    void commandCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("none") << 0 << true << 0 << -1;
        QTest::newRow("set Ua") << 1 << true << 0 << 0;
        QTest::newRow("set charge") << 14 << true << 13 << 13;
        // The codes just past each block, 15, 44 and 54, must not decode, and neither may 255.
        QTest::newRow("15") << 15 << false << 0 << 0;
        QTest::newRow("set all mains") << 40 << true << 0 << 2;
        QTest::newRow("set all engine") << 43 << true << 9 << 13;
        QTest::newRow("44") << 44 << false << 0 << 0;
        QTest::newRow("neutral load") << 52 << true << 6 << 8;
        QTest::newRow("neutral engine") << 53 << true << 9 << 13;
        QTest::newRow("54") << 54 << false << 0 << 0;
        QTest::newRow("255") << 255 << false << 0 << 0;
    }

    void commandCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, valid);
        QFETCH(int, first);
        QFETCH(int, last);
        const auto command = AdjustCommand::decode(quint8(code));
        QCOMPARE(command.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(int(command->code()), code);
        QCOMPARE(command->firstChannel(), first);
        QCOMPARE(command->lastChannel(), last);
    }

    void coefficientsAreSigned()
    {
        // Registers are read as signed 16-bit: 0x0407 is 1031, 0xFF38 is 65336 - 65536 = -200,
        // 0xFFCE is -50 and 0x7FFF stays 32767.
        const auto c = coefficientsFromReply(coefficientReply({0x0407, 0xFF38, 1000, 0, 0, 0, 0, 0, 0, 0xFFCE,
                                                               0, 0, 0, 0x7FFF, 0x8000}));
        QVERIFY(c);
        QCOMPARE((*c)[0], qint16(1031));
        QCOMPARE((*c)[1], qint16(-200));
        QCOMPARE((*c)[9], qint16(-50));
        QCOMPARE((*c)[13], qint16(32767));
        // A full reply is 3 + 30 + 2 = 35 bytes; cut to 34 bytes it must not parse.
        QVERIFY(!coefficientsFromReply(coefficientReply({}).left(34)));
    }

    // Blanks around the number and text after it are ignored, and a leading point or minus sign is
    // accepted; text starting with anything else, or a sign or point alone, is not a number.
    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "220" << true << 220.0;
        QTest::newRow("decimal") << "27.6" << true << 27.6;
        QTest::newRow("unit after it") << "220 V" << true << 220.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("negative") << "-15" << true << -15.0;
        QTest::newRow("blanks around") << "  276 " << true << 276.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("letters first") << "V220" << false << 0.0;
    }

    void entries()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const auto t = calibrationEntry(text);
        QCOMPARE(t.has_value(), number);
        if (number)
            QCOMPARE(*t, value);
    }

    // measured is the raw live register and old the coefficient in use; the offset rows use
    // channels 9 to 11 and expect old + entry - measured, the other rows are gains and expect old
    // × entry / measured, for example 1000 × 220 / 219 = 1004.57 → 1004 and 0 + 3000 - 2985 = 15.
    void newCoefficient_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("measured"); // the live register
        QTest::addColumn<int>("old");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("zeroTestForOffset");
        QTest::addColumn<CoefficientOutcome>("outcome");
        QTest::addColumn<int>("value");
        using O = CoefficientOutcome;
        // The worked cases.
        QTest::newRow("219 V shown, 220 true") << 0 << 219 << 1000 << "220" << false << O::Accepted << 1004;
        // An outside-margin result still carries its computed value: 1000 × 150 / 300 = 500.
        QTest::newRow("300 V shown, 150 true") << 3 << 300 << 1000 << "150" << false << O::OutsideMargin << 500;
        QTest::newRow("battery 27.0 shown, 276") << 12 << 270 << 1000 << "276" << false << O::Accepted << 1022;
        QTest::newRow("offset 298.5 shown, 3000") << 9 << 2985 << 0 << "3000" << false << O::Accepted << 15;
        // -190 + 3000 - 3015 = -205 falls outside the offset window.
        QTest::newRow("offset -190, 301.5 shown") << 9 << 3015 << -190 << "3000" << false << O::OutsideMargin << -205;
        QTest::newRow("current shows 0 A") << 7 << 0 << 1000 << "100" << false << O::ZeroMeasured << 0;
        // Windows: both ends are outside.
        QTest::newRow("gain 1299") << 0 << 1000 << 1000 << "1299" << false << O::Accepted << 1299;
        QTest::newRow("gain 1300") << 0 << 1000 << 1000 << "1300" << false << O::OutsideMargin << 1300;
        QTest::newRow("gain 701") << 0 << 1000 << 1000 << "701" << false << O::Accepted << 701;
        QTest::newRow("gain 700") << 0 << 1000 << 1000 << "700" << false << O::OutsideMargin << 700;
        QTest::newRow("offset 199") << 10 << 1000 << 0 << "1199" << false << O::Accepted << 199;
        QTest::newRow("offset 200") << 10 << 1000 << 0 << "1200" << false << O::OutsideMargin << 200;
        QTest::newRow("offset -199") << 11 << 1000 << 0 << "801" << false << O::Accepted << -199;
        QTest::newRow("offset -200") << 11 << 1000 << 0 << "800" << false << O::OutsideMargin << -200;
        // Division truncates toward zero: 221000 / 219 = 1009.13, 218000 / 221 = 986.4.
        QTest::newRow("truncated") << 1 << 221 << 1000 << "218" << false << O::Accepted << 986;
        // -1000 × 220 / 219 = -1004.57 truncates to -1004, and a negative gain lies outside the
        // window.
        QTest::newRow("negative truncated") << 2 << 219 << -1000 << "220" << false << O::OutsideMargin << -1004;
        // Halves go to the even neighbour, decimal halves included: 2001 x 0.5 =
        // 1000.5 -> 1000; 890 x 1.15 = 1023.5 -> 1024 (a double holds 1023.4999...).
        QTest::newRow("half down to even") << 0 << 1 << 2001 << "0.5" << false << O::Accepted << 1000;
        QTest::newRow("decimal half up to even") << 0 << 1 << 890 << "1.15" << false << O::Accepted << 1024;
        // 3001.5 - 2985 = 16.5 goes to the even neighbour, 16.
        QTest::newRow("offset half to even") << 9 << 2985 << 0 << "3001.5" << false << O::Accepted << 16;
        // 1000 × 275.5 / 270 = 1020.37 → 1020.
        QTest::newRow("tenths gain, decimal entry") << 13 << 270 << 1000 << "275.5" << false << O::Accepted << 1020;
        // An offset channel showing 0: no zero test on its own, one through "Set All".
        QTest::newRow("offset alone at 0") << 10 << 0 << 0 << "150" << false << O::Accepted << 150;
        QTest::newRow("offset set all at 0") << 10 << 0 << 0 << "150" << true << O::ZeroMeasured << 0;
        // Battery, a gain channel, is zero-tested without the flag; the flag adds the test only
        // for offset channels.
        QTest::newRow("battery at 0") << 12 << 0 << 1000 << "276" << false << O::ZeroMeasured << 0;
        // Entries refused before anything is computed.
        QTest::newRow("letters") << 0 << 219 << 1000 << "abc" << false << O::NotANumber << 0;
        QTest::newRow("empty") << 9 << 2985 << 0 << "" << false << O::NotANumber << 0;
        QTest::newRow("letters, shows 0") << 6 << 0 << 1000 << "x" << false << O::NotANumber << 0;
        // 1000 × 2147484 = 2147484000 exceeds 2^31 - 1 = 2147483647.
        QTest::newRow("product beyond 32 bits") << 0 << 219 << 1000 << "2147484" << false << O::TooLarge << 0;
        // 1000 × 2147483.647 is exactly 2147483647 and still allowed; divided by 65535 it is just
        // under 32768.5, truncated to 32768, which is outside the window.
        QTest::newRow("product at 2^31 - 1") << 0 << 65535 << 1000 << "2147483.647" << false << O::OutsideMargin
                                             << 32768;
        // -1000 × 2147484 = -2147484000 is below -2^31 = -2147483648.
        QTest::newRow("negative product beyond") << 0 << 219 << -1000 << "2147484" << false << O::TooLarge << 0;
        QTest::newRow("offset beyond 32 bits") << 9 << 2985 << 0 << "99999999999" << false << O::TooLarge << 0;
        QTest::newRow("endless digits") << 9 << 2985 << 0 << QString(400, QLatin1Char('9')) << false << O::TooLarge
                                        << 0;
        // 5000000 × 1000 = 5e9 exceeds 32 bits, and that is reported instead of the zero reading.
        QTest::newRow("too large, shows 0") << 6 << 0 << 1000 << "5000000" << false << O::TooLarge << 0;
    }

    void newCoefficient()
    {
        QFETCH(int, channel);
        QFETCH(int, measured);
        QFETCH(int, old);
        QFETCH(QString, entry);
        QFETCH(bool, zeroTestForOffset);
        QFETCH(CoefficientOutcome, outcome);
        QFETCH(int, value);
        // The live register and the old coefficient are passed as unsigned and signed 16-bit, the
        // forms the reply gives them.
        const CoefficientResult r = computeCoefficient(channel, quint16(measured), qint16(old), entry,
                                                       zeroTestForOffset);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.value, value);
    }

    // An entry refused only because it is ten times too large or too small is
    // named as it was probably meant; any other entry is not.
    void tenfoldEntries_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("measured");
        QTest::addColumn<int>("old");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("meant"); // "" for none
        // With the battery measured at 240, 24.1 is refused while 241 would be accepted, so 241 is
        // offered; 241 itself is accepted, so nothing is offered, and 5 is off by more than
        // tenfold.
        QTest::newRow("battery typed in volts") << 12 << 240 << 1000 << "24.1" << "241";
        QTest::newRow("battery typed in tenths") << 12 << 240 << 1000 << "241" << "";
        QTest::newRow("battery far off") << 12 << 240 << 1000 << "5" << "";
        // Dividing by ten works as well: 2290 against a reading of 229 offers 229, and 2295 offers
        // 229.5.
        QTest::newRow("mains typed in tenths") << 1 << 229 << 1000 << "2290" << "229";
        QTest::newRow("mains in tenths with a fraction") << 1 << 229 << 1000 << "2295" << "229.5";
        // For an offset, 300 gives 300 - 2985 = -2685, far outside, while 3000 gives 15, so 3000
        // is offered.
        QTest::newRow("sender reading typed as shown") << 9 << 2985 << 0 << "300" << "3000";
        QTest::newRow("sender reading with a decimal") << 9 << 2985 << 0 << "300.5" << "3005";
        QTest::newRow("no number") << 12 << 240 << 1000 << "abc" << "";
    }
    void tenfoldEntries()
    {
        QFETCH(int, channel);
        QFETCH(int, measured);
        QFETCH(int, old);
        QFETCH(QString, entry);
        QFETCH(QString, meant);
        // The last argument is false, so offset channels get no zero test here; an absent result
        // compares as an empty string.
        const std::optional<QString> r = tenfoldEntry(channel, quint16(measured), qint16(old), entry, false);
        QCOMPARE(r.value_or(QString()), meant);
    }
};

QTEST_GUILESS_MAIN(TstCoefficient)
#include "tst_coefficient.moc"
