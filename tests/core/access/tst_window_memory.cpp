// The main window's size, position and port, kept in qdxtool.ini between runs.
#include "core/access/access_store.h"
#include "core/access/window_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a failed read shows
// up in the failure message rather than passing as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Replaces the whole file with the given bytes; the size comparison catches a short write.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contents), contents.size());
}

} // namespace

class TestWindowMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsTheRestOfTheFile();
    void damagedEntriesRememberNothing_data();
    void damagedEntriesRememberNothing();
    void unusableFileIsLeftAlone();
};

// Geometry and port land in [window]; the ports table, the password hashes and
// the user's comments stay byte for byte, and Qt's own reader agrees.
void TestWindowMemory::roundTripKeepsTheRestOfTheFile()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    WindowMemory memory(store);
    // With no settings file yet, geometry and port both start empty.
    QVERIFY(memory.geometry().isEmpty());
    QVERIFY(memory.port().entry.isEmpty());

    // CRLF endings, a leading comment and other groups surround [window] so that any rewrite of
    // them shows as a byte difference; [window] starts with a stale port that the saves must
    // replace.
    const QByteArray head = "; site laptop\r\n[ports]\r\nCOM2=/dev/ttyUSB0\r\n\r\n";
    const QByteArray tail = "\r\n[access]\r\nlevel4=\"x\"\r\n";
    writeFile(store.settingsPath(), head + "[window]\r\nport=\"COM9\"" + tail);

    QByteArray geometry(66, '\0');
    for (int i = 0; i < geometry.size(); ++i)
        geometry[i] = char(i * 37); // every byte value a blob may hold, '=' and quotes included
    QVERIFY(memory.saveGeometry(geometry).ok);
    QVERIFY(memory.savePort({QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0")}).ok);
    // The second port save replaces the first, so the file must end with a single port= line
    // naming COM3.
    QVERIFY(memory.savePort({QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB1")}).ok);

    QCOMPARE(memory.geometry(), geometry);
    QCOMPARE(memory.port().entry, QStringLiteral("COM3"));
    QCOMPARE(memory.port().device, QStringLiteral("/dev/ttyUSB1"));
    const QByteArray text = readFile(store.settingsPath());
    // The port is expected quoted and first in [window], directly after the untouched head.
    QVERIFY2(text.startsWith(head + "[window]\r\nport=\"COM3\"\r\n"), text.constData());
    QVERIFY2(text.endsWith(tail), text.constData());
    QCOMPARE(text.count("port="), 1);
    // Qt's own reader must accept the rewritten file, including the device saved alongside the
    // port.
    QSettings ini(store.settingsPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("window/device").toString(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(ini.value("ports/COM2").toString(), QStringLiteral("/dev/ttyUSB0"));
}

void TestWindowMemory::damagedEntriesRememberNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("port");
    // Each row is a damaged settings file and the port it should still yield; bad geometry is
    // dropped on its own, so an intact port line beside it is still read.
    QTest::newRow("no group") << QByteArray("[ports]\nCOM1=/dev/ttyS0\n") << "";
    QTest::newRow("not base64") << QByteArray("[window]\ngeometry=\"#!?\"\nport=COM4\n") << "COM4";
    QTest::newRow("open quote") << QByteArray("[window]\ngeometry=\"AAAA\nport=COM4\n") << "COM4";
    QTest::newRow("stray line") << QByteArray("[window]\ngeometry=AAAA\nrubbish\n") << "";
}

void TestWindowMemory::damagedEntriesRememberNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, port);
    QTemporaryDir dir;
    AccessStore store(dir.path());
    writeFile(store.settingsPath(), file);
    WindowMemory memory(store);
    // Geometry must come back empty in every row, whichever way its entry is damaged.
    QVERIFY(memory.geometry().isEmpty());
    QCOMPARE(memory.port().entry, port);
}

// A settings file that cannot be read is never overwritten with a guess: the
// save says it failed.
void TestWindowMemory::unusableFileIsLeftAlone()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    // A directory sits where the settings file belongs, so the file can be neither read nor
    // written.
    QVERIFY(QDir(dir.path()).mkdir(AccessStore::kSettingsName));
    WindowMemory memory(store);
    const SettingsWriteResult saved = memory.savePort({QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")});
    QVERIFY(!saved.ok);
    QVERIFY(!saved.error.isEmpty());
    // The failed save must leave that directory in place and remember no port.
    QVERIFY(QFileInfo(store.settingsPath()).isDir());
    QVERIFY(memory.port().entry.isEmpty());
}

QTEST_GUILESS_MAIN(TestWindowMemory)
#include "tst_window_memory.moc"
