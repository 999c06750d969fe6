// The live engine: start and stop sequences, the AMF mains cycle, the auto start
// module, protections, counters and maintenance, all on simulated time.

#include "sim/lib/controller.h"

#include <QTest>
#include <functional>

using namespace qdx::sim;

namespace {

// Steps the engine 100 ms at a time until `done` holds, checking on every step
// that what the tool decodes stays well-formed. Returns the sequence steps seen.
struct Run
{
    // Stops the controller's own timer, so simulated time moves only through advance() and each
    // test runs the same way every time; engineRunsOnItsOwnTimer shows that a default Controller
    // runs by itself.
    explicit Run(const Options &o = {})
        : c(o)
    {
        c.setEngineRunning(false);
    }

    // Checks `done` before every step, so it returns at once without advancing if the condition
    // already holds. With maxMs = 60000 it can make up to 601 steps of 100 ms, then checks once
    // more. `steps` keeps growing across calls, so tests clear it when they want a fresh sequence.
    bool until(const std::function<bool()> &done, int maxMs)
    {
        for (int t = 0; t <= maxMs; t += 100) {
            if (done())
                return true;
            c.advance(100);
            check();
            const int step = c.liveRegister(34);
            // Records a step only when it changes, so 2,2,3,3,5 is kept as 2,3,5. That is why
            // counting an entry in `steps` counts separate visits to that step.
            if (steps.isEmpty() || steps.last() != step)
                steps << step;
        }
        return done();
    }

    // Keeps only the first problem found, so the message names the earliest broken rule rather
    // than the last one.
    void check()
    {
        auto bad = [&](const QString &what) {
            if (problem.isEmpty())
                problem = what;
        };
        if (c.liveRegister(34) > 14)
            bad(QStringLiteral("register 34 = %1").arg(c.liveRegister(34)));
        if (c.liveRegister(36) > 2)
            bad(QStringLiteral("register 36 = %1").arg(c.liveRegister(36)));
        if (c.liveRegister(38) > 1)
            bad(QStringLiteral("register 38 = %1").arg(c.liveRegister(38)));
        if (c.liveRegister(40) > 2)
            bad(QStringLiteral("register 40 = %1").arg(c.liveRegister(40)));
        // Counters are split into a high part and a low part in base 10000, as the energy check in
        // countersAndMaintenance shows, so a low part can never pass 9999.
        if (c.liveRegister(43) > 9999 || c.liveRegister(47) > 9999 || c.liveRegister(49) > 9999)
            bad(QStringLiteral("a counter's low part above 9999"));
        if (c.liveRegister(44) > 59 || c.liveRegister(45) > 59 || c.liveRegister(31) > 59)
            bad(QStringLiteral("minutes or seconds above 59"));
        // Bits 6 and 7 are mains on load and generator on load; they must never be set together.
        if (c.statusBit(6) && c.statusBit(7))
            bad(QStringLiteral("mains and generator on load together"));
        // Exactly one of the four mode bits 40 to 43 must be set at every step.
        int modes = 0;
        for (int b = 40; b <= 43; ++b)
            modes += c.statusBit(b) ? 1 : 0;
        if (modes != 1)
            bad(QStringLiteral("%1 mode bits set").arg(modes));
    }

    int step() const { return c.liveRegister(34); }

