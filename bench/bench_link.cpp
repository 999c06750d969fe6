// Link figures against qdxsim --pace over a pty:
//  1. the time of Read(1, 3, 52, 100, 205) divided by its wire time at 9600 8N2
//     (8 request bytes + 205 reply bytes, 11 bits each) plus the 3.5-character
//     turnaround;
//  2. the process's own CPU time during a Read that times out after 5 s, as a
//     share of the wall time;
//  3. the delay from the reply's last byte leaving the simulator to the end of
//     Read (the simulator logs that moment on the shared monotonic clock).
// Prints medians; every figure is measured in the same run.
#include "bench/median.h"
#include "bench/paced_sim.h"
#include "bench/process_figures.h"
#include "core/link/link.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qdx;
using qdx::bench::cpuSeconds;
using qdx::bench::median;
using qdx::bench::nowNs;

namespace {

// Reply-end times the simulator logged, in order.
std::vector<qint64> replyEnds(const QString &logPath)
{
    std::vector<qint64> ends;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return ends;
    while (!f.atEnd()) {
        // "... answered 205 bytes last byte <ns>"
        const QByteArray line = f.readLine().trimmed();
        const int at = int(line.lastIndexOf("last byte "));
        if (at >= 0)
            ends.push_back(line.mid(at + 10).toLongLong());
    }
    return ends;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    const int idleRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir dir;
    const QString link = dir.filePath("controller");
    const QString log = dir.filePath("requests.log");
    QProcess sim;
    if (!qdx::bench::startPacedSimulator(sim, link, {"--log", log})) {
        std::fprintf(stderr, "bench_link: qdxsim did not start\n");
        return 1;
    }

    Link l;
    if (l.open(link).error != PortError::None) {
        std::fprintf(stderr, "bench_link: cannot open %s\n", qPrintable(link));
        return 1;
    }
    l.setTimeoutSeconds(5);

    // Warm-up.
    for (int i = 0; i < 2; ++i)
        l.Read(1, 3, 52, 100, 205);

    const double byteMs = 11.0 * 1000.0 / 9600.0;
    const double wireMs = (8 + 205) * byteMs + 3.5 * byteMs;
    const size_t before = replyEnds(log).size();
    std::vector<double> ratios;
    std::vector<qint64> ends;
    int failures = 0;
    for (int i = 0; i < reads; ++i) {
        const qint64 t0 = nowNs();
        const bool ok = l.Read(1, 3, 52, 100, 205) == kSuccess;
        const qint64 t1 = nowNs();
        if (!ok) {
            ++failures;
            continue;
        }
        ratios.push_back(double(t1 - t0) / 1e6 / wireMs);
        ends.push_back(t1);
    }

    // Give the log a moment to be written, then pair reply ends with Read ends.
    QTest::qWait(200);
    const std::vector<qint64> logged = replyEnds(log);
    std::vector<double> delays;
    if (logged.size() >= before + ends.size() && failures == 0) {
        for (size_t i = 0; i < ends.size(); ++i)
            delays.push_back(double(ends[i] - logged[before + i]) / 1e6);
    }

    std::vector<double> cpuShares;
    for (int i = 0; i < idleRuns; ++i) {
        const double c0 = cpuSeconds();
        const qint64 t0 = nowNs();
        l.Read(77, 3, 151, 1, 7); // nobody answers address 77
        const qint64 t1 = nowNs();
        const double c1 = cpuSeconds();
        cpuShares.push_back((c1 - c0) / (double(t1 - t0) / 1e9));
    }

    sim.terminate();
    sim.waitForFinished(5000);

    std::printf("Read(1, 3, 52, 100, 205) against qdxsim --pace, %d reads (%d failed)\n", reads, failures);
    std::printf("  wire time + turnaround        %8.2f ms\n", wireMs);
    std::printf("  Read time / wire time         %8.4f  (median; min %.4f, max %.4f)\n", median(ratios),
                ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()),
                ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()));
    if (delays.empty())
        std::printf("  last byte -> end of Read      not measured (simulator log incomplete)\n");
    else
        std::printf("  last byte -> end of Read      %8.3f ms  (median; max %.3f)\n", median(delays),
                    *std::max_element(delays.begin(), delays.end()));
    std::printf("Read that times out after 5 s, %d runs\n", idleRuns);
    std::printf("  CPU time / wall time          %8.4f %%  (median)\n", 100.0 * median(cpuShares));
    return 0;
}
