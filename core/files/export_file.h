#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace qdx {

// Exports and saved logs go through the one checked save (PlainFile::replace):
// the file is written whole under a temporary name, each write checked, and
// takes its name only when all of it is on disk; on any failure an old file of
// that name stays as it was. Only a regular file is replaced.
class ExportFile
{
    Q_DECLARE_TR_FUNCTIONS(ExportFile)

public:
    // False with the reason, naming the file, when it was not written.
    static bool write(const QString &path, const QByteArray &contents, QString *error);
};

} // namespace qdx
