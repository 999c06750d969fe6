#pragma once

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
class SimProcess
{
public:
    SimProcess(const QString &dir, const QString &name, const QStringList &args)
        : m_link(dir + "/" + name)
        , m_log(dir + "/" + name + ".log")
    {
        m_started = startQdxsim(m_process, m_link, QStringList{"--log", m_log, "--quiet"} + args);
    }
    ~SimProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    bool started() const { return m_started; }
    QString port() const { return m_link; }
    // Console command on the simulator's standard input.
    void console(const QString &line)
    {
        m_process.write((line + "\n").toUtf8());
        m_process.waitForBytesWritten();
    }
    // Request log lines so far.
    QStringList log() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_link;
    QString m_log;
    bool m_started = false;
};

} // namespace qdx::test
