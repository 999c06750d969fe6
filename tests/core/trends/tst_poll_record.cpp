// Polls as records: the CSV lines qdxctl monitor prints and a recording
// writes, the failure rows, and the recording file as it grows.
#include "core/i18n/language.h"
#include "core/trends/poll_record.h"
#include "core/trends/poll_recording.h"
#include "tests/support/csv_fields.h"
#include "tests/support/full_disk.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace qdx;
using qdx::test::csvFields;

namespace {

// A display after one good poll: a set at work on a mains failure, with a
// warning whose text ends in a double quote.
SupervisionDisplay runningDisplay()
{
    // The block starts all zero, so every register not set here reads 0. The values are chosen so
    // the row test can trace them: register 7 gives gens_l1_n_V 231, register 24 gives
    // battery_voltage_V 27.6 with one decimal, and register 29 gives power_factor 0.85.
    std::array<quint16, LiveBlock::kRegisters> regs{};
    regs[7] = 231;
    regs[24] = 276;
    regs[29] = 85;
    regs[34] = 3;
    regs[35] = 4;
    regs[36] = 2;
    regs[40] = 2;
    // Registers 42 and 43 hold the run time's split counter: 123 * 10000 + 4567 = 1234567.
    // Registers 44 and 45 add 05 and 09, which makes "1234567:05:09".
    regs[42] = 123;
    regs[43] = 4567;
    regs[44] = 5;
    regs[45] = 9;
    regs[48] = 12;
    regs[49] = 3456;
    // Registers 48 and 49 form the energy counter the same way: 12 * 10000 + 3456 = 123456.
    SupervisionDisplay d;
    d.Set_Display_Value(LiveBlock::fromRegisters(regs));
    // These status bits yield the mains state "Mains abnormal" and the warnings list whose last
    // text carries the double quote that the CSV quoting must double.
    d.Display_Status(StatusBits::fromBits({7, 64, 72, 24, 35}));
    return d;
}

// Looks a field up by header name. A missing or short column returns a marker text instead of
// indexing out of range, so a QCOMPARE failure names the absent column rather than crashing.
QString column(const QStringList &header, const QStringList &row, const QString &name)
{
    const qsizetype at = header.indexOf(name);
    return at < 0 || at >= row.size() ? QStringLiteral("<no column %1>").arg(name) : row[at];
}

// Gives a fixed local start time, so the time column can be checked by its text prefix. Callers
// that need another kind overwrite kind afterwards.
PollingCycle::Tick polled(bool live, bool bits)
{
    PollingCycle::Tick t;
    t.kind = PollingCycle::Tick::Polled;
    t.liveOk = live;
    t.bitsOk = bits;
    t.startedMs = QDateTime(QDate(2024, 5, 1), QTime(14, 2, 11, 123)).toMSecsSinceEpoch();
    return t;
}

} // namespace

