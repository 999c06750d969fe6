/*
 * Checks that a number typed into a bounded field, such as the 1 to 60 s response time-out or the
 * 1 to 254 module address, comes back clamped to its range, both as the text shown and as the
 * value kept, with each row driving both checks.
 */
#include "core/access/field_rules.h"

#include <QTest>

using namespace qdx;

class TestFieldRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisedText_data();
    void normalisedText();
};

// Each row gives the typed text, the inclusive range lo to hi, and the expected text and number;
// only a leading number is read, so " 12s" keeps 12, text with no number ("abc", "", ".") falls
// back to lo, exponents count so ".5e2" is 50, and "3e" stops at 3.
void TestFieldRules::normalisedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");

    // The response time-out, 1 to 60 s.
    QTest::newRow("above the range") << "75" << 1.0 << 60.0 << "60" << 60.0;
    QTest::newRow("below the range") << "0.5" << 1.0 << 60.0 << "1" << 1.0;
    QTest::newRow("decimal stays") << "2.5" << 1.0 << 60.0 << "2.5" << 2.5;
    QTest::newRow("trailing zeros go") << "2.50" << 1.0 << 60.0 << "2.5" << 2.5;
    QTest::newRow("leading number only") << " 12s" << 1.0 << 60.0 << "12" << 12.0;
    QTest::newRow("not a number") << "abc" << 1.0 << 60.0 << "1" << 1.0;
    QTest::newRow("empty") << "" << 1.0 << 60.0 << "1" << 1.0;
    QTest::newRow("negative") << "-7" << 1.0 << 60.0 << "1" << 1.0;
    QTest::newRow("exponent") << "1e1" << 1.0 << 60.0 << "10" << 10.0;
    QTest::newRow("exponent without digits") << "3e" << 1.0 << 60.0 << "3" << 3.0;
    QTest::newRow("lone point") << "." << 1.0 << 60.0 << "1" << 1.0;
    QTest::newRow("leading point") << ".5e2" << 1.0 << 60.0 << "50" << 50.0;
    // The module address, 1 to 254.
    QTest::newRow("address above") << "300" << 1.0 << 254.0 << "254" << 254.0;
    QTest::newRow("address not a number") << "x1" << 1.0 << 254.0 << "1" << 1.0;
    QTest::newRow("address decimal") << "7.4" << 1.0 << 254.0 << "7.4" << 7.4;
}

void TestFieldRules::normalisedText()
{
    QFETCH(QString, typed);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(QString, shown);
    QFETCH(double, value);
    QCOMPARE(FieldRules::normalisedText(typed, lo, hi), shown);
    QCOMPARE(FieldRules::clampedValue(typed, lo, hi), value);
}

QTEST_GUILESS_MAIN(TestFieldRules)
#include "tst_field_rules.moc"
