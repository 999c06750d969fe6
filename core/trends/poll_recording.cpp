#include "core/trends/poll_recording.h"

#include "core/files/plain_file.h"

#include <QDir>

#include <cerrno>
#include <unistd.h>

namespace qdx {

PollRecording::PollRecording(QObject *parent)
    : QObject(parent)
{
}

PollRecording::~PollRecording()
{
    if (isRecording())
        stop();
}

bool PollRecording::start(const QString &path, bool maintenance, QString *error)
{
    if (isRecording())
        stop();
    const QString shown = QDir::toNativeSeparators(path);
    if (const QString refused = PlainFile::refusalOf(path); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    m_file.setFileName(path);
    // Unbuffered: each row goes to the system as it is written, and a row
    // that fails is not tried again when the file closes.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = tr("Cannot create %1: %2").arg(shown, m_file.errorString());
        return false;
    }
    m_path = path;
    m_rows = 0;
    m_csv = PollCsv(maintenance);
    if (!writeLine(m_csv.header(), error)) {
        m_file.close();
        return false;
    }
    Q_EMIT started(path);
    Q_EMIT rowsChanged(0);
    // Started while no polls come: the file says why from its first row.
    if (m_gapWritten)
        writeRow(PollRecord::gap(QDateTime::currentDateTime(), m_pause));
    return isRecording();
}

bool PollRecording::writeLine(const QString &line, QString *error)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const qint64 before = m_file.pos();
    const PlainFile::Result written = PlainFile::writeWhole(m_file, bytes);
    if (written.ok)
        return true;
    if (error)
        *error = tr("Cannot write to %1: %2").arg(QDir::toNativeSeparators(m_path), written.error);
    // The rows before stay whole; the one that failed goes.
    m_file.resize(before);
    return false;
}

void PollRecording::write(const PollRecord &record)
{
    m_pause = record.ok ? QString() : record.error;
    m_gapWritten = false;
    if (!isRecording())
        return;
    writeRow(record);
}

void PollRecording::writeRow(const PollRecord &record)
{
    QString error;
    if (!writeLine(m_csv.row(record), &error)) {
        // What has been written stays; the recording ends here.
        m_file.close();
        Q_EMIT stopped(error);
        return;
    }
    ++m_rows;
    Q_EMIT rowsChanged(m_rows);
}

void PollRecording::writeGap(const QDateTime &time, const QString &why)
{
    if (m_gapWritten && m_pause == why)
        return;
    m_pause = why;
    m_gapWritten = true;
    if (isRecording())
        writeRow(PollRecord::gap(time, why));
    else
        Q_EMIT rowsChanged(m_rows);
}

bool PollRecording::stop(QString *error)
{
    if (!isRecording())
        return true;
    // The rows are with the system already; the end of a recording also waits
    // until they are on the disk.
    QString why;
    if (!m_file.flush())
        why = m_file.errorString();
    else if (::fdatasync(m_file.handle()) != 0)
        why = qt_error_string(errno);
    m_file.close();
    if (!why.isEmpty())
        why = tr("Cannot write to %1: %2").arg(QDir::toNativeSeparators(m_path), why);
    if (error)
        *error = why;
    Q_EMIT stopped(why);
    return why.isEmpty();
}

} // namespace qdx
