// qdxctl monitor --metrics scraped by hand, checked by promtool and scraped
// by Debian's Prometheus: the metrics are named by Prometheus' rules, every
// set has qdx_up, a silent set no readings, everything the shipped rules and
// dashboard name exists, and the shipped rules pass their tests. Nobody can
// block a scrape; the endpoint listens on IPv6 too, speaks HTTPS with a
// password, and a standard output nobody reads holds up nothing.
#include "tests/support/file_contents.h"
#include "tests/support/monitoring_peers.h"
#include "tests/support/network_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_sets.h"
#include "tests/support/test_pki.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace qdx::test;

namespace {

// GET `url`; the body, or nothing when it failed.
QByteArray httpGet(const QUrl &url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(5000);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}

// The metric names (qdx_...) that a text names.
QSet<QString> metricNames(const QString &text)
{
    static const QRegularExpression name(QStringLiteral("\\bqdx_[a-z_]+[a-z]"));
    QSet<QString> names;
    for (auto it = name.globalMatch(text); it.hasNext();)
        names << it.next().captured();
    return names;
}

// curl's answer: the status and the seconds it took ("200 0.0123").
QStringList curl(const QStringList &args)
{
    const Run r = runProcess(findProgram("curl"), QStringList{"-s", "-o", "/dev/null", "-w", "%{http_code} %{time_total}",
                                                               "--max-time", "10"} + args);
    return r.out.split(' ');
}

QString sourceFile(const QString &relative)
{
    QFile f(qEnvironmentVariable("QDX_SOURCE_DIR") + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstFleetMetrics : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A fleet file of the simulated sets s1..sN, polled every `interval` s.
    QString writtenFleet(const SimSets &sims, int sets, double interval = 1)
    {
        QByteArray text;
        for (int i = 1; i <= sets; ++i)
            text += QStringLiteral("[s%1]\nport = %2\nmodel = K\ninterval = %3\n").arg(i).arg(sims.port(i)).arg(interval).toUtf8();
        return writtenFile(m_dir, QStringLiteral("fleet%1.ini").arg(sets), text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        for (const char *program : {"prometheus", "promtool", "curl", "openssl", "mosquitto"})
            QVERIFY2(!findProgram(program).isEmpty(), "scripts/install-deps installs it");
    }

    void scrapedByPrometheus()
    {
        SimSets sims(3, {"--model", "UE"});
        QVERIFY(sims.started());
        QVERIFY(sims.console({"@1 reg 0 231", "@1 bit 8 on", "@3 fault silent on"}));
        const QString fleet = m_dir.filePath("fleet.ini");
        {
            QFile f(fleet);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[a]\nport = %1\nmodel = UE\n[b]\nport = %2\nmodel = UE\n[c]\nport = %3\nmodel = UE\n")
                        .arg(sims.port(1), sims.port(2), sims.port(3))
                        .toUtf8());
        }
        Mosquitto broker(m_dir.path());
        QVERIFY(broker.started());
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", fleet, "--timeout", "1", "--metrics",
                                                       "127.0.0.1:0", "--format", "csv", "--mqtt", broker.url("site")});
        QVERIFY(monitor.waitForStarted());
        const int port = toldMetricsPort(monitor);
        QVERIFY(port > 0);
        const QUrl metricsUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(port));

