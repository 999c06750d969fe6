#pragma once

#include "ui/curves/curve_window.h"

class QLabel;

namespace qdx {

struct AppState;

// "Edit Custom Temperature sender" (0 to 250 °C, with the value also in
// degrees Fahrenheit, OFPSI) or "Edit Custom Fuel Level sender" (0 to 200 %,
// no second unit), as the curve selector of AppState says: 1 temperature,
// 2 fuel level. OK stores the custom curve of that input and selects "User
// defined resistive type" in Edit_TemIn_Combo or Edit_BA1In_Combo.
class TemFuelCurve : public CurveWindow
{
    Q_OBJECT

public:
    static constexpr int kTemperature = 1;
    static constexpr int kFuelLevel = 2;

    // Opens on the curve that the selected input's sender list selects.
    TemFuelCurve(EditorModel &editor, const AppState &state, QWidget *mainWindow = nullptr);

    // TemFuelCurve_Command (selector 1) and Analog1_Command (selector 2): sets
    // the curve selector, then a new window, started (see CurveWindow::start).
    static TemFuelCurve *open(EditorModel &editor, AppState &state, int selector, QWidget *mainWindow);

    static SenderCurves::Input inputFor(int curveSelector);

protected:
    void showReadouts() override;

private:
    QLabel *m_fahrenheit; // OFPSI
    QLabel *m_second;     // OFBAR, never shown
};

} // namespace qdx
