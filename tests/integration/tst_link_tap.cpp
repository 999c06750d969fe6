// The link statistics and the traffic log against the simulated controller over
// a pty: each way an exchange can go wrong is counted as what it is and gets
// its lines in the log.
#include "core/link/frame.h"
#include "core/link/link.h"
#include "core/traffic/link_tap.h"
#include "core/traffic/traffic_log.h"
#include "sim/lib/controller.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace qdx;

namespace {

using FaultSetter = std::function<void(sim::Faults &)>;

// A link on the simulated controller with a tap and a traffic log, opened after
// the tap is in place so that it sees the port open.
struct Rig
{
    Rig()
    {
        sim.controller().setEngineRunning(false);
        link.setTimeoutSeconds(1);
        link.setPresenter(&presenter);
        tap.setTrafficLog(&log);
        opened = sim.isOpen() && link.open(sim.devicePath()).error == PortError::None;
    }

    // The log's lines of one kind.
    QList<TrafficEntry> lines(TrafficEntry::Kind kind) const
    {
        QList<TrafficEntry> found;
        for (qsizetype i = 0; i < log.entries().size(); ++i)
            if (log.entries().at(i).kind == kind)
                found << log.entries().at(i);
        return found;
    }

    test::SimFixture sim;
    Link link;
    LinkTap tap{&link};
    TrafficLog log;
    test::ScriptedPresenter presenter;
    bool opened = false;
};


} // namespace

Q_DECLARE_METATYPE(FaultSetter)
Q_DECLARE_METATYPE(qint64 LinkCounts::*)

class TstLinkTap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodPoll()
    {
        Rig r;
        QVERIFY(r.opened);
        QCOMPARE(r.tap.statistics().device, r.sim.devicePath());
        QCOMPARE(r.lines(TrafficEntry::Note).size(), 1); // the port opened
        QCOMPARE(r.link.Read(1, 3, 0, 52, 109), kSuccess);
        QCOMPARE(r.link.Read(1, 1, 0, 80, 15), kSuccess);
        const LinkCounts &c = r.tap.statistics().total;
        QCOMPARE(c.goodTransactions, 2);
        QCOMPARE(c.failedTransactions, 0);
        QVERIFY(c.lastRoundTripMs >= 0);

        const auto sent = r.lines(TrafficEntry::Sent);
        const auto received = r.lines(TrafficEntry::Received);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(received.size(), 2);
        QCOMPARE(sent[0].bytes, Request({1, 3, 0, 52}).frame());
        QCOMPARE(sent[0].text, "slave 1 · read holding registers 0–51 (52)");
        QCOMPARE(received[0].bytes.size(), 109);
        QVERIFY2(received[0].text.startsWith("slave 1 · 52 registers: ") && received[0].text.endsWith("check OK"),
                 qPrintable(received[0].text));
        QVERIFY(received[1].text.contains("80 bits"));
        QVERIFY(sent[0].timeMs <= received[0].timeMs && received[0].timeMs <= sent[1].timeMs);
    }

    void failures_data()
    {
        QTest::addColumn<FaultSetter>("fault");
        QTest::addColumn<qint64 LinkCounts::*>("count");
        QTest::addColumn<QString>("received"); // the RX line's text, or empty for none
        QTest::addColumn<QString>("timedOut");  // the time-out line, or empty for none
        QTest::newRow("silent") << FaultSetter([](sim::Faults &f) { f.setSilent(); }) << &LinkCounts::timeouts
                                << QString() << "time-out: no reply within 1 s";
        QTest::newRow("check bytes") << FaultSetter([](sim::Faults &f) { f.setWrongCrc(); })
                                     << &LinkCounts::checkErrors << "wrong check bytes" << QString();
        QTest::newRow("short") << FaultSetter([](sim::Faults &f) { f.setShortBy(3); }) << &LinkCounts::wrongLengths
                               << "106 of 109 bytes" << "time-out: 106 of 109 bytes within 1 s";
        QTest::newRow("long") << FaultSetter([](sim::Faults &f) { f.setLongBy(2); }) << &LinkCounts::wrongLengths
                              << "111 bytes, 109 expected" << QString("*");
        QTest::newRow("exception") << FaultSetter([](sim::Faults &f) { f.setException(2); })
                                   << &LinkCounts::exceptions << "slave 1 · exception 02, illegal data address"
                                   << QString("*");
    }
    void failures()
    {
        QFETCH(FaultSetter, fault);
        QFETCH(qint64 LinkCounts::*, count);
        QFETCH(QString, received);
        QFETCH(QString, timedOut);
        Rig r;
        QVERIFY(r.opened);
        sim::Faults f;
        fault(f);
        r.sim.controller().setFaults(f);
        QCOMPARE(r.link.Read(1, 3, 0, 52, 109), kFailure);
        const LinkCounts &c = r.tap.statistics().total;
        QCOMPARE(c.failedTransactions, 1);
        QCOMPARE(c.*count, 1);
        QCOMPARE(r.tap.statistics().sinceOpened.*count, 1);
        const auto rx = r.lines(TrafficEntry::Received);
        QCOMPARE(rx.size(), received.isEmpty() ? 0 : 1);
        if (!received.isEmpty())
            QVERIFY2(rx[0].text.startsWith(received), qPrintable(rx[0].text));
        const auto timeouts = r.lines(TrafficEntry::TimedOut);
        // "*": whether the wait ends on the timer or at once is the link's affair.
        if (timedOut != "*") {
            QCOMPARE(timeouts.size(), timedOut.isEmpty() ? 0 : 1);
            if (!timedOut.isEmpty())
                QCOMPARE(timeouts[0].text, timedOut);
        }
    }

    void bytesNobodyAskedFor()
    {
        Rig r;
        QVERIFY(r.opened);
        r.sim.controller().setFaults(sim::Faults().setNoiseEvery(50, 4));
        QTRY_VERIFY_WITH_TIMEOUT(r.tap.statistics().total.discardedBytes >= 8, 5000);
        const auto thrown = r.lines(TrafficEntry::Discarded);
        QVERIFY(!thrown.isEmpty());
        QCOMPARE(thrown[0].text, QStringLiteral("%1 bytes nobody asked for, thrown away").arg(thrown[0].bytes.size()));
        // A request in between is still answered and counted as good.
        r.sim.controller().clearFaults();
        QCOMPARE(r.link.Read(1, 3, 151, 1, 7), kSuccess);
        QCOMPARE(r.tap.statistics().total.goodTransactions, 1);
    }

    // A reopened port starts the counts since opening afresh; the totals stay.
    // Without a traffic log nothing is kept.
    void reopenedAndUnlogged()
    {
        Rig r;
        QVERIFY(r.opened);
        r.tap.setTrafficLog(nullptr);
        QCOMPARE(r.link.Read(1, 3, 151, 1, 7), kSuccess);
        const qsizetype lines = r.log.entries().size();
        QCOMPARE(r.link.open(r.sim.devicePath()).error, PortError::None);
        QCOMPARE(r.link.Read(1, 3, 151, 1, 7), kSuccess);
        QCOMPARE(r.tap.statistics().sinceOpened.goodTransactions, 1);
        QCOMPARE(r.tap.statistics().total.goodTransactions, 2);
        QCOMPARE(r.log.entries().size(), lines);
        r.tap.countPoll(true);
        r.tap.countPoll(false);
        QCOMPARE(r.tap.statistics().total.goodPolls, 1);
        QCOMPARE(r.tap.statistics().total.failedPolls, 1);
    }
};

QTEST_GUILESS_MAIN(TstLinkTap)
#include "tst_link_tap.moc"
