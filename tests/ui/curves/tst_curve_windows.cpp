/*
 * Drives the oil pressure, temperature and fuel level curve windows with simulated mouse and key
 * input, then checks the shown texts, the plotted dots and what ends up in the editor model's
 * sender curves. Each test builds a WindowFixture, which does four things in order: it starts an
 * editor model, shows a main window, writes a sender code for the input and opens the matching
 * window over it. Tests reach the window's widgets by object name and move points by dragging
 * dots, through the spin control, with arrow keys or by typing in fields. They finish with OK,
 * Cancel, Enter, Escape or a close, then compare the model with a snapshot or with a custom curve
 * column. The _data slots supply rows per input, per language or per way of closing.
 */
#include "tests/support/editor_fixture.h"
#include "tests/support/widget_lookup.h"

#include "ui/curves/curve_plot.h"
#include "ui/curves/op_curve.h"
#include "ui/curves/tem_fuel_curve.h"
#include "ui/widgets/spin_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

using namespace qdx;
using namespace qdx::test;
using Input = SenderCurves::Input;

// Registers the enum with Qt's metatype system, so QTest::addColumn<Input> and QFETCH can carry it
// in data rows.
Q_DECLARE_METATYPE(SenderCurves::Input)

namespace {

// A started editor model, a stand-in main window and a curve window opened
// the way the settings page opens it.
struct WindowFixture
{
    // Holds the model behind the window; for temperature and fuel level, its state is also passed
    // to TemFuelCurve::open.
    EditorFixture editor{0};
    // Passed as the window's parent; the tests check that it is disabled while the curve window is
    // up and enabled again once it closes.
    QWidget mainWindow;
    // Guarded pointer that becomes null when the window deletes itself after OK or a cancel, which
    // the tests poll with QTRY_VERIFY; it also makes the destructor's delete a no-op then.
    QPointer<CurveWindow> window;

    explicit WindowFixture(Input input, int senderCode)
    {
        mainWindow.resize(400, 300);
        mainWindow.show();
        // The sender code is written into the input's sender list before opening, so the window
        // starts on that sender's curve.
        m().setValue(EditorModel::senderListName(input), senderCode);
        // Oil pressure has its own window class; temperature and fuel level share TemFuelCurve and
        // are told apart by a kind flag.
        if (input == Input::OilPressure)
            window = OPCurve::open(m(), &mainWindow);
        else
            window = TemFuelCurve::open(m(), editor.state,
                                        input == Input::FuelLevel ? TemFuelCurve::kFuelLevel : TemFuelCurve::kTemperature,
                                        &mainWindow);
        // Key clicks and focus checks in the tests need the curve window active. A failed QVERIFY
        // here returns from the constructor, leaving the fixture partly set up.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // Deletes a window that is still open; after OK or a cancel the QPointer is already null, so
    // nothing happens.
    ~WindowFixture() { delete window; }

    EditorModel &m() { return editor.m(); }
    template<typename W>
    W *w(const QString &name) { return child<W>(window, name); }
    // Tries a QLineEdit of that name first and falls back to a QLabel, so tests can read editable
    // fields and captions with one call.
    QString text(const QString &name)
    {
        if (auto *edit = window->findChild<QLineEdit *>(name))
            return edit->text();
        return w<QLabel>(name)->text();
    }
    QWidget *plot() { return window->plot(); }
    // Dot centres are in the plot's coordinates and are rounded to whole pixels for QTest mouse
    // events.
    QPoint dot(int point) { return window->dotCentre(point).toPoint(); }
    // The window's pixel height for a height in twips.
    int pixels(double twips) { return qRound(twips * window->pixelsPerTwip()); }
    // Waits until the application reports the focus change, so the key clicks and focus-out checks
    // that follow act on that field.
    void focus(QWidget *field)
    {
        field->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
    }
};

// One row per input, for the tests that hold for all three.
void eachInput()
{
    // Adds only the column and its three rows; the _data slots of tests that hold for every input
    // call it.
    QTest::addColumn<Input>("input");
    QTest::newRow("oil") << Input::OilPressure;
    QTest::newRow("temperature") << Input::Temperature;
    QTest::newRow("fuel level") << Input::FuelLevel;
}

// Gathers, as text, the custom column of the input's resistance table and then of its value table,
// kPoints cells each. OK can then be shown to leave another input's custom curve untouched.
QStringList customColumn(const EditorModel &m, Input input)
{
    QStringList out;
    for (SenderCurves::Table t : {SenderCurves::resistanceTable(input), SenderCurves::valueTable(input)})
        for (int i = 0; i < SenderCurves::kPoints; ++i)
            out << m.curves().cellText(t, i, SenderCurves::kCustom);
    return out;
}

} // namespace

// Each private slot is a Qt Test function, and a slot ending in _data feeds rows to the test of
// the same name.
class TestCurveWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and resets the interface language, so a Chinese row cannot
    // leave later tests in Chinese.
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    void texts_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected"); // caption, title, Label2(2), OK, Cancel, Label2(0), Label2(4), Label2(3)
        QTest::addColumn<QStringList>("axis");     // top to bottom

