/*
 * Builds the Tools menu and three status-bar labels, and feeds the trend buffer, the poll
 * recording, the alarm history with its file and the link statistics from the polling cycle, the
 * recording and the tap. Each tick adds a point or gap to the trend and, when a PollRecord can be
 * made of it, counts it on the tap and writes it to the recording; held polls and leaving the page
 * write gap rows instead. Status changes become alarm events, appended to the alarm log, whose
 * failure stays shown until a write succeeds. The history and traffic windows are made on first
 * use, parented to the main window, and deleted in the destructor. File names come from the
 * injected choosers, or else from Qt's file dialogs.
 */
#include "ui/tools/supervision_tools.h"

#include "core/link/module_address.h"
#include "core/messages/message.h"
#include "core/supervision/alarm_history.h"
#include "core/supervision/alarm_log.h"
#include "core/traffic/link_tap.h"
#include "core/traffic/traffic_log.h"
#include "core/trends/poll_record.h"
#include "core/files/export_file.h"
#include "core/trends/poll_recording.h"
#include "core/trends/recording_reader.h"
#include "core/trends/trend_messages.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/alarm_history_window.h"
#include "ui/tools/traffic_window.h"
#include "ui/trends/trend_page.h"
#include "ui/trends/trend_plot.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace qdx {

namespace {

// A path in the home folder: prefix "trend-" and suffix ".png" give trend-yyyyMMdd-HHmmss.png with
// the local time filled in; two calls in the same second give the same name.
QString stamped(const QString &prefix, const QString &suffix)
{
    return QDir::home().filePath(prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                 + suffix);
}

} // namespace

