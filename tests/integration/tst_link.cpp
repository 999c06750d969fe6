// The link's three transactions against the simulated controller over a real pty.
#include "core/config/module_type.h"
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/link/link_messages.h"
#include "tests/support/chunk_counter.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;

namespace {

// A controller on a pty and a link opened on it.
struct Bench
{
    // Declaration order matters: sim is built first, so controller (bound from sim) and the link
    // can use it, and the link opens on the pty's device path. opened is true only if the pty is
    // open and open() reports PortError::None; every test checks it before anything else.
    explicit Bench(const sim::Options &options = {})
        : sim(options)
    {
        controller.setEngineRunning(false);
        opened = sim.isOpen() && link.open(sim.devicePath()).error == PortError::None;
        link.setPresenter(&presenter);
        // A one-second reply time-out gives the timing windows used below, such as 950 to 3000 ms
        // for a reply that never completes.
        link.setTimeoutSeconds(1);
    }

    // Returns the frames the controller logged, one per request it received, in the order they
    // came. Tests use it to show how many requests were actually sent.
    QList<QByteArray> framesSent() const
    {
        QList<QByteArray> frames;
        for (const auto &r : controller.requestLog())
            frames << r.frame;
        return frames;
    }

    test::SimFixture sim;
    // A reference into sim. It is valid only because sim is declared, and so constructed, before
    // this member.
    sim::Controller &controller = sim.controller();
    Link link;
    test::ScriptedPresenter presenter;
    bool opened = false;
};

// Returns the wall-clock milliseconds spent running f. A whole blocking Read or write can be timed
// this way.
qint64 timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

} // namespace

// Registers sim::Faults with the meta-type system so it can be a QTest data column in
// writeFailsOnAnythingButItsEcho_data.
Q_DECLARE_METATYPE(qdx::sim::Faults)

class TstLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFirstConfigurationBlock()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setParameter(0, 1234);
        b.controller.setParameter(99, 11);
        // The arguments are slave 1, function 3, start 52, count 100 and expected reply length
        // 205. The length is 3 header bytes, plus 2 × 100 register bytes, plus 2 check bytes.
        QCOMPARE(b.link.Read(1, 3, 52, 100, 205), kSuccess);
        // 0x0034 is 52 and 0x0064 is 100; the last two bytes are the request's check bytes.
        QCOMPARE(b.framesSent(), QList<QByteArray>{QByteArray::fromHex("01030034006405EF")});
        QCOMPARE(b.link.buffer().size(), 205);
        QCOMPARE(replyRegister(b.link.buffer(), 0), quint16(1234));
        QCOMPARE(replyRegister(b.link.buffer(), 99), quint16(11));
        // The link keeps the reply's check bytes as VL and VH, low byte first, matching the
        // reply's last two bytes at offsets 203 and 204.
        QCOMPARE(b.link.crc.VL, quint8(b.link.buffer()[203]));
        QCOMPARE(b.link.crc.VH, quint8(b.link.buffer()[204]));
    }

    // Anything but exactly the expected length fails, and only after the time-out;
    // the failure says what came back.
    void wrongLengthsWaitForTheTimeout_data()
    {
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<int>("longBy");
        QTest::addColumn<QString>("says");
        // 205 − 1 = 204 gives a short reply. 205 + 1 = 206 and 205 + 300 = 505 give long ones.
        QTest::newRow("204 bytes") << 1 << 0 << "204 of 205 bytes came back within 1 s";
        QTest::newRow("206 bytes") << 0 << 1 << "206 bytes came back instead of 205";
        QTest::newRow("far too long") << 0 << 300 << "505 bytes came back instead of 205";
    }
    void wrongLengthsWaitForTheTimeout()
    {
        QFETCH(int, shortBy);
        QFETCH(int, longBy);
        QFETCH(QString, says);
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(sim::Faults().setShortBy(shortBy).setLongBy(longBy));
        qint16 result = 1;
        const qint64 ms = timed([&] { result = b.link.Read(1, 3, 52, 100, 205); });
        QCOMPARE(result, kFailure);
        // With a one-second time-out, anything under 950 ms would mean the link stopped waiting
        // before the time-out.
        QVERIFY2(ms >= 950 && ms < 3000, qPrintable(QString::number(ms)));
        QCOMPARE(b.link.lastFailure(), says);
        // What the bad reply left behind does not spoil the next exchange.
        b.controller.clearFaults();
        QCOMPARE(b.link.Read(1, 3, 52, 100, 205), kSuccess);
        QCOMPARE(b.link.lastFailure(), QString());
    }

    // A reply that trickles in byte by byte wakes the link where it can decide
    // something (a refusal's length, the reply's end), not once per byte; a
    // refusal still ends the wait at once.
    void tricklingReplyWakesTheLinkRarely_data()
    {
        QTest::addColumn<quint8>("exception");
        QTest::newRow("whole reply") << quint8(0);
        QTest::newRow("refusal") << quint8(2);
    }
    void tricklingReplyWakesTheLinkRarely()
    {
        QFETCH(quint8, exception);
        Bench b;
        QVERIFY(b.opened);
        test::ChunkCounter chunks;
        b.link.setObserver(&chunks);
        // Exception 0 means the reply comes whole; 2 makes the controller refuse. Either way it
        // arrives in small pieces.
        b.controller.setFaults(sim::Faults().setChunks(1, 2).setException(exception));
        qint16 result = 0;
        // The expected length is 109 = 3 + 2 × 52 + 2.
        const qint64 ms = timed([&] { result = b.link.Read(1, 3, 0, 52, 109); });
        QCOMPARE(result, exception ? kFailure : kSuccess);
        // Well under the one-second time-out, so neither outcome waited for the timer.
        QVERIFY2(ms < 900, qPrintable(QString::number(ms)));
        // ChunkCounter records in awaited how often the link was woken while waiting. Three or
        // fewer wake-ups means it did not wake once per byte.
        QVERIFY2(chunks.awaited <= 3, qPrintable(QString::number(chunks.awaited)));
        if (exception)
            QCOMPARE(b.link.lastFailure(), QString("exception 02, illegal data address"));
    }

    void silentControllerFailsAfterTheTimeout()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(sim::Faults().setSilent());
        qint16 result = 1;
        // A single-register read expects 7 bytes: 3 header bytes, 2 data bytes and 2 check bytes.
        const qint64 ms = timed([&] { result = b.link.Read(1, 3, 151, 1, 7); });
        QCOMPARE(result, kFailure);
        QVERIFY2(ms >= 950 && ms < 2500, qPrintable(QString::number(ms)));
        QCOMPARE(b.link.lastFailure(), QString("no answer within 1 s"));
    }

    void timeoutIsRoundedToMilliseconds()
    {
        Link link;
        link.setTimeoutSeconds(2.5);
        QCOMPARE(link.timeoutMs(), 2500);
        // 1.0006 s is 1000.6 ms, which gives 1001, so the value is rounded rather than truncated.
        link.setTimeoutSeconds(1.0006);
        QCOMPARE(link.timeoutMs(), 1001);
    }

    void replyInChunksSucceeds()
    {
        Bench b;
        QVERIFY(b.opened);
        // The reply arrives in several pieces, and the link must join them into the one 205-byte
        // buffer.
        b.controller.setFaults(sim::Faults().setChunks(17, 15));
        QCOMPARE(b.link.Read(1, 3, 52, 100, 205), kSuccess);
        QCOMPARE(b.link.buffer().size(), 205);
    }

    void wrongCheckCodeFailsAndIsDiscarded()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(sim::Faults().setWrongCrc());
        QCOMPARE(b.link.Read(1, 3, 0, 52, 109), kFailure);
        // After a check failure the reply is not kept and no bytes are left pending. That clean-up
        // is why the Read after clearFaults succeeds.
        QVERIFY(b.link.buffer().isEmpty());
        QCOMPARE(b.link.bytesWaiting(), 0);
        QCOMPARE(b.link.lastFailure(), QString("a reply with wrong check bytes"));
        b.controller.clearFaults();
        QCOMPARE(b.link.Read(1, 3, 0, 52, 109), kSuccess);
    }

    // A refusal ends the wait at once, for a read and for a write alike, and says
    // why; the outcome stays a failure.
    void exceptionReplyEndsTheWaitAtOnce()
    {
        Bench b;
        QVERIFY(b.opened);
        // A five-second time-out makes the under-1000 ms checks prove the refusal ended the wait,
        // not the timer.
        b.link.setTimeoutSeconds(5);
        b.controller.setFaults(sim::Faults().setException(2));
        qint16 result = 1;
        qint64 ms = timed([&] { result = b.link.Read(1, 3, 52, 100, 205); });
        QCOMPARE(result, kFailure);
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QCOMPARE(b.link.lastFailure(), QString("exception 02, illegal data address"));

        // A failed write asks Retry/Cancel. One Cancel answer ends it after a single question,
        // which shown.size() == 1 confirms.
        b.presenter.answers = {MsgAnswer::Cancel};
        ms = timed([&] { result = b.link.WriteConfig_Value(0, 6, 20, 118); });
        QCOMPARE(result, kFailure);
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QCOMPARE(b.presenter.shown.size(), 1);
        QCOMPARE(b.link.lastFailure(), QString("exception 02, illegal data address"));
    }

    void negativeCountIsSentAsTwosComplement()
    {
        Bench b;
        QVERIFY(b.opened);
        // The count −1 goes into the count field at bytes 4 and 5 of the frame as 16-bit two's
        // complement, 0xFFFF.
        b.link.Read(1, 3, 0, -1, 7);
        QCOMPARE(b.framesSent().size(), 1);
        QCOMPARE(b.framesSent()[0].mid(4, 2), QByteArray::fromHex("FFFF"));
        // A count that cannot be encoded sends nothing.
        QCOMPARE(b.link.Read(1, 3, 0, 70000, 7), kFailure);
        QCOMPARE(b.framesSent().size(), 1);
    }

    void closingWriteSucceedsOnItsEcho()
    {
        Bench b;
        QVERIFY(b.opened);
        QCOMPARE(b.link.WriteConfig_Value(0, 6, 154, 1), kSuccess);
        // The frame is slave 0, function 6, register 0x009A = 154, value 1, then check bytes. A
        // success is acknowledged by that same frame coming back.
        QCOMPARE(b.framesSent(), QList<QByteArray>{QByteArray::fromHex("0006009A000169F4")});
        QCOMPARE(b.controller.lastClosingWrite(), std::optional<quint16>(1));
        QVERIFY(b.presenter.shown.isEmpty());
        // A remote command is acknowledged by the echo of its coil.
        QCOMPARE(b.link.WriteConfig_Value(1, 5, 2, 0x00FF), kSuccess);
    }

    // Eight bytes are not enough: only the request's own echo acknowledges it.
    // Anything else takes the Retry/Cancel path and says what came back.
    void writeFailsOnAnythingButItsEcho_data()
    {
        QTest::addColumn<sim::Faults>("faults");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong check bytes") << sim::Faults().setWrongCrc() << "a reply with wrong check bytes";
        // An empty expected text means only a non-empty lastFailure is checked for this row.
        QTest::newRow("eight random bytes") << sim::Faults().setShortBy(8).setLongBy(8) << "";
        QTest::newRow("refused") << sim::Faults().setException(4) << "exception 04, slave device failure";
    }
    void writeFailsOnAnythingButItsEcho()
    {
        QFETCH(sim::Faults, faults);
        QFETCH(QString, says);
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(faults);
        b.presenter.answers = {MsgAnswer::Cancel};
        QCOMPARE(b.link.WriteConfig_Value(0, 6, 10, 8), kFailure);
        QCOMPARE(b.presenter.shown.size(), 1);
        QCOMPARE(b.presenter.shown.first().text, QString("Communication failure!"));
        QVERIFY(!b.link.lastFailure().isEmpty());
        if (!says.isEmpty())
            QCOMPARE(b.link.lastFailure(), says);
        // The calibration's closing write holds to the same rule, without a question.
        QCOMPARE(b.link.WriteCalibrate_Value(0, 6, 154, 0), kFailure);
        QCOMPARE(b.presenter.shown.size(), 1);
    }

    // A reply that comes after its request gave up is not the answer to the next
    // one: the late echo of parameter 153 does not acknowledge the closing write,
    // a coefficient written through Read is checked as an echo, and a late
    // register reply does not answer a bit read.
    void lateReplyIsNotTheNextAnswer_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("secondIsWrite");
        QTest::addColumn<QString>("says");
        QTest::newRow("echo of the previous write")
            << QByteArray::fromHex("00060099") << QByteArray::fromHex("0006009A") << true
            << "the echo of register 153, not 154";
        QTest::newRow("coefficient through Read")
            << QByteArray::fromHex("00060054") << QByteArray::fromHex("00060055") << false
            << "the echo of register 84, not 85";
        QTest::newRow("register reply to a bit read")
            << QByteArray::fromHex("01030000") << QByteArray::fromHex("01010000") << false
            << "a reply to function 3, not 1";
    }
    void lateReplyIsNotTheNextAnswer()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, secondIsWrite);
        QFETCH(QString, says);
        // field reads byte i of a request prefix; start joins bytes 2 and 3 big-endian. For
        // example, "0006009A" gives slave 0, function 6, start 0x009A = 154.
        const auto field = [](const QByteArray &b, int i) { return quint8(b[i]); };
        const auto start = [](const QByteArray &b) { return qint16(quint8(b[2]) << 8 | quint8(b[3])); };
        Bench b;
        QVERIFY(b.opened);
        // Two Cancel answers cover the questions either write may raise.
        b.presenter.answers = {MsgAnswer::Cancel, MsgAnswer::Cancel};
        // The first reply comes half a second after the link gave up; the second
        // request is never answered, so only the late reply can arrive.
        b.controller.setFaults(sim::Faults().setDelayMs(1500).silence(field(second, 1), quint16(start(second))));
        // A function-6 request is sent through Read with count 5 and an 8-byte expected echo. Any
        // other request uses count 1 and a 7-byte reply.
        const int count = field(first, 1) == 6 ? 5 : 1;
        QCOMPARE(b.link.Read(field(first, 0), field(first, 1), start(first), count, field(first, 1) == 6 ? 8 : 7),
                 kFailure);
        // Only the silence remains, with no delay, so the single reply arriving during the second
        // wait is the late one.
        b.controller.setFaults(sim::Faults().silence(field(second, 1), quint16(start(second))));
        const qint16 result = secondIsWrite
                                  ? b.link.WriteConfig_Value(field(second, 0), field(second, 1), start(second), 1)
                                  : b.link.Read(field(second, 0), field(second, 1), start(second),
                                                field(second, 1) == 6 ? 7 : 16, field(second, 1) == 6 ? 8 : 7);
        QCOMPARE(result, kFailure);
        QCOMPARE(b.link.lastFailure(), says);
    }

    void writeAsksOnEveryFailureUntilCancel()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(sim::Faults().setSilent());
        // Each Retry resends the write, so three answers mean three questions and three frames.
        b.presenter.answers = {MsgAnswer::Retry, MsgAnswer::Retry, MsgAnswer::Cancel};
        QCOMPARE(b.link.WriteConfig_Value(0, 6, 20, 118), kFailure);
        QCOMPARE(b.presenter.shown.size(), 3);
        QCOMPARE(b.framesSent().size(), 3);
        const Message m = b.presenter.shown.first();
        QCOMPARE(m.text, QString("Communication failure!"));
        QCOMPARE(m.title, QString("Write error"));
        QCOMPARE(m.buttons, MsgButtons::RetryCancel);
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        // Ending with Cancel leaves lastWriteAborted false, unlike the unsendable case where Retry
        // cannot help.
        QVERIFY(!b.link.lastWriteAborted());
    }

    void retryAfterAFailureSucceeds()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(sim::Faults().setSilent());
        // Faults are cleared while the question is showing, so the resend after Retry gets its
        // echo and the register really changes.
        b.presenter.onShow = [&](const Message &) { b.controller.clearFaults(); };
        b.presenter.answers = {MsgAnswer::Retry};
        QCOMPARE(b.link.WriteConfig_Value(0, 6, 20, 118), kSuccess);
        QCOMPARE(b.controller.parameter(20), quint16(118));
    }

    void unsendableWriteFailsBeforeSending_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<bool>("closePort");
        // Neither 70000 nor −1 fits an unsigned 16-bit value, and a closed port cannot send at
        // all. In every row nothing reaches the controller.
        QTest::newRow("value above 65535") << 70000 << false;
        QTest::newRow("negative value") << -1 << false;
        QTest::newRow("port closed") << 5 << true;
    }
    void unsendableWriteFailsBeforeSending()
    {
        QFETCH(qint32, value);
        QFETCH(bool, closePort);
        Bench b;
        QVERIFY(b.opened);
        if (closePort)
            b.link.close();
        b.presenter.answers = {MsgAnswer::Cancel};
        QCOMPARE(b.link.WriteConfig_Value(0, 6, 198, value), kFailure);
        QCOMPARE(b.presenter.shown.size(), 1);
        QVERIFY(!b.link.lastWriteAborted());
        // Retry cannot help: the operation ends as an unexpected failure.
        b.presenter.answers = {MsgAnswer::Retry};
        QCOMPARE(b.link.WriteConfig_Value(0, 6, 198, value), kFailure);
        QCOMPARE(b.presenter.shown.size(), 2);
        // A Retry that cannot resend ends the write as aborted. That is the difference from the
        // Cancel path checked above.
        QVERIFY(b.link.lastWriteAborted());
        QVERIFY(b.framesSent().isEmpty());
    }

    // The calibration's closing write: the same frame, but never a question.
    void calibrationClosingWriteNeverAsks()
    {
        Bench b;
        QVERIFY(b.opened);
        QCOMPARE(b.link.WriteCalibrate_Value(0, 6, 154, 0), kSuccess);
        QCOMPARE(b.controller.lastClosingWrite(), std::optional<quint16>(0));
        b.controller.setFaults(sim::Faults().setSilent());
        // The silent controller sees the second frame. The 70000 write fails before sending, which
        // is why exactly two frames are logged.
        QCOMPARE(b.link.WriteCalibrate_Value(0, 6, 154, 0), kFailure);
        QCOMPARE(b.link.WriteCalibrate_Value(0, 6, 154, 70000), kFailure);
        QVERIFY(b.presenter.shown.isEmpty());
        QCOMPARE(b.framesSent().size(), 2);
    }

    void closedPortReadFails()
    {
        Link link;
        // The link was never opened. Both a read and the module-type probe fail, without needing a
        // controller.
        QCOMPARE(link.Read(1, 3, 151, 1, 7), kFailure);
        QCOMPARE(link.TypeCom_Normal(1), kFailure);
    }

    void probeNamesTheModuleType_data()
    {
        QTest::addColumn<int>("controllerModel");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("chosenModel");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("type");
        // Columns: the model the controller simulates, its auto-start setting, the model passed to
        // ofProbe, the code the probe reads, and the name ofProbe gives.
        QTest::newRow("U/E auto start") << 1 << true << 1 << 11 << "Auto Start Module";
        QTest::newRow("U/E AMF") << 1 << false << 1 << 10 << "AMF Module";
        QTest::newRow("K auto start seen as U/E") << 0 << true << 1 << 1 << "AMF Module";
        QTest::newRow("K auto start") << 0 << true << 0 << 1 << "Auto Start Module";
        QTest::newRow("K AMF") << 0 << false << 0 << 0 << "AMF Module";
    }
    void probeNamesTheModuleType()
    {
        QFETCH(int, controllerModel);
        QFETCH(bool, autoStart);
        QFETCH(int, chosenModel);
        QFETCH(int, code);
        QFETCH(QString, type);
        sim::Options options;
        options.model = controllerModel;
        options.autoStart = autoStart;
        // The controller answers only at address 7, so the probe of address 8 below gets no reply.
        options.address = 7;
        Bench b(options);
        QVERIFY(b.opened);
        QCOMPARE(b.link.TypeCom_Normal(7), kSuccess);
        QCOMPARE(int(b.link.lastModuleTypeCode()), code);
        QCOMPARE(ModuleType::ofProbe(b.link.lastModuleTypeCode(), chosenModel).text(), type);
        // One attempt, no retry, and nobody else answers.
        QCOMPARE(b.link.TypeCom_Normal(8), kFailure);
        // One frame per probe: the failed probe to address 8 was sent once and not repeated.
        QCOMPARE(b.framesSent().size(), 2);
    }

    void portVanishingEndsTheWait()
    {
        Bench b;
        QVERIFY(b.opened);
        // A ten-second time-out with a five-second bound shows the wait ends because the port
        // closed, not because the timer ran out.
        b.link.setTimeoutSeconds(10);
        b.controller.setFaults(sim::Faults().setSilent());
        QSignalSpy lost(&b.link, &Link::portLost);
        // The server closes 100 ms into the blocking Read. It can only fire because the link keeps
        // processing events while it waits.
        QTimer::singleShot(100, &b.sim.server(), [&] { b.sim.server().close(); });
        qint16 result = 1;
        const qint64 ms = timed([&] { result = b.link.Read(1, 3, 52, 100, 205); });
        QCOMPARE(result, kFailure);
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        QCOMPARE(lost.size(), 1);
        QVERIFY(!b.link.isOpen());
        // The text carried by portLost, passed with PortError::Lost, produces a description
        // containing "went away".
        QVERIFY(describePortError("COM1", b.sim.devicePath(), {PortError::Lost, lost.first().first().toString()})
                    .contains("went away"));
        // The lost port leaves the link closed, so later reads fail at once.
        QCOMPARE(b.link.Read(1, 3, 151, 1, 7), kFailure);
    }

    // A peer that floods the line costs a failed exchange, not memory.
    void floodingPeerStaysBounded()
    {
        Bench b;
        QVERIFY(b.opened);
        // Noise with no reply: the link must throw away what it did not ask for instead of
        // buffering it all.
        b.controller.setFaults(sim::Faults().setSilent().setNoiseEvery(1, 256));
        QCOMPARE(b.link.Read(1, 3, 52, 100, 205), kFailure);
        QVERIFY(b.link.discardedBytes() > 1000);
        // Pending input is held to at most 4096 bytes and the reply buffer to the awaited length,
        // however much arrives.
        QVERIFY(b.link.bytesWaiting() <= 4096);
        QVERIFY(b.link.buffer().size() <= 205);
        b.controller.clearFaults();
        // QTRY_VERIFY repeats the Read until it succeeds, since noise already on its way after
        // clearFaults can spoil the first attempts.
        QTRY_VERIFY(b.link.Read(1, 3, 52, 100, 205) == kSuccess);
    }

    void noiseBeforeTheReplyFails()
    {
        Bench b;
        QVERIFY(b.opened);
        // Extra bytes ahead of the reply make it fail, rather than being skipped over.
        b.controller.setFaults(sim::Faults().setNoisePrefix(3));
        QCOMPARE(b.link.Read(1, 3, 151, 1, 7), kFailure);
    }

    // The window stays live while a transaction waits, and nothing starts a second.
    void oneTransactionAtATime()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setFaults(sim::Faults().setSilent());
        int ticks = 0;
        qint16 nested = 1;
        bool sawBusy = false;
        QTimer tick;
        tick.setInterval(50);
        // Ticks every 50 ms during the one-second wait. Ten or more ticks show the event loop kept
        // running. At the third tick, about 150 ms in, a nested Read is tried while the first is
        // still busy.
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            if (ticks == 3) {
                sawBusy = b.link.busy();
                // The nested Read fails without sending, so only the outer request's frame is
                // logged.
                nested = b.link.Read(1, 3, 0, 52, 109);
            }
        });
        tick.start();
        QCOMPARE(b.link.Read(1, 3, 52, 100, 205), kFailure);
        tick.stop();
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(sawBusy);
        QCOMPARE(nested, kFailure);
        QCOMPARE(b.framesSent().size(), 1);
        // busy() is cleared once the outer Read returns, even though it failed.
        QVERIFY(!b.link.busy());
    }

    void deviceThatIsNoSerialPort()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("file"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Link link;
        // An ordinary empty file and /dev/null both open as files but are not serial devices. A
        // path that does not exist is reported as Missing instead.
        QCOMPARE(link.open(f.fileName()).error, PortError::NotSerial);
        QCOMPARE(link.open("/dev/null").error, PortError::NotSerial);
        QCOMPARE(link.open(dir.filePath("missing")).error, PortError::Missing);
        QVERIFY(!link.isOpen());
    }
};

// Runs the tests with a non-GUI application object. That event loop is what the link's waits,
// timers and signal spies rely on.
QTEST_GUILESS_MAIN(TstLink)
#include "tst_link.moc"
