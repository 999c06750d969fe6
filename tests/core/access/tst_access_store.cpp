#include "core/access/access_store.h"
#include "core/access/password_file.h"
#include "core/access/superuser_hash.h"
#include "tests/support/file_contents.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qdx;
using qdx::test::readFile;
using qdx::test::writeFile;

namespace {

const QFile::Permissions kOwnerGroupOther = QFile::Permissions::fromInt(0x7077);

QByteArray scrambled(const QString &password)
{
    return PasswordFile::ScrambledForm(password).value();
}

// A pw.dat as the tool writes it: the given lines, CR LF each, then filler.
QByteArray passwordFile(const QStringList &passwords)
{
    QByteArray out;
    for (const QString &p : passwords)
        out += scrambled(p) + "\r\n";
    return out;
}

} // namespace

class TestAccessStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrambledFormIsStable();
    void accessLevel_data();
    void accessLevel();
    void firstLoginWritesInstallLogOnce();
    void noInstallLogNoLog();
    void unreadablePasswordFileGrantsNoStoredLevel();
    void folderThatCannotBeWritten();
    void changeKeepsOtherLinesAndLayout();
    void changeOnShortFile();
    void changedPasswordGrantsLevel();
    void changeRefusesWhatCannotBeStored();
    void failedChangeLeavesFileAlone();
    void superuserPasswordsComeFromSettings();
    void unreadableSettingsRefuseTheSuperuserLevels_data();
    void unreadableSettingsRefuseTheSuperuserLevels();
    void superuserPasswordKeepsTheRestOfTheSettings();
    void passwordHashesStayTheOwners();
    void onlyRegularFilesAreUsed();
    void largeFilesAreNotReadWhole();
    void fullDiskLosesNothing();
};

void TestAccessStore::scrambledFormIsStable()
{
    // Files written by earlier versions must keep working: the offset never moves.
    QCOMPARE(scrambled(QStringLiteral("Ab1 ~")), QByteArray("\xC2\xE3\xB2\xA1\xFF"));
    QCOMPARE(scrambled(QString()), QByteArray());
    QVERIFY(!PasswordFile::ScrambledForm(QStringLiteral("中文")).has_value());
    // No printable character turns into CR or LF.
    for (ushort c = 32; c <= 126; ++c) {
        const QByteArray s = scrambled(QString(QChar(c)));
        QVERIFY(s != "\r" && s != "\n");
    }
}

void TestAccessStore::accessLevel_data()
{
    QTest::addColumn<bool>("haveFile");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("level");

    // The filler after line 3 may hold anything, even a scrambled password.
    const QByteArray lines = passwordFile({"op", "tech", "eng"}) + scrambled("junk") + "\x05\x7F\r\n";
    QTest::newRow("no file, empty password") << false << QByteArray() << "" << 3;
    QTest::newRow("no file, wrong password") << false << QByteArray() << "x" << 0;
    QTest::newRow("line 1") << true << lines << "op" << 1;
    QTest::newRow("line 2") << true << lines << "tech" << 2;
    QTest::newRow("line 3") << true << lines << "eng" << 3;
    QTest::newRow("case counts") << true << lines << "ENG" << 0;
    QTest::newRow("empty no longer matches") << true << lines << "" << 0;
    QTest::newRow("filler is never read") << true << lines << "junk" << 0;
    QTest::newRow("factory level 4") << true << lines << "KORVA" << 4;
    QTest::newRow("factory level 5") << true << lines << "BRIMTO" << 5;
    QTest::newRow("equal lines 1 and 2 give 2") << true << passwordFile({"same", "same", "eng"}) << "same" << 2;
    QTest::newRow("equal lines 1 to 3 give 3") << true << passwordFile({"s", "s", "s"}) << "s" << 3;
    QTest::newRow("stored superuser password gives stored level")
        << true << passwordFile({"KORVA", "x", "y"}) << "KORVA" << 1;
    QTest::newRow("one line, empty is line 3") << true << passwordFile({"op"}) << "" << 3;
    QTest::newRow("one line, its password") << true << passwordFile({"op"}) << "op" << 1;
    QTest::newRow("bare LF line ends") << true << scrambled("a") + "\n" + scrambled("b") + "\n" << "b" << 2;
    QTest::newRow("characters no line can hold") << true << lines << "中文" << 0;
}