        // Oil has nine axis captions; temperature and fuel level have six each.
        const QStringList oilAxis{"1200", "1050", "900", "750", "600", "450", "300", "150", "0"};
        const QStringList temperatureAxis{"250", "200", "150", "100", "50", "0"};
        const QStringList fuelAxis{"200", "160", "120", "80", "40", "0"};
        QTest::newRow("oil, English")
            << Input::OilPressure << kEnglish
            << QStringList{"Edit Custom Oil Pressure Sender", "Oil pressure sender curve", "Value under cursor", "OK",
                           "Cancel", "Kpa", "Kpa", "Ohms"}
            << oilAxis;
        QTest::newRow("oil, Chinese") << Input::OilPressure << kChinese
                                      << QStringList{"油压传感器编辑", "油压传感器曲线", "当前选项数值", "确定", "取消",
                                                     "Kpa", "Kpa", "Ohms"}
                                      << oilAxis;
        QTest::newRow("temperature, English")
            << Input::Temperature << kEnglish
            << QStringList{"Edit Custom Temperature sender", "Temperature sender curve", "Value under cursor", "OK",
                           "Cancel", "°C", "°C", "Ohms"}
            << temperatureAxis;
        QTest::newRow("temperature, Chinese") << Input::Temperature << kChinese
                                              << QStringList{"温度传感器编辑", "温度传感器曲线", "当前选项数值", "确定",
                                                             "取消", "°C", "°C", "Ohms"}
                                              << temperatureAxis;
        QTest::newRow("fuel level, English")
            << Input::FuelLevel << kEnglish
            << QStringList{"Edit Custom Fuel Level sender", "Fuel level sender curve", "Value under cursor", "OK",
                           "Cancel", "%", "%", "Ohms"}
            << fuelAxis;
        QTest::newRow("fuel level, Chinese") << Input::FuelLevel << kChinese
                                             << QStringList{"燃油液位传感器编辑", "燃油液位传感器曲线", "当前选项数值",
                                                            "确定", "取消", "%", "%", "Ohms"}
                                             << fuelAxis;
    }
    void texts()
    {
        QFETCH(Input, input);
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, axis);
        QVERIFY(applyInterfaceLanguage(language));
        // Sender code 0 is enough here, since only texts and axis captions are compared.
        WindowFixture f(input, 0);
        const QStringList shown{f.window->windowTitle(),
                                f.text("Label2(1)"),
                                f.text("Label2(2)"),
                                f.w<QPushButton>("OK_Command")->text(),
                                f.w<QPushButton>("Cancel_Command")->text(),
                                f.text("Label2(0)"),
                                f.text("Label2(4)"),
                                f.text("Label2(3)")};
        QCOMPARE(shown, expected);
        // For temperature and fuel level, the Label1 names are not in numeric order on screen; the
        // list gives them top to bottom.
        const QStringList names = input == Input::OilPressure
                                      ? QStringList{"Label1(0)", "Label1(1)", "Label1(2)", "Label1(3)", "Label1(4)",
                                                    "Label1(5)", "Label1(6)", "Label1(7)", "Label1(8)"}
                                      : QStringList{"Label1(3)", "Label1(0)", "Label1(2)", "Label1(4)", "Label1(6)",
                                                    "Label1(8)"};
        QStringList labels;
        // Starting at -1 lets the first label pass the ordering check at any height.
        int lastY = -1;
        for (const QString &name : names) {
            QLabel *label = f.w<QLabel>(name);
            labels << label->text();
            QVERIFY2(label->geometry().center().y() > lastY, qPrintable(name)); // top to bottom
            lastY = label->geometry().center().y();
        }
        QCOMPARE(labels, axis);
    }

    // The window opens on the curve of the selected sender, with the main window disabled.
    void opening_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("readouts"); // Display_PIS, Label3, Label4 or OFPSI
        QTest::newRow("oil, DATCON") << Input::OilPressure << 6
                                     << QStringList{"0", "38", "62", "101", "127", "160", "206", "207"}
                                     << QStringList{"1034", "10.3Bar", "149.9Psi"};
        QTest::newRow("temperature, VDO") << Input::Temperature << 2
                                          << QStringList{"0", "32", "64", "96", "128", "192", "256", "480"}
                                          << QStringList{"163", "325°F"};
        QTest::newRow("fuel level, Not used") << Input::FuelLevel << 0
                                              << QStringList{"0", "0", "0", "0", "0", "0", "0", "0"}
                                              << QStringList{"0"};
    }
    void opening()
    {
        QFETCH(Input, input);
        QFETCH(int, code);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, readouts);
        WindowFixture f(input, code);
        QVERIFY(!f.mainWindow.isEnabled());
        QVERIFY(f.window->isEnabled());
        QStringList texts;
        // Eight fields, Text1(0) to Text1(7), one per curve point.
        for (int i = 0; i < 8; ++i)
            texts << f.text(QStringLiteral("Text1(%1)").arg(i));
        QCOMPARE(texts, fields);
        QStringList shown{f.text("Display_PIS")};
        // Oil shows two extra converted readouts, and temperature shows one; fuel level has only
        // Display_PIS.
        if (input == Input::OilPressure)
            shown << f.text("Label3") << f.text("Label4");
        if (input == Input::Temperature)
            shown << f.text("OFPSI");
        QCOMPARE(shown, readouts);
        QCOMPARE(f.text("display_Ohms"), QStringLiteral("Ohms"));
        QVERIFY(f.w<QLineEdit>("Display_PIS")->isReadOnly());
        // The spin control's range ends at the same axis maximum that CurveEditor reports for the
        // input.
        QCOMPARE(f.w<SpinButton>("UpDown1")->maximum(), CurveEditor::axisMaximum(input));
        if (input != Input::OilPressure) {
            // OFPSI is visible only for temperature, and OFBAR is never visible outside the oil
            // window.
            QCOMPARE(f.w<QLabel>("OFPSI")->isVisible(), input == Input::Temperature);
            QVERIFY(!f.w<QLabel>("OFBAR")->isVisible());
        }
        // The first dot sits at the height of its value.
        const CurveEditor *curve = f.window->curve();
        // Converts the value's position in twips to pixels, the same way the fixture's pixels()
        // helper does.
        QCOMPARE(f.dot(0).y(), f.pixels(curve->valueToPosition(curve->pointValue(0))));
    }

    // Loops over sender codes 0 to 5. For each, it changes the spin value and presses Right, which
    // are the two steps that could update the readouts, and checks that neither converted label
    // appears.
    void fuelLevelNeverShowsFahrenheit()
    {
        for (int code = 0; code < 6; ++code) {
            WindowFixture f(Input::FuelLevel, code);
            f.window->curve()->setSpinValue(37);
            f.window->curve()->pressKey(CurveEditor::Key::Right);
            QVERIFY2(!f.w<QLabel>("OFPSI")->isVisible(), qPrintable(QString::number(code)));
            QVERIFY(!f.w<QLabel>("OFBAR")->isVisible());
        }
    }

    // A press on a dot selects it; dragging the marker moves the selected
    // point within the plot's edges, the spin control following.
    void dragWithTheMouse_data()
    {
        eachInput();
    }
    void dragWithTheMouse()
    {
        QFETCH(Input, input);
        WindowFixture f(input, 1);
        CurveEditor *curve = f.window->curve();
        // m is the top of the axis, the value a drag above the plot must clamp to.
        const int m = curve->axisMaximum();
        auto *spin = f.w<SpinButton>("UpDown1");

        // A plain click on dot 3 selects it and fills display_Ohms, Display_PIS and the spin
        // control from that point.
        QTest::mouseClick(f.plot(), Qt::LeftButton, {}, f.dot(3));
        QCOMPARE(curve->selectedPoint(), 3);
        QCOMPARE(f.text("display_Ohms"), curve->resistanceText(3) + QStringLiteral(" Ohms"));
        QCOMPARE(spin->value(), int(curve->pointValue(3)));
        QList<double> others;
        for (int i : {0, 1, 2, 4, 5, 6, 7})
            others << curve->pointValue(i);

        QTest::mousePress(f.plot(), Qt::LeftButton, {}, f.dot(3));
        // Dragging far above the window clamps the point to m and puts its dot exactly on plotTop.
        QTest::mouseMove(f.plot(), QPoint(f.dot(3).x(), -200)); // beyond the window's top
        QCOMPARE(curve->pointValue(3), double(m));
        QCOMPARE(f.text("Display_PIS"), QString::number(m));
        QCOMPARE(spin->value(), m);
        QCOMPARE(f.dot(3).y(), f.pixels(curve->layout().plotTop));
        // Dragging below the window clamps the point to 0 even with the pointer 300 pixels to the
        // side; only the vertical position counts.
        QTest::mouseMove(f.plot(), QPoint(f.dot(3).x() + 300, f.window->height() + 200)); // below, and aside
        QCOMPARE(curve->pointValue(3), 0.0);
        QCOMPARE(spin->value(), 0);
        // Aims at a third of the axis.
        const int y = f.pixels(curve->valueToPosition(m / 3.0));
        QTest::mouseMove(f.plot(), QPoint(f.dot(3).x(), y));
        // The expected value goes back through positionToValue from the rounded pixel row, so
        // rounding to whole pixels cannot make the comparison fail.
        const int expected = curve->positionToValue(y / f.window->pixelsPerTwip());
        QCOMPARE(curve->pointValue(3), double(expected));
        QCOMPARE(spin->value(), expected);
        QCOMPARE(f.text("Display_PIS"), QString::number(expected));
        QTest::mouseRelease(f.plot(), Qt::LeftButton, {}, QPoint(f.dot(3).x(), y));

        // After the release the pointer no longer drags; the other points never moved.
        QTest::mouseMove(f.plot(), QPoint(f.dot(3).x(), 0));
        QCOMPARE(curve->pointValue(3), double(expected));
        QVERIFY(!f.window->plot()->isDragging());
        QList<double> after;
        for (int i : {0, 1, 2, 4, 5, 6, 7})
            after << curve->pointValue(i);
        QCOMPARE(after, others);

        // A press beside the dots changes nothing.
        QTest::mouseClick(f.plot(), Qt::LeftButton, {}, (f.dot(1) + f.dot(2)) / 2 + QPoint(0, 40));
        QCOMPARE(curve->selectedPoint(), 3);

        // The spin control's arrows move the selected point too.
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QCOMPARE(curve->pointValue(3), double(expected + 1));
        QCOMPARE(f.text("Display_PIS"), QString::number(expected + 1));
    }

    // The window sees the arrow keys first, and the field with the focus
    // still gets them; typing follows the field rules.
    void keysWhileAFieldHasTheFocus()
    {
        WindowFixture f(Input::OilPressure, 3); // KVH
        CurveEditor *curve = f.window->curve();
        auto *field = f.w<QLineEdit>("Text1(2)");
        f.focus(field);
        // With the caret at the start, Left and Right can move both the selection and the caret.
        field->setCursorPosition(0);

        // Right moves the selection from point 0 to point 1 and also moves the caret in the field.
        QTest::keyClick(field, Qt::Key_Right);
        QCOMPARE(curve->selectedPoint(), 1);
        QCOMPARE(field->cursorPosition(), 1); // the caret moved as well
        QCOMPARE(f.text("display_Ohms"), QStringLiteral("35 Ohms"));
        // From point 1, two Lefts go to 0 and then wrap to 7. The caret stops at 0.
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(curve->selectedPoint(), 7);
        QCOMPARE(field->cursorPosition(), 0);
        // Down lowers point 7 by one, and the converted readouts follow; Up restores 1000.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(curve->pointValue(7), 999.0);
        QCOMPARE(f.text("Label3"), QStringLiteral("10.0Bar"));
        QCOMPARE(f.text("Label4"), QStringLiteral("144.9Psi"));
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(curve->pointValue(7), 1000.0);
        QCOMPARE(f.text("Label4"), QStringLiteral("145.0Psi"));
        QCOMPARE(field->text(), QStringLiteral("59"));

        // Typing: only "." "/" and digits, four characters at most.
        field->setCursorPosition(2);
        // Typed at position 2 of "59", only the digits 1 and 2 get in, which gives "5912".
        QTest::keyClicks(field, QStringLiteral("a-1 x2"));
        QCOMPARE(field->text(), QStringLiteral("5912"));
        // At four characters, a fifth is refused.
        QTest::keyClicks(field, QStringLiteral("3"));
        QCOMPARE(field->text(), QStringLiteral("5912"));
        // The point's resistance follows the field while typing, before any focus-out check.
        QCOMPARE(curve->resistanceText(2), QStringLiteral("5912"));
        // Backspace cannot empty the field: it leaves "0", the caret before it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("0"));
        QCOMPARE(field->cursorPosition(), 0);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("0"));

        // Leaving the field runs its checks: 0 is below its left neighbour.
        f.focus(f.w<QLineEdit>("Text1(3)"));
        QCOMPARE(field->text(), QStringLiteral("35"));
    }

    void typingWithoutLengthLimit()
    {
        // Unlike the oil field above, this temperature field takes five characters and can be
        // emptied.
        WindowFixture f(Input::Temperature, 1);
        auto *field = f.w<QLineEdit>("Text1(5)");
        f.focus(field);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("12345"));
        QCOMPARE(field->text(), QStringLiteral("12345"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString()); // no Backspace rule here
        QTest::keyClicks(field, QStringLiteral("7000"));
        f.focus(f.w<QLineEdit>("Text1(6)"));
        QCOMPARE(field->text(), QStringLiteral("258")); // 6000, then the right neighbour
    }

    // Enter and Escape cancel from any control, as Cancel and the system's
    // close do: nothing changes and the main window comes back.
    void cancelling_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in a field") << "enter";
        QTest::newRow("Escape in a field") << "escape";
        QTest::newRow("Enter on the plot") << "enter plot";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close") << "close";
    }
    void cancelling()
    {
        QFETCH(QString, how);
        WindowFixture f(Input::OilPressure, 6);
        // Snapshots the whole model before any edit, so every change made below must be undone by
        // the cancel.
        const QStringList before = snapshot(f.m());
        // Counts closed emissions; the argument tells an accepted window from a cancelled one.
        QSignalSpy closed(f.window.data(), &CurveWindow::closed);
        auto *field = f.w<QLineEdit>("Text1(4)");
        f.focus(field);
        // Types into a field and drags dot 0 to the bottom, so there are both a typed and a
        // dragged change to discard.
        QTest::keyClicks(field, QStringLiteral("9"));
        QTest::mousePress(f.plot(), Qt::LeftButton, {}, f.dot(0));
        QTest::mouseMove(f.plot(), QPoint(f.dot(0).x(), f.window->height()));
        QTest::mouseRelease(f.plot(), Qt::LeftButton, {}, QPoint(f.dot(0).x(), f.window->height()));

        if (how == QLatin1String("enter")) {
            f.focus(field);
            QTest::keyClick(field, Qt::Key_Return);
        } else if (how == QLatin1String("escape")) {
            f.focus(field);
            QTest::keyClick(field, Qt::Key_Escape);
        } else if (how == QLatin1String("enter plot")) {
            QTest::keyClick(f.plot(), Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == QLatin1String("cancel")) {
            QTest::mouseClick(f.w<QPushButton>("Cancel_Command"), Qt::LeftButton);
        } else {
            f.window->close();
        }
        // Exactly one closed signal, carrying false, for every way of leaving.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), false);
        QVERIFY(f.mainWindow.isEnabled());
        QTRY_VERIFY(f.window.isNull()); // deleted
        QCOMPARE(snapshot(f.m()), before);
    }

    // OK stores the points as the custom curve, selects "User defined
    // resistive type" and gives the main window back.
    void ok_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("code");
        QTest::newRow("oil, DATCON") << Input::OilPressure << 6;
        QTest::newRow("temperature, KVD") << Input::Temperature << 4;
        QTest::newRow("fuel level, KVH") << Input::FuelLevel << 2;
    }
    void ok()
    {
        QFETCH(Input, input);
        QFETCH(int, code);
        WindowFixture f(input, code);
        // Picks an input other than the one under test: fuel level, or temperature when fuel level
        // is tested.
        const Input other = input == Input::FuelLevel ? Input::Temperature : Input::FuelLevel;
        const QStringList otherBefore = customColumn(f.m(), other);

        // Point 6 dragged to the top, field 7 retyped; the click on OK leaves the field.
        QTest::mouseClick(f.plot(), Qt::LeftButton, {}, f.dot(6));
        QTest::mousePress(f.plot(), Qt::LeftButton, {}, f.dot(6));
        QTest::mouseMove(f.plot(), QPoint(f.dot(6).x(), 0));
        QTest::mouseRelease(f.plot(), Qt::LeftButton, {}, QPoint(f.dot(6).x(), 0));
        auto *field = f.w<QLineEdit>("Text1(7)");
        f.focus(field);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("999"));
        QVERIFY(!f.mainWindow.isEnabled());
        // Clicking OK also moves the focus out of Text1(7), so its typed 999 is checked and kept
        // before the points are stored.
        QTest::mouseClick(f.w<QPushButton>("OK_Command"), Qt::LeftButton);

        QVERIFY(f.mainWindow.isEnabled());
        QTRY_VERIFY(f.window.isNull());
        QCOMPARE(f.m().value(EditorModel::senderListName(input)), SenderCurves::kCustom);
        const SenderCurves &c = f.m().curves();
        const SenderCurves::Table res = SenderCurves::resistanceTable(input);
        const SenderCurves::Table val = SenderCurves::valueTable(input);
        // Points 0 to 5 were not touched, so their cells match the column of the sender the window
        // opened on.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(c.cell(res, i, SenderCurves::kCustom), c.cell(res, i, code));
            QCOMPARE(c.cell(val, i, SenderCurves::kCustom), c.cell(val, i, code));
        }
        // The dragged point was stored at the axis maximum.
        QCOMPARE(c.cell(val, 6, SenderCurves::kCustom), double(CurveEditor::axisMaximum(input)));
        // For point 7 only the resistance was retyped; its value stays as the sender had it.
        QCOMPARE(c.cell(val, 7, SenderCurves::kCustom), c.cell(val, 7, code));
        QCOMPARE(c.cell(res, 7, SenderCurves::kCustom), 999.0);
        QCOMPARE(customColumn(f.m(), other), otherBefore);
    }

    // A value beyond the axis sits on the edge with a mark and stays as it is.
    void valueBeyondTheAxis()
    {
        QVERIFY(applyInterfaceLanguage(kChinese));
        EditorFixture editor(0);
        // Writes 1500 into custom cell 2 of the oil table before the window opens.
        editor.m().curves().setCell(SenderCurves::OilKpa, 2, SenderCurves::kCustom, 1500);
        editor.m().setValue(QStringLiteral("Edit_OilIn_Combo"), 1);
        // Opens without a parent window, so the test waits for exposure rather than for an active
        // window.
        QPointer<OPCurve> window = OPCurve::open(editor.m(), nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Only the point beyond the axis gets an out-of-range text, here in Chinese.
        QCOMPARE(window->plot()->outOfRangeText(2), QStringLiteral("1500 Kpa 超出坐标轴范围"));
        QVERIFY(window->plot()->outOfRangeText(3).isEmpty());
        // The dot of the out-of-range point is drawn on plotTop.
        QCOMPARE(window->dotCentre(2).y(), window->curve()->layout().plotTop * window->pixelsPerTwip());
        QTest::mouseClick(window->plot(), Qt::LeftButton, {}, window->dotCentre(2).toPoint());
        // The readouts show the stored 1500 unclamped, and the bar readout follows it.
        QCOMPARE(child<QLineEdit>(window, QStringLiteral("Display_PIS"))->text(), QStringLiteral("1500"));
        QCOMPARE(child<QLabel>(window, QStringLiteral("Label3"))->text(), QStringLiteral("15.0Bar"));
        QTest::mouseClick(child<QPushButton>(window, QStringLiteral("OK_Command")), Qt::LeftButton);
        // OK stores the 1500 as it was, not the clamped axis value.
        QCOMPARE(editor.m().curves().cell(SenderCurves::OilKpa, 2, SenderCurves::kCustom), 1500.0);
        QTRY_VERIFY(window.isNull());
    }
};

// Creates the application object and runs the private slots; the moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_MAIN(TestCurveWindows)
#include "tst_curve_windows.moc"
