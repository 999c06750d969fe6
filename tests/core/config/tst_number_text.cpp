#include "core/config/number_text.h"

#include <QTest>

using namespace qdx;

class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("rounded");
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("214.5") << 214.5 << 214.0;
        QTest::newRow("215.5") << 215.5 << 216.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("2.5001") << 2.5001 << 3.0;
        QTest::newRow("21.45 x 10") << 21.45 * 10 << 214.0;
        QTest::newRow("12.25 x 10") << 12.25 * 10 << 122.0;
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
        QTest::newRow("no exponent") << "1e3" << 1.0;
        QTest::newRow("point first") << ".5" << 0.5;
    }
    void readsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(leadingNumber(text), number);
    }

    void hugeDigitRunsDoNotBreakTheReading()
    {
        const double v = leadingNumber(QString(400, u'9'));
        QVERIFY(v > 1e300);
        QVERIFY(!wholeNumber(QString(400, u'9'))); // not a usable number
    }

    void acceptsOnlyWholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        QTest::newRow("integer") << "15" << true << 15.0;
        QTest::newRow("blanks around") << "  2.5 " << true << 2.5;
        QTest::newRow("letters after") << "12abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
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
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 7.0 << "7";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("small") << 0.0001 << "0.0001";
        QTest::newRow("large") << 1e17 << "100000000000000000";
        QTest::newRow("tenth") << 0.1 << "0.1";
    }
    void writesPlainDecimals()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(plainDecimal(x), text);
    }

    void formatsOneDecimalLikeTheCaptions_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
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
