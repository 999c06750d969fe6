// qdxctl superuser-password: a new password for access level 4 or 5, kept as a
// salted hash in qdxtool.ini.
#include "cli/cli.h"

#include "core/access/access_store.h"
#include "core/access/password_file.h"

namespace qdx::cli {

// The order of steps matters. Options are checked before any input is read, and the current level
// 5 password is verified before the new one is asked for, so a wrong password reads nothing more.
// The settings file is touched only once both new entries agree and pass isStorable.
int cmdSuperuserPassword(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sets a new superuser password for access level 4 or 5. The current level 5\n"
        "password is asked first; the new one is asked twice and must agree. It is\n"
        "stored as a salted PBKDF2-SHA256 hash in the [access] group of qdxtool.ini\n"
        "in the program folder (QDXTOOL_HOME, the executable's folder, or the\n"
        "per-user data folder). With --password-stdin the three passwords are read\n"
        "from the first three lines of standard input.");
    parser.addOption({"level", "The access level whose password changes: 4 or 5.", "4|5"});
    parser.addOption({"password-stdin", "Read the current and the new password (twice) from standard input."});
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    bool ok = false;
    const int level = parser.value("level").toInt(&ok);
    // A missing --level gives an empty value, toInt then fails, and that case gets the same
    // message.
    if (!ok || (level != 4 && level != 5))
        return fail(Usage, "--level must be 4 or 5");
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "superuser-password takes no arguments");

    const bool fromStdin = parser.isSet("password-stdin");
    const auto current = readPassword(fromStdin, &code, "Current level 5 password: ");
    if (!current)
        return code;
    // The store is built from the same program folder that accessLevel reads, and it is the object
    // that writes the new hash.
    const AccessStore store(ProgramFolder::resolve());
    QString refusal;
    // Only level 5 unlocks this, even when level 4 is being set. A non-empty refusal means the
    // superuser passwords themselves were refused, which changes the message.
    if (accessLevel(*current, &refusal) != 5)
        return fail(AccessDenied, refusal.isEmpty() ? QStringLiteral("access denied: that is not the level 5 password")
                                                    : QStringLiteral("access denied: the superuser passwords are "
                                                                     "refused (%1)")
                                                          .arg(refusal));
    const auto first = readPassword(fromStdin, &code, "New password: ");
    if (!first)
        return code;
    const auto second = readPassword(fromStdin, &code, "New password again: ");
    if (!second)
        return code;
    // Equality is checked before the content, so a mismatch is reported even when both entries
    // would also be unstorable.
    if (*first != *second)
        return fail(Usage, "the two new passwords differ; nothing changed");
    if (first->isEmpty() || !PasswordFile::isStorable(*first))
        return fail(Usage, QStringLiteral("a superuser password must be 1 to %1 printable ASCII characters")
                               .arg(PasswordFile::kMaxPasswordLength));
    const SettingsWriteResult saved = store.setSuperuserPassword(level, *first);
    if (!saved.ok)
        return fail(FileError, QStringLiteral("%1 could not be saved: %2; it is unchanged").arg(saved.path, saved.error));
    err() << "qdxctl: the level " << level << " password is now kept in " << store.programFolder().settings().path() << Qt::endl;
    // Tightening the file's permissions is a notice, not a failure; the status stays Ok.
    if (saved.madeOwnerOnly)
        err() << "qdxctl: other users could read that file; it is now readable by its owner only" << Qt::endl;
    return Ok;
}

} // namespace qdx::cli
