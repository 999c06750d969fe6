#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

namespace qdx::test {

// A program a test or a benchmark runs beside itself (a broker, a gateway, a
// metrics server, the simulator), stopped when it is done with it: asked to
// end, and killed if it lingers.
class PeerProcess
{
public:
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    bool started() const { return m_started; }
    // What it said so far (standard output, and standard error where merged).
    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }
    // A line on its standard input.
    void console(const QString &line)
    {
        m_process.write((line + "\n").toUtf8());
        m_process.waitForBytesWritten();
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(m_stopMs))
            m_process.kill();
        m_process.waitForFinished();
    }

protected:
    // `stopMs`: how long it is given to end before it is killed.
    explicit PeerProcess(int stopMs = 10000)
        : m_stopMs(stopMs)
    {
    }
    ~PeerProcess() { stop(); }

    // Starts `program`; it counts as started once `ready` holds while it runs,
    // within `timeoutMs`.
    bool launch(const QString &program, const QStringList &args, const std::function<bool()> &ready,
                int timeoutMs = 10000)
    {
        m_process.start(program, args);
        bool isReady = false;
        m_started = m_process.waitForStarted() && QTest::qWaitFor([&] {
            isReady = ready();
            return isReady || m_process.state() == QProcess::NotRunning;
        }, timeoutMs) && isReady && m_process.state() == QProcess::Running;
        return m_started;
    }

    QProcess m_process;

private:
    int m_stopMs;
    bool m_started = false;
};

} // namespace qdx::test
