#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qdx::test {

// qdxsim --listen 0 --sets N (as CTest names it in QDXSIM): N sets in one
// process, each with its own controller on a loopback port of its own.
class SimSets
{
public:
    explicit SimSets(int count, const QStringList &args = {})
    {
        m_process.start(qEnvironmentVariable("QDXSIM"),
                        QStringList{"--listen", "0", "--quiet", "--sets", QString::number(count)} + args);
        m_started = m_process.waitForStarted() && QTest::qWaitFor([&] {
            while (m_process.canReadLine())
                m_ports << QString::fromLocal8Bit(m_process.readLine()).trimmed();
            return m_ports.size() >= count || m_process.state() == QProcess::NotRunning;
        }, 10000) && m_ports.size() == count;
    }
    ~SimSets()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    SimSets(const SimSets &) = delete;
    SimSets &operator=(const SimSets &) = delete;

    bool started() const { return m_started; }
    // The port of set 1..N: "rtu-tcp://127.0.0.1:40123".
    QString port(int set) const { return m_ports.value(set - 1); }
    // Runs console lines ("@2 fault silent on") and waits until the simulator
    // has answered them all.
    bool console(const QStringList &lines)
    {
        m_process.readAllStandardOutput();
        m_process.write((lines.join('\n') + "\n@1 version 4.5\n").toUtf8());
        QByteArray seen;
        return QTest::qWaitFor([&] {
            seen += m_process.readAllStandardOutput();
            return seen.contains("@1 version 4.5");
        }, 10000);
    }

private:
    QProcess m_process;
    QStringList m_ports;
    bool m_started = false;
};

} // namespace qdx::test
