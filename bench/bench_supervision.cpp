// Supervision figures against qdxsim --pace over a pty, with the supervision
// page shown and bound to its polling cycle:
//  1. one poll (the register read and the bit read) divided by its wire time at
//     9600 8N2: 8 + 109 and 8 + 15 bytes of 11 bits, each exchange with its
//     3.5-character turnaround;
//  2. decoding one poll's replies and updating the page's widgets, and the same
//     with the repaints that the changes ask for done (medians);
//  3. the process's CPU time while it polls once a second, with the list and
//     clock timers running, over the first minute, as a share of one core;
//  4. resident memory after one minute of polling and at the end of the run;
//  5. the CPU share over 20 s with the controller silent: the page marks its
//     readings stale and counts the age of the last good poll every second.
// Usage: bench_supervision [polls] [minutes]  (defaults 21 and 10). Needs a
// display (xvfb-run -a) or QT_QPA_PLATFORM=offscreen.
#include "bench/median.h"
#include "bench/paced_sim.h"
#include "bench/process_figures.h"
#include "bench/run_for.h"
#include "core/config/module_identity.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "ui/supervision/supervision_page.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qdx;
using qdx::bench::cpuSeconds;
using qdx::bench::median;
using qdx::bench::nowNs;
using qdx::bench::residentKb;
using qdx::bench::runFor;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int polls = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    const double minutes = argc > 2 ? std::max(1.0, atof(argv[2])) : 10.0;

    QTemporaryDir dir;
    const QString link = dir.filePath("controller");
    QProcess sim;
    if (!qdx::bench::startPacedSimulator(sim, link, {"--model", "UE"})) {
        std::fprintf(stderr, "bench_supervision: qdxsim did not start\n");
        return 1;
    }
    // A running set, so that every reading and list has something to show.
    sim.write("cmd test\n");

    Link l;
    if (l.open(link).error != PortError::None) {
        std::fprintf(stderr, "bench_supervision: cannot open %s\n", qPrintable(link));
        return 1;
    }
    l.setTimeoutSeconds(5);
    ModuleAddress address;
    ModuleIdentity identity(1);
    PollingCycle cycle(&l, &address, identity);
    SupervisionPage page;
    page.setModuleAddress(&address);
    page.setModuleIdentity(&identity);
    page.setModuleModel(1);
    page.setTemperatureUnit(QStringLiteral("°C"));
    page.bind(&cycle);
    page.resize(1260, 700);
    page.show();
    QTest::qWait(200);
    if (!cycle.enter()) {
        std::fprintf(stderr, "bench_supervision: the simulator does not answer\n");
        return 1;
    }

    // 1. One poll against its wire time.
    const double byteMs = 11.0 * 1000.0 / 9600.0;
    const double wireMs = (8 + 109 + 3.5) * byteMs + (8 + 15 + 3.5) * byteMs;
    for (int i = 0; i < 2; ++i)
        cycle.tick();
    std::vector<double> ratios;
    int failures = 0;
    for (int i = 0; i < polls; ++i) {
        const qint64 t0 = nowNs();
        const PollingCycle::Tick t = cycle.tick();
        const qint64 t1 = nowNs();
        if (!t.liveOk || !t.bitsOk) {
            ++failures;
            continue;
        }
        ratios.push_back(double(t1 - t0) / 1e6 / wireMs);
    }

    // 2. Decoding and updating the page, with replies that change every time.
    std::optional<LiveBlock> live = cycle.display().live();
    std::optional<StatusBits> bits = cycle.display().bits();
    if (!live || !bits) {
        std::fprintf(stderr, "bench_supervision: no poll succeeded\n");
        return 1;
    }
    std::array<quint16, LiveBlock::kRegisters> regs = live->registers();
    std::vector<double> updateMs, repaintMs;
    for (int i = 0; i < 201; ++i) {
        runFor(2); // the page idle between polls
        regs[24] = quint16(240 + i % 7);
        regs[45] = quint16(i % 60);
        const LiveBlock block = LiveBlock::fromRegisters(regs);
        StatusBits b = *bits;
        b.setBit(24, i % 2);
        b.setBit(0, true); // the common-alarm lamp blinks with every poll
        const qint64 t0 = nowNs();
        cycle.takeLiveBlock(block);
        cycle.takeStatusBits(b);
        const qint64 t1 = nowNs();
        // The changed widgets repaint themselves from the posted update requests.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const qint64 t2 = nowNs();
        updateMs.push_back(double(t1 - t0) / 1e6);
        repaintMs.push_back(double(t2 - t0) / 1e6);
    }

    // 3 and 4. Polling once a second as the window does.
    QTimer sample, alarms, clock;
    sample.setInterval(1000);
    alarms.setInterval(500);
    clock.setInterval(1000);
    QObject::connect(&sample, &QTimer::timeout, &cycle, [&] { cycle.tick(); });
    QObject::connect(&alarms, &QTimer::timeout, &cycle, &PollingCycle::alarmsTick);
    QObject::connect(&clock, &QTimer::timeout, &cycle, [&] {
        cycle.clockTick();
        page.showClock(QDateTime::currentDateTime());
    });
    sample.start();
    alarms.start();
    clock.start();
    const double cpuWindowS = std::min(60.0, minutes * 60);
    const double c0 = cpuSeconds();
    const qint64 w0 = nowNs();
    runFor(qint64(cpuWindowS * 1000));
    const double cpuShare = (cpuSeconds() - c0) / (double(nowNs() - w0) / 1e9);
    const long rssOneMinute = residentKb();
    runFor(qint64((minutes * 60 - cpuWindowS) * 1000));
    const long rssEnd = residentKb();

    // 5. The controller falls silent: the readings stay, marked stale.
    l.setTimeoutSeconds(1);
    sim.write("fault silent on\n");
    const bool staleShown = QTest::qWaitFor([&] { return cycle.readingsStale(); }, 10000);
    const double c1 = cpuSeconds();
    const qint64 w1 = nowNs();
    runFor(20000);
    const double staleShare = (cpuSeconds() - c1) / (double(nowNs() - w1) / 1e9);
    sample.stop();
    alarms.stop();
    clock.stop();

    sim.terminate();
    sim.waitForFinished(5000);

    std::printf("One poll (registers 0..51 and bits 0..79) against qdxsim --pace, %d polls (%d failed)\n", polls,
                failures);
    std::printf("  wire time + turnarounds       %8.2f ms\n", wireMs);
    std::printf("  poll time / wire time         %8.4f  (median; min %.4f, max %.4f)\n", median(ratios),
                ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()),
                ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()));
    std::printf("Decoding a poll and updating the shown page, %zu runs\n", updateMs.size());
    std::printf("  decode + widgets              %8.3f ms  (median; max %.3f)\n", median(updateMs),
                *std::max_element(updateMs.begin(), updateMs.end()));
    std::printf("  ... + the repaints it causes  %8.3f ms  (median; max %.3f)\n", median(repaintMs),
                *std::max_element(repaintMs.begin(), repaintMs.end()));
    std::printf("Polling once a second with the page shown\n");
    std::printf("  CPU time / wall time          %8.3f %%  (first %.0f s)\n", 100.0 * cpuShare, cpuWindowS);
    std::printf("  resident memory after 1 min   %8ld kB\n", rssOneMinute);
    std::printf("  resident memory after %g min  %8ld kB  (%+ld kB)\n", minutes, rssEnd, rssEnd - rssOneMinute);
    std::printf("The controller silent, the readings marked stale%s\n", staleShown ? "" : " (NOT MARKED)");
    std::printf("  CPU time / wall time          %8.3f %%  (20 s)\n", 100.0 * staleShare);
    return 0;
}
