#include "core/access/access_store.h"

#include "core/access/superuser_hash.h"

#include "core/files/ini_text.h"
#include "core/files/plain_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qdx {

namespace {

// Permission bits for files created or replaced here: read and write for the owner, nothing for
// group or others.
constexpr int kOwnerOnly = 0600;

const QString kAccessGroup = QStringLiteral("access");

QString settingsKey(int level)
{
    return QStringLiteral("level%1").arg(level);
}

} // namespace

AccessStore::AccessStore(const QString &programFolder)
    : m_folder(programFolder)
{
}

AccessStore::AccessStore(const ProgramFolder &programFolder)
    : m_folder(programFolder)
{
}

QString AccessStore::passwordFilePath() const
{
    return m_folder.filePath(ProgramFolder::kPasswordFileName);
}

QString AccessStore::installLogPath() const
{
    return m_folder.filePath(ProgramFolder::kInstallLogName);
}

QByteArray AccessStore::installLogEntry() const
{
    // Two spaces follow the colon; the path is in native separators and the local 8-bit encoding,
    // inside double quotes.
    return "ACTION: PrivateFile:  \"" + QFile::encodeName(QDir::toNativeSeparators(passwordFilePath()))
           + '"';
}

std::optional<PasswordFile::Lines> AccessStore::readPasswordLines(QString *error) const
{
    // The byte cap and holdsThreeLines are handed to the read so it can end once the third line
    // has ended; the filler after it need not be read.
    const PlainFile::ReadResult file
        = PlainFile::readUntil(passwordFilePath(), PasswordFile::kMaxReadBytes, PasswordFile::holdsThreeLines);
    if (!file.ok) {
        *error = file.error;
        return std::nullopt;
    }
    return PasswordFile::parse(file.bytes);
}

std::optional<QList<int>> AccessStore::levelsWithoutPassword() const
{
    QString error;
    const PlainFile::Kind kind = PlainFile::kind(passwordFilePath(), &error);
    PasswordFile::Lines lines;
    // A missing file counts as three empty lines, so all of 1 to 3 are listed; a kind other than a
    // regular file, or a failed read, gives nothing rather than a guess.
    if (kind != PlainFile::Kind::Missing) {
        if (kind != PlainFile::Kind::Regular)
            return std::nullopt;
        const auto read = readPasswordLines(&error);
        if (!read)
            return std::nullopt;
        lines = *read;
    }
    QList<int> levels;
    for (int line = 1; line <= 3; ++line)
        if (lines[size_t(line - 1)].isEmpty())
            levels.append(line);
    return levels;
}

AccessResult AccessStore::checkAccess(const QString &password) const
{
    AccessResult result;
    const QString pwPath = passwordFilePath();

    QString error;
    const PlainFile::Kind pwKind = PlainFile::kind(pwPath, &error);
    // A file that is missing (and could not be created) holds three empty lines;
    // one that exists but cannot be read holds nothing we may compare with.
    std::optional<PasswordFile::Lines> lines = PasswordFile::Lines{};
    // The log gains its entry only at a login that finds pw.dat missing, and only when the log
    // itself exists.
    if (pwKind == PlainFile::Kind::Missing) {
        if (PlainFile::kind(installLogPath()) != PlainFile::Kind::Missing) {
            const PlainFile::Result logged = PlainFile::appendLine(installLogPath(), installLogEntry());
            if (!logged)
                result.issues.append({AccessIssueKind::InstallLogNotUpdated, installLogPath(), logged.error});
        }
        const PlainFile::Result created = PlainFile::createEmpty(pwPath, kOwnerOnly);
        if (!created)
            result.issues.append({AccessIssueKind::PasswordFileNotCreated, pwPath, created.error});
    } else {
        // For Unknown the reason stays as kind() wrote it; for the other kinds it is the refusal
        // text, which a failed read then replaces.
        if (pwKind != PlainFile::Kind::Unknown)
            error = PlainFile::refusal(pwKind);
        if (pwKind == PlainFile::Kind::Regular)
            lines = readPasswordLines(&error);
        else
            lines.reset();
        if (!lines)
            result.issues.append({AccessIssueKind::PasswordFileUnreadable, pwPath, error});
    }

    // A hash that every user can copy can be attacked at leisure: the file
    // becomes its owner's alone, or the superuser passwords are refused.
    const SuperuserSettings superuser = superuserSettings();
    QString exposed;
    // Done before any comparison, so even a level 1 to 3 login tightens an open settings file; the
    // refusal this may cause is reported further down, and only when no pw.dat line matched.
    if (superuser.usable && superuser.stored && m_folder.settings().openToOthers()) {
        const SettingsWriteResult made = m_folder.settings().makeOwnerOnly();
        if (made.ok)
            result.issues.append({AccessIssueKind::SettingsMadeOwnerOnly, m_folder.settings().path(), QString()});
        else
            exposed = tr("other users can read the superuser password hashes it holds, and it cannot be made "
                         "readable by its owner only: %1")
                          .arg(made.error);
    }

    // With no scrambled form (a non-printable character), the pw.dat lines are skipped, but the
    // superuser hashes are still tried.
    const auto scrambled = PasswordFile::ScrambledForm(password);
    if (lines && scrambled) {
        for (int line = 3; line >= 1; --line) {
            if ((*lines)[line - 1] == *scrambled) {
                result.level = qint16(line);
                return result;
            }
        }
    }
    // Reached only when no pw.dat line matched; the issue's detail is the permission failure when
    // the file could be read, else the read or parse error.
    if (!superuser.usable || !exposed.isEmpty()) {
        result.issues.append({AccessIssueKind::SettingsUnreadable, m_folder.settings().path(),
                              superuser.usable ? exposed : superuser.error});
        return result;
    }
    // With no stored hashes, superuser.hash gives the factory ones, so the factory passwords work
    // while the file is missing or holds no key.
    for (int level = 4; level <= 5; ++level) {
        if (SuperuserHash::verify(password, superuser.hash(level))) {
            result.level = qint16(level);
            return result;
        }
    }
    return result;
}

