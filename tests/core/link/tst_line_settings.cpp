// The time-out and module address boxes' text rules.
#include "core/link/line_settings.h"

#include <QTest>

using namespace qdx;

class TstLineSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // leadingNumber() skips leading blanks, then reads an optional sign, digits and at most
        // one point, stopping at the first other character; with no digits it gives 0, as for
        // "abc", "" and ".".
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("fraction") << "12.50" << 12.5;
        QTest::newRow("blanks and tail") << "  2.5s" << 2.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
    }
    void leading()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void timeout_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The time-out is held between 1 and 60: 75 and 60.5 fall to 60, 0.5 rises to 1, text with
        // no leading number reads as 0 and so becomes 1, and leading zeros are dropped from the
        // shown text.
        QTest::newRow("75") << "75" << "60";
        QTest::newRow("0.5") << "0.5" << "1";
        QTest::newRow("2.5") << "2.5" << "2.5";
        QTest::newRow("not a number") << "x" << "1";
        QTest::newRow("05") << "05" << "5";
        QTest::newRow("60") << "60" << "60";
        QTest::newRow("60.5") << "60.5" << "60";
    }
    void timeout()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(normalizedTimeoutText(typed), shown);
    }

    void address_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Module addresses are held between 1 and 254, with 0 and text becoming 1; a fraction is
        // not rounded, so 7.5 is shown as it stands.
        QTest::newRow("300") << "300" << "254";
        QTest::newRow("0") << "0" << "1";
        QTest::newRow("text") << "abc" << "1";
        QTest::newRow("7") << "007" << "7";
        QTest::newRow("fraction kept") << "7.5" << "7.5";
    }
    void address()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(normalizedAddressText(typed), shown);
    }
};

QTEST_GUILESS_MAIN(TstLineSettings)
#include "tst_line_settings.moc"
