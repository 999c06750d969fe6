/*
 * Runs one sender curve editor without its window. The constructor loads the selected column of
 * the input's resistance and value tables from the editor model. Every later action (selecting,
 * dragging, keys, the spin control) goes through changeSpin and setPoint, which move dots, refresh
 * readouts and emit the signals a window follows. Heights and whole values convert through exact
 * integer formulas over the unscaled layout. A point whose value lies off the axis holds it in
 * m_kept until a user move drops it, and OK hands the points to the editor model.
 */
#include "core/curves/curve_editor.h"

#include "core/config/number_text.h"
#include "core/editor/editor_model.h"

#include <cmath>

namespace qdx {

namespace {

constexpr int kPoints = SenderCurves::kPoints;

bool validPoint(int point)
{
    return point >= 0 && point < kPoints;
}

// Floor of a / b for b > 0, also for negative a.
qint64 floorDiv(qint64 a, qint64 b)
{
    // Division truncates toward zero, so a negative quotient with a remainder is one too high: -7
    // / 2 gives -3, which this step lowers to -4.
    qint64 q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

} // namespace

CurveLayout CurveLayout::forInput(SenderCurves::Input input)
{
    if (input == SenderCurves::Input::OilPressure)
        return {.plotLeft = 645, .plotTop = 420, .plotWidth = 4710, .plotHeight = 3315, .gridRight = 5363,
                .dotX = {660, 1196, 1791, 2387, 2982, 3577, 4170, 4770}};
    // The fuel level plot reaches 50 higher than the temperature plot.
    const int raise = input == SenderCurves::Input::FuelLevel ? 50 : 0;
    // Fuel level moves the top up 50 and adds 50 to the height, so both plots end at 3390.
    return {.plotLeft = 720, .plotTop = 720 - raise, .plotWidth = 4680, .plotHeight = 2670 + raise,
            .gridRight = 5400, .dotX = {720, 1305, 1890, 2475, 3060, 3645, 4230, 4815}};
}

int CurveEditor::axisMaximum(SenderCurves::Input input)
{
    switch (input) {
    case SenderCurves::Input::OilPressure: return 1200;
    case SenderCurves::Input::Temperature: return 250;
    case SenderCurves::Input::FuelLevel: return 200;
    }
    return 1200;
}

double CurveEditor::valueToPosition(double value, int top, int height, int maximum)
{
    // Oil pressure example: top 420, height 3315, maximum 1200; value 600 gives 420 + 600 * 3315 /
    // 1200 = 2077.5.
    return top + (maximum - value) * height / maximum;
}

int CurveEditor::positionToValue(double y, int top, int height, int maximum)
{
    // The height is whole twips, so the quotient is taken in integers and no
    // rounding can carry a value across a step.
    const qint64 offset = qint64(std::floor(y - top));
    // Continuing the example, y 2077.5 gives offset 1657 and (3978000 - 1988400) / 3315, floored
    // to 600. Since M / height is below 1 for all three layouts, a whole value taken to its height
    // and back returns itself.
    return int(floorDiv(qint64(maximum) * height - offset * maximum, height));
}

double CurveEditor::valueToPosition(double value) const
{
    return valueToPosition(value, m_layout.plotTop, m_layout.plotHeight, m_max);
}

int CurveEditor::positionToValue(double y) const
{
    return positionToValue(y, m_layout.plotTop, m_layout.plotHeight, m_max);
}

QString CurveEditor::barText(double kpa)
{
    return fixedDecimal(kpa / 100, 1) + QStringLiteral("Bar");
}

QString CurveEditor::psiText(double kpa)
{
    return fixedDecimal(kpa * 0.145, 1) + QStringLiteral("Psi");
}

QString CurveEditor::fahrenheitText(double celsius)
{
    return fixedDecimal(celsius * 9 / 5 + 32, 0) + QStringLiteral("°F");
}

CurveEditor::CurveEditor(EditorModel &editor, SenderCurves::Input input, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_input(input)
    , m_layout(CurveLayout::forInput(input))
    , m_max(axisMaximum(input))
{
    SenderCurves &curves = m_editor.curves();
    const SenderCurves::Table res = SenderCurves::resistanceTable(input);
    const SenderCurves::Table val = SenderCurves::valueTable(input);
    m_column = m_editor.value(EditorModel::senderListName(input));
    if (m_column < 0 || m_column >= SenderCurves::columnCount(res))
        m_column = SenderCurves::kNotUsed; // a list without a selection shows the zeros of "Not used"

    // The temperature editor gives the "Not used" curve a last resistance of
    // 1 Ω; the change stays for the rest of the run.
    if (input == SenderCurves::Input::Temperature)
        curves.setCell(SenderCurves::TemRes, kPoints - 1, SenderCurves::kNotUsed, 1);

    // Values above M or below 0 are kept as they stand and their dots pinned to the top or bottom
    // edge. Those edges convert back to M and 0, so selecting the point later leaves the dot and
    // its kept value in place.
    for (int i = 0; i < kPoints; ++i) {
        const double v = curves.cell(val, i, m_column);
        if (v > m_max) {
            m_kept[size_t(i)] = v;
            m_y[size_t(i)] = m_layout.plotTop;
        } else if (v < 0) {
            m_kept[size_t(i)] = v;
            m_y[size_t(i)] = m_layout.plotBottom();
        } else {
            m_y[size_t(i)] = valueToPosition(v);
        }
        m_res[size_t(i)] = curves.cellText(res, i, m_column);
    }

    // The spin value starts at 0; when point 0 stands for another value the
    // readouts follow it, otherwise they keep their first text.
    changeSpin(positionToValue(m_y[0]), Move::Program);
    // Set even when the spin stayed at 0 and no refresh ran, so the Fahrenheit readout never
    // starts empty (32°F for a shown value of 0).
    if (m_input == SenderCurves::Input::Temperature)
        m_fahrenheitText = fahrenheitText(shownValue());
}

double CurveEditor::dotCentreY(int point) const
{
    return validPoint(point) ? m_y[size_t(point)] : 0;
}

double CurveEditor::pointValue(int point) const
{
    if (!validPoint(point))
        return 0;
    if (m_kept[size_t(point)])
        return *m_kept[size_t(point)];
    return positionToValue(m_y[size_t(point)]);
}

bool CurveEditor::isOutOfRange(int point) const
{
    return validPoint(point) && m_kept[size_t(point)].has_value();
}

bool CurveEditor::isAboveAxis(int point) const
{
    return isOutOfRange(point) && *m_kept[size_t(point)] > m_max;
}

QString CurveEditor::resistanceText(int point) const
{
    return validPoint(point) ? m_res[size_t(point)] : QString();
}

void CurveEditor::setText(int point, const QString &text)
{
    if (m_res[size_t(point)] == text)
        return;
    m_res[size_t(point)] = text;
    Q_EMIT resistanceTextChanged(point, text);
}

void CurveEditor::setResistanceText(int point, const QString &text)
{
    if (validPoint(point))
        setText(point, text);
}

void CurveEditor::leaveField(int point)
{
    if (!validPoint(point))
        return;
    // The text is bounded first. Neighbours are then compared by their leading numbers, and their
    // texts are copied as they stand. Left 100, typed 50, right 80: the left check gives 100, then
    // the right check gives 80.
    QString text = boundedNumberText(m_res[size_t(point)], 0, kMaxResistance);
    const auto reads = [this](int i) { return leadingNumber(m_res[size_t(i)]); };
    // The left neighbour first, then the right one, which wins when the two
    // neighbours are themselves out of order.
    if (point > 0 && reads(point - 1) > leadingNumber(text))
        text = m_res[size_t(point - 1)];
    if (point < kPoints - 1 && reads(point + 1) < leadingNumber(text))
        text = m_res[size_t(point + 1)];
    setText(point, text);
}

bool CurveEditor::acceptsCharacter(QChar c)
{
    return c.unicode() >= 46 && c.unicode() <= 57; // "." "/" and the digits
}

int CurveEditor::maxLength() const
{
    return m_input == SenderCurves::Input::OilPressure ? 4 : 0;
}

bool CurveEditor::acceptsEdit(const QString &before, const QString &after) const
{
    for (QChar c : after) {
        if (!acceptsCharacter(c))
            return false;
    }
    const int limit = maxLength();
    // An edit is refused only when the result exceeds the limit and also grew: with limit 4, a
    // program-set "12345" may become "1234" or "12346" but not "123456".
    return limit == 0 || after.size() <= limit || after.size() <= before.size();
}

bool CurveEditor::backspaceLeavesZero(const QString &text) const
{
    return m_input == SenderCurves::Input::OilPressure && text.size() < 2;
}

void CurveEditor::selectPoint(int point)
{
    if (!validPoint(point))
        return;
    if (m_selected != point) {
        m_selected = point;
        Q_EMIT selectionChanged(point);
    }
    refreshOhms();
    // When the new point's value equals the spin value nothing moves, and the readouts are redrawn
    // only if they show a kept value or the new point has one. Otherwise a dot without a kept
    // value snaps to the exact height of its whole value.
    if (!changeSpin(positionToValue(m_y[size_t(point)]), Move::Program)
        && (m_readoutsShowKept || m_kept[size_t(point)]))
        refreshReadouts();
}

void CurveEditor::dragTo(double y)
{
    y = qBound(double(m_layout.plotTop), y, double(m_layout.plotBottom()));
    // A user move drops any kept value, even at the same height. The raw y is taken first, and
    // changeSpin snaps the dot only if the whole value changes.
    setPoint(m_selected, y, Move::User);
    if (!changeSpin(positionToValue(y), Move::User) && m_readoutsShowKept)
        refreshReadouts();
}

void CurveEditor::pressKey(Key key)
{
    switch (key) {
    case Key::Up:
        if (m_spin < m_max)
            changeSpin(m_spin + 1, Move::User);
        break;
    case Key::Down:
        if (m_spin > 0)
            changeSpin(m_spin - 1, Move::User);
        break;
    case Key::Left:
        selectPoint(m_selected == 0 ? kPoints - 1 : m_selected - 1);
        break;
    case Key::Right:
        selectPoint(m_selected == kPoints - 1 ? 0 : m_selected + 1);
        break;
    }
}

void CurveEditor::setSpinValue(int value)
{
    changeSpin(value, Move::User);
}

std::array<double, SenderCurves::kPoints> CurveEditor::resistances() const
{
    std::array<double, kPoints> out{};
    for (int i = 0; i < kPoints; ++i)
        out[size_t(i)] = leadingNumber(m_res[size_t(i)]);
    return out;
}

std::array<double, SenderCurves::kPoints> CurveEditor::values() const
{
    std::array<double, kPoints> out{};
    for (int i = 0; i < kPoints; ++i)
        out[size_t(i)] = pointValue(i);
    return out;
}

void CurveEditor::ok()
{
    m_editor.setCustomCurve(m_input, resistances(), values());
    Q_EMIT accepted();
}

void CurveEditor::setPoint(int point, double y, Move move)
{
    auto &kept = m_kept[size_t(point)];
    // A program move to the same height keeps the value, which is how a pinned point survives
    // being selected.
    const bool drop = kept && (move == Move::User || y != m_y[size_t(point)]);
    if (!drop && y == m_y[size_t(point)])
        return;
    if (drop)
        kept.reset();
    m_y[size_t(point)] = y;
    Q_EMIT pointMoved(point);
}

// The spin value's change moves the selected dot to the value's height and
// updates the readouts. Returns false when the value was already the spin value.
bool CurveEditor::changeSpin(int value, Move move)
{
    // For example, setSpinValue(5000) in the oil pressure editor becomes 1200.
    value = qBound(0, value, m_max);
    if (value == m_spin)
        return false;
    m_spin = value;
    Q_EMIT spinValueChanged(value);
    setPoint(m_selected, valueToPosition(value), move);
    refreshReadouts();
    return true;
}

double CurveEditor::shownValue() const
{
    const auto &kept = m_kept[size_t(m_selected)];
    return kept ? *kept : double(m_spin);
}

void CurveEditor::refreshReadouts()
{
    const double v = shownValue();
    // Lets selectPoint and dragTo tell whether the readouts need redrawing when the spin value
    // stays put but a kept value was being shown.
    m_readoutsShowKept = m_kept[size_t(m_selected)].has_value();
    m_valueText = plainDecimal(v);
    switch (m_input) {
    case SenderCurves::Input::OilPressure:
        m_barText = barText(v);
        m_psiText = psiText(v);
        break;
    case SenderCurves::Input::Temperature:
        m_fahrenheitText = fahrenheitText(v);
        break;
    case SenderCurves::Input::FuelLevel:
        break; // a level has no second unit
    }
    Q_EMIT readoutsChanged();
}

void CurveEditor::refreshOhms()
{
    const QString text = m_res[size_t(m_selected)] + QStringLiteral(" Ohms");
    if (text != m_ohmsText) {
        m_ohmsText = text;
        Q_EMIT readoutsChanged();
    }
}

} // namespace qdx
