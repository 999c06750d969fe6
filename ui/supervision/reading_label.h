#pragma once

#include <QString>

class QFont;
class QFrame;
class QGridLayout;
class QLabel;

namespace qdx {

// What a reading has beyond its caption, value and unit.
struct ReadingParts
{
    QString unitName{};  // the unit caption's control name, when it has one
    QString frameName{}; // the panel's control name; without one, the value's name and "_Frame"
    QString widest = QStringLiteral("65535"); // the longest text the value shows
};

// The widgets of one reading.
struct Reading
{
    QLabel *value = nullptr;
    QLabel *unit = nullptr;
    QFrame *panel = nullptr;
};

// Adds one reading to `grid` at `row`: its caption in `column`, the value in
// `column` + 1 and the unit in `column` + 2, the value and unit on a sunken
// panel. `name` is the value label's control name. The value label has a fixed
// size that holds `parts.widest`, so a new value never makes the page lay itself
// out again.
Reading addReading(QGridLayout *grid, int row, int column, const QString &caption, const QString &name,
                   const QString &unit, const ReadingParts &parts = {});

// The larger bold font in which readings stand out from their captions.
QFont readingFont(const QFont &base);

// Gives `label` a fixed size that holds each of `samples`, so that its text can
// change every second without making the page lay itself out again.
void fixSizeFor(QLabel *label, const QStringList &samples);

} // namespace qdx
