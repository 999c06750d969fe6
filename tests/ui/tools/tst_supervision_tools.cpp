// The trend, the recording, the alarm history, the traffic log and the link
// statistics in the main window, polling the simulated controller.
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/supervision/alarm_history.h"
#include "core/supervision/polling_cycle.h"
#include "core/traffic/link_tap.h"
#include "core/traffic/traffic_log.h"
#include "core/trends/poll_recording.h"
#include "tests/support/main_window_fixture.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/alarm_history_window.h"
#include "ui/tools/supervision_tools.h"
#include "ui/tools/traffic_window.h"
#include "ui/trends/trend_page.h"
#include "ui/trends/trend_plot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qdx;

namespace {

// The main window on a simulated U/E controller whose engine stands still,
// started.
struct Window : test::SimWindow
{
    explicit Window(const QString &language = kEnglish)
        : SimWindow({.model = 1}, {.language = language})
    {
        controller().setEngineRunning(false);
        start();
    }

    SupervisionTools &tools() { return *w->supervisionTools(); }
    // Waits for the next tick of the polling timer that ran, good or not; a
    // Skipped one when none comes.
    PollingCycle::Tick nextTick()
    {
        PollingCycle::Tick seen;
        bool ticked = false;
        const auto c = QObject::connect(w->pollingCycle(), &PollingCycle::ticked, w.get(),
                                        [&](const PollingCycle::Tick &t) {
                                            seen = t;
                                            ticked = true;
                                        });
        const bool came = QTest::qWaitFor([&] { return ticked; }, 8000);
        QObject::disconnect(c);
        return came ? seen : PollingCycle::Tick{};
    }
    bool nextGoodPoll()
    {
        for (int i = 0; i < 3; ++i) {
            const PollingCycle::Tick t = nextTick();
            if (t.kind == PollingCycle::Tick::Polled && t.liveOk && t.bitsOk)
                return true;
        }
        return false;
    }
};

QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool tableHas(const QTableView *table, int column, const QString &text)
{
    const QAbstractItemModel *m = table->model();
    for (int row = 0; row < m->rowCount(); ++row)
        if (m->index(row, column).data().toString().contains(text))
            return true;
    return false;
}

} // namespace

class TstSupervisionTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    // A good poll lands in the trend, the alarm history, its file and the
    // statistics; the trend page shows it.
    void pollReachesTrendAndHistory()
    {
        Window win;
        win.controller().setLiveRegister(7, 231);
        win.controller().setStatusBit(65, true);
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        SupervisionTools &tools = win.tools();
        QVERIFY(tools.trend().size() >= 1);
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        QCOMPARE(tools.trend().valueAt(gens, tools.trend().lastTimeMs()), 231.0);

        // The history lists what the lists did, and the file in the program folder too.
        bool found = false;
        for (qsizetype i = 0; i < tools.history()->events().size(); ++i)
            found = found || tools.history()->events().at(i).text == "Mains normal";
        QVERIFY(found);
        QCOMPARE(tools.alarmLogPath(), QDir(win.dir.path()).filePath("alarm_history.csv"));
        QVERIFY(fileLines(tools.alarmLogPath()).join('\n').contains(",entered,mains_state,Mains normal"));
        tools.showHistory();
        AlarmHistoryWindow *history = tools.historyWindow();
        QVERIFY(tableHas(history->table(), 3, "Mains normal"));
        const int all = history->shownRows();
        history->listFilter()->setCurrentIndex(history->listFilter()->findData(int(StatusList::Shutdowns)));
        QCOMPARE(history->shownRows(), 0);
        history->listFilter()->setCurrentIndex(0);
        history->textFilter()->setText("normal");
        QVERIFY(history->shownRows() >= 1 && history->shownRows() <= all);
        const QString exported = win.dir.filePath("history.csv");
        QString error;
        QVERIFY2(history->exportTo(exported, &error), qPrintable(error));
        const QStringList rows = fileLines(exported);
        QCOMPARE(rows.size(), history->shownRows() + 1);
        QCOMPARE(rows.first(), AlarmEventTexts::csvHeader());

        // The trend sub-page draws the poll.
        QTabWidget *subPages = win.get<QTabWidget>("SSTab9");
        tools.showTrend();
        QCOMPARE(subPages->currentWidget(), tools.trendPage());
        QVERIFY(win.nextGoodPoll());
        TrendPlot *plot = tools.trendPage()->plot();
        QTRY_VERIFY(plot->pointsShown(gens) >= 1);
        plot->showCursorAt(tools.trend().lastTimeMs());
        // Blanks inside a reading do not break.
        const QString readout = tools.trendPage()->readout()->text();
        QVERIFY2(readout.contains(QStringLiteral("Generator\u00A0voltage\u00A0L1-N\u00A0231\u00A0V")), qPrintable(readout));

        // The status bar counts the polls.
        QVERIFY2(tools.statisticsLabel()->text().startsWith("Polls "), qPrintable(tools.statisticsLabel()->text()));
        QVERIFY(tools.tap()->statistics().total.goodPolls >= 2);
        QVERIFY(tools.statisticsLabel()->toolTip().contains("Good transactions"));
    }

    void recordingWritesEveryPoll()
    {
        Window win;
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        SupervisionTools &tools = win.tools();
        const QString path = win.dir.filePath("polls.csv");
        tools.setFileChooser([&](const QString &, const QString &, const QString &) { return path; });
        QPushButton *record = win.get<QPushButton>("Record_Command");
        QCOMPARE(record->text(), "Record…");
        record->click();
        QVERIFY(tools.recording()->isRecording());
        QCOMPARE(record->text(), "Stop recording");
        QVERIFY(win.nextGoodPoll());
        QVERIFY(win.nextGoodPoll());
        QLabel *label = tools.recordingLabel();
        QVERIFY(label->isVisible());
        QVERIFY2(label->text().contains("polls.csv") && label->text().contains(" rows"), qPrintable(label->text()));
        const qint64 rows = tools.recording()->rows();
        QVERIFY(rows >= 2);
        // Written as it goes: the rows are in the file while the recording runs.
        QCOMPARE(fileLines(path).size(), rows + 1);

        // A silent controller: failure rows.
        win.controller().setFaults(sim::Faults().setSilent());
        const PollingCycle::Tick failed = win.nextTick();
        QVERIFY(!failed.liveOk);
        win.controller().clearFaults();
        tools.recordAction()->trigger(); // the menu entry stops it
        QVERIFY(!tools.recording()->isRecording());
        QVERIFY(!label->isVisible());
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), tools.recording()->rows() + 1);
        QVERIFY(lines[0].startsWith("time,ok,error,mains_l1_n_V,"));
        QVERIFY(lines[0].contains(",maintenance_time,")); // the U/E model's
        QVERIFY(lines[1].contains(",1,,"));
        QVERIFY2(lines.last().contains(",0,no valid reply from module 1 on COM1"), qPrintable(lines.last()));
        QVERIFY(win.presenter.shown.isEmpty());

        // A file that cannot be made is told at once.
        tools.setFileChooser([&](const QString &, const QString &, const QString &) { return win.dir.path(); });
        record->click();
        QVERIFY(!tools.recording()->isRecording());
        QCOMPARE(win.presenter.shownIds(), QStringList{"recording-not-started"});
    }

    // The traffic window shows every frame, and a line of its own when the
    // controller stays silent; closed, it takes nothing.
    void trafficWindowShowsTimeOuts()
    {
        Window win;
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        SupervisionTools &tools = win.tools();
        QAction *open = win.get<QAction>("Traffic_Action");
        QVERIFY(open);
        open->trigger();
        TrafficWindow *traffic = tools.trafficWindow();
        QVERIFY(traffic->isVisible());
        QCOMPARE(tools.tap()->trafficLog(), tools.traffic());
        QVERIFY(win.nextGoodPoll());
        QTableView *table = traffic->table();
        QVERIFY(tableHas(table, 3, "read holding registers 0–51 (52)"));
        QVERIFY(tableHas(table, 1, "RX"));

        win.controller().setFaults(sim::Faults().setSilent());
        QTRY_VERIFY_WITH_TIMEOUT(tableHas(table, 3, "time-out: no reply within 1 s"), 8000);
        win.controller().clearFaults();

        traffic->pauseButton()->click();
        const int rows = table->model()->rowCount();
        QVERIFY(win.nextTick().kind != PollingCycle::Tick::Skipped);
        QCOMPARE(table->model()->rowCount(), rows);
        traffic->pauseButton()->click();
        traffic->copyButton()->click();
        QVERIFY(QApplication::clipboard()->text().contains("\tTX\t01 03 00 00 00 34 "));
        const QString saved = win.dir.filePath("traffic.txt");
        QString error;
        QVERIFY2(traffic->saveTo(saved, &error), qPrintable(error));
        QCOMPARE(fileLines(saved).size(), int(tools.traffic()->entries().size()));
        traffic->clearButton()->click();
        QCOMPARE(table->model()->rowCount(), 0);

        traffic->close();
        QCOMPARE(tools.tap()->trafficLog(), nullptr);
        QVERIFY(win.nextTick().kind != PollingCycle::Tick::Skipped);
        QCOMPARE(tools.traffic()->entries().size(), 0);
    }

    // A day of polls fed straight into the trend: the plot gets a few points a
    // pixel column, the spans and the Live switch move the view, a failed poll
    // breaks the line.
    void fullDayTrend()
    {
        Window win;
        SupervisionTools &tools = win.tools();
        TrendBuffer &trend = tools.trend();
        const qint64 end = QDateTime::currentMSecsSinceEpoch();
        const qint64 start = end - 86'400'000;
        std::array<quint16, LiveBlock::kRegisters> regs{};
        for (qint64 i = 0; i < 86'400; ++i) {
            regs[7] = quint16(220 + i % 20);
            if (i == 86'000)
                trend.addFailure(start + i * 1000);
            else
                trend.addPoll(start + i * 1000, LiveBlock::fromRegisters(regs));
        }
        QCOMPARE(trend.size(), 86'400);
        win.showSupervision();
        tools.showTrend();
        TrendPage *page = tools.trendPage();
        TrendPlot *plot = page->plot();
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        win.get<QPushButton>("Trend_Span(3)")->click(); // 24 h
        plot->replotNow();
        QVERIFY(plot->pointsShown(gens) > 100);
        QVERIFY2(plot->pointsShown(gens) <= 4 * plot->width() + 8, qPrintable(QString::number(plot->pointsShown(gens))));
        QVERIFY(plot->following());
        QCOMPARE(plot->toMs(), trend.lastTimeMs());
        QCOMPARE(plot->toMs() - plot->fromMs(), 86'400'000);

        // Ten minutes: every poll, with the failed one as a break.
        win.get<QPushButton>("Trend_Span(0)")->click();
        plot->replotNow();
        QVERIFY(plot->pointsShown(gens) >= 600 && plot->pointsShown(gens) <= 603);

        // Leaving Live keeps the view where it is while polls come.
        page->liveButton()->click();
        QVERIFY(!plot->following());
        const qint64 to = plot->toMs();
        trend.addPoll(end + 1000, LiveBlock::fromRegisters(regs));
        plot->refresh();
        QCOMPARE(plot->toMs(), to);
        page->liveButton()->click();
        QCOMPARE(plot->toMs(), end + 1000);

        // Channels: a group's box ticks all of its channels.
        QTreeWidget *tree = page->channelTree();
        QTreeWidgetItem *battery = tree->findItems("Battery", Qt::MatchExactly).value(0);
        QVERIFY(battery);
        const int panes = plot->paneCount();
        battery->setCheckState(0, Qt::Checked);
        QTRY_COMPARE(plot->paneCount(), panes + 1);
        QVERIFY(page->channelKeys().contains("battery_voltage"));
        QVERIFY(page->channelKeys().contains("charge_voltage"));

        // A shorter length keeps the newest polls.
        page->lengthBox()->setCurrentIndex(0);
        Q_EMIT page->lengthBox()->activated(0);
        QCOMPARE(trend.size(), 3600);
        QCOMPARE(trend.lastTimeMs(), end + 1000);
    }

    void chineseTexts()
    {
        Window win(kChinese);
        SupervisionTools &tools = win.tools();
        QTabWidget *subPages = win.get<QTabWidget>("SSTab9");
        QCOMPARE(subPages->tabText(subPages->indexOf(tools.trendPage())), QStringLiteral(" 趋势 "));
        QCOMPARE(tools.menu()->title(), QStringLiteral("工具(&T)"));
        QCOMPARE(win.get<QPushButton>("Record_Command")->text(), QStringLiteral("记录…"));
        QVERIFY(tools.trendPage()->channelTree()->findItems(QStringLiteral("电压"), Qt::MatchExactly).size() == 1);
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        QVERIFY2(tools.statisticsLabel()->text().startsWith(QStringLiteral("轮询 ")),
                 qPrintable(tools.statisticsLabel()->text()));
        tools.showTraffic();
        QVERIFY(win.nextGoodPoll());
        QVERIFY(tableHas(tools.trafficWindow()->table(), 3, QStringLiteral("读保持寄存器 0–51（52）")));
        QCOMPARE(tools.trafficWindow()->windowTitle(), QStringLiteral("通信日志"));
    }
};

QTEST_MAIN(TstSupervisionTools)
#include "tst_supervision_tools.moc"
