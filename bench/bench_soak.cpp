// Soak: polls qdxsim --pace over a pty for a long time, as the supervision page
// does, while the simulator's faults switch on and off at random, and prints
//  - the transactions made and how they ended, failures by kind;
//  - the longest stall of the event loop (a 10 ms timer that should never wait
//    much longer than 10 ms, also while a transaction waits for its reply), as
//    measured and less the time the thread waited for a CPU;
//  - the resident memory after the first minute's warm-up and at the end.
// Aims: no stall longer than 50 ms, less than 1 MB growth.
//
// Usage: bench_soak [--minutes N | --seconds N] [--seed N]
// (default 10 minutes).
#include "bench/paced_sim.h"
#include "bench/process_figures.h"
#include "core/link/link.h"
#include "core/link/reply_check.h"
#include "core/messages/message.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace qdx;
using qdx::bench::residentKb;
using qdx::bench::startPacedSimulator;

namespace {

// Nanoseconds this thread has spent ready to run but waiting for a CPU.
qint64 queuedNs()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLongLong();
}

// A failed register write is given up at once; the soak counts it.
class CancelPresenter : public MessagePresenter
{
public:
    MsgAnswer show(const Message &) override { return MsgAnswer::Cancel; }
};

// The faults the simulator's console switches, each with its console line.
// Delays beyond the one-second time-out make late replies that land in the
// next transaction's wait.
QByteArray randomFault(QRandomGenerator &random)
{
    switch (random.bounded(12)) {
    case 0:
        return "fault silent on";
    case 1:
        return "fault crc on";
    case 2:
        return "fault short " + QByteArray::number(random.bounded(1, 6));
    case 3:
        return "fault long " + QByteArray::number(random.bounded(1, 40));
    case 4:
        return "fault chunks " + QByteArray::number(random.bounded(1, 20)) + ' '
               + QByteArray::number(random.bounded(0, 60));
    case 5:
        return "fault delay " + QByteArray::number(random.bounded(50, 900));
    case 6:
        return "fault delay " + QByteArray::number(random.bounded(1100, 2500)); // late replies
    case 7:
        return "fault noise " + QByteArray::number(random.bounded(1, 8));
    case 8:
        return "fault noise every " + QByteArray::number(random.bounded(5, 200)) + ' '
               + QByteArray::number(random.bounded(1, 64));
    case 9:
        return "fault exception " + QByteArray::number(random.bounded(1, 5));
    case 10:
        return "fault answer " + QByteArray::number(random.bounded(0, 20));
    default:
        return "fault off";
    }
}

