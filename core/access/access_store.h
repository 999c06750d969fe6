#pragma once

#include "core/access/password_file.h"
#include "core/files/program_folder.h"
#include "core/files/settings_file.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace qdx {

// Something about the program folder that the user must hear of. None of these
// loses anything: a file that cannot be written keeps its old contents.
enum class AccessIssueKind {
    PasswordFileNotCreated, // pw.dat was missing and could not be created
    PasswordFileUnreadable, // pw.dat exists but cannot be read: levels 1 to 3 unreachable
    InstallLogNotUpdated,   // ST6UNST.LOG could not take its entry
    SettingsUnreadable,     // qdxtool.ini exists but cannot be read or parsed: levels 4 and 5 unreachable
    SettingsMadeOwnerOnly,  // qdxtool.ini held superuser hashes that others could read; now only its owner can
};

struct AccessIssue
{
    AccessIssueKind kind;
    QString path;
    QString detail; // the system's reason
};

struct AccessResult
{
    qint16 level = 0; // 0 when nothing matched, else 1..5
    QList<AccessIssue> issues;

    bool granted() const { return level > 0; }
    bool hasIssue(AccessIssueKind kind) const
    {
        for (const AccessIssue &issue : issues)
            if (issue.kind == kind)
                return true;
        return false;
    }
};

enum class PasswordChangeError {
    None,
    InvalidLine,    // only lines 1 to 3 hold passwords
    NotStorable,    // not printable ASCII, or longer than 16 characters
    Unreadable,     // the current pw.dat cannot be read; nothing was written
    WriteFailed,    // the new pw.dat could not be written; the old one stands
};

// The superuser passwords in force, as qdxtool.ini holds them.
struct SuperuserSettings
{
    // False when the settings file exists but cannot be read, or its [access]
    // keys cannot be parsed: then no superuser password is accepted at all.
    bool usable = true;
    QString error; // why not
    // The hashes of levels 4 and 5: the stored ones, or the factory ones.
    QString level4;
    QString level5;
    bool stored = false; // the file holds a hash of its own

    QString hash(int level) const { return level == 4 ? level4 : level == 5 ? level5 : QString(); }
};

struct PasswordChangeResult
{
    PasswordChangeError error = PasswordChangeError::None;
    QString path;
    QString detail;

    bool ok() const { return error == PasswordChangeError::None; }
};

// The program folder's password store: pw.dat (levels 1 to 3), the setup log
// ST6UNST.LOG and the superuser hashes in qdxtool.ini (levels 4 and 5). qdxtool's
// login and qdxctl's --password-stdin both check passwords here.
class AccessStore
{
    Q_DECLARE_TR_FUNCTIONS(AccessStore)

public:
    explicit AccessStore(const QString &programFolder);
    explicit AccessStore(const ProgramFolder &programFolder);

    const ProgramFolder &programFolder() const { return m_folder; }
    QString passwordFilePath() const;
    QString installLogPath() const;

    // The login's access check:
    //  1. no pw.dat but an ST6UNST.LOG: the log gains its one entry;
    //  2. a missing pw.dat is created empty (owner-only);
    //  3. the password is compared with lines 3, 2, 1 of pw.dat, then with the
    //     level 4 and level 5 superuser passwords; the first match wins. A
    //     qdxtool.ini with hashes of its own that others may read is made
    //     readable by its owner only first (told as an issue); when it cannot
    //     be, the superuser passwords are refused.
    // Only regular files are read or written as pw.dat and the log; anything
    // else under their names is reported and left alone. pw.dat is read only as
    // far as its three lines.
    AccessResult checkAccess(const QString &password) const;

    // Replaces line `line` (1 to 3) of pw.dat with `password`, keeping the other
    // two lines byte for byte and adding fresh filler. The file is replaced
    // atomically and readable by its owner only; on any failure it is left as
    // it was.
    PasswordChangeResult changePassword(int line, const QString &password) const;

    // The levels among 1 to 3 whose password is empty, lowest first: an empty
    // password logs in as the highest of them. All three when pw.dat does not
    // exist yet; nothing when it cannot be read.
    std::optional<QList<int>> levelsWithoutPassword() const;

    // The superuser password hashes in force, from qdxtool.ini. Its [access]
    // group holds level4 and level5 or nothing: an empty key, another key or
    // the group's name in another case make the file unusable, as does a hash
    // that is not one.
    SuperuserSettings superuserSettings() const;
    // Stores a new superuser password (level 4 or 5) as a fresh hash in the
    // [access] group of qdxtool.ini, keeping every other line of the file, and
    // makes the file readable by its owner only. A file that cannot be read is
    // not touched; one that cannot be written stays as it was.
    SettingsWriteResult setSuperuserPassword(int level, const QString &password) const;

    // The line the setup log gains at the first login (without CR LF).
    QByteArray installLogEntry() const;

private:
    // The first three lines of pw.dat, or nothing with the reason.
    std::optional<PasswordFile::Lines> readPasswordLines(QString *error) const;

    ProgramFolder m_folder;
};

} // namespace qdx