    Controller c;
    QList<int> steps;
    QString problem;
};

// The tolerance is inclusive: near(498, 500, 2) holds, near(497, 500, 2) does not.
bool near(int value, int target, int tolerance)
{
    return qAbs(value - target) <= tolerance;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manualStartAndStop()
    {
        Run r;
        // Starts in the mode shown by bit 43. Start moves it to bit 42 and Stop moves it back.
        QVERIFY(r.c.statusBit(43));
        QVERIFY(r.c.statusBit(6));  // mains on load
        QVERIFY(r.c.statusBit(65)); // mains normal
        QCOMPARE(r.c.liveRegister(23), quint16(0));

        r.c.command(CmdStart);
        QVERIFY(r.c.statusBit(42));
        bool cranked = false;
        // Latches whether bits 56 and 57 were ever set together, since they can clear before step
        // 8 is reached and until() only samples between steps.
        QVERIFY(r.until([&] {
            cranked = cranked || (r.c.statusBit(56) && r.c.statusBit(57));
            return r.step() == 8;
        }, 60000));
        QVERIFY(r.problem.isEmpty());
        QVERIFY(cranked);
        // Fuel output, cranking, safe time, warm up, waiting for load.
        QCOMPARE(r.steps, QList<int>({2, 3, 5, 7, 8}));
        QVERIFY(near(r.c.liveRegister(13), 500, 2));
        for (int reg = 7; reg <= 9; ++reg)
            QVERIFY(near(r.c.liveRegister(reg), 230, 3));
        // 230 V phase to neutral times √3 is about 398.4 V, which is inside the tolerance of 5.
        QVERIFY(near(r.c.liveRegister(10), 398, 5)); // line to line
        QCOMPARE(r.c.liveRegister(23), quint16(1500));
        QVERIFY(r.c.statusBit(72)); // generator normal
        QVERIFY(!r.c.statusBit(7)); // mains present: the set runs off load
        QVERIFY(r.c.statusBit(6));
        QCOMPARE(r.c.counters().starts, 1u);
        QVERIFY(r.c.liveRegister(19) > 200); // oil pressure
        QVERIFY(r.c.liveRegister(25) > 200); // charge alternator

        r.c.command(CmdStop);
        QVERIFY(r.c.statusBit(43));
        r.steps.clear();
        // Cleared just before, so steps.first() is the first step seen after Stop.
        QVERIFY(r.until([&] { return r.step() == 0; }, 60000));
        QVERIFY(r.problem.isEmpty());
        QCOMPARE(r.steps.first(), 12); // ETS hold, no cooling on the Stop key
        QCOMPARE(r.c.liveRegister(23), quint16(0));
        QCOMPARE(r.c.liveRegister(13), quint16(0));
        QVERIFY(!r.c.statusBit(72));
    }

    void mainsFailureCycle()
    {
        Run r;
        r.c.command(CmdAuto);
        r.c.engine().plant().mainsFailed = true;
        // One 100 ms step is enough for the mains bits and the breaker to follow the failed plant.
        r.c.advance(100);
        QVERIFY(r.c.statusBit(64));
        QVERIFY(!r.c.statusBit(65));
        QVERIFY(!r.c.statusBit(6)); // the mains breaker opens
        QCOMPARE(r.c.liveRegister(0), quint16(0));
        QCOMPARE(r.c.liveRegister(40), quint16(1)); // abnormal delay
        QCOMPARE(r.c.liveRegister(41), quint16(5));

        // Waits for register 36 to return to 0, then waits up to 90 s for the generator to go on
        // load.
        QVERIFY(r.until([&] { return r.c.liveRegister(36) == 0; }, 10000)); // start delay
        QVERIFY(r.until([&] { return r.c.statusBit(7); }, 90000));
        QVERIFY(r.problem.isEmpty());
        QCOMPARE(r.step(), 9);
        QVERIFY(r.c.liveRegister(14) > 100);
        QVERIFY(r.c.liveRegister(26) > 50); // kW
        QVERIFY(r.c.liveRegister(28) >= r.c.liveRegister(26));
        QCOMPARE(r.c.liveRegister(29), quint16(85));

        r.c.engine().plant().mainsFailed = false;
        r.c.advance(100);
        QCOMPARE(r.c.liveRegister(40), quint16(0)); // normal delay
        QVERIFY(r.c.statusBit(65));
        // Registers 38 and 36 only show these values briefly, so they are latched inside the
        // predicate. stopDelay carries across both until() calls because the stop delay can begin
        // in either wait.
        bool rested = false, stopDelay = false;
        QVERIFY(r.until([&] {
            rested = rested || r.c.liveRegister(38) == 1;
            stopDelay = stopDelay || r.c.liveRegister(36) == 1;
            return r.c.statusBit(6);
        }, 30000));
        QVERIFY(rested);
        QVERIFY(!r.c.statusBit(7));
        r.steps.clear();
        QVERIFY(r.until([&] {
            stopDelay = stopDelay || r.c.liveRegister(36) == 1;
            return r.step() == 0;
        }, 90000));
        QVERIFY(r.problem.isEmpty());
        QVERIFY(stopDelay);
        QVERIFY(r.steps.contains(10)); // cooling
        QVERIFY(r.c.statusBit(41));    // still in auto
        QVERIFY(r.c.statusBit(6));
    }

    void autoStartModuleRunsOnRemoteStart()
    {
        Options o;
        o.autoStart = true;
        Run r(o);
        r.c.command(CmdAuto);
        // A full second in auto with nothing requesting a start leaves the set at step 0, with
        // registers 0 to 6 and bits 64 to 68 all clear.
        r.c.advance(1000);
        QCOMPARE(r.step(), 0);
        for (int reg = 0; reg <= 6; ++reg)
            QCOMPARE(r.c.liveRegister(reg), quint16(0));
        for (int bit = 64; bit <= 68; ++bit)
            QVERIFY(!r.c.statusBit(bit));

        // Input 3 is "Remote start" in the factory configuration.
        QCOMPARE(r.c.parameter(62), quint16(10));
        // Bit 51 follows the input at once, with no advance needed.
        r.c.engine().setInput(3, true);
        QVERIFY(r.c.statusBit(51));
        QVERIFY(r.until([&] { return r.c.statusBit(7); }, 90000));
        QCOMPARE(r.step(), 9);

        // Releasing the input ends the run, and the set passes through cooling (step 10) on the
        // way to 0.
        r.c.engine().setInput(3, false);
        QVERIFY(r.until([&] { return r.step() == 0; }, 90000));
        QVERIFY(r.problem.isEmpty());
        QVERIFY(r.steps.contains(10));
        QVERIFY(!r.c.statusBit(7));
    }

    void failedStartLatchesUntilStop()
    {
        Run r;
        r.c.engine().plant().crankFailure = true;
        r.c.command(CmdStart);
        // The budget of 120 s covers all crank attempts and the rests between them.
        QVERIFY(r.until([&] { return r.c.statusBit(17); }, 120000));
        QVERIFY(r.problem.isEmpty());
        // Each entry is a separate visit because of how until() records steps: 3, 4, 3, 4, 3.
        QCOMPARE(r.steps.count(3), 3); // three attempts
        QCOMPARE(r.steps.count(4), 2); // two rests between them
        QVERIFY(r.c.statusBit(0));     // common alarm
        QCOMPARE(r.step(), 0);
        QCOMPARE(r.c.counters().starts, 0u);
        // Five more seconds at step 0 show that the failed start is latched rather than retried.
        r.c.advance(5000);
        QCOMPARE(r.step(), 0); // no further attempt

        // Stop clears the latch and the common alarm within one step.
        r.c.command(CmdStop);
        r.c.advance(100);
        QVERIFY(!r.c.statusBit(17));
        QVERIFY(!r.c.statusBit(0));
    }

    void shutdownStopsWarningDoesNot()
    {
        Run r;
        r.c.command(CmdTest);
        QVERIFY(r.until([&] { return r.step() == 9; }, 60000));
        // Alarm 24 sets bit 24 and the common alarm bit 0 but leaves the set at step 9.
        r.c.engine().raiseAlarm(24, true);
        r.c.advance(1000);
        QVERIFY(r.c.statusBit(24));
        QVERIFY(r.c.statusBit(0));
        QCOMPARE(r.step(), 9);

        // Alarm 18 takes the generator off load within 100 ms, and register 23 falls to 0 within
        // 10 s.
        r.c.engine().raiseAlarm(18, true);
        r.c.advance(100);
        QVERIFY(r.c.statusBit(18));
        QVERIFY(!r.c.statusBit(7)); // off load at once
        QVERIFY(r.until([&] { return r.c.liveRegister(23) == 0; }, 10000));
        // Bit 0 clears only once both alarms have gone.
        r.c.engine().raiseAlarm(18, false);
        r.c.engine().raiseAlarm(24, false);
        r.c.advance(100);
        QVERIFY(!r.c.statusBit(0));
    }

    void sensorLimits_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("bit");
        QTest::newRow("high temperature") << "temp" << 99.0 << 18;
        QTest::newRow("low oil pressure") << "oil" << 50.0 << 19;
        QTest::newRow("low fuel") << "fuel" << 5.0 << 28;
        QTest::newRow("low battery") << "battery" << 7.0 << 30;
        QTest::newRow("high battery") << "battery" << 34.0 << 31;
    }

