// The fleet's metrics as a scrape shows them, made from polls without a
// server: names, units, labels and types; a set's readings only while it
// answers; the monitor's own outputs. promtool lints what comes out.
#include "core/metrics/fleet_metrics.h"
#include "core/version/build_version.h"
#include "tests/support/monitoring_peers.h"
#include "tests/support/process_run.h"
#include "tests/support/set_polls.h"

#include <QRegularExpression>
#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

// Mains failed, the generator on load: 231 V, 50.0 Hz, 250 kPa, 62 %,
// 1500 rpm, 70 kW, power factor 0.85, 12345 kWh; a warning and a shutdown.
const std::map<int, quint16> kOnLoad{{7, 231}, {13, 500}, {19, 250}, {21, 62}, {23, 1500}, {26, 70}, {29, 85},
                                      {43, 2}, {44, 30}, {48, 1}, {49, 2345}};
constexpr int kGeneratorNormal = 72, kGeneratorOnLoad = 7, kEmergencyStop = 8;

QList<FleetSet> fleet(int sets)
{
    QList<FleetSet> list;
    for (int i = 0; i < sets; ++i) {
        FleetSet s;
        s.name = QStringLiteral("g%1").arg(i + 1);
        s.interval = 1;
        list << s;
    }
    return list;
}

// The lines of `text` that begin with `metric{` or `metric `.
QStringList series(const QString &text, const QString &metric)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(metric + QLatin1Char('{')) || line.startsWith(metric + QLatin1Char(' ')))
            lines << line;
    }
    return lines;
}

} // namespace

