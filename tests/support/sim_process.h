#pragma once

#include "tests/support/peer_process.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qdx::test {

// Starts qdxsim (as CTest names it in QDXSIM) in `process` with its pty linked
// at `link` and `args`, and waits until the link is there.
inline bool startQdxsim(QProcess &process, const QString &link, const QStringList &args)
{
    process.start(qEnvironmentVariable("QDXSIM"), QStringList{"--link", link} + args);
    return process.waitForStarted() && QTest::qWaitFor([&] { return QFile::exists(link); }, 10000);
}

// A running qdxsim (as CTest names it in QDXSIM) with a link to its pty and a log
// of its requests, for tests of programs that talk to it as a user would.
class SimProcess : public PeerProcess
{
public:
    SimProcess(const QString &dir, const QString &name, const QStringList &args)
        : m_link(dir + "/" + name)
        , m_log(dir + "/" + name + ".log")
    {
        launch(qEnvironmentVariable("QDXSIM"), QStringList{"--link", m_link, "--log", m_log, "--quiet"} + args,
               [this] { return QFile::exists(m_link); });
    }
    QString port() const { return m_link; }
    // Request log lines so far.
    QStringList log() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString m_link;
    QString m_log;
};

} // namespace qdx::test
