// The trend, the recording, the alarm history, the traffic log and the link
// statistics in the main window, polling the simulated controller.
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/supervision/alarm_history.h"
#include "core/supervision/polling_cycle.h"
#include "core/traffic/link_tap.h"
#include "core/traffic/traffic_log.h"
#include "core/trends/poll_recording.h"
#include "tests/support/full_disk.h"

#include "tests/support/csv_fields.h"
#include "tests/support/main_window_fixture.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/alarm_history_window.h"
#include "ui/tools/supervision_tools.h"
#include "ui/tools/traffic_window.h"
#include "ui/trends/qcustomplot_include.h"
#include "ui/trends/trend_page.h"
#include "ui/trends/trend_plot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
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
using qdx::test::child;
using qdx::test::csvFields;

namespace {

// The main window on a simulated U/E controller whose engine stands still,
// started.
struct Window : test::SimWindow
{
    // `folder` is the program folder; a fresh temporary one without it.
    explicit Window(const QString &language = kEnglish, const QString &folder = {})
        : SimWindow({.model = 1}, {.language = language, .programFolder = folder})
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
        // The row names what came back, as the link said it.
        QVERIFY2(lines.last().contains(",0,the register read and the bit read of module 1 on COM1: no answer within 1 s"),
                 qPrintable(lines.last()));
        QVERIFY(win.presenter.shown.isEmpty());

        // A file that cannot be made is told at once.
        tools.setFileChooser([&](const QString &, const QString &, const QString &) { return win.dir.path(); });
        record->click();
        QVERIFY(!tools.recording()->isRecording());
        QCOMPARE(win.presenter.shownIds(), QStringList{"recording-not-started"});

        // Opened again, the recording shows what the trend had at its polls,
        // the failed poll as a gap; the trend of this run goes on meanwhile.
        tools.showTrend();
        tools.setOpenFileChooser([&](const QString &, const QString &, const QString &) { return path; });
        win.get<QPushButton>("Trend_Open")->click();
        TrendPage *page = tools.trendPage();
        TrendPlot *plot = page->plot();
        QVERIFY(page->showsRecording());
        QVERIFY(plot->buffer() != &tools.trend());
        const TrendBuffer &shown = *plot->buffer();
        QCOMPARE(shown.size(), qsizetype(lines.size() - 1));
        QVERIFY(page->recordingBanner()->isVisible());
        QVERIFY2(page->recordingBanner()->text().contains("polls.csv") &&
                     page->recordingBanner()->text().contains("1 without readings (shown as gaps)"),
                 qPrintable(page->recordingBanner()->text()));
        QVERIFY(!page->liveButton()->isEnabled());
        QVERIFY(plot->fromMs() <= shown.firstTimeMs()); // all of it, at least a minute
        QCOMPARE(plot->toMs(), shown.lastTimeMs());
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        const int speed = TrendBuffer::channelOf(u"engine_speed");
        QVERIFY(plot->pointsShown(gens) >= 2);
        const QDateTime failedAt = QDateTime::fromString(csvFields(lines.last())[0], Qt::ISODateWithMs);
        QVERIFY(!shown.valueAt(gens, failedAt.toMSecsSinceEpoch()));
        const QStringList firstRow = csvFields(lines[1]);
        const qint64 firstAt = QDateTime::fromString(firstRow[0], Qt::ISODateWithMs).toMSecsSinceEpoch();
        for (int c : {gens, speed})
            QCOMPARE(shown.valueAt(c, firstAt), tools.trend().valueAt(c, firstAt));
        const qsizetype live = tools.trend().size();
        QVERIFY(win.nextGoodPoll());
        QVERIFY(tools.trend().size() > live);
        QCOMPARE(plot->buffer(), &shown);
        page->backToLiveButton()->click();
        QVERIFY(!page->showsRecording());
        QCOMPARE(plot->buffer(), &tools.trend());
        QVERIFY(!page->recordingBanner()->isVisible());
        QVERIFY(page->liveButton()->isEnabled());

