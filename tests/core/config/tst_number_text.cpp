// The one reader of numbers in text and the plain decimal writer, as the editor
// fields, the time-out and address boxes and the files use them.
#include "core/config/number_text.h"
#include "core/link/link.h"
#include "core/link/module_address.h"

#include <QTest>

using namespace qdx;

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundsHalvesToEven_data()
    {
        // Halves go to the even neighbour; anything off the half goes to the nearer whole number.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("rounded");
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("214.5") << 214.5 << 214.0;
        QTest::newRow("215.5") << 215.5 << 216.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("2.5001") << 2.5001 << 3.0;
        // 21.45 times 10 as a double lands on or just below 214.5, and either way the result is
        // 214.
        QTest::newRow("21.45 x 10") << 21.45 * 10 << 214.0;
        // 12.25 × 10 is exactly 122.5 in binary, a true half, so it goes to the even 122.
        QTest::newRow("12.25 x 10") << 12.25 * 10 << 122.0;
        // Negative halves go to the even neighbour as well: -0.5 becomes 0 and -1.5 becomes -2.
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, x);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(x), rounded);
    }

    void readsTheLeadingNumber_data()
    {
        // leadingNumber skips blanks anywhere, takes an optional sign, digits and one point, and
        // stops at the first other character. Text from which no number is read gives 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("decimal") << "12.50" << 12.5;
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("blanks anywhere") << " 1 2 " << 12.0;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        // No exponent is read, so "1e3" stops at the e.
        QTest::newRow("no exponent") << "1e3" << 1.0;
        QTest::newRow("point first") << ".5" << 0.5;
        // As the time-out and address boxes read them.
        QTest::newRow("box: plain") << "12" << 12.0;
        QTest::newRow("box: leading zeros") << "007" << 7.0;
        QTest::newRow("box: fraction") << "12.50" << 12.5;
        QTest::newRow("box: blanks and tail") << "  2.5s" << 2.5;
        QTest::newRow("box: negative") << "-3" << -3.0;
        QTest::newRow("box: none") << "abc" << 0.0;
        QTest::newRow("box: empty") << "" << 0.0;
        QTest::newRow("box: point only") << "." << 0.0;
        QTest::newRow("box: second point stops") << "1.2.3" << 1.2;
    }
    void readsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(leadingNumber(text), number);
    }

    void hugeDigitRunsDoNotBreakTheReading()
    {
        // 400 nines go far past what a double holds exactly. The reading still yields a huge
        // value, but wholeNumber refuses it.
        const double v = leadingNumber(QString(400, u'9'));
        QVERIFY(v > 1e300);
        QVERIFY(!wholeNumber(QString(400, u'9'))); // not a usable number
    }

    void acceptsOnlyWholeNumbers_data()
    {
        // wholeNumber requires the entire text, with blanks only at the ends, to be one number.
        // "Whole" refers to the text, not to integers, since "  2.5 " passes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        QTest::newRow("integer") << "15" << true << 15.0;
        QTest::newRow("blanks around") << "  2.5 " << true << 2.5;
        QTest::newRow("letters after") << "12abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        // "1 2" is refused here, though leadingNumber reads it as 12.
        QTest::newRow("inner blank") << "1 2" << false << 0.0;
        QTest::newRow("sign") << "-4" << true << -4.0;
    }
    void acceptsOnlyWholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, number);
        const auto v = wholeNumber(text);
        QCOMPARE(v.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*v, number);
    }

    void writesPlainDecimals_data()
    {
        // plainDecimal drops trailing zeros and never uses an exponent, so 1e20 comes out with all
        // 21 digits.
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 7.0 << "7";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("small") << 0.0001 << "0.0001";
        QTest::newRow("large") << 1e17 << "100000000000000000";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("no exponent") << 1e20 << "100000000000000000000";
    }
    void writesPlainDecimals()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(plainDecimal(x), text);
    }

    // A field rewritten as its number within its limits: the editor's fields,
    // the time-out box (1 to 60 s) and the module address box (1 to 254).
    void rewritesAFieldWithinItsLimits_data()
    {
        // boundedNumberText reads the leading number, clamps it to lo..hi and writes it as a plain
        // decimal. boundedNumber gives the same value as a number. Text with no number reads 0 and
        // so becomes lo: "abc" with 1 to 60 gives "1".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        const double t0 = Link::kMinTimeoutSeconds;
        const double t1 = Link::kMaxTimeoutSeconds;
        const double a0 = ModuleAddress::kMin;
        const double a1 = ModuleAddress::kMax;
        QTest::newRow("above the range") << "75" << t0 << t1 << "60" << 60.0;
        QTest::newRow("below the range") << "0.5" << t0 << t1 << "1" << 1.0;
        QTest::newRow("decimal stays") << "2.5" << t0 << t1 << "2.5" << 2.5;
        QTest::newRow("trailing zeros go") << "2.50" << t0 << t1 << "2.5" << 2.5;
        QTest::newRow("leading number only") << " 12s" << t0 << t1 << "12" << 12.0;
        QTest::newRow("not a number") << "abc" << t0 << t1 << "1" << 1.0;
        QTest::newRow("empty") << "" << t0 << t1 << "1" << 1.0;
        QTest::newRow("negative") << "-7" << t0 << t1 << "1" << 1.0;
        // No exponent: "1e1" is 1 followed by letters.
        QTest::newRow("exponent") << "1e1" << t0 << t1 << "1" << 1.0;
        QTest::newRow("exponent without digits") << "3e" << t0 << t1 << "3" << 3.0;
        QTest::newRow("lone point") << "." << t0 << t1 << "1" << 1.0;
        // ".5e2" reads 0.5, with the e ending it. That is below 1 and is shown as 1.
        QTest::newRow("leading point") << ".5e2" << t0 << t1 << "1" << 1.0;
        QTest::newRow("blanks inside") << "1 2" << t0 << t1 << "12" << 12.0;
        QTest::newRow("time-out 75") << "75" << t0 << t1 << "60" << 60.0;
        QTest::newRow("time-out 0.5") << "0.5" << t0 << t1 << "1" << 1.0;
        QTest::newRow("time-out 2.5") << "2.5" << t0 << t1 << "2.5" << 2.5;
        QTest::newRow("time-out not a number") << "x" << t0 << t1 << "1" << 1.0;
        QTest::newRow("time-out 05") << "05" << t0 << t1 << "5" << 5.0;
        QTest::newRow("time-out 60") << "60" << t0 << t1 << "60" << 60.0;
        // 60.5 is above the 60 s limit and clamps to 60. Fractions inside the range are kept.
        QTest::newRow("time-out 60.5") << "60.5" << t0 << t1 << "60" << 60.0;
        QTest::newRow("address above") << "300" << a0 << a1 << "254" << 254.0;
        QTest::newRow("address not a number") << "x1" << a0 << a1 << "1" << 1.0;
        // The address keeps its fraction; it is only clamped.
        QTest::newRow("address decimal") << "7.4" << a0 << a1 << "7.4" << 7.4;
        QTest::newRow("address 300") << "300" << a0 << a1 << "254" << 254.0;
        QTest::newRow("address 0") << "0" << a0 << a1 << "1" << 1.0;
        QTest::newRow("address text") << "abc" << a0 << a1 << "1" << 1.0;
        QTest::newRow("address 007") << "007" << a0 << a1 << "7" << 7.0;
        QTest::newRow("address fraction kept") << "7.5" << a0 << a1 << "7.5" << 7.5;
    }
    void rewritesAFieldWithinItsLimits()
    {
        QFETCH(QString, typed);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(QString, shown);
        QFETCH(double, value);
        QCOMPARE(boundedNumberText(typed, lo, hi), shown);
        QCOMPARE(boundedNumber(typed, lo, hi), value);
    }

    void formatsOneDecimalLikeTheCaptions_data()
    {
        // fixedDecimal rounds halves away from zero, unlike roundHalfEven. For example, -2.25 is
        // exact in binary and becomes -2.3, and 0.05 becomes 0.1.
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        // 103 / 200 × 29 is 14.935, which gives 14.9 at one decimal. 90 / 200 × 29 is 13.05, which
        // goes up to 13.1.
        QTest::newRow("14.935") << 103 / 200.0 * 29 << "14.9";
        QTest::newRow("13.05 rounds up") << 90 / 200.0 * 29 << "13.1";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("whole") << 600.0 << "600.0";
        QTest::newRow("0.05") << 0.05 << "0.1";
        QTest::newRow("negative") << -2.25 << "-2.3";
    }
    void formatsOneDecimalLikeTheCaptions()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(fixedDecimal(x, 1), text);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