void TestAccessStore::accessLevel()
{
    QFETCH(bool, haveFile);
    QFETCH(QByteArray, file);
    QFETCH(QString, password);
    QFETCH(int, level);

    QTemporaryDir dir;
    AccessStore store(dir.path());
    if (haveFile)
        writeFile(store.passwordFilePath(), file);
    const AccessResult result = store.checkAccess(password);
    QCOMPARE(int(result.level), level);
    QVERIFY(result.issues.isEmpty());
    // The check never changes an existing file.
    if (haveFile)
        QCOMPARE(readFile(store.passwordFilePath()), file);
}

void TestAccessStore::firstLoginWritesInstallLogOnce()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    writeFile(store.installLogPath(), "first line\r\nlast line without end");

    QCOMPARE(int(store.checkAccess(QString()).level), 3);
    QVERIFY(QFile::exists(store.passwordFilePath()));
    QCOMPARE(readFile(store.passwordFilePath()), QByteArray());
    QCOMPARE(QFile::permissions(store.passwordFilePath()) & kOwnerGroupOther,
             QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray entry = "ACTION: PrivateFile:  \""
                             + QFile::encodeName(QDir::toNativeSeparators(dir.path() + "/pw.dat")) + "\"";
    QCOMPARE(store.installLogEntry(), entry);
    const QByteArray expected = "first line\r\nlast line without end\r\n" + entry + "\r\n";
    QCOMPARE(readFile(store.installLogPath()), expected);

    // The second login finds pw.dat and leaves the log alone.
    QCOMPARE(int(store.checkAccess(QStringLiteral("wrong")).level), 0);
    QCOMPARE(readFile(store.installLogPath()), expected);
}

void TestAccessStore::noInstallLogNoLog()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    QCOMPARE(int(store.checkAccess(QString()).level), 3);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"pw.dat"});
}

void TestAccessStore::unreadablePasswordFileGrantsNoStoredLevel()
{
    // A pw.dat that cannot be read must not count as empty: that would open
    // level 3 to an empty password.
    QTemporaryDir dir;
    AccessStore store(dir.path());
    QVERIFY(QDir(dir.path()).mkdir("pw.dat"));
    AccessResult result = store.checkAccess(QString());
    QCOMPARE(int(result.level), 0);
    QVERIFY(result.hasIssue(AccessIssueKind::PasswordFileUnreadable));
    result = store.checkAccess(QStringLiteral("KORVA"));
    QCOMPARE(int(result.level), 4);
}

void TestAccessStore::folderThatCannotBeWritten()
{
    // A program folder that is gone (or read-only): the login still works as
    // with an empty file, and says that pw.dat could not be made.
    QTemporaryDir dir;
    AccessStore store(dir.path() + "/missing");
    const AccessResult result = store.checkAccess(QString());
    QCOMPARE(int(result.level), 3);
    QCOMPARE(result.issues.size(), 1);
    QCOMPARE(result.issues[0].kind, AccessIssueKind::PasswordFileNotCreated);
    QVERIFY(!result.issues[0].detail.isEmpty());
}

void TestAccessStore::changeKeepsOtherLinesAndLayout()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    // Lines as another writer may have left them, filler included.
    const QByteArray line1 = "\xE0\xE1\xE2";
    const QByteArray line3 = "\xF0";
    writeFile(store.passwordFilePath(), line1 + "\r\nold\r\n" + line3 + "\r\n\x01\x02\r\n");

    const PasswordChangeResult result = store.changePassword(2, QStringLiteral("tech"));
    QVERIFY(result.ok());
    const QByteArray file = readFile(store.passwordFilePath());
    const QByteArray head = line1 + "\r\n" + scrambled("tech") + "\r\n" + line3 + "\r\n";
    QVERIFY(file.startsWith(head));
    QCOMPARE(file.size(), head.size() + PasswordFile::kFillerLength + 2);
    QVERIFY(file.endsWith("\r\n"));
    for (char c : file.mid(head.size(), PasswordFile::kFillerLength))
        QVERIFY(quint8(c) <= 128);
    QCOMPARE(QFile::permissions(store.passwordFilePath()) & kOwnerGroupOther,
             QFile::ReadOwner | QFile::WriteOwner);
}

