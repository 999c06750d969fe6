// Configuration transfer figures against qdxsim --pace over a pty:
//  1. a full "Read from controller" (port opened, both blocks, the editor filled,
//     port closed) divided by its wire time at 9600 8N2;
//  2. a full "Write to controller" without the six-second pause (register 50, the
//     module type, every parameter, the closing write) divided by its wire time;
//  3. for both, the time spent outside the transactions (collecting values,
//     filling the editor, opening the port), which is the tool's own share.
// Wire time: every byte of every request and reply at 11 bits (1.1458 ms), plus
// one 3.5-character turnaround per exchange. Prints medians.
#include "core/config/config_read.h"
#include "core/config/config_write.h"
#include "core/editor/editor_model.h"
#include "bench/median.h"
#include "core/link/link.h"
#include "bench/transfer_rig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qdx;
using qdx::bench::median;

namespace {

constexpr double kByteMs = 11.0 * 1000.0 / 9600.0;

double exchangeMs(int requestBytes, int replyBytes)
{
    return (requestBytes + replyBytes + 3.5) * kByteMs;
}

// The write's feedback with nothing to show and no pause.
struct SilentFeedback : WriteFeedback
{
    void started() override {}
    void progress(int) override {}
    void pause(int) override {}
    void reminder() override {}
};

// Wall time spent inside transactions, from the link's own signals.
struct TransactionClock
{
    explicit TransactionClock(Link &link)
    {
        QObject::connect(&link, &Link::transactionStarted, [this] { m_timer.start(); });
        QObject::connect(&link, &Link::transactionFinished, [this] {
            insideMs += double(m_timer.nsecsElapsed()) / 1e6;
            ++count;
        });
    }
    void reset()
    {
        insideMs = 0;
        count = 0;
    }
    double insideMs = 0;
    int count = 0;

private:
    QElapsedTimer m_timer;
};

void report(const char *what, double wireMs, const std::vector<double> &ms, int failures,
            const std::vector<double> &outsideMs)
{
    std::vector<double> ratios;
    for (double m : ms)
        ratios.push_back(m / wireMs);
    std::printf("%s, %zu runs (%d failed)\n", what, ms.size(), failures);
    std::printf("  wire time + turnarounds       %9.2f ms\n", wireMs);
    std::printf("  operation time                %9.2f ms  (median)\n", median(ms));
    std::printf("  operation / wire time         %9.4f  (median; min %.4f, max %.4f)\n", median(ratios),
                ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()),
                ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()));
    std::printf("  outside the transactions      %9.2f ms  (median)\n", median(outsideMs));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(3, atoi(argv[1])) : 11;
    const int writes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    applyInterfaceLanguage(kEnglish);

    QTemporaryDir dir;
    const QString device = dir.filePath("controller");
    QProcess sim;
    sim.start(QStringLiteral(QDXSIM_PATH), {"--pace", "--quiet", "--link", device});
    if (!sim.waitForStarted() || !QTest::qWaitFor([&] { return QFile::exists(device); }, 10000)) {
        std::fprintf(stderr, "bench_transfer: qdxsim did not start\n");
        return 1;
    }

    bench::TransferRig rig(device);
    test::EditorFixture &editor = rig.editor;
    Link &link = rig.link;
    const TransferContext context = rig.context();

    TransactionClock clock(link);

    // Warm-up: one read, which also fills the editor with the controller's configuration.
    ConfigRead(context).run();

    const double readWireMs = exchangeMs(8, 205) + exchangeMs(8, 113);
    std::vector<double> readMs;
    std::vector<double> readOutsideMs;
    int readFailures = 0;
    for (int i = 0; i < reads; ++i) {
        clock.reset();
        QElapsedTimer t;
        t.start();
        const bool ok = ConfigRead(context).run().outcome == ConfigRead::Outcome::Shown;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (ok) {
            readMs.push_back(ms);
            readOutsideMs.push_back(ms - clock.insideMs);
        } else {
            ++readFailures;
        }
    }

    const int parameters = int(ConfigWrite::writeOrder(editor.state.ModuleModel, editor.m().moduleType(), 3).size());
    const double writeWireMs = 2 * exchangeMs(8, 7) + (parameters + 1) * exchangeMs(8, 8);
    std::vector<double> writeMs;
    std::vector<double> writeOutsideMs;
    int writeFailures = 0;
    for (int i = 0; i < writes; ++i) {
        SilentFeedback feedback;
        clock.reset();
        QElapsedTimer t;
        t.start();
        const bool ok = ConfigWrite(context, feedback).run().outcome == ConfigWrite::Outcome::Success;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (ok) {
            writeMs.push_back(ms);
            writeOutsideMs.push_back(ms - clock.insideMs);
        } else {
            ++writeFailures;
        }
    }

    sim.terminate();
    sim.waitForFinished(5000);

    report("Read from controller (2 block reads) against qdxsim --pace", readWireMs, readMs, readFailures,
           readOutsideMs);
    std::printf("Write to controller without the pause (registers 50 and 151, %d parameters, register 154)\n",
                parameters);
    report("  against qdxsim --pace", writeWireMs, writeMs, writeFailures, writeOutsideMs);
    return 0;
}
