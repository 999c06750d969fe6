// A fleet watched by one monitor: `qdxctl monitor --fleet` over N simulated
// sets (one `qdxsim --listen --sets N --pace` process, each set on a loopback
// port of its own, answering at the serial line's speed), one poll a second
// each, with MQTT (Debian's mosquitto) and the metrics endpoint (scraped
// every 5 s) on. Two phases side by side in one run: every set answering,
// then with some sets silent. For each: the monitor's CPU share of one core
// (aim under 5 %), its resident memory (aim under 100 MB), and the spread of
// every answering set's poll period around one second (aim within 50 ms),
// and its threads. Then a larger fleet (200 sets, answered at once, records
// not printed) whose /metrics is scraped while 10 slow clients hold
// connections open, some idle and some with half a request (aim: every
// scrape under 50 ms).
//
// Usage: bench_fleet [--sets N] [--silent N] [--seconds S] [--unpaced]
//                    [--scrape-sets N] [--scrapes N] [--scrape-only]
//        (default 50, 10, 60, 200, 40)
//
// Paced, the replies trickle in byte by byte over TCP; the link's sockets wake
// their port's thread only where a reply can be decided (their receive
// low-water mark), not for every byte. --unpaced measures the decoding and
// publishing alone.
#include "bench/median.h"
#include "bench/process_figures.h"
#include "core/metrics/fleet_metrics.h"
#include "tests/support/monitoring_peers.h"
#include "tests/support/set_polls.h"
#include "tests/support/sim_sets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace qdx;
using qdx::bench::median;

namespace {

// CPU seconds (user and system) process `pid` has used so far.
double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    // Fields after the command's closing parenthesis, from the state (3rd).
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The threads of process `pid`.
int threadCount(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// `sets` simulated sets answering at once, one monitor of them with /metrics
// and no records; the times of `scrapes` scrapes (ms) while 10 slow clients
// hold connections.
bool scrapeTimes(int sets, int scrapes, const QString &dir, std::vector<double> *times, qint64 *bytes, int *threads)
{
    test::SimSets sim(sets);
    if (!sim.started())
        return false;
    const QString fleet = dir + QStringLiteral("/scrape.ini");
    {
        QFile f(fleet);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (int i = 0; i < sets; ++i)
            f.write(QStringLiteral("[s%1]\nport = %2\nmodel = UE\n").arg(i + 1).arg(sim.port(i + 1)).toUtf8());
    }
    QProcess monitor;
    monitor.start(QDXCTL_PATH, {"monitor", "--fleet", fleet, "--format", "none", "--metrics", "127.0.0.1:0"});
    const int port = test::toldMetricsPort(monitor, nullptr, 20000);
    if (!port)
        return false;
    // Every set polled at least once, so that the scrape is whole.
    QTest::qWait(5000);
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 10; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!s->waitForConnected(2000))
            return false;
        if (i % 2)
            s->write("GET /metrics HTTP/1.1\r\nHost: bench\r\n");
        s->flush();
        slow.push_back(std::move(s));
    }
    QNetworkAccessManager http;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/metrics").arg(port));
    for (int i = 0; i < scrapes; ++i) {
        QTest::qWait(250);
        QElapsedTimer t;
        t.start();
        QNetworkReply *reply = http.get(QNetworkRequest(url));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
            return false;
        times->push_back(t.nsecsElapsed() / 1e6);
        *bytes = reply->readAll().size();
        reply->deleteLater();
    }
    *threads = threadCount(monitor.processId());
    monitor.terminate();
    monitor.waitForFinished(10000);
    return true;
}

// How long the metrics' text of `sets` answering sets takes to make (ms,
// each of `runs` times), without a server.
std::vector<double> textTimes(int sets, int runs)
{
    QList<FleetSet> fleet;
    for (int i = 0; i < sets; ++i) {
        FleetSet s;
        s.name = QStringLiteral("s%1").arg(i + 1);
        fleet << s;
    }
    FleetMetrics metrics(fleet, 5);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < sets; ++i)
        metrics.take(test::goodPoll(i, fleet[i].name, now, {{7, 231}, {19, 250}, {26, 70}}, {7, 8}, true));
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const QByteArray text = metrics.text(now);
        times.push_back(t.nsecsElapsed() / 1e6);
        if (text.isEmpty())
            return {};
    }
    return times;
}