void TestAccessStore::changeOnShortFile()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    writeFile(store.passwordFilePath(), passwordFile({"op"}));
    QVERIFY(store.changePassword(3, QStringLiteral("eng")).ok());
    QVERIFY(readFile(store.passwordFilePath()).startsWith(scrambled("op") + "\r\n\r\n" + scrambled("eng") + "\r\n"));
}

void TestAccessStore::changedPasswordGrantsLevel()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    QCOMPARE(int(store.checkAccess(QString()).level), 3); // creates the empty file
    QVERIFY(store.changePassword(1, QStringLiteral("first")).ok());
    QVERIFY(store.changePassword(1, QStringLiteral("second")).ok());
    QCOMPARE(int(store.checkAccess(QStringLiteral("first")).level), 0);
    QCOMPARE(int(store.checkAccess(QStringLiteral("second")).level), 1);
    // Line 3 is still empty and is tested first.
    QCOMPARE(int(store.checkAccess(QString()).level), 3);
    QVERIFY(store.changePassword(3, QStringLiteral("second")).ok());
    QCOMPARE(int(store.checkAccess(QStringLiteral("second")).level), 3);
    QCOMPARE(int(store.checkAccess(QString()).level), 2);
}

void TestAccessStore::changeRefusesWhatCannotBeStored()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    writeFile(store.passwordFilePath(), passwordFile({"a", "b", "c"}));
    QCOMPARE(store.changePassword(2, QStringLiteral("中文")).error, PasswordChangeError::NotStorable);
    QCOMPARE(store.changePassword(2, QString(17, 'x')).error, PasswordChangeError::NotStorable);
    QCOMPARE(store.changePassword(4, QStringLiteral("x")).error, PasswordChangeError::InvalidLine);
    QCOMPARE(readFile(store.passwordFilePath()), passwordFile({"a", "b", "c"}));
    QVERIFY(store.changePassword(2, QString(16, '~')).ok());
}

void TestAccessStore::failedChangeLeavesFileAlone()
{
    QTemporaryDir dir;
    // The folder is gone: nothing can be written, and the caller hears why.
    AccessStore gone(dir.path() + "/missing");
    PasswordChangeResult result = gone.changePassword(1, QStringLiteral("x"));
    QCOMPARE(result.error, PasswordChangeError::WriteFailed);
    QVERIFY(!result.detail.isEmpty());

    // A pw.dat that cannot be read is not overwritten: its other lines would be lost.
    AccessStore store(dir.path());
    QVERIFY(QDir(dir.path()).mkdir("pw.dat"));
    result = store.changePassword(1, QStringLiteral("x"));
    QCOMPARE(result.error, PasswordChangeError::Unreadable);
    QVERIFY(QFileInfo(store.passwordFilePath()).isDir());
}

void TestAccessStore::superuserPasswordsComeFromSettings()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    QVERIFY(store.setSuperuserPassword(4, QStringLiteral("N3w-pass")).ok);
    QVERIFY(SuperuserHash::isWellFormed(store.superuserSettings().level4));
    {
        QSettings ini(store.programFolder().settings().path(), QSettings::IniFormat);
        const QString stored = ini.value("access/level4").toString();
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("N3w-pass"));
    }
    QCOMPARE(int(store.checkAccess(QStringLiteral("N3w-pass")).level), 4);
    QCOMPARE(int(store.checkAccess(QStringLiteral("KORVA")).level), 0);
    QCOMPARE(int(store.checkAccess(QStringLiteral("BRIMTO")).level), 5);

    // A damaged setting opens nothing.
    {
        QSettings ini(store.programFolder().settings().path(), QSettings::IniFormat);
        ini.setValue("access/level5", "pbkdf2-sha256$1$AAAA$AAAA");
    }
    QCOMPARE(int(store.checkAccess(QStringLiteral("BRIMTO")).level), 0);
    QVERIFY(!SuperuserHash::isWellFormed("pbkdf2-sha256$1$AAAA$AAAA"));
}

