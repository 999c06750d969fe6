#pragma once

#include <QString>

class QFont;
class QFrame;
class QGridLayout;
class QLabel;

namespace qdx {

// Adds one reading to `grid` at `row`: its caption in `column`, the value in
// `column` + 1 and the unit in `column` + 2, the value and unit on a sunken
// panel. `name` is the value label's control name; `unitName` and `frameName`
// name the unit caption and the panel when they have control names of their
// own. Returns the value label; *frame receives the panel. The value label has
// a fixed size that holds `widest`, so a new value never makes the page lay
// itself out again.
QLabel *addReading(QGridLayout *grid, int row, int column, const QString &caption, const QString &name,
                   const QString &unit, const QString &unitName = {}, const QString &frameName = {},
                   QFrame **frame = nullptr, const QString &widest = QStringLiteral("65535"));

// The larger bold font in which readings stand out from their captions.
QFont readingFont(const QFont &base);

// Gives `label` a fixed size that holds each of `samples`, so that its text can
// change every second without making the page lay itself out again.
void fixSizeFor(QLabel *label, const QStringList &samples);

} // namespace qdx