// Members are built in declaration order, so m_trend exists before the trend page gets its
// address; the alarm log has no Qt parent and is deleted by hand in the destructor.
SupervisionTools::SupervisionTools(const SupervisionToolsHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_recording(new PollRecording(this))
    , m_history(new AlarmHistory(AlarmHistory::kDefaultCapacity, this))
    , m_alarmLog(new AlarmLog(host.programFolder))
    , m_tap(new LinkTap(host.link, this))
    , m_traffic(new TrafficLog(TrafficLog::kDefaultCapacity, this))
    , m_trendPage(new TrendPage(&m_trend))
{
    // The trend is the third sub-page of the supervision page.
    host.page->addSubPage(m_trendPage, tr(" Trend "));
    connect(m_trendPage, &TrendPage::recordClicked, this, &SupervisionTools::toggleRecording);
    connect(m_trendPage, &TrendPage::lengthChanged, this, &SupervisionTools::setTrendLength);
    // qOverload<> picks the overloads that ask for a file; the ones taking a path need an argument
    // the signals do not give.
    connect(m_trendPage, &TrendPage::openClicked, this, qOverload<>(&SupervisionTools::openRecording));
    connect(m_trendPage, &TrendPage::saveImageClicked, this, qOverload<>(&SupervisionTools::saveTrendImage));
    connect(m_trendPage, &TrendPage::copyClicked, this, &SupervisionTools::copyTrendImage);

    // Ticks feed the trend, the tap and the recording, holds write gap rows, and status changes
    // feed the alarm history.
    connect(host.cycle, &PollingCycle::ticked, this, &SupervisionTools::tick);
    connect(host.cycle, &PollingCycle::held, this, &SupervisionTools::held);
    connect(host.cycle, &PollingCycle::statusChanged, this, &SupervisionTools::statusChanged);
    connect(m_recording, &PollRecording::rowsChanged, this, &SupervisionTools::showRecordingState);
    connect(m_recording, &PollRecording::started, this, &SupervisionTools::showRecordingState);
    connect(m_recording, &PollRecording::stopped, this, &SupervisionTools::recordingStopped);
    connect(m_tap, &LinkTap::countsChanged, this, &SupervisionTools::showStatistics);

    // The menu and labels must exist before showRecordingState and showStatistics, which write
    // into them.
    buildMenu();
    buildStatusBar();
    showRecordingState();
    showStatistics();
}

SupervisionTools::~SupervisionTools()
{
    // The windows belong to the main window but show the history, the log and
    // the tap, which go with this object: they go first.
    delete m_trafficWindow;
    // A QPointer is null once its window was destroyed or when it was never made, and deleting
    // null does nothing.
    delete m_historyWindow;
    delete m_alarmLog;
}

QString SupervisionTools::alarmLogPath() const
{
    return m_alarmLog->path();
}

void SupervisionTools::buildMenu()
{
    m_menu = m_host.window->menuBar()->addMenu(tr("&Tools"));
    m_menu->setObjectName(QStringLiteral("Tools_Menu"));
    // Each entry says what it does, as a tooltip and in the status bar.
    m_menu->setToolTipsVisible(true);
    const auto explain = [](QAction *action, const QString &text) {
        action->setToolTip(text);
        action->setStatusTip(text);
    };
    // The record entry gets no explain() here: its text and tips follow the recording state and
    // are set by showRecordingState at the end of the constructor.
    m_recordAction = m_menu->addAction(tr("&Record polls…"), this, &SupervisionTools::toggleRecording);
    m_recordAction->setObjectName(QStringLiteral("Record_Action"));
    QAction *trend = m_menu->addAction(tr("&Trend"), this, &SupervisionTools::showTrend);
    trend->setObjectName(QStringLiteral("Trend_Action"));
    explain(trend, tr("Plot the readings of every poll (the Trend tab of Remote supervision)"));
    QAction *open = m_menu->addAction(tr("&Open a recording…"), this, qOverload<>(&SupervisionTools::openRecording));
    open->setObjectName(QStringLiteral("Open_Recording_Action"));
    explain(open, tr("Show a recording made here, or a CSV of qdxctl monitor, in the Trend tab, its failed polls and pauses as gaps"));
    m_menu->addSeparator();
    QAction *history = m_menu->addAction(tr("Alarm &history…"), this, &SupervisionTools::showHistory);
    history->setObjectName(QStringLiteral("History_Action"));
    // The log's path is read once, when the menu is built.
    explain(history, tr("Every entry that came into or left the state, warning and shutdown lists, with its time; "
                        "also kept in %1")
                         .arg(QDir::toNativeSeparators(m_alarmLog->path())));
    QAction *traffic = m_menu->addAction(tr("Traffic &log…"), this, &SupervisionTools::showTraffic);
    traffic->setObjectName(QStringLiteral("Traffic_Action"));
    explain(traffic, tr("Every request and reply on the line, with its time and what it says"));
}

void SupervisionTools::buildStatusBar()
{
    QStatusBar *bar = m_host.window->statusBar();
    m_recordingLabel = new QLabel(bar);
    m_recordingLabel->setObjectName(QStringLiteral("Recording_Label"));
    m_recordingLabel->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    m_statisticsLabel = new QLabel(bar);
    m_statisticsLabel->setObjectName(QStringLiteral("LinkStatistics_Label"));
    m_historyProblemLabel = new QLabel(bar);
    m_historyProblemLabel->setObjectName(QStringLiteral("HistoryProblem_Label"));
    m_historyProblemLabel->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // Hidden until showHistoryProblem gets a non-empty error.
    m_historyProblemLabel->hide();
    // Permanent widgets sit in the order added: problem, recording, statistics; temporary status
    // messages do not cover them.
    bar->addPermanentWidget(m_historyProblemLabel);
    bar->addPermanentWidget(m_recordingLabel);
    bar->addPermanentWidget(m_statisticsLabel);
}

// ---------------------------------------------------------------------------
// Polls

void SupervisionTools::tick(const PollingCycle::Tick &t)
{
    const SupervisionDisplay &display = m_host.cycle->display();
    // A point needs a polled tick with a good live reading that the display holds; any other
    // polled tick, or any tick whose entry failed, leaves a gap, and other ticks add nothing.
    if (t.kind == PollingCycle::Tick::Polled && t.liveOk && display.live())
        m_trend.addPoll(t.startedMs, *display.live());
    else if (t.kind == PollingCycle::Tick::Polled || !t.entryOk)
        m_trend.addFailure(t.startedMs);
    // The page is told after every tick, even one that added nothing.
    m_trendPage->liveChanged();

    // Without an address object module 1 is named, and without a port function an empty port.
    const QString where = PollRecordTexts::moduleOnPort(m_host.address ? m_host.address->value() : 1,
                                                        m_host.portName ? m_host.portName() : QString());
    // Only ticks that make a record are counted and written; write() is called whether or not a
    // recording runs, and the label is refreshed only while one does, for its row count.
    if (const auto record = PollRecord::ofTick(t, display, where)) {
        m_tap->countPoll(record->ok);
        m_recording->write(*record);
        if (m_recording->isRecording())
            showRecordingState();
    }
}

void SupervisionTools::held(PollingCycle::Hold why)
{
    // A tick that waits for its own reply ends with a row of its own; a held
    // poll gets a row that says why none follows.
    if (why == PollingCycle::Hold::OwnPoll || !m_polling)
        return;
    // A question gets its own gap text; every other hold but OwnPoll is told as another exchange.
    m_recording->writeGap(QDateTime::currentDateTime(), why == PollingCycle::Hold::Question
                                                            ? PollRecordTexts::gapQuestion()
                                                            : PollRecordTexts::gapOtherExchange());
    showRecordingState();
}

void SupervisionTools::setPolling(bool polling)
{
    const bool stopped = m_polling && !polling;
    m_polling = polling;
    // A gap row is written when polling goes from on to off, and also on a false call while the
    // recording gives no pause reason, even if polling was already off; a true call writes
    // nothing.
    if (stopped || (!polling && m_recording->pauseReason().isEmpty())) {
        m_recording->writeGap(QDateTime::currentDateTime(), PollRecordTexts::gapPageLeft());
        showRecordingState();
    }
}

void SupervisionTools::statusChanged()
{
    const QList<AlarmEvent> events =
        m_history->takeLists(m_host.cycle->display().lists(), QDateTime::currentMSecsSinceEpoch());
    // Events the file could not take are tried again with every poll.
    if (events.isEmpty() && !m_alarmLog->hasBacklog())
        return;
    QString error;
    // When only a backlog waits, events is empty and append is still called; a failing file gives
    // the same error poll after poll, and showHistoryProblem shows it once.
    if (m_alarmLog->append(events, &error)) {
        showHistoryProblem(QString());
        return;
    }
    showHistoryProblem(error);
}

void SupervisionTools::showHistoryProblem(const QString &error)
{
    // The mark stays in sight, in the status bar and the history window, until
    // a write succeeds again; a passing message would go with the next menu.
    if (error == m_lastLogError)
        return;
    m_lastLogError = error;
    // The label's text never changes; the reason lives in its tooltip and the status message, and
    // an empty error hides it.
    m_historyProblemLabel->setVisible(!error.isEmpty());
    m_historyProblemLabel->setText(tr("Alarm history not kept"));
    m_historyProblemLabel->setToolTip(error);
    if (m_historyWindow)
        m_historyWindow->showLogProblem(error);
    // With no timeout the message stays until another replaces it.
    if (!error.isEmpty())
        m_host.window->statusBar()->showMessage(tr("Alarm history: %1").arg(error));
}

void SupervisionTools::setTrendLength(int hours)
{
    // One sample a second: 2 hours give a capacity of 7200; widening before multiplying keeps the
    // product out of int range.
    m_trend.setCapacity(qsizetype(hours) * 3600);
    m_trendPage->setLengthHours(hours);
    m_trendPage->liveChanged();
}

// ---------------------------------------------------------------------------
// Recording

QString SupervisionTools::chooseFile(const QString &title, const QString &proposed, const QString &filter)
{
    // An injected chooser replaces the modal save dialog on the main window.
    if (m_chooser)
        return m_chooser(title, proposed, filter);
    return QFileDialog::getSaveFileName(m_host.window, title, proposed, filter);
}

void SupervisionTools::toggleRecording()
{
    if (m_recording->isRecording()) {
        stopRecording();
        return;
    }
    const QString path = chooseFile(tr("Record polls to"), stamped(QStringLiteral("qdxtool-"), QStringLiteral(".csv")),
                                    tr("CSV files (*.csv);;All files (*)"));
    // An empty path, from a cancelled chooser, starts nothing.
    if (!path.isEmpty())
        startRecording(path);
}

bool SupervisionTools::startRecording(const QString &path)
{
    QString error;
    // The second argument is whether the host's moduleModel is 1; a failure is shown through the
    // presenter and gives false.
    if (m_recording->start(path, m_host.moduleModel == 1, &error))
        return true;
    m_host.presenter->show(TrendMessages::recordingNotStarted(error));
    return false;
}

void SupervisionTools::stopRecording()
{
    // recordingStopped, connected to the stopped signal, updates the display and tells the
    // outcome.
    m_recording->stop();
}

void SupervisionTools::recordingStopped(const QString &error)
{
    showRecordingState();
    // An empty error is a stop without trouble: the row count and path are shown for 10 seconds,
    // with "1 poll" as its own wording.
    if (error.isEmpty()) {
        m_host.window->statusBar()->showMessage(
            m_recording->rows() == 1 ? tr("Recorded 1 poll to %1").arg(QDir::toNativeSeparators(m_recording->path()))
                                     : tr("Recorded %1 polls to %2")
                                           .arg(m_recording->rows())
                                           .arg(QDir::toNativeSeparators(m_recording->path())),
            10000);
        return;
    }
    // A failure is told twice: in the status bar with no timeout, and through the presenter.
    m_host.window->statusBar()->showMessage(error);
    m_host.presenter->show(TrendMessages::recordingStopped(error));
}

void SupervisionTools::showRecordingState()
{
    const bool on = m_recording->isRecording();
    m_trendPage->setRecording(on);
    m_recordAction->setText(on ? tr("Stop &recording") : tr("&Record polls…"));
    const QString what = on ? tr("Stop writing the polls to the file")
                            : tr("Write every poll to a CSV file as it comes");
    m_recordAction->setToolTip(what);
    m_recordAction->setStatusTip(what);
    m_recordingLabel->setVisible(on);
    // While not recording the label is hidden and the path, rows and pause are not read.
    if (!on)
        return;
    const QString name = QFileInfo(m_recording->path()).fileName();
    const QString rows = m_recording->rows() == 1 ? tr("● Recording %1: 1 row").arg(name)
                                                  : tr("● Recording %1: %2 rows").arg(name).arg(m_recording->rows());
    // While no polls come the label says so, and the tooltip why.
    const QString pause = m_recording->pauseReason();
    //: %1 is the recording's file and rows ("● Recording polls.csv: 12 rows")
    m_recordingLabel->setText(pause.isEmpty() ? rows : tr("%1, recording paused").arg(rows));
    // The tooltip is the native path, with the pause reason on a second line while paused.
    m_recordingLabel->setToolTip(pause.isEmpty() ? QDir::toNativeSeparators(m_recording->path())
                                                 : QDir::toNativeSeparators(m_recording->path()) + QLatin1Char('\n')
                                                       + pause);
}

// ---------------------------------------------------------------------------
// Recordings shown again, images of the plots

bool SupervisionTools::openRecording()
{
    const QString title = tr("Show a recording");
    const QString filter = tr("CSV files (*.csv);;All files (*)");
    // An injected open chooser replaces the open dialog; both start in the home folder.
    const QString path = m_openChooser ? m_openChooser(title, QDir::homePath(), filter)
                                       : QFileDialog::getOpenFileName(m_host.window, title, QDir::homePath(), filter);
    // An empty path gives false without reading anything.
    return !path.isEmpty() && openRecording(path);
}

bool SupervisionTools::openRecording(const QString &path)
{
    RecordingReader::Result read = RecordingReader::read(path);
    if (!read.ok) {
        m_host.presenter->show(TrendMessages::recordingNotOpened(read.error));
        return false;
    }
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString from = QDateTime::fromMSecsSinceEpoch(read.trend->firstTimeMs()).toString(format);
    const QString to = QDateTime::fromMSecsSinceEpoch(read.trend->lastTimeMs()).toString(format);
    // Failed polls count as rows: 3 polls and 1 failure give "4 polls from … to …; 1 without
    // readings (shown as gaps)"; a single row shows only its start time.
    const qsizetype rows = read.polls + read.failures;
    QStringList parts{rows == 1 ? tr("1 poll at %1").arg(from) : tr("%1 polls from %2 to %3").arg(rows).arg(from, to)};
    if (read.failures)
        parts << tr("%1 without readings (shown as gaps)").arg(read.failures);
    if (read.unreadable)
        parts << tr("%1 rows that could not be read left out").arg(read.unreadable);
    if (read.dropped)
        parts << tr("the oldest %1 rows left out, more than a trend holds").arg(read.dropped);
    // The trend tab is selected before the recording is put in it; the trend is moved into the
    // page, and the banner's tooltip set afterwards gives the full path.
    showTrend();
    m_trendPage->showRecording(std::move(read.trend), QFileInfo(path).fileName(), parts.join(QStringLiteral("; ")));
    m_trendPage->recordingBanner()->setToolTip(QDir::toNativeSeparators(path));
    return true;
}

bool SupervisionTools::saveTrendImage()
{
    const QString path = chooseFile(tr("Save the plots as"), stamped(QStringLiteral("trend-"), QStringLiteral(".png")),
                                    tr("PNG images (*.png);;SVG drawings (*.svg)"));
    return !path.isEmpty() && saveTrendImage(path);
}

bool SupervisionTools::saveTrendImage(const QString &path)
{
    // The name says the format; a name without .png or .svg gets .png.
    QString target = path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "plots" becomes "plots.png", "a.SVG" stays, and "a.jpg" becomes "a.jpg.png".
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        target += QStringLiteral(".png");
    TrendPlot *plot = m_trendPage->plot();
    // The check is made on the final name, without regard to case, so "a.SVG" gets the SVG
    // drawing.
    const QByteArray image = target.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ? plot->svgImage()
                                                                                          : plot->pngImage();
    QString error;
    // An empty image is taken as a failed drawing, and nothing is written; both failures reach the
    // presenter.
    if (image.isEmpty())
        error = tr("The plots could not be drawn for %1.").arg(QDir::toNativeSeparators(target));
    else if (ExportFile::write(target, image, &error)) {
        m_host.window->statusBar()->showMessage(tr("Plots saved to %1").arg(QDir::toNativeSeparators(target)), 10000);
        return true;
    }
    m_host.presenter->show(TrendMessages::fileNotSaved(error));
    return false;
}

void SupervisionTools::copyTrendImage()
{
    // The picture goes on the clipboard as a pixmap, so only an image is copied, never SVG.
    QGuiApplication::clipboard()->setPixmap(m_trendPage->plot()->picture());
    m_host.window->statusBar()->showMessage(tr("The plots are on the clipboard"), 5000);
}

// ---------------------------------------------------------------------------
// Link statistics

void SupervisionTools::showStatistics()
{
    const LinkStatistics &stats = m_tap->statistics();
    // The label gives the summary of the totals; the tooltip holds the detail.
    m_statisticsLabel->setText(LinkStatistics::summary(stats.total));
    m_statisticsLabel->setToolTip(stats.tooltip());
}

// ---------------------------------------------------------------------------
// Windows

void SupervisionTools::showTrend()
{
    // showSupervision may be unset; the trend sub-page is selected either way.
    if (m_host.showSupervision)
        m_host.showSupervision();
    m_host.page->subPages()->setCurrentWidget(m_trendPage);
}

AlarmHistoryWindow *SupervisionTools::historyWindow()
{
    if (!m_historyWindow) {
        // Parented to the main window; the QPointer notices if it is destroyed, and the next call
        // makes a new one.
        m_historyWindow = new AlarmHistoryWindow(m_history, m_alarmLog->path(), m_host.window);
        // A window made after the log has failed shows the last error at once; an empty one shows
        // the note about the file.
        m_historyWindow->showLogProblem(m_lastLogError);
        // Exports go through chooseFile, so an injected chooser serves the window too.
        m_historyWindow->setFileChooser([this] {
            return chooseFile(tr("Export the alarm history to"),
                              stamped(QStringLiteral("alarm-history-"), QStringLiteral(".csv")),
                              tr("CSV files (*.csv);;All files (*)"));
        });
        // Export failures are shown through the presenter, like other files that could not be
        // saved.
        connect(m_historyWindow, &AlarmHistoryWindow::exportFailed, this,
                [this](const QString &reason) { m_host.presenter->show(TrendMessages::fileNotSaved(reason)); });
    }
    return m_historyWindow;
}

TrafficWindow *SupervisionTools::trafficWindow()
{
    if (!m_trafficWindow) {
        // Made on first use, like the history window, with the tap for its statistics.
        m_trafficWindow = new TrafficWindow(m_traffic, m_tap, m_host.window);
        m_trafficWindow->setFileChooser([this] {
            return chooseFile(tr("Save the traffic log to"), stamped(QStringLiteral("traffic-"), QStringLiteral(".txt")),
                              tr("Text files (*.txt *.log);;All files (*)"));
        });
        connect(m_trafficWindow, &TrafficWindow::saveFailed, this,
                [this](const QString &reason) { m_host.presenter->show(TrendMessages::fileNotSaved(reason)); });
    }
    return m_trafficWindow;
}

void SupervisionTools::showHistory()
{
    AlarmHistoryWindow *w = historyWindow();
    // The same window is reused; showing, raising and activating bring it to the front even if it
    // is already open.
    w->show();
    w->raise();
    w->activateWindow();
}

void SupervisionTools::showTraffic()
{
    TrafficWindow *w = trafficWindow();
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace qdx