void TestAccessStore::unreadableSettingsRefuseTheSuperuserLevels_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: qdxtool.ini is a folder
    QTest::addColumn<QString>("reason");
    const QByteArray level5 = "level5=" + SuperuserHash::make("own5").toUtf8() + "\n";
    QTest::newRow("a folder") << QByteArray() << "it is a folder";
    QTest::newRow("damaged hash") << QByteArray("[access]\n" + level5 + "level4=pbkdf2-sha256$1$AAAA$AAAA\n")
                                  << "its key level4 in [access] is not a password hash";
    QTest::newRow("stray line in [access]")
        << QByteArray("[ports]\nCOM1=/dev/x\n[access]\n" + level5 + "level4\n") << "line 5 is neither a key";
    QTest::newRow("unclosed quote") << QByteArray("[access]\nlevel5=\"pbkdf2-sha256$\n") << "not closed";
    // Keys that would otherwise leave a factory password in force.
    QTest::newRow("empty key") << QByteArray("[access]\n" + level5 + "level4=\n") << "its key level4 in [access] is empty";
    QTest::newRow("empty quotes") << QByteArray("[access]\nlevel5=\"\"\n") << "its key level5 in [access] is empty";
    QTest::newRow("key in another case") << QByteArray("[access]\nLevel5=" + SuperuserHash::make("own5").toUtf8() + "\n")
                                         << "its key Level5 in [access] is neither level4 nor level5";
    QTest::newRow("group in another case") << QByteArray("[Access]\n" + level5)
                                           << "its group [Access] is not [access]";
    QTest::newRow("unknown key") << QByteArray("[access]\n" + level5 + "level6=x\n")
                                 << "its key level6 in [access] is neither level4 nor level5";
    // Ten million rounds held a login up for 38 s.
    QTest::newRow("absurd rounds")
        << QByteArray("[access]\nlevel5=pbkdf2-sha256$10000000$WcBdmW8oV9Qi11v9a4CLGg==$"
                      "C4RPW2l6+4TElmomxwCpD4jdYXPXe1hwiJYT3V5cW0s=\n")
        << "its key level5 in [access] is not a password hash";
}

// A settings file that exists but cannot be read or parsed never lets the
// factory superuser passwords in, nor its own; it says why, and levels 1 to 3
// are not affected.
void TestAccessStore::unreadableSettingsRefuseTheSuperuserLevels()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    AccessStore store(dir.path());
    writeFile(store.passwordFilePath(), passwordFile({"op", "tech", "eng"}));
    if (settings.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(ProgramFolder::kSettingsName));
    else
        writeFile(store.programFolder().settings().path(), settings);

    for (const char *password : {"BRIMTO", "KORVA", "own5"}) {
        const AccessResult result = store.checkAccess(QString::fromLatin1(password));
        QCOMPARE(int(result.level), 0);
        QCOMPARE(result.issues.size(), 1);
        QCOMPARE(result.issues[0].kind, AccessIssueKind::SettingsUnreadable);
        QCOMPARE(result.issues[0].path, store.programFolder().settings().path());
        QVERIFY2(result.issues[0].detail.contains(reason), qPrintable(result.issues[0].detail));
    }
    const AccessResult engineer = store.checkAccess(QStringLiteral("eng"));
    QCOMPARE(int(engineer.level), 3);
    QVERIFY(engineer.issues.isEmpty());
    QCOMPARE(int(store.checkAccess(QStringLiteral("op")).level), 1);

    // Nor is a new superuser password written over a file that cannot be read.
    if (settings.isEmpty()) {
        const SettingsWriteResult saved = store.setSuperuserPassword(5, QStringLiteral("new5"));
        QVERIFY(!saved.ok);
        QVERIFY(saved.error.contains("folder"));
        QVERIFY(QFileInfo(store.programFolder().settings().path()).isDir());
    }
}

void TestAccessStore::superuserPasswordKeepsTheRestOfTheSettings()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    const QByteArray head = "; site settings, kept by hand\r\n[ports]\r\nCOM2=/dev/ttyUSB0  ; the red adapter\r\n\r\n";
    const QByteArray tail = "\r\n# more\r\n[other]\r\nkey = value\r\n";
    writeFile(store.programFolder().settings().path(), head + "[access]\r\nlevel4=" + SuperuserHash::make("four").toUtf8() + tail);

    QVERIFY(store.setSuperuserPassword(5, QStringLiteral("five")).ok);
    QByteArray text = readFile(store.programFolder().settings().path());
    QVERIFY2(text.startsWith(head + "[access]\r\nlevel4="), text.constData());
    QVERIFY2(text.endsWith(tail), text.constData());
    QCOMPARE(text.count("level5="), 1);
    QCOMPARE(int(store.checkAccess(QStringLiteral("five")).level), 5);
    QCOMPARE(int(store.checkAccess(QStringLiteral("four")).level), 4);

    // A second change replaces its own line, and Qt's own reader agrees.
    QVERIFY(store.setSuperuserPassword(4, QStringLiteral("FOUR")).ok);
    text = readFile(store.programFolder().settings().path());
    QVERIFY(text.startsWith(head + "[access]\r\nlevel4="));
    QVERIFY(text.endsWith(tail));
    QCOMPARE(text.count("level4="), 1);
    QSettings ini(store.programFolder().settings().path(), QSettings::IniFormat);
    QVERIFY(SuperuserHash::verify("FOUR", ini.value("access/level4").toString()));
    QVERIFY(SuperuserHash::verify("five", ini.value("access/level5").toString()));
    QCOMPARE(ini.value("ports/COM2").toString(), QString("/dev/ttyUSB0"));

    // A new file is the owner's alone.
    QTemporaryDir fresh;
    AccessStore other(fresh.path());
    QVERIFY(other.setSuperuserPassword(4, QStringLiteral("x")).ok);
    QCOMPARE(QFile::permissions(other.programFolder().settings().path()) & kOwnerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
}

