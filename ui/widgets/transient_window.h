#pragma once

class QWidget;

namespace qdx {

// Shows a top-level window centred on `owner`'s window (or on the screen) and
// keeps it above that window without making it a child, so that it stays
// usable while the owner is disabled.
void showTransient(QWidget *window, QWidget *owner);

} // namespace qdx
