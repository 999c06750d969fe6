// qdxctl monitor --metrics scraped by hand, checked by promtool and scraped
// by Debian's Prometheus: the metrics are named by Prometheus' rules, every
// set has qdx_up, and everything the shipped rules and dashboard name exists.
#include "tests/support/monitoring_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_sets.h"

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

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        for (const char *program : {"prometheus", "promtool"})
            QVERIFY2(!findProgram(program).isEmpty(), "scripts/install-deps installs Debian's prometheus");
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
        QProcess monitor;
        monitor.start(qEnvironmentVariable("QDXCTL"),
                      {"monitor", "--fleet", fleet, "--timeout", "1", "--metrics", "127.0.0.1:0", "--format", "csv"});
        QVERIFY(monitor.waitForStarted());
        int port = 0;
        QByteArray err;
        QVERIFY(QTest::qWaitFor([&] {
            err += monitor.readAllStandardError();
            const auto m = QRegularExpression("metrics on port (\\d+)").match(QString::fromUtf8(err));
            port = m.hasMatch() ? m.captured(1).toInt() : 0;
            return port > 0;
        }, 10000));
        const QUrl metricsUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(port));

        // A scrape once every set has been polled.
        QString scrape;
        QVERIFY(QTest::qWaitFor([&] {
            scrape = QString::fromUtf8(httpGet(metricsUrl));
            return scrape.contains("qdx_up{set=\"a\"} 1") && scrape.contains("qdx_up{set=\"b\"} 1")
                   && scrape.contains("qdx_polls_total{set=\"c\",result=\"failed\"} 1");
        }, 20000));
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
};

QTEST_GUILESS_MAIN(TstFleetMetrics)
#include "tst_fleet_metrics.moc"
