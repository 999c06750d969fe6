#pragma once

class QColor;
class QLabel;
class QPalette;

namespace qdx {

// Text that carries a meaning by its colour: green for a normal state, orange
// for warnings. The shades are picked for the label's palette, darker ones on a
// light window and lighter ones on a dark desktop theme, so the text stays
// readable and keeps its meaning on both.
enum class SignalColour { Normal, Warning };

void setSignalColour(QLabel *label, SignalColour colour);

// How a lamp of `colour` looks on `palette`. The controller's lamps are white
// when unlit; white is the brightest thing on a dark window and would read as
// lit there, so on a dark palette a pale unlit face becomes a dim grey and only
// a lit lamp is bright.
QColor lampFace(const QColor &colour, const QPalette &palette);

} // namespace qdx