class TstMetricsText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every reading in its base unit, with its labels and type.
    void namesUnitsAndLabels_data()
    {
        QTest::addColumn<QString>("line");

        QTest::newRow("up") << R"(qdx_up{set="g1"} 1)";
        QTest::newRow("voltage by phase") << R"(qdx_generator_voltage_volts{set="g1",phase="L1-N"} 231)";
        QTest::newRow("frequency") << R"(qdx_generator_frequency_hertz{set="g1"} 50)";
        QTest::newRow("pressure in pascals") << R"(qdx_oil_pressure_pascals{set="g1"} 250000)";
        QTest::newRow("fuel as a ratio") << R"(qdx_fuel_level_ratio{set="g1"} 0.62)";
        QTest::newRow("speed in hertz") << R"(qdx_engine_speed_hertz{set="g1"} 25)";
        QTest::newRow("power in watts") << R"(qdx_active_power_watts{set="g1"} 70000)";
        QTest::newRow("power factor") << R"(qdx_power_factor_ratio{set="g1"} 0.85)";
        QTest::newRow("energy in joules") << R"(qdx_generator_energy_joules_total{set="g1"} 44442000000)";
        QTest::newRow("run time in seconds") << R"(qdx_run_time_seconds_total{set="g1"} 9000)";
        QTest::newRow("lamps") << R"(qdx_generator_on_load{set="g1"} 1)";
        QTest::newRow("one series per alarm")
            << R"(qdx_alarm_active{set="g1",severity="shutdown",alarm="emergency_stop"} 1)";
        QTest::newRow("an alarm that is off") << R"(qdx_alarm_active{set="g1",severity="warning",alarm="low_pressure"} 0)";
        QTest::newRow("shutdowns") << R"(qdx_shutdowns_active{set="g1"} 1)";
        QTest::newRow("warnings") << R"(qdx_warnings_active{set="g1"} 0)";
        QTest::newRow("polls") << R"(qdx_polls_total{set="g1",result="ok"} 1)";
        QTest::newRow("link failures by reason") << R"(qdx_link_failures_total{set="g1",reason="timeout"} 0)";
        QTest::newRow("the set's module") << R"(qdx_info{set="g1",port="rtu-tcp://10.0.0.7:4001",address="1",model="K"} 1)";
        QTest::newRow("last success") << R"(qdx_last_success_timestamp_seconds{set="g1"} 1714572000)";
        QTest::newRow("the monitor") << QStringLiteral(R"(qdx_monitor_info{version="%1"} 1)").arg(buildVersion());
        QTest::newRow("never polled yet") << R"(qdx_up{set="g2"} 0)";
        QTest::newRow("TYPE of a counter") << "# TYPE qdx_run_time_seconds_total counter";
        QTest::newRow("HELP says seconds") << "# HELP qdx_run_time_seconds_total Time run in seconds";
    }
    void namesUnitsAndLabels()
    {
        QFETCH(QString, line);
        FleetMetrics metrics(fleet(2), 5);
        metrics.take(goodPoll(0, "g1", pollTimeMs(0), kOnLoad, {kGeneratorNormal, kGeneratorOnLoad, kEmergencyStop}));
        const QString text = QString::fromUtf8(metrics.text(pollTimeMs(1)));
        QVERIFY2(text.contains(line + (line.startsWith('#') ? "" : "\n")), qPrintable(line + "\n---\n" + text.left(3000)));
    }

    // A set that stops answering, or whose polls stop coming, exports no
    // readings, lamps or alarms: only that it is down and when it answered.
    void nothingStale_data()
    {
        QTest::addColumn<bool>("lastFailed");
        QTest::addColumn<int>("scrapeSeconds"); // after the last poll
        QTest::addColumn<int>("up");

        // Fresh: two intervals (1 s) and the time-out (5 s), the poll's time beside.
        QTest::newRow("answering") << false << 6 << 1;
        QTest::newRow("last poll failed") << true << 1 << 0;
        QTest::newRow("polls stopped coming") << false << 8 << 0;
    }
    void nothingStale()
    {
        QFETCH(bool, lastFailed);
        QFETCH(int, scrapeSeconds);
        QFETCH(int, up);
        FleetMetrics metrics(fleet(1), 5);
        const SetPollPtr good = goodPoll(0, "g1", pollTimeMs(0), kOnLoad, {kEmergencyStop});
        metrics.take(good);
        if (lastFailed)
            metrics.take(failedPoll(good, pollTimeMs(1), "module 1: no answer within 5 s"));
        const QString text = QString::fromUtf8(metrics.text(pollTimeMs(scrapeSeconds)));
        QCOMPARE(series(text, "qdx_up"), QStringList{QStringLiteral(R"(qdx_up{set="g1"} %1)").arg(up)});
        for (const char *reading : {"qdx_generator_voltage_volts", "qdx_active_power_watts", "qdx_mains_normal",
                                    "qdx_alarm_active", "qdx_shutdowns_active", "qdx_run_time_seconds_total"})
            QCOMPARE(series(text, reading).isEmpty(), up == 0);
        // When it last answered, and its polls, stay.
        QCOMPARE(series(text, "qdx_last_success_timestamp_seconds"),
                 QStringList{R"(qdx_last_success_timestamp_seconds{set="g1"} 1714572000)"});
        QCOMPARE(series(text, "qdx_polls_total").size(), 2);
    }

    // The monitor's own outputs: each set's broker connection and messages,
    // and the records standard output dropped.
    void monitorOutputs()
    {
        FleetMetrics metrics(fleet(2), 5);
        MonitorStatus status;
        const QString without = QString::fromUtf8(metrics.text(pollTimeMs(0), status));
        QVERIFY(series(without, "qdx_mqtt_connected").isEmpty());
        QCOMPARE(series(without, "qdx_output_records_dropped_total"), QStringList{"qdx_output_records_dropped_total 0"});

        status.mqtt = true;
        status.sets = {{true, 12, 0}, {false, 3, 4}};
        status.recordsDropped = 7;
        const QString text = QString::fromUtf8(metrics.text(pollTimeMs(0), status));
        QCOMPARE(series(text, "qdx_mqtt_connected"),
                 (QStringList{R"(qdx_mqtt_connected{set="g1"} 1)", R"(qdx_mqtt_connected{set="g2"} 0)"}));
        QVERIFY(text.contains("qdx_mqtt_published_total{set=\"g1\"} 12\n"));
        QVERIFY(text.contains("qdx_mqtt_publish_failures_total{set=\"g2\"} 4\n"));
        QVERIFY(text.contains("# TYPE qdx_mqtt_publish_failures_total counter\n"));
        QCOMPARE(series(text, "qdx_output_records_dropped_total"), QStringList{"qdx_output_records_dropped_total 7"});
    }

    // Prometheus' own linter takes the whole text.
    void promtoolLintsIt()
    {
        const QString promtool = findProgram("promtool");
        if (promtool.isEmpty())
            QFAIL("promtool is needed: scripts/install-deps installs Debian's prometheus");
        FleetMetrics metrics(fleet(3), 5);
        const SetPollPtr good = goodPoll(0, "g1", pollTimeMs(0), kOnLoad, {kEmergencyStop});
        metrics.take(good);
        metrics.take(failedPoll(goodPoll(1, "g2", pollTimeMs(0), kOnLoad), pollTimeMs(1), "no answer"));
        MonitorStatus status;
        status.mqtt = true;
        status.sets = {{true, 1, 0}, {true, 1, 0}, {false, 0, 2}};
        const Run lint = runProcess(promtool, {"check", "metrics"}, metrics.text(pollTimeMs(1), status));
        QVERIFY2(lint.code == 0, qPrintable(lint.out + lint.err));
    }
};

QTEST_GUILESS_MAIN(TstMetricsText)
#include "tst_metrics_text.moc"
