#include "ui/widgets/scrolling_page.h"

namespace qdx {

ScrollingPage::ScrollingPage(QWidget *page, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(page->objectName() + QStringLiteral("_Scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
    // The page's own background, not the scroll area's.
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
}

QSize ScrollingPage::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines; a page is shown whole
    // whenever the screen has room for it.
    const QWidget *page = widget();
    if (!page)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(frame, frame);
}

} // namespace qdx
