#pragma once

#include <QScrollArea>

namespace qdx {

// A page of a tab widget that scrolls when the window is smaller than the
// page's own minimum size, instead of being cut off or pushing the window past
// the screen; otherwise it is the page, as large as the page asks to be.
class ScrollingPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollingPage(QWidget *page, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace qdx
