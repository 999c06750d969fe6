#pragma once

#include "core/curves/curve_controls.h"
#include "core/curves/curve_editor.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QRect>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qdx {

class CurvePlot;
class EditorModel;
class SpinButton;

// What the two sender curve windows share: the plot, the resistance fields
// Text1(0) to Text1(7) under it, the readout row (Label2(2), display_Ohms,
// Display_PIS with its spin control UpDown1, the unit Label2(0)), OK_Command
// and Cancel_Command. Everything is placed from the window's layout in twips,
// scaled to the interface font, so the window keeps its proportions on any
// screen; on a screen too small for it at that size it is scaled down, font
// and all, to fit.
//
// The window sees every key first, whichever control has the focus: the arrow
// keys select points and step the value, and still reach the control. Enter
// and Escape both mean Cancel. From start() until OK or Cancel the main
// window is disabled; OK or Cancel closes the window, which then deletes
// itself.
class CurveWindow : public QDialog
{
    Q_OBJECT

public:
    // The reference layout in twips: the client area and the rows under the plot.
    struct Frame
    {
        int width = 0;
        int height = 0;
        int fieldTop = 0;    // Text1 row
        int fieldWidth = 0;
        int readoutTop = 0;  // the readout row
        int buttonTop = 0;   // OK and Cancel
    };
    // One axis label: control name (an element of ctl::curve::Label1) and value.
    struct AxisLabel
    {
        ControlName name;
        int value;
    };

    ~CurveWindow() override;

    CurveEditor *curve() const { return m_curve; }
    CurvePlot *plot() const { return m_plot; }
    double pixelsPerTwip() const { return m_scale; }
    // A dot's centre in the window's coordinates (pixels).
    QPointF dotCentre(int point) const;

    // Disables the main window and shows this window centred on the screen
    // that holds it, inside the screen's available area.
    void start();

Q_SIGNALS:
    // OK (true) or Cancel (false) has closed the window.
    void closed(bool accepted);

protected:
    CurveWindow(EditorModel &editor, SenderCurves::Input input, QWidget *mainWindow, const Frame &frame,
                const QList<AxisLabel> &axis);

    // Places a child at a rectangle given in twips.
    void place(QWidget *w, const QRect &twips);
    // A readout label of the row (Label3, Label4, OFPSI, OFBAR) at x with width w.
    QLabel *addReadout(const QString &name, int x, int width, const QColor &background);
    // The texts the window shows in the interface language; the unit goes to
    // Label2(0), Label2(4) and the plot's tooltips.
    void setTexts(const QString &caption, const QString &title, const QString &unit);
    // Where the subclass's readouts start on the row.
    int readoutsLeft() const { return m_readoutsLeft; }
    const Frame &frame() const { return m_frame; }

    // The subclass shows its own readouts from the editor.
    virtual void showReadouts() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public Q_SLOTS:
    void reject() override; // Escape, and the system's close: Cancel

private:
    void okClicked();
    void finish(bool accepted);
    void readoutsChanged();
    void resistanceChanged(int point, const QString &text);
    void fieldEdited(int point, const QString &text);
    int fieldIndex(const QObject *o) const;
    void watchKeys(QWidget *w);

    CurveEditor *m_curve;
    QPointer<QWidget> m_mainWindow;
    Frame m_frame;
    double m_scale;
    int m_readoutsLeft = 0;
    bool m_finished = false;

    CurvePlot *m_plot;
    QLabel *m_title;                           // Label2(1)
    QLabel *m_axisUnit;                        // Label2(4)
    QList<QLabel *> m_axisLabels;              // Label1
    std::array<QLineEdit *, 8> m_fields{};     // Text1
    QLabel *m_ohmsUnit;                        // Label2(3)
    QLabel *m_valueCaption;                    // Label2(2)
    QLabel *m_ohms;                            // display_Ohms
    QLineEdit *m_value;                        // Display_PIS
    SpinButton *m_spin;                        // UpDown1
    QLabel *m_unit;                            // Label2(0)
    QPushButton *m_ok;                         // OK_Command
    QPushButton *m_cancel;                     // Cancel_Command
};

} // namespace qdx
