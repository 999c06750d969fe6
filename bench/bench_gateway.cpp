// Controllers behind network gateways, three figures measured side by side in
// one run:
//  1. `qdxctl registers` (100 registers) over modbus-tcp:// against `mbpoll -m
//     tcp` on the same `qdxsim --listen --framing modbus-tcp --pace` (a gateway
//     answering at the serial line's speed), whole processes, run alternately:
//     the ratio of the medians (aim: at or below 1.0);
//  2. the link's own time per transaction over the loopback, unpaced (the
//     simulator answers at once): from the start of Read to the request's
//     arrival at the simulator plus from its reply's last byte to the end of
//     Read, on the shared monotonic clock (the simulator's log), for both
//     framings (aim: median under 0.5 ms); the whole round trip beside it;
//  3. a full configuration read (port opened, both blocks, the editor filled,
//     port closed) through Debian's ser2net in front of `qdxsim --pace`'s
//     pseudo-terminal, divided by the same read over the pseudo-terminal
//     itself, run alternately, each read finding the gateway idle (aim: at most
//     1.02); beside it, reads through ser2net started at once after the last.
//
// Usage: bench_gateway [--runs N] [--transactions N]   (default 15 and 2000)
#include "bench/median.h"
#include "bench/paced_sim.h"
#include "bench/process_figures.h"
#include "bench/timed_run.h"
#include "bench/transfer_rig.h"
#include "core/config/config_read.h"
#include "core/link/link.h"
#include "tests/support/gateway_process.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qdx;
using qdx::bench::median;
using qdx::bench::nowNs;

namespace {

// Pause before each configuration read, so that the gateway has let go of the
// previous connection (see readOnce).
constexpr unsigned long kSettleMs = 50;

// Arrival and last reply byte of each request the simulator logged, in order
// ("<arrival ns> <frame> ... answered N bytes, last byte <ns>").
std::vector<std::pair<qint64, qint64>> loggedTimes(const QString &logPath)
{
    std::vector<std::pair<qint64, qint64>> times;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return times;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const int at = int(line.lastIndexOf("last byte "));
        if (at >= 0)
            times.emplace_back(line.left(line.indexOf(' ')).toLongLong(), line.mid(at + 10).toLongLong());
    }
    return times;
}

struct LinkFigures
{
    std::vector<double> ownMs;
    std::vector<double> roundTripMs;
    int failures = 0;
};

