// qdxctl monitor --fleet against simulated sets behind simulated gateways:
// each record names its set, a silent set holds up nobody on another port,
// the line protocol reads back, and a bad fleet file stops everything early.
#include "tests/support/file_contents.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_sets.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using qdx::test::qdxctl;
using qdx::test::Run;
using qdx::test::SimSets;

namespace {

// A line of InfluxDB's line protocol, read by its own rules: the measurement,
// tags and fields with their escapes, field types by their form (1.5 float,
// 7i integer, true boolean, "x" string) and the time.
struct LineProtocol
{
    QString measurement;
    QHash<QString, QString> tags;
    QHash<QString, QVariant> fields;
    qint64 time = 0;

    static std::optional<LineProtocol> read(const QString &line)
    {
        LineProtocol p;
        qsizetype i = 0;
        // An unquoted token up to one of `stops`, backslash escapes resolved.
        const auto token = [&](const QString &stops) {
            QString t;
            while (i < line.size() && !stops.contains(line[i])) {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                t += line[i++];
            }
            return t;
        };
        p.measurement = token(", ");
        while (i < line.size() && line[i] == ',') {
            ++i;
            const QString key = token("=");
            if (i >= line.size() || line[i++] != '=')
                return std::nullopt;
            p.tags.insert(key, token(", "));
        }
        if (i >= line.size() || line[i++] != ' ')
            return std::nullopt;
        for (;;) {
            const QString key = token("=");
            if (i >= line.size() || line[i++] != '=')
                return std::nullopt;
            QVariant value;
            if (i < line.size() && line[i] == '"') {
                QString s;
                for (++i; i < line.size() && line[i] != '"'; ++i) {
                    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                        ++i;
                    s += line[i];
                }
                if (i++ >= line.size())
                    return std::nullopt;
                value = s;
            } else {
                const QString raw = token(", ");
                bool ok = false;
                if (raw == "true" || raw == "t" || raw == "false" || raw == "f")
                    value = raw.startsWith('t');
                else if (raw.endsWith('i') && (raw.chopped(1).toLongLong(&ok), ok))
                    value = raw.chopped(1).toLongLong();
                else if (raw.toDouble(&ok), ok)
                    value = raw.toDouble();
                else
                    return std::nullopt;
            }
            p.fields.insert(key, value);
            if (i < line.size() && line[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i >= line.size() || line[i++] != ' ')
            return std::nullopt;
        bool ok = false;
        p.time = line.mid(i).toLongLong(&ok);
        return ok ? std::optional(p) : std::nullopt;
    }
};

} // namespace

class TstFleetMonitor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeFleet(const QString &text) { return qdx::test::writtenFile(m_dir, "fleet.ini", text.toUtf8()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
    }

    // Three gateways: the first has a set that answers and one that never
    // does (no module at address 2), the second goes silent, the third answers.
    // The answering sets keep their one-second rhythm through the others'
    // time-outs; the silent ones give failed records; the status says that
    // not every set answered.
    void silentSetsDelayNobodyElse()
    {
        SimSets sims(3, {"--model", "UE"});
        QVERIFY(sims.started());
        QVERIFY(sims.console({"@* reg 0 231", "@3 reg 0 232", "@2 fault silent on"}));
        const QString fleet = writeFleet(QStringLiteral("[north-1]\nport = %1\nmodel = UE\n"
                                                        "[north-2]\nport = %1\naddress = 2\nmodel = UE\n"
                                                        "[east]\nport = %2\nmodel = UE\n"
                                                        "[west]\nport = %3\nmodel = UE\n")
                                             .arg(sims.port(1), sims.port(2), sims.port(3)));
        const Run r = qdxctl({"monitor", "--fleet", fleet, "--format", "json", "--count", "4", "--timeout", "1"});
        QCOMPARE(r.code, 1);
        QHash<QString, QList<QJsonObject>> bySet;
        for (const QString &line : r.out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            QVERIFY2(o.contains("set"), qPrintable(line));
            bySet[o["set"].toString()] << o;
        }
        QCOMPARE(bySet.size(), 4);
        for (const QString set : {"north-1", "west"}) {
            const QList<QJsonObject> &records = bySet[set];
            QVERIFY(records.size() >= 4);
            for (const QJsonObject &o : records)
                QVERIFY2(o["ok"].toBool(), qPrintable(set));
            QCOMPARE(records[0]["readings"].toObject()["mains_l1_n"].toObject()["value"].toDouble(),
                     set == QLatin1String("west") ? 232.0 : 231.0);
            // One poll a second, never held up by a time-out of another set.
            for (qsizetype i = 1; i < 4; ++i) {
                const qint64 gap = QDateTime::fromString(records[i - 1]["time"].toString(), Qt::ISODateWithMs)
                                       .msecsTo(QDateTime::fromString(records[i]["time"].toString(), Qt::ISODateWithMs));
                QVERIFY2(gap >= 800 && gap <= 1300, qPrintable(QStringLiteral("%1: %2 ms").arg(set).arg(gap)));
            }
        }
        for (const QString set : {"north-2", "east"}) {
            for (const QJsonObject &o : bySet[set]) {
                QCOMPARE(o["ok"].toBool(), false);
                QVERIFY(!o["error"].toString().isEmpty());
            }
        }
        for (const QString set : {"north-1", "north-2", "east", "west"})
            QVERIFY2(r.err.contains(set + ": "), qPrintable(r.err));
    }

