#pragma once

#include "core/trends/poll_record.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QString>

namespace qdx {

// A recording of polls to a CSV file, in the format of qdxctl monitor --format
// csv: the header when it starts, then one row a poll, each handed to the
// system as soon as it is written, so that a crash loses at most the poll being
// written. A write that fails ends the recording and says why.
class PollRecording : public QObject
{
    Q_OBJECT

public:
    explicit PollRecording(QObject *parent = nullptr);
    ~PollRecording() override;

    // Starts writing to `path`, which is created or replaced; `maintenance`
    // adds the maintenance time column (U/E model). False, with the reason, when
    // the file cannot be created or its header not written.
    bool start(const QString &path, bool maintenance, QString *error);
    // Ends the recording. False, with the reason, when the file could not be
    // completed.
    bool stop(QString *error = nullptr);

    bool isRecording() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    qint64 rows() const { return m_rows; }

    // Writes one poll.
    void write(const PollRecord &record);
    // Writes a row that says why no polls come (PollRecord::gap), once for
    // each time without polls: until the next poll, a further gap row is not
    // written. A recording that starts meanwhile begins with it.
    void writeGap(const QDateTime &time, const QString &why);
    // Why no polls come now; empty while they do (from the first row of a
    // poll that brought readings and bits). A failed poll says its own reason.
    QString pauseReason() const { return m_pause; }

Q_SIGNALS:
    void rowsChanged(qint64 rows);
    void started(const QString &path);
    // The recording ended; `error` says why when a write failed, empty when it
    // was stopped.
    void stopped(const QString &error);

private:
    bool writeLine(const QString &line, QString *error);
    void writeRow(const PollRecord &record);

    QFile m_file;
    QString m_path;
    PollCsv m_csv{false};
    qint64 m_rows = 0;
    QString m_pause;
    bool m_gapWritten = false;
};

} // namespace qdx
