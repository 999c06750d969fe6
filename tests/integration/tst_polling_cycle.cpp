// The polling cycle against the simulated controller over a real pty: what goes
// on the line, in which order, and what the cycle makes of the replies.
#include "core/editor/editor_model.h"
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "core/trends/poll_record.h"
#include "tests/support/cycle_rig.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace qdx;

namespace {

// The cycle's rig with the counter fields the generator-run sub-page would hold.
struct Rig : test::CycleRig
{
    explicit Rig(const sim::Options &options = {})
        : CycleRig(options)
    {
        // The fields are handed in when a write asks for them, as they stand then.
        QObject::connect(&cycle, &PollingCycle::counterFieldsWanted, &cycle,
                         [this] { cycle.setCounterFields({fields[0], fields[1], fields[2], fields[3]}); });
    }

    // The requests the controller saw since the last call, as
    // "address function start value", and whether each was answered.
    QStringList requests()
    {
        QStringList out;
        for (const auto &r : controller().requestLog())
            out << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(r.address)
                       .arg(r.function)
                       .arg(r.start)
                       .arg(r.value)
                       .arg(r.answered ? "" : " unanswered");
        controller().clearLog();
        return out;
    }

    // Enters the page and forgets the entry's requests.
    bool entered()
    {
        const bool ok = cycle.enter();
        controller().clearLog();
        return ok;
    }

    QString fields[4] = {"0", "0", "0", "0"};
};

const QString kLive = QStringLiteral("1 3 0 52");
const QString kBits = QStringLiteral("1 1 0 80");
const QString kProbe = QStringLiteral("1 3 151 1");
const QString kCaptions = QStringLiteral("1 3 104 29");

QString command(int index)
{
    return QStringLiteral("1 5 %1 255").arg(index);
}

QString write(int reg, int value)
{
    return QStringLiteral("0 6 %1 %2").arg(reg).arg(value);
}

} // namespace

class TstPollingCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A tick: pending command, registers, bits, pending counter; nothing else.
    void tickOrder()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.fields[2] = "10000";
        r.cycle.Remote_Command_Click(1);
        r.cycle.counterSetClick(PollingCycle::NumberOfStarts);
        const PollingCycle::Tick t = r.cycle.tick();
        QCOMPARE(t.kind, PollingCycle::Tick::Polled);
        QVERIFY(t.liveOk && t.bitsOk);
        QCOMPARE(r.requests(), QStringList({command(1), kLive, kBits, write(196, 1), write(197, 0)}));
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(0));
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));
        QCOMPARE(r.controller().counters().starts, 10000u);
        QVERIFY(r.cycle.rxdGreen());
        QVERIFY(!r.cycle.txdGreen());

        // The command frame carries the value bytes 00 FF.
        r.cycle.Remote_Command_Click(4);
        r.cycle.tick();
        QCOMPARE(r.controller().requestLog().first().frame, test::requestFrame(1, 5, 4, 0x00FF));

        // Without anything pending a tick is the two reads.
        r.requests();
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits}));

        r.cycle.clockTick();
        QVERIFY(!r.cycle.rxdGreen());
    }

    // What the replies become.
    void pollFillsTheDisplay()
    {
        Rig r({.model = 1, .autoStart = true, .address = 7});
        QVERIFY(r.opened);
        sim::Controller &c = r.controller();
        c.setParameter(58, 7);  // digital input 1: code 7
        c.setParameter(55, 6);  // relay output 4: code 6
        c.setParameter(80, 3);  // three phase, three wire
        QVERIFY(r.cycle.enter());
        QVERIFY(r.identity.type() == ModuleType::autoStart());
        QCOMPARE(r.cycle.display().inputCaption(1), "Reserve");
        QCOMPARE(r.cycle.display().outputCaption(4), "Not used");
        QVERIFY(r.cycle.display().layout().lineMode[1].lineToLine);

        c.setLiveRegister(10, 401);
        c.setLiveRegister(42, 123);
        c.setLiveRegister(43, 4567);
        c.setLiveRegister(29, 85);
        c.setStatusBit(24, true);
        c.setStatusBit(30, true);
        QSignalSpy readings(&r.cycle, &PollingCycle::readingsChanged);
        QSignalSpy status(&r.cycle, &PollingCycle::statusChanged);
        r.cycle.tick();
        QCOMPARE(readings.count(), 1);
        QCOMPARE(status.count(), 1);
        const SupervisionDisplay &d = r.cycle.display();
        QCOMPARE(d.text(SupervisionDisplay::GensVoltage1), "401"); // line-to-line
        QCOMPARE(d.text(SupervisionDisplay::PowerFactor), "0.85");
        QVERIFY(d.text(SupervisionDisplay::RunTime).startsWith("1234567:"));
        QCOMPARE(d.lists().list(StatusList::Warnings), QStringList({"High temp", "Under battery"}));
        QVERIFY(!r.cycle.listShown(StatusList::Warnings)); // until the list timer ticks
        r.cycle.alarmsTick();
        QVERIFY(r.cycle.listShown(StatusList::Warnings));
        QVERIFY(!r.cycle.listShown(StatusList::Shutdowns));
    }

    // A silent controller: one tick with two time-outs sets Link_Fail; the next
    // tick enters the page again (probe and caption read) instead of polling.
    void linkFailAndReentry()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.cycle.tick();
        const QString before = r.cycle.display().text(SupervisionDisplay::Version);
        r.requests();

        r.controller().setFaults(sim::Faults().setSilent());
        QElapsedTimer timer;
        timer.start();
        PollingCycle::Tick t = r.cycle.tick();
        QVERIFY2(timer.elapsed() >= 1900, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!t.liveOk && !t.bitsOk);
        QCOMPARE(r.cycle.Link_Fail(), qint16(-1));
        QCOMPARE(r.requests(), QStringList({kLive + " unanswered", kBits + " unanswered"}));
        QCOMPARE(r.cycle.display().text(SupervisionDisplay::Version), before); // frozen

        // Still silent: each tick is one probe.
        t = r.cycle.tick();
        QCOMPARE(t.kind, PollingCycle::Tick::Entered);
        QVERIFY(!t.entryOk);
        QCOMPARE(r.requests(), QStringList({kProbe + " unanswered"}));

        r.controller().clearFaults();
        t = r.cycle.tick();
        QCOMPARE(t.kind, PollingCycle::Tick::Entered);
        QVERIFY(t.entryOk);
        QCOMPARE(r.cycle.Link_Fail(), qint16(0));
        QCOMPARE(r.requests(), QStringList({kProbe, kCaptions}));
        t = r.cycle.tick();
        QCOMPARE(t.kind, PollingCycle::Tick::Polled);
        QCOMPARE(r.requests(), QStringList({kLive, kBits}));
    }

    // The editor and the cycle work with one module type: the probe's finding is
    // the editor's, and the editor's choice is what the next caption read follows.
    void editorAndCycleShareTheModuleType()
    {
        Rig r({.model = 1, .autoStart = true});
        QVERIFY(r.opened);
        EditorModel editor(r.identity, &r.address);
        editor.startUp();
        r.controller().setParameter(58, 7); // digital input 1: code 7
        QVERIFY(r.cycle.enter());
        QCOMPARE(editor.moduleType(), ModuleType::autoStart());
        QCOMPARE(editor.chosenModuleType(), ModuleType::amf()); // the probe leaves the options
        QCOMPARE(r.cycle.display().inputCaption(1), "Reserve");

        editor.selectModuleType(1);
        QCOMPARE(r.identity.type(), ModuleType::amf());
        QVERIFY(r.cycle.readCaptions());
        QCOMPARE(r.cycle.display().inputCaption(1), "Mains closed input");
    }

    // The first tick before any entry enters the page: Link_Fail starts set.
    void firstTickEnters()
    {
        Rig r;
        QVERIFY(r.opened);
        QCOMPARE(r.cycle.Link_Fail(), qint16(-1));
        int routineRuns = 0;
        r.cycle.setEntryByOwner(true);
        connect(&r.cycle, &PollingCycle::entryRequested, &r.cycle, [&] {
            ++routineRuns;
            r.cycle.enter();
        });
        QCOMPARE(r.cycle.tick().kind, PollingCycle::Tick::Entered);
        QCOMPARE(routineRuns, 1);
        QCOMPARE(r.requests(), QStringList({kProbe, kCaptions}));
    }

    // The register read fails, the bit read still runs and its lists show.
    void registerReadFailsBitReadSucceeds()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.controller().setStatusBit(9, true);
        r.controller().setFaults(sim::Faults().silence(3, 0));
        const PollingCycle::Tick t = r.cycle.tick();
        QVERIFY(!t.liveOk);
        QVERIFY(t.bitsOk);
        QCOMPARE(r.cycle.display().lists().list(StatusList::Shutdowns), QStringList{"Over speed"});
        QCOMPARE(r.cycle.Link_Fail(), qint16(-1));
        QVERIFY(r.cycle.rxdGreen()); // also when a read failed
        QCOMPARE(r.requests(), QStringList({kLive + " unanswered", kBits}));
    }

    // A tick hands on the link's words for the exchange that failed, and a
    // recording's row says them: wrong check bytes are no silence.
    void tickSaysWhatCameBack()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.controller().setFaults(sim::Faults().setWrongCrc());
        PollingCycle::Tick t = r.cycle.tick();
        QCOMPARE(t.failure, "a reply with wrong check bytes");
        const auto record = PollRecord::ofTick(t, r.cycle.display(), "module 1 on COM1");
        QVERIFY(record);
        QCOMPARE(record->error, "the register read and the bit read of module 1 on COM1: a reply with wrong check bytes");

        r.controller().setFaults(sim::Faults().setException(2));
        t = r.cycle.tick();
        QCOMPARE(t.kind, PollingCycle::Tick::Entered);
        QCOMPARE(t.failure, "exception 02, illegal data address");
        r.controller().clearFaults();
        QVERIFY(r.cycle.tick().entryOk);
        QVERIFY(r.cycle.tick().failure.isEmpty());
    }

    // A command clicked and the link lost before the next tick is sent by the
    // first good tick after the page has been entered again.
    void commandWaitsForTheLink()
    {
        Rig r;
        QVERIFY(r.opened);
        r.controller().setFaults(sim::Faults().setSilent());
        r.cycle.Remote_Command_Click(0);
        r.cycle.tick(); // entry fails
        r.cycle.tick(); // again
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(1));
        r.controller().clearFaults();
        r.cycle.tick(); // entry succeeds; nothing sent yet
        QCOMPARE(r.requests(), QStringList({kProbe + " unanswered", kProbe + " unanswered", kProbe, kCaptions}));
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(1));
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({command(0), kLive, kBits}));
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(0));
        QVERIFY(r.presenter.shown.isEmpty());
    }

    void clicksBeforeATick_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("stop twice") << QList<int>{1, 1} << QStringList{command(1)};
        QTest::newRow("start then stop") << QList<int>{0, 1} << QStringList{command(1)};
        QTest::newRow("manual") << QList<int>{4} << QStringList{command(4)};
    }
    void clicksBeforeATick()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, sent);
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        for (int i : clicks)
            r.cycle.Remote_Command_Click(i);
        r.cycle.tick();
        r.cycle.tick();
        QCOMPARE(r.requests(), sent + QStringList({kLive, kBits, kLive, kBits}));
    }

    // A click that comes while the previous command's write waits for its reply
    // is not lost: the next tick sends it. The same for a counter "Set".
    void clickDuringTheWriteIsKept_data()
    {
        QTest::addColumn<int>("second");
        QTest::newRow("another command") << 3;
        QTest::newRow("the same command") << 1;
    }
    void clickDuringTheWriteIsKept()
    {
        QFETCH(int, second);
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        connect(&r.controller(), &sim::Controller::requestHandled, &r.cycle, [&](const sim::LoggedRequest &q) {
            if (q.function == WriteSingleCoil && q.start == 1)
                r.cycle.Remote_Command_Click(second);
        }, Qt::SingleShotConnection);
        r.cycle.Remote_Command_Click(1);
        r.cycle.tick();
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(second + 1));
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({command(1), kLive, kBits, command(second), kLive, kBits}));
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(0));

        // A counter Set clicked while the same counter's writes wait: written
        // again with what the fields hold by then.
        r.fields[3] = "5";
        bool clicked = false;
        connect(&r.controller(), &sim::Controller::requestHandled, &r.cycle, [&](const sim::LoggedRequest &q) {
            if (q.function == WriteSingleRegister && q.start == 198 && !clicked) {
                clicked = true;
                r.fields[3] = "70000";
                r.cycle.counterSetClick(PollingCycle::GeneratorEnergy);
            }
        });
        r.cycle.counterSetClick(PollingCycle::GeneratorEnergy);
        r.cycle.tick();
        QCOMPARE(r.cycle.Counter_Set(), quint8(PollingCycle::GeneratorEnergy));
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits, write(198, 0), write(199, 5), kLive, kBits,
                                            write(198, 7), write(199, 0)}));
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));
        QCOMPARE(r.controller().counters().energyKwh, 70000u);
    }

    void counters_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("hours 0, minutes 0") << 1 << QStringList{"0", "0", "", ""}
                                            << QStringList{write(192, 0), write(193, 0), write(194, 0), write(195, 0)};
        QTest::newRow("empty hours") << 1 << QStringList{"", "7", "", ""}
                                     << QStringList{write(192, 0), write(193, 0), write(194, 7), write(195, 0)};
        QTest::newRow("hours 65535:59") << 1 << QStringList{"65535", "59", "", ""}
                                        << QStringList{write(192, 6), write(193, 5535), write(194, 59), write(195, 0)};
        QTest::newRow("10000 starts") << 2 << QStringList{"", "", "10000", ""} << QStringList{write(196, 1), write(197, 0)};
        QTest::newRow("energy 1234567") << 3 << QStringList{"", "", "", "1234567"}
                                        << QStringList{write(198, 123), write(199, 4567)};
    }
    void counters()
    {
        QFETCH(int, counter);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, writes);
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        for (int i = 0; i < 4; ++i)
            r.fields[i] = fields[i];
        r.cycle.counterSetClick(PollingCycle::Counter(counter));
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits}) + writes);
        // The next poll reads the counter back.
        r.cycle.tick();
        if (counter == 3)
            QCOMPARE(r.cycle.display().text(SupervisionDisplay::Energy), "1234567");
        if (counter == 2)
            QCOMPARE(r.cycle.display().text(SupervisionDisplay::Starts), "10000");
        QVERIFY(r.presenter.shown.isEmpty());
    }

    // A counter write that gets no reply before anything of the counter took
    // asks the link's Retry/Cancel; Retry sends it again, Cancel gives the
    // counter up with nothing written.
    void counterWriteFailsAtItsFirstRegister()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.fields[2] = "10000";
        r.controller().setFaults(sim::Faults().silence(6, 196));
        r.presenter.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
        r.cycle.counterSetClick(PollingCycle::NumberOfStarts);
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits, write(196, 1) + " unanswered", write(196, 1) + " unanswered"}));
        QCOMPARE(r.presenter.shownIds(), QStringList({"write-failure", "write-failure"}));
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));
    }

    // A counter left half-written is never silent: the question names what
    // was written and what was not, Retry writes the whole counter again from
    // its first register, and Cancel leaves a message that the controller now
    // holds a partial value.
    void counterLeftHalfWritten()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.fields[0] = "120000";
        r.fields[1] = "30";
        r.controller().setFaults(sim::Faults().silence(6, 193));
        r.presenter.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
        r.cycle.counterSetClick(PollingCycle::HoursRun);
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits, write(192, 12), write(193, 0) + " unanswered",
                                            write(192, 12), write(193, 0) + " unanswered"}));
        QCOMPARE(r.presenter.shownIds(),
                 QStringList({"counter-partly-written", "counter-partly-written", "counter-left-partial"}));
        const Message &question = r.presenter.shown[0];
        QCOMPARE(question.buttons, MsgButtons::RetryCancel);
        QVERIFY2(question.text.contains("Written (register = value): 192 = 12\n")
                     && question.text.contains("Not written (registers): 193, 194, 195")
                     && question.text.contains("no answer within 1 s")
                     && question.text.contains("again from register 192"),
                 qPrintable(question.text));
        const Message &left = r.presenter.shown[2];
        QVERIFY2(left.text.contains("Hours run now holds a partial value") && left.text.contains(": 192\n"),
                 qPrintable(left.text));
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));
        QCOMPARE(r.cycle.Link_Fail(), qint16(0));
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits}));

        // Retry once the controller answers again: all four registers, from 192.
        r.presenter.shown.clear();
        r.presenter.answers = {MsgAnswer::Retry};
        r.controller().setFaults(sim::Faults().silence(6, 194));
        connect(&r.controller(), &sim::Controller::requestHandled, &r.cycle, [&](const sim::LoggedRequest &q) {
            if (q.start == 194 && !q.answered)
                r.controller().clearFaults();
        });
        r.cycle.counterSetClick(PollingCycle::HoursRun);
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits, write(192, 12), write(193, 0), write(194, 30) + " unanswered",
                                            write(192, 12), write(193, 0), write(194, 30), write(195, 0)}));
        QCOMPARE(r.presenter.shownIds(), QStringList({"counter-partly-written"}));
        QCOMPARE(r.controller().counters().hours, 120000u);
        QCOMPARE(r.controller().counters().minutes, 30u);
    }

    // A counter value whose high part does not fit a register is an input
    // error: refused at the click with the largest value the counter takes,
    // nothing pending, nothing sent; the same when the field grows past it
    // after the click. The largest value itself goes through.
    void counterBeyondSixteenBits_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("field");
        QTest::newRow("energy") << int(PollingCycle::GeneratorEnergy) << 3;
        QTest::newRow("hours") << int(PollingCycle::HoursRun) << 0;
        QTest::newRow("starts") << int(PollingCycle::NumberOfStarts) << 2;
    }
    void counterBeyondSixteenBits()
    {
        QFETCH(int, counter);
        QFETCH(int, field);
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.fields[field] = "999999999";
        r.cycle.counterSetClick(PollingCycle::Counter(counter));
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));
        QCOMPARE(r.presenter.shownIds(), QStringList({"counter-too-large"}));
        QVERIFY2(r.presenter.shown[0].text.contains("999999999") && r.presenter.shown[0].text.contains("655359999"),
                 qPrintable(r.presenter.shown[0].text));
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits}));

        // Typed beyond it after the click: refused when the write would begin.
        r.fields[field] = "5";
        r.cycle.counterSetClick(PollingCycle::Counter(counter));
        QCOMPARE(r.cycle.Counter_Set(), quint8(counter));
        r.fields[field] = "655360000";
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kLive, kBits}));
        QCOMPARE(r.presenter.shownIds(), QStringList({"counter-too-large", "counter-too-large"}));
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));

        r.fields[field] = "655359999";
        r.cycle.counterSetClick(PollingCycle::Counter(counter));
        r.cycle.tick();
        const QStringList writes = r.requests().mid(2);
        QCOMPARE(writes.first(), write(counterWrites(counter, 0, 0).first().reg, 65535));
        QCOMPARE(r.presenter.shown.size(), 2);
    }

    // A command waiting for a silent controller can be taken back: it is never
    // sent. When it was pressed stays known until it is sent or cancelled.
    void pendingCommandCanBeCancelled()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.controller().setFaults(sim::Faults().setSilent());
        r.cycle.tick();
        QSignalSpy pending(&r.cycle, &PollingCycle::pendingChanged);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        r.cycle.Remote_Command_Click(0);
        QVERIFY(r.cycle.commandPendingSinceMs() >= before);
        r.cycle.tick();
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(1));
        r.cycle.cancelPendingCommand();
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(0));
        QCOMPARE(r.cycle.commandPendingSinceMs(), 0);
        QCOMPARE(pending.count(), 2);

        r.fields[2] = "7";
        r.cycle.counterSetClick(PollingCycle::NumberOfStarts);
        QVERIFY(r.cycle.counterPendingSinceMs() >= before);
        r.cycle.cancelPendingCounter();
        QCOMPARE(r.cycle.Counter_Set(), quint8(0));

        r.controller().clearFaults();
        r.requests();
        r.cycle.tick();
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kProbe, kCaptions, kLive, kBits}));
    }

    // What the display shows is stale from the start, from each entry and from
    // the first failed read, until a poll brings both replies; the time of the
    // last good poll stays for the views to show.
    void staleness()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.cycle.readingsStale());
        QCOMPARE(r.cycle.lastGoodPollMs(), 0);
        QSignalSpy stale(&r.cycle, &PollingCycle::staleChanged);
        QVERIFY(r.entered());
        QVERIFY(r.cycle.readingsStale());
        const PollingCycle::Tick good = r.cycle.tick();
        QVERIFY(!r.cycle.readingsStale());
        QCOMPARE(r.cycle.lastGoodPollMs(), good.startedMs);
        QCOMPARE(stale.count(), 1);

        // The bits alone are not a live display.
        r.controller().setFaults(sim::Faults().silence(3, 0));
        PollingCycle::Tick t = r.cycle.tick();
        QVERIFY(t.bitsOk && !t.liveOk);
        QVERIFY(r.cycle.readingsStale());
        QCOMPARE(r.cycle.lastGoodPollMs(), good.startedMs);
        QCOMPARE(t.failure, "no answer within 1 s");
        r.controller().clearFaults();
        QCOMPARE(r.cycle.tick().kind, PollingCycle::Tick::Entered);
        QVERIFY(r.cycle.readingsStale()); // entered, nothing read yet
        r.cycle.tick();
        QVERIFY(!r.cycle.readingsStale());
        QCOMPARE(stale.count(), 3);
    }

    // A command that cannot be sent because the port has gone waits for the link.
    void portGoneKeepsTheCommand()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.cycle.Remote_Command_Click(2);
        r.link.close();
        r.presenter.answers = {MsgAnswer::Retry};
        const PollingCycle::Tick t = r.cycle.tick();
        QVERIFY(!t.liveOk && !t.bitsOk);
        QCOMPARE(r.cycle.Link_Fail(), qint16(-1));
        QCOMPARE(r.cycle.Remote_Cmd(), qint16(3));
        QVERIFY(!r.cycle.txdGreen());
        QVERIFY(r.requests().isEmpty());

        QVERIFY(r.link.open(r.sim.devicePath()).error == PortError::None);
        r.cycle.tick(); // entry
        r.cycle.tick();
        QCOMPARE(r.requests(), QStringList({kProbe, kCaptions, command(2), kLive, kBits}));
    }

    // No second transaction: a tick that falls due while one waits is skipped.
    void tickDuringATransactionIsSkipped()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        PollingCycle::Tick nested;
        nested.kind = PollingCycle::Tick::Polled;
        connect(&r.controller(), &sim::Controller::requestHandled, &r.cycle,
                [&](const sim::LoggedRequest &) { nested = r.cycle.tick(); }, Qt::SingleShotConnection);
        r.cycle.tick();
        QCOMPARE(nested.kind, PollingCycle::Tick::Skipped);
        QCOMPARE(r.cycle.skippedTicks(), 1);
        QCOMPARE(r.requests(), QStringList({kLive, kBits}));
    }

    // The list timer: lists show while they have entries; the SHUTDOWN labels
    // swap colours every tick.
    void alarmsTick()
    {
        Rig r;
        QVERIFY(r.opened);
        QVERIFY(r.entered());
        r.controller().setStatusBit(8, true);
        r.cycle.tick();
        QVERIFY(!r.cycle.Blink_Phase());
        r.cycle.alarmsTick();
        QVERIFY(r.cycle.listShown(StatusList::Shutdowns));
        QVERIFY(r.cycle.shutdownRedBackground());
        QVERIFY(r.cycle.Blink_Phase());
        r.cycle.alarmsTick();
        QVERIFY(!r.cycle.shutdownRedBackground());
        r.controller().setStatusBit(8, false);
        r.cycle.tick();
        r.cycle.alarmsTick();
        QVERIFY(!r.cycle.listShown(StatusList::Shutdowns));
    }
};

QTEST_GUILESS_MAIN(TstPollingCycle)
#include "tst_polling_cycle.moc"