    // Each row first runs the set to step 9 and checks that its bit is clear, so the bit can only
    // have been set by the changed reading.
    void sensorLimits()
    {
        QFETCH(QString, sensor);
        QFETCH(double, value);
        QFETCH(int, bit);
        Run r;
        r.c.command(CmdTest);
        QVERIFY(r.until([&] { return r.step() == 9; }, 60000));
        QVERIFY(!r.c.statusBit(bit));
        Plant &p = r.c.engine().plant();
        if (sensor == QLatin1String("temp"))
            p.temperature = value;
        else if (sensor == QLatin1String("oil"))
            p.oilPressure = value;
        else if (sensor == QLatin1String("fuel"))
            p.fuelLevel = value;
        else
            p.batteryVolts = value;
        // Two steps of 100 ms are enough for the limit to be detected.
        r.c.advance(200);
        QVERIFY(r.c.statusBit(bit));
        QVERIFY(r.c.statusBit(0));
        // The readings themselves follow the sensor, through the sender curves.
        if (sensor == QLatin1String("temp"))
            QVERIFY(near(r.c.liveRegister(17), 99, 2));
        if (sensor == QLatin1String("fuel"))
            QVERIFY(near(r.c.liveRegister(21), 5, 1));
    }

    // Faults of the measuring signals while the set runs, acted on as the
    // configuration says: a shutdown stops the set, a warning does not.
    void signalFaults_data()
    {
        // A bit of -1 marks a row where no alarm is expected, and the common alarm must stay
        // clear.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("reg");
        QTest::newRow("speed lost, pickup disconnect") << "pickup" << 74 << 2 << 11 << 23;
        QTest::newRow("speed lost, frequency disconnect") << "pickup" << 74 << 1 << 33 << 23;
        QTest::newRow("temp sender open, warn") << "temp" << 43 << 1 << 35 << 18;
        QTest::newRow("temp sender open, shutdown") << "temp" << 43 << 2 << 44 << 18;
        QTest::newRow("temp sender open, indication") << "temp" << 43 << 0 << -1 << 18;
        QTest::newRow("oil sender open, warn") << "oil" << 44 << 1 << 36 << 20;
        QTest::newRow("oil sender open, shutdown") << "oil" << 44 << 2 << 45 << 20;
    }
    void signalFaults()
    {
        QFETCH(QString, fault);
        QFETCH(int, param);
        QFETCH(int, value);
        QFETCH(int, bit);
        QFETCH(int, reg);
        // Designated initialisers need C++20. The same parameter writes are made before the start,
        // so the configuration is in place when the set runs.
        Run r({.model = 1});
        r.c.setParameter(param, quint16(value));
        r.c.command(CmdTest);
        QVERIFY(r.until([&] { return r.step() == 9; }, 60000));
        Plant &p = r.c.engine().plant();
        (fault == QLatin1String("pickup") ? p.speedSignalLost
         : fault == QLatin1String("temp") ? p.tempSenderOpen
                                          : p.oilSenderOpen) = true;
        r.c.advance(6000); // beyond the speed-loss delay
        // Speed-loss rows expect register 23 to read 0. Open-sender rows expect 65535 in register
        // 18 or 20.
        QCOMPARE(r.c.liveRegister(reg), quint16(reg == 23 ? 0 : 65535));
        // Only bits 11, 44 and 45 count as shutdowns. For the frequency-disconnect row, bit 33
        // still raises the common alarm but the set stays at step 9.
        const bool shutdown = bit == 11 || bit == 44 || bit == 45;
        if (bit >= 0) {
            QVERIFY(r.c.statusBit(bit));
            QVERIFY(r.c.statusBit(0));
        } else {
            QVERIFY(!r.c.statusBit(0));
        }
        QCOMPARE(r.step() == 9, !shutdown);
    }