// Figure 2 for one framing.
LinkFigures linkOwnTime(const QString &framing, int transactions, const QString &dir)
{
    LinkFigures fig;
    const QString log = dir + "/link-" + framing + ".log";
    test::ListeningSim sim(QStringLiteral(QDXSIM_PATH), {"--framing", framing, "--log", log});
    Link link;
    if (!sim.started() || link.open(sim.portName()).error != PortError::None) {
        fig.failures = transactions;
        return fig;
    }
    link.setTimeoutSeconds(5);
    for (int i = 0; i < 50; ++i) // warm-up
        link.Read(1, 3, 52, 100, 205);
    const size_t before = loggedTimes(log).size();
    std::vector<std::pair<qint64, qint64>> ours;
    for (int i = 0; i < transactions; ++i) {
        const qint64 t0 = nowNs();
        const bool ok = link.Read(1, 3, 52, 100, 205) == kSuccess;
        const qint64 t1 = nowNs();
        if (!ok) {
            ++fig.failures;
            continue;
        }
        ours.emplace_back(t0, t1);
        fig.roundTripMs.push_back(double(t1 - t0) / 1e6);
    }
    link.close();
    // The log is written as each reply leaves; wait until all are there.
    if (!QTest::qWaitFor([&] { return loggedTimes(log).size() >= before + ours.size(); }, 5000))
        std::fprintf(stderr, "bench_gateway: the simulator's log of %s is incomplete\n", qPrintable(framing));
    const auto logged = loggedTimes(log);
    if (fig.failures == 0 && logged.size() >= before + ours.size()) {
        for (size_t i = 0; i < ours.size(); ++i) {
            const auto [arrival, lastByte] = logged[before + i];
            fig.ownMs.push_back(double((arrival - ours[i].first) + (ours[i].second - lastByte)) / 1e6);
        }
    }
    return fig;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Figures of controllers behind network gateways."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each program and each read (default 15)."),
                      QStringLiteral("N"), QStringLiteral("15")});
    parser.addOption({QStringLiteral("transactions"),
                      QStringLiteral("Transactions per framing for the link's own time (default 2000)."),
                      QStringLiteral("N"), QStringLiteral("2000")});
    parser.process(app);
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());
    const int transactions = qMax(10, parser.value(QStringLiteral("transactions")).toInt());
    applyInterfaceLanguage(kEnglish);

    const QString mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (mbpoll.isEmpty() || test::Ser2net::program().isEmpty()) {
        std::fprintf(stderr, "bench_gateway: mbpoll and ser2net are needed (scripts/install-deps installs them)\n");
        return 1;
    }
    QTemporaryDir dir;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QDXTOOL_HOME"), dir.path());
    int failures = 0;

    // 1. qdxctl against mbpoll over Modbus TCP, paced.
    std::vector<double> ctl, poll;
    {
        test::ListeningSim sim(QStringLiteral(QDXSIM_PATH), {"--framing", "modbus-tcp", "--pace"});
        if (!sim.started()) {
            std::fprintf(stderr, "bench_gateway: qdxsim --listen did not start\n");
            return 1;
        }
        const QStringList ctlArgs{"registers", "--port", sim.portName(), "--start", "0", "--count", "100"};
        const QStringList pollArgs{"-m", "tcp", "-p", QString::number(sim.port()), "-a", "1", "-t", "4", "-0",
                                   "-r", "0", "-c", "100", "-1", "-q", "127.0.0.1"};
        for (int i = 0; i < runs; ++i) {
            for (int k = 0; k < 2; ++k) {
                const bool ctlNow = (i + k) % 2 == 0;
                const double ms = ctlNow ? bench::timedRun(QStringLiteral(QDXCTL_PATH), ctlArgs, env, 100)
                                         : bench::timedRun(mbpoll, pollArgs, env, 100);
                if (ms < 0)
                    ++failures;
                else
                    (ctlNow ? ctl : poll).push_back(ms);
            }
        }
    }

    // 2. The link's own time, unpaced.
    const LinkFigures rtu = linkOwnTime(QStringLiteral("rtu"), transactions, dir.path());
    const LinkFigures mb = linkOwnTime(QStringLiteral("modbus-tcp"), transactions, dir.path());
    failures += rtu.failures + mb.failures;

    // 3. A configuration read through ser2net against the same over the pty.
    std::vector<double> viaPty, viaGateway, backToBack;
    {
        const QString device = dir.filePath(QStringLiteral("controller"));
        QProcess sim;
        if (!bench::startPacedSimulator(sim, device)) {
            std::fprintf(stderr, "bench_gateway: qdxsim did not start\n");
            return 1;
        }
        test::Ser2net gateway(dir.path(), device);
        if (!gateway.started()) {
            std::fprintf(stderr, "bench_gateway: ser2net did not start: %s\n", qPrintable(gateway.output()));
            return 1;
        }
        bench::TransferRig rig;
        const TransferContext context = rig.context();
        const auto readOnce = [&](const QString &through, bool settle = true) {
            // ser2net takes about 10 ms after a connection has ended before it
            // lets the device go and takes the next one; the pty would also
            // be flushed under a read that started in that time. A user's read
            // finds the gateway idle, so every compared read here does too.
            if (settle)
                QThread::msleep(kSettleMs);
            rig.port = through;
            QElapsedTimer t;
            t.start();
            const bool ok = ConfigRead(context).run().outcome == ConfigRead::Outcome::Shown;
            return ok ? double(t.nsecsElapsed()) / 1e6 : -1.0;
        };
        readOnce(device); // warm-up
        readOnce(gateway.portName());
        for (int i = 0; i < runs; ++i) {
            for (int k = 0; k < 2; ++k) {
                const bool ptyNow = (i + k) % 2 == 0;
                const double ms = readOnce(ptyNow ? device : gateway.portName());
                if (ms < 0)
                    ++failures;
                else
                    (ptyNow ? viaPty : viaGateway).push_back(ms);
            }
        }
        // What a script that reads again at once meets: for information.
        for (int i = 0; i < runs; ++i) {
            const double ms = readOnce(gateway.portName(), false);
            if (ms < 0)
                ++failures;
            else
                backToBack.push_back(ms);
        }
        sim.terminate();
        sim.waitForFinished(5000);
    }

    const double a = median(ctl);
    const double b = median(poll);
    std::printf("1. qdxctl registers vs mbpoll -m tcp, 100 registers, qdxsim --listen --framing modbus-tcp --pace, "
                "%d runs each\n",
                runs);
    std::printf("   qdxctl   %8.1f ms  (median of %zu)\n", a, ctl.size());
    std::printf("   mbpoll   %8.1f ms  (median of %zu)\n", b, poll.size());
    std::printf("   ratio    %8.3f  qdxctl / mbpoll (aim: <= 1.0)\n", b > 0 ? a / b : 0.0);
    std::printf("2. the link's own time per transaction, Read of 100 registers over the loopback, unpaced, %d each\n",
                transactions);
    const auto linkLine = [](const char *name, const LinkFigures &fig) {
        if (fig.ownMs.empty()) {
            std::printf("   %s  not measured (%d failed, or the simulator's log is incomplete)\n", name, fig.failures);
            return;
        }
        std::vector<double> sorted = fig.ownMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf("   %s  own %6.3f ms (median; 99th percentile %.3f)  round trip %6.3f ms (median)  (aim: own < 0.5)\n",
                    name, median(fig.ownMs), sorted[sorted.size() * 99 / 100], median(fig.roundTripMs));
    };
    linkLine("rtu-tcp   ", rtu);
    linkLine("modbus-tcp", mb);
    const double p = median(viaPty);
    const double g = median(viaGateway);
    std::printf("3. full configuration read, qdxsim --pace, %d runs each\n", runs);
    std::printf("   over the pty       %8.1f ms  (median of %zu)\n", p, viaPty.size());
    std::printf("   through ser2net    %8.1f ms  (median of %zu)\n", g, viaGateway.size());
    std::printf("   ratio              %8.4f  ser2net / pty (aim: <= 1.02)\n", p > 0 ? g / p : 0.0);
    std::printf("   through ser2net, each read at once after the last: %.1f ms (median of %zu; the gateway's\n"
                "   pause before it takes the next connection included)\n",
                median(backToBack), backToBack.size());
    if (failures)
        std::printf("failed runs: %d\n", failures);
    return failures ? 1 : 0;
}
