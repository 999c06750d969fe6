#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qdx::bench {

// Starts qdxsim at the line's real speed with a link to its pty at `link`,
// followed by `extra` options; true once the link is there.
inline bool startPacedSimulator(QProcess &sim, const QString &link, const QStringList &extra = {})
{
    sim.start(QStringLiteral(QDXSIM_PATH), QStringList{"--pace", "--quiet", "--link", link} + extra);
    return sim.waitForStarted() && QTest::qWaitFor([&] { return QFile::exists(link); }, 10000);
}

} // namespace qdx::bench
