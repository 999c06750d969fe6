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
// A settings file is a few lines; anything much larger is not one.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

const QString kAccessGroup = QStringLiteral("access");

QString settingsKey(int level)
{
    return QStringLiteral("level%1").arg(level);
}

} // namespace

AccessStore::AccessStore(const QString &programFolder)
    : m_folder(QDir::cleanPath(programFolder))
{
}

QString AccessStore::programFolder(const QString &home, const QString &executableFolder, const QString &dataFolder)
{
    if (!home.isEmpty())
        return home;
    if (!executableFolder.isEmpty()
        && PlainFile::kind(QDir(executableFolder).filePath(PasswordFile::kFileName)) != PlainFile::Kind::Missing)
        return executableFolder;
    return dataFolder;
}

QString AccessStore::resolveProgramFolder()
{
    const QString folder = programFolderInUse();
    QDir().mkpath(folder);
    return folder;
}

QString AccessStore::programFolderInUse()
{
    QString exeFolder = QCoreApplication::applicationDirPath();
#ifdef QDX_BUILD_TREE
    // The programs of a build live in folders of their own (app/, cli/, sim/);
    // a build is never a portable copy, so that they all share one folder.
    const QString buildTree = QDir::cleanPath(QStringLiteral(QDX_BUILD_TREE));
    if (exeFolder == buildTree || exeFolder.startsWith(buildTree + u'/'))
        exeFolder.clear();
#endif
    const QString dataFolder
        = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("qdxtool"));
    const QString folder = programFolder(qEnvironmentVariable("QDXTOOL_HOME"), exeFolder, dataFolder);
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString AccessStore::passwordFilePath() const
{
    return QDir(m_folder).filePath(PasswordFile::kFileName);
}

QString AccessStore::installLogPath() const
{
    return QDir(m_folder).filePath(kInstallLogName);
}

QString AccessStore::settingsPath() const
{
    return QDir(m_folder).filePath(kSettingsName);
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
        result.issues.append({AccessIssueKind::SettingsUnreadable, settingsPath(), superuser.error});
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
    const PlainFile::ReadResult file = PlainFile::read(settingsPath(), kMaxSettingsBytes);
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
    if (file.cut)
        return refuse(tr("it is larger than %1 bytes").arg(kMaxSettingsBytes));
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
        result.path = settingsPath();
        result.error = tr("only levels 4 and 5 have superuser passwords");
        return result;
    }
    return setSettings(kAccessGroup, {{settingsKey(level), SuperuserHash::make(password)}});
}

std::optional<QString> AccessStore::setting(const QString &group, const QString &key) const
{
    const PlainFile::ReadResult file = PlainFile::read(settingsPath(), kMaxSettingsBytes);
    if (!file.ok || file.cut)
        return std::nullopt;
    QString error;
    const std::optional<QString> value = IniText::value(file.bytes, group, key, &error);
    return error.isEmpty() ? value : std::nullopt;
}

SettingsWriteResult AccessStore::setSettings(const QString &group,
                                             const QList<std::pair<QString, QString>> &values) const
{
    SettingsWriteResult result;
    result.path = settingsPath();
    const PlainFile::ReadResult file = PlainFile::read(result.path, kMaxSettingsBytes);
    if (!file.ok && !file.missing) {
        result.error = file.error;
        return result;
    }
    if (file.cut) {
        result.error = tr("it is larger than %1 bytes").arg(kMaxSettingsBytes);
        return result;
    }
    QByteArray text = file.bytes;
    for (const auto &[key, value] : values)
        text = IniText::withValue(text, group, key, value);
    const PlainFile::Result saved = PlainFile::replace(result.path, text, file.missing ? kOwnerOnly : -1);
    result.ok = saved.ok;
    result.error = saved.error;
    return result;
}

} // namespace qdx
