#pragma once

// The monitoring systems a fleet monitor hands its state to, started and
// stopped by a test or a benchmark on free loopback ports: Debian's mosquitto
// broker and Prometheus server.

#include "tests/support/network_peers.h"
#include "tests/support/peer_process.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

namespace qdx::test {

inline QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin"});
}

// The port of the metrics endpoint a running `qdxctl monitor --metrics` told
// on standard error ("metrics on port N"); 0 when it did not within
// `timeoutMs`. What it said so far goes to *err.
inline int toldMetricsPort(QProcess &monitor, QByteArray *err = nullptr, int timeoutMs = 10000)
{
    int port = 0;
    QByteArray seen;
    [[maybe_unused]] const bool told = QTest::qWaitFor([&] {
        seen += monitor.readAllStandardError();
        const auto m = QRegularExpression(QStringLiteral("metrics on port (\\d+)")).match(QString::fromUtf8(seen));
        port = m.hasMatch() ? m.captured(1).toInt() : 0;
        return port > 0 || monitor.state() == QProcess::NotRunning;
    }, timeoutMs);
    if (err)
        *err = seen;
    return port;
}

// Whether something takes connections on the loopback at `port`.
inline bool loopbackListens(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(500);
}

// mosquitto -c FILE on a free loopback port, anonymous unless `extra` lines
// of configuration say otherwise, without persistence: what it holds after a
// restart was published again.
class Mosquitto : public PeerProcess
{
public:
    explicit Mosquitto(const QString &dir, const QString &extra = QStringLiteral("allow_anonymous true\n"))
        : m_config(dir + QStringLiteral("/mosquitto.conf"))
    {
        m_port = freeLoopbackPort();
        QFile f(m_config);
        if (!m_port || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        // Started by root, mosquitto would become the mosquitto user, who may
        // not read the test's own folder (its password file).
        const QString user = ::geteuid() == 0 ? QStringLiteral("user root\n") : QString();
        f.write(QStringLiteral("listener %1 127.0.0.1\npersistence false\n%2%3").arg(m_port).arg(user, extra).toUtf8());
        f.close();
        start();
    }

    // Starts it again after stop().
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        return launch(findProgram(QStringLiteral("mosquitto")), {"-c", m_config}, [this] { return loopbackListens(m_port); });
    }

    quint16 port() const { return m_port; }
    QString url(const QString &prefix) const { return QStringLiteral("mqtt://127.0.0.1:%1/%2").arg(m_port).arg(prefix); }

private:
    QString m_config;
    quint16 m_port = 0;
};

// mosquitto_sub printing "RETAIN TOPIC PAYLOAD" for every message of `topic`.
class MqttSubscriber : public PeerProcess
{
public:
    MqttSubscriber(quint16 port, const QString &topic, const QStringList &extra = {})
    {
        launch(findProgram(QStringLiteral("mosquitto_sub")),
               QStringList{"-h", "127.0.0.1", "-p", QString::number(port), "-t", topic, "-F", "%r %t %p", "-q", "1"} + extra,
               [] { return true; });
    }

    struct Message
    {
        bool retained = false;
        QString topic;
        QByteArray payload;
    };

    // Every message so far.
    const QList<Message> &messages()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().chopped(1);
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() < 2)
                continue;
            m_messages << Message{parts[0] == "1", QString::fromUtf8(parts[1]), line.mid(parts[0].size() + parts[1].size() + 2)};
        }
        return m_messages;
    }
    // Waits for a message on `topic` for which `accept` holds, after the
    // first `from` messages; its index, or -1.
    template<typename Accept>
    qsizetype waitFor(const QString &topic, Accept accept, qsizetype from = 0, int timeoutMs = 20000)
    {
        qsizetype found = -1;
        [[maybe_unused]] const bool seen = QTest::qWaitFor([&] {
            const QList<Message> &all = messages();
            for (qsizetype i = from; i < all.size(); ++i) {
                if (all[i].topic == topic && accept(all[i])) {
                    found = i;
                    return true;
                }
            }
            return false;
        }, timeoutMs);
        return found;
    }

private:
    QList<Message> m_messages;
};

} // namespace qdx::test

namespace qdx::test {

// Debian's Prometheus server on a free loopback port, scraping `targets`
// ("127.0.0.1:9750") every second as the job "qdxtool", its data in `dir`;
// `scrape` holds further lines of the job's configuration (scheme, tls_config,
// basic_auth), indented as at the job's top.
class PrometheusServer : public PeerProcess
{
public:
    PrometheusServer(const QString &dir, const QStringList &targets, const QString &scrape = {})
        : PeerProcess(20000)
    {
        m_port = freeLoopbackPort();
        const QString config = dir + QStringLiteral("/prometheus.yml");
        QFile f(config);
        if (!m_port || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QStringList quoted;
        for (const QString &t : targets)
            quoted << QLatin1Char('"') + t + QLatin1Char('"');
        QString extra;
        for (const QString &line : scrape.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            extra += QStringLiteral("    ") + line + QLatin1Char('\n');
        f.write(QStringLiteral("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                               "scrape_configs:\n  - job_name: qdxtool\n%2    static_configs:\n"
                               "      - targets: [%1]\n")
                    .arg(quoted.join(QStringLiteral(", ")), extra)
                    .toUtf8());
        f.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        launch(findProgram(QStringLiteral("prometheus")),
               {"--config.file=" + config, "--storage.tsdb.path=" + dir + QStringLiteral("/tsdb"),
                QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(m_port), "--log.level=warn"},
               [this] { return loopbackListens(m_port); }, 30000);
    }

    quint16 port() const { return m_port; }

private:
    quint16 m_port = 0;
};

} // namespace qdx::test
