#include "ui/tools/supervision_tools.h"

#include "core/link/module_address.h"
#include "core/messages/message.h"
#include "core/supervision/alarm_history.h"
#include "core/supervision/alarm_log.h"
#include "core/traffic/link_tap.h"
#include "core/traffic/traffic_log.h"
#include "core/trends/poll_record.h"
#include "core/trends/poll_recording.h"
#include "core/trends/trend_messages.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/alarm_history_window.h"
#include "ui/tools/traffic_window.h"
#include "ui/trends/trend_page.h"
#include "ui/trends/trend_plot.h"

#include <QAction>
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

QString stamped(const QString &prefix, const QString &suffix)
{
    return QDir::home().filePath(prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                 + suffix);
}

} // namespace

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

    connect(host.cycle, &PollingCycle::ticked, this, &SupervisionTools::tick);
    connect(host.cycle, &PollingCycle::statusChanged, this, &SupervisionTools::statusChanged);
    connect(m_recording, &PollRecording::rowsChanged, this, &SupervisionTools::showRecordingState);
    connect(m_recording, &PollRecording::started, this, &SupervisionTools::showRecordingState);
    connect(m_recording, &PollRecording::stopped, this, &SupervisionTools::recordingStopped);
    connect(m_tap, &LinkTap::countsChanged, this, &SupervisionTools::showStatistics);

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
    m_recordAction = m_menu->addAction(tr("&Record polls…"), this, &SupervisionTools::toggleRecording);
    m_recordAction->setObjectName(QStringLiteral("Record_Action"));
    QAction *trend = m_menu->addAction(tr("&Trend"), this, &SupervisionTools::showTrend);
    trend->setObjectName(QStringLiteral("Trend_Action"));
    explain(trend, tr("Plot the readings of every poll (the Trend tab of Remote supervision)"));
    m_menu->addSeparator();
    QAction *history = m_menu->addAction(tr("Alarm &history…"), this, &SupervisionTools::showHistory);
    history->setObjectName(QStringLiteral("History_Action"));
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
    bar->addPermanentWidget(m_recordingLabel);
    bar->addPermanentWidget(m_statisticsLabel);
}

// ---------------------------------------------------------------------------
// Polls

void SupervisionTools::tick(const PollingCycle::Tick &t)
{
    const SupervisionDisplay &display = m_host.cycle->display();
    if (t.kind == PollingCycle::Tick::Polled && t.liveOk && display.live())
        m_trend.addPoll(t.startedMs, *display.live());
    else if (t.kind == PollingCycle::Tick::Polled || !t.entryOk)
        m_trend.addFailure(t.startedMs);
    m_trendPage->plot()->refresh();

    const QString where = PollRecordTexts::moduleOnPort(m_host.address ? m_host.address->value() : 1,
                                                        m_host.portName ? m_host.portName() : QString());
    if (const auto record = PollRecord::ofTick(t, display, where)) {
        m_tap->countPoll(record->ok);
        m_recording->write(*record);
    }
}

void SupervisionTools::statusChanged()
{
    const QList<AlarmEvent> events =
        m_history->takeLists(m_host.cycle->display().lists(), QDateTime::currentMSecsSinceEpoch());
    if (events.isEmpty())
        return;
    QString error;
    if (m_alarmLog->append(events, &error)) {
        m_lastLogError.clear();
        return;
    }
    // Told once, and again after it has worked in between.
    if (error == m_lastLogError)
        return;
    m_lastLogError = error;
    m_host.window->statusBar()->showMessage(tr("Alarm history: %1").arg(error));
}

void SupervisionTools::setTrendLength(int hours)
{
    m_trend.setCapacity(qsizetype(hours) * 3600);
    m_trendPage->setLengthHours(hours);
    m_trendPage->plot()->refresh();
}

// ---------------------------------------------------------------------------
// Recording

QString SupervisionTools::chooseFile(const QString &title, const QString &proposed, const QString &filter)
{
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
    if (!path.isEmpty())
        startRecording(path);
}

bool SupervisionTools::startRecording(const QString &path)
{
    QString error;
    if (m_recording->start(path, m_host.moduleModel == 1, &error))
        return true;
    m_host.presenter->show(TrendMessages::recordingNotStarted(error));
    return false;
}

void SupervisionTools::stopRecording()
{
    m_recording->stop();
}

void SupervisionTools::recordingStopped(const QString &error)
{
    showRecordingState();
    if (error.isEmpty()) {
        m_host.window->statusBar()->showMessage(
            m_recording->rows() == 1 ? tr("Recorded 1 poll to %1").arg(QDir::toNativeSeparators(m_recording->path()))
                                     : tr("Recorded %1 polls to %2")
                                           .arg(m_recording->rows())
                                           .arg(QDir::toNativeSeparators(m_recording->path())),
            10000);
        return;
    }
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
    if (!on)
        return;
    const QString name = QFileInfo(m_recording->path()).fileName();
    m_recordingLabel->setText(m_recording->rows() == 1 ? tr("● Recording %1: 1 row").arg(name)
                                                       : tr("● Recording %1: %2 rows").arg(name).arg(m_recording->rows()));
    m_recordingLabel->setToolTip(QDir::toNativeSeparators(m_recording->path()));
}

// ---------------------------------------------------------------------------
// Link statistics

void SupervisionTools::showStatistics()
{
    const LinkStatistics &stats = m_tap->statistics();
    m_statisticsLabel->setText(LinkStatistics::summary(stats.total));
    m_statisticsLabel->setToolTip(stats.tooltip());
}

// ---------------------------------------------------------------------------
// Windows

void SupervisionTools::showTrend()
{
    if (m_host.showSupervision)
        m_host.showSupervision();
    m_host.page->subPages()->setCurrentWidget(m_trendPage);
}

AlarmHistoryWindow *SupervisionTools::historyWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = new AlarmHistoryWindow(m_history, m_alarmLog->path(), m_host.window);
        m_historyWindow->setFileChooser([this] {
            return chooseFile(tr("Export the alarm history to"),
                              stamped(QStringLiteral("alarm-history-"), QStringLiteral(".csv")),
                              tr("CSV files (*.csv);;All files (*)"));
        });
        connect(m_historyWindow, &AlarmHistoryWindow::exportFailed, this,
                [this](const QString &reason) { m_host.presenter->show(TrendMessages::fileNotSaved(reason)); });
    }
    return m_historyWindow;
}

TrafficWindow *SupervisionTools::trafficWindow()
{
    if (!m_trafficWindow) {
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
