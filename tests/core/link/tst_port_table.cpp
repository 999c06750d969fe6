// The COMn port table, entry texts and the reasons a port cannot be opened.
#include "core/link/port_table.h"

#include <QFile>
#include <QSettings>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace qdx;

namespace {

// A pseudo-terminal whose slave side stands in for a serial device.
struct Pty
{
    int master = -1;
    QString slave;
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
};

} // namespace

class TstPortTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void precedence()
    {
        const QMap<int, QString> settings{{1, "/dev/fromSettings1"}, {2, "/dev/fromSettings2"}};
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
    }

    void settingsGroup()
    {
        QTemporaryDir dir;
        QSettings s(dir.filePath("qdxtool.ini"), QSettings::IniFormat);
        s.setValue("ports/COM2", "/dev/serial/by-id/usb-x");
        s.setValue("ports/COM99", "/dev/ignored");
        qputenv("QDXTOOL_PORTS", "COM5=/dev/pts/9");
        const PortTable t = PortTable::discover(&s);
        qunsetenv("QDXTOOL_PORTS");
        QCOMPARE(t.device(2), QString("/dev/serial/by-id/usb-x"));
        QCOMPARE(t.device(5), QString("/dev/pts/9"));
    }

    void entryNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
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
        t.set(3, "/dev/ttyUSB0");
        QCOMPARE(t.resolve("COM3"), QString("/dev/ttyUSB0"));
        QCOMPARE(t.resolve("com3"), QString("/dev/ttyUSB0"));
        QCOMPARE(t.resolve("COM4"), QString());
        QCOMPARE(t.resolve("/dev/ttyACM1"), QString("/dev/ttyACM1"));
    }

    void reasons()
    {
        QTemporaryDir dir;
        QCOMPARE(testOpen(dir.filePath("nothing")).error, PortError::Missing);
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QCOMPARE(testOpen(plain.fileName()).error, PortError::NotSerial);
        QCOMPARE(testOpen("/dev/null").error, PortError::NotSerial);

        Pty pty;
        QVERIFY(!pty.slave.isEmpty());
        QCOMPARE(testOpen(pty.slave).error, PortError::None);

        // Held by another program.
        QSerialPort holder;
        holder.setPortName(pty.slave);
        QVERIFY(holder.open(QIODevice::ReadWrite));
        QCOMPARE(testOpen(pty.slave).error, PortError::Busy);
        holder.close();
        QCOMPARE(testOpen(pty.slave).error, PortError::None);
    }

    void probeListsPresentAndBusyPorts()
    {
        Pty a, b, c;
        PortTable t;
        t.set(1, a.slave);
        t.set(2, "/dev/qdx-no-such-device");
        t.set(3, b.slave);
        t.set(4, c.slave);
        QSerialPort holder;
        holder.setPortName(b.slave);
        QVERIFY(holder.open(QIODevice::ReadWrite));
        const auto found = ProbePorts(t);
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0].number, 1);
        QVERIFY(!found[0].busy);
        QCOMPARE(found[1].number, 3);
        QVERIFY(found[1].busy);
        QCOMPARE(found[2].number, 4);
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
    }

    void startupEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, device);
        QFETCH(int, selected);
        const QList<ProbedPort> ports{{1, "/dev/ttyS0", false}, {3, "/dev/ttyUSB0", false}, {4, "/dev/ttyUSB1", true}};
        QCOMPARE(startupPortEntry(ports, entry, device), selected);
        QCOMPARE(startupPortEntry({}, entry, device), -1);
    }

    void messages()
    {
        const QString busy = describePortError("COM3", "/dev/ttyUSB1", {PortError::Busy, {}});
        QVERIFY(busy.contains("COM3"));
        QVERIFY(busy.contains("/dev/ttyUSB1"));
        QVERIFY(busy.contains("another program"));
        QVERIFY(describePortError("COM1", "/dev/ttyS0", {PortError::PermissionDenied, {}}).contains("dialout"));
    }
};

QTEST_GUILESS_MAIN(TstPortTable)
#include "tst_port_table.moc"
