#pragma once

#include "ui/curves/curve_window.h"

class QLabel;

namespace qdx {

// "Edit Custom Oil Pressure Sender": the custom oil pressure sender curve on
// an axis of 0 to 1200 kPa, with the value also in bar (Label3) and psi
// (Label4). OK stores it as the custom curve and selects "User defined
// resistive type" in Edit_OilIn_Combo.
class OPCurve : public CurveWindow
{
    Q_OBJECT

public:
    // Opens on the curve that Edit_OilIn_Combo of `editor` selects.
    explicit OPCurve(EditorModel &editor, QWidget *mainWindow = nullptr);

    // OPCurve_Command: a new window, started (see CurveWindow::start).
    static OPCurve *open(EditorModel &editor, QWidget *mainWindow);

protected:
    void showReadouts() override;

private:
    QLabel *m_bar; // Label3
    QLabel *m_psi; // Label4
};

} // namespace qdx
