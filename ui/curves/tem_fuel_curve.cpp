/*
 * Builds the window for editing a temperature or fuel level sender curve on top of CurveWindow.
 * The input comes from AppState's curve selector, which is read once for the base curve input and
 * once for the axis labels. open() writes that selector before it constructs the window, so both
 * reads see the requested input. The constructor adds two readouts, keeps the second hidden, sets
 * the fuel or temperature texts and unit, then fills the readouts once through showReadouts().
 */
#include "ui/curves/tem_fuel_curve.h"

#include "core/access/app_state.h"

#include <QLabel>

namespace qdx {

namespace {

const CurveWindow::Frame kTemFuelFrame{
    .width = 5760, .height = 5220, .fieldTop = 3480, .fieldWidth = 480, .readoutTop = 4050, .buttonTop = 4680};

// The axis maximum at the top to 0 at the bottom in five steps.
QList<CurveWindow::AxisLabel> temFuelAxis(SenderCurves::Input input)
{
    // Each label is m - (m / 5) * k for k = 0..5, using integer division; for m = 250 that gives
    // 250, 200, 150, 100, 50, 0.
    const int m = CurveEditor::axisMaximum(input);
    const int names[] = {3, 0, 2, 4, 6, 8};
    QList<CurveWindow::AxisLabel> axis;
    for (int k = 0; k < 6; ++k)
        axis.append({ctl::curve::Label1(names[k]), m - m / 5 * k});
    return axis;
}

} // namespace

// Only kFuelLevel selects the fuel level input; any other selector value, including 0 or an
// out-of-range one, gives Temperature.
SenderCurves::Input TemFuelCurve::inputFor(int curveSelector)
{
    return curveSelector == kFuelLevel ? SenderCurves::Input::FuelLevel : SenderCurves::Input::Temperature;
}

TemFuelCurve::TemFuelCurve(EditorModel &editor, const AppState &state, QWidget *mainWindow)
    : CurveWindow(editor, inputFor(state.CurveSelector), mainWindow, kTemFuelFrame,
                  temFuelAxis(inputFor(state.CurveSelector)))
{
    setObjectName(ctl::curve::TemFuelCurve);
    // The label pointers are kept because showReadouts() updates m_fahrenheit each time it is
    // called.
    m_fahrenheit = addReadout(ctl::curve::OFPSI, readoutsLeft(), 900, QColor(128, 255, 128));
    m_second = addReadout(ctl::curve::OFBAR, readoutsLeft() + 960, 600, QColor(128, 128, 255));
    // The second readout is created but hidden, and nothing in this class shows it again.
    m_second->hide();
    if (curve()->input() == SenderCurves::Input::FuelLevel)
        setTexts(tr("Edit Custom Fuel Level sender"), tr("Fuel level sender curve"), QStringLiteral("%"));
    else
        setTexts(tr("Edit Custom Temperature sender"), tr("Temperature sender curve"), QStringLiteral("°C"));
    showReadouts();
}

TemFuelCurve *TemFuelCurve::open(EditorModel &editor, AppState &state, int selector, QWidget *mainWindow)
{
    // The selector has to be stored before construction, because the constructor reads the input
    // from state.CurveSelector.
    state.CurveSelector = qint16(selector);
    auto *window = new TemFuelCurve(editor, state, mainWindow);
    window->start();
    return window;
}

void TemFuelCurve::showReadouts()
{
    // A fuel level has no Fahrenheit reading.
    m_fahrenheit->setVisible(curve()->fahrenheitVisible());
    // The text is set even when the readout is hidden, so it is already current if the input shows
    // it again.
    m_fahrenheit->setText(curve()->fahrenheitText());
}

} // namespace qdx
