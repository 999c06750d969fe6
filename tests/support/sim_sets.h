#pragma once

#include "tests/support/peer_process.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qdx::test {

// qdxsim --listen 0 --sets N (as CTest names it in QDXSIM): N sets in one
// process, each with its own controller on a loopback port of its own.
class SimSets : public PeerProcess
{
public:
    explicit SimSets(int count, const QStringList &args = {})
    {
        launch(qEnvironmentVariable("QDXSIM"), QStringList{"--listen", "0", "--quiet", "--sets", QString::number(count)} + args,
               [this, count] {
                   while (m_process.canReadLine())
                       m_ports << QString::fromLocal8Bit(m_process.readLine()).trimmed();
                   return m_ports.size() >= count;
               });
    }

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
    QStringList m_ports;
};

} // namespace qdx::test
