// Trend, recording and memory figures:
//  1. resident memory of the process before a trend exists, with an empty
//     trend page shown, and after one and two days of polls at one a second
//     fed straight into the trend (the page redrawing every minute of them);
//  2. adding one poll to the trend and repainting the shown plots, from the
//     start of the day to a full day, for the default ten-minute span, the
//     whole day, and the whole day with every channel ticked (medians of the
//     wall time, and of the process's CPU time, which other programs on a busy
//     machine do not inflate); and for the whole day the drawing points read
//     from the ring after one poll, from the columns kept since the last
//     redraw against the whole range worked out anew (as every redraw did
//     before the ring kept them), side by side, with their ratio;
//  3. opening a day's recording (86,400 rows, written by the recording's own
//     writer) into the trend page until its plots are drawn, median of 5;
//  4. the main window's CPU time while it polls qdxsim --pace once a second,
//     first with the readings sub-page shown and nothing recorded, then with
//     the trend sub-page shown and every poll recorded to a CSV file, as a
//     share of one core.
// Usage: bench_trends [seconds]  (default 60 for each half of 4; 0 leaves 4
// out). Needs a
// display (xvfb-run -a) or QT_QPA_PLATFORM=offscreen.
#include "bench/median.h"
#include "bench/paced_sim.h"
#include "bench/process_figures.h"
#include "bench/run_for.h"
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/supervision/live_block.h"
#include "core/trends/poll_recording.h"
#include "core/trends/recording_reader.h"
#include "core/trends/trend_buffer.h"
#include "core/trends/trend_groups.h"
#include "tests/support/scripted_presenter.h"
#include "ui/main/frm_main.h"
#include "ui/setup/setup_page.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/supervision_tools.h"
#include "ui/trends/qcustomplot_include.h"
#include "ui/trends/trend_page.h"
#include "ui/trends/trend_plot.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace qdx;
using qdx::bench::cpuSeconds;
using qdx::bench::median;
using qdx::bench::nowNs;
using qdx::bench::residentKb;
using qdx::bench::runFor;

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A running set's readings at second `i` of the day: voltages, frequency,
// currents, power and speed wander slowly, with a little noise.
LiveBlock pollAt(qint64 i)
{
    std::array<quint16, LiveBlock::kRegisters> regs{};
    const double slow = std::sin(double(i) / 900.0);
    const double fast = std::sin(double(i) * 0.37);
    for (int r = 0; r < 12; ++r)
        regs[std::size_t(r)] = quint16(225 + 6 * slow + fast + r % 3);   // voltages
    regs[12] = regs[13] = quint16(5000 + 20 * slow + 3 * fast);        // frequencies
    for (int r = 14; r < LiveBlock::kRegisters; ++r)
        regs[std::size_t(r)] = quint16(100 + 60 * (1 + slow) + 5 * fast + r);
    return LiveBlock::fromRegisters(regs);
}

// CPU time of this process in nanoseconds: what the work costs on a machine
// that other programs keep busy.
qint64 cpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct Cost
{
    double wallMs = -1; // -1: the plot did not repaint
    double cpuMs = 0;
};

