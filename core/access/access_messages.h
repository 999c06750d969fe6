#pragma once

#include "core/access/access_store.h"
#include "core/messages/message.h"

#include <QCoreApplication>

namespace qdx {

// Messages and texts of the login, the main window and the password change. Each
// picks its language (through tr) when it is built, that is when it is shown.
class AccessMessages
{
    Q_DECLARE_TR_FUNCTIONS(AccessMessages)

public:
    // Wrong password at login.
    static Message passwordError();
    // The two new passwords of the change-password dialog differ.
    static Message passwordMismatch();
    // Closing the main window.
    static Message exitQuestion();

    // Problems with the program folder.
    static Message issue(const AccessIssue &issue);
    // A password change that did not take effect.
    static Message passwordNotChanged(const PasswordChangeResult &result);

    // Which of levels 1 to 3 still have no password, and that an empty password
    // then logs in as the highest of them; empty when every level has one.
    static QString emptyPasswordsNote(const QList<int> &levels);
    // The same after a password change.
    static Message emptyPasswords(const QList<int> &levels);

    // The access level as the main window names it: "operator", "Technician",
    // "Engineer", "Superuser"; empty for 0.
    static QString levelName(int accessLevel);
};

} // namespace qdx