QString faultName(const Link &link)
{
    if (link.lastReply().fault == ReplyFault::None)
        return QStringLiteral("port or not sent");
    switch (link.lastReply().fault) {
    case ReplyFault::Nothing:
        return QStringLiteral("nothing (time-out)");
    case ReplyFault::Short:
        return QStringLiteral("too few bytes");
    case ReplyFault::Long:
        return QStringLiteral("too many bytes");
    case ReplyFault::WrongCheck:
        return QStringLiteral("wrong check bytes");
    case ReplyFault::Exception:
        return QStringLiteral("exception reply");
    case ReplyFault::Foreign:
        return QStringLiteral("reply to another request");
    case ReplyFault::None:
        break;
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Polls the paced simulator while its faults switch at random."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("minutes"), QStringLiteral("Run time in minutes (default 10)."), QStringLiteral("N"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Run time in seconds (instead of minutes)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the fault sequence (default: the time)."), QStringLiteral("N")});
    parser.process(app);

    const qint64 runMs = parser.isSet(QStringLiteral("seconds"))
                             ? qint64(parser.value(QStringLiteral("seconds")).toDouble() * 1000)
                             : qint64(parser.value(QStringLiteral("minutes")).toDouble() * 60000);
    if (runMs <= 0) {
        std::fprintf(stderr, "bench_soak: the run time must be positive\n");
        return 2;
    }
    const quint32 seed = parser.isSet(QStringLiteral("seed")) ? parser.value(QStringLiteral("seed")).toUInt()
                                                                : quint32(QDateTime::currentMSecsSinceEpoch());
    QRandomGenerator random(seed);

    QTemporaryDir dir;
    const QString linkPath = dir.filePath(QStringLiteral("sim"));
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!startPacedSimulator(sim, linkPath)) {
        std::fprintf(stderr, "bench_soak: qdxsim did not start\n");
        return 1;
    }

    Link link;
    CancelPresenter presenter;
    link.setPresenter(&presenter);
    link.setTimeoutSeconds(1);
    if (link.open(linkPath).error != PortError::None) {
        std::fprintf(stderr, "bench_soak: cannot open %s\n", qPrintable(linkPath));
        return 1;
    }

    // The event loop's heartbeat: the longest gap between two 10 ms ticks. On a
    // loaded machine part of a gap is time the thread spent ready but waiting
    // for a CPU (the kernel counts it in schedstat); the rest is the loop's own.
    QElapsedTimer beat;
    qint64 longestGapMs = 0;
    qint64 gapsOver50 = 0;
    double longestOwnMs = 0;
    qint64 ownOver50 = 0;
    qint64 lastQueuedNs = queuedNs();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 queued = queuedNs();
        if (beat.isValid()) {
            const qint64 gap = beat.restart();
            longestGapMs = qMax(longestGapMs, gap);
            if (gap - 10 > 50)
                ++gapsOver50;
            const double own = double(gap) - double(queued - lastQueuedNs) / 1e6;
            longestOwnMs = qMax(longestOwnMs, own);
            if (own - 10 > 50)
                ++ownOver50;
        } else {
            beat.start();
        }
        lastQueuedNs = queued;
    });

    qint64 transactions = 0;
    qint64 good = 0;
    QMap<QString, qint64> failures;
    int faultSwitches = 0;
    long rssStart = -1;
    QElapsedTimer clock;
    clock.start();

    // Polling: live values, status bits, now and then a parameter written with
    // the value it has, back to back; each tick leaves the loop once.
    QTimer poll;
    poll.setSingleShot(true);
    quint16 parameter20 = 0;
    int step = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        bool ok = false;
        switch (step++ % 5) {
        case 0:
        case 2:
            ok = link.Read(1, 3, 0, 52, 109) == kSuccess;
            break;
        case 1:
        case 3:
            ok = link.Read(1, 1, 0, 80, 15) == kSuccess;
            break;
        default:
            if (link.Read(1, 3, 72, 1, 7) == kSuccess) {
                ++transactions;
                ++good;
                parameter20 = quint16(quint8(link.buffer()[3]) << 8 | quint8(link.buffer()[4]));
            } else {
                ++transactions;
                ++failures[faultName(link)];
            }
            ok = link.WriteConfig_Value(0, 6, 20, parameter20) == kSuccess;
            break;
        }
        ++transactions;
        if (ok)
            ++good;
        else
            ++failures[faultName(link)];
        if (!link.isOpen())
            link.open(linkPath);
        if (rssStart < 0 && clock.elapsed() >= qMin<qint64>(60000, runMs / 4))
            rssStart = residentKb();
        if (clock.elapsed() >= runMs)
            app.quit();
        else
            poll.start(0);
    });

    // Faults: a new one every 0.5 to 10 s, "off" as often as any other.
    QTimer faults;
    faults.setSingleShot(true);
    QObject::connect(&faults, &QTimer::timeout, [&] {
        sim.write("fault off\n");
        const QByteArray line = randomFault(random);
        if (line != "fault off")
            sim.write(line + '\n');
        sim.readAllStandardOutput();
        ++faultSwitches;
        faults.start(random.bounded(500, 10000));
    });

    heartbeat.start(10);
    poll.start(0);
    faults.start(random.bounded(500, 10000));
    app.exec();
    const long rssEnd = residentKb();
    heartbeat.stop();
    sim.write("quit\n");
    if (!sim.waitForFinished(5000))
        sim.kill();

    std::printf("soak: %.1f minutes against qdxsim --pace, time-out 1 s, seed %u\n", clock.elapsed() / 60000.0, seed);
    std::printf("  transactions          %lld (%lld good, %lld failed)\n", transactions, good, transactions - good);
    for (auto it = failures.cbegin(); it != failures.cend(); ++it)
        std::printf("    %-26s %lld\n", qPrintable(it.key()), it.value());
    std::printf("  fault switches        %d\n", faultSwitches);
    std::printf("  longest loop stall    %lld ms beyond the 10 ms beat (aim: <= 50 ms); %lld beats over 50 ms late\n",
                qMax<qint64>(0, longestGapMs - 10), gapsOver50);
    std::printf("    less CPU wait       %.0f ms beyond the beat; %lld beats over 50 ms late (the loop's own share)\n",
                qMax(0.0, longestOwnMs - 10), ownOver50);
    std::printf("  resident memory       %ld kB after warm-up, %ld kB at the end, growth %ld kB (aim: < 1024 kB)\n",
                rssStart, rssEnd, rssEnd - rssStart);
    return 0;
}
