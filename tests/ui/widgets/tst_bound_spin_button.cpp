// A text field and the spin button bound to it, in the three ways the pages use
// the pair: the time-out box, the module address box and a calibration entry.
#include "ui/widgets/bound_spin_button.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace qdx;

Q_DECLARE_METATYPE(qdx::BoundSpinButton::Follow)
Q_DECLARE_METATYPE(qdx::BoundSpinButton::Rewrite)

namespace {

struct Pair
{
    Pair(BoundSpinButton::Follow follow, BoundSpinButton::Rewrite rewrite, int min, int max, int value)
        : spin(&field, follow, rewrite)
    {
        spin.setRange(min, max);
        spin.setValue(value);
    }
    // The user types `text` over the field and leaves it.
    void typeAndLeave(const QString &text)
    {
        field.setText(text);
        Q_EMIT field.editingFinished();
    }
    QLineEdit field;
    BoundSpinButton spin;
};

using F = BoundSpinButton::Follow;
using R = BoundSpinButton::Rewrite;

} // namespace

class TstBoundSpinButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedTextMovesTheSpinButton_data()
    {
        QTest::addColumn<F>("follow");
        QTest::addColumn<R>("rewrite");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("spinWhileTyping"); // before the field is left
        QTest::addColumn<QString>("shownAfterLeaving");
        QTest::addColumn<int>("spinAfterLeaving");
        QTest::addColumn<double>("number");
        // The time-out box: the number counts as it is typed; leaving shows it.
        QTest::newRow("time-out decimal") << F::Typing << R::Number << 60 << "2.50" << 3 << "2.5" << 3 << 2.5;
        QTest::newRow("time-out above") << F::Typing << R::Number << 60 << "75" << 60 << "60" << 60 << 60.0;
        QTest::newRow("time-out letters") << F::Typing << R::Number << 60 << "x" << 1 << "1" << 1 << 1.0;
        // The address box: only leaving counts, and the box shows the spin value.
        QTest::newRow("address above") << F::Leaving << R::SpinValue << 254 << "300" << 5 << "254" << 254 << 254.0;
        QTest::newRow("address letters") << F::Leaving << R::SpinValue << 254 << "abc" << 5 << "1" << 1 << 1.0;
        QTest::newRow("address fraction") << F::Leaving << R::SpinValue << 254 << "7.6" << 5 << "8" << 8 << 8.0;
        // A calibration entry keeps what was typed.
        QTest::newRow("entry within") << F::Typing << R::None << 500 << "350" << 350 << "350" << 350 << 350.0;
        QTest::newRow("entry above") << F::Typing << R::None << 500 << "900" << 500 << "900" << 500 << 500.0;
    }
    void typedTextMovesTheSpinButton()
    {
        QFETCH(F, follow);
        QFETCH(R, rewrite);
        QFETCH(int, max);
        QFETCH(QString, typed);
        QFETCH(int, spinWhileTyping);
        QFETCH(QString, shownAfterLeaving);
        QFETCH(int, spinAfterLeaving);
        QFETCH(double, number);
        Pair p(follow, rewrite, 1, max, 5);
        QCOMPARE(p.field.text(), QStringLiteral("5"));
        QSignalSpy numbers(&p.spin, &BoundSpinButton::numberChanged);
        p.field.setText(typed);
        QCOMPARE(p.spin.value(), spinWhileTyping);
        QCOMPARE(p.field.text(), typed);
        Q_EMIT p.field.editingFinished();
        QCOMPARE(p.field.text(), shownAfterLeaving);
        QCOMPARE(p.spin.value(), spinAfterLeaving);
        QCOMPARE(p.spin.number(), number);
        QVERIFY(!numbers.isEmpty());
        QCOMPARE(numbers.last().first().toDouble(), number);
    }

    // A step starts from the value the field shows and writes the new one.
    void aStepWritesTheField()
    {
        Pair p(F::Typing, R::Number, 1, 60, 5);
        QSignalSpy numbers(&p.spin, &BoundSpinButton::numberChanged);
        p.field.setText(QStringLiteral("12.4"));
        p.spin.upButton()->click();
        QCOMPARE(p.field.text(), QStringLiteral("13"));
        QCOMPARE(numbers.last().first().toDouble(), 13.0);

        Pair a(F::Leaving, R::SpinValue, 1, 254, 7);
        QSignalSpy addresses(&a.spin, &BoundSpinButton::numberChanged);
        a.field.setText(QStringLiteral("100")); // not left yet: nothing counts
        QVERIFY(addresses.isEmpty());
        a.spin.downButton()->click();
        QCOMPARE(a.field.text(), QStringLiteral("6"));
        QCOMPARE(addresses.size(), 1);
        QCOMPARE(addresses.first().first().toDouble(), 6.0);
        // Leaving with the value unchanged still tidies the field.
        a.typeAndLeave(QStringLiteral(" 6 "));
        QCOMPARE(a.field.text(), QStringLiteral("6"));
        QCOMPARE(addresses.size(), 1);
    }
};

QTEST_MAIN(TstBoundSpinButton)
#include "tst_bound_spin_button.moc"
