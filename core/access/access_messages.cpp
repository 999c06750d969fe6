/*
 * Builds the Message values (an id, a title, a text, an icon and buttons) that the login, the main
 * window and the password change show, and the note on levels without a password. Every text goes
 * through tr, with a disambiguation where the same English word, such as "Error" or "Warning",
 * titles different messages, so each can be translated on its own. Paths are shown with native
 * separators, and the system's reason goes in as %2. Nothing is cached: each call builds its
 * message again in the current language.
 */
#include "core/access/access_messages.h"

#include <QDir>
#include <QStringList>

namespace qdx {

Message AccessMessages::passwordError()
{
    // The title reads "Error" in both languages.
    return {QStringLiteral("password-error"), QStringLiteral("Error"),
            tr("Password error! Please try again!"), MsgIcon::Information, MsgButtons::Ok};
}

Message AccessMessages::passwordMismatch()
{
    // The second argument of tr tells the translator which "Warning" this is; the exit question
    // below has its own.
    return {QStringLiteral("password-mismatch"), tr("Warning", "new passwords differ"),
            tr("New passwords error, Please try again!"), MsgIcon::Information, MsgButtons::Ok};
}

Message AccessMessages::exitQuestion()
{
    return {QStringLiteral("exit-question"), tr("Warning", "exit question"),
            tr("Do you make sure to exit?"), MsgIcon::Information, MsgButtons::OkCancel};
}

Message AccessMessages::issue(const AccessIssue &issue)
{
    // Converted once before the switch, so every message shows the path as the platform writes it,
    // e.g. with backslashes on Windows.
    const QString path = QDir::toNativeSeparators(issue.path);
    switch (issue.kind) {
    case AccessIssueKind::PasswordFileNotCreated:
        return {QStringLiteral("password-file-not-created"), tr("Error", "file"),
                tr("The password file %1 cannot be created: %2.\n"
                   "Passwords cannot be changed until the program folder can be written.")
                    .arg(path, issue.detail),
                MsgIcon::Exclamation, MsgButtons::Ok};
    case AccessIssueKind::PasswordFileUnreadable:
        return {QStringLiteral("password-file-unreadable"), tr("Error", "file"),
                tr("The password file %1 cannot be read: %2.\n"
                   "Only the superuser passwords are accepted until it can be read.")
                    .arg(path, issue.detail),
                MsgIcon::Exclamation, MsgButtons::Ok};
    case AccessIssueKind::InstallLogNotUpdated:
        return {QStringLiteral("install-log-not-updated"), tr("Error", "file"),
                tr("The setup log %1 could not be updated: %2.").arg(path, issue.detail),
                MsgIcon::Exclamation, MsgButtons::Ok};
    case AccessIssueKind::SettingsUnreadable:
        return {QStringLiteral("settings-unreadable"), tr("Error", "file"),
                tr("The settings file %1 cannot be read: %2.\n"
                   "The superuser passwords (levels 4 and 5) are not accepted until it is mended; "
                   "levels 1 to 3 are not affected.")
                    .arg(path, issue.detail),
                MsgIcon::Exclamation, MsgButtons::Ok};
    case AccessIssueKind::SettingsMadeOwnerOnly:
        // Sent after the permissions were already tightened, so this message carries no system
        // reason and fills only %1.
        return {QStringLiteral("settings-made-owner-only"), tr("Passwords"),
                tr("The settings file %1 held the superuser password hashes where other users could read them.\n"
                   "It is now readable by its owner only.")
                    .arg(path),
                MsgIcon::Information, MsgButtons::Ok};
    }
    // Reached only for a kind outside the enumeration; a default-constructed Message is returned.
    return {};
}

Message AccessMessages::passwordNotChanged(const PasswordChangeResult &result)
{
    const QString path = QDir::toNativeSeparators(result.path);
    QString text;
    switch (result.error) {
    case PasswordChangeError::None:
        // A change that succeeded has nothing to report, so an empty Message is returned.
        return {};
    case PasswordChangeError::InvalidLine:
    case PasswordChangeError::NotStorable:
        // A line outside 1 to 3 and a password that cannot be stored get the same text about what
        // a password may hold.
        text = tr("A password may hold up to 16 letters, digits and printable ASCII signs.\n"
                  "The password has not been changed.");
        break;
    case PasswordChangeError::Unreadable:
        text = tr("The password file %1 cannot be read: %2.\nThe password has not been changed.")
                   .arg(path, result.detail);
        break;
    case PasswordChangeError::WriteFailed:
        text = tr("The password file %1 cannot be written: %2.\n"
                  "The password has not been changed; the old passwords stay in force.")
                   .arg(path, result.detail);
        break;
    }
    return {QStringLiteral("password-not-changed"), tr("Error", "file"), text, MsgIcon::Exclamation,
            MsgButtons::Ok};
}

QString AccessMessages::emptyPasswordsNote(const QList<int> &levels)
{
    if (levels.isEmpty())
        return {};
    // Maps 1 and 2 to their names and every other level to Engineer, so 3 comes out as Engineer.
    const auto name = [](int level) {
        switch (level) {
        case 1:
            return tr("Operator", "password level");
        case 2:
            return tr("Technician", "password level");
        default:
            return tr("Engineer", "password level");
        }
    };
    // levels is expected lowest first, as levelsWithoutPassword gives it, so levels.last() is the
    // highest empty level: for {1, 3} the note lists "Operator, Engineer" and names Engineer as
    // the login of an empty password.
    QStringList names;
    for (int level : levels)
        names << name(level);
    //: %1 lists the levels without a password, %2 is the highest of them
    return tr("No password is set for: %1. An empty password logs in as %2.")
        .arg(names.join(tr(", ", "list of levels")), name(levels.last()));
}

Message AccessMessages::emptyPasswords(const QList<int> &levels)
{
    // The text is emptyPasswordsNote under the title Passwords; with no levels it is empty.
    return {QStringLiteral("empty-passwords"), tr("Passwords"), emptyPasswordsNote(levels), MsgIcon::Information,
            MsgButtons::Ok};
}

QString AccessMessages::levelName(int accessLevel)
{
    // Levels 4 and 5 share one name; 0 and any value outside 1 to 5 give an empty string.
    switch (accessLevel) {
    case 1:
        return tr("operator");
    case 2:
        return tr("Technician");
    case 3:
        return tr("Engineer");
    case 4:
    case 5:
        return tr("Superuser");
    default:
        return {};
    }
}

} // namespace qdx