    void influxLinesReadBack()
    {
        SimSets sims(2, {"--model", "UE"});
        QVERIFY(sims.started());
        QVERIFY(sims.console({"@1 reg 0 231", "@1 reg 24 276", "@1 reg 42 2", "@1 reg 43 1", "@1 reg 44 5",
                              "@1 reg 45 9", "@1 bit 8 on", "@2 fault silent on"}));
        const QString fleet = writeFleet(QStringLiteral("[plant_A]\nport = %1\nmodel = UE\n"
                                                        "[plant-B]\nport = %2\nmodel = UE\n")
                                             .arg(sims.port(1), sims.port(2)));
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const Run r = qdxctl({"monitor", "--fleet", fleet, "--format", "influx", "--count", "1", "--timeout", "1"});
        QCOMPARE(r.code, 1);
        // Each set's first line (the answering set may have polled again
        // while the silent one waited).
        QHash<QString, LineProtocol> bySet;
        for (const QString &line : r.out.split('\n', Qt::SkipEmptyParts)) {
            const auto p = LineProtocol::read(line);
            QVERIFY2(p, qPrintable(line));
            QCOMPARE(p->measurement, "qdx");
            if (!bySet.contains(p->tags.value("set")))
                bySet.insert(p->tags.value("set"), *p);
        }
        QCOMPARE(bySet.size(), 2);
        const LineProtocol good = bySet.value("plant_A");
        QCOMPARE(good.tags.value("port"), sims.port(1));
        QCOMPARE(good.fields.value("ok"), QVariant(true));
        QCOMPARE(good.fields.value("mains_l1_n"), QVariant(231.0));
        QCOMPARE(good.fields.value("battery_voltage"), QVariant(27.6));
        QCOMPARE(good.fields.value("run_time_seconds"), QVariant(qlonglong(20001LL * 3600 + 5 * 60 + 9)));
        QCOMPARE(good.fields.value("shutdowns"), QVariant("Emergency stop"));
        QCOMPARE(good.fields.value("shutdowns_active"), QVariant(qlonglong(1)));
        QVERIFY(good.time / 1000000 >= before - 1000 && good.time / 1000000 <= QDateTime::currentMSecsSinceEpoch());
        const LineProtocol silent = bySet.value("plant-B");
        QCOMPARE(silent.fields.value("ok"), QVariant(false));
        QVERIFY(!silent.fields.value("error").toString().isEmpty());
        QVERIFY(!silent.fields.contains("mains_l1_n"));
    }

    // Every problem of the file, with its line, before any port is opened.
    void badFleetFileStartsNothing()
    {
        const QString fleet = writeFleet("[a]\nport = rtu-tcp://127.0.0.1:1\nmodel = K\nspeed = 9600\n"
                                         "[a]\nport = modbus-tcp://127.0.0.1:1\nmodel = K\naddress = 2\n");
        const Run r = qdxctl({"monitor", "--fleet", fleet, "--count", "1"});
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(fleet + ":4: unknown key 'speed'"), qPrintable(r.err));
        QVERIFY(r.err.contains(fleet + ":5: the set a is named twice"));
        QVERIFY(r.err.contains(fleet + ":5: the set a reaches 127.0.0.1:1 as modbus-tcp"));
        const Run both = qdxctl({"monitor", "--fleet", fleet, "--port", "COM1"});
        QCOMPARE(both.code, 2);
        QVERIFY(both.err.contains("--port goes in the fleet file"));
    }
};

QTEST_GUILESS_MAIN(TstFleetMonitor)
#include "tst_fleet_monitor.moc"
