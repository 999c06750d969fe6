#pragma once

#include "core/curves/sender_curves.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace qdx {

class EditorModel;

// Where things sit in a curve window, in twips (1440 to the inch, 15 to a
// pixel on a 96 dpi screen). The windows scale these figures; the rules of the
// editor work on them unscaled, so a value depends only on where a dot is
// relative to the plot, never on the screen.
struct CurveLayout
{
    int plotLeft = 0;   // Shape1
    int plotTop = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    int gridRight = 0;  // the last vertical grid line
    std::array<int, SenderCurves::kPoints> dotX{}; // dot centres
    int dotSize = 135;

    // The oil pressure window (OPCurve) and the temperature and fuel level
    // window (TemFuelCurve), whose plot is 50 taller, its top 50 higher, for
    // fuel level.
    static CurveLayout forInput(SenderCurves::Input input);
    int plotBottom() const { return plotTop + plotHeight; }
};

// One opening of a sender curve editor without its window: the eight points of
// the curve (a resistance typed under each point and a value set by the height
// of its dot), the selected point, the spin value that follows it and the
// readouts beside it. It opens on the curve of the sender type that the
// input's sender list selects, and OK stores the points as the input's custom
// curve and selects "User defined resistive type" in that list; an editor that
// is dropped without OK changes nothing (except the temperature editor's
// opening write, below).
//
// A value that lies outside the axis (a custom curve read from a controller or
// a file can hold one) puts its dot on the nearer edge of the plot and is
// marked out of range; the point keeps its value until the user moves it by
// dragging, by the Up and Down keys or by the spin control.
class CurveEditor : public QObject
{
    Q_OBJECT

public:
    enum class Key { Up, Down, Left, Right };

    static constexpr double kMaxResistance = 6000;

    // Opens on column k of the input's two tables, k being the selection of
    // the input's sender list in `editor`. The temperature editor first sets
    // the last resistance of the "Not used" column to 1. `editor` must outlive
    // the curve editor.
    CurveEditor(EditorModel &editor, SenderCurves::Input input, QObject *parent = nullptr);

    SenderCurves::Input input() const { return m_input; }
    int openedColumn() const { return m_column; }
    const CurveLayout &layout() const { return m_layout; }
    int axisMaximum() const { return m_max; } // M: 1200 kPa, 250 °C, 200 %
    static int axisMaximum(SenderCurves::Input input);

    // Height of a dot's centre for a value, and the value at a height, for a
    // plot whose top edge stands for `maximum` and whose bottom edge for 0.
    // The value is floor(M - floor(y - top) * M / height), computed exactly.
    static double valueToPosition(double value, int top, int height, int maximum);
    static int positionToValue(double y, int top, int height, int maximum);
    double valueToPosition(double value) const;
    int positionToValue(double y) const;

    // --- the points ---------------------------------------------------------
    int selectedPoint() const { return m_selected; }
    double dotCentreY(int point) const; // twips, always within the plot
    // The value the point stands for, as OK stores it: the value its dot's
    // height gives, or the value outside the axis that the point still keeps.
    double pointValue(int point) const;
    bool isOutOfRange(int point) const;
    // Whether an out-of-range point lies above the axis (else below it).
    bool isAboveAxis(int point) const;

    // --- the spin control and the readouts ------------------------------------
    int spinValue() const { return m_spin; }                // UpDown1
    int spinMaximum() const { return m_max; }
    QString valueText() const { return m_valueText; }       // Display_PIS
    QString ohmsText() const { return m_ohmsText; }         // display_Ohms
    QString barText() const { return m_barText; }           // Label3, oil pressure
    QString psiText() const { return m_psiText; }           // Label4, oil pressure
    QString fahrenheitText() const { return m_fahrenheitText; } // OFPSI, temperature
    bool fahrenheitVisible() const { return m_input == SenderCurves::Input::Temperature; }

    static QString barText(double kpa);        // "8.0Bar"
    static QString psiText(double kpa);        // "116.0Psi"
    static QString fahrenheitText(double celsius); // "212°F"

    // --- the resistance fields Text1(0) to Text1(7) -----------------------------
    QString resistanceText(int point) const;
    // The field's text as the user typed it; the checks run when the field is left.
    void setResistanceText(int point, const QString &text);
    // Leaving a field: the text becomes the number it reads as in plain
    // decimal, at most 6000, and no less than its left neighbour nor more than
    // its right one (the right one winning when both disagree).
    void leaveField(int point);

    // Typing: the characters "." "/" and 0 to 9. The oil pressure fields take
    // at most four characters (an edit that makes a longer text longer still is
    // refused; a text set by the program may be longer), and Backspace in an
    // oil pressure field of fewer than two characters leaves "0" with the
    // caret before it. The temperature and fuel level fields have neither rule.
    static bool acceptsCharacter(QChar c);
    int maxLength() const; // 4, or 0 for no limit
    bool acceptsEdit(const QString &before, const QString &after) const;
    bool backspaceLeavesZero(const QString &text) const;

    // --- what the user does -------------------------------------------------
    // Pressing on a dot: it becomes the selected point.
    void selectPoint(int point);
    // The marker is dragged with the pointer at height y (twips, window client
    // coordinates): the selected dot follows within the plot's edges.
    void dragTo(double y);
    // The window's own key handling, whichever control has the focus.
    void pressKey(Key key);
    // The spin control's arrows (whole numbers, 0 to M).
    void setSpinValue(int value);

    // OK: column 1 of the input's tables gets the eight points and the sender
    // list selects "User defined resistive type". The curve as OK would store it:
    std::array<double, SenderCurves::kPoints> resistances() const;
    std::array<double, SenderCurves::kPoints> values() const;
    void ok();

Q_SIGNALS:
    void pointMoved(int point);
    void selectionChanged(int point);
    void spinValueChanged(int value);
    void readoutsChanged();
    void resistanceTextChanged(int point, const QString &text);
    void accepted();

private:
    enum class Move { Program, User };

    void setPoint(int point, double y, Move move);
    bool changeSpin(int value, Move move);
    void refreshReadouts();
    void refreshOhms();
    double shownValue() const;
    void setText(int point, const QString &text);

    EditorModel &m_editor;
    SenderCurves::Input m_input;
    CurveLayout m_layout;
    int m_max;
    int m_column = 0;
    int m_selected = 0;
    int m_spin = 0;
    std::array<double, SenderCurves::kPoints> m_y{};
    std::array<std::optional<double>, SenderCurves::kPoints> m_kept{};
    std::array<QString, SenderCurves::kPoints> m_res;
    bool m_readoutsShowKept = false;
    QString m_valueText = QStringLiteral("0");
    QString m_ohmsText = QStringLiteral("Ohms");
    QString m_barText = QStringLiteral("0");
    QString m_psiText = QStringLiteral("0");
    QString m_fahrenheitText;
};

} // namespace qdx
