/*
 * Places top-level windows inside a screen's available area. showTransient sizes the window,
 * centres it on the owner's frame or on the screen, clamps it with keepInside, and only then makes
 * its native window transient for the owner's and shows it.
 */
#include "ui/widgets/transient_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qdx {

QRect availableAreaOf(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Falls back to a fixed 1024 by 768 area when no screen is known.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void keepInside(QWidget *window, const QRect &area)
{
    // The frame's margins are known once the window is shown; before that the
    // window is its own frame.
    const QRect frame = window->frameGeometry();
    const QMargins margins(window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
                           frame.right() - window->geometry().right(), frame.bottom() - window->geometry().bottom());
    // Room for the client area is the available area less the frame margins; the shrink stops at
    // the minimum size, which may still overflow.
    const QSize room = area.size().shrunkBy(margins);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QSize outer = window->frameGeometry().size().isValid() && window->isVisible()
                            ? window->frameGeometry().size()
                            : window->size().grownBy(margins);
    QPoint at = window->frameGeometry().topLeft();
    // Clamped against the right edge first and then the left, so a window wider than the area
    // keeps its left side at area.left(); e.g. area 0 to 1919 and width 2000 give min(x, -80),
    // then max(0, …) = 0.
    at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - outer.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - outer.height())));
    window->move(at);
}

void showTransient(QWidget *window, QWidget *owner, TransientPlace place)
{
    window->adjustSize();
    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    const QRect screenArea = availableAreaOf(ownerWindow);
    const QRect area = place == TransientPlace::OnOwner && ownerWindow && ownerWindow->isVisible()
                           ? ownerWindow->frameGeometry()
                           : screenArea;
    const QSize size = window->frameSize().isValid() ? window->frameSize() : window->sizeHint();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    keepInside(window, screenArea);
    window->winId(); // creates the native window, so that it can have a transient parent
    if (ownerWindow && window->windowHandle() && ownerWindow->windowHandle())
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace qdx
