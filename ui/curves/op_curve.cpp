/*
 * Sets up the shared curve window for the oil pressure input: a fixed twip frame, nine axis labels
 * and two coloured readouts. The readouts show the editor's bar and psi texts, and showReadouts
 * refreshes them.
 */
#include "ui/curves/op_curve.h"

#include <QLabel>

namespace qdx {

namespace {

const CurveWindow::Frame kOilFrame{
    .width = 5760, .height = 5460, .fieldTop = 3840, .fieldWidth = 450, .readoutTop = 4290, .buttonTop = 4920};

// "1200" at the top to "0" at the bottom, every 150 kPa.
QList<CurveWindow::AxisLabel> oilAxis()
{
    QList<CurveWindow::AxisLabel> axis;
    // k from 0 to 8 gives 1200, 1050 and so on down to 0.
    for (int k = 0; k <= 8; ++k)
        axis.append({ctl::curve::Label1(k), 1200 - 150 * k});
    return axis;
}

} // namespace

OPCurve::OPCurve(EditorModel &editor, QWidget *mainWindow)
    : CurveWindow(editor, SenderCurves::Input::OilPressure, mainWindow, kOilFrame, oilAxis())
{
    setObjectName(ctl::curve::OPCurve);
    m_bar = addReadout(ctl::curve::Label3, readoutsLeft(), 780, QColor(128, 255, 128));
    // Starting at +840 leaves a 60-twip gap after the 780-wide bar readout.
    m_psi = addReadout(ctl::curve::Label4, readoutsLeft() + 840, 780, QColor(128, 128, 255));
    setTexts(tr("Edit Custom Oil Pressure Sender"), tr("Oil pressure sender curve"), QStringLiteral("Kpa"));
    // Called here because the readouts exist only once the base constructor has finished.
    showReadouts();
}

OPCurve *OPCurve::open(EditorModel &editor, QWidget *mainWindow)
{
    auto *window = new OPCurve(editor, mainWindow);
    window->start();
    return window;
}

void OPCurve::showReadouts()
{
    m_bar->setText(curve()->barText());
    m_psi->setText(curve()->psiText());
}

} // namespace qdx
