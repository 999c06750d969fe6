#pragma once

#include <QString>

class QFrame;
class QGridLayout;
class QLabel;

namespace qdx {

// Adds one reading to `grid` at `row`: its caption in `column`, the value in
// `column` + 1 and the unit in `column` + 2, the value and unit on a sunken
// panel. `name` is the value label's control name; `unitName` and `frameName`
// name the unit caption and the panel when they have control names of their
// own. Returns the value label; *frame receives the panel.
QLabel *addReading(QGridLayout *grid, int row, int column, const QString &caption, const QString &name,
                   const QString &unit, const QString &unitName = {}, const QString &frameName = {},
                   QFrame **frame = nullptr);

} // namespace qdx
