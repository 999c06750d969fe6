// Several controllers on one line: writes to slave 0 reach all of them, so they
// go to the module address where the port says so, are refused where the line
// is known to hold other modules, and stop when more than one controller echoes.
#include "core/calibration/calibration_cycle.h"
#include "core/config/config_write.h"
#include "core/link/line_writes.h"
#include "core/link/link_messages.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/config_transfer_bench.h"

#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

constexpr int kStartTimer = 6; // a parameter every write sends

sim::Options moduleAt(quint8 address)
{
    sim::Options o;
    o.address = address;
    return o;
}

// Module 1 on the bench's line with module 2 beside it, echoing writes to
// slave 0 or not, and the link's writes going to slave 0 or the module.
struct TwoModules
{
    TwoModules(bool secondEchoes, LineWrites::Target target, const QList<int> &known = {})
        : bench(0, moduleAt(1))
        , second(moduleAt(2))
    {
        second.setEngineRunning(false);
        second.setEchoBroadcasts(secondEchoes);
        bench.sim.server().addModule(&second);
        LineWrites w;
        w.target = target;
        w.addModules(known, QStringLiteral("site.ini"));
        bench.link.setLineWrites(w);
    }
    TransferBench bench;
    sim::Controller second;
};

// The function-6 requests of a controller's log, as "slave/register=value".
QStringList writes(const sim::Controller &c)
{
    QStringList out;
    for (const sim::LoggedRequest &r : c.requestLog())
        if (r.function == 6)
            out << QStringLiteral("%1/%2=%3").arg(r.address).arg(r.start).arg(r.value);
    return out;
}

} // namespace

class TstSharedLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyInterfaceLanguage(kEnglish); }
    void init() { failOnUnknownControls(); }

    // The simulated line: each module answers its own reads; a write to slave 0
    // is taken by all, echoed by the first (or by every module that echoes).
    void simulatedLineOfTwoModules()
    {
        SimFixture sim(moduleAt(1));
        sim::Controller second(moduleAt(2));
        sim.server().addModule(&second);
        second.setEchoBroadcasts(false);
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));

        for (const quint8 address : {1, 2}) {
            const QByteArray reply = exchange(port, requestFrame(address, 3, 52 + 71, 1), 7);
            QCOMPARE(reply.size(), 7);
            QCOMPARE(quint8(reply[0]), address);
            QCOMPARE(quint8(reply[4]), address); // parameter 71, the module address
        }
        const QByteArray write = requestFrame(0, 6, kStartTimer, 77);
        QCOMPARE(exchange(port, write, -1, 400), write);
        QCOMPARE(sim.controller().parameter(kStartTimer), 77);
        QCOMPARE(second.parameter(kStartTimer), 77);

        second.setEchoBroadcasts(true);
        const QByteArray again = requestFrame(0, 6, kStartTimer, 78);
        QCOMPARE(exchange(port, again, -1, 400), again + again);
        // A write to the module address reaches that module alone.
        const QByteArray toTwo = requestFrame(2, 6, kStartTimer, 99);
        QCOMPARE(exchange(port, toTwo, -1, 400), toTwo);
        QCOMPARE(second.parameter(kStartTimer), 99);
        QCOMPARE(sim.controller().parameter(kStartTimer), 78);
    }

    // writes = module: the configuration goes to module 2 alone, echoed from
    // there; module 1 keeps what it held.
    void moduleWritesReachOnlyTheirModule()
    {
        TwoModules line(false, LineWrites::Target::Module, {1, 2});
        TransferBench &b = line.bench;
        const sim::Controller &second = line.second;
        b.address().setValue(2);
        b.model().setValue(ctl::Start_Timers_HScroll(0), 321);
        RecordingFeedback feedback;
        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
        QCOMPARE(r.outcome, ConfigWrite::Outcome::Success);
        for (const int n : ConfigWrite::writeOrder(0, b.model().moduleType(), 3))
            if (n != 72) // the module language follows register 50
                QCOMPARE(second.parameter(n), *b.model().parameterValue(n));
        QVERIFY(second.lastClosingWrite().has_value());
        QVERIFY(writes(b.controller).size() > 100);
        for (const QString &write : writes(b.controller))
            QVERIFY2(write.startsWith(QLatin1String("2/")), qPrintable(write));
        QCOMPARE(b.controller.parameters(), sim::Controller(moduleAt(1)).parameters());
        QVERIFY(!b.controller.lastClosingWrite().has_value());
        QVERIFY(b.messageIds().isEmpty());
    }

    // A line known to hold other modules takes no write to slave 0: the
    // configuration write, a counter and a calibration are refused before
    // anything is sent, with the modules named and the way out.
    void broadcastOntoAKnownSharedLineIsRefused()
    {
        TwoModules line(true, LineWrites::Target::Broadcast, {1, 2, 7});
        TransferBench &b = line.bench;
        b.link.setPortName(QStringLiteral("COM3"));
        b.address().setValue(2);
        RecordingFeedback feedback;
        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
        QCOMPARE(r.outcome, ConfigWrite::Outcome::SharedLine);
        QCOMPARE(r.parameter, -1);
        QCOMPARE(r.failure, QStringLiteral("COM3 also holds modules 1 and 7 (site.ini), and its writes go to slave 0, "
                                           "which every controller on the line takes; nothing was written. Send the "
                                           "writes of COM3 to the module address: writes = module"));
        QCOMPARE(b.messageIds(), QStringList{"write-stopped"});
        QVERIFY(feedback.events.isEmpty());
        QVERIFY(writes(b.controller).isEmpty());

        // The link itself never sends such a write, whoever asks.
        QCOMPARE(b.link.writeOnce(0, 6, kStartTimer, 5), kFailure);
        QVERIFY(b.link.lastWriteStopped());
        QVERIFY(writes(b.controller).isEmpty());

        // The calibration cycle drops its command, unsent.
        ScriptedPresenter calibrationBoxes;
        CalibrationCycle cycle(b.link, calibrationBoxes, [] { return 2; });
        cycle.setNeutral(0);
        const CalibrationTick tick = cycle.tick();
        QCOMPARE(tick.result, CalibrationTick::Result::Refused);
        QVERIFY(tick.failure.startsWith(QLatin1String("COM3 also holds modules 1 and 7")));
        QCOMPARE(calibrationBoxes.shownIds(), QStringList{"write-stopped"});
        QCOMPARE(cycle.Adjust_Cmd(), quint8(0));
        QVERIFY(writes(b.controller).isEmpty());
    }

    // Two echoes to one write to slave 0: every controller took it. The write
    // stops with that reason, without asking Retry, whether the second echo
    // comes with the first or after it.
    void twoEchoesStopTheWrite_data()
    {
        QTest::addColumn<bool>("paced");
        QTest::newRow("together") << false;
        QTest::newRow("at the line's speed") << true;
    }
    void twoEchoesStopTheWrite()
    {
        QFETCH(bool, paced);
        TwoModules line(true, LineWrites::Target::Broadcast); // module 2 echoes too
        TransferBench &b = line.bench;
        b.sim.server().setPace(paced);
        b.link.setTimeoutSeconds(2);
        RecordingFeedback feedback;
        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
        QCOMPARE(r.outcome, ConfigWrite::Outcome::SharedLine);
        QCOMPARE(r.failure, QStringLiteral("more than one controller answered a write to slave 0: each of them took "
                                           "the value"));
        QCOMPARE(b.messageIds(), QStringList{"write-stopped"});
        QCOMPARE(b.presenter.shown.first().text, r.failure);
        // The first write, or at most the one after it, went out; nothing more.
        QVERIFY2(writes(b.controller).size() <= 2, qPrintable(writes(b.controller).join(' ')));
        QVERIFY(!b.controller.lastClosingWrite().has_value());
        // Further writes to slave 0 on this port are refused until it is opened again.
        QVERIFY(b.link.severalEchoesSeen());
        QCOMPARE(b.link.writeOnce(0, 6, kStartTimer, 5), kFailure);
        QCOMPARE(b.link.lastFailure(), r.failure);
    }

    // The counters follow the port's writes too.
    void countersGoWhereTheWritesGo()
    {
        TwoModules line(false, LineWrites::Target::Module);
        TransferBench &b = line.bench;
        const sim::Controller &second = line.second;
        QVERIFY(b.link.open(b.sim.devicePath()).error == PortError::None);
        ModuleAddress address;
        address.setValue(2);
        ModuleIdentity identity(0);
        PollingCycle cycle(&b.link, &address, identity);
        QVERIFY(cycle.enter());
        cycle.setCounterFields({QStringLiteral("1234"), QStringLiteral("0"), QStringLiteral("56"), QStringLiteral("0")});
        cycle.counterSetClick(PollingCycle::NumberOfStarts);
        cycle.tick();
        QCOMPARE(cycle.Counter_Set(), quint8(0));
        QCOMPARE(second.counters().starts, 56u);
        for (const QString &write : writes(b.controller))
            QVERIFY2(write.startsWith(QLatin1String("2/")), qPrintable(write));
    }
};

QTEST_GUILESS_MAIN(TstSharedLine)
#include "tst_shared_line.moc"
