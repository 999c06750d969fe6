// The calibration tick against the simulated controller over a real pty: what
// goes out on the line, in which order, and what the controller takes.
#include "core/calibration/calibration_cycle.h"
#include "core/calibration/calibration_messages.h"
#include "core/link/frame.h"
#include "core/link/link.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qdx;

namespace {

const QString kLive = QStringLiteral("1/3/0=52");          // the 52 live registers
const QString kCoefficients = QStringLiteral("1/3/136=15"); // the coefficients
const QString kClosing = QStringLiteral("0/6/154=0");       // the closing write

QString write(int reg, int value)
{
    return QStringLiteral("0/6/%1=%2").arg(reg).arg(quint16(qint16(value)));
}

// A controller on a pty, a link on it and the calibration working through them.
struct Bench
{
    Bench()
        : cycle(link, presenter, [] { return 1; })
    {
        controller.setEngineRunning(false);
        opened = sim.isOpen() && link.open(sim.devicePath()).error == PortError::None;
        link.setTimeoutSeconds(1);
    }

    QStringList requests() const { return test::requestTexts(controller); }

    test::SimFixture sim;
    sim::Controller &controller = sim.controller();
    Link link;
    test::ScriptedPresenter presenter;
    CalibrationCycle cycle;
    bool opened = false;
};

} // namespace

class TstCalibrationCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One channel set on its own: the two reads, the write if the coefficient
    // falls in its window, then register 154 := 0, whatever the outcome.
    void oneChannel_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("liveRegister");
        QTest::addColumn<int>("measured");
        QTest::addColumn<int>("old");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("written"); // the new coefficient, or 0 for nothing written
        QTest::addColumn<QString>("message");
        QTest::newRow("mains Ua 219 V, true 220") << 0 << 0 << 219 << 1000 << "220" << 1004 << "";
        QTest::newRow("gens Ua 300 V, true 150") << 3 << 7 << 300 << 1000 << "150" << 0 << "calibration-margin";
        QTest::newRow("battery 27.0 V, 276") << 12 << 24 << 270 << 1000 << "276" << 1022 << "";
        QTest::newRow("water temp 298.5, 3000") << 9 << 18 << 2985 << 0 << "3000" << 15 << "";
        QTest::newRow("water temp -190, 301.5") << 9 << 18 << 3015 << -190 << "3000" << 0 << "calibration-margin";
        QTest::newRow("oil pressure to -60") << 10 << 20 << 3000 << -50 << "2990" << -60 << "";
        QTest::newRow("load Ib shows 0 A") << 7 << 15 << 0 << 1000 << "100" << 0 << "calibration-zero";
        QTest::newRow("entry not a number") << 0 << 0 << 219 << 1000 << "abc" << 0 << "calibration-not-a-number";
        QTest::newRow("entry too large") << 5 << 9 << 219 << 1000 << "9999999" << 0 << "calibration-too-large";
    }

    void oneChannel()
    {
        QFETCH(int, channel);
        QFETCH(int, liveRegister);
        QFETCH(int, measured);
        QFETCH(int, old);
        QFETCH(QString, entry);
        QFETCH(int, written);
        QFETCH(QString, message);
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(liveRegister, quint16(measured));
        b.controller.setCalibrationCoefficient(channel, qint16(old));
        b.cycle.setEntry(channel, entry);
        b.cycle.setChannel(channel);
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(channel + 1));

        const CalibrationTick t = b.cycle.tick();
        QCOMPARE(t.result, CalibrationTick::Result::Carried);
        QStringList expected{kLive, kCoefficients};
        if (written)
            expected << write(84 + channel, written);
        expected << kClosing;
        QCOMPARE(b.requests(), expected);
        QCOMPARE(b.presenter.shownIds(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(b.controller.calibrationCoefficient(channel), qint16(written ? written : old));
        QCOMPARE(b.controller.lastClosingWrite(), std::optional<quint16>(0));
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(0));
        QCOMPARE(t.channels.size(), 1);
        QCOMPARE(t.channels[0].old, qint16(old));
        QCOMPARE(t.channels[0].acknowledged, written != 0);
        QVERIFY(t.closingAcknowledged);
    }

    void negativeOffsetGoesOutAsTwosComplement()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(20, 3000);
        b.controller.setCalibrationCoefficient(10, -50);
        b.cycle.setEntry(10, "2990");
        b.cycle.setChannel(10);
        b.cycle.tick();
        const auto &log = b.controller.requestLog();
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[2].frame.first(6), QByteArray::fromHex("0006005EFFC4")); // register 94 := -60
    }

    void measuredTextsAndCoefficients()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(0, 219);
        b.controller.setLiveRegister(18, 2985);
        b.controller.setLiveRegister(24, 276);
        b.controller.setCalibrationCoefficient(0, 1031);
        b.controller.setCalibrationCoefficient(1, -200);
        QCOMPARE(b.cycle.measuredText(0), QString());
        QCOMPARE(b.cycle.tick().result, CalibrationTick::Result::NoCommand);
        QCOMPARE(b.requests(), (QStringList{kLive, kCoefficients}));
        QCOMPARE(b.cycle.measuredText(0), "219");
        QCOMPARE(b.cycle.measuredText(9), "298.5");
        QCOMPARE(b.cycle.measuredText(12), "27.6");
        QVERIFY(b.cycle.Adjust_XISHU());
        QCOMPARE((*b.cycle.Adjust_XISHU())[0], qint16(1031));
        QCOMPARE((*b.cycle.Adjust_XISHU())[1], qint16(-200));
    }

    // "Default" writes the neutral values without any check; the Engine group's
    // are 0, 0, 0, 1000, 1000 at 93..97.
    void defaultOfTheEngineGroup()
    {
        Bench b;
        QVERIFY(b.opened);
        for (int k = 9; k <= 13; ++k)
            b.controller.setCalibrationCoefficient(k, qint16(k * 7));
        b.cycle.setNeutral(3);
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(53));
        b.cycle.tick();
        QCOMPARE(b.requests(), (QStringList{kLive, kCoefficients, write(93, 0), write(94, 0), write(95, 0),
                                            write(96, 1000), write(97, 1000), kClosing}));
        QVERIFY(b.presenter.shown.isEmpty());
    }

    // "Set All" handles each channel on its own: a message for one does not stop
    // the next, and the Engine group tests its offsets for 0 too.
    void setAllGoesOnAfterAMessage()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(18, 0);    // water temperature input shows 0.0
        b.controller.setLiveRegister(20, 3000); // oil: 300.0
        b.controller.setLiveRegister(22, 2995); // fuel: 299.5
        b.controller.setLiveRegister(24, 270);  // battery: 27.0
        b.controller.setLiveRegister(25, 0);    // charge: 0.0
        b.cycle.setEntry(10, "3010");
        b.cycle.setAll(3);
        const CalibrationTick t = b.cycle.tick();
        QCOMPARE(b.requests(),
                 (QStringList{kLive, kCoefficients, write(94, 10), write(95, 5), write(96, 1022), kClosing}));
        QCOMPARE(b.presenter.shownIds(), (QStringList{"calibration-zero", "calibration-zero"}));
        QCOMPARE(t.channels.size(), 5);
        QCOMPARE(t.channels[0].outcome, CoefficientOutcome::ZeroMeasured);
        QCOMPARE(t.channels[4].outcome, CoefficientOutcome::ZeroMeasured);
    }

    // A failed read ends the tick without a word; the command waits for a tick in
    // which both reads succeed.
    void failedReadKeepsTheCommand()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(0, 219);
        b.cycle.setChannel(0);
        b.controller.setFaults(sim::Faults{}.setSilent());
        QCOMPARE(b.cycle.tick().result, CalibrationTick::Result::MeasuredReadFailed);
        QVERIFY(!b.cycle.rxdLit());
        QCOMPARE(b.cycle.measuredText(0), QString());

        b.controller.setFaults(sim::Faults{}.silence(3, 136));
        QCOMPARE(b.cycle.tick().result, CalibrationTick::Result::CoefficientReadFailed);
        QCOMPARE(b.cycle.measuredText(0), "219");
        QVERIFY(!b.cycle.rxdLit());
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(1));
        QVERIFY(b.presenter.shown.isEmpty());
        for (const auto &r : b.controller.requestLog())
            QCOMPARE(r.function, quint8(3));

        b.controller.clearFaults();
        b.controller.clearLog();
        QCOMPARE(b.cycle.tick().result, CalibrationTick::Result::Carried);
        QCOMPARE(b.requests(), (QStringList{kLive, kCoefficients, write(84, 1004), kClosing}));
        QVERIFY(b.cycle.rxdLit());
    }

    // The lamps: ShpTxd lit through the tick, ShpRxd after the last good read.
    void lamps()
    {
        Bench b;
        QVERIFY(b.opened);
        QList<bool> txdDuringTransactions;
        QObject::connect(&b.link, &Link::transactionStarted, &b.link,
                         [&] { txdDuringTransactions << b.cycle.txdLit(); });
        b.cycle.tick();
        QCOMPARE(txdDuringTransactions, (QList<bool>{true, true}));
        QVERIFY(!b.cycle.txdLit());
        QVERIFY(b.cycle.rxdLit());
        b.controller.setFaults(sim::Faults{}.setSilent());
        QSignalSpy lamps(&b.cycle, &CalibrationCycle::lampsChanged);
        b.cycle.tick();
        QCOMPARE(lamps.size(), 2);
        QCOMPARE(lamps[0], (QVariantList{true, false}));
        QCOMPARE(lamps[1], (QVariantList{false, false}));
    }

    // Ticks fall due every 100 ms while the first tick's message waits for the
    // user: none of them runs, and the command is carried out once.
    void noTickWhileTheMessageWaits()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(7, 300);
        b.cycle.setEntry(3, "150");
        b.cycle.setChannel(3);
        int skipped = 0;
        QTimer timer;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &b.cycle, [&] {
            if (b.cycle.tick().result == CalibrationTick::Result::Skipped)
                ++skipped;
        });
        b.presenter.onShow = [](const Message &) { QTest::qWait(700); };
        timer.start();
        QCOMPARE(b.cycle.tick().result, CalibrationTick::Result::Carried);
        timer.stop();
        QVERIFY2(skipped >= 4, qPrintable(QString::number(skipped)));
        QCOMPARE(b.presenter.shown.size(), 1);
        QCOMPARE(b.controller.closingWriteCount(), 1);
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(0));
    }

    // Nor does a tick run while another transaction holds the link.
    void noTickWhileTheLinkIsBusy()
    {
        Bench b;
        QVERIFY(b.opened);
        std::optional<CalibrationTick::Result> nested;
        QObject::connect(&b.link, &Link::transactionStarted, &b.link, [&] {
            if (!nested)
                nested = b.cycle.tick().result;
        });
        QCOMPARE(b.link.TypeCom_Normal(1), kSuccess);
        QCOMPARE(nested, std::optional(CalibrationTick::Result::Skipped));
        QCOMPARE(b.controller.requestLog().size(), 1);
    }

    // A click while the coefficient write waits for its echo is not lost: the tick
    // clears only the command it carried out, and the next tick carries out the
    // new one.
    void clickDuringTheWriteIsKept()
    {
        Bench b;
        QVERIFY(b.opened);
        b.controller.setLiveRegister(0, 219);
        b.controller.setLiveRegister(1, 221);
        b.cycle.setChannel(0);
        int transactions = 0;
        QObject::connect(&b.link, &Link::transactionStarted, &b.link, [&] {
            if (++transactions == 3) // the write of channel 0
                b.cycle.setChannel(1);
        });
        b.cycle.tick();
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(2));
        b.cycle.tick();
        QCOMPARE(b.cycle.Adjust_Cmd(), quint8(0));
        QCOMPARE(b.requests(), (QStringList{kLive, kCoefficients, write(84, 1004), kClosing, kLive, kCoefficients,
                                            write(85, 995), kClosing}));
    }

    // With the simulator's engine running, a calibrated channel reads the true
    // value on the next tick.
    void theReadingMovesToTheTrueValue_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mains Ub") << 1 << "229" << "229";
        QTest::newRow("battery") << 12 << "244" << "24.4";
    }

    void theReadingMovesToTheTrueValue()
    {
        QFETCH(int, channel);
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        Bench b;
        QVERIFY(b.opened);
        b.controller.setEngineRunning(true);
        b.cycle.tick();
        const QString before = b.cycle.measuredText(channel);
        QVERIFY2(before != shown, qPrintable(before));
        b.cycle.setEntry(channel, entry);
        b.cycle.setChannel(channel);
        b.cycle.tick();
        b.cycle.tick();
        QCOMPARE(b.cycle.measuredText(channel), shown);
    }
};

QTEST_GUILESS_MAIN(TstCalibrationCycle)
#include "tst_calibration_cycle.moc"