    void countersAndMaintenance()
    {
        Run r;
        r.c.setParameter(50, 1); // next maintenance in one hour
        r.c.setParameter(51, 1); // then warn
        // Hours stand at 9999:59 and starts at 9999, so one start and one hour of running each
        // roll a low part over into its high part.
        r.c.setCounters({9999, 59, 0, 9999, 9990});
        QCOMPARE(r.c.liveRegister(30), quint16(1));
        QCOMPARE(r.c.liveRegister(31), quint16(0));
        r.c.command(CmdTest);
        QVERIFY(r.until([&] { return r.step() == 9; }, 60000));
        const Counters start = r.c.counters();
        QCOMPARE(start.starts, 10000u);
        // Starts at 10000 reads as high part 1 and low part 0.
        QCOMPARE(r.c.liveRegister(46), quint16(1));
        QCOMPARE(r.c.liveRegister(47), quint16(0));
        const int kw = r.c.liveRegister(26);

        // Allows 3700 s of simulated time, one hour plus 100 s, for maintenance bit 37 to appear.
        QVERIFY(r.until([&] { return r.c.statusBit(37); }, 3700 * 1000));
        QVERIFY(r.problem.isEmpty());
        QCOMPARE(r.c.liveRegister(30), quint16(0));
        QCOMPARE(r.c.liveRegister(31), quint16(0));
        const Counters c = r.c.counters();
        QCOMPARE(c.hours, 10000u); // 9999:59 plus an hour
        QCOMPARE(c.minutes, 59u);
        // 10000 hours reads as 1 and 0, and the 59 minutes show in register 44.
        QCOMPARE(r.c.liveRegister(42), quint16(1));
        QCOMPARE(r.c.liveRegister(43), quint16(0));
        QCOMPARE(r.c.liveRegister(44), quint16(59));
        const quint32 energy = c.energyKwh - start.energyKwh;
        // About one hour at constant load should give about kw kWh. The tolerance is 5% plus 1, so
        // at 85 kW it is 85/20 + 1 = 5 kWh.
        QVERIFY2(qAbs(int(energy) - kw) <= kw / 20 + 1, qPrintable(QStringLiteral("%1 kWh at %2 kW").arg(energy).arg(kw)));
        // Energy is rebuilt from its two parts: high × 10000 + low.
        QCOMPARE(r.c.liveRegister(48) * 10000u + r.c.liveRegister(49), c.energyKwh);

        // "Not used" resets the maintenance countdown.
        r.c.setParameter(51, 0);
        // One step after the parameter is set to 0, bit 37 clears and the countdown returns to one
        // hour.
        r.c.advance(100);
        QVERIFY(!r.c.statusBit(37));
        QCOMPARE(r.c.liveRegister(30), quint16(1));
    }

