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
    return "ACTION: PrivateFile:  \"" + QFile::encodeName(QDir::toNativeSeparators(passwordFilePath()))
           + '"';
}

std::optional<PasswordFile::Lines> AccessStore::readPasswordLines(QString *error) const
{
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
        if (pwKind != PlainFile::Kind::Unknown)
            error = PlainFile::refusal(pwKind);
        if (pwKind == PlainFile::Kind::Regular)
            lines = readPasswordLines(&error);
        else
            lines.reset();
        if (!lines)
            result.issues.append({AccessIssueKind::PasswordFileUnreadable, pwPath, error});
    }

    const auto scrambled = PasswordFile::ScrambledForm(password);
    if (lines && scrambled) {
        for (int line = 3; line >= 1; --line) {
            if ((*lines)[line - 1] == *scrambled) {
                result.level = qint16(line);
                return result;
            }
        }
    }
    const SuperuserSettings superuser = superuserSettings();
    if (!superuser.usable) {
        result.issues.append({AccessIssueKind::SettingsUnreadable, m_folder.settings().path(), superuser.error});
        return result;
    }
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
    settings.level4 = SuperuserHash::factoryHash(4);
    settings.level5 = SuperuserHash::factoryHash(5);
    const SettingsFile::Text file = m_folder.settings().read();
    if (file.missing)
        return settings;
    const auto refuse = [&](const QString &why) {
        settings.usable = false;
        settings.error = why;
        settings.level4.clear();
        settings.level5.clear();
        return settings;
    };
    if (!file.ok)
        return refuse(file.error);
    for (int level = 4; level <= 5; ++level) {
        QString error;
        const std::optional<QString> stored = IniText::value(file.bytes, kAccessGroup, settingsKey(level), &error);
        if (!error.isEmpty())
            return refuse(tr("its [%1] group cannot be read: %2").arg(kAccessGroup, error));
        if (!stored || stored->isEmpty())
            continue;
        if (!SuperuserHash::isWellFormed(*stored))
            return refuse(tr("its key %1 in [%2] is not a password hash").arg(settingsKey(level), kAccessGroup));
        (level == 4 ? settings.level4 : settings.level5) = *stored;
    }
    return settings;
}

SettingsWriteResult AccessStore::setSuperuserPassword(int level, const QString &password) const
{
    if (level != 4 && level != 5) {
        SettingsWriteResult result;
        result.path = m_folder.settings().path();
        result.error = tr("only levels 4 and 5 have superuser passwords");
        return result;
    }
    return m_folder.settings().setValues(kAccessGroup, {{settingsKey(level), SuperuserHash::make(password)}});
}

} // namespace qdx
