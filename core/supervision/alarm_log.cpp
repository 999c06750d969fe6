/*
 * Appends alarm events as CSV lines to a file in a folder, rotating numbered older copies when the
 * size limit would be passed. New lines first join a backlog, which is emptied only after the
 * whole write and flush succeed, so a failed append resends them with the next call. Rotation
 * moves the copies from the highest number down, so no rename lands on a name still in use.
 */
#include "core/supervision/alarm_log.h"

#include "core/files/plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qdx {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

AlarmLog::AlarmLog(const QString &folder, qint64 maxBytes, int keep)
    : m_folder(folder)
    , m_maxBytes(maxBytes)
    , m_keep(qMax(keep, 1))
{
}

QString AlarmLog::path() const
{
    return QDir(m_folder).filePath(kFileName);
}

QString AlarmLog::rotatedPath(int n) const
{
    QString name = kFileName;
    // The number goes before the last dot: n = 2 gives "alarm_history.2.csv".
    name.insert(name.lastIndexOf(QLatin1Char('.')), QLatin1Char('.') + QString::number(n));
    return QDir(m_folder).filePath(name);
}

bool AlarmLog::rotate(QString *error)
{
    const auto fail = [&](const QString &from, const QString &to, const QString &why) {
        if (error)
            *error = tr("Cannot rotate %1 to %2: %3").arg(shown(from), shown(to), why);
        return false;
    };
    // The oldest copy is deleted first to free its name for the next one down.
    QFile oldest(rotatedPath(m_keep));
    if (oldest.exists() && !oldest.remove())
        return fail(oldest.fileName(), QString(), oldest.errorString());
    // With keep 4, this loop does .3 to .4, .2 to .3 and .1 to .2, and then the current file
    // becomes .1.
    for (int n = m_keep - 1; n >= 1; --n) {
        QFile older(rotatedPath(n));
        if (older.exists() && !older.rename(rotatedPath(n + 1)))
            return fail(older.fileName(), rotatedPath(n + 1), older.errorString());
    }
    QFile current(path());
    if (!current.rename(rotatedPath(1)))
        return fail(current.fileName(), rotatedPath(1), current.errorString());
    return true;
}

bool AlarmLog::append(const QList<AlarmEvent> &events, QString *error)
{
    for (const AlarmEvent &e : events)
        m_backlog.append((AlarmEventTexts::csvLine(e) + QLatin1Char('\n')).toUtf8());
    if (m_backlog.isEmpty())
        return true;
    // Drops the oldest lines and keeps the newest kMaxBacklog.
    if (m_backlog.size() > kMaxBacklog)
        m_backlog.remove(0, m_backlog.size() - kMaxBacklog);
    QByteArray lines;
    for (const QByteArray &line : std::as_const(m_backlog))
        lines += line;

    // Checked before any rotation or opening, so a refused path is never renamed or created.
    if (const QString refused = PlainFile::refusalOf(path()); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    const QFileInfo info(path());
    QString rotateError;
    // Rotates only an existing, non-empty file that the new bytes would push past m_maxBytes.
    // Example: 1048000 bytes plus 600 exceeds 1048576, so it rotates. rotated stays true when no
    // rotation was needed.
    const bool rotated = !(info.exists() && info.size() > 0 && info.size() + lines.size() > m_maxBytes)
                         || rotate(&rotateError);

    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = tr("Cannot open %1: %2").arg(shown(path()), file.errorString());
        return false;
    }
    // Size 0 means a new or just-rotated file, which gets the header first.
    const qint64 before = file.size();
    if (before == 0)
        lines.prepend((AlarmEventTexts::csvHeader() + QLatin1Char('\n')).toUtf8());
    PlainFile::Result written = PlainFile::writeWhole(file, lines);
    if (written.ok && !file.flush())
        written = {false, PlainFile::systemWords(file.errorString())};
    if (!written.ok) {
        if (error)
            *error = tr("Cannot write to %1: %2").arg(shown(path()), written.error);
        // No half line stays behind to spoil the next one.
        file.resize(before);
        return false;
    }
    file.close();
    // Cleared before the rotation error is returned, so the next call does not write these lines
    // again.
    m_backlog.clear();
    if (!rotated) {
        if (error)
            *error = rotateError;
        return false;
    }
    return true;
}

} // namespace qdx
