#include "core/trends/export_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qdx {

QString ExportFile::refusal(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return tr("%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
    return QString();
}

bool ExportFile::write(const QString &path, const QByteArray &contents, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (const QString refused = refusal(path); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        if (error)
            *error = tr("Cannot write %1: %2").arg(shown, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace qdx
