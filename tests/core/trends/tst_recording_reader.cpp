// A recording read back into a trend: what a recording (and qdxctl monitor
// --format csv, which writes the same rows) wrote comes back as the samples
// the trend had, failed polls and pauses as gaps; damaged files and rows are
// told or left out, never misread.
#include "core/i18n/language.h"
#include "core/trends/poll_record.h"
#include "core/trends/poll_recording.h"
#include "core/trends/recording_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace qdx;

namespace {

using Points = std::vector<TrendBuffer::Point>;

// Every channel's points over the whole buffer, one per sample and gap.
std::vector<Points> everything(const TrendBuffer &trend)
{
    std::vector<int> channels(std::size_t(TrendBuffer::channelCount()));
    for (int c = 0; c < TrendBuffer::channelCount(); ++c)
        channels[std::size_t(c)] = c;
    std::vector<Points> out;
    trend.decimate(channels, trend.firstTimeMs(), trend.lastTimeMs(), int(trend.size()) + 10, out);
    return out;
}

bool same(const std::vector<Points> &a, const std::vector<Points> &b, QString *why)
{
    if (a.size() != b.size()) {
        *why = QStringLiteral("%1 channels, expected %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (std::size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size()) {
            *why = QStringLiteral("%1: %2 points, expected %3")
                       .arg(QLatin1String(TrendBuffer::channel(int(c)).key))
                       .arg(a[c].size())
                       .arg(b[c].size());
            return false;
        }
        for (std::size_t i = 0; i < a[c].size(); ++i) {
            const auto &p = a[c][i], &q = b[c][i];
            if (p.t != q.t || std::isnan(p.v) != std::isnan(q.v) || (!std::isnan(p.v) && p.v != q.v)) {
                *why = QStringLiteral("%1 point %2: (%3, %4), expected (%5, %6)")
                           .arg(QLatin1String(TrendBuffer::channel(int(c)).key))
                           .arg(i)
                           .arg(p.t, 0, 'f', 3)
                           .arg(p.v)
                           .arg(q.t, 0, 'f', 3)
                           .arg(q.v);
                return false;
            }
        }
    }
    return true;
}

// The registers of a running set at second i: every reading moves, the
// counters run high enough to use both of their registers.
LiveBlock blockAt(int i)
{
    std::array<quint16, LiveBlock::kRegisters> regs{};
    for (int r = 0; r < LiveBlock::kRegisters; ++r)
        regs[std::size_t(r)] = quint16((r * 37 + i * 11) % 9999);
    return LiveBlock::fromRegisters(regs);
}

PollingCycle::Tick tickAt(qint64 ms, bool live, bool bits)
{
    PollingCycle::Tick t;
    t.kind = PollingCycle::Tick::Polled;
    t.startedMs = ms;
    t.liveOk = live;
    t.bitsOk = bits;
    return t;
}

QByteArray header()
{
    return PollCsv(false).header().toUtf8();
}

// A row of the K model's recording with the given time and generator voltage
// L1-N (empty: no readings), every other reading empty.
QByteArray row(const QByteArray &time, const QByteArray &gens)
{
    const QStringList columns = PollCsv(false).header().split(u',');
    QByteArrayList fields(columns.size());
    fields[0] = time;
    fields[1] = gens.isEmpty() ? "0" : "1";
    fields[qsizetype(columns.indexOf(QStringLiteral("gens_l1_n_V")))] = gens;
    return fields.join(',');
}

} // namespace

class TstRecordingReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    // What a recording writes comes back as the trend had it: every reading
    // of every good poll to its last decimal, a poll whose register read
    // failed and a pause of a minute as gaps, a poll whose bit read failed
    // with its readings; in either model and language (the lists and the
    // failure texts, quoted, commas and all, stand beside the readings).
    void roundTripIntoTheTrend_data()
    {
        QTest::addColumn<bool>("ue");
        QTest::addColumn<QString>("language");
        QTest::newRow("K, English") << false << kEnglish;
        QTest::newRow("U/E, Chinese") << true << kChinese;
    }

    void roundTripIntoTheTrend()
    {
        QFETCH(bool, ue);
        QFETCH(QString, language);
        QVERIFY(applyInterfaceLanguage(language));
        QTemporaryDir dir;
        const QString path = dir.filePath("polls.csv");
        PollRecording recording;
        QString error;
        QVERIFY2(recording.start(path, ue, &error), qPrintable(error));

        TrendBuffer expected;
        SupervisionDisplay display;
        display.Display_Status(StatusBits::fromBits({7, 64, 72, 24, 35}));
        const qint64 start = QDateTime(QDate(2024, 5, 1), QTime(23, 59, 0, 250)).toMSecsSinceEpoch();
        qint64 t = start;
        for (int i = 0; i < 300; ++i) {
            t += i == 200 ? 60'000 : 1000 + (i % 3); // a pause of a minute; the rest a second and a few ms apart
            const bool live = i % 47 != 5;
            const bool bits = i % 31 != 7;
            if (live) {
                display.Set_Display_Value(blockAt(i));
                expected.addPoll(t, blockAt(i));
            } else {
                expected.addFailure(t);
            }
            const auto record = PollRecord::ofTick(tickAt(t, live, bits), display,
                                                   PollRecordTexts::moduleOnPort(1, QStringLiteral("COM1")));
            QVERIFY(record);
            recording.write(*record);
        }
        QVERIFY(recording.stop(&error));

        const RecordingReader::Result read = RecordingReader::read(path);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.polls + read.failures, 300);
        QCOMPARE(read.failures, 7); // i = 5, 52, 99, ..., 287
        QCOMPARE(read.unreadable, 0);
        QCOMPARE(read.dropped, 0);
        QCOMPARE(read.trend->size(), 300);
        QCOMPARE(read.trend->firstTimeMs(), expected.firstTimeMs());
        QCOMPARE(read.trend->lastTimeMs(), expected.lastTimeMs());
        QString why;
        QVERIFY2(same(everything(*read.trend), everything(expected), &why), qPrintable(why));
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        QVERIFY(!read.trend->valueAt(gens, start + 6006)); // the failed poll (i = 5): a gap
        QVERIFY(read.trend->valueAt(gens, start + 5004));
    }

    // A file that is not a recording says why; rows that cannot be read are
    // counted and left out, the others are shown.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("polls");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<QString>("error");
        const QByteArray h = header() + "\n";
        const QByteArray good = row("2024-05-01T14:02:11.123+02:00", "231") + "\n";
        const QByteArray failed = row("2024-05-01T14:02:12.123+02:00", "") + "\n";
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << "time and reading columns";
        QTest::newRow("blank lines") << QByteArray("\n\r\n\n") << false << 0 << 0 << 0 << "time and reading columns";
        QTest::newRow("no readings") << QByteArray("time,ok,error\n2024-05-01T14:02:11Z,1,\n") << false << 0 << 0
                                     << 0 << "time and reading columns";
        QTest::newRow("a configuration") << QByteArray("QDX7200K  00001000020000300004\n") << false << 0 << 0 << 0
                                         << "time and reading columns";
        QTest::newRow("header only") << h << false << 0 << 0 << 0 << "holds no polls";
        QTest::newRow("no row readable") << h + "x,y\n" + "2024-13-01T00:00:00Z" + good.mid(good.indexOf(','))
                                         << false << 0 << 0 << 2 << "none of its rows";
        QTest::newRow("good and failed") << h + good + failed << true << 1 << 1 << 0 << "";
        QTest::newRow("byte order mark, CRLF") << "\xEF\xBB\xBF" + h.chopped(1) + "\r\n" + good.chopped(1) + "\r\n"
                                               << true << 1 << 0 << 0 << "";
        // The last row of a recording that was cut off, a row with a field too
        // many, and one without a time.
        QTest::newRow("cut off") << h + good + good.left(40) << true << 1 << 0 << 1 << "";
        QTest::newRow("field too many") << h + good.chopped(1) + ",x\n" + failed << true << 0 << 1 << 1 << "";
        QTest::newRow("no time") << h + good + "," + good.mid(good.indexOf(',') + 1) << true << 1 << 0 << 1 << "";
        // A reading that is no number is a reading the poll did not bring.
        QTest::newRow("not a number") << h + row("2024-05-01T14:02:11Z", "2x1") + "\n" << true << 0 << 1 << 0 << "";
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, polls);
        QFETCH(int, failures);
        QFETCH(int, unreadable);
        QFETCH(QString, error);
        const RecordingReader::Result r = RecordingReader::parse(text);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.trend != nullptr, ok);
        QCOMPARE(int(r.polls), polls);
        QCOMPARE(int(r.failures), failures);
        QCOMPARE(int(r.unreadable), unreadable);
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
    }

    // Times in the forms a recording may hold come back to the millisecond;
    // a time without an offset is local, as Qt reads it.
    void times_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("ms");
        const qint64 utc = QDateTime(QDate(2024, 5, 1), QTime(12, 2, 11, 123), Qt::UTC).toMSecsSinceEpoch();
        QTest::newRow("offset") << QByteArray("2024-05-01T14:02:11.123+02:00") << utc;
        QTest::newRow("negative offset") << QByteArray("2024-05-01T08:32:11.123-03:30") << utc;
        QTest::newRow("Z") << QByteArray("2024-05-01T12:02:11.123Z") << utc;
        QTest::newRow("blank, no colon") << QByteArray("2024-05-01 14:02:11.123+0200") << utc;
        QTest::newRow("whole seconds") << QByteArray("2024-05-01T12:02:11Z") << utc - 123;
        QTest::newRow("microseconds") << QByteArray("2024-05-01T12:02:11.123456Z") << utc;
        QTest::newRow("leap year") << QByteArray("2024-02-29T00:00:00Z")
                                   << QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        QTest::newRow("local") << QByteArray("2024-05-01T14:02:11.123")
                               << QDateTime(QDate(2024, 5, 1), QTime(14, 2, 11, 123)).toMSecsSinceEpoch();
    }

    void times()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, ms);
        const RecordingReader::Result r = RecordingReader::parse(header() + "\n" + row(text, "231") + "\n");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.trend->firstTimeMs(), ms);
    }

    // More rows than the longest trend holds: the newest are shown, and the
    // reader says how many were left out.
    void longRecordingKeepsTheNewest()
    {
        QByteArray text = header() + "\n";
        const qsizetype rows = RecordingReader::kMaxRows + 5;
        const QDateTime start(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
        const QByteArray tail = row("", "231"); // from the comma after the time
        text.reserve(rows * (tail.size() + 30));
        for (qsizetype i = 0; i < rows; ++i)
            text += start.addSecs(i).toString(Qt::ISODate).toLatin1() + tail + "\n";
        const RecordingReader::Result r = RecordingReader::parse(text);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.trend->size(), RecordingReader::kMaxRows);
        QCOMPARE(r.dropped, 5);
        QCOMPARE(r.trend->firstTimeMs(), start.addSecs(5).toMSecsSinceEpoch());
    }

    // A name that is no readable file says which file and why.
    void unreadableFileIsNamed()
    {
        QTemporaryDir dir;
        const RecordingReader::Result missing = RecordingReader::read(dir.filePath("gone.csv"));
        QVERIFY(!missing.ok);
        QVERIFY2(missing.error.contains("gone.csv"), qPrintable(missing.error));
        const RecordingReader::Result folder = RecordingReader::read(dir.path());
        QVERIFY(!folder.ok);
        QVERIFY2(folder.error.contains(QDir::toNativeSeparators(dir.path())), qPrintable(folder.error));
    }
};

QTEST_GUILESS_MAIN(TstRecordingReader)
#include "tst_recording_reader.moc"