// A settings file that holds a password hash is its owner's alone: one made
// by hand readable by everyone becomes so at the next access check or change,
// and the user is told.
void TestAccessStore::passwordHashesStayTheOwners()
{
    const auto mode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QTemporaryDir dir;
    AccessStore store(dir.path());
    const QString ini = store.programFolder().settings().path();

    // Settings without a hash may stay as they are.
    writeFile(ini, "[ports]\nCOM2=/dev/ttyUSB0\n");
    QVERIFY(::chmod(QFile::encodeName(ini).constData(), 0644) == 0);
    QVERIFY(store.checkAccess(QStringLiteral("BRIMTO")).issues.isEmpty());
    QCOMPARE(mode(ini), 0644);

    // A change stores the hash in a file that only its owner can read.
    const SettingsWriteResult saved = store.setSuperuserPassword(5, QStringLiteral("five"));
    QVERIFY(saved.ok);
    QVERIFY(saved.madeOwnerOnly);
    QCOMPARE(mode(ini), 0600);
    QVERIFY(readFile(ini).startsWith("[ports]\nCOM2=/dev/ttyUSB0\n"));

    // A hash in a file opened to others by hand.
    QVERIFY(::chmod(QFile::encodeName(ini).constData(), 0664) == 0);
    const AccessResult result = store.checkAccess(QStringLiteral("nothing"));
    QCOMPARE(int(result.level), 0);
    QCOMPARE(result.issues.size(), 1);
    QCOMPARE(result.issues[0].kind, AccessIssueKind::SettingsMadeOwnerOnly);
    QCOMPARE(result.issues[0].path, ini);
    QCOMPARE(mode(ini), 0600);
    const AccessResult again = store.checkAccess(QStringLiteral("five"));
    QCOMPARE(int(again.level), 5);
    QVERIFY(again.issues.isEmpty());
}

// A pipe or a link to nothing under the name of pw.dat or the setup log is
// reported and left alone; no login waits on it, and no login adds a log line
// for a password file it cannot see.
void TestAccessStore::onlyRegularFilesAreUsed()
{
    QTemporaryDir dir;
    AccessStore store(dir.path());
    QVERIFY(::mkfifo(QFile::encodeName(store.passwordFilePath()).constData(), 0600) == 0);
    QElapsedTimer clock;
    clock.start();
    AccessResult result = store.checkAccess(QString());
    QCOMPARE(int(result.level), 0);
    QVERIFY(result.hasIssue(AccessIssueKind::PasswordFileUnreadable));
    QVERIFY(result.issues[0].detail.contains("not a regular file"));
    QCOMPARE(store.changePassword(1, QStringLiteral("x")).error, PasswordChangeError::Unreadable);
    QVERIFY(QFile::remove(store.passwordFilePath()));

    // The log as a pipe: the first login goes on, says so, and creates pw.dat.
    QVERIFY(::mkfifo(QFile::encodeName(store.installLogPath()).constData(), 0600) == 0);
    result = store.checkAccess(QString());
    QCOMPARE(int(result.level), 3);
    QVERIFY(result.hasIssue(AccessIssueKind::InstallLogNotUpdated));
    QVERIFY(QFileInfo(store.passwordFilePath()).isFile());
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(QFile::remove(store.installLogPath()));
    QVERIFY(QFile::remove(store.passwordFilePath()));

    // pw.dat a link to nothing: every login says so, none touches the log.
    writeFile(store.installLogPath(), "setup\r\n");
    QVERIFY(QFile::link(dir.filePath("gone/pw.dat"), store.passwordFilePath()));
    for (int i = 0; i < 2; ++i) {
        result = store.checkAccess(QString());
        QCOMPARE(int(result.level), 0);
        QVERIFY(result.hasIssue(AccessIssueKind::PasswordFileUnreadable));
        QVERIFY(result.issues[0].detail.contains("link"));
    }
    QCOMPARE(readFile(store.installLogPath()), QByteArray("setup\r\n"));
}

