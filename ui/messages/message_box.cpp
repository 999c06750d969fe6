/*
 * Turns a Message into a QMessageBox and runs it modally. build() copies the message's id into the
 * object name, sets the title and text, and picks the icon, the set of buttons and the default
 * button. show() builds the box on the presenter's parent, runs it and maps the pressed standard
 * button back to a MsgAnswer.
 */
#include "ui/messages/message_box.h"

#include <QMessageBox>
#include <QPointer>

namespace qdx {

std::unique_ptr<QMessageBox> MessageBoxPresenter::build(const Message &message, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName(QStringLiteral("MessageBox_") + message.id);
    box->setWindowTitle(message.title);
    box->setText(message.text);
    switch (message.icon) {
    case MsgIcon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Exclamation:
    // Exclamation and Warning both get the warning icon.
    case MsgIcon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    }
    switch (message.buttons) {
    case MsgButtons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::RetryCancel:
        box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Retry);
        break;
    case MsgButtons::SaveDiscardCancel:
        box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Save);
        // With three buttons, Escape is pinned to Cancel so that it never picks Save or Discard.
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    }
    return box;
}

MsgAnswer MessageBoxPresenter::show(const Message &message)
{
    const std::unique_ptr<QMessageBox> box = build(message, m_parent);
    // exec() blocks until the box closes and returns the standard button that closed it.
    const int result = box->exec();
    switch (result) {
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Save:
        return MsgAnswer::Save;
    case QMessageBox::Discard:
        return MsgAnswer::Discard;
    // Any result not listed above, such as a box closed some other way, counts as Cancel.
    default:
        return MsgAnswer::Cancel;
    }
}

} // namespace qdx
