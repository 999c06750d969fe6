/*
 * Writes a file only when the path is missing or a regular file. It hands the replacement to
 * PlainFile and turns its failure into a translated message naming the path.
 */
#include "core/trends/export_file.h"

#include "core/files/plain_file.h"

#include <QDir>

namespace qdx {

QString ExportFile::refusal(const QString &path)
{
    const PlainFile::Kind kind = PlainFile::kind(path);
    // A missing path is accepted because the write creates it.
    if (kind == PlainFile::Kind::Missing || kind == PlainFile::Kind::Regular)
        return QString();
    return tr("%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
}

bool ExportFile::write(const QString &path, const QByteArray &contents, QString *error)
{
    if (const QString refused = refusal(path); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    const PlainFile::Result result = PlainFile::replace(path, contents);
    // error may be null; the return value still tells whether the file was written.
    if (!result.ok && error)
        *error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), result.error);
    return result.ok;
}

} // namespace qdx
