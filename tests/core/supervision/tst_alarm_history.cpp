// The alarm history: entries that come into and leave the four lists from one
// bit read to the next, the bounded ring that keeps them, and the rotated log
// file in the program folder.
#include "core/containers/ring.h"
#include "core/supervision/alarm_history.h"
#include "core/supervision/alarm_log.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace qdx;

// QList<AlarmEvent> must be a registered metatype before QTest::addColumn and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(QList<qdx::AlarmEvent>)

namespace {

// Builds the lists as one poll of the given bits leaves them, starting from empty lists.
StatusLists listsOf(std::initializer_list<int> bits)
{
    StatusLists lists;
    lists.apply(StatusBits::fromBits(bits));
    return lists;
}

// An entering event; the time stays 0 and the test writes the poll's time in before comparing.
AlarmEvent in(StatusList list, const char *text)
{
    return {0, list, true, QString::fromUtf8(text)};
}

AlarmEvent out(StatusList list, const char *text)
{
    return {0, list, false, QString::fromUtf8(text)};
}

// Splits on newlines and drops empty pieces so a trailing newline adds no line; an unreadable file
// yields one marker line naming the path, so checks fail with it shown instead of calling first()
// on an empty list.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TstAlarmHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringKeepsTheNewest()
    {
        // Capacity 3 with five pushes: push returns each value's running index 0..4, the oldest
        // two are dropped, and 2, 3, 4 remain with firstIndex 2.
        Ring<int> ring(3);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ring.push(i), qint64(i));
        QCOMPARE(ring.size(), 3);
        QCOMPARE(ring.firstIndex(), 2);
        QCOMPARE(ring.at(0), 2);
        // byIndex takes the running index, while at counts from the oldest entry kept.
        QCOMPARE(ring.byIndex(4), 4);
        // Shrinking to 2 drops the oldest, leaving 3 and 4; growing again to 10 keeps both and
        // adds nothing.
        ring.setCapacity(2);
        QCOMPARE(ring.at(0), 3);
        ring.setCapacity(10);
        QCOMPARE(ring.size(), 2);
        ring.push(5);
        QCOMPARE(ring.back(), 5);
        QCOMPARE(ring.at(0), 3);
        // clear empties the ring but keeps the counter: six values went in with indices 0..5, so
        // the next push returns 6.
        ring.clear();
        QVERIFY(ring.isEmpty());
        QCOMPARE(ring.push(6), qint64(6)); // numbers go on
    }

    // Each row: the bits of the previous poll, the bits now, and the events.
    void eventsFromSuccessiveBits_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("now");
        QTest::addColumn<QList<AlarmEvent>>("events");
        using L = StatusList;
        QTest::newRow("first poll lists what is there")
            << QList<int>{} << QList<int>{6, 65}
            << QList<AlarmEvent>{in(L::MainsState, "Mains loading"), in(L::MainsState, "Mains normal")};
        QTest::newRow("a warning held is no news") << QList<int>{24} << QList<int>{24} << QList<AlarmEvent>{};
        QTest::newRow("a warning clears") << QList<int>{24, 25} << QList<int>{25}
                                          << QList<AlarmEvent>{out(L::Warnings, "High temp")};
        // Bits come as 12, 9 but the events follow bit number: 9 (Over speed) before 12 (Gens over
        // freq).
        QTest::newRow("two shutdowns in bit order") << QList<int>{} << QList<int>{12, 9}
                                                    << QList<AlarmEvent>{in(L::Shutdowns, "Over speed"),
                                                                         in(L::Shutdowns, "Gens over freq")};
        // Bits 16 and 26 share a text but belong to different lists, so each list gains its own
        // event; here the warnings event comes first.
        QTest::newRow("same text in two lists")
            << QList<int>{} << QList<int>{16, 26}
            << QList<AlarmEvent>{in(L::Warnings, "Gens OverCur"), in(L::Shutdowns, "Gens OverCur")};
        // Bits 6 and 65 clear while 64, 7 and 72 set: the mains list loses both entries before it
        // gains Mains abnormal, then the generator list gains its two.
        QTest::newRow("mains failure: leaves before comes, per list")
            << QList<int>{6, 65} << QList<int>{64, 7, 72}
            << QList<AlarmEvent>{out(L::MainsState, "Mains loading"), out(L::MainsState, "Mains normal"),
                                 in(L::MainsState, "Mains abnormal"), in(L::GensState, "Gens loading"),
                                 in(L::GensState, "Gens normal")};
    }
    void eventsFromSuccessiveBits()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, now);
        QFETCH(QList<AlarmEvent>, events);
        AlarmHistory history;
        StatusBits first, second;
        for (int b : before)
            first.setBit(b, true);
        for (int b : now)
            second.setBit(b, true);
        StatusLists lists;
        lists.apply(first);
        // The first poll, at time 1000, sets the starting lists; its events are counted in kept so
        // only the second poll's are checked.
        history.takeLists(lists, 1000);
        const qint64 kept = history.events().size();
        // The spy starts after the first poll, so it sees only the signals of the second.
        QSignalSpy changed(&history, &AlarmHistory::changed);
        lists.apply(second);
        QList<AlarmEvent> got = history.takeLists(lists, 2000);
        for (AlarmEvent &e : events)
            e.timeMs = 2000;
        QCOMPARE(got, events);
        QCOMPARE(history.events().size(), kept + events.size());
        // One changed signal for a poll that gives any events, however many, and none for a poll
        // that gives none.
        QCOMPARE(changed.count(), events.isEmpty() ? 0 : 1);
    }

    void historyIsBounded()
    {
        // Capacity 5; polls at times 0..9 set bit 24 on odd times and clear it on even ones,
        // giving nine events at times 1..9, of which the newest five, 5..9, stay.
        AlarmHistory history(5);
        for (int i = 0; i < 10; ++i)
            history.takeLists(listsOf(i % 2 ? std::initializer_list<int>{24} : std::initializer_list<int>{}), i);
        QCOMPARE(history.events().size(), 5);
        QCOMPARE(history.events().back().timeMs, 9);
        QCOMPARE(history.events().at(0).timeMs, 5);
    }

    void csvLine()
    {
        const AlarmEvent e{QDateTime(QDate(2024, 5, 1), QTime(14, 2, 11, 5)).toMSecsSinceEpoch(), StatusList::Warnings,
                           true, QStringLiteral("Temp. sensor open\"")};
        // csvLine writes local time with milliseconds, then entered or left, the list's lower-case
        // name and the text; a text holding a quote is quoted with that quote doubled.
        const QString line = AlarmEventTexts::csvLine(e);
        QVERIFY2(line.startsWith("2024-05-01T14:02:11.005"), qPrintable(line));
        QVERIFY2(line.endsWith(",entered,warnings,\"Temp. sensor open\"\"\""), qPrintable(line));
        QVERIFY(AlarmEventTexts::csvLine({0, StatusList::MainsState, false, "Mains normal"})
                    .endsWith(",left,mains_state,Mains normal"));
    }

    // The file gains the events with a header once; when it would outgrow its
    // size it moves to .1 (the older ones one further, the oldest goes) and a new
    // file begins.
    void logRotates()
    {
        QTemporaryDir dir;
        // At most 300 bytes per file and two rotated files; twelve appends of two events each
        // overflow that several times.
        AlarmLog log(dir.path(), 300, 2);
        QCOMPARE(log.path(), dir.filePath("alarm_history.csv"));
        QCOMPARE(log.rotatedPath(2), dir.filePath("alarm_history.2.csv"));
        const QList<AlarmEvent> events{{1000, StatusList::Shutdowns, true, "Over speed"},
                                       {1000, StatusList::GensState, false, "Gens normal"}};
        QString error;
        int appended = 0;
        for (; appended < 12; ++appended)
            QVERIFY2(log.append(events, &error), qPrintable(error));
        for (const QString &path : {log.path(), log.rotatedPath(1), log.rotatedPath(2)}) {
            const QStringList l = lines(path);
            QCOMPARE(l.first(), AlarmEventTexts::csvHeader());
            QVERIFY2(QFileInfo(path).size() <= 300, qPrintable(path));
            // Header plus whole pairs: each append writes its two events into one file, never
            // across a rotation.
            QVERIFY(l.size() >= 3 && (l.size() - 1) % 2 == 0); // the pair is never split
        }
        // With two rotated files kept, a further rotation deletes the oldest instead of renaming
        // it to .3.
        QVERIFY(!QFile::exists(dir.filePath("alarm_history.3.csv")));
        // Every event is in one file, newest last in the current one.
        QCOMPARE(lines(log.path()).last(), AlarmEventTexts::csvLine(events.last()));
    }

    void logFailuresAreReported()
    {
        QTemporaryDir dir;
        QString error;
        // Something that is not a file stands in its place.
        QVERIFY(QDir(dir.path()).mkdir("alarm_history.csv"));
        AlarmLog blocked(dir.path());
        // append fails and names the reason instead of writing into the folder.
        QVERIFY(!blocked.append({{0, StatusList::Warnings, true, "High temp"}}, &error));
        QVERIFY2(error.contains("not a regular file"), qPrintable(error));

        // A full disk.
        QTemporaryDir other;
        AlarmLog log(other.path());
        QVERIFY(log.append({{0, StatusList::Warnings, true, "High temp"}}, &error));
        const QStringList written = lines(log.path());
        // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending
        // the test process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Room for only five more bytes, too few for the new event's line.
        limit.rlim_cur = rlim_t(QFileInfo(log.path()).size() + 5);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const bool ok = log.append({{0, StatusList::Warnings, false, "High temp"}}, &error);
        // Limit and handler are restored before any check, since a failed QVERIFY returns at once
        // and would leave them in force.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!ok);
        QVERIFY2(error.startsWith("Cannot write to") && error.contains(log.path()), qPrintable(error));
        QCOMPARE(lines(log.path()), written); // no half line left
    }
};

QTEST_GUILESS_MAIN(TstAlarmHistory)
#include "tst_alarm_history.moc"
