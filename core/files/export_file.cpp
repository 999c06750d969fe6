/*
 * Writes an export through PlainFile::replace and, on failure, gives the reason with the file
 * named in native separators.
 */
#include "core/files/export_file.h"

#include "core/files/plain_file.h"

#include <QDir>

namespace qdx {

bool ExportFile::write(const QString &path, const QByteArray &contents, QString *error)
{
    const PlainFile::Result result = PlainFile::replace(path, contents);
    // error may be null when the caller wants only the outcome.
    if (!result.ok && error)
        *error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), result.error);
    return result.ok;
}

} // namespace qdx
