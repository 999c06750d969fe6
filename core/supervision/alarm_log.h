#pragma once

#include "core/supervision/alarm_history.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace qdx {

// The alarm history's file in the program folder, appended to as events come
// (CSV, as AlarmEventTexts writes them). When an append would take it past its
// size, the file is rotated first: alarm_history.csv becomes
// alarm_history.1.csv, .1 becomes .2 and so on, and the oldest goes; the new
// file starts with the header. Only regular files are written.
class AlarmLog
{
    Q_DECLARE_TR_FUNCTIONS(AlarmLog)

public:
    inline static const QString kFileName = QStringLiteral("alarm_history.csv");
    static constexpr qint64 kDefaultMaxBytes = 1024 * 1024;
    static constexpr int kDefaultKeep = 4;

    explicit AlarmLog(const QString &folder, qint64 maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep);

    QString path() const;
    // The n-th older file, n = 1 .. keep.
    QString rotatedPath(int n) const;

    // Appends the events; false, with the reason, when they could not all be
    // written. A failed rotation is reported too, but the events are still
    // appended, so that none is lost. Events that could not be written are kept
    // (the newest kMaxBacklog) and go first with the next append, which may
    // bring no events of its own.
    bool append(const QList<AlarmEvent> &events, QString *error);
    // Events wait for the file.
    bool hasBacklog() const { return !m_backlog.isEmpty(); }
    static constexpr qsizetype kMaxBacklog = 10000;

private:
    bool rotate(QString *error);

    QString m_folder;
    qint64 m_maxBytes;
    int m_keep;
    QList<QByteArray> m_backlog; // CSV lines not yet written
};

} // namespace qdx
