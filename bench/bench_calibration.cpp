// Calibration tick figures against qdxsim --pace over a pty:
//  1. a tick without a command (the live register read and the coefficient read)
//     divided by its wire time;
//  2. a tick that sets one channel (the two reads, the coefficient write and the
//     closing write to register 154) divided by its wire time;
//  3. a tick with the largest command, the Engine group's "Default" (two reads,
//     five writes, the closing write), and how much of TmrAdjust's 500 ms each
//     kind of tick leaves.
// The wire time of an exchange is its request (8 bytes) and reply at 11 bits a
// byte at 9600 baud, plus the 3.5-character pause before the reply. Prints
// medians; every figure is measured in the same run, ticks of the three kinds
// taking turns.
#include "bench/median.h"
#include "core/calibration/calibration_cycle.h"
#include "core/link/link.h"
#include "core/messages/message.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace qdx;
using qdx::bench::median;

namespace {

constexpr double kByteMs = 11.0 * 1000.0 / 9600.0;
constexpr double kIntervalMs = 500.0; // TmrAdjust

double exchangeMs(int replyBytes)
{
    return (8 + replyBytes + 3.5) * kByteMs;
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Answers every message OK and counts them: a tick of the benchmark shows none.
class CountingPresenter : public MessagePresenter
{
public:
    MsgAnswer show(const Message &) override
    {
        ++shown;
        return MsgAnswer::Ok;
    }
    int shown = 0;
};

struct Kind
{
    const char *name;
    double wireMs;
    std::vector<double> ms;
    int failures = 0;
};

void report(const Kind &k)
{
    std::vector<double> ratios;
    for (double ms : k.ms)
        ratios.push_back(ms / k.wireMs);
    const double worst = k.ms.empty() ? 0 : *std::max_element(k.ms.begin(), k.ms.end());
    std::printf("%s, %zu ticks (%d failed)\n", k.name, k.ms.size(), k.failures);
    std::printf("  wire time                     %8.2f ms\n", k.wireMs);
    std::printf("  tick time                     %8.2f ms  (median; max %.2f)\n", median(k.ms), worst);
    std::printf("  tick time / wire time         %8.4f  (median; max %.4f)\n", median(ratios),
                ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()));
    std::printf("  left of the 500 ms interval   %8.2f ms  (%.1f %% of it; at the slowest tick %.2f ms)\n",
                kIntervalMs - median(k.ms), 100.0 * (kIntervalMs - median(k.ms)) / kIntervalMs,
                kIntervalMs - worst);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QString link = dir.filePath("controller");
    QProcess sim;
    sim.start(QStringLiteral(QDXSIM_PATH), {"--pace", "--quiet", "--link", link});
    if (!sim.waitForStarted() || !QTest::qWaitFor([&] { return QFile::exists(link); }, 10000)) {
        std::fprintf(stderr, "bench_calibration: qdxsim did not start\n");
        return 1;
    }

    Link l;
    if (l.open(link).error != PortError::None) {
        std::fprintf(stderr, "bench_calibration: cannot open %s\n", qPrintable(link));
        return 1;
    }
    l.setTimeoutSeconds(5);
    CountingPresenter presenter;
    CalibrationCycle cycle(l, presenter, [] { return 1; });

    const double reads = exchangeMs(109) + exchangeMs(35);
    Kind plain{"Tick without a command (two reads)", reads, {}};
    Kind one{"Tick setting one channel (two reads, one write, the closing write)", reads + 2 * exchangeMs(8), {}};
    Kind largest{"Tick with the Engine group's \"Default\" (two reads, five writes, the closing write)",
                 reads + 6 * exchangeMs(8), {}};

    // Warm-up, and the first reading of mains Ua.
    for (int i = 0; i < 2; ++i)
        cycle.tick();

    auto timed = [&](Kind &kind, auto &&prepare, CalibrationTick::Result expected) {
        prepare();
        const qint64 t0 = nowNs();
        const CalibrationTick t = cycle.tick();
        const qint64 t1 = nowNs();
        const bool written = std::all_of(t.channels.begin(), t.channels.end(),
                                         [](const ChannelReport &r) { return r.acknowledged; });
        if (t.result != expected || !written || (expected == CalibrationTick::Result::Carried && !t.closingAcknowledged))
            ++kind.failures;
        else
            kind.ms.push_back(double(t1 - t0) / 1e6);
    };
    for (int i = 0; i < rounds; ++i) {
        timed(plain, [] {}, CalibrationTick::Result::NoCommand);
        // The true value is the reading itself: the coefficient stays as it is
        // and is written all the same.
        timed(one, [&] {
            cycle.setEntry(0, cycle.measuredText(0));
            cycle.setChannel(0);
        }, CalibrationTick::Result::Carried);
        timed(largest, [&] { cycle.setNeutral(3); }, CalibrationTick::Result::Carried);
    }

    sim.terminate();
    sim.waitForFinished(5000);

    std::printf("Calibration ticks against qdxsim --pace, %d rounds; %d messages shown\n", rounds, presenter.shown);
    report(plain);
    report(one);
    report(largest);
    return 0;
}