// The setup log is appended to and pw.dat read only as far as its three lines:
// neither is read whole, however large it is. Both files here are a gigabyte
// of holes, which costs no disk.
void TestAccessStore::largeFilesAreNotReadWhole()
{
    constexpr qint64 kHuge = qint64(1) << 30;
    QTemporaryDir dir;
    AccessStore store(dir.path());
    writeFile(store.installLogPath(), "setup\r\n");
    QVERIFY(::truncate(QFile::encodeName(store.installLogPath()).constData(), kHuge) == 0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(int(store.checkAccess(QString()).level), 3);
    // The log's last line had no end, so the entry starts a line of its own.
    const QByteArray added = "\r\n" + store.installLogEntry() + "\r\n";
    QCOMPARE(QFileInfo(store.installLogPath()).size(), kHuge + added.size());
    QFile log(store.installLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly) && log.seek(kHuge));
    QCOMPARE(log.readAll(), added);

    writeFile(store.passwordFilePath(), passwordFile({"op", "tech", "eng"}));
    QVERIFY(::truncate(QFile::encodeName(store.passwordFilePath()).constData(), kHuge) == 0);
    QCOMPARE(int(store.checkAccess(QStringLiteral("tech")).level), 2);
    QVERIFY(store.changePassword(1, QStringLiteral("OP")).ok());
    QCOMPARE(int(store.checkAccess(QStringLiteral("OP")).level), 1);
    QCOMPARE(int(store.checkAccess(QStringLiteral("eng")).level), 3);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

// On a full disk every save fails, says why, and leaves the old file whole:
// pw.dat, the setup log and qdxtool.ini.
void TestAccessStore::fullDiskLosesNothing()
{
    test::FullDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.skipReason()));
    AccessStore store(disk.path());
    const QByteArray passwords = passwordFile({"op", "tech", "eng"}) + QByteArray(1001, 'f') + "\r\n";
    writeFile(store.passwordFilePath(), passwords);
    const QByteArray settings = "[ports]\nCOM1=/dev/pts/3\n[access]\nlevel5=" + SuperuserHash::make("five").toUtf8() + "\n";
    writeFile(store.programFolder().settings().path(), settings);
    QVERIFY(disk.fill());

    const PasswordChangeResult changed = store.changePassword(2, QStringLiteral("new"));
    QCOMPARE(changed.error, PasswordChangeError::WriteFailed);
    QVERIFY2(changed.detail.contains("No space left"), qPrintable(changed.detail));
    QCOMPARE(readFile(store.passwordFilePath()), passwords);
    QCOMPARE(int(store.checkAccess(QStringLiteral("tech")).level), 2);
    QCOMPARE(int(store.checkAccess(QString()).level), 0);

    const SettingsWriteResult saved = store.setSuperuserPassword(4, QStringLiteral("four"));
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains("No space left"), qPrintable(saved.error));
    QCOMPARE(readFile(store.programFolder().settings().path()), settings);
    QCOMPARE(int(store.checkAccess(QStringLiteral("five")).level), 5);

    // The first login with a log that fills its last block: the log stays as it was.
    QVERIFY(QFile::remove(store.passwordFilePath()));
    QFile::remove(store.programFolder().settings().path());
    disk.release();
    const QByteArray setupLog = QByteArray(4094, 's') + "\r\n";
    writeFile(store.installLogPath(), setupLog);
    QVERIFY(disk.fill());
    const AccessResult first = store.checkAccess(QString());
    QVERIFY(first.hasIssue(AccessIssueKind::InstallLogNotUpdated));
    QCOMPARE(readFile(store.installLogPath()), setupLog);
}

QTEST_GUILESS_MAIN(TestAccessStore)
#include "tst_access_store.moc"
