#pragma once

#include "core/supervision/polling_cycle.h"
#include "core/trends/trend_buffer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;

namespace qdx {

class AlarmHistory;
class AlarmHistoryWindow;
class AlarmLog;
class Link;
class LinkTap;
class MessagePresenter;
class ModuleAddress;
class PollRecording;
class SupervisionPage;
class TrafficLog;
class TrafficWindow;
class TrendPage;

// What the supervision tools need of the main window.
struct SupervisionToolsHost
{
    QMainWindow *window = nullptr;
    Link *link = nullptr;
    PollingCycle *cycle = nullptr;
    SupervisionPage *page = nullptr;
    MessagePresenter *presenter = nullptr;
    ModuleAddress *address = nullptr;
    QString programFolder;   // where the alarm history's file is kept
    int moduleModel = 0;
    std::function<QString()> portName;         // "COM1"
    std::function<void()> showSupervision;     // selects the supervision page
};

// What the tool offers beyond the supervision page itself: the trend of the
// last polls (a sub-page of the page), the recording of polls to a CSV file,
// the alarm history (a window, and a file in the program folder), the traffic
// log (a window) and the link statistics (status bar). Everything is fed by the
// polling cycle and the link; the menu "Tools" and two status-bar fields reach it.
class SupervisionTools : public QObject
{
    Q_OBJECT

public:
    // Asks for the name of a file to write; empty when the user cancels.
    using FileChooser = std::function<QString(const QString &title, const QString &proposed, const QString &filter)>;

    SupervisionTools(const SupervisionToolsHost &host, QObject *parent = nullptr);
    ~SupervisionTools() override;

    TrendBuffer &trend() { return m_trend; }
    PollRecording *recording() const { return m_recording; }
    AlarmHistory *history() const { return m_history; }
    LinkTap *tap() const { return m_tap; }
    TrafficLog *traffic() const { return m_traffic; }
    QString alarmLogPath() const;

    TrendPage *trendPage() const { return m_trendPage; }
    // The windows, made when first asked for.
    AlarmHistoryWindow *historyWindow();
    TrafficWindow *trafficWindow();
    QMenu *menu() const { return m_menu; }
    QAction *recordAction() const { return m_recordAction; }
    QLabel *recordingLabel() const { return m_recordingLabel; }   // Recording_Label
    QLabel *statisticsLabel() const { return m_statisticsLabel; } // LinkStatistics_Label
    // Shown while the alarm history's file cannot be written.
    QLabel *historyProblemLabel() const { return m_historyProblemLabel; } // HistoryProblem_Label

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // Asks for the name of a file to read; empty when the user cancels.
    void setOpenFileChooser(FileChooser chooser) { m_openChooser = std::move(chooser); }

public Q_SLOTS:
    // The Record button and menu entry: asks for a file and starts, or stops.
    void toggleRecording();
    bool startRecording(const QString &path);
    void stopRecording();
    // Keeps `hours` of polls at one a second.
    void setTrendLength(int hours);
    // The window says whether the polling runs: it stops when a page without
    // supervision is shown. A recording gets a row that says so.
    void setPolling(bool polling);
    void showTrend();
    void showHistory();
    void showTraffic();
    // Asks for a recording and shows it in the trend; false when none was shown.
    bool openRecording();
    bool openRecording(const QString &path);
    // Asks for a file and saves the shown plots to it, PNG or SVG by its name.
    bool saveTrendImage();
    bool saveTrendImage(const QString &path);
    void copyTrendImage();

private:
    void buildMenu();
    void buildStatusBar();
    void tick(const PollingCycle::Tick &tick);
    void held(PollingCycle::Hold why);
    // The alarm history's file: its problem shown until a write succeeds.
    void showHistoryProblem(const QString &error);
    void statusChanged();
    void showRecordingState();
    void showStatistics();
    void recordingStopped(const QString &error);
    QString chooseFile(const QString &title, const QString &proposed, const QString &filter);

    SupervisionToolsHost m_host;
    TrendBuffer m_trend;
    PollRecording *m_recording;
    AlarmHistory *m_history;
    AlarmLog *m_alarmLog;
    LinkTap *m_tap;
    TrafficLog *m_traffic;
    TrendPage *m_trendPage;
    QPointer<AlarmHistoryWindow> m_historyWindow;
    QPointer<TrafficWindow> m_trafficWindow;
    QMenu *m_menu = nullptr;
    QAction *m_recordAction = nullptr;
    QLabel *m_recordingLabel = nullptr;
    QLabel *m_statisticsLabel = nullptr;
    QLabel *m_historyProblemLabel = nullptr;
    bool m_polling = false;
    FileChooser m_chooser;
    FileChooser m_openChooser;
    QString m_lastLogError;
};

} // namespace qdx
