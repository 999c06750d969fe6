#include "core/access/access_store.h"
#include "core/access/password_file.h"
#include "core/access/superuser_hash.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;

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

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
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
    QVERIFY(store.setSuperuserPassword(4, QStringLiteral("N3w-pass")));
    QVERIFY(SuperuserHash::isWellFormed(store.superuserHash(4)));
    {
        QSettings ini(store.settingsPath(), QSettings::IniFormat);
        const QString stored = ini.value("access/level4").toString();
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("N3w-pass"));
    }
    QCOMPARE(int(store.checkAccess(QStringLiteral("N3w-pass")).level), 4);
    QCOMPARE(int(store.checkAccess(QStringLiteral("KORVA")).level), 0);
    QCOMPARE(int(store.checkAccess(QStringLiteral("BRIMTO")).level), 5);

    // A damaged setting opens nothing.
    {
        QSettings ini(store.settingsPath(), QSettings::IniFormat);
        ini.setValue("access/level5", "pbkdf2-sha256$1$AAAA$AAAA");
    }
    QCOMPARE(int(store.checkAccess(QStringLiteral("BRIMTO")).level), 0);
    QVERIFY(!SuperuserHash::isWellFormed("pbkdf2-sha256$1$AAAA$AAAA"));
}

QTEST_GUILESS_MAIN(TestAccessStore)
#include "tst_access_store.moc"