// QTest runs each private slot as a test case and calls cleanup after every one.
class TstPollRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Switches back to English, because the recording test switches to Chinese and the other cases
    // compare English texts.
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    void headerNamesEveryColumnWithItsUnit()
    {
        const QStringList header = PollCsv(true).header().split(u',');
        QCOMPARE(header.mid(0, 3), QStringList({"time", "ok", "error"}));
        for (const char *name : {"mains_l1_n_V", "mains_frequency_Hz", "engine_temperature_degC", "fuel_level_percent",
                                 "engine_speed_rpm", "power_factor", "energy_kWh", "version"})
            QVERIFY2(header.contains(QLatin1String(name)), name);
        // The last seven columns keep a fixed order, run_time through shutdowns.
        QCOMPARE(header.mid(header.size() - 7),
                 QStringList({"run_time", "maintenance_time", "state", "mains_state", "gens_state", "warnings",
                              "shutdowns"}));
        QVERIFY(!PollCsv(false).header().contains("maintenance_time"));
    }

    void goodRowHoldsTheReadingsAndLists()
    {
        const SupervisionDisplay d = runningDisplay();
        const auto rec = PollRecord::ofTick(polled(true, true), d, "module 1 on COM1");
        QVERIFY(rec && rec->ok);
        const PollCsv csv(true);
        const QString line = csv.row(*rec);
        const QStringList header = csv.header().split(u',');
        const QStringList row = csvFields(line);
        // The field count must match the header even though the warnings field is quoted and holds
        // a semicolon and a double quote.
        QCOMPARE(row.size(), header.size());
        QCOMPARE(column(header, row, "time"), recordTimeText(rec->time));
        QVERIFY(column(header, row, "time").startsWith("2024-05-01T14:02:11.123"));
        QCOMPARE(column(header, row, "ok"), "1");
        QCOMPARE(column(header, row, "error"), "");
        QCOMPARE(column(header, row, "gens_l1_n_V"), "231");
        QCOMPARE(column(header, row, "battery_voltage_V"), "27.6");
        QCOMPARE(column(header, row, "power_factor"), "0.85");
        QCOMPARE(column(header, row, "energy_kWh"), "123456");
        QCOMPARE(column(header, row, "run_time"), "1234567:05:09");
        QCOMPARE(column(header, row, "state"), "Cranking      4  s");
        QCOMPARE(column(header, row, "mains_state"), "Mains abnormal");
        // The warning's own double quote is doubled inside a quoted field.
        QCOMPARE(column(header, row, "warnings"), "High temp; Temp. sensor open\"");
        // Checks the raw line as well: the field is quoted, the inner quote becomes two, and there
        // is a comma on each side.
        QVERIFY(line.contains(",\"High temp; Temp. sensor open\"\"\","));
    }

    void failuresAreRowsThatSaySo_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("bits");
        QTest::addColumn<bool>("probe");
        QTest::addColumn<QString>("failure"); // the link's words, as the tick hands them on
        QTest::addColumn<QString>("error");   // empty: no record at all
        QTest::addColumn<bool>("readings");
        QTest::addColumn<bool>("lists");
        const int polledKind = PollingCycle::Tick::Polled, entered = PollingCycle::Tick::Entered;
        // What came back is named, not taken for silence.
        QTest::newRow("wrong check bytes") << polledKind << false << true << false << "a reply with wrong check bytes"
                                           << "the register read of module 1 on COM1 (registers 0..51): a reply "
                                              "with wrong check bytes"
                                           << false << true;
        // An Entered tick whose probe failed blames the probe (register 151) and carries no
        // readings or lists.
        QTest::newRow("exception to the probe")
            << entered << false << false << false << "exception 02, illegal data address"
            << "the probe of module 1 on COM1 (register 151): exception 02, illegal data address" << false << false;
        QTest::newRow("port gone") << polledKind << false << false << false << "the port went away"
                                   << "the register read and the bit read of module 1 on COM1: the port went away"
                                   << false << false;
        QTest::newRow("bits cut short") << polledKind << true << false << false
                                        << "3 of 15 bytes came back within 5 s"
                                        << "the bit read of module 1 on COM1 (bits 0..79): 3 of 15 bytes came back "
                                           "within 5 s"
                                        << true << false;
        // With probeOk true, a failed entry blames the caption read instead of the probe.
        QTest::newRow("captions") << entered << false << false << true << "no answer within 5 s"
                                  << "the caption read of module 1 on COM1 (registers 104..132): no answer within 5 s"
                                  << false << false;
        // Without the link's words, as from a tick that could not say.
        QTest::newRow("both reads") << polledKind << false << false << false << QString()
                                    << "no valid reply from module 1 on COM1 to the register read or the bit read"
                                    << false << false;
        // Only the register read failed, so the lists from the good bit read still appear.
        QTest::newRow("register read") << polledKind << false << true << false << QString()
                                       << "no valid reply from module 1 on COM1 to the register read (registers 0..51)"
                                       << false << true;
        QTest::newRow("bit read") << polledKind << true << false << false << QString()
                                  << "no valid reply from module 1 on COM1 to the bit read (bits 0..79)" << true
                                  << false;
        QTest::newRow("probe") << entered << false << false << false << QString()
                               << "no answer from module 1 on COM1 to the probe (register 151)" << false << false;
        QTest::newRow("captions, unsaid") << entered << false << false << true << QString()
                                  << "no valid reply from module 1 on COM1 to the caption read (registers 104..132)"
                                  << false << false;
        // An entry that worked and a skipped tick produce no record, which the empty error column
        // marks.
        QTest::newRow("entry that worked") << entered << false << false << true << QString() << QString() << false << false;
        QTest::newRow("skipped") << int(PollingCycle::Tick::Skipped) << false << false << false << QString() << QString() << false
                                 << false;
    }
    void failuresAreRowsThatSaySo()
    {
        QFETCH(int, kind);
        QFETCH(bool, live);
        QFETCH(bool, bits);
        QFETCH(bool, probe);
        QFETCH(QString, failure);
        QFETCH(QString, error);
        QFETCH(bool, readings);
        QFETCH(bool, lists);
        PollingCycle::Tick t = polled(live, bits);
        t.kind = PollingCycle::Tick::Kind(kind);
        t.probeOk = probe;
        t.failure = failure;
        // Only Entered rows that expect no error count as a working entry, so every other Entered
        // row is a failed one.
        t.entryOk = kind == PollingCycle::Tick::Entered && error.isEmpty();
        const SupervisionDisplay d = runningDisplay();
        // moduleOnPort(1, "COM1") builds the "module 1 on COM1" wording that each expected error
        // contains.
        const auto rec = PollRecord::ofTick(t, d, PollRecordTexts::moduleOnPort(1, "COM1"));
        // A record exists exactly when an error is expected, so every record here is a failure row
        // with ok 0.
        QCOMPARE(rec.has_value(), !error.isEmpty());
        if (!rec)
            return;
        const PollCsv csv(false);
        const QStringList header = csv.header().split(u',');
        const QStringList row = csvFields(csv.row(*rec));
        QCOMPARE(row.size(), header.size());
        QCOMPARE(column(header, row, "ok"), "0");
        QCOMPARE(column(header, row, "error"), error);
        // A failed read leaves its columns empty rather than repeat old values.
        QCOMPARE(column(header, row, "gens_l1_n_V"), readings ? "231" : "");
        // The state comes with the register read, so it is empty exactly when the readings are.
        QCOMPARE(column(header, row, "state").isEmpty(), !readings);
        // The mains state is one of the lists from the bit read, so it is present exactly when
        // that read succeeded.
        QCOMPARE(column(header, row, "mains_state"), lists ? "Mains abnormal" : "");
    }

    // A recording holds each row as soon as it is written, in UTF-8, and says
    // so when the disk takes no more.
    void recordingWritesAsItGoes()
    {
        QVERIFY(applyInterfaceLanguage(kChinese));
        QTemporaryDir dir;
        const QString path = dir.filePath("poll.csv");
        PollRecording rec;
        // The spy is attached before start, so the rowsChanged emitted by start is counted too.
        QSignalSpy rows(&rec, &PollRecording::rowsChanged);
        QString error;
        QVERIFY2(rec.start(path, true, &error), qPrintable(error));
        const SupervisionDisplay d = runningDisplay();
        // The module text "x" appears only in failure rows, so it never shows in this good row.
        rec.write(*PollRecord::ofTick(polled(true, true), d, "x"));
        rec.write(*PollRecord::ofTick(polled(false, false), d, PollRecordTexts::moduleOnPort(1, "COM1")));
        QCOMPARE(rec.rows(), 2);
        QCOMPARE(rows.count(), 3); // the start and two rows

        // Read while the recording runs: nothing waits in a buffer.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        QCOMPARE(lines.size(), 4); // header, two rows, the final line end
        QCOMPARE(lines[0], PollCsv(true).header());
        QVERIFY(lines[1].contains(QStringLiteral("市电故障")));
        QVERIFY(lines[1].contains(QStringLiteral("正在起动")));
        QVERIFY(file.seek(0));
        QVERIFY(file.readAll().contains("\xE5\xB8\x82\xE7\x94\xB5")); // 市电 in UTF-8
        // Field 1 is ok and field 2 is error, following the header order checked in the first
        // test.
        QCOMPARE(csvFields(lines[2])[1], "0");
        QVERIFY(!csvFields(lines[2])[2].isEmpty());
        // stop reports success through its return value, with the reason in error on failure.
        QVERIFY(rec.stop(&error));
        QVERIFY(!rec.isRecording());
    }

    void fullDiskEndsTheRecording()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("poll.csv");
        PollRecording rec;
        QString error;
        QVERIFY(rec.start(path, false, &error));
        const SupervisionDisplay d = runningDisplay();
        const auto record = *PollRecord::ofTick(polled(true, true), d, "x");
        rec.write(record);
        const qint64 size = QFileInfo(path).size();

        // The file may grow no further, as on a full disk.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // The limit allows only 10 more bytes, fewer than a full row, so the next write cannot
        // complete.
        limit.rlim_cur = rlim_t(size + 10);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        QSignalSpy stopped(&rec, &PollRecording::stopped);
        rec.write(record);
        // The limit is restored straight after the write, before any QCOMPARE can return early and
        // leave it in place for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(stopped.count(), 1);
        // The stopped signal's first argument is the reason text.
        const QString why = stopped.first().first().toString();
        // "File too large" is the system's text for the size-limit error, appended after the file
        // path.
        QVERIFY2(why.contains(path) && why.startsWith("Cannot write") && why.endsWith(": File too large"),
                 qPrintable(why));
        QVERIFY(!rec.isRecording());
        QCOMPARE(rec.rows(), 1);
        // The size is unchanged, so none of the failed row's bytes remain.
        QCOMPARE(QFileInfo(path).size(), size); // no half row left
        // Once stopped, write adds no row.
        rec.write(record); // nothing more happens
        QCOMPARE(rec.rows(), 1);
    }

    // On a disk that fills up, the recording ends with the system's reason,
    // and the rows before stay whole.
    void fullDiskSaysWhy()
    {
        // When no such disk can be mounted, the test is skipped with the reason the helper gives.
        test::FullDisk disk(16);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString path = disk.filePath("poll.csv");
        PollRecording rec;
        QString error;
        QVERIFY(rec.start(path, false, &error));
        const SupervisionDisplay d = runningDisplay();
        const auto record = *PollRecord::ofTick(polled(true, true), d, "x");
        // The disk is filled after start, so it is the row writes that meet the full disk.
        QVERIFY(disk.fill());
        QSignalSpy stopped(&rec, &PollRecording::stopped);
        // The loop ends as soon as recording stops; 1000 writes bound it if the fill left space.
        for (int i = 0; i < 1000 && rec.isRecording(); ++i)
            rec.write(record);
        QCOMPARE(stopped.count(), 1);
        const QString why = stopped.first().first().toString();
        QVERIFY2(why.endsWith(": No space left on device"), qPrintable(why));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.endsWith('\n'));
        // One line end per row plus the header's shows that only whole rows remain.
        QCOMPARE(bytes.count('\n'), rec.rows() + 1);
    }

    // A time without polls is a row of its own that says why, written once
    // until polls come again; a recording started meanwhile begins with it.
    void gapsAreRowsOfTheirOwn()
    {
        QTemporaryDir dir;
        PollRecording rec;
        QString error;
        const SupervisionDisplay d = runningDisplay();
        const QDateTime at(QDate(2024, 5, 1), QTime(14, 2, 30));
        // No file is open yet, so the gap is kept as pauseReason; after start it becomes the first
        // row.
        rec.writeGap(at, PollRecordTexts::gapPageLeft());
        QCOMPARE(rec.pauseReason(), "polling stopped: the supervision page was left");
        QVERIFY(rec.start(dir.filePath("a.csv"), false, &error));
        // The same reason for the same gap is not written again, which is why the list holds it
        // only once.
        rec.writeGap(at, PollRecordTexts::gapPageLeft()); // the same gap
        // A good poll ends the gap and clears pauseReason.
        rec.write(*PollRecord::ofTick(polled(true, true), d, "x"));
        QVERIFY(rec.pauseReason().isEmpty());
        // Within one gap, each change of reason gives a new row, so both of these are written.
        rec.writeGap(at, PollRecordTexts::gapQuestion());
        rec.writeGap(at, PollRecordTexts::gapPageLeft()); // another reason in the same gap
        // A failed poll also sets pauseReason, using its own error text.
        rec.write(*PollRecord::ofTick(polled(false, false), d, PollRecordTexts::moduleOnPort(1, "COM1")));
        QCOMPARE(rec.pauseReason(), "no valid reply from module 1 on COM1 to the register read or the bit read");
        QVERIFY(rec.stop(&error));
        QFile file(dir.filePath("a.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The file holds the header and five rows: the carried gap, the good poll, two gap reasons
        // and the failed poll.
        QCOMPARE(lines.size(), 6);
        const QStringList header = lines[0].split(u',');
        QStringList errors;
        for (const QString &line : lines.mid(1)) {
            const QStringList row = csvFields(line);
            QCOMPARE(row.size(), header.size());
            errors << column(header, row, "ok") + " " + column(header, row, "error");
        }
        QCOMPARE(errors, (QStringList{"0 polling stopped: the supervision page was left", "1 ",
                                      "0 polling held: a question waits to be answered",
                                      "0 polling stopped: the supervision page was left",
                                      "0 no valid reply from module 1 on COM1 to the register read or the bit read"}));
        // lines[3] is the question gap: a gap row leaves every reading empty.
        QCOMPARE(column(header, csvFields(lines[3]), "gens_l1_n_V"), "");
        // A gap row's time is the time passed to writeGap.
        QVERIFY(csvFields(lines[3])[0].startsWith("2024-05-01T14:02:30"));
    }

    void refusesWhatIsNoRegularFile()
    {
        QTemporaryDir dir;
        PollRecording rec;
        QString error;
        // A directory path is refused as not a regular file.
        QVERIFY(!rec.start(dir.path(), false, &error));
        QVERIFY2(error.contains("not a regular file"), qPrintable(error));
        // A missing parent directory makes the file impossible to create.
        QVERIFY(!rec.start(dir.filePath("missing/poll.csv"), false, &error));
        QVERIFY2(error.startsWith("Cannot create"), qPrintable(error));
        QVERIFY(!rec.isRecording());
    }
};

// Creates a QCoreApplication and no GUI application before running the cases.
QTEST_GUILESS_MAIN(TstPollRecord)
#include "tst_poll_record.moc"
