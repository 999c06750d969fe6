/*
 * Tests how the program folder is chosen and how the settings file in it is read and rewritten.
 * ProgramFolder picks the folder and gives the settings file's path, SettingsFile reads groups and
 * single values from it, and WindowMemory and LoginMemory each rewrite only their own group,
 * [window] or [login]. Every test works in a fresh QTemporaryDir, writes raw bytes with writeFile,
 * and checks the result byte for byte as well as through QSettings. A folder placed under the
 * settings file's name stands for a file that cannot be read: reads report an error, and saves
 * fail without replacing it.
 */
#include "core/files/program_folder.h"
#include "core/files/settings_file.h"
#include "core/files/login_memory.h"
#include "core/files/window_memory.h"
#include "tests/support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;
using qdx::test::readFile;
using qdx::test::writeFile;

// The program folder and the settings file that every program uses.
class TstSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs the slots in the order they are declared here, not in the order of the
    // definitions below.
    void programFolderRule_data();
    void programFolderRule();
    void groupEntries();
    void windowMemoryKeepsTheRestOfTheSettings();
    void damagedWindowMemoryRemembersNothing_data();
    void damagedWindowMemoryRemembersNothing();
    void unusableSettingsAreNotOverwrittenByTheWindow();
    void loginPreselection_data();
    void loginPreselection();
    void loginMemoryKeepsTheRestOfTheSettings();
};

// A group's keys come in the file's order, repeated ones included, so that a
// caller can tell a key named twice; lines that are no key are named, not
// dropped in silence.
void TstSettingsFile::groupEntries()
{
    QTemporaryDir dir;
    const SettingsFile settings(ProgramFolder(dir.path()).settings().path());
    QVERIFY(settings.entries("ports").keys.isEmpty());
    // A missing file is a normal first start, so it gives no keys and no error.
    QVERIFY(settings.entries("ports").error.isEmpty()); // no file: nothing named

    // The text has CRLF line ends. The [ports] group appears twice with [window] between the two
    // parts, one value is quoted and holds a space, one line has no '=', and one quote is never
    // closed.
    writeFile(settings.path(), "[ports]\r\nCOM2=/dev/a\r\n; comment\r\nCOM7\r\n[window]\r\nport=COM9\r\n"
                               "[ports]\r\nCOM2 = \"/dev/b c\"\r\nCOM3=\"open\r\n");
    const SettingsFile::Entries e = settings.entries("ports");
    // Spaces around '=' and the quotes are removed, so COM2 = "/dev/b c" gives /dev/b c, and the
    // second [ports] part adds to the first.
    QCOMPARE(e.keys, (QList<std::pair<QString, QString>>{{"COM2", "/dev/a"}, {"COM2", "/dev/b c"}}));
    // Bad lines are kept as written, open quote included, while the comment line is skipped.
    QCOMPARE(e.malformed, (QStringList{"COM7", "COM3=\"open"}));
    QCOMPARE(settings.value("window", "port"), std::optional<QString>("COM9"));

    QVERIFY(QFile::remove(settings.path()));
    QVERIFY(QDir(dir.path()).mkdir(ProgramFolder::kSettingsName));
    // With a folder in the file's place, entries reports an error rather than an empty group.
    QVERIFY(!settings.entries("ports").error.isEmpty());
}

void TstSettingsFile::programFolderRule_data()
{
    // rule() is given the home folder and the executable folder, each empty when it does not
    // apply, and the data folder; the expected column names the subfolder that should win.
    QTest::addColumn<bool>("home");
    QTest::addColumn<bool>("passwordFileBesideProgram");
    QTest::addColumn<bool>("executableFolderCounts");
    QTest::addColumn<QString>("expected");
    // A home folder wins even when a portable copy is present.
    QTest::newRow("QDXTOOL_HOME first") << true << true << true << "home";
    QTest::newRow("a portable copy") << false << true << true << "exe";
    QTest::newRow("a writable folder alone is not one") << false << false << true << "data";
    // executableFolderCounts false passes an empty path, so pw.dat beside the program is ignored.
    QTest::newRow("the build tree is not one") << false << true << false << "data";
}