        // A scrape once every set has been polled.
        QString scrape;
        QVERIFY(QTest::qWaitFor([&] {
            scrape = QString::fromUtf8(httpGet(metricsUrl));
            return scrape.contains("qdx_up{set=\"a\"} 1") && scrape.contains("qdx_up{set=\"b\"} 1")
                   && scrape.contains("qdx_polls_total{set=\"c\",result=\"failed\"} 1")
                   && scrape.contains("qdx_mqtt_connected{set=\"c\"} 1");
        }, 20000));
        // A set that does not answer shows no readings, only that it is down.
        QVERIFY(!scrape.contains("qdx_generator_voltage_volts{set=\"c\""));
        QVERIFY(!scrape.contains("qdx_alarm_active{set=\"c\""));
        QVERIFY(scrape.contains("qdx_monitor_info{version="));
        QVERIFY(scrape.contains("qdx_up{set=\"c\"} 0"));
        QVERIFY(scrape.contains("# TYPE qdx_polls_total counter"));
        QVERIFY(scrape.contains("qdx_mains_voltage_volts{set=\"a\",phase=\"L1-N\"} 231\n"));
        QVERIFY(scrape.contains("qdx_alarm_active{set=\"a\",severity=\"shutdown\",alarm=\"emergency_stop\"} 1\n"));
        QVERIFY(scrape.contains("qdx_alarm_active{set=\"b\",severity=\"shutdown\",alarm=\"emergency_stop\"} 0\n"));
        QVERIFY(QRegularExpression("qdx_link_failures_total\\{set=\"c\",reason=\"timeout\"\\} [1-9]").match(scrape).hasMatch());
        // Only /metrics is served.
        QVERIFY(httpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))).isEmpty());

        // promtool's lint of the scrape and check of the shipped rules.
        const Run lint = runProcess(findProgram("promtool"), {"check", "metrics"}, scrape.toUtf8());
        QVERIFY2(lint.code == 0, qPrintable(lint.out + lint.err));
        const QString rulesPath = qEnvironmentVariable("QDX_SOURCE_DIR") + "/packaging/monitoring/qdxtool-alerts.yml";
        const Run rules = runProcess(findProgram("promtool"), {"check", "rules", rulesPath});
        QVERIFY2(rules.code == 0, qPrintable(rules.out + rules.err));
        // The rules' own tests, shipped beside them: two monitors with sets of
        // one name never mix.
        const Run ruleTests = runProcess(findProgram("promtool"), {"test", "rules",
                                         qEnvironmentVariable("QDX_SOURCE_DIR") + "/packaging/monitoring/qdxtool-alerts.test.yml"});
        QVERIFY2(ruleTests.code == 0, qPrintable(ruleTests.out + ruleTests.err));

        // Everything the rules and the dashboard name is in a live scrape.
        const QSet<QString> scraped = metricNames(scrape);
        QSet<QString> named = metricNames(sourceFile("packaging/monitoring/qdxtool-alerts.yml"));
        named.unite(metricNames(sourceFile("packaging/monitoring/qdxtool-dashboard.json")));
        QVERIFY(named.size() >= 10);
        for (const QString &name : named)
            QVERIFY2(scraped.contains(name), qPrintable(name + " is not in the scrape"));

        // Prometheus scrapes it and has qdx_up of every set.
        PrometheusServer prometheus(m_dir.path(), {QStringLiteral("127.0.0.1:%1").arg(port)});
        QVERIFY2(prometheus.started(), qPrintable(prometheus.output()));
        QHash<QString, QString> up;
        QUrl query(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(prometheus.port()));
        query.setQuery(QUrlQuery{{"query", "qdx_up"}});
        QVERIFY2(QTest::qWaitFor([&] {
            up.clear();
            const QJsonObject answer = QJsonDocument::fromJson(httpGet(query)).object();
            for (const QJsonValue &series : answer["data"].toObject()["result"].toArray())
                up.insert(series["metric"]["set"].toString(), series["value"][1].toString());
            return up.size() == 3;
        }, 60000), qPrintable(prometheus.output()));
        QCOMPARE(up.value("a"), "1");
        QCOMPARE(up.value("b"), "1");
        QCOMPARE(up.value("c"), "0");
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(10000));
        QCOMPARE(monitor.exitCode(), 0);
    }

    void badAddress()
    {
        const Run r = qdxctl({"monitor", "--port", "COM1", "--model", "K", "--metrics", "nowhere:99999"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--metrics takes [HOST:]PORT"), qPrintable(r.err));
    }

    // Ten connections that send nothing or half a request hold up nobody: a
    // scrape answers at once, on IPv4 and IPv6 alike. A port already taken
    // says so.
    void nobodyBlocksAScrape()
    {
        SimSets sims(2);
        QVERIFY(sims.started());
        const QString fleet = writtenFleet(sims, 2);
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", fleet, "--metrics", "0", "--format", "csv"});
        const int port = toldMetricsPort(monitor);
        QVERIFY(port > 0);
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 10; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, quint16(port));
            QVERIFY(s->waitForConnected(2000));
            if (i % 2)
                s->write("GET /metrics HTTP/1.1\r\nHost: x\r\nAccept: ");
            s->flush();
            held.push_back(std::move(s));
        }
        QTest::qWait(200);
        for (const QString host : {"127.0.0.1", "[::1]"}) {
            const QStringList answer = curl({"-g", QStringLiteral("http://%1:%2/metrics").arg(host).arg(port)});
            QCOMPARE(answer.value(0), "200");
            QVERIFY2(answer.value(1).toDouble() < 1.0, qPrintable(answer.join(' ')));
        }
        const Run taken = qdxctl({"monitor", "--fleet", fleet, "--metrics", QString::number(port), "--count", "1"});
        QCOMPARE(taken.code, 2);
        QVERIFY2(taken.err.contains(QStringLiteral("port %1 is already taken").arg(port)), qPrintable(taken.err));
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
    }

    // HTTPS with a user and password in the exporters' web configuration:
    // curl with and without them, and Prometheus scraping with them.
    void httpsWithPassword()
    {
        TestPki pki(m_dir.path());
        QVERIFY(pki.made());
        // bcrypt of "s3cret pass", cost 4.
        const QString config = writtenFile(m_dir, "web.yml",
                                           QStringLiteral("tls_server_config:\n  cert_file: %1\n  key_file: %2\n"
                                                          "basic_auth_users:\n  prometheus: "
                                                          "$2b$04$KOapcg.Bp0WHKiL1qGJGke6xmiwXp7tTAQF52nrx/7aT6.McVbPDe\n")
                                               .arg(pki.path("server.crt"), pki.path("server.key"))
                                               .toUtf8());
        SimSets sims(2);
        QVERIFY(sims.started());
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", writtenFleet(sims, 2), "--metrics",
                                                       "127.0.0.1:0", "--metrics-config", config, "--format", "csv"});
        QByteArray err;
        const int port = toldMetricsPort(monitor, &err);
        QVERIFY2(port > 0, err.constData());
        QVERIFY2(err.contains("(https, user and password)"), err.constData());
        const QString url = QStringLiteral("https://127.0.0.1:%1/metrics").arg(port);
        const QStringList ca{"--cacert", pki.path("ca.crt")};
        QCOMPARE(curl(ca + QStringList{url}).value(0), "401");
        QCOMPARE(curl(ca + QStringList{"-u", "prometheus:wrong", url}).value(0), "401");
        QCOMPARE(curl(ca + QStringList{"-u", "nobody:s3cret pass", url}).value(0), "401");
        QCOMPARE(curl(ca + QStringList{"-u", "prometheus:s3cret pass", url}).value(0), "200");
        // Plain HTTP gets no answer from a TLS port.
        QCOMPARE(curl({QStringLiteral("http://127.0.0.1:%1/metrics").arg(port)}).value(0), "000");

        const QString passwordFile = writtenFile(m_dir, "scrape-password", "s3cret pass");
        QTemporaryDir data; // a database of its own: none of another test's series
        PrometheusServer prometheus(data.path(), {QStringLiteral("127.0.0.1:%1").arg(port)},
                                    QStringLiteral("scheme: https\ntls_config:\n  ca_file: %1\n"
                                                   "basic_auth:\n  username: prometheus\n  password_file: %2\n")
                                        .arg(pki.path("ca.crt"), passwordFile));
        QVERIFY2(prometheus.started(), qPrintable(prometheus.output()));
        QUrl query(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(prometheus.port()));
        query.setQuery(QUrlQuery{{"query", "qdx_up"}});
        const bool scraped = QTest::qWaitFor([&] {
            const QJsonObject answer = QJsonDocument::fromJson(httpGet(query)).object();
            return answer["data"].toObject()["result"].toArray().size() == 2;
        }, 60000);
        // Prometheus' own word on the target when it could not scrape it.
        QVERIFY2(scraped, httpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/targets").arg(prometheus.port())))
                              .constData());
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
    }

    // Standard output that nobody reads: polling and scrapes go on, memory
    // stays bounded, the records dropped are told and counted, and SIGTERM
    // still ends the monitor at once.
    void blockedStandardOutput()
    {
        const QString fifo = m_dir.filePath("nobody-reads");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Open for reading (so that writes do not fail) and never read.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        SimSets sims(10);
        QVERIFY(sims.started());
        QProcess monitor;
        monitor.setStandardOutputFile(fifo);
        monitor.start(qEnvironmentVariable("QDXCTL"), {"monitor", "--fleet", writtenFleet(sims, 10, 0.2), "--metrics",
                                                       "127.0.0.1:0", "--format", "json"});
        const int port = toldMetricsPort(monitor);
        QVERIFY(port > 0);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/metrics").arg(port));
        QString scrape;
        const QRegularExpression dropped("qdx_output_records_dropped_total ([1-9][0-9]*)");
        QVERIFY2(QTest::qWaitFor([&] {
            scrape = QString::fromUtf8(httpGet(url));
            return dropped.match(scrape).hasMatch();
        }, 90000), qPrintable(scrape.left(500)));
        // Polling goes on: the polls counted keep growing.
        const auto polls = [&] {
            const auto m = QRegularExpression("qdx_polls_total\\{set=\"s1\",result=\"ok\"\\} (\\d+)")
                               .match(QString::fromUtf8(httpGet(url)));
            return m.captured(1).toInt();
        };
        const int before = polls();
        QTest::qWait(1500);
        QVERIFY(polls() > before + 3);
        // Bounded: the queue's megabyte and the program itself.
        QFile status(QStringLiteral("/proc/%1/status").arg(monitor.processId()));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const auto rss = QRegularExpression("VmRSS:\\s+(\\d+) kB").match(QString::fromUtf8(status.readAll()));
        QVERIFY2(rss.captured(1).toInt() < 80 * 1024, qPrintable(rss.captured(0)));
        QElapsedTimer clock;
        clock.start();
        monitor.terminate();
        QVERIFY(monitor.waitForFinished(5000));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        const QString err = QString::fromUtf8(monitor.readAllStandardError());
        QVERIFY2(err.contains("standard output is not read fast enough"), qPrintable(err));
        QVERIFY2(err.contains("records were dropped"), qPrintable(err));
        ::close(reader);
    }
};

QTEST_GUILESS_MAIN(TstFleetMetrics)
#include "tst_fleet_metrics.moc"
