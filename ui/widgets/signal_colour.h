#pragma once

class QLabel;

namespace qdx {

// Text that carries a meaning by its colour: green for a normal state, orange
// for warnings. The shades are picked for the label's palette, darker ones on a
// light window and lighter ones on a dark desktop theme, so the text stays
// readable and keeps its meaning on both.
enum class SignalColour { Normal, Warning };

void setSignalColour(QLabel *label, SignalColour colour);

} // namespace qdx
