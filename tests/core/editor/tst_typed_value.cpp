// A slider's value typed in its caption's unit: the position it stands for, or
// why it is refused, within the slider's present limits and steps.
#include "core/editor/typed_value.h"
#include "tests/support/editor_fixture.h"

#include <QTest>

using namespace qdx;
using qdx::test::EditorFixture;

// Each row of typed_data() runs once through typed(); everyLimitTypesBack() then checks that the
// text the field is filled with parses back to the position it came from.
class TstTypedValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before every test function and every data row, so failOnUnknownControls
    // is applied anew each time.
    void init() { test::failOnUnknownControls(); }
    // The expected problem texts are English, so the language is set once before any test runs.
    void initTestCase() { applyInterfaceLanguage(kEnglish); }

    void typed_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("text");
        // typed() compares r.position.value_or(-1), so -1 in this column means the text was
        // refused and no position was returned.
        QTest::addColumn<int>("position"); // -1: refused
        QTest::addColumn<QString>("problem");
        const QString start0 = ctl::Start_Timers_HScroll(0);
        // This slider counts tenths, so the typed seconds are multiplied by ten: 1.5 s gives
        // position 15, and 20 s gives the maximum 200.
        const QString transient = ctl::Load_Timers_HScroll(5); // 0..200 tenths of seconds
        QTest::newRow("seconds") << 0 << start0 << "17" << 17 << "";
        QTest::newRow("with its unit") << 0 << start0 << " 17 s " << 17 << "";
        // A zero fraction still lies on a whole step, so 17.0 is taken as 17 while 17.5 is
        // refused.
        QTest::newRow("a whole number with a zero fraction") << 0 << start0 << "17.0" << 17 << "";
        QTest::newRow("a fraction of a whole step") << 0 << start0 << "17.5" << -1
                                                    << "17.5 goes in whole steps. Type a value from 0 to 3600 s.";
        QTest::newRow("past the maximum") << 0 << start0 << "3601" << -1 << "3601 lies outside 0 to 3600 s.";
        // The lower limit comes from the slider itself: this timer starts at 3, so 2 is refused
        // even though it is not negative.
        QTest::newRow("below a minimum above 0") << 0 << QString(ctl::Start_Timers_HScroll(4)) << "2" << -1
                                                 << "2 lies outside 3 to 60 s.";
        QTest::newRow("negative") << 0 << start0 << "-5" << -1 << "-5 lies outside 0 to 3600 s.";
        QTest::newRow("tenths") << 0 << transient << "1.5" << 15 << "";
        // A comma works as the decimal separator just as a point does, and both give 15 tenths.
        QTest::newRow("decimal comma") << 0 << transient << "1,5" << 15 << "";
        QTest::newRow("trailing zero") << 0 << transient << "1.50" << 15 << "";
        QTest::newRow("whole seconds on tenths") << 0 << transient << "20" << 200 << "";
        // 1.55 s would be 15.5 tenths, which is not a whole position, so the text is refused and
        // the problem names the step size.
        QTest::newRow("finer than tenths") << 0 << transient << "1.55" << -1
                                           << "1.55 goes in steps of 0.1. Type a value from 0.0 to 20.0 s.";
        QTest::newRow("past tenths' maximum") << 0 << transient << "20.1" << -1 << "20.1 lies outside 0.0 to 20.0 s.";
        QTest::newRow("no number") << 0 << transient << "abc" << -1
                                   << "\"abc\" is no number. Type a value from 0.0 to 20.0 s.";
        // The text is trimmed before parsing, so the problem quotes an empty string rather than
        // the spaces.
        QTest::newRow("empty") << 0 << transient << "  " << -1 << "\"\" is no number. Type a value from 0.0 to 20.0 s.";
        // Only the caption's own unit is stripped, so with a volt sign on a seconds slider the
        // whole text counts as no number.
        QTest::newRow("another unit") << 0 << transient << "15 V" << -1
                                      << "\"15 V\" is no number. Type a value from 0.0 to 20.0 s.";
        QTest::newRow("temperature") << 0 << QString(ctl::High_Water_HScroll) << "98°C" << 98 << "";
        QTest::newRow("temperature, plain C") << 0 << QString(ctl::High_Water_HScroll) << "98 c" << 98 << "";
        QTest::newRow("pressure") << 0 << QString(ctl::Low_Oil_Hscroll) << "103kPa" << 103 << "";
        // The slider counts tenths of volts, so 24.5 V becomes position 245.
        QTest::newRow("battery tenths of volts") << 0 << QString(ctl::Bat_OV_HScroll) << "24.5V" << 245 << "";
        QTest::newRow("overcurrent percent") << 0 << QString(ctl::OICurrent_Trip) << "120%" << 120 << "";
        QTest::newRow("address") << 0 << QString(ctl::Soft_Addr_HScroll(1)) << "12" << 12 << "";
        // The address caption has no unit, so the range in the message ends without one.
        QTest::newRow("address 0") << 0 << QString(ctl::Soft_Addr_HScroll(1)) << "0" << -1 << "0 lies outside 1 to 254.";
        // The limits are the slider's present ones: the U/E model's voltages reach 620.
        QTest::newRow("K voltage") << 0 << QString(ctl::Gens_OV_HScroll) << "600" << -1 << "600 lies outside 30 to 360 V.";
        // This row has the same slider and text as the row above and differs only in the model, so
        // parse must read the limits from the model it is given and not from the slider's name.
        QTest::newRow("U/E voltage") << 1 << QString(ctl::Gens_OV_HScroll) << "600" << 600 << "";
    }
    void typed()
    {
        QFETCH(int, model);
        QFETCH(QString, slider);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, problem);
        EditorFixture f(model);
        // parse takes its limits and steps from f.m(), the editor built for this row's model.
        const TypedValue::Result r = TypedValue::parse(f.m(), slider, text);
        QCOMPARE(r.position.value_or(-1), position);
        QCOMPARE(r.problem, problem);
    }

    // What the field starts with reads back as the same position, at both ends
    // of every slider of both models.
    void everyLimitTypesBack()
    {
        // Both models are covered because their limits differ, as the voltage rows show.
        for (int model : {0, 1}) {
            EditorFixture f(model);
            for (const QString &slider : EditorModel::sliderNames()) {
                // The two ends exercise the range checks, and the present value is what the field
                // starts with.
                for (int position : {f.m().minimum(slider), f.m().maximum(slider), f.m().value(slider)}) {
                    // text() formats a position in the slider's caption format, and parse must
                    // invert it exactly, tenths included.
                    const QString text = TypedValue::text(EditorModel::captionFormat(slider), position);
                    const TypedValue::Result r = TypedValue::parse(f.m(), slider, text);
                    // The message names the slider, the text and the refusal reason, which points
                    // to the caption format that failed.
                    QVERIFY2(r.position == position, qPrintable(slider + ": " + text + " " + r.problem));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstTypedValue)
#include "tst_typed_value.moc"