struct Phase
{
    double cpuShare = 0;
    long maxRssKb = 0;
    std::vector<double> worstSpreadMs; // per answering set: the largest |period - 1000 ms|
    std::vector<double> periodsMs;     // every period of every answering set
    int answering = 0;
    int records = 0;
    int threads = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"sets", "Sets in the fleet.", "N", "50"},
                       {"silent", "Sets that go silent in the second phase.", "N", "10"},
                       {"seconds", "Length of each phase.", "S", "60"},
                       {"unpaced", "The simulator answers at once instead of at 9600 baud."},
                       {"scrape-sets", "Sets of the scrape measurement.", "N", "200"},
                       {"scrapes", "Scrapes measured.", "N", "40"},
                       {"scrape-only", "Only the scrape measurement."}});
    parser.process(app);
    const int sets = parser.value("sets").toInt();
    const int silent = qBound(0, parser.value("silent").toInt(), sets);
    const int seconds = qMax(5, parser.value("seconds").toInt());
    qputenv("QDXSIM", QDXSIM_PATH);

    QTemporaryDir dir;
    const auto scrapeFigures = [&] {
        std::vector<double> times;
        qint64 bytes = 0;
        int threads = 0;
        const int scrapeSets = parser.value("scrape-sets").toInt();
        if (!scrapeTimes(scrapeSets, parser.value("scrapes").toInt(), dir.path(), &times, &bytes, &threads)) {
            std::fprintf(stderr, "bench_fleet: the scrape measurement did not run\n");
            return false;
        }
        std::sort(times.begin(), times.end());
        std::vector<double> made = textTimes(scrapeSets, 20);
        std::sort(made.begin(), made.end());
        std::printf("the metrics' text of %d sets, made alone: median %.1f ms, largest %.1f ms\n", scrapeSets,
                    median(made), made.back());
        std::printf("scrapes of %d sets with 10 slow clients connected: %zu, median %.1f ms, largest %.1f ms "
                    "(aim < 50 ms), %lld bytes each; the monitor ran %d threads\n",
                    scrapeSets, times.size(), median(times), times.back(), bytes, threads);
        return true;
    };
    if (parser.isSet("scrape-only"))
        return scrapeFigures() ? 0 : 1;
    test::Mosquitto broker(dir.path());
    if (!broker.started()) {
        std::fprintf(stderr, "bench_fleet: cannot start mosquitto\n");
        return 1;
    }
    QProcess sim;
    QStringList simArgs{"--listen", "0", "--quiet", "--sets", QString::number(sets)};
    if (!parser.isSet("unpaced"))
        simArgs << "--pace";
    sim.start(QDXSIM_PATH, simArgs);
    QStringList ports;
    if (!sim.waitForStarted() || !QTest::qWaitFor([&] {
            while (sim.canReadLine())
                ports << QString::fromLocal8Bit(sim.readLine()).trimmed();
            return ports.size() >= sets;
        }, 20000)) {
        std::fprintf(stderr, "bench_fleet: qdxsim did not start its sets\n");
        return 1;
    }
    const QString fleet = dir.filePath("fleet.ini");
    {
        QFile f(fleet);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < sets; ++i)
            f.write(QStringLiteral("[set-%1]\nport = %2\nmodel = UE\n").arg(i + 1, 3, 10, QLatin1Char('0')).arg(ports[i]).toUtf8());
    }

    QProcess monitor;
    monitor.start(QDXCTL_PATH, {"monitor", "--fleet", fleet, "--timeout", "1", "--format", "json", "--mqtt",
                                broker.url("bench"), "--metrics", "127.0.0.1:0"});
    if (!monitor.waitForStarted())
        return 1;
    QByteArray err;
    const int metricsPort = test::toldMetricsPort(monitor, &err);
    if (!metricsPort) {
        std::fprintf(stderr, "bench_fleet: the monitor did not start: %s\n", err.constData());
        return 1;
    }

    QNetworkAccessManager http;
    QTimer scraper;
    int scrapes = 0;
    qint64 scrapeBytes = 0;
    QObject::connect(&scraper, &QTimer::timeout, &app, [&] {
        QNetworkReply *reply = http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(metricsPort))));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            ++scrapes;
            scrapeBytes = reply->readAll().size();
            reply->deleteLater();
        });
    });
    scraper.start(5000);

    // Record times by set, as the monitor prints them.
    QHash<QString, std::vector<qint64>> times;
    QHash<QString, bool> okNow;
    const auto drain = [&] {
        while (monitor.canReadLine()) {
            const QJsonObject o = QJsonDocument::fromJson(monitor.readLine()).object();
            const QString set = o["set"].toString();
            times[set].push_back(QDateTime::fromString(o["time"].toString(), Qt::ISODateWithMs).toMSecsSinceEpoch());
            okNow[set] = o["ok"].toBool();
        }
    };
    const auto runPhase = [&](const QSet<QString> &quiet) {
        // Settle, then measure.
        QTest::qWait(5000);
        drain();
        times.clear();
        const double cpu0 = processCpuSeconds(monitor.processId());
        QElapsedTimer wall;
        wall.start();
        Phase p;
        while (wall.elapsed() < seconds * 1000) {
            QTest::qWait(1000);
            drain();
            p.maxRssKb = qMax(p.maxRssKb, bench::residentKb(monitor.processId()));
            p.threads = qMax(p.threads, threadCount(monitor.processId()));
        }
        p.cpuShare = (processCpuSeconds(monitor.processId()) - cpu0) / (wall.elapsed() / 1000.0);
        for (auto it = times.cbegin(); it != times.cend(); ++it) {
            p.records += int(it->size());
            if (quiet.contains(it.key()))
                continue;
            ++p.answering;
            double worst = 0;
            for (std::size_t i = 1; i < it->size(); ++i) {
                const double period = double((*it)[i] - (*it)[i - 1]);
                p.periodsMs.push_back(period);
                worst = std::max(worst, std::abs(period - 1000));
            }
            p.worstSpreadMs.push_back(worst);
        }
        return p;
    };

    const Phase all = runPhase({});
    QSet<QString> quiet;
    QStringList commands;
    for (int i = 0; i < silent; ++i) {
        commands << QStringLiteral("@%1 fault silent on").arg(i + 1);
        quiet << QStringLiteral("set-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    }
    sim.write((commands.join('\n') + '\n').toUtf8());
    const Phase some = runPhase(quiet);

    monitor.terminate();
    monitor.waitForFinished(20000);
    sim.terminate();
    sim.waitForFinished(10000);

    const auto print = [&](const char *title, const Phase &p) {
        std::vector<double> spreads = p.worstSpreadMs;
        std::sort(spreads.begin(), spreads.end());
        const int within = int(std::count_if(spreads.begin(), spreads.end(), [](double s) { return s <= 50; }));
        std::printf("%s\n", title);
        std::printf("  records                      %d in %d s\n", p.records, seconds);
        std::printf("  monitor CPU, share of a core %.2f %%   (aim < 5 %%)\n", p.cpuShare * 100);
        std::printf("  monitor resident memory      %.1f MB (aim < 100 MB)\n", p.maxRssKb / 1024.0);
        std::printf("  monitor threads              %d\n", p.threads);
        std::printf("  answering sets               %d\n", p.answering);
        std::printf("  poll period, median          %.1f ms\n", median(p.periodsMs));
        std::printf("  worst |period - 1 s| by set  median %.1f ms, largest %.1f ms\n", median(spreads),
                    spreads.empty() ? 0.0 : spreads.back());
        std::printf("  sets within 50 ms            %d of %d\n", within, p.answering);
    };
    std::printf("bench_fleet: %d sets, one poll a second each, %s, MQTT and /metrics on\n", sets,
                parser.isSet("unpaced") ? "answered at once" : "paced at 9600 baud");
    print("every set answering:", all);
    print(QStringLiteral("%1 sets silent (time-out 1 s):").arg(silent).toUtf8().constData(), some);
    std::printf("metrics: %d scrapes, %lld bytes each\n", scrapes, scrapeBytes);
    return scrapeFigures() ? 0 : 1;
}
