#pragma once

#include <QString>

namespace qdx {

// A modal message box as the tool shows it: the exact title and text in the
// interface language, the icon and the buttons. The window turns it into a
// QMessageBox; qdxctl prints it; tests answer it.
enum class MsgIcon { None, Information, Exclamation, Warning };
enum class MsgButtons { Ok, OkCancel, RetryCancel, SaveDiscardCancel };
enum class MsgAnswer { Ok, Cancel, Retry, Save, Discard };

struct Message
{
    QString id;    // stable name for tests and logs, e.g. "write-failure"
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
};

// Shows a message and returns the user's answer. Core code asks through this
// interface so that it never touches a widget.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual MsgAnswer show(const Message &message) = 0;
};

} // namespace qdx
