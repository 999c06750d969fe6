// The COMn port table, entry texts and the reasons a port cannot be opened.
#include "core/files/settings_file.h"
#include "core/link/line_writes.h"
#include "core/link/port_table.h"

#include <QFile>
#include <QSettings>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace qdx;

namespace {

// A pseudo-terminal whose slave side stands in for a serial device.
struct Pty
{
    // Master descriptor; it stays -1 when posix_openpt fails.
    int master = -1;
    // Path of the slave side; it is left empty if any opening step fails, and the tests check for
    // that before using it.
    QString slave;
    Pty()
    {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal;
        // grantpt and unlockpt must both succeed before ptsname gives a slave that can be opened.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty()
    {
        // Closing the master ends the pseudo-terminal, so each Pty must outlive every use of its
        // slave path.
        if (master >= 0)
            ::close(master);
    }
};

} // namespace

using Ports = QMap<int, QString>; // a test column type without a comma

class TstPortTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void precedence()
    {
        const QMap<int, QString> settings{{1, "/dev/fromSettings1"}, {2, "/dev/fromSettings2"}};
        // The environment value mixes ';' separators with blanks, a lower-case name, a number
        // beyond 16 and an entry with no '='.
        const PortTable t = PortTable::build(
            "COM1=/dev/pts/7; com3=/dev/ttyUSB1;COM17=/dev/x;junk",
            settings,
            {"/dev/ttyUSB1", "/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyS0"});
        QCOMPARE(t.device(1), QString("/dev/pts/7"));         // environment beats settings
        QCOMPARE(t.device(2), QString("/dev/fromSettings2")); // settings
        QCOMPARE(t.device(3), QString("/dev/ttyUSB1"));       // environment, lower case accepted
        // The rest in name order, skipping numbers taken and devices already named.
        QCOMPARE(t.device(4), QString("/dev/ttyACM0"));
        QCOMPARE(t.device(5), QString("/dev/ttyS0"));
        QCOMPARE(t.device(6), QString("/dev/ttyS1"));
        QVERIFY(!t.has(7));
        QVERIFY(!t.has(17));
        // The expected list reports "junk" before COM17, although "junk" comes later in the value.
        QCOMPARE(t.problems(), (QStringList{"QDXTOOL_PORTS: \"junk\" is not COMn=DEVICE; ignored",
                                            "QDXTOOL_PORTS: COM17 is not one of COM1 to COM16; ignored"}));
    }