void TstSettingsFile::programFolderRule()
{
    QFETCH(bool, home);
    QFETCH(bool, passwordFileBesideProgram);
    QFETCH(bool, executableFolderCounts);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString exe = dir.filePath("exe");
    QVERIFY(QDir().mkpath(exe));
    // pw.dat beside the program is what makes it count as a portable copy.
    if (passwordFileBesideProgram)
        writeFile(exe + "/pw.dat", "");
    const QString folder = ProgramFolder::rule(home ? dir.filePath("home") : QString(),
                                                      executableFolderCounts ? exe : QString(), dir.filePath("data"));
    QCOMPARE(folder, dir.filePath(expected));
}

// Geometry and port land in [window]; the ports table, the password hashes and
// the user's comments stay byte for byte, and Qt's own reader agrees.
void TstSettingsFile::windowMemoryKeepsTheRestOfTheSettings()
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    WindowMemory memory(folder.settings());
    QVERIFY(memory.geometry().isEmpty());
    // Before any file exists, nothing is remembered.
    QVERIFY(memory.port().entry.isEmpty());

    const QByteArray head = "; site laptop\r\n[ports]\r\nCOM2=/dev/ttyUSB0\r\n\r\n";
    const QByteArray tail = "\r\n[access]\r\nlevel4=\"x\"\r\n";
    writeFile(folder.settings().path(), head + "[window]\r\nport=\"COM9\"" + tail);

    // char(i * 37) wraps modulo 256: i = 7 gives 259, which is stored as 3.
    QByteArray geometry(66, '\0');
    for (int i = 0; i < geometry.size(); ++i)
        geometry[i] = char(i * 37); // every byte value a blob may hold, '=' and quotes included
    QVERIFY(memory.saveGeometry(geometry).ok);
    // The second port save replaces the first in place, which the count of "port=" below confirms.
    QVERIFY(memory.savePort({QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0")}).ok);
    QVERIFY(memory.savePort({QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB1")}).ok);

    QCOMPARE(memory.geometry(), geometry);
    QCOMPARE(memory.port().entry, QStringLiteral("COM3"));
    QCOMPARE(memory.port().device, QStringLiteral("/dev/ttyUSB1"));
    const QByteArray text = readFile(folder.settings().path());
    // The port is written quoted, right after the [window] header, and the head stays unchanged
    // before it.
    QVERIFY2(text.startsWith(head + "[window]\r\nport=\"COM3\"\r\n"), text.constData());
    QVERIFY2(text.endsWith(tail), text.constData());
    QCOMPARE(text.count("port="), 1);
    // QSettings reads the device from [window], which shows the port save also writes a device
    // key, and [ports] still reads as it was written.
    QSettings ini(folder.settings().path(), QSettings::IniFormat);
    QCOMPARE(ini.value("window/device").toString(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(ini.value("ports/COM2").toString(), QStringLiteral("/dev/ttyUSB0"));
}

void TstSettingsFile::damagedWindowMemoryRemembersNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    // The port column is what port() must still return after the geometry is lost.
    QTest::addColumn<QString>("port");
    QTest::newRow("no group") << QByteArray("[ports]\nCOM1=/dev/ttyS0\n") << "";
    // A geometry that is not base64 is dropped, but the port in the same group is still read.
    QTest::newRow("not base64") << QByteArray("[window]\ngeometry=\"#!?\"\nport=COM4\n") << "COM4";
    // The unclosed quote spoils only the geometry; the port line after it is still read.
    QTest::newRow("open quote") << QByteArray("[window]\ngeometry=\"AAAA\nport=COM4\n") << "COM4";
    // AAAA alone would decode, yet the stray line leaves the geometry empty.
    QTest::newRow("stray line") << QByteArray("[window]\ngeometry=AAAA\nrubbish\n") << "";
}

void TstSettingsFile::damagedWindowMemoryRemembersNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, port);
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    writeFile(folder.settings().path(), file);
    WindowMemory memory(folder.settings());
    QVERIFY(memory.geometry().isEmpty());
    QCOMPARE(memory.port().entry, port);
}

// A settings file that cannot be read is never overwritten with a guess: the
// save says it failed.
void TstSettingsFile::unusableSettingsAreNotOverwrittenByTheWindow()
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    QVERIFY(QDir(dir.path()).mkdir(ProgramFolder::kSettingsName));
    WindowMemory memory(folder.settings());
    const SettingsWriteResult saved = memory.savePort({QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")});
    QVERIFY(!saved.ok);
    QVERIFY(!saved.error.isEmpty());
    // The folder is still a folder, so the failed save did not replace it.
    QVERIFY(QFileInfo(folder.settings().path()).isDir());
    QVERIFY(memory.port().entry.isEmpty());
}

// The login opens on the last login's choices; on a first start on the
// system's language when the tool speaks it, else on Chinese; a damaged entry
// counts as none.
void TstSettingsFile::loginPreselection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("model");
    QTest::newRow("first start, English system") << QByteArray() << "en_GB" << "English" << 0;
    QTest::newRow("first start, Chinese system") << QByteArray() << "zh_CN" << "Chinese" << 0;
    // A Taiwanese system also gets Chinese.
    QTest::newRow("first start, Taiwanese system") << QByteArray() << "zh_TW" << "Chinese" << 0;
    // German and the C locale are not spoken by the tool, so they fall back to Chinese.
    QTest::newRow("first start, German system") << QByteArray() << "de_DE" << "Chinese" << 0;
    QTest::newRow("first start, C locale") << QByteArray() << "C" << "Chinese" << 0;
    // The model is stored by name, quotes included, and comes back as index 1.
    QTest::newRow("remembered over the system")
        << QByteArray("[login]\nlanguage=English\nmodel=\"QDX7200U/E\"\n") << "zh_CN" << "English" << 1;
    QTest::newRow("remembered Chinese on an English system")
        << QByteArray("[login]\r\nlanguage=Chinese\r\nmodel=QDX7200K\r\n") << "en_US" << "Chinese" << 0;
    // An unknown language falls back to the system's language, English, and an entry of 7 that is
    // no model name gives model 0.
    QTest::newRow("damaged entries") << QByteArray("[login]\nlanguage=Klingon\nmodel=7\n") << "en_US" << "English"
                                     << 0;
    // The unclosed quote spoils only the language, which falls back as on a first start (German
    // gives Chinese), while the model line after it still gives 1.
    QTest::newRow("unreadable group") << QByteArray("[login]\nlanguage=\"English\nmodel=QDX7200U/E\n") << "de_DE"
                                      << "Chinese" << 1;
}

void TstSettingsFile::loginPreselection()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, system);
    QFETCH(QString, language);
    QFETCH(int, model);
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    // An empty file column means no settings file exists at all.
    if (!file.isEmpty())
        writeFile(folder.settings().path(), file);
    // The locale is passed in, so the tests never change the real system locale.
    const LoginMemory::Choice choice = LoginMemory(folder.settings()).preselection(QLocale(system));
    QCOMPARE(choice.language, language);
    QCOMPARE(choice.model, model);
}

// The login's choices land in [login] and come back; the rest of the file stays.
void TstSettingsFile::loginMemoryKeepsTheRestOfTheSettings()
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QByteArray head = "; bench laptop\r\n[ports]\r\nCOM2=/dev/ttyUSB0\r\n";
    writeFile(folder.settings().path(), head);
    const LoginMemory memory(folder.settings());
    QVERIFY(memory.save({QStringLiteral("English"), 1}).ok);
    QCOMPARE(memory.language(), std::optional<QString>("English"));
    QCOMPARE(memory.model(), std::optional<int>(1));
    QVERIFY(memory.save({QStringLiteral("Chinese"), 0}).ok);
    // With an English locale the saved Chinese still wins.
    QCOMPARE(memory.preselection(QLocale(QLocale::English)).language, QStringLiteral("Chinese"));
    QCOMPARE(memory.model(), std::optional<int>(0));
    const QByteArray text = readFile(folder.settings().path());
    QVERIFY2(text.startsWith(head), text.constData());
    // The second save replaces the language line instead of adding a new one.
    QCOMPARE(text.count("language="), 1);
    QSettings ini(folder.settings().path(), QSettings::IniFormat);
    // The model is written by name, not as its index 0.
    QCOMPARE(ini.value("login/model").toString(), QStringLiteral("QDX7200K"));
}

QTEST_GUILESS_MAIN(TstSettingsFile)
#include "tst_settings_file.moc"
