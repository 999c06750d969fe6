#include "core/files/program_folder.h"

#include "core/files/plain_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qdx {

ProgramFolder::ProgramFolder(const QString &path)
    : m_path(QDir::cleanPath(path))
{
}

QString ProgramFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString ProgramFolder::rule(const QString &home, const QString &executableFolder, const QString &dataFolder)
{
    if (!home.isEmpty())
        return home;
    if (!executableFolder.isEmpty()
        && PlainFile::kind(QDir(executableFolder).filePath(kPasswordFileName)) != PlainFile::Kind::Missing)
        return executableFolder;
    return dataFolder;
}

ProgramFolder ProgramFolder::resolve()
{
    const QString folder = inUse();
    QDir().mkpath(folder);
    return ProgramFolder(folder);
}

QString ProgramFolder::inUse()
{
    QString exeFolder = QCoreApplication::applicationDirPath();
#ifdef QDX_BUILD_TREE
    // The programs of a build live in folders of their own (app/, cli/, sim/);
    // a build is never a portable copy, so that they all share one folder.
    const QString buildTree = QDir::cleanPath(QStringLiteral(QDX_BUILD_TREE));
    if (exeFolder == buildTree || exeFolder.startsWith(buildTree + u'/'))
        exeFolder.clear();
#endif
    const QString dataFolder
        = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("qdxtool"));
    const QString folder = rule(qEnvironmentVariable("QDXTOOL_HOME"), exeFolder, dataFolder);
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace qdx
