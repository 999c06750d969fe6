#include "core/access/access_store.h"

#include "core/access/superuser_hash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace qdx {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString settingsKey(int level)
{
    return QStringLiteral("access/level%1").arg(level);
}

// Reads a whole file; false with the reason when it cannot be read.
bool readAll(const QString &path, QByteArray *contents, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Replaces a file with `contents` in one step; the old file stays whole on any
// failure.
bool replaceFile(const QString &path, const QByteArray &contents, bool ownerOnly, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (ownerOnly && !file.setPermissions(kOwnerOnly)) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.write(contents) != contents.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QList<QByteArray> splitLines(const QByteArray &contents)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < contents.size()) {
        qsizetype end = pos;
        while (end < contents.size() && contents[end] != '\r' && contents[end] != '\n')
            ++end;
        lines.append(contents.mid(pos, end - pos));
        pos = end;
        if (pos < contents.size() && contents[pos] == '\r')
            ++pos;
        if (pos < contents.size() && contents[pos] == '\n')
            ++pos;
    }
    return lines;
}

} // namespace

AccessStore::AccessStore(const QString &programFolder)
    : m_folder(QDir::cleanPath(programFolder))
{
}

QString AccessStore::resolveProgramFolder()
{
    QString folder = qEnvironmentVariable("QDXTOOL_HOME");
    if (folder.isEmpty()) {
        const QString exeFolder = QCoreApplication::applicationDirPath();
        if (!exeFolder.isEmpty()
            && (QFileInfo::exists(QDir(exeFolder).filePath(PasswordFile::kFileName))
                || QFileInfo(exeFolder).isWritable()))
            folder = exeFolder;
        else
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return folder;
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

bool AccessStore::appendInstallLogEntry(QString *error) const
{
    QByteArray old;
    if (!readAll(installLogPath(), &old, error))
        return false;
    QByteArray text;
    text.reserve(old.size() + 256);
    for (const QByteArray &line : splitLines(old)) {
        text.append(line);
        text.append("\r\n");
    }
    text.append(installLogEntry());
    text.append("\r\n");
    return replaceFile(installLogPath(), text, false, error);
}

AccessResult AccessStore::checkAccess(const QString &password) const
{
    AccessResult result;
    const QString pwPath = passwordFilePath();

    bool haveFile = QFileInfo::exists(pwPath);
    if (!haveFile) {
        QString error;
        if (QFileInfo::exists(installLogPath()) && !appendInstallLogEntry(&error))
            result.issues.append({AccessIssueKind::InstallLogNotUpdated, installLogPath(), error});
        QFile file(pwPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            file.close();
            haveFile = true;
        } else {
            result.issues.append({AccessIssueKind::PasswordFileNotCreated, pwPath, file.errorString()});
        }
    }

    // A file that is missing (and could not be created) holds three empty lines;
    // one that exists but cannot be read holds nothing we may compare with.
    std::optional<PasswordFile::Lines> lines = PasswordFile::Lines{};
    if (haveFile) {
        QByteArray contents;
        QString error;
        if (readAll(pwPath, &contents, &error))
            lines = PasswordFile::parse(contents);
        else {
            lines.reset();
            result.issues.append({AccessIssueKind::PasswordFileUnreadable, pwPath, error});
        }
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
    for (int level = 4; level <= 5; ++level) {
        if (SuperuserHash::verify(password, superuserHash(level))) {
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
    if (QFileInfo::exists(result.path)) {
        QByteArray contents;
        if (!readAll(result.path, &contents, &result.detail)) {
            result.error = PasswordChangeError::Unreadable;
            return result;
        }
        lines = PasswordFile::parse(contents);
    }
    lines[line - 1] = *scrambled;
    const QByteArray text = PasswordFile::compose(lines, PasswordFile::randomFiller());
    if (!replaceFile(result.path, text, true, &result.detail))
        result.error = PasswordChangeError::WriteFailed;
    return result;
}

QString AccessStore::superuserHash(int level) const
{
    if (level != 4 && level != 5)
        return {};
    if (QFileInfo::exists(settingsPath())) {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        const QString stored = settings.value(settingsKey(level)).toString();
        if (!stored.isEmpty())
            return stored;
    }
    return SuperuserHash::factoryHash(level);
}

bool AccessStore::setSuperuserPassword(int level, const QString &password) const
{
    if (level != 4 && level != 5)
        return false;
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(settingsKey(level), SuperuserHash::make(password));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace qdx
