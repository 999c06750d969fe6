// Values that do not come through the editor unchanged: which, what the editor
// collects instead, and why.
#include "core/editor/value_changes.h"
#include "tests/support/editor_fixture.h"

#include <QTest>

using namespace qdx;
using qdx::test::defaultImage;
using qdx::test::EditorFixture;

namespace {

using Settings = QList<QPair<int, int>>; // parameter, value

// "n=in>out:why" for each change, in parameter order.
QStringList describe(const QList<ValueChange> &changes)
{
    // describe() writes each change in the same form as change(), so the lists compare as strings;
    // a change with no out value prints "-", which never equals an expected number.
    QStringList out;
    for (const ValueChange &c : changes)
        out << QStringLiteral("%1=%2>%3:%4")
                   .arg(c.parameter)
                   .arg(c.in)
                   .arg(c.out ? QString::number(*c.out) : QStringLiteral("-"))
                   .arg(int(c.why));
    return out;
}

// The reason is written as its integer, so a renumbered Why changes both sides alike.
QString change(int n, int in, int out, ValueChange::Why why)
{
    return QStringLiteral("%1=%2>%3:%4").arg(n).arg(in).arg(out).arg(int(why));
}

} // namespace

class TstValueChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::failOnUnknownControls(); }
    // The note texts checked below are English.
    void initTestCase() { applyInterfaceLanguage(kEnglish); }

    void changes_data()
    {
        using Why = ValueChange::Why;
        QTest::addColumn<int>("model");
        QTest::addColumn<Settings>("set");
        QTest::addColumn<QStringList>("expected");

        // Loading the default image unchanged gives no changes at all.
        QTest::newRow("the defaults come through") << 0 << Settings{} << QStringList{};
        // Each refused value is reported with what its control kept, so parameter 52 at 40000
        // comes out as 2.
        QTest::newRow("refused: a list past its end, a check of 2, power-on mode 3")
            << 0 << Settings{{52, 40000}, {68, 2}, {70, 3}}
            << QStringList{change(52, 40000, 2, Why::Refused), change(68, 2, 0, Why::Refused),
                           change(70, 3, 0, Why::Refused)};
        QTest::newRow("a slider past its maximum, a field too large for the control")
            << 0 << Settings{{2, 500}, {46, 40000}}
            << QStringList{change(2, 500, 184, Why::Refused), change(46, 40000, 500, Why::Refused)};
        // The expected list follows parameter order (21, 84, 99, 100), not the order in which the
        // row sets the values.
        QTest::newRow("by design: poles, spare, calibration, module type code")
            << 1 << Settings{{21, 0}, {100, 7}, {84, 1000}, {99, 12}}
            << QStringList{change(21, 0, 4, Why::PolesShownAsFour), change(84, 1000, 0, Why::NotKept),
                           change(99, 12, 11, Why::ModuleTypeCode), change(100, 7, 0, Why::NotKept)};
        // Parameter 43 at 2 is valid only on the other model, so the K model shows 0.
        QTest::newRow("the U/E model's sensor actions on the K model")
            << 0 << Settings{{43, 2}} << QStringList{change(43, 2, 0, Why::OtherModelOnly)};
        // Parameters 106 to 121 are set too, but only 106 differs from what the editor shows, so
        // it is the only one listed among them.
        Settings curves{{82, 1}, {122, 215}, {130, 55}, {81, 0}};
        for (int n = 106; n <= 121; ++n)
            curves.append({n, n == 106 ? 300 : 0});
        QTest::newRow("curve: tenths of an ohm, and a sender not used")
            << 0 << curves
            << QStringList{change(106, 300, 0, Why::SenderNotUsed), change(122, 215, 210, Why::CurveInOhms)};
    }
    void changes()
    {
        QFETCH(int, model);
        QFETCH(Settings, set);
        QFETCH(QStringList, expected);
        EditorFixture f(model);
        // Starting from the model's defaults makes the row's settings the only differences.
        ParameterImage image = defaultImage(model);
        for (const auto &[n, v] : set)
            image.setValue(n, quint16(v));
        // The image must load before of() can compare each of its values with what the editor
        // holds.
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(describe(ValueChanges::of(image, f.m())), expected);
    }

    // The window's note names the refused values only, parameter, caption and
    // value, and stays short however many there are.
    void noteNamesTheRefusedValues()
    {
        EditorFixture f(0);
        ParameterImage image = defaultImage(0);
        image.setValue(52, 40000);
        image.setValue(21, 0);
        QVERIFY(f.m().EditConfig_Value(image));
        // Parameter 21 at 0 changes by design, so refused() drops it and only parameter 52
        // remains.
        const QList<ValueChange> refused = ValueChanges::refused(ValueChanges::of(image, f.m()));
        QCOMPARE(refused.size(), 1);
        // The second argument picks the wording: true for a file, false for the controller, as the
        // check below shows.
        Message m = ValueChanges::notTaken(refused, true);
        QCOMPARE(m.id, QString("values-not-taken"));
        QCOMPARE(m.text, QString("These values of the file were not taken; their controls keep what they showed "
                                 "before:\nparameter 52, Relay output 1: 40000"));
        QVERIFY(ValueChanges::notTaken(refused, false).text.startsWith("These values of the controller"));

        QList<ValueChange> many;
        for (int n = 0; n < 30; ++n)
            many.append({n, 9, quint16(0), ValueChange::Why::Refused});
        m = ValueChanges::notTaken(many, true);
        // The header line is followed by twenty named values and a last line for the other 30 - 20
        // = 10, which makes 21 line breaks.
        QCOMPARE(m.text.count('\n'), 1 + 20);
        QVERIFY(m.text.endsWith("and 10 more"));
    }
};

QTEST_GUILESS_MAIN(TstValueChanges)
#include "tst_value_changes.moc"
