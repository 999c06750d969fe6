// qdxctl against a standard Modbus master: the same 100-register read from
// qdxsim --pace, by `qdxctl registers` and by `mbpoll`, run alternately in one
// run, whole processes timed from start to end. Prints the median of each, the
// ratio qdxctl / mbpoll (aim: at or below 1.0) and the wire time, which bounds
// both from below.
//
// Usage: bench_qdxctl [--runs N] [--port COMn]   (default 15 runs, the device path)
// With --port COM3 qdxctl is given a COM name mapped through QDXTOOL_PORTS, so
// that the port table is part of the figure.
#include "bench/median.h"
#include "bench/paced_sim.h"
#include "bench/timed_run.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using qdx::bench::timedRun;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times qdxctl registers against mbpoll on the paced simulator."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each program (default 15)."), QStringLiteral("N"),
                      QStringLiteral("15")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Give qdxctl this COM name instead of the path."),
                      QStringLiteral("COMn")});
    parser.process(app);
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());

    const QString mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (mbpoll.isEmpty()) {
        std::fprintf(stderr, "bench_qdxctl: mbpoll is not installed (scripts/install-deps installs it)\n");
        return 1;
    }

    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("sim"));
    QProcess sim;
    if (!qdx::bench::startPacedSimulator(sim, link)) {
        std::fprintf(stderr, "bench_qdxctl: qdxsim did not start\n");
        return 1;
    }

    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QDXTOOL_HOME"), dir.path());
    QString port = link;
    if (parser.isSet(QStringLiteral("port"))) {
        port = parser.value(QStringLiteral("port"));
        env.insert(QStringLiteral("QDXTOOL_PORTS"), port + QLatin1Char('=') + link);
    }
    const QStringList ctlArgs{QStringLiteral("registers"), QStringLiteral("--port"), port, QStringLiteral("--start"),
                              QStringLiteral("0"), QStringLiteral("--count"), QStringLiteral("100")};
    // Slave 1, holding registers from address 0 (not reference 1), 100 of
    // them, once, 9600 8N2 RTU.
    const QStringList pollArgs{QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"), QStringLiteral("1"),
                               QStringLiteral("-b"), QStringLiteral("9600"), QStringLiteral("-d"), QStringLiteral("8"),
                               QStringLiteral("-s"), QStringLiteral("2"), QStringLiteral("-P"), QStringLiteral("none"),
                               QStringLiteral("-t"), QStringLiteral("4"), QStringLiteral("-0"), QStringLiteral("-r"),
                               QStringLiteral("0"), QStringLiteral("-c"), QStringLiteral("100"), QStringLiteral("-1"),
                               QStringLiteral("-q"), link};

    std::vector<double> ctl, poll;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        // Alternate the order, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const bool ctlNow = (i + k) % 2 == 0;
            const double ms = ctlNow ? timedRun(QStringLiteral(QDXCTL_PATH), ctlArgs, env, 100)
                                     : timedRun(mbpoll, pollArgs, env, 100);
            if (ms < 0)
                ++failures;
            else
                (ctlNow ? ctl : poll).push_back(ms);
        }
    }
    sim.terminate();
    sim.waitForFinished(5000);

    // 8 request bytes and a 205-byte reply at 11 bits a byte, and the
    // 3.5-character turnaround.
    const double wireMs = (8 + 205) * 11000.0 / 9600 + 3.5 * 11000.0 / 9600;
    const double a = qdx::bench::median(ctl);
    const double b = qdx::bench::median(poll);
    std::printf("qdxctl registers vs mbpoll, 100 registers from qdxsim --pace, %d runs each (%s)\n", runs,
                qPrintable(port == link ? QStringLiteral("device path") : port));
    std::printf("  qdxctl   %8.1f ms  (median of %zu)\n", a, ctl.size());
    std::printf("  mbpoll   %8.1f ms  (median of %zu)\n", b, poll.size());
    std::printf("  wire     %8.1f ms\n", wireMs);
    std::printf("  ratio    %8.3f  qdxctl / mbpoll (aim: <= 1.0)\n", b > 0 ? a / b : 0.0);
    if (failures)
        std::printf("  failed runs: %d\n", failures);
    return failures ? 1 : 0;
}
