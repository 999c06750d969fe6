#pragma once

// Real gateways and simulated ones, started and stopped by a test or a
// benchmark: Debian's ser2net in front of a serial device, and qdxsim serving
// its controller on a loopback TCP port.

#include "core/link/network_port_check.h"
#include "tests/support/network_peers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qdx::test {

// ser2net (ser2net -n -d -c FILE) passing a TCP port on the loopback through to
// `device` at 9600 baud 8N2, with a configuration written into `dir`. One
// connection at a time, its default: a second one is told "Port already in
// use" and closed.
class Ser2net
{
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("ser2net"), {"/usr/sbin", "/usr/bin"}); }

    Ser2net(const QString &dir, const QString &device)
    {
        m_port = freeLoopbackPort();
        const QString config = dir + QStringLiteral("/ser2net.yaml");
        QFile f(config);
        if (program().isEmpty() || !m_port || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(QStringLiteral("%YAML 1.1\n"
                               "---\n"
                               "connection: &qdx\n"
                               "  accepter: tcp,127.0.0.1,%1\n"
                               "  connector: serialdev,%2,9600n82,local\n"
                               "  options:\n"
                               "    kickolduser: false\n"
                               "    mdns: false\n")
                    .arg(m_port)
                    .arg(device)
                    .toUtf8());
        f.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program(), {"-u", "-n", "-d", "-c", config, "-P", dir + QStringLiteral("/ser2net.pid")});
        // Up once it takes connections.
        m_started = m_process.waitForStarted() && QTest::qWaitFor([&] {
            return m_process.state() == QProcess::NotRunning
                   || checkNetworkPorts({portName()}, 1000).value(portName()).error == PortError::None;
        }, 10000) && m_process.state() == QProcess::Running;
    }
    ~Ser2net()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    Ser2net(const Ser2net &) = delete;
    Ser2net &operator=(const Ser2net &) = delete;

    bool started() const { return m_started; }
    quint16 port() const { return m_port; }
    QString portName() const { return QStringLiteral("rtu-tcp://127.0.0.1:%1").arg(m_port); }
    // What it said on standard output and error.
    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
    quint16 m_port = 0;
    bool m_started = false;
};

// qdxsim --listen 0 (any free loopback port) with `args`; portName() is the
// address it printed first, "modbus-tcp://127.0.0.1:40123".
class ListeningSim
{
public:
    ListeningSim(const QString &program, const QStringList &args)
    {
        m_process.start(program, QStringList{"--listen", "0", "--quiet"} + args);
        m_started = m_process.waitForStarted() && QTest::qWaitFor([&] {
            if (m_process.canReadLine())
                m_portName = QString::fromLocal8Bit(m_process.readLine()).trimmed();
            return !m_portName.isEmpty() || m_process.state() == QProcess::NotRunning;
        }, 10000) && !m_portName.isEmpty();
    }
    ~ListeningSim()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    ListeningSim(const ListeningSim &) = delete;
    ListeningSim &operator=(const ListeningSim &) = delete;

    bool started() const { return m_started; }
    QString portName() const { return m_portName; }
    quint16 port() const { return quint16(m_portName.mid(m_portName.lastIndexOf(u':') + 1).toUInt()); }
    // A console line on the simulator's standard input.
    void console(const QString &line)
    {
        m_process.write((line + "\n").toUtf8());
        m_process.waitForBytesWritten();
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_portName;
    bool m_started = false;
};

} // namespace qdx::test