// Adds one poll and waits until the plot has repainted.
Cost addAndRepaint(TrendBuffer &buffer, TrendPlot *plot, PaintCounter &counter, qint64 timeMs, qint64 i)
{
    const LiveBlock block = pollAt(i);
    const int before = counter.paints;
    const qint64 c0 = cpuNs();
    const qint64 t0 = nowNs();
    buffer.addPoll(timeMs, block);
    plot->refresh();
    for (int round = 0; round < 20 && counter.paints == before; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const qint64 t1 = nowNs();
    const qint64 c1 = cpuNs();
    if (counter.paints == before)
        return {};
    return {double(t1 - t0) / 1e6, double(c1 - c0) / 1e6};
}

struct Timing
{
    double medianMs = 0;
    double maxMs = 0;
    double medianCpuMs = 0;
    int missed = 0;
};

Timing timeAdds(TrendBuffer &buffer, TrendPlot *plot, PaintCounter &counter, qint64 startMs, qint64 &next, int runs)
{
    std::vector<double> ms, cpu;
    Timing t;
    for (int r = 0; r < runs; ++r) {
        runFor(2); // idle between polls, as in the window
        const Cost c = addAndRepaint(buffer, plot, counter, startMs + next * 1000, next);
        ++next;
        if (c.wallMs < 0) {
            ++t.missed;
            continue;
        }
        ms.push_back(c.wallMs);
        cpu.push_back(c.cpuMs);
    }
    t.medianCpuMs = median(cpu);
    t.medianMs = median(ms);
    t.maxMs = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    return t;
}

void printTiming(const char *what, const Timing &t)
{
    std::printf("  %-40s %8.3f ms  (median; max %.3f; CPU %.3f%s)\n", what, t.medianMs, t.maxMs,
                t.medianCpuMs, t.missed ? "; some runs did not repaint" : "");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(0.0, atof(argv[1])) : 60.0;
    constexpr qint64 kDay = 86'400;
    constexpr int kRuns = 201;

    // 1. Memory over two days of polls.
    const long rssBefore = residentKb();
    QStringList allKeys;
    for (int c = 0; c < TrendBuffer::channelCount(); ++c)
        allKeys << QString::fromLatin1(TrendBuffer::channel(c).key);
    long rssEmpty = 0, rssOneDay = 0, rssTimed = 0, rssTwoDays = 0;
    Timing startOfDay, fullTenMinutes, fullDay, fullDayAll;
    double pointsFresh = 0, pointsKept = 0;
    int pointsChannels = 0;
    qint64 fedMs = 0;
    {
        TrendBuffer buffer;
        TrendPage page(&buffer);
        page.resize(1260, 640);
        page.show();
        QTest::qWait(200);
        TrendPlot *plot = page.plot();
        PaintCounter counter;
        plot->customPlot()->installEventFilter(&counter);
        rssEmpty = residentKb();

        const qint64 startMs = QDateTime::currentMSecsSinceEpoch() - 3 * kDay * 1000;
        qint64 next = 0;
        // 2a. The start of the day: ten minutes in.
        for (; next < 600; ++next)
            buffer.addPoll(startMs + next * 1000, pollAt(next));
        startOfDay = timeAdds(buffer, plot, counter, startMs, next, kRuns);

        const qint64 f0 = nowNs();
        for (; next < kDay; ++next) {
            buffer.addPoll(startMs + next * 1000, pollAt(next));
            if (next % 60 == 0) {
                plot->refresh();
                QCoreApplication::processEvents();
            }
        }
        fedMs += (nowNs() - f0) / 1'000'000;
        rssOneDay = residentKb();

        // 2b-d. A full day.
        fullTenMinutes = timeAdds(buffer, plot, counter, startMs, next, kRuns);
        page.findChild<QPushButton *>(QStringLiteral("Trend_Span(3)"))->click(); // 24 h
        fullDay = timeAdds(buffer, plot, counter, startMs, next, kRuns);
        {
            // The points alone: kept columns against a fresh reading, in turns.
            QList<int> shown;
            for (const QString &key : TrendGroups::defaultChannelKeys())
                shown << TrendBuffer::channelOf(key);
            const std::vector<int> channels(shown.begin(), shown.end());
            const int columns = std::max(plot->customPlot()->width() - 80, 50);
            std::vector<std::vector<TrendBuffer::Point>> points;
            std::vector<double> keptMs, freshMs;
            for (int r = 0; r < kRuns; ++r) {
                buffer.addPoll(startMs + next * 1000, pollAt(next));
                ++next;
                const qint64 last = buffer.lastTimeMs();
                buffer.decimate(channels, last - kDay * 1000, last, columns + 1, points); // another width: forgets
                qint64 t0 = nowNs();
                buffer.decimate(channels, last - kDay * 1000, last, columns, points);
                freshMs.push_back(double(nowNs() - t0) / 1e6);
                buffer.addPoll(startMs + next * 1000, pollAt(next));
                ++next;
                t0 = nowNs();
                buffer.decimate(channels, buffer.lastTimeMs() - kDay * 1000, buffer.lastTimeMs(), columns, points);
                keptMs.push_back(double(nowNs() - t0) / 1e6);
            }
            pointsFresh = median(freshMs);
            pointsKept = median(keptMs);
            pointsChannels = int(channels.size());
        }
        page.setChannelKeys(allKeys);
        QTest::qWait(50);
        fullDayAll = timeAdds(buffer, plot, counter, startMs, next, kRuns);
        page.setChannelKeys(TrendGroups::defaultChannelKeys());
        page.findChild<QPushButton *>(QStringLiteral("Trend_Span(0)"))->click();
        QTest::qWait(50);
        rssTimed = residentKb();

        // A second day: the ring overwrites the first.
        const qint64 f1 = nowNs();
        const qint64 end = next + kDay;
        for (; next < end; ++next) {
            buffer.addPoll(startMs + next * 1000, pollAt(next));
            if (next % 60 == 0) {
                plot->refresh();
                QCoreApplication::processEvents();
            }
        }
        fedMs += (nowNs() - f1) / 1'000'000;
        rssTwoDays = residentKb();
    }

    std::printf("Memory of the trend (one poll a second, fed %.1f s for two days)\n", double(fedMs) / 1000);
    std::printf("  resident before the trend exists             %8ld kB\n", rssBefore);
    std::printf("  ... its page shown, empty                    %8ld kB  (%+ld kB)\n", rssEmpty, rssEmpty - rssBefore);
    std::printf("  ... after one day of polls                   %8ld kB  (%+ld kB over the empty page)\n", rssOneDay,
                rssOneDay - rssEmpty);
    std::printf("  ... after the timings below (every channel)  %8ld kB  (%+ld kB over the empty page)\n", rssTimed,
                rssTimed - rssEmpty);
    std::printf("  ... after two days (the ring overwritten)    %8ld kB  (%+ld kB over the empty page)\n",
                rssTwoDays, rssTwoDays - rssEmpty);
    std::printf("Adding one poll and repainting the shown plots, %d runs each\n", kRuns);
    printTiming("ten minutes in, 10 min span", startOfDay);
    printTiming("a full day, 10 min span", fullTenMinutes);
    printTiming("a full day, 24 h span", fullDay);
    printTiming("a full day, 24 h span, every channel", fullDayAll);
    std::printf("The points of a full day's %d default channels after one poll, %d runs each, in turns\n",
                pointsChannels, kRuns);
    std::printf("  the whole day worked out anew             %8.3f ms  (median)\n", pointsFresh);
    std::printf("  from the columns kept since the last one  %8.3f ms  (median; %.1fx faster)\n", pointsKept,
                pointsKept > 0 ? pointsFresh / pointsKept : 0.0);

    // 3. A day's recording opened into the trend.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("day.csv");
        PollRecording recording;
        QString error;
        if (!recording.start(path, true, &error)) {
            std::fprintf(stderr, "bench_trends: %s\n", qPrintable(error));
            return 1;
        }
        SupervisionDisplay display;
        display.Display_Status(StatusBits::fromBits({7, 64}));
        const qint64 startMs = QDateTime::currentMSecsSinceEpoch() - 2 * kDay * 1000;
        for (qint64 i = 0; i < kDay; ++i) {
            PollingCycle::Tick tick;
            tick.kind = PollingCycle::Tick::Polled;
            tick.startedMs = startMs + i * 1000;
            tick.liveOk = tick.bitsOk = i % 3600 != 1800; // a failed poll each hour
            display.Set_Display_Value(pollAt(i));
            recording.write(*PollRecord::ofTick(tick, display, QStringLiteral("module 1 on COM1")));
        }
        recording.stop();
        const double megabytes = double(QFileInfo(path).size()) / (1024 * 1024);
        TrendBuffer live;
        TrendPage page(&live);
        page.resize(1260, 640);
        page.show();
        QTest::qWait(200);
        std::vector<double> ms, cpu;
        qsizetype rows = 0;
        for (int run = 0; run < 5; ++run) {
            const qint64 c0 = cpuNs();
            const qint64 t0 = nowNs();
            RecordingReader::Result read = RecordingReader::read(path);
            if (!read.ok) {
                std::fprintf(stderr, "bench_trends: %s\n", qPrintable(read.error));
                return 1;
            }
            rows = read.polls + read.failures;
            page.showRecording(std::move(read.trend), QStringLiteral("day.csv"), QString());
            page.plot()->replotNow();
            ms.push_back(double(nowNs() - t0) / 1e6);
            cpu.push_back(double(cpuNs() - c0) / 1e6);
            page.showLive();
            QCoreApplication::processEvents();
        }
        std::printf("Opening a day's recording into the trend (%lld rows, %.1f MB), 5 runs\n",
                    static_cast<long long>(rows), megabytes);
        std::printf("  read, shown and drawn                    %8.1f ms  (median; max %.1f; CPU %.1f)\n",
                    median(ms), *std::max_element(ms.begin(), ms.end()), median(cpu));
    }
    if (seconds <= 0)
        return 0;

    // 4. The main window polling the paced simulator.
    QTemporaryDir dir;
    const QString link = dir.filePath("controller");
    QProcess sim;
    if (!qdx::bench::startPacedSimulator(sim, link, {"--model", "UE"})) {
        std::fprintf(stderr, "bench_trends: qdxsim did not start\n");
        return 1;
    }
    sim.write("cmd test\n"); // a running set
    qputenv("QDXTOOL_PORTS", "COM1=" + link.toLocal8Bit());
    AccessStore store(dir.path());
    AppState state;
    state.AccessLevel = 3;
    state.ModuleModel = 1;
    test::ScriptedPresenter presenter;
    FrmMain window(state, store, &presenter);
    window.setupPage()->timeoutBox()->setText(QStringLiteral("5"));
    window.resize(1280, 860);
    window.show();
    window.startUp();
    window.pages()->setCurrentIndex(FrmMain::SupervisionView);
    QTest::qWait(3000); // the page enters and polls a few times

    const auto cpuShareOver = [&](double s) {
        const double c0 = cpuSeconds();
        const qint64 w0 = nowNs();
        runFor(qint64(s * 1000));
        return (cpuSeconds() - c0) / (double(nowNs() - w0) / 1e9);
    };
    const double plainShare = cpuShareOver(seconds);

    SupervisionTools &tools = *window.supervisionTools();
    tools.showTrend();
    const QString csv = dir.filePath("polls.csv");
    if (!tools.startRecording(csv)) {
        std::fprintf(stderr, "bench_trends: the recording did not start\n");
        return 1;
    }
    QTest::qWait(1500);
    const qint64 rows0 = tools.recording()->rows();
    const double trendShare = cpuShareOver(seconds);
    const qint64 rows = tools.recording()->rows() - rows0;
    tools.stopRecording();
    sim.terminate();
    sim.waitForFinished(5000);

    std::printf("Main window polling once a second, %.0f s each\n", seconds);
    std::printf("  readings shown, not recording: CPU/wall      %8.3f %%\n", 100.0 * plainShare);
    std::printf("  trend shown, recording:        CPU/wall      %8.3f %%  (%lld rows recorded)\n",
                100.0 * trendShare, static_cast<long long>(rows));
    return 0;
}