PasswordChangeResult AccessStore::changePassword(int line, const QString &password) const
{
    PasswordChangeResult result;
    result.path = passwordFilePath();
    if (line < 1 || line > 3) {
        result.error = PasswordChangeError::InvalidLine;
        return result;
    }
    const auto scrambled = PasswordFile::ScrambledForm(password);
    // The scrambled form checks only the characters; isStorable also checks the length, so a
    // 17-character password stops here.
    if (!scrambled || !PasswordFile::isStorable(password)) {
        result.error = PasswordChangeError::NotStorable;
        return result;
    }

    PasswordFile::Lines lines;
    const PlainFile::Kind kind = PlainFile::kind(result.path, &result.detail);
    if (kind != PlainFile::Kind::Missing) {
        if (kind != PlainFile::Kind::Regular) {
            if (kind != PlainFile::Kind::Unknown)
                result.detail = PlainFile::refusal(kind);
            result.error = PasswordChangeError::Unreadable;
            return result;
        }
        const auto read = readPasswordLines(&result.detail);
        if (!read) {
            result.error = PasswordChangeError::Unreadable;
            return result;
        }
        lines = *read;
    }
    // A missing file starts from three empty lines, so the first change writes the two other lines
    // empty.
    lines[line - 1] = *scrambled;
    const QByteArray text = PasswordFile::compose(lines, PasswordFile::randomFiller());
    const PlainFile::Result saved = PlainFile::replace(result.path, text, kOwnerOnly);
    if (!saved) {
        result.detail = saved.error;
        result.error = PasswordChangeError::WriteFailed;
    }
    return result;
}

SuperuserSettings AccessStore::superuserSettings() const
{
    SuperuserSettings settings;
    // The factory hashes are set first, so a missing file, or one without keys, yields them and
    // stays usable.
    settings.level4 = SuperuserHash::factoryHash(4);
    settings.level5 = SuperuserHash::factoryHash(5);
    const SettingsFile::Text file = m_folder.settings().read();
    if (file.missing)
        return settings;
    // Clears both hashes, so a refused file can never fall back to the factory passwords, and
    // returns a copy of the refused result.
    const auto refuse = [&](const QString &why) {
        settings.usable = false;
        settings.error = why;
        settings.level4.clear();
        settings.level5.clear();
        return settings;
    };
    if (!file.ok)
        return refuse(file.error);
    // Only keys of exactly these names are taken: anything else in [access]
    // (an empty key, a name in another case) would otherwise leave the factory
    // password in force where the user meant to set another.
    for (const QString &group : IniText::groups(file.bytes)) {
        // Only a name that differs from access in case alone, such as [Access], refuses; other
        // groups are ignored.
        if (group != kAccessGroup && group.compare(kAccessGroup, Qt::CaseInsensitive) == 0)
            return refuse(tr("its group [%1] is not [%2], where the superuser passwords are kept").arg(group, kAccessGroup));
    }
    // Any key in [access] other than level4 and level5 refuses the whole file.
    for (const auto &[key, value] : IniText::group(file.bytes, kAccessGroup).keys) {
        if (key != settingsKey(4) && key != settingsKey(5))
            return refuse(tr("its key %1 in [%2] is neither %3 nor %4").arg(key, kAccessGroup, settingsKey(4), settingsKey(5)));
    }
    for (int level = 4; level <= 5; ++level) {
        QString error;
        const std::optional<QString> stored = IniText::value(file.bytes, kAccessGroup, settingsKey(level), &error);
        if (!error.isEmpty())
            return refuse(tr("its [%1] group cannot be read: %2").arg(kAccessGroup, error));
        if (!stored)
            continue;
        if (stored->trimmed().isEmpty())
            return refuse(tr("its key %1 in [%2] is empty").arg(settingsKey(level), kAccessGroup));
        if (!SuperuserHash::isWellFormed(*stored))
            return refuse(tr("its key %1 in [%2] is not a password hash").arg(settingsKey(level), kAccessGroup));
        (level == 4 ? settings.level4 : settings.level5) = *stored;
        // Either level sets it, so one stored hash is enough for the file to count as holding
        // hashes of its own.
        settings.stored = true;
    }
    return settings;
}

SettingsWriteResult AccessStore::setSuperuserPassword(int level, const QString &password) const
{
    // Any level other than 4 or 5 is turned away before the file is touched, with the settings
    // path filled in.
    if (level != 4 && level != 5) {
        SettingsWriteResult result;
        result.path = m_folder.settings().path();
        result.error = tr("only levels 4 and 5 have superuser passwords");
        return result;
    }
    return m_folder.settings().setValues(kAccessGroup, {{settingsKey(level), SuperuserHash::make(password)}}, true);
}

} // namespace qdx