        // A file that is no recording is told, and the trend stays as it was.
        const QString other = win.dir.filePath("notes.txt");
        QFile notes(other);
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("a shopping list\n") > 0);
        notes.close();
        QVERIFY(!tools.openRecording(other));
        QCOMPARE(win.presenter.shownIds().last(), "recording-not-opened");
        QVERIFY2(win.presenter.shown.last().text.contains("notes.txt"), qPrintable(win.presenter.shown.last().text));
        QVERIFY(!page->showsRecording());
    }

    // The plots as shown, as a PNG or SVG file or on the clipboard; a file
    // that cannot be written is told.
    void plotsSavedAndCopied()
    {
        Window win;
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        SupervisionTools &tools = win.tools();
        tools.showTrend();
        QVERIFY(win.nextGoodPoll());
        TrendPlot *plot = tools.trendPage()->plot();
        const QString png = win.dir.filePath("trend.png");
        tools.setFileChooser([&](const QString &, const QString &, const QString &) { return png; });
        win.get<QPushButton>("Trend_Save")->click();
        QImage image;
        QVERIFY(image.load(png, "PNG"));
        QCOMPARE(image.size(), plot->customPlot()->size() * plot->devicePixelRatioF());

        QVERIFY(tools.saveTrendImage(win.dir.filePath("trend.svg")));
        QFile svg(win.dir.filePath("trend.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        QVERIFY(drawing.contains("<svg"));
        QVERIFY(drawing.contains("Generator voltage L1-N")); // the legend, as text
        // A name without either ending gets .png.
        QVERIFY(tools.saveTrendImage(win.dir.filePath("trend")));
        QVERIFY(QFile::exists(win.dir.filePath("trend.png")));

        QApplication::clipboard()->clear();
        win.get<QPushButton>("Trend_Copy")->click();
        QCOMPARE(QApplication::clipboard()->image().size(), image.size());
        QVERIFY(win.presenter.shown.isEmpty());

        QVERIFY(!tools.saveTrendImage(win.dir.filePath("no-such-folder/trend.png")));
        QCOMPARE(win.presenter.shownIds(), QStringList{"file-not-saved"});
    }

    // A recording never has a silent gap: leaving the supervision page, a
    // failing link and a question that holds the polls each get a row that
    // says why, and the status bar says the recording is paused until polls
    // come again. A recording started while no polls come begins with one.
    void recordingGapsSayWhy()
    {
        Window win;
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        SupervisionTools &tools = win.tools();
        const QString path = win.dir.filePath("polls.csv");
        QVERIFY(tools.startRecording(path));
        QVERIFY(win.nextGoodPoll());
        QLabel *label = tools.recordingLabel();
        QVERIFY2(!label->text().contains("paused"), qPrintable(label->text()));
        const auto lastRow = [&] { return fileLines(path).last(); };

        win.w->pages()->setCurrentIndex(FrmMain::SetupView);
        QVERIFY2(lastRow().contains(",0,polling stopped: the supervision page was left,"), qPrintable(lastRow()));
        QVERIFY2(label->text().endsWith(", recording paused"), qPrintable(label->text()));
        QVERIFY(label->toolTip().contains("the supervision page was left"));
        const qint64 rows = tools.recording()->rows();
        win.w->pages()->setCurrentIndex(FrmMain::ConfigPage); // still no polls: no second row
        QCOMPARE(tools.recording()->rows(), rows);
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        QVERIFY(lastRow().contains(",1,,"));
        QVERIFY(!label->text().contains("paused"));

        // The link fails: every failed poll is a row with its reason, and the
        // recording counts as paused.
        win.controller().setFaults(sim::Faults().setSilent());
        const PollingCycle::Tick failed = win.nextTick();
        QVERIFY(!failed.liveOk);
        QVERIFY2(lastRow().contains(",0,the register read and the bit read of module 1 on COM1: "), qPrintable(lastRow()));
        QVERIFY(label->text().endsWith(", recording paused"));
        win.controller().clearFaults();
        QVERIFY(win.nextGoodPoll());
        QVERIFY(!label->text().contains("paused"));

        // A command's write gets no echo: while its question waits for the user,
        // the polls are held, and the file says so.
        win.controller().setFaults(sim::Faults().silence(WriteSingleCoil, 3));
        bool held = false;
        win.presenter.onShow = [&](const Message &) {
            held = QTest::qWaitFor([&] { return lastRow().contains("polling held: a question waits to be answered"); },
                                   5000);
        };
        win.get<QPushButton>("Remote_Command(3)")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!win.presenter.shown.isEmpty(), 5000);
        QVERIFY(held);
        win.presenter.onShow = nullptr;
        win.controller().clearFaults();
        QVERIFY(win.nextGoodPoll());
        tools.stopRecording();

        // Started on a page without polls: the first row says why.
        win.w->pages()->setCurrentIndex(FrmMain::SetupView);
        const QString second = win.dir.filePath("second.csv");
        QVERIFY(tools.startRecording(second));
        QCOMPARE(fileLines(second).size(), 2);
        QVERIFY(fileLines(second).last().contains(",0,polling stopped: the supervision page was left,"));
        QVERIFY(label->text().endsWith(", recording paused"));
        QCOMPARE(win.presenter.shownIds(), QStringList{"write-failure"});
    }

    // With the program folder full, the alarm history keeps a mark in the
    // status bar and in its window, with the system's reason, until a write
    // succeeds; the events that could not be written go to the file then.
    void alarmHistoryOnAFullDisk()
    {
        test::FullDisk disk(64);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        Window win(kEnglish, disk.path());
        SupervisionTools &tools = win.tools();
        tools.showHistory();
        QLabel *note = win.get<QLabel>("History_LogPath");
        QVERIFY(note->text().startsWith("Also kept in "));
        QLabel *mark = tools.historyProblemLabel();
        QVERIFY(!mark->isVisible());

        QVERIFY(disk.fill());
        win.showSupervision(); // "Mains normal" and "Mains on load" enter their list
        QTRY_VERIFY_WITH_TIMEOUT(mark->isVisible(), 5000);
        QCOMPARE(mark->text(), "Alarm history not kept");
        QVERIFY2(mark->toolTip().endsWith(": No space left on device"), qPrintable(mark->toolTip()));
        QVERIFY2(note->text().contains("No space left on device"), qPrintable(note->text()));
        QVERIFY(!note->text().contains("Also kept in"));
        QVERIFY(tableHas(tools.historyWindow()->table(), 3, "Mains normal"));
        // A menu passing over the status bar leaves the mark where it is.
        win.w->statusBar()->showMessage("a status tip");
        win.w->statusBar()->clearMessage();
        QVERIFY(mark->isVisible());
        QVERIFY(win.nextGoodPoll()); // tried again with every poll
        QVERIFY(mark->isVisible());

        disk.release();
        QTRY_VERIFY_WITH_TIMEOUT(!mark->isVisible(), 5000);
        QVERIFY(note->text().startsWith("Also kept in "));
        QVERIFY(fileLines(tools.alarmLogPath()).join('\n').contains(",entered,mains_state,Mains normal"));
        QVERIFY(win.presenter.shown.isEmpty());
    }

    // Every reply that fails to answer its request is drawn in the failure
    // colour, like a time-out, good replies in their own; on a dark palette the
    // failure colour is a light one.
    void trafficFailuresStandOut_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong check bytes") << "crc" << "wrong check bytes";
        QTest::newRow("exception") << "exception" << "exception 02";
        QTest::newRow("short") << "short" << "of 109 bytes";
    }
    void trafficFailuresStandOut()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        Window win;
        win.showSupervision();
        QVERIFY(win.nextGoodPoll());
        SupervisionTools &tools = win.tools();
        tools.showTraffic();
        QVERIFY(win.nextGoodPoll());
        QTableView *table = tools.trafficWindow()->table();
        const auto colourOf = [&](const QString &what) {
            const QAbstractItemModel *m = table->model();
            for (int row = m->rowCount() - 1; row >= 0; --row)
                if (m->index(row, 3).data().toString().contains(what))
                    return m->index(row, 3).data(Qt::ForegroundRole).value<QColor>();
            return QColor();
        };
        const QColor good = colourOf("check OK");
        QVERIFY(good.isValid());
        win.controller().setFaults(fault == "crc"         ? sim::Faults().setWrongCrc()
                                   : fault == "exception" ? sim::Faults().setException(2)
                                                          : sim::Faults().setShortBy(10));
        QTRY_VERIFY_WITH_TIMEOUT(colourOf(text).isValid(), 8000);
        const QColor bad = colourOf(text);
        QVERIFY(bad != good);
        win.controller().setFaults(sim::Faults().setSilent());
        QTRY_VERIFY_WITH_TIMEOUT(colourOf("time-out").isValid(), 8000);
        QCOMPARE(bad, colourOf("time-out"));
        QVERIFY(bad.red() > 2 * bad.green());

        QPalette dark = tools.trafficWindow()->palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 32));
        dark.setColor(QPalette::Text, QColor(220, 220, 220));
        tools.trafficWindow()->setPalette(dark);
        const QColor onDark = colourOf(text);
        QVERIFY(onDark.lightness() > 128);
        QVERIFY(onDark.red() > 2 * onDark.green());
        QVERIFY(colourOf("check OK").lightness() > 128);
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
