#pragma once

#include "core/messages/message.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace qdx {

// Shows a Message as a modal QMessageBox with its exact title, text, icon and
// buttons, and returns the user's answer.
class MessageBoxPresenter : public MessagePresenter
{
public:
    explicit MessageBoxPresenter(QWidget *parent = nullptr)
        : m_parent(parent)
    {}
    void setParent(QWidget *parent) { m_parent = parent; }
    MsgAnswer show(const Message &message) override;

    // The box that show() runs, built but not shown.
    static std::unique_ptr<QMessageBox> build(const Message &message, QWidget *parent);

private:
    QWidget *m_parent;
};

} // namespace qdx