    void inputsAndOutputsFollowTheConfiguration()
    {
        Run r;
        r.c.engine().setInput(4, true); // "Fuel level warn" in the factory configuration
        r.c.engine().setEmergencyStop(true);
        // Relay output 1 is set to follow auto mode. Bit 58 stays clear until CmdAuto and is set
        // at once afterwards, with no advance.
        r.c.setParameter(52, 13);       // relay output 1: in auto mode
        r.c.advance(100);
        QVERIFY(r.c.statusBit(52));
        QVERIFY(r.c.statusBit(28));
        QVERIFY(r.c.statusBit(48));
        QVERIFY(r.c.statusBit(8)); // emergency stop
        QVERIFY(!r.c.statusBit(58));
        r.c.command(CmdAuto);
        QVERIFY(r.c.statusBit(58));
        QVERIFY(r.c.statusBit(61)); // relay output 4: close mains
        r.c.command(CmdStart);      // refused while the emergency stop holds
        r.c.advance(3000);
        QCOMPARE(r.step(), 0);
    }

    void engineRunsOnItsOwnTimer()
    {
        Controller c;
        QVERIFY(c.engineRunning());
        c.command(CmdStart);
        // The controller runs on its own timer here, so QTRY polls in real time for up to 5 s
        // until cranking (step 3) appears, then step 12 after Stop.
        QTRY_COMPARE_WITH_TIMEOUT(c.liveRegister(34), quint16(3), 5000); // cranking
        c.command(CmdStop);
        QTRY_COMPARE_WITH_TIMEOUT(c.liveRegister(34), quint16(12), 5000);
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
