// The fleet file: a good file gives its sets in order with their defaults; a
// file with problems gives no sets and every problem with its line.
#include "core/fleet/fleet_file.h"
#include "core/fleet/fleet_monitor.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qdx;

class TstFleetFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsSetsWithDefaults()
    {
        // Keys and model values may be in any case, values may be quoted, and comments and blank
        // lines are skipped.
        const QByteArray text = "; a site\n"
                                "[north-1]\n"
                                "port = rtu-tcp://10.20.0.7:4001\n"
                                "model = UE\n"
                                "\n"
                                "[north_2]\n"
                                "port = rtu-tcp://10.20.0.7:4001\n"
                                "address = 2\n"
                                "model = K\n"
                                "interval = 2.5\n"
                                "[South3]\n"
                                "Port = \"/dev/ttyUSB0\"\n"
                                "MODEL = ue\n";
        QStringList problems;
        // On failure, parse returns nothing and fills problems, which the message below then
        // shows.
        const auto sets = FleetFile::parse(text, "site.ini", &problems);
        QVERIFY2(sets, qPrintable(problems.join('\n')));
        QCOMPARE(sets->size(), 3);
        const FleetSet &a = sets->at(0);
        QCOMPARE(a.name, "north-1");
        QCOMPARE(a.port, "rtu-tcp://10.20.0.7:4001");
        // A set without an address gets 1, and one without an interval gets 1.0 seconds.
        QCOMPARE(a.address, 1);
        // UE, in any case, maps to model 1 and K to model 0.
        QCOMPARE(a.model, 1);
        QCOMPARE(a.interval, 1.0);
        QCOMPARE(a.line, 2);
        QCOMPARE(sets->at(1).address, 2);
        QCOMPARE(sets->at(1).model, 0);
        QCOMPARE(sets->at(1).interval, 2.5);
        QCOMPARE(sets->at(2).port, "/dev/ttyUSB0");

        // Sets of one gateway share a link, whatever the host's case; others
        // have their own, in the order they first come.
        QStringList more;
        // The copy adds a set on a second gateway host.
        auto withOther = *sets;
        FleetSet other = a;
        other.name = "east";
        other.port = "rtu-tcp://10.20.0.8:4001";
        withOther << other;
        withOther[1].port = "rtu-tcp://10.20.0.7:4001";
        const auto plans = FleetMonitor::plan(withOther, {}, 2, 3);
        // Three links: the first gateway shared by sets 0 and 1, the serial device, and the second
        // gateway.
        QCOMPARE(plans.size(), 3);
        QCOMPARE(plans[0].sets.size(), 2);
        QCOMPARE(plans[0].indexes, (QList<int>{0, 1}));
        QCOMPARE(plans[1].device, "/dev/ttyUSB0");
        // indexes refer to positions in withOther, so the added set is index 3 and gets its own
        // last plan.
        QCOMPARE(plans[2].indexes, QList<int>{3});
        QCOMPARE(plans[2].timeoutSeconds, 2.0);
    }

    void problemsWithLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected"); // each a piece of one problem, in order

        // Each problem reads "file:line: text", with the line of the offending key.
        QTest::newRow("unknown key") << QByteArray("[a]\nport = COM1\nmodel = K\nbaud = 9600\n")
                                     << QStringList{"f.ini:4: unknown key 'baud'"};
        QTest::newRow("duplicate name")
            << QByteArray("[a]\nport = COM1\nmodel = K\n[a]\nport = COM2\nmodel = K\n")
            << QStringList{"f.ini:4: the set a is named twice (first on line 1)"};
        // The host is compared without regard to case, so gw and GW are one gateway, and two
        // framings on it clash.
        QTest::newRow("two framings on one gateway")
            << QByteArray("[a]\nport = rtu-tcp://gw:4001\nmodel = K\n[b]\nport = modbus-tcp://GW:4001\nmodel = K\naddress = 2\n")
            << QStringList{"f.ini:4: the set b reaches gw:4001 as modbus-tcp, the set a (line 1) as rtu-tcp"};
        // COM1 and com1 are one port, and both sets take the default address 1, so they poll one
        // module.
        QTest::newRow("one module twice")
            << QByteArray("[a]\nport = COM1\nmodel = K\n[b]\nport = com1\nmodel = UE\n")
            << QStringList{"f.ini:4: the sets a (line 1) and b both poll module 1 on COM1"};
        QTest::newRow("bad name, values and missing keys")
            << QByteArray("port = COM1\n[a b]\nport = COM1\nmodel = X\n[c]\naddress = 255\ninterval = 0.1\n[d]\nport = COM3\nmodel = K\nport = COM4\nnonsense\n")
            << QStringList{"f.ini:1: the key port stands before the first set's group",
                           "f.ini:2: 'a b' cannot name a set",
                           "f.ini:4: the model must be K or UE, not 'X'",
                           "f.ini:6: the address must be a whole number from 1 to 254, not '255'",
                           "f.ini:7: the interval must be a number of seconds from 0.2 to 3600, not '0.1'",
                           "f.ini:5: the set c has no port",
                           "f.ini:5: the set c has no model",
                           "f.ini:11: the key port is given twice in the set d (first on line 9)",
                           "f.ini:12: 'nonsense' is neither a group nor a key"};
        // Names that differ only in case or in '-' against '_' map to one id and clash.
        QTest::newRow("names of one id elsewhere")
            << QByteArray("[north-2]\nport = COM1\nmodel = K\n[North_2]\nport = COM2\nmodel = K\n")
            << QStringList{"f.ini:4: the sets north-2 (line 1) and North_2 would have one id elsewhere (north_2)"};
        // Control characters show as \x escapes, so a problem message prints as plain text.
        QTest::newRow("control characters escaped")
            << QByteArray("[a]\nport = COM1\nmodel = K\x1b" "[2J\n\x07" "bell = 1\n")
            << QStringList{"f.ini:3: the model must be K or UE, not 'K\\x1b[2J'",
                           "f.ini:4: unknown key '\\x07bell'"};
        // Only the prefix is checked, because the wording of the port problem is not fixed here.
        QTest::newRow("bad port") << QByteArray("[a]\nport = rtu-tcp://host\nmodel = K\n")
                                  << QStringList{"f.ini:2: "};
        // A file without sets gets a problem with no line number.
        QTest::newRow("no sets") << QByteArray("; nothing yet\n") << QStringList{"f.ini: no sets"};
    }
    void problemsWithLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QStringList problems;
        QVERIFY(!FleetFile::parse(text, "f.ini", &problems));
        QCOMPARE(problems.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(problems[i].startsWith(expected[i]), qPrintable(problems[i] + "  <>  " + expected[i]));
    }

    // A file of many problems shows the first twenty and how many more; one
    // that is not text, or too large, is refused whole.
    void manyProblemsAndFilesThatAreNoFleet()
    {
        QByteArray text = "[a]\nport = COM1\nmodel = K\n";
        for (int i = 0; i < 335; ++i)
            text += "nonsense\n";
        QStringList problems;
        QVERIFY(!FleetFile::parse(text, "f.ini", &problems));
        // The kMaxProblems shown plus one summary line; 335 - 20 = 315 left over means twenty are
        // shown.
        QCOMPARE(problems.size(), FleetFile::kMaxProblems + 1);
        QCOMPARE(problems.last(), "f.ini: 315 more problems not shown");

        problems.clear();
        // The length 24 is given so the NUL inside the text is kept, because building from a plain
        // C string would stop at it.
        QVERIFY(!FleetFile::parse(QByteArray("[a]\nport = COM1\0\nmodel = K\n", 24), "f.ini", &problems));
        QCOMPARE(problems, QStringList{"f.ini: is not a text file (it holds NUL bytes)"});

        QTemporaryDir dir;
        const QString big = dir.filePath("big.ini");
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A single byte over kMaxBytes is enough to refuse the file.
        QVERIFY(f.resize(FleetFile::kMaxBytes + 1));
        f.close();
        problems.clear();
        QVERIFY(!FleetFile::read(big, &problems));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains("a fleet file has at most 1048576"), qPrintable(problems[0]));
        problems.clear();
        // A folder path is refused as not a regular file.
        QVERIFY(!FleetFile::read(dir.path(), &problems));
        QVERIFY2(problems.value(0).contains("not a regular file"), qPrintable(problems.value(0)));
    }

    void unreadableFile()
    {
        QStringList problems;
        QVERIFY(!FleetFile::read("/nonexistent/fleet.ini", &problems));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0].startsWith("/nonexistent/fleet.ini: cannot read the fleet file"));
    }
};

QTEST_GUILESS_MAIN(TstFleetFile)
#include "tst_fleet_file.moc"
