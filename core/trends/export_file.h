#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace qdx {

// Exports and saved logs: the file is written whole under a temporary name,
// each write checked, and takes its name only when all of it is on disk; on
// any failure an old file of that name stays as it was. Only a regular file is
// replaced.
class ExportFile
{
    Q_DECLARE_TR_FUNCTIONS(ExportFile)

public:
    // False with the reason, naming the file, when it was not written.
    static bool write(const QString &path, const QByteArray &contents, QString *error);
    // Why `path` cannot be written as a file (it is a folder, a pipe, a
    // device); empty when it is a regular file or nothing stands there. The
    // recording and the alarm log ask this too.
    static QString refusal(const QString &path);
};

} // namespace qdx
