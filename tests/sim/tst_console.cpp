// The simulator's console commands, as typed on qdxsim's standard input.

#include "core/link/frame.h"
#include "sim/lib/console.h"
#include "sim/lib/controller.h"
#include "tests/support/sim_fixture.h"

#include <QTest>

using namespace qdx;
using namespace qdx::sim;
using qdx::test::requestFrame;

class TestConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After the command, `what` at `index` reads `expected`: a parameter, a live
    // register, a status bit, or the length of the reply to a probe at address `index`.
    void commandsChangeTheController_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("param") << "param 2 200" << "param" << 2 << 200;
        // "0x0b" is read as hexadecimal, so parameter 99 ends up holding 11.
        QTest::newRow("param in hex") << "param 99 0x0b" << "param" << 99 << 11;
        QTest::newRow("reg") << "reg 17 99" << "reg" << 17 << 99;
        QTest::newRow("bit") << "bit 30 on" << "bit" << 30 << 1;
        QTest::newRow("alarm sets common alarm") << "alarm set 24" << "bit" << 0 << 1;
        QTest::newRow("mains fail") << "mains fail" << "bit" << 64 << 1;
        QTest::newRow("mains over volts") << "mains volts 290" << "bit" << 66 << 1;
        QTest::newRow("mains missing phase") << "mains volts 0 2" << "bit" << 68 << 1;
        // The frequency is kept in tenths: 49.5 reads back as 495 in live register 6.
        QTest::newRow("mains frequency") << "mains freq 49.5" << "reg" << 6 << 495;
        QTest::newRow("input") << "input 2 on" << "bit" << 50 << 1;
        QTest::newRow("emergency stop") << "estop on" << "bit" << 48 << 1;
        QTest::newRow("remote command") << "cmd test" << "bit" << 40 << 1;
        QTest::newRow("speed signal lost") << "pickup lost" << "reg" << 23 << 0;
        QTest::newRow("temperature sender open") << "sensor temp open" << "reg" << 18 << 65535;
        QTest::newRow("oil sender open") << "sensor oil open" << "reg" << 20 << 65535;
        // Counters are split at 10000: 1234567 puts 123 in the high hours register 42. The energy
        // row reads the low part, 4567, at register 49.
        QTest::newRow("hours counter") << "counters hours 1234567" << "reg" << 42 << 123;
        QTest::newRow("energy counter") << "counters energy 1234567" << "reg" << 49 << 4567;
        // Version 3.2 is stored as 32.
        QTest::newRow("version") << "version 3.2" << "reg" << 50 << 32;
        // A probe is a function-3 read of one register at 151. An answered probe is 7 bytes:
        // address, function, byte count, two data bytes and two check bytes. After "address 9" the
        // module answers at 9.
        QTest::newRow("address") << "address 9" << "probe" << 9 << 7;
        QTest::newRow("silent") << "fault silent on" << "probe" << 1 << 0;
        QTest::newRow("exception") << "fault exception 2" << "probe" << 1 << 5;
        // The length faults count from the 7-byte probe reply sent to the default address 1: short
        // 2 gives 5 and long 3 gives 10. Noise 2 puts two bytes in front, for 9.
        QTest::newRow("short") << "fault short 2" << "probe" << 1 << 5;
        QTest::newRow("long") << "fault long 3" << "probe" << 1 << 10;
        QTest::newRow("noise") << "fault noise 2" << "probe" << 1 << 9;
        // "mute 3 151" names the probe's own function and start, and the probe then gets no reply
        // at all.
        QTest::newRow("mute") << "fault mute 3 151" << "probe" << 1 << 0;
        QTest::newRow("answer none") << "fault answer 0" << "probe" << 1 << 0;
    }

    void commandsChangeTheController()
    {
        QFETCH(QString, command);
        QFETCH(QString, what);
        QFETCH(int, index);
        QFETCH(int, expected);
        Controller c;
        // A stopped engine keeps the live registers still, so the value read after the command is
        // the one the command set.
        c.setEngineRunning(false);
        Console console(&c);
        const QString answer = console.execute(command);
        // A usage or unknown answer means the command was refused, and the checks below would only
        // read the untouched defaults.
        QVERIFY2(!answer.startsWith(QLatin1String("usage")) && !answer.startsWith(QLatin1String("unknown")),
                 qPrintable(answer));
        int actual = -1;
        if (what == QLatin1String("param"))
            actual = c.parameter(index);
        else if (what == QLatin1String("reg"))
            actual = c.liveRegister(index);
        else if (what == QLatin1String("bit"))
            actual = c.statusBit(index) ? 1 : 0;
        else
            actual = int(c.respond(requestFrame(quint8(index), 3, 151, 1)).size());
        QCOMPARE(actual, expected);
    }

    void badCommandsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answerStart");
        QTest::newRow("unknown") << "frobnicate" << "unknown command";
        // Each row must be refused with the given answer prefix. Parameter 154, bit 80 and
        // register 52 lie just past the ranges the other tests read: parameters 0..153, bits 0..79
        // and the live block 0..51. A value of 70000 does not fit in 16 bits.
        QTest::newRow("parameter 154") << "param 154 1" << "usage";
        QTest::newRow("parameter value") << "param 2 70000" << "usage";
        QTest::newRow("bit 80") << "bit 80 on" << "usage";
        QTest::newRow("mode bit as alarm") << "alarm set 41" << "usage";
        QTest::newRow("register 52") << "reg 52 1" << "usage";
        QTest::newRow("input 6") << "input 6 on" << "usage";
        QTest::newRow("negative fault") << "fault short -1" << "usage";
        QTest::newRow("chunks without gap") << "fault chunks 8" << "usage";
        QTest::newRow("address 0") << "address 0" << "usage";
        QTest::newRow("no command") << "cmd jump" << "usage";
    }

    void badCommandsChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, answerStart);
        Controller c;
        c.setEngineRunning(false);
        Console console(&c);
        // The parameters, the whole live block and all 80 status bits are captured first. The same
        // requests afterwards must give byte-identical replies, so even a partial change by a
        // refused command fails.
        const auto params = c.parameters();
        const QByteArray live = c.respond(requestFrame(1, 3, 0, 52));
        const QByteArray bits = c.respond(requestFrame(1, 1, 0, 80));
        QVERIFY(console.execute(command).startsWith(answerStart));
        QVERIFY(c.parameters() == params);
        // A refused fault command must leave no fault set.
        QVERIFY(!c.faults().any());
        QCOMPARE(c.respond(requestFrame(1, 3, 0, 52)), live);
        QCOMPARE(c.respond(requestFrame(1, 1, 0, 80)), bits);
    }

    // Every command that help lists is one the console knows.
    void helpListsKnownCommands()
    {
        Controller c;
        c.setEngineRunning(false);
        Console console(&c);
        const QStringList lines = Console::helpText().split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 20);
        for (const QString &line : lines) {
            // The first word of each help line is run with no arguments. The console may answer
            // with usage, but it must not call the word unknown.
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            // quit is skipped and never executed here.
            if (word == QLatin1String("quit"))
                continue;
            QVERIFY2(!console.execute(word).startsWith(QLatin1String("unknown")), qPrintable(word));
        }
    }

    void logAndTrace()
    {
        Controller c;
        c.setEngineRunning(false);
        Console console(&c);
        QStringList traced;
        // Trace and event lines come through Console::output; the lambda collects them in the
        // order they are emitted.
        connect(&console, &Console::output, this, [&](const QString &t) { traced << t; });
        QCOMPARE(console.execute(QStringLiteral("log show")), QStringLiteral("no requests"));
        console.execute(QStringLiteral("trace on"));
        // This is a function-6 write of 1 at register 154, sent to slave 0. With trace on it
        // yields exactly one output line, holding the frame in hex and its decoded fields.
        c.respond(requestFrame(0, 6, 154, 1));
        QCOMPARE(traced.size(), 1);
        QVERIFY(traced[0].contains(QLatin1String("00 06 00 9A 00 01 69 F4 addr=0 func=6 start=154 value=1 answered")));
        // The same request sits in the controller's log, which "log show 5" lists and "log clear"
        // empties.
        QVERIFY(console.execute(QStringLiteral("log show 5")).contains(QLatin1String("start=154")));
        console.execute(QStringLiteral("log clear"));
        QVERIFY(c.requestLog().isEmpty());
    }

    // A calibration as it comes over the line is told as it happens, and the
    // table shows the coefficients with what each channel reads.
    void calibrationEventsAndTable()
    {
        Controller c;
        c.setEngineRunning(false);
        Console console(&c);
        // Calibration writes are told through output only while events are on.
        console.setEvents(true);
        QStringList told;
        connect(&console, &Console::output, this, [&](const QString &t) { told << t; });
        // The coefficient write must change live register 1, so its earlier value is kept for
        // comparison.
        const quint16 before = c.liveRegister(1);
        // Coefficient k is written at 84 + k, so 85 is coefficient 1 and 93 is coefficient 9. The
        // word 0xFFCE is told as the signed value -50.
        c.respond(requestFrame(0, 6, 85, 990));
        c.respond(requestFrame(0, 6, 93, 0xFFCE));
        c.respond(requestFrame(0, 6, 154, 0));
        c.respond(requestFrame(0, 6, 10, 5)); // a configuration parameter: not told
        QCOMPARE(told.size(), 3);
        QVERIFY2(told[0].startsWith(QStringLiteral("calibration: coefficient 1 (register 85) := 990, live register 1 now reads %1")
                                        .arg(c.liveRegister(1))),
                 qPrintable(told[0]));
        QVERIFY(c.liveRegister(1) != before);
        QVERIFY2(told[1].contains(QLatin1String("(register 93) := -50")), qPrintable(told[1]));
        QCOMPARE(told[2], QStringLiteral("register 154 := 0 (calibration closed)"));

        const QStringList table = console.execute(QStringLiteral("calibration")).split(QLatin1Char('\n'));
        QCOMPARE(table.size(), 16);
        QCOMPARE(table[2].simplified(), QStringLiteral("1 85 990 1 %1").arg(c.liveRegister(1)));
        QCOMPARE(table[10].simplified().section(QLatin1Char(' '), 0, 2), QStringLiteral("9 93 -50"));
        QCOMPARE(table[15], QStringLiteral("register 154: 1 closing writes, the last := 0"));

        console.setEvents(false);
        // With events off, the same closing write is not told, and the count stays at 3.
        c.respond(requestFrame(0, 6, 154, 0));
        QCOMPARE(told.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
