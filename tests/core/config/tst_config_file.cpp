// Configuration files: the header check, the fields, refusals that change
// nothing, atomic saves and the round trip through the editor.
#include "core/config/config_file.h"
#include "core/config/parameter_table.h"
#include "core/link/link.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;
using qdx::test::EditorFixture;
using qdx::test::snapshot;

namespace {

// A configuration text: header and 154 fields from `values`.
QByteArray configText(const QByteArray &header, const std::array<quint16, ParameterImage::kParameters> &values)
{
    // Each value becomes a five-digit, zero-padded field after the header. With the ten-character
    // headers used here, field n starts at offset 10 + 5n, and 154 fields make 780 characters. For
    // example, 72 is written as "00072".
    QByteArray text = header;
    for (quint16 v : values)
        text += QByteArray::number(v).rightJustified(5, '0');
    return text;
}

// These are the default image values of the model (0 is the K program and 1 the U/E program in
// these tests). Only the fields a test changes differ from what a new editor starts with.
std::array<quint16, ParameterImage::kParameters> defaults(int model)
{
    return test::defaultImage(model).values();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // This is true only when the file opened and every byte was written. A short write counts as a
    // failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a later comparison reports a mismatch
    // instead of a crash.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// All files go into one temporary folder that lasts for the whole run. Names are built per test or
// per data row so that rows do not overwrite each other.
class TstConfigFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { test::failOnUnknownControls(); }
    void initTestCase()
    {
        // English is fixed for the run because damagedFilesAreRefused looks for English phrases
        // such as "holds 138 of 154" in the messages.
        applyInterfaceLanguage(kEnglish);
        QVERIFY(m_dir.isValid());
    }

    void headerCheck_data()
    {
        // The eighth character decides the model: K for model 0, U for model 1 and 0 for both. The
        // first seven characters must match exactly, case included, and anything after the eighth
        // is ignored.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("k");
        QTest::addColumn<bool>("ue");
        QTest::newRow("K program's file") << "QDX7200K00" << true << false;
        QTest::newRow("U/E program's file") << "QDX7200U00" << false << true;
        QTest::newRow("QDX72000 for both") << "QDX7200000" << true << true;
        QTest::newRow("characters 9 and 10 free") << "QDX7200K7x" << true << false;
        QTest::newRow("eight characters only") << "QDX7200U" << false << true;
        QTest::newRow("lower case") << "qdx7200k00" << false << false;
        QTest::newRow("too short") << "QDX7200" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("other product") << "QDX7300K00" << false << false;
    }
    void headerCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, k);
        QFETCH(bool, ue);
        QCOMPARE(ConfigFile::headerAccepted(text, 0), k);
        QCOMPARE(ConfigFile::headerAccepted(text, 1), ue);
    }

    // Fields are read as numbers: no number is 0, fractions are rounded.
    void fieldValues_data()
    {
        // fieldValue reads the leading number of a field: blanks are skipped, letters end it and
        // halves go to the even neighbour. It does not refuse signs or values above 65535 itself;
        // parse refuses those.
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::newRow("leading zeros") << "01296" << 1296.0;
        QTest::newRow("largest") << "65535" << 65535.0;
        QTest::newRow("blanks") << " 7 2 " << 72.0;
        QTest::newRow("fraction down") << "12.4" << 12.0;
        // 12.5 lies exactly halfway, so it goes to the even 12, while 13.5 goes to 14.
        QTest::newRow("half to even, down") << "12.5" << 12.0;
        QTest::newRow("half to even, up") << "13.5" << 14.0;
        QTest::newRow("digits then letters") << "12abc" << 12.0;
        QTest::newRow("letters") << "abcde" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("line end") << "\r\n" << 0.0;
        QTest::newRow("small negative rounds to 0") << "-0.4" << 0.0;
        QTest::newRow("negative") << "-0001" << -1.0;
        QTest::newRow("above 65535") << "70000" << 70000.0;
    }
    void fieldValues()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        // Adding 0.0 makes the result a double, so it compares with the double column whatever
        // integer type fieldValue returns.
        QCOMPARE(ConfigFile::fieldValue(field) + 0.0, value);
    }

    void parsesFieldsIntoTheImage()
    {
        // Starting from the U/E defaults, the first and last fields are changed, and parameter 99
        // gets 11, a code of the U/E model. A field read from the wrong offset would then show up.
        auto values = defaults(1);
        values[0] = 3600;
        values[153] = 65535;
        values[99] = 11;
        // Anything after the line end must not disturb the result.
        const QByteArray text = configText("QDX7200U00", values) + "\r\n" + "anything after the line";
        const ConfigFile::Result r = ConfigFile::parse(QString::fromLatin1(text), 1);
        QVERIFY(r.ok());
        QCOMPARE(r.image.values(), values);
        // A file's image has no reply header and nothing after parameter 153.
        const QByteArray bytes = r.image.bytes();
        // The image holds three leading bytes and then two bytes per parameter: 3 + 154 × 2 = 311.
        // A parsed file therefore leaves the first three bytes and the two bytes from offset 311
        // at zero.
        QCOMPARE(bytes.left(3), QByteArray(3, '\0'));
        QCOMPARE(bytes.mid(311), QByteArray(2, '\0'));
    }

    // Refused texts: the status and the parameter at fault.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("parameter");
        auto v = defaults(0);
        QTest::newRow("K file, U/E program") << configText("QDX7200K00", v) << 1 << int(ConfigFile::Status::WrongHeader) << -1;
        auto ue = defaults(1);
        QTest::newRow("U/E file, K program") << configText("QDX7200U00", ue) << 0 << int(ConfigFile::Status::WrongHeader) << -1;
        auto big = v;
        QByteArray text = configText("QDX7200K00", big);
        // Field 17 starts at 10 + 5 × 17 = 95. The value 70000 there is well formed text but
        // exceeds 65535.
        text.replace(10 + 5 * 17, 5, "70000");
        QTest::newRow("field above 65535") << text << 0 << int(ConfigFile::Status::FieldOutOfRange) << 17;
        text = configText("QDX7200K00", big);
        auto other = v;
        // 11 is the U/E auto-start code, so a header valid for both models still fails the K
        // program at parameter 99. Later, 1 is the K code and fails the U/E program in the same
        // way.
        other[99] = 11;
        QTest::newRow("QDX72000 with a U/E code, K program")
            << configText("QDX7200000", other) << 0 << int(ConfigFile::Status::OtherModel) << 99;
        other[99] = 1;
        QTest::newRow("QDX72000 with a K code, U/E program")
            << configText("QDX7200000", other) << 1 << int(ConfigFile::Status::OtherModel) << 99;
        // 21 belongs to neither model, so even the matching K header is refused at parameter 99.
        other[99] = 21;
        QTest::newRow("code of no model") << configText("QDX7200K00", other) << 0 << int(ConfigFile::Status::OtherModel) << 99;
        // Bytes that are not a header are refused on the header alone. The parameter is -1 because
        // no field was looked at.
        QTest::newRow("binary") << QByteArray::fromHex("00ff10fe7f80") << 0 << int(ConfigFile::Status::WrongHeader) << -1;
        QTest::newRow("empty") << QByteArray() << 0 << int(ConfigFile::Status::WrongHeader) << -1;
    }
    void refusals()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, model);
        QFETCH(int, status);
        QFETCH(int, parameter);
        const ConfigFile::Result r = ConfigFile::parse(QString::fromLatin1(text), model);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.parameter, parameter);
    }

    // A cut or damaged file is refused with its reason, never read as zeros: the
    // count of complete fields, or the first field that is no number. Blanks,
    // leading zeros and one decimal point are what a field may hold besides digits.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("reason");
        const QByteArray k = configText("QDX7200K00", defaults(0));
        const int incomplete = int(ConfigFile::Status::Incomplete);
        const int notANumber = int(ConfigFile::Status::NotANumber);
        // fields counts complete five-character fields. The parameter stays -1 because no single
        // field is at fault.
        QTest::newRow("header only") << QByteArray("QDX7200K00") << incomplete << -1 << 0 << "holds 0 of 154 parameters";
        QTest::newRow("header and line end") << QByteArray("QDX7200K00\r\n") << incomplete << -1 << 0 << "holds 0 of 154";
        // 700 characters leave 690 after the header, and 690 / 5 = 138 complete fields.
        QTest::newRow("cut to 700 characters") << k.left(700) << incomplete << -1 << 138 << "holds 138 of 154 parameters";
        // 779 characters leave 769, which is 153 complete fields plus four characters of the last
        // one. The line end added after them does not complete that field.
        QTest::newRow("cut inside the last field") << k.left(779) + "\r\n" << incomplete << -1 << 153 << "holds 153 of 154";
        // The line end after 400 characters cuts the fields at 390 / 5 = 78. The text behind it is
        // not counted.
        QTest::newRow("line end inside the fields") << k.left(400) + "\n" + k.mid(400) << incomplete << -1 << 78
                                                     << "holds 78 of 154";
        // The whole file with field n replaced.
        const auto withField = [&k](int n, const QByteArray &field) {
            QByteArray text = k;
            return text.replace(10 + 5 * n, 5, field);
        };
        QTest::newRow("letters") << withField(12, "12a45") << notANumber << 12 << -1 << "parameter 12 holds \"12a45\"";
        QTest::newRow("only blanks") << withField(30, "     ") << notANumber << 30 << -1
                                     << "parameter 30 holds \"     \"";
        // fieldValue reads "-0001" as -1, but a sign is not allowed inside a file's field. The
        // field is refused as not a number, not as out of range.
        QTest::newRow("a sign") << withField(140, "-0012") << notANumber << 140 << -1 << "parameter 140 holds \"-0012\"";
        QTest::newRow("two points") << withField(3, "1.2.3") << notANumber << 3 << -1 << "\"1.2.3\"";
        // Characters that cannot be shown appear in the message as \x followed by two hex digits.
        // The next row shows a tab as \x09.
        QTest::newRow("binary") << withField(0, QByteArray("\x00\xff\x01\x80\x7f", 5)) << notANumber << 0 << -1
                                << "parameter 0 holds \"\\x00";
        QTest::newRow("tab in the last field") << withField(153, "0001\t") << notANumber << 153 << -1 << "\"0001\\x09\"";
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, status);
        QFETCH(int, parameter);
        QFETCH(int, fields);
        QFETCH(QString, reason);
        // Model 0 matches the K header of every row, so only the damage decides the result.
        const ConfigFile::Result r = ConfigFile::parse(QString::fromLatin1(text), 0);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.parameter, parameter);
        QCOMPARE(r.fields, fields);
        // x.Qdx only fills the file name slot. reason is a fragment that the message must contain.
        const QString message = ConfigFile::message(r, "x.Qdx").text;
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // What a field may hold besides digits: blanks anywhere and one point; the
    // value is then read as before.
    void blanksAndFractionsStillLoad()
    {
        auto values = defaults(0);
        QByteArray text = configText("QDX7200K00", values);
        // Field 8 starts at offset 50. "  7  " has blanks on both sides, " 1 2 " in field 20 reads
        // as 12 because inner blanks are skipped, "12.5 " in field 46 rounds to the even 12, and
        // "0013." in field 47 reads as 13.
        text.replace(10 + 5 * 8, 5, "  7  ");
        text.replace(10 + 5 * 20, 5, " 1 2 ");
        text.replace(10 + 5 * 46, 5, "12.5 ");
        text.replace(10 + 5 * 47, 5, "0013.");
        // A lone "\n" is accepted as the line end, as well as "\r\n".
        const ConfigFile::Result r = ConfigFile::parse(QString::fromLatin1(text + "\n"), 0);
        QVERIFY(r.ok());
        QCOMPARE(int(r.image.value(8)), 7);
        QCOMPARE(int(r.image.value(20)), 12);
        QCOMPARE(int(r.image.value(46)), 12);
        QCOMPARE(int(r.image.value(47)), 13);
    }

    // Every refused file leaves the editor exactly as it was.
    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("status");
        auto k = defaults(0);
        // Parameter 0 is set to 99 in these files, so any field taken over from a refused file
        // would show in the snapshot.
        k[0] = 99;
        QTest::newRow("K file in the U/E program") << configText("QDX7200K00", k) << 1 << int(ConfigFile::Status::WrongHeader);
        QByteArray range = configText("QDX7200K00", k);
        // The last field, at 10 + 5 × 153 = 775, is out of range. The refusal must therefore leave
        // every earlier, valid field unapplied.
        range.replace(10 + 5 * 153, 5, "99999");
        QTest::newRow("last field out of range") << range << 0 << int(ConfigFile::Status::FieldOutOfRange);
        auto other = k;
        // 10 is the U/E AMF code, which the K program refuses even under the header shared by both
        // models.
        other[99] = 10;
        QTest::newRow("QDX72000 of the U/E model") << configText("QDX7200000", other) << 0 << int(ConfigFile::Status::OtherModel);
        // Appending kMaxFileSize blanks to a full text pushes the size past the limit, so the file
        // is refused as too large whatever its content.
        QTest::newRow("huge") << (configText("QDX7200K00", k) + QByteArray(ConfigFile::kMaxFileSize, ' ')) << 0
                              << int(ConfigFile::Status::TooLarge);
        QTest::newRow("binary") << QByteArray(4000, '\xA5') << 0 << int(ConfigFile::Status::WrongHeader);
        QTest::newRow("header only") << QByteArray("QDX7200K00") << 0 << int(ConfigFile::Status::Incomplete);
        QTest::newRow("cut short") << configText("QDX7200K00", k).left(700) << 0 << int(ConfigFile::Status::Incomplete);
        QByteArray letters = configText("QDX7200K00", k);
        letters.replace(10 + 5 * 71, 5, "0000x");
        QTest::newRow("letters in the address") << letters << 0 << int(ConfigFile::Status::NotANumber);
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, model);
        QFETCH(int, status);
        EditorFixture f(model);
        // The editor is first moved off its defaults, so a load that reset it would also be
        // caught.
        f.m().setValue(ctl::Start_Timers_HScroll(0), 42);
        const QStringList before = snapshot(f.m());
        // A successful load sets the address (see the round trip), so a refused one must leave it
        // unchanged too.
        const int address = f.address.value();
        // Data tags contain "/", which would make a folder in the path, so it is replaced by "-".
        const QString path = m_dir.filePath(QStringLiteral("refused-%1.Qdx").arg(QString(QTest::currentDataTag()).replace('/', '-')));
        QVERIFY(writeFile(path, content));
        const ConfigFile::Result r = ConfigFile::load(path, f.m());
        QCOMPARE(int(r.status), status);
        QCOMPARE(snapshot(f.m()), before);
        QCOMPARE(f.address.value(), address);
        QVERIFY(!ConfigFile::message(r, path).text.isEmpty());
    }

    void unreadablePathsAreReported_data()
    {
        QTest::addColumn<QString>("path");
        // A missing file, a folder and a device node must all come back as Unreadable with a
        // detail text, and the editor must stay untouched.
        QTest::newRow("missing") << m_dir.filePath("missing.Qdx");
        QTest::newRow("folder") << m_dir.path();
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }
    void unreadablePathsAreReported()
    {
        QFETCH(QString, path);
        EditorFixture f(0);
        const QStringList before = snapshot(f.m());
        const ConfigFile::Result r = ConfigFile::load(path, f.m());
        QCOMPARE(r.status, ConfigFile::Status::Unreadable);
        QVERIFY(!r.detail.isEmpty());
        QCOMPARE(snapshot(f.m()), before);
        const Message m = ConfigFile::message(r, path);
        QCOMPARE(m.id, QString("load-unreadable"));
        // The message quotes the detail, so the user sees the system's reason.
        QVERIFY(m.text.contains(r.detail));
    }

    // The saved file is SaveConfigVal1 as one line, and loading it again gives the
    // same editor, for both models and module types.
    void saveAndLoadReproduceTheEditor_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("K AMF") << 0 << false;
        QTest::newRow("K auto start") << 0 << true;
        QTest::newRow("U/E AMF") << 1 << false;
        QTest::newRow("U/E auto start") << 1 << true;
    }
    void saveAndLoadReproduceTheEditor()
    {
        QFETCH(int, model);
        QFETCH(bool, autoStart);
        EditorFixture a(model);
        EditorModel &m = a.m();
        // Option 0 is the auto-start module and option 1 the AMF module, as ModuleType::option
        // shows.
        m.selectModuleType(autoStart ? 0 : 1);
        // Scroll bars, combos, check boxes, an option, a text field and the custom sender curve
        // are each set, so every kind of control must survive the trip.
        m.setValue(ctl::Start_Timers_HScroll(6), 33);
        m.setValue(ctl::Gens_OV_HScroll, 250);
        m.setValue(ctl::Edit_DIn_Combo(3), 7);
        m.setValue(ctl::Check2, 1);
        m.setValue(ctl::Option3, 1);
        m.setValue(ctl::hide_Check(2), 1);
        m.setValue(ctl::Soft_Addr_HScroll(0), 9);
        m.setValue(ctl::CmbModuleLanguage, model == 1 ? 6 : 3);
        m.setText(ctl::StartNum_Text, "7");
        m.setValue(ctl::Edit_OilIn_Combo, SenderCurves::kCustom);
        const QString path = m_dir.filePath(QStringLiteral("round-%1-%2.Qdx").arg(model).arg(autoStart));
        QCOMPARE(ConfigFile::save(path, m).status, ConfigFile::Status::Saved);
        const QByteArray bytes = readFile(path);
        // The file is the collected text in Latin-1 plus CRLF. That is 10 header characters and
        // 154 five-character fields, 780 in all, plus 2 makes 782.
        QCOMPARE(bytes, m.SaveConfigVal1()->toLatin1() + "\r\n");
        QCOMPARE(bytes.size(), 782);

        // A new editor of the same model loads the file. It must match every control and collect
        // the same text.
        EditorFixture b(model);
        QCOMPARE(ConfigFile::load(path, b.m()).status, ConfigFile::Status::Loaded);
        QCOMPARE(snapshot(b.m()), snapshot(m));
        QCOMPARE(b.m().SaveConfigVal1(), m.SaveConfigVal1());
        // The file's address is the one the tool talks to from now on.
        QCOMPARE(b.address.value(), 9);
    }

    // Custom curve resistances lose their fraction on the way back in.
    void curveResistancesLoseTheirFraction()
    {
        EditorFixture a(0);
        std::array<double, SenderCurves::kPoints> res{};
        std::array<double, SenderCurves::kPoints> val{};
        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            // Point i gets a resistance of 10i + 0.5 and a value of 20i, so point 3 holds 30.5 and
            // 60.
            res[size_t(i)] = 10 * i + 0.5;
            val[size_t(i)] = 20 * i;
        }
        a.m().setCustomCurve(SenderCurves::Input::Temperature, res, val);
        const QString path = m_dir.filePath("curve.Qdx");
        QVERIFY(ConfigFile::save(path, a.m()).ok());
        EditorFixture b(0);
        QVERIFY(ConfigFile::load(path, b.m()).ok());
        QCOMPARE(b.m().curves().cellText(SenderCurves::TemRes, 3, SenderCurves::kCustom), QString("30"));
        QCOMPARE(b.m().curves().cellText(SenderCurves::TemVal, 3, SenderCurves::kCustom), QString("60"));
        // The saving editor holds 305 in parameter 109, ten times 30.5. The loaded editor shows 30
        // and holds 300.
        QCOMPARE(*b.m().parameterValue(109), quint16(300));
        QCOMPARE(*a.m().parameterValue(109), quint16(305));
    }

    // A save that cannot be completed leaves any earlier file as it was.
    void failedSavesLoseNothing()
    {
        EditorFixture f(0);
        const QString path = m_dir.filePath("kept.Qdx");
        // An earlier file is written first, so each failed save can be checked against it.
        QVERIFY(writeFile(path, "earlier content"));

        // A field that holds no number: nothing is collected, nothing written.
        f.m().setText(ctl::StartNum_Text, "abc");
        ConfigFile::Result r = ConfigFile::save(path, f.m());
        QCOMPARE(r.status, ConfigFile::Status::NotCollected);
        // StartNum_Text feeds parameter 8. "abc" stops the collection there, and the earlier file
        // keeps its content.
        QCOMPARE(r.parameter, 8);
        QCOMPARE(readFile(path), QByteArray("earlier content"));
        QCOMPARE(ConfigFile::message(r, path).id, QString("save-not-collected"));

        // A target that cannot be written.
        f.m().setText(ctl::StartNum_Text, "3");
        // Saving into a folder that does not exist, and then to a folder itself, both end in
        // WriteFailed.
        r = ConfigFile::save(m_dir.filePath("no-such-folder/x.Qdx"), f.m());
        QCOMPARE(r.status, ConfigFile::Status::WriteFailed);
        QVERIFY(!r.detail.isEmpty());
        r = ConfigFile::save(m_dir.path(), f.m());
        QCOMPARE(r.status, ConfigFile::Status::WriteFailed);
        QCOMPARE(ConfigFile::message(r, m_dir.path()).id, QString("save-failed"));
        QCOMPARE(readFile(path), QByteArray("earlier content"));
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({"*.Qdx*"}, QDir::Files | QDir::Hidden).filter("kept").size(), 1);
    }

    // On a full disk a save fails, says so, and the earlier file stays whole;
    // so does a save through a link, which stays a link.
    void fullDiskSaveKeepsTheOldFile()
    {
        test::FullDisk disk;
        // Without a full-disk mount the test is skipped, and the reason is reported.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        EditorFixture f(0);
        const QString path = disk.filePath("site.Qdx");
        const QByteArray earlier = QByteArray(300, '1');
        QVERIFY(writeFile(path, earlier));
        const QString link = disk.filePath("current.Qdx");
        // The symbolic link to the earlier file is made before the disk is filled, so that it
        // exists.
        QVERIFY(QFile::link(path, link));
        QVERIFY(disk.fill());

        // Saving through the plain name and through the link must fail alike and keep the 300
        // characters of the earlier file.
        for (const QString &name : {path, link}) {
            const ConfigFile::Result r = ConfigFile::save(name, f.m());
            QCOMPARE(r.status, ConfigFile::Status::WriteFailed);
            // The detail carries the system's error text for a full disk.
            QVERIFY2(r.detail.contains("No space left"), qPrintable(r.detail));
            QCOMPARE(readFile(path), earlier);
        }
        // After both failed saves the folder holds exactly three entries, so neither save left a
        // temporary file.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);

        disk.release();
        // Once space is freed, saving through the link succeeds. The link stays a link, and the
        // new text lands in the file it points to.
        QVERIFY(ConfigFile::save(link, f.m()).ok());
        QVERIFY(QFileInfo(link).isSymLink());
        // The target now holds the text plus CRLF.
        QCOMPARE(readFile(path).size(), ConfigFile::kTextLength + 2);
    }

    void fileTitleIsTheNameWithoutFolder()
    {
        // Everything up to the last slash is dropped, including blanks in folder names.
        QCOMPARE(ConfigFile::fileTitle("/home/x/site 3/pump.Qdx"), QString("pump.Qdx"));
        QCOMPARE(ConfigFile::fileTitle("pump.Qdx"), QString("pump.Qdx"));
    }
};

QTEST_GUILESS_MAIN(TstConfigFile)
#include "tst_config_file.moc"