    // Every entry that is ignored is told, once; the good ones around it hold.
    void malformedEntriesAreTold_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QString>("com2");
        // ':' in place of '=' makes the whole entry malformed, but the next entry still names
        // COM2.
        QTest::newRow("colon for equals") << "COM1:/dev/x;COM2=/dev/b"
                                          << QStringList{"QDXTOOL_PORTS: \"COM1:/dev/x\" is not COMn=DEVICE; ignored"}
                                          << "/dev/b";
        // COM0 and COM17 both fall outside 1 to 16, and each is told once, in the order written.
        QTest::newRow("number out of range") << "COM17=/dev/a;COM0=/dev/z;COM2=/dev/b"
                                             << QStringList{"QDXTOOL_PORTS: COM17 is not one of COM1 to COM16; ignored",
                                                            "QDXTOOL_PORTS: COM0 is not one of COM1 to COM16; ignored"}
                                             << "/dev/b";
        // An empty device leaves COM2 unusable rather than free, and device(2) gives an empty
        // string.
        QTest::newRow("no device") << "COM2="
                                   << QStringList{"QDXTOOL_PORTS: COM2 names no device; COM2 cannot be used until it does"}
                                   << "";
        // Names match in any case, so com2 repeats COM2, and the first device holds.
        QTest::newRow("named twice") << "COM2=/dev/b;com2=/dev/c"
                                     << QStringList{"QDXTOOL_PORTS: COM2 is named twice; /dev/b holds"} << "/dev/b";
        QTest::newRow("not a COM name") << "PORT2=/dev/c;COMx=/dev/d"
                                        << QStringList{"QDXTOOL_PORTS: \"PORT2=/dev/c\" is not COMn=DEVICE; ignored",
                                                       "QDXTOOL_PORTS: \"COMx=/dev/d\" is not COMn=DEVICE; ignored"}
                                        << "";
        // ',' separates entries just as ';' does, blanks around names and '=' are dropped, and a
        // trailing ';' adds neither an entry nor a problem.
        QTest::newRow("all good, blanks and commas") << " COM2 = /dev/b , COM3=/dev/c;" << QStringList{} << "/dev/b";
    }
    void malformedEntriesAreTold()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, problems);
        QFETCH(QString, com2);
        // With no settings and no system devices, only the environment value fills the table.
        const PortTable t = PortTable::build(value, {}, {});
        QCOMPARE(t.problems(), problems);
        QCOMPARE(t.device(2), com2);
    }

    void settingsGroup()
    {
        QTemporaryDir dir;
        QSettings s(dir.filePath("qdxtool.ini"), QSettings::IniFormat);
        // COM99 is out of range, and COM5 is also named in the environment.
        s.setValue("ports/COM2", "/dev/serial/by-id/usb-x");
        s.setValue("ports/COM99", "/dev/ignored");
        s.setValue("ports/COM5", "/dev/loses-to-the-environment");
        // The environment variable is set only around named() and removed at once, so it does not
        // reach other tests.
        qputenv("QDXTOOL_PORTS", "COM5=/dev/pts/9");
        // Only the named ports: the system is not asked.
        s.sync();
        const SettingsFile settings(s.fileName());
        // named() uses only the environment and settings, with no system devices, so devices()
        // holds exactly the two named numbers.
        const PortTable t = PortTable::named(&settings);
        qunsetenv("QDXTOOL_PORTS");
        QCOMPARE(t.devices(), (QMap<int, QString>{{2, "/dev/serial/by-id/usb-x"}, {5, "/dev/pts/9"}}));
        QVERIFY(t.isNamed(2) && t.isNamed(5));
        // Settings problems carry the file path followed by [ports] as their origin.
        QCOMPARE(t.problems(),
                 QStringList{s.fileName() + " [ports]: COM99 is not one of COM1 to COM16; ignored"});
    }

    // The settings file's mistakes are told as the environment's are: a
    // number named twice (the first holds) and a line that is no assignment.
    void settingsGroupProblems()
    {
        QTemporaryDir dir;
        const SettingsFile settings(dir.filePath("qdxtool.ini"));
        QFile f(settings.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is written as raw bytes because the duplicate COM3 key and the line with no '='
        // are what is under test.
        f.write("[ports]\nCOM3=/dev/first\nCOM3=/dev/second\nCOM4\n");
        f.close();
        const PortTable t = PortTable::named(&settings);
        QCOMPARE(t.device(3), QStringLiteral("/dev/first"));
        const QString origin = settings.path() + " [ports]";
        // The malformed COM4 line is expected before the duplicate COM3, although it follows it in
        // the file.
        QCOMPARE(t.problems(), (QStringList{origin + ": \"COM4\" is not COMn=DEVICE; ignored",
                                            origin + ": COM3 is named twice; /dev/first holds"}));
    }

    // The Ports dialog's save: a changed number is changed in its line, in its
    // own spelling; one named twice gets one line; a cleared one loses its
    // lines; everything else, comments and other groups included, stays.
    void settingsPortsSaved_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Ports>("ports");
        QTest::addColumn<QByteArray>("after");
        // Every row's file starts with a comment, another group and a comment inside [ports], all
        // of which must come out unchanged.
        const QByteArray head = "; site north\n[window]\nport=COM1\n[ports]\n; the gateway\n";
        // Saving the value a line already has leaves it byte for byte, without quotes; COM2 set to
        // empty, with no line of its own, adds nothing.
        QTest::newRow("unchanged, own spelling")
            << QByteArray(head + "com1=/dev/ttyUSB0\n") << QMap<int, QString>{{1, "/dev/ttyUSB0"}, {2, ""}}
            << QByteArray(head + "com1=/dev/ttyUSB0\n");
        // A changed value is written in quotes under the line's own key spelling com1, while COM2,
        // unchanged, keeps its line.
        QTest::newRow("changed")
            << QByteArray(head + "com1=/dev/ttyUSB0\nCOM2=/dev/x\n")
            << QMap<int, QString>{{1, "rtu-tcp://192.0.2.7:4001"}, {2, "/dev/x"}}
            << QByteArray(head + "com1=\"rtu-tcp://192.0.2.7:4001\"\nCOM2=/dev/x\n");
        QTest::newRow("cleared")
            << QByteArray(head + "COM1=/dev/ttyUSB0\nCOM2=/dev/x\n") << QMap<int, QString>{{1, ""}, {2, "/dev/x"}}
            << QByteArray(head + "COM2=/dev/x\n");
        // The two COM3 lines become one quoted line, placed directly under [ports] and ahead of
        // the comment.
        QTest::newRow("named twice becomes one line")
            << QByteArray(head + "COM3=/dev/first\nCOM3=/dev/second\n") << QMap<int, QString>{{3, "/dev/first"}}
            << QByteArray("; site north\n[window]\nport=COM1\n[ports]\nCOM3=\"/dev/first\"\n; the gateway\n");
        // A file without [ports] gets the group appended after a blank line.
        QTest::newRow("new group")
            << QByteArray("[window]\nport=COM1\n") << QMap<int, QString>{{16, "modbus-tcp://gw"}}
            << QByteArray("[window]\nport=COM1\n\n[ports]\nCOM16=\"modbus-tcp://gw\"\n");
    }
    void settingsPortsSaved()
    {
        QFETCH(QByteArray, before);
        QFETCH(Ports, ports);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const SettingsFile settings(dir.filePath("qdxtool.ini"));
        QFile f(settings.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        // saveSettingsPorts() reports success in ok and any failure message in error.
        const SettingsWriteResult saved = PortTable::saveSettingsPorts(settings, ports);
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), after);
        // What was saved is what the table now reads.
        QMap<int, QString> expected;
        // An empty value clears its entry, so the map read back holds only the non-empty values.
        for (auto it = ports.cbegin(); it != ports.cend(); ++it)
            if (!it.value().isEmpty())
                expected[it.key()] = it.value();
        QCOMPARE(PortTable::settingsPorts(settings), expected);
    }

    // Where a line's writes go and which modules it holds, beside its device;
    // the environment holds over the file, attribute by attribute.
    void lineAttributes()
    {
        QTemporaryDir dir;
        const SettingsFile settings(dir.filePath("qdxtool.ini"));
        QFile f(settings.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // COM2's module list mixes commas and blanks, COM3 lists a module beyond 254, and COM4's
        // writes value and COM5's speed attribute are not known.
        f.write("[ports]\nCOM2=rtu-tcp://10.20.0.7:4001\nCOM2.writes=module\nCOM2.modules=1, 2 5\n"
                "COM3=/dev/ttyUSB0\nCOM3.writes=module\nCOM3.modules=1,300\nCOM4.writes=everyone\n"
                "COM5.speed=9600\n");
        f.close();
        // The environment overrides only COM3's writes; COM3's device still comes from the file.
        qputenv("QDXTOOL_PORTS", "COM3.writes=broadcast");
        const PortTable t = PortTable::named(&settings);
        qunsetenv("QDXTOOL_PORTS");
        const LineWrites two = t.lineWrites(2);
        QCOMPARE(two.target, LineWrites::Target::Module);
        // "1, 2 5" reads as modules 1, 2 and 5, and their source names the [ports] group.
        QCOMPARE(two.modules, (QList<int>{1, 2, 5}));
        QVERIFY(two.modulesSource.endsWith("[ports]"));
        // lineWritesOf() finds the same attributes by the device text instead of by the number.
        QCOMPARE(t.lineWritesOf("rtu-tcp://10.20.0.7:4001").modules, two.modules);
        QCOMPARE(t.lineWrites(3).target, LineWrites::Target::Broadcast); // the environment's
        QVERIFY(t.lineWrites(3).modules.isEmpty());
        QCOMPARE(t.device(3), QString("/dev/ttyUSB0"));
        const QString origin = settings.path() + " [ports]";
        QCOMPARE(t.problems(),
                 (QStringList{origin + ": COM3.modules: \"300\" is no module address from 1 to 254; ignored",
                              origin + ": COM4.writes takes broadcast or module, not \"everyone\"; ignored",
                              origin + ": COM5.speed is not COMn, COMn.writes or COMn.modules; ignored"}));

        // The dialog's save: module is written, broadcast (the default) taken out.
        QVERIFY(PortTable::saveSettingsWrites(settings, {{2, LineWrites::Target::Broadcast},
                                                         {6, LineWrites::Target::Module},
                                                         {7, LineWrites::Target::Broadcast}})
                    .ok);
        // Broadcast for COM2 removes its writes line, broadcast for COM7 adds nothing, and COM6
        // gains module; COM3, absent from the map, keeps the module value in the file, because
        // settingsWrites() reads the file without the environment.
        QCOMPARE(PortTable::settingsWrites(settings),
                 (QMap<int, LineWrites::Target>{{3, LineWrites::Target::Module}, {6, LineWrites::Target::Module}}));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // COM2's modules line survives the removal of its writes line, and COM7 never appears in
        // the file.
        QVERIFY2(!text.contains("COM2.writes") && text.contains("COM2.modules=1, 2 5") && !text.contains("COM7"),
                 text.constData());
    }

    // Whether a write meant for a module may go to slave 0 on its line.
    void writesRefusedOnASharedLine_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("slave");
        // Target 0 is Broadcast and 1 is Module. On a broadcast line a write to module 2 is
        // refused when the line lists any other module: an empty list or {2} alone allows it,
        // while {1, 2} and {1} refuse it, all with slave 0.
        QTest::newRow("nothing known") << 0 << QList<int>{} << 2 << false << 0;
        QTest::newRow("alone on its line") << 0 << QList<int>{2} << 2 << false << 0;
        QTest::newRow("another module") << 0 << QList<int>{1, 2} << 2 << true << 0;
        QTest::newRow("the line lists only others") << 0 << QList<int>{1} << 2 << true << 0;
        // On a Module line the write to module 2 is allowed and goes to slave 2 rather than to
        // slave 0.
        QTest::newRow("writes to the module") << 1 << QList<int>{1, 2, 3} << 2 << false << 2;
    }
    void writesRefusedOnASharedLine()
    {
        QFETCH(int, target);
        QFETCH(QList<int>, modules);
        QFETCH(int, module);
        QFETCH(bool, refused);
        QFETCH(int, slave);
        LineWrites w;
        w.target = target ? LineWrites::Target::Module : LineWrites::Target::Broadcast;
        // "site.ini" is only the source text recorded with the modules.
        w.addModules(modules, "site.ini");
        QCOMPARE(w.refuses(module), refused);
        QCOMPARE(int(w.slaveFor(module)), slave);
    }

    void comNumbers()
    {
        // comNumber() needs the whole trimmed text to be COMn, in any case; anything else,
        // including a path that ends in COM3, gives 0.
        QCOMPARE(PortTable::comNumber("COM3"), 3);
        QCOMPARE(PortTable::comNumber(" com12 "), 12);
        QCOMPARE(PortTable::comNumber("/dev/ttyS0"), 0);
        QCOMPARE(PortTable::comNumber("COM"), 0);
        QCOMPARE(PortTable::comNumber("run/COM3"), 0);
    }

    void entryNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // numberOfEntry() is looser: it reads the digits after COM, skipping blanks and stopping
        // at the first non-digit, so COM3x gives 3 and COM 7 gives 7.
        QTest::newRow("COM1") << "COM1" << 1;
        QTest::newRow("COM12") << "COM12" << 12;
        QTest::newRow("COM3x") << "COM3x" << 3;
        QTest::newRow("no number") << "COM" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("spaces") << "COM 7" << 7;
    }
    void entryNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(PortTable::numberOfEntry(text), number);
    }

    void resolve()
    {
        PortTable t;
        // COMn names are looked up in any case and give an empty string when the number has no
        // device; any other text passes through as a device path.
        t.set(3, "/dev/ttyUSB0");
        QCOMPARE(t.resolve("COM3"), QString("/dev/ttyUSB0"));
        QCOMPARE(t.resolve("com3"), QString("/dev/ttyUSB0"));
        QCOMPARE(t.resolve("COM4"), QString());
        QCOMPARE(t.resolve("/dev/ttyACM1"), QString("/dev/ttyACM1"));
    }

    void reasons()
    {
        QTemporaryDir dir;
        // A missing path, a plain file and /dev/null must each get their own reason before a real
        // pseudo-terminal is tried.
        QCOMPARE(testOpen(dir.filePath("nothing")).error, PortError::Missing);
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QCOMPARE(testOpen(plain.fileName()).error, PortError::NotSerial);
        QCOMPARE(testOpen("/dev/null").error, PortError::NotSerial);

        Pty pty;
        // An empty slave means the pseudo-terminal could not be made, and the checks below would
        // then test an empty path.
        QVERIFY(!pty.slave.isEmpty());
        QCOMPARE(testOpen(pty.slave).error, PortError::None);

        // Held by another program.
        QSerialPort holder;
        holder.setPortName(pty.slave);
        // While this holder has the port open, testOpen() must report Busy, and once it is closed,
        // None again.
        QVERIFY(holder.open(QIODevice::ReadWrite));
        QCOMPARE(testOpen(pty.slave).error, PortError::Busy);
        holder.close();
        QCOMPARE(testOpen(pty.slave).error, PortError::None);
    }

    // Free and busy ports are listed; so is a port the user named, whatever its
    // state, so that no other port takes its place. A system device that is
    // gone is left out.
    void probeListsFreeBusyAndNamedPorts()
    {
        Pty a, b, c;
        // COM2 names a device that does not exist, COM1 and COM3 are set directly, and the system
        // devices take the next free numbers, 4 and 5.
        PortTable t = PortTable::build("COM2=/dev/qdx-no-such-device", {}, {});
        t.set(1, a.slave);
        t.set(3, b.slave);
        t.addSystemDevices({c.slave, "/dev/qdx-gone-system-device"});
        QCOMPARE(t.device(4), c.slave);
        QCOMPARE(t.device(5), QString("/dev/qdx-gone-system-device"));
        QSerialPort holder;
        holder.setPortName(b.slave);
        // Holding b's slave makes COM3 busy during the probe.
        QVERIFY(holder.open(QIODevice::ReadWrite));
        const auto found = ProbePorts(t);
        // Four entries, not five: the gone system device at COM5 is dropped, while the named but
        // missing COM2 stays listed so no other port takes its number.
        QCOMPARE(found.size(), 4);
        QCOMPARE(found[0].number, 1);
        QCOMPARE(portStateText(found[0].status), QString("free"));
        QCOMPARE(found[1].number, 2);
        QCOMPARE(found[1].device, QString("/dev/qdx-no-such-device"));
        QCOMPARE(portStateText(found[1].status), QString("missing"));
        QCOMPARE(found[2].number, 3);
        QVERIFY(found[2].busy);
        QCOMPARE(portStateText(found[2].status), QString("busy"));
        QCOMPARE(found[3].number, 4);
    }

    // A symbolic link and its target are one port: held under one name, the
    // port is busy under the other.
    void oneLockForALinkAndItsTarget()
    {
        Pty pty;
        QTemporaryDir dir;
        const QString link = dir.filePath("controller");
        QVERIFY(QFile::link(pty.slave, link));
        // openablePath() follows the link to the pseudo-terminal's own path.
        QCOMPARE(openablePath(link), pty.slave);
        // Each pass holds the port under one name and tries the other; the holder closes at the
        // end of the pass, so the second pass starts free.
        for (const auto &[held, tried] : {std::pair{link, pty.slave}, std::pair{pty.slave, link}}) {
            QSerialPort holder;
            holder.setPortName(openablePath(held));
            QVERIFY(holder.open(QIODevice::ReadWrite));
            QCOMPARE(testOpen(tried).error, PortError::Busy);
        }
    }

    // Start-up selects the port of the last run when it is still listed, found
    // by its device whatever number it has now; otherwise the first entry.
    void startupEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("selected");
        QTest::newRow("nothing remembered") << "" << "" << 0;
        QTest::newRow("still listed") << "COM3" << "/dev/ttyUSB0" << 1;
        QTest::newRow("listed under a new number") << "COM2" << "/dev/ttyUSB1" << 2;
        QTest::newRow("number taken by another device") << "COM3" << "/dev/ttyACM0" << 0;
        QTest::newRow("gone") << "COM7" << "/dev/ttyUSB7" << 0;
        QTest::newRow("entry without device") << "COM4" << "" << 2;
        QTest::newRow("entry not listed") << "COM9" << "" << 0;
        QTest::newRow("listed but missing") << "COM5" << "/dev/ttyUSB5" << 0;
    }

    void startupEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, device);
        QFETCH(int, selected);
        // COM5 is named in the port table but its device is gone.
        const QList<ProbedPort> ports{{1, "/dev/ttyS0", false, {}},
                                      {3, "/dev/ttyUSB0", false, {}},
                                      {4, "/dev/ttyUSB1", true, {PortError::Busy, {}}},
                                      {5, "/dev/ttyUSB5", false, {PortError::Missing, {}}}};
        // The result is an index into ports: 0 is COM1, 1 is COM3, 2 is the busy COM4 and 3 is the
        // missing COM5. A matching device wins over the number (COM2 with /dev/ttyUSB1 gives 2), a
        // number whose device differs gives 0, an entry with no device is matched by number (COM4
        // gives 2), and a missing port gives 0.
        QCOMPARE(startupPortEntry(ports, entry, device), selected);
        // An empty list has no entry to select, which gives -1.
        QCOMPARE(startupPortEntry({}, entry, device), -1);
    }

    void messages()
    {
        // The busy message names the port, its device and another program as the holder.
        const QString busy = describePortError("COM3", "/dev/ttyUSB1", {PortError::Busy, {}});
        QVERIFY(busy.contains("COM3"));
        QVERIFY(busy.contains("/dev/ttyUSB1"));
        QVERIFY(busy.contains("another program"));
        // With a group known, the message suggests joining that group; with only the owner known,
        // it says only that owner can open the port.
        PortStatus denied(PortError::PermissionDenied);
        denied.group = "uucp";
        QCOMPARE(describePortError("COM1", "/dev/ttyS0", denied),
                 QString("COM1 (/dev/ttyS0): permission denied; add your user to the uucp group "
                         "(sudo usermod -aG uucp $USER) and log in again"));
        denied.group.clear();
        denied.owner = "root";
        QCOMPARE(describePortError("COM1", "/dev/ttyS0", denied),
                 QString("COM1 (/dev/ttyS0): permission denied; only root can open it"));
    }
};

QTEST_GUILESS_MAIN(TstPortTable)
#include "tst_port_table.moc"
