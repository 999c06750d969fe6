#pragma once

class QRect;
class QWidget;

namespace qdx {

// Where a transient window opens: centred on its owner's window, or centred on
// the screen that holds the owner's window.
enum class TransientPlace { OnOwner, OnOwnersScreen };

// Shows a top-level window centred on `owner`'s window (or on the screen) and
// keeps it above that window without making it a child, so that it stays
// usable while the owner is disabled. Whichever way it is centred, the window
// stays inside the screen's available area, its top left corner first when it
// is larger.
void showTransient(QWidget *window, QWidget *owner, TransientPlace place = TransientPlace::OnOwner);

// The available area of the screen that holds `widget`'s window (the primary
// screen when it has none).
QRect availableAreaOf(const QWidget *widget);

// Moves and, where it is larger, shrinks `window` so that its frame lies inside
// `area`, as far as its minimum size allows.
void keepInside(QWidget *window, const QRect &area);

} // namespace qdx
