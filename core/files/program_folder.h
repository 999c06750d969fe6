#pragma once

#include "core/files/settings_file.h"

#include <QString>

namespace qdx {

// The program folder: the one folder where the programs keep their own files,
// pw.dat, the setup log ST6UNST.LOG and the settings file qdxtool.ini (and the
// alarm history). Every program of one build or installation resolves the same
// folder, so qdxctl checks the passwords the window set:
//  1. QDXTOOL_HOME when it is set;
//  2. else the executable's folder when it already holds pw.dat (a portable
//     copy the user set up), except in a build tree, whose programs live in
//     folders of their own and must share one folder;
//  3. else the per-user data folder (~/.local/share/qdxtool).
class ProgramFolder
{
public:
    inline static const QString kPasswordFileName = QStringLiteral("pw.dat");
    inline static const QString kInstallLogName = QStringLiteral("ST6UNST.LOG");
    inline static const QString kSettingsName = QStringLiteral("qdxtool.ini");

    explicit ProgramFolder(const QString &path);

    // The folder in use, created when missing. Needs a QCoreApplication.
    static ProgramFolder resolve();
    // The same folder, named but not created (for --help).
    static QString inUse();
    // The rule itself: `home` is QDXTOOL_HOME, `executableFolder` empty when
    // the executable's folder must not be used.
    static QString rule(const QString &home, const QString &executableFolder, const QString &dataFolder);

    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    // qdxtool.ini in this folder.
    SettingsFile settings() const { return SettingsFile(filePath(kSettingsName)); }

private:
    QString m_path;
};

} // namespace qdx
