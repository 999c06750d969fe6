#pragma once

#include <QWidget>

namespace qdx {

// The picture of an input contact: the line drawn closed across the two
// terminals (Line4) or lifted open (Line3), exactly one of the two at a time.
class ContactPicture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool closed READ isClosed WRITE setClosed)

public:
    explicit ContactPicture(QWidget *parent = nullptr);

    bool isClosed() const { return m_closed; }
    void setClosed(bool closed);
    // Drawn pale while the state it shows is not live.
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_closed = false;
    bool m_faded = false;
};

} // namespace qdx
