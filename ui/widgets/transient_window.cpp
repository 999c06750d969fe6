#include "ui/widgets/transient_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qdx {

void showTransient(QWidget *window, QWidget *owner)
{
    window->adjustSize();
    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    QRect area;
    if (ownerWindow && ownerWindow->isVisible()) {
        area = ownerWindow->frameGeometry();
    } else {
        QScreen *screen = ownerWindow && ownerWindow->screen() ? ownerWindow->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    const QSize size = window->frameSize().isValid() ? window->frameSize() : window->sizeHint();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    window->winId(); // creates the native window, so that it can have a transient parent
    if (ownerWindow && window->windowHandle() && ownerWindow->windowHandle())
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace qdx
