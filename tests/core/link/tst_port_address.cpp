// Network forms of a port: how they are read, how the port table takes them,
// how their troubles are told, and the link settings that go with them.
#include "core/files/settings_file.h"
#include "core/link/link_settings.h"
#include "core/link/port_address.h"
#include "core/link/port_table.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;

class TstPortAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        const int serial = int(PortAddress::Kind::Serial);
        const int rtu = int(PortAddress::Kind::RtuTcp);
        const int mb = int(PortAddress::Kind::ModbusTcp);
        // A name with no scheme is taken as a serial device path, relative or not, with an empty
        // host and port 0.
        QTest::newRow("device") << "/dev/ttyUSB0" << serial << "" << 0 << "/dev/ttyUSB0";
        QTest::newRow("relative device") << "run/sim" << serial << "" << 0 << "run/sim";
        QTest::newRow("rtu-tcp") << "rtu-tcp://192.0.2.7:4001" << rtu << "192.0.2.7" << 4001
                                 << "rtu-tcp://192.0.2.7:4001";
        // The scheme is matched in any case and written back in lower case by text(), while the
        // host keeps its own spelling.
        QTest::newRow("scheme in capitals") << "RTU-TCP://gw-3.site.example:4001" << rtu << "gw-3.site.example"
                                            << 4001 << "rtu-tcp://gw-3.site.example:4001";
        // A modbus-tcp name with no port gets 502, and text() then spells that port out.
        QTest::newRow("modbus-tcp default port") << "modbus-tcp://10.1.2.3" << mb << "10.1.2.3" << 502
                                                 << "modbus-tcp://10.1.2.3:502";
        // A single trailing slash after the port is accepted and dropped from text().
        QTest::newRow("modbus-tcp with port") << "modbus-tcp://localhost:1502/" << mb << "localhost" << 1502
                                              << "modbus-tcp://localhost:1502";
        // An IPv6 host is stored without its brackets, and text() puts them back.
        QTest::newRow("IPv6") << "modbus-tcp://[::1]:5020" << mb << "::1" << 5020 << "modbus-tcp://[::1]:5020";
        QTest::newRow("IPv6 default port") << "modbus-tcp://[fe80::1]" << mb << "fe80::1" << 502
                                           << "modbus-tcp://[fe80::1]:502";
        // Blanks around the whole name are trimmed before parsing.
        QTest::newRow("blanks around") << "  rtu-tcp://gw:7000 " << rtu << "gw" << 7000 << "rtu-tcp://gw:7000";
    }
    void goodForms()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, text);
        QString why;
        // parse() gives an empty result on failure and writes the reason through the pointer;
        // QVERIFY2 shows that reason if a good form is refused.
        const auto a = PortAddress::parse(name, &why);
        QVERIFY2(a, qPrintable(why));
        QCOMPARE(int(a->kind), kind);
        QCOMPARE(a->host, host);
        QCOMPARE(int(a->port), port);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->isNetwork(), kind != int(PortAddress::Kind::Serial));
    }

    void badForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        // rtu-tcp has no default port, unlike modbus-tcp, so leaving the port out is an error.
        QTest::newRow("no port for rtu-tcp")
            << "rtu-tcp://gw" << "rtu-tcp://gw needs the gateway's port: rtu-tcp://HOST:PORT";
        QTest::newRow("unknown scheme")
            << "tcp://gw:502"
            << "tcp://gw:502: tcp:// is no kind of port; write rtu-tcp://HOST:PORT or modbus-tcp://HOST[:PORT]";
        // The port must be plain digits with a value from 1 to 65535: 0, 65536, an empty port and
        // a leading + are all refused, with the text after the colon quoted.
        QTest::newRow("port 0") << "modbus-tcp://gw:0"
                                << "modbus-tcp://gw:0: the port must be a number from 1 to 65535, not \"0\"";
        QTest::newRow("port too big") << "rtu-tcp://gw:65536"
                                      << "rtu-tcp://gw:65536: the port must be a number from 1 to 65535, not \"65536\"";
        QTest::newRow("empty port") << "rtu-tcp://gw:"
                                    << "rtu-tcp://gw:: the port must be a number from 1 to 65535, not \"\"";
        QTest::newRow("signed port") << "rtu-tcp://gw:+40"
                                     << "rtu-tcp://gw:+40: the port must be a number from 1 to 65535, not \"+40\"";
        QTest::newRow("no host") << "modbus-tcp://:502" << "modbus-tcp://:502 names no host";
        // Unbracketed colons, a bracketed name that is no address, and a user part before @ all
        // fail as a host, with the same hint about brackets.
        QTest::newRow("IPv6 without brackets")
            << "modbus-tcp://::1" << "modbus-tcp://::1: \"::1\" is no host name or address (an IPv6 address goes in brackets: [::1])";
        QTest::newRow("bracketed name")
            << "modbus-tcp://[gw]:502" << "modbus-tcp://[gw]:502: \"gw\" is no host name or address (an IPv6 address goes in brackets: [::1])";
        // Unlike the lone trailing slash accepted above, a path after the port is refused.
        QTest::newRow("a path after") << "rtu-tcp://gw:4001/x" << "rtu-tcp://gw:4001/x: nothing may follow the port";
        QTest::newRow("user part") << "rtu-tcp://me@gw:4001"
                                   << "rtu-tcp://me@gw:4001: \"me@gw\" is no host name or address (an IPv6 address goes in brackets: [::1])";
    }
    void badForms()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        QString said;
        // Each expected message starts with the name as given.
        QVERIFY(!PortAddress::parse(name, &said));
        QCOMPARE(said, why);
        // isNetworkName() still holds for each name that failed to parse, so these names stay
        // apart from device paths.
        QVERIFY(PortAddress::isNetworkName(name));
    }

    // Gateways take COM numbers like devices; a malformed address is told and
    // left out, and never passes for a device path.
    void portTableTakesNetworkPorts()
    {
        // The arguments are the environment value, the settings map and the system devices: COM1
        // and COM2 come from the environment, COM3 and COM4 from settings; COM2 lacks its port and
        // COM4 has an unknown scheme.
        const PortTable t = PortTable::build("COM1=rtu-tcp://192.0.2.7:4001;COM2=rtu-tcp://gw",
                                             {{3, "modbus-tcp://10.0.0.9"}, {4, "ftp://x"}}, {"/dev/ttyS0"});
        QCOMPARE(t.device(1), QString("rtu-tcp://192.0.2.7:4001"));
        QCOMPARE(t.device(3), QString("modbus-tcp://10.0.0.9"));
        QVERIFY(t.isNamed(1) && t.isNamed(3));
        // A number whose entry cannot be used stays unusable: the system's
        // devices take only the numbers nobody named.
        QVERIFY(!t.has(2) && !t.has(4));
        // COM1 to COM4 are all named, usable or not, so the only system device takes COM5.
        QCOMPARE(t.device(5), QString("/dev/ttyS0"));
        // unusable() gives the full message for a number, while unusableEntry() gives the entry's
        // text as written.
        QCOMPARE(t.unusable(2), QString("QDXTOOL_PORTS: COM2: rtu-tcp://gw needs the gateway's port: "
                                        "rtu-tcp://HOST:PORT; COM2 cannot be used until its entry is mended"));
        QCOMPARE(t.unusableEntry(4), QString("ftp://x"));
        // Environment problems come first, with the origin QDXTOOL_PORTS; settings problems follow
        // with the origin [ports].
        QCOMPARE(t.problems(),
                 QStringList({t.unusable(2),
                              "[ports]: COM4: ftp://x: ftp:// is no kind of port; write rtu-tcp://HOST:PORT or "
                              "modbus-tcp://HOST[:PORT]; COM4 cannot be used until its entry is mended"}));
        // An unusable number resolves to an empty string, while a network address given directly
        // passes through as it stands.
        QCOMPARE(t.resolve("com2"), QString());
        QCOMPARE(t.resolve("com3"), QString("modbus-tcp://10.0.0.9"));
        QCOMPARE(t.resolve("rtu-tcp://h:1"), QString("rtu-tcp://h:1"));

        // The list names a network port without connecting to it.
        const QList<ProbedPort> listed = ProbePorts(PortTable::build("COM5=modbus-tcp://192.0.2.7", {}, {}));
        // The single entry's status is NotChecked, which portStateText() shows as "not checked".
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].status.error, PortError::NotChecked);
        QCOMPARE(portStateText(listed[0].device, listed[0].status), QString("not checked"));
    }

    void networkTroubleIsToldWithTheAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("state");
        // Network messages name host:port rather than the whole address with its scheme, and a
        // state word can be shared: Unreachable and ConnectTimeout both show "unreachable".
        QTest::newRow("refused") << "COM3" << "rtu-tcp://192.0.2.7:4001" << int(PortError::Refused)
                                 << "COM3: 192.0.2.7:4001 refused the connection" << "refused";
        // When the name is the address itself, it is not repeated as a prefix, and the default
        // port 502 is filled in.
        QTest::newRow("no route, named by address")
            << "modbus-tcp://192.0.2.7" << "modbus-tcp://192.0.2.7" << int(PortError::Unreachable)
            << "no route to 192.0.2.7:502" << "unreachable";
        // The bracketed IPv6 form is kept in the message, and waitedSeconds, set to 2.5 below,
        // gives the time waited.
        QTest::newRow("time-out") << "COM1" << "modbus-tcp://[::1]:1502" << int(PortError::ConnectTimeout)
                                  << "COM1: [::1]:1502 did not take the connection within 2.5 s" << "unreachable";
        QTest::newRow("unknown host") << "COM2" << "rtu-tcp://gw.invalid:4001" << int(PortError::UnknownHost)
                                      << "COM2: gw.invalid:4001: no such host" << "unknown host";
        QTest::newRow("reachable") << "COM2" << "rtu-tcp://gw:4001" << int(PortError::None)
                                   << "COM2: gw:4001 takes connections" << "reachable";
        // A serial device keeps the serial wording: its path in parentheses after the name, and
        // "free" as its state.
        QTest::newRow("a serial port keeps its words") << "COM2" << "/dev/ttyUSB0" << int(PortError::None)
                                                       << "COM2 (/dev/ttyUSB0) is open" << "free";
    }
    void networkTroubleIsToldWithTheAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(int, error);
        QFETCH(QString, text);
        QFETCH(QString, state);
        // waitedSeconds is set for every row, but among these rows only the time-out message shows
        // it.
        PortStatus status{PortError(error)};
        status.waitedSeconds = 2.5;
        QCOMPARE(describePortError(name, device, status), text);
        QCOMPARE(portStateText(device, status), state);
    }

    void connectTimeoutSetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("problem");
        // With no key written, the time-out is 3 seconds and there is no problem.
        QTest::newRow("none") << QString() << 3.0 << false;
        QTest::newRow("whole") << "5" << 5.0 << false;
        QTest::newRow("decimal") << "0.25" << 0.25 << false;
        // Values out of range, or that are not numbers, fall back to the 3-second default and give
        // exactly one problem, which quotes the key and the value as written.
        QTest::newRow("too short") << "0.05" << 3.0 << true;
        QTest::newRow("too long") << "61" << 3.0 << true;
        QTest::newRow("words") << "soon" << 3.0 << true;
    }
    void connectTimeoutSetting()
    {
        QFETCH(QString, value);
        QFETCH(double, seconds);
        QFETCH(bool, problem);
        QTemporaryDir dir;
        QSettings ini(dir.filePath("qdxtool.ini"), QSettings::IniFormat);
        // A null QString marks the row with no setting, so the key is left out of the file rather
        // than written empty.
        if (!value.isNull())
            ini.setValue("link/connect-timeout", value);
        // sync() puts the values on disk before SettingsFile reads the same path.
        ini.sync();
        const SettingsFile settings(ini.fileName());
        const LinkSettings s = LinkSettings::read(&settings);
        QCOMPARE(s.connectTimeoutSeconds, seconds);
        QCOMPARE(s.problems.size(), problem ? 1 : 0);
        if (problem)
            QVERIFY2(s.problems[0].contains("[link] connect-timeout: \"" + value + "\""), qPrintable(s.problems[0]));
    }
};

QTEST_GUILESS_MAIN(TstPortAddress)
#include "tst_port_address.moc"
