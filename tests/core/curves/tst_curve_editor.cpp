/*
 * Exercises CurveEditor, which shows one column of an input's sender curves as eight points, each
 * with a resistance text and a value plotted on a vertical axis. The user moves points by
 * dragging, with the arrow keys or through the spin value, retypes resistances, and commits with
 * ok(). Each test builds a fresh model through Fixture, sets the input's sender list to a column
 * code, and then constructs the editor, which reads that column when it is built. ok() stores the
 * edited points in the custom column, points the sender list at it and emits customCurvesChanged
 * once. The helpers copy the editor's points or a model column into lists, and eachInput repeats a
 * test for all three inputs.
 */
#include "tests/support/editor_fixture.h"

#include "core/curves/curve_editor.h"

#include <QSignalSpy>
#include <QTest>

using namespace qdx;
using namespace qdx::test;
using Input = SenderCurves::Input;
using Key = CurveEditor::Key;

// Registering Input lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(SenderCurves::Input)

namespace {

// Collects the resistance texts of all kPoints points in order.
QStringList texts(const CurveEditor &e)
{
    QStringList out;
    for (int i = 0; i < SenderCurves::kPoints; ++i)
        out << e.resistanceText(i);
    return out;
}

QList<double> values(const CurveEditor &e)
{
    QList<double> out;
    for (int i = 0; i < SenderCurves::kPoints; ++i)
        out << e.pointValue(i);
    return out;
}

// Copies column k of a table into a QList<double>, so it can be compared with the editor's values
// or with a stored snapshot.
QList<double> column(const EditorModel &m, SenderCurves::Table table, int k)
{
    QList<double> out;
    for (double v : m.curves().column(table, k))
        out << v;
    return out;
}

// One row per input, for the tests that hold for all three.
void eachInput()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("oil") << Input::OilPressure;
    QTest::newRow("temperature") << Input::Temperature;
    QTest::newRow("fuel level") << Input::FuelLevel;
}

// An editor model after start-up with the input's sender list on `code`.
struct Fixture
{
    // Each Fixture owns its own model, so no state carries over between test rows.
    EditorFixture editor{0};

    EditorModel &m() { return editor.m(); }
    std::unique_ptr<CurveEditor> open(Input input, int code)
    {
        // The sender list has to be set before the editor is built: the editor takes its column at
        // construction, as openedColumn() shows.
        m().setValue(EditorModel::senderListName(input), code);
        // Every test declares the Fixture before the editor it opens, so the editor is destroyed
        // before the model.
        return std::make_unique<CurveEditor>(m(), input);
    }
};

} // namespace

class TestCurveEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the editor shows when it opens on a sender's curve.
    void opening_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("resistances");
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<int>("spin");
        QTest::addColumn<QStringList>("readouts"); // Display_PIS, then bar and psi or Fahrenheit

        // Column 0 is the "Not used" sender: all resistances and values are zero.
        const QStringList zeros(8, QStringLiteral("0"));
        const QList<double> none(8, 0.0);
        QTest::newRow("oil, Not used") << Input::OilPressure << 0 << zeros << none << 0
                                       << QStringList{"0", "0", "0"};
        // The spin value starts at point 0's value, 1034. The bar reading is 1034 / 100 shown to
        // one decimal (10.3), and the psi reading 149.9 matches 1034 × 0.145 rounded to one
        // decimal.
        QTest::newRow("oil, DATCON")
            << Input::OilPressure << 6 << QStringList{"0", "38", "62", "101", "127", "160", "206", "207"}
            << QList<double>{1034, 1034, 758, 483, 345, 207, 69, 0} << 1034
            << QStringList{"1034", "10.3Bar", "149.9Psi"};
        QTest::newRow("oil, custom at start-up")
            << Input::OilPressure << 1 << QStringList{"25", "35", "59", "98", "134", "162", "192", "200"}
            << QList<double>{0, 0, 200, 400, 600, 800, 1000, 1000} << 0 << QStringList{"0", "0", "0"};
        // The temperature "Not used" column shows "1" as its last resistance: this is the mark
        // that opening the temperature editor writes, which droppedWithoutOkChangesNothing checks.
        QStringList temperatureZeros = zeros;
        temperatureZeros.last() = QStringLiteral("1");
        QTest::newRow("temperature, Not used")
            << Input::Temperature << 0 << temperatureZeros << none << 0 << QStringList{"0", "32°F"};
        // 163 °C gives 163 × 9 / 5 + 32 = 325.4, which is shown as 325°F.
        QTest::newRow("temperature, VDO")
            << Input::Temperature << 2 << QStringList{"0", "32", "64", "96", "128", "192", "256", "480"}
            << QList<double>{163, 110, 85, 73, 64, 53, 44, 35} << 163 << QStringList{"163", "325°F"};
        QTest::newRow("fuel level, Not used") << Input::FuelLevel << 0 << zeros << none << 0 << QStringList{"0"};
        QTest::newRow("fuel level, KVH")
            << Input::FuelLevel << 2 << QStringList{"0", "20", "40", "80", "100", "120", "160", "200"}
            << QList<double>{0, 10, 20, 40, 50, 60, 80, 100} << 0 << QStringList{"0"};
    }
    void opening()
    {
        QFETCH(Input, input);
        QFETCH(int, code);
        QFETCH(QStringList, resistances);
        QFETCH(QList<double>, points);
        QFETCH(int, spin);
        QFETCH(QStringList, readouts);
        Fixture f;
        auto e = f.open(input, code);
        // openedColumn() reports the code that the sender list held when the editor was built.
        QCOMPARE(e->openedColumn(), code);
        QCOMPARE(e->selectedPoint(), 0);
        QCOMPARE(texts(*e), resistances);
        QCOMPARE(values(*e), points);
        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            QVERIFY(!e->isOutOfRange(i));
            // Each dot is centred at its value's position on this input's axis.
            QCOMPARE(e->dotCentreY(i), e->valueToPosition(points[i]));
        }
        // Point 0 is selected on opening, so the spin value starts at its value.
        QCOMPARE(e->spinValue(), spin);
        QCOMPARE(e->ohmsText(), QStringLiteral("Ohms"));
        QStringList shown{e->valueText()};
        if (input == Input::OilPressure)
            shown << e->barText() << e->psiText();
        if (input == Input::Temperature)
            shown << e->fahrenheitText();
        QCOMPARE(shown, readouts);
        QCOMPARE(e->fahrenheitVisible(), input == Input::Temperature);
        QCOMPARE(e->spinMaximum(), CurveEditor::axisMaximum(input));
    }

    // Every value of every axis comes back from the height it gives, and the
    // edges of the plot are exactly the axis ends.
    void positionAndValue_data()
    {
        eachInput();
    }
    void positionAndValue()
    {
        QFETCH(Input, input);
        const CurveLayout l = CurveLayout::forInput(input);
        const int m = CurveEditor::axisMaximum(input);
        // Every integer value must survive the trip to a position and back; positionToValue
        // floors, so a value whose position came out slightly short would read one step lower.
        for (int v = 0; v <= m; ++v) {
            const double y = CurveEditor::valueToPosition(v, l.plotTop, l.plotHeight, m);
            QCOMPARE(CurveEditor::positionToValue(y, l.plotTop, l.plotHeight, m), v);
        }
        // Height grows downward: the top edge is the axis maximum and the bottom edge is 0.
        QCOMPARE(CurveEditor::positionToValue(l.plotTop, l.plotTop, l.plotHeight, m), m);
        QCOMPARE(CurveEditor::positionToValue(l.plotBottom(), l.plotTop, l.plotHeight, m), 0);
        // A twip below the top edge is already a step down; floor, not rounding.
        QCOMPARE(CurveEditor::positionToValue(l.plotTop + 1, l.plotTop, l.plotHeight, m), m - 1);
    }

    void layouts()
    {
        // The oil plot spans 1200 kPa over 3315 twips: 600 kPa is halfway down.
        const CurveLayout oil = CurveLayout::forInput(Input::OilPressure);
        // Halfway down the plot, 420 + 3315 × 600 / 1200 = 1677.5.
        QCOMPARE(CurveEditor::valueToPosition(600, oil.plotTop, oil.plotHeight, 1200), 420 + 1657.5);
        // The fuel level plot is 50 taller and starts 50 higher than the temperature plot.
        const CurveLayout t = CurveLayout::forInput(Input::Temperature);
        const CurveLayout fuel = CurveLayout::forInput(Input::FuelLevel);
        QCOMPARE(fuel.plotTop, t.plotTop - 50);
        QCOMPARE(fuel.plotBottom(), t.plotBottom());
    }

    void drag_data()
    {
        eachInput();
    }
    void drag()
    {
        QFETCH(Input, input);
        Fixture f;
        // Code 1 is the custom column, so the drag works on the start-up custom curve.
        auto e = f.open(input, 1);
        const int m = e->axisMaximum();
        const CurveLayout &l = e->layout();
        e->selectPoint(3);
        const QList<double> before = values(*e);
        QSignalSpy moved(e.get(), &CurveEditor::pointMoved);

        // Drags are clamped to the plot: a position above the top gives the maximum, the dot sits
        // on plotTop, and the spin value follows.
        e->dragTo(l.plotTop - 5000); // far above the plot
        QCOMPARE(e->pointValue(3), double(m));
        QCOMPARE(e->dotCentreY(3), double(l.plotTop));
        QCOMPARE(e->spinValue(), m);
        e->dragTo(l.plotBottom() + 5000); // far below it
        QCOMPARE(e->pointValue(3), 0.0);
        QCOMPARE(e->dotCentreY(3), double(l.plotBottom()));
        QCOMPARE(e->spinValue(), 0);
        // A quarter of the way down plus 7 twips lands between two value steps, so the value read
        // back depends on the floor in positionToValue.
        const double y = l.plotTop + l.plotHeight / 4.0 + 7;
        e->dragTo(y);
        QCOMPARE(e->pointValue(3), double(e->positionToValue(y)));
        QCOMPARE(e->spinValue(), e->positionToValue(y));
        QCOMPARE(e->valueText(), QString::number(e->spinValue()));

        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            if (i != 3)
                QCOMPARE(e->pointValue(i), before[i]); // only the selected point moves
        }
        // Each pointMoved emission carries the index of the dragged point, 3.
        for (const QList<QVariant> &signal : moved)
            QCOMPARE(signal.at(0).toInt(), 3);
    }

    void keys_data()
    {
        eachInput();
    }
    void keys()
    {
        QFETCH(Input, input);
        Fixture f;
        auto e = f.open(input, 0);
        const int m = e->axisMaximum();

        // Up stops at the axis maximum, Down at 0.
        e->selectPoint(2);
        // setSpinValue also moves the selected point. Five Up presses reach m, and the other five
        // are ignored.
        e->setSpinValue(m - 5);
        for (int n = 0; n < 10; ++n)
            e->pressKey(Key::Up);
        QCOMPARE(e->spinValue(), m);
        QCOMPARE(e->pointValue(2), double(m));
        e->pressKey(Key::Down);
        QCOMPARE(e->pointValue(2), double(m - 1));
        e->setSpinValue(3);
        for (int n = 0; n < 10; ++n)
            e->pressKey(Key::Down);
        QCOMPARE(e->spinValue(), 0);
        QCOMPARE(e->pointValue(2), 0.0);

        // Left and Right wrap around and carry the spin value to the point selected.
        e->setSpinValue(40);
        e->selectPoint(0);
        // With kPoints = 8, Left from point 0 wraps to point 7 and Right from point 7 wraps back
        // to point 0.
        e->pressKey(Key::Left);
        QCOMPARE(e->selectedPoint(), 7);
        e->pressKey(Key::Right);
        QCOMPARE(e->selectedPoint(), 0);
        e->pressKey(Key::Right);
        e->pressKey(Key::Right);
        QCOMPARE(e->selectedPoint(), 2);
        // Point 2 holds 40 from the earlier setSpinValue, so arriving back at it shows 40, while
        // point 0 keeps its 0.
        QCOMPARE(e->spinValue(), 40);
        QCOMPARE(e->pointValue(0), 0.0);
    }

    void readouts_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("1000 kPa") << Input::OilPressure << 1000 << QStringList{"1000", "10.0Bar", "145.0Psi"};
        QTest::newRow("800 kPa") << Input::OilPressure << 800 << QStringList{"800", "8.0Bar", "116.0Psi"};
        QTest::newRow("0 kPa after a change") << Input::OilPressure << 0 << QStringList{"0", "0.0Bar", "0.0Psi"};
        // 5 kPa is 0.05 bar, shown as 0.1, and 0.725 psi, shown as 0.7.
        QTest::newRow("5 kPa") << Input::OilPressure << 5 << QStringList{"5", "0.1Bar", "0.7Psi"};
        QTest::newRow("100 °C") << Input::Temperature << 100 << QStringList{"100", "212°F"};
        // 37 °C is 98.6 °F, which is rounded to 99.
        QTest::newRow("37 °C") << Input::Temperature << 37 << QStringList{"37", "99°F"};
        QTest::newRow("250 °C") << Input::Temperature << 250 << QStringList{"250", "482°F"};
        // The fuel level readout is the bare number, with no unit conversion and no limit applied
        // to the text.
        QTest::newRow("150 %") << Input::FuelLevel << 150 << QStringList{"150"};
    }
    void readouts()
    {
        QFETCH(Input, input);
        QFETCH(int, value);
        QFETCH(QStringList, expected);
        Fixture f;
        auto e = f.open(input, 3); // a standard curve whose point 0 is above 0
        e->selectPoint(5);
        // Setting the spin value writes it to the selected point 5 and refreshes every readout.
        e->setSpinValue(value);
        QStringList shown{e->valueText()};
        if (input == Input::OilPressure)
            shown << e->barText() << e->psiText();
        if (input == Input::Temperature)
            shown << e->fahrenheitText();
        QCOMPARE(shown, expected);
        QCOMPARE(e->pointValue(5), double(value));
    }

    void selectingShowsResistance()
    {
        Fixture f;
        auto e = f.open(Input::OilPressure, 3); // KVH
        QSignalSpy selected(e.get(), &CurveEditor::selectionChanged);
        // Selecting a point puts its resistance in the ohms label, next to " Ohms". It also loads
        // the point's value, 400, into the spin, which gives 4.0 bar.
        e->selectPoint(3);
        QCOMPARE(e->ohmsText(), QStringLiteral("98 Ohms"));
        QCOMPARE(e->spinValue(), 400);
        QCOMPARE(e->barText(), QStringLiteral("4.0Bar"));
        e->pressKey(Key::Right);
        QCOMPARE(e->ohmsText(), QStringLiteral("134 Ohms"));
        QCOMPARE(e->spinValue(), 600);
        // Both selectPoint and the Right key count as a selection change.
        QCOMPARE(selected.count(), 2);
    }

    // Leaving a field: the number the text reads as, at most 6000, between
    // its neighbours with the right one winning.
    void leavingAField_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");

        const QStringList rising{"0", "10", "20", "25", "30", "40", "50", "60"};
        const QStringList open{"0", "0", "0", "0", "0", "6000", "6000", "6000"};
        // In these rows the typed number is first capped at 6000 and then kept between its
        // neighbours, the left one as a floor and the right one as a ceiling.
        QTest::newRow("7000 capped") << Input::OilPressure << open << 5 << "7000" << "6000";
        QTest::newRow("12345 capped") << Input::Temperature << open << 7 << "12345" << "6000";
        QTest::newRow("7000 capped, then the right neighbour") << Input::FuelLevel << rising << 3 << "7000" << "30";
        // Only the leading number is read: "007" becomes 7, "12.50" becomes 12.5, "1/2" stops at
        // the slash, and "" or "." gives 0.
        QTest::newRow("leading zeros") << Input::OilPressure << QStringList{"0", "0", "0", "0", "0", "9", "9", "9"}
                                       << 4 << "007" << "7";
        QTest::newRow("12.50") << Input::Temperature << QStringList{"0", "0", "0", "0", "0", "99", "99", "99"} << 4
                               << "12.50" << "12.5";
        QTest::newRow("1/2") << Input::OilPressure << QStringList{"0", "0", "0", "0", "0", "9", "9", "9"} << 4
                             << "1/2" << "1";
        QTest::newRow("empty") << Input::OilPressure << QStringList(8, "0") << 4 << "" << "0";
        QTest::newRow("a lone point") << Input::OilPressure << QStringList(8, "0") << 4 << "." << "0";
        QTest::newRow("40 between 20 and 30") << Input::OilPressure
                                              << QStringList{"0", "10", "20", "25", "30", "40", "50", "60"} << 3
                                              << "40" << "30";
        QTest::newRow("5 between 20 and 30") << Input::OilPressure
                                             << QStringList{"0", "10", "20", "25", "30", "40", "50", "60"} << 3
                                             << "5" << "20";
        // Typing 40 between a left neighbour of 50 and a right neighbour of 30 gives 30: when the
        // two limits clash, the ceiling is applied last.
        QTest::newRow("neighbours out of order: the right one wins")
            << Input::Temperature << QStringList{"0", "10", "50", "35", "30", "40", "50", "60"} << 3 << "40"
            << "30";
        // Field 0 has no left neighbour and field 7 has no right one, so each is bounded on one
        // side only.
        QTest::newRow("first field above the second") << Input::FuelLevel
                                                      << QStringList{"0", "10", "20", "30", "40", "50", "60", "70"}
                                                      << 0 << "15" << "10";
        QTest::newRow("last field below the seventh") << Input::FuelLevel
                                                      << QStringList{"0", "10", "20", "30", "40", "50", "60", "70"}
                                                      << 7 << "55" << "60";
        QTest::newRow("neighbour's text copied as it stands")
            << Input::Temperature << QStringList{"0", "10", "20", "30", "40", "0050", "60", "70"} << 6 << "45"
            << "0050";
    }
    void leavingAField()
    {
        QFETCH(Input, input);
        QFETCH(QStringList, before);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        auto e = f.open(input, 0);
        for (int i = 0; i < SenderCurves::kPoints; ++i)
            e->setResistanceText(i, before[i]);
        // The typed text is set after all the neighbours, so leaveField compares it against the
        // texts in before.
        e->setResistanceText(field, typed);
        e->leaveField(field);
        QCOMPARE(e->resistanceText(field), expected);
        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            if (i != field)
                QCOMPARE(e->resistanceText(i), before[i]); // the neighbours stay as they are
        }
    }

    void typing_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("accepted");
        // Only digits, '.' and '/' are accepted. Oil rejects an edit that grows the text past 4
        // characters, but edits that shorten or keep the length of a longer text still pass.
        QTest::newRow("digit") << Input::OilPressure << "12" << "123" << true;
        QTest::newRow("point and slash") << Input::Temperature << "1" << "1./" << true;
        QTest::newRow("letter") << Input::OilPressure << "12" << "12a" << false;
        QTest::newRow("minus") << Input::FuelLevel << "12" << "-12" << false;
        QTest::newRow("blank") << Input::FuelLevel << "12" << "1 2" << false;
        QTest::newRow("comma") << Input::Temperature << "12" << "12," << false;
        QTest::newRow("oil: fifth character") << Input::OilPressure << "1234" << "12345" << false;
        QTest::newRow("oil: fourth character") << Input::OilPressure << "123" << "1234" << true;
        QTest::newRow("oil: shortening a longer text") << Input::OilPressure << "12.25" << "12.2" << true;
        QTest::newRow("oil: editing a longer text in place") << Input::OilPressure << "12.25" << "12.35" << true;
        QTest::newRow("oil: lengthening a longer text") << Input::OilPressure << "12.25" << "12.255" << false;
        QTest::newRow("temperature: no limit") << Input::Temperature << "1234" << "12345" << true;
        QTest::newRow("fuel level: no limit") << Input::FuelLevel << "123456" << "1234567" << true;
        QTest::newRow("empty") << Input::OilPressure << "1" << "" << true;
    }
    void typing()
    {
        QFETCH(Input, input);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, accepted);
        Fixture f;
        auto e = f.open(input, 0);
        QCOMPARE(e->acceptsEdit(before, after), accepted);
    }

    void backspaceRule()
    {
        Fixture f;
        auto oil = f.open(Input::OilPressure, 0);
        // Oil reports true for a single character or an empty text, and false for two characters.
        // The other inputs report false even for a single character.
        QVERIFY(oil->backspaceLeavesZero(QStringLiteral("7")));
        QVERIFY(oil->backspaceLeavesZero(QString()));
        QVERIFY(!oil->backspaceLeavesZero(QStringLiteral("70")));
        for (Input input : {Input::Temperature, Input::FuelLevel}) {
            auto e = f.open(input, 0);
            QVERIFY(!e->backspaceLeavesZero(QStringLiteral("7")));
        }
    }

    // OK stores the curve as the custom curve and selects "User defined
    // resistive type"; the other inputs' curves stay as they were.
    void okStoresTheCustomCurve_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("code");
        QTest::newRow("oil, DATCON") << Input::OilPressure << 6;
        QTest::newRow("temperature, VDO") << Input::Temperature << 2;
        QTest::newRow("fuel level, KVD") << Input::FuelLevel << 3;
    }
    void okStoresTheCustomCurve()
    {
        QFETCH(Input, input);
        QFETCH(int, code);
        Fixture f;
        auto e = f.open(input, code);
        // Each input has its own resistance table and value table; ok() writes into the kCustom
        // column of both.
        const SenderCurves::Table res = SenderCurves::resistanceTable(input);
        const SenderCurves::Table val = SenderCurves::valueTable(input);
        QList<double> expectedValues = column(f.m(), val, code);
        QList<double> expectedRes = column(f.m(), res, code);
        // The custom columns of the other two inputs are recorded first, to show that ok() leaves
        // them alone.
        QMap<SenderCurves::Table, QList<double>> others;
        for (Input other : {Input::Temperature, Input::OilPressure, Input::FuelLevel}) {
            if (other == input)
                continue;
            others[SenderCurves::resistanceTable(other)] =
                column(f.m(), SenderCurves::resistanceTable(other), SenderCurves::kCustom);
            others[SenderCurves::valueTable(other)] =
                column(f.m(), SenderCurves::valueTable(other), SenderCurves::kCustom);
        }

        // One point dragged to the top of the axis, one resistance retyped.
        e->selectPoint(7);
        // Dragging far above the plot clamps point 7 to the axis maximum.
        e->dragTo(-1e6);
        expectedValues[7] = e->axisMaximum();
        // 5999.5 stays as typed: it is under the 6000 cap, and field 7 has no right neighbour.
        e->setResistanceText(7, QStringLiteral("5999.5"));
        e->leaveField(7);
        expectedRes[7] = 5999.5;

        QSignalSpy curves(&f.m(), &EditorModel::customCurvesChanged);
        e->ok();
        // ok() emits customCurvesChanged exactly once and switches the sender list to kCustom.
        QCOMPARE(curves.count(), 1);
        QCOMPARE(f.m().value(EditorModel::senderListName(input)), SenderCurves::kCustom);
        QCOMPARE(column(f.m(), val, SenderCurves::kCustom), expectedValues);
        QCOMPARE(column(f.m(), res, SenderCurves::kCustom), expectedRes);
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QCOMPARE(column(f.m(), it.key(), SenderCurves::kCustom), it.value());

        // The next opening starts from the stored curve.
        auto again = std::make_unique<CurveEditor>(f.m(), input);
        QCOMPARE(values(*again), expectedValues);
        QCOMPARE(again->resistanceText(7), QStringLiteral("5999.5"));
    }

    void droppedWithoutOkChangesNothing()
    {
        Fixture f;
        // The temperature sender list is set by name here, before the editor is opened.
        f.m().setValue(QStringLiteral("Edit_TemIn_Combo"), 4);
        const QStringList before = snapshot(f.m());
        {
            CurveEditor e(f.m(), Input::Temperature);
            e.selectPoint(2);
            e.dragTo(0);
            e.setResistanceText(2, QStringLiteral("77"));
            e.leaveField(2);
        }
        // Only the temperature editor's opening mark on the "Not used" column.
        QCOMPARE(f.m().curves().cell(SenderCurves::TemRes, 7, 0), 1.0);
        // After the opening mark is cleared, the snapshot has to equal the one taken before, which
        // shows that the mark was the only change.
        f.m().curves().setCell(SenderCurves::TemRes, 7, 0, 0);
        QCOMPARE(snapshot(f.m()), before);
    }

    // A custom curve from a controller or a file can hold values beyond the
    // axis: the dot sits on the edge, and the point keeps its value until the
    // user moves it.
    void valuesOutsideTheAxis()
    {
        Fixture f;
        SenderCurves &c = f.m().curves();
        // Both values lie beyond the oil axis maximum of 1200.
        c.setCell(SenderCurves::OilKpa, 2, SenderCurves::kCustom, 1500);
        c.setCell(SenderCurves::OilKpa, 5, SenderCurves::kCustom, 65535);
        auto e = f.open(Input::OilPressure, 1);
        const CurveLayout &l = e->layout();
        QVERIFY(e->isOutOfRange(2));
        QVERIFY(e->isAboveAxis(2));
        QCOMPARE(e->dotCentreY(2), double(l.plotTop));
        QCOMPARE(e->pointValue(2), 1500.0);

        // Selecting it shows its value; moving another point leaves it alone.
        e->selectPoint(2);
        // The spin value is clamped to 1200, but the value text and the bar reading use the stored
        // 1500.
        QCOMPARE(e->spinValue(), 1200);
        QCOMPARE(e->valueText(), QStringLiteral("1500"));
        QCOMPARE(e->barText(), QStringLiteral("15.0Bar"));
        e->pressKey(Key::Up); // already at the top of the spin range: nothing moves
        QCOMPARE(e->pointValue(2), 1500.0);
        e->pressKey(Key::Right);
        QCOMPARE(e->valueText(), QStringLiteral("400")); // point 3 of the start-up custom curve
        // Dragging point 3 leaves point 2's value beyond the axis as it was.
        e->dragTo(l.plotTop + 100);
        e->pressKey(Key::Left);
        QCOMPARE(e->valueText(), QStringLiteral("1500"));
        QCOMPARE(e->pointValue(2), 1500.0);

        // OK keeps both values beyond the axis as they were.
        std::array<double, 8> stored = e->values();
        QCOMPARE(stored[2], 1500.0);
        QCOMPARE(stored[5], 65535.0);

        // Down moves it into the axis, and a drag to the top gives the axis maximum.
        e->pressKey(Key::Down);
        QVERIFY(!e->isOutOfRange(2));
        QCOMPARE(e->pointValue(2), 1199.0);
        QCOMPARE(e->valueText(), QStringLiteral("1199"));
        e->selectPoint(5);
        QCOMPARE(e->valueText(), QStringLiteral("65535"));
        // The drag replaces 65535 with the axis maximum of 1200.
        e->dragTo(-1e6);
        QVERIFY(!e->isOutOfRange(5));
        QCOMPARE(e->pointValue(5), 1200.0);
        QCOMPARE(e->valueText(), QStringLiteral("1200"));
    }

    void valueOutsideTheAxisAtOpening()
    {
        Fixture f;
        f.m().curves().setCell(SenderCurves::TemVal, 0, SenderCurves::kCustom, 300);
        auto e = f.open(Input::Temperature, 1);
        QVERIFY(e->isOutOfRange(0));
        // The temperature spin is clamped to 250, while the Fahrenheit reading uses 300: 300 × 9 /
        // 5 + 32 = 572.
        QCOMPARE(e->spinValue(), 250);
        QCOMPARE(e->valueText(), QStringLiteral("300"));
        QCOMPARE(e->fahrenheitText(), QStringLiteral("572°F"));
        e->ok();
        // ok() stores the unmoved point at 300, beyond the axis, rather than the clamped spin
        // value.
        QCOMPARE(f.m().curves().cell(SenderCurves::TemVal, 0, SenderCurves::kCustom), 300.0);
    }
};

QTEST_GUILESS_MAIN(TestCurveEditor)
#include "tst_curve_editor.moc"
