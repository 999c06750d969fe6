#pragma once

#include "core/files/window_memory.h"
#include "core/link/port_table.h"

#include <QMainWindow>

class QTabWidget;
class QTimer;

namespace qdx {

struct AppState;
class AccessStore;
class AdjustPage;
class CalibrationCycle;
class ConfigManagerActions;
class ConfigManagerPage;
class CounterNote;
class EditConfigPage;
class EditorModel;
class Link;
class LinkActivity;
class MessagePresenter;
class ModuleAddress;
class ModuleIdentity;
class PollingCycle;
class PortIndicator;
class SetupPage;
class SupervisionPage;
class SupervisionTools;

// The main window: five pages on SSTab1 (config manager, editor, remote
// supervision, setup, adjust), shaped by the controller model and the access
// level chosen at login. It builds the pages and the core objects they bind to
// and connects them: the link to the controller, the module address, the module
// identity (model and module type), the editor model, the polling cycle of the
// supervision views (which keeps Link_Fail and the pending commands) and the
// calibration cycle. It owns the four timers of the two cycles, whose ticks it
// forwards, and runs the page-entry procedure on every page change and when the
// polling cycle asks for it.
class FrmMain : public QMainWindow
{
    Q_OBJECT

public:
    enum Page { ConfigPage = 0, EditorPage = 1, SupervisionView = 2, SetupView = 3, AdjustView = 4 };
    static constexpr int kEngineRunSubPage = 5; // the editor's sub-page with the counters

    // The window reads the access level, model and interface language from
    // `state`; messages go through `presenter`, which must outlive the window.
    FrmMain(AppState &state, const AccessStore &store, MessagePresenter *presenter,
            QWidget *parent = nullptr);
    ~FrmMain() override;

    // The start-up sequence: the size and position of the last run (else
    // centred), model setup, texts, option lists, port scan (the port chosen in
    // the last run is opened when it is still listed, else the first one), defaults, sender curves, first sub-pages, then
    // the window is shown and the access level picks the first page, whose entry
    // runs at once.
    void startUp();

    // --- program state ------------------------------------------------------
    // -1 when the last probe or poll of a supervision view failed, else 0 (the
    // polling cycle keeps it).
    qint16 Link_Fail() const;

    AppState &appState() const { return m_state; }
    Link *link() const { return m_link; }
    ModuleAddress *moduleAddress() const { return m_address; }
    // The controller model and ModuleType: the editor's options, a configuration
    // shown in it and the probe set the type.
    ModuleIdentity *moduleIdentity() const { return m_identity; }
    PollingCycle *pollingCycle() const { return m_cycle; }
    EditorModel *editor() const { return m_editor; }

    QTabWidget *pages() const { return m_pages; } // SSTab1
    ConfigManagerPage *configManagerPage() const { return m_configPage; }
    // Reading, writing, loading and saving a configuration: page 0's buttons.
    ConfigManagerActions *configManagerActions() const { return m_configActions; }
    EditConfigPage *editConfigPage() const { return m_editPage; }
    SupervisionPage *supervisionPage() const { return m_supervisionPage; }
    SetupPage *setupPage() const { return m_setupPage; }
    AdjustPage *adjustPage() const { return m_adjustPage; }
    // The trend, recording, alarm history, traffic log and link statistics.
    SupervisionTools *supervisionTools() const { return m_tools; }
    // The calibration behind the Adjust page: its pending command outlives a
    // visit of the page.
    CalibrationCycle *calibration() const { return m_calibration; }

    QTimer *sampleTimer() const { return m_sampleTimer; } // Sample_Timer, 1000 ms, polling
    QTimer *alarmsTimer() const { return m_alarmsTimer; } // Alarms_Timer, 500 ms, lists, blinking
    QTimer *pcTimeTimer() const { return m_pcTimeTimer; } // PCTime_Timer, 1000 ms, PC clock
    QTimer *adjustTimer() const { return m_adjustTimer; } // TmrAdjust, 500 ms, calibration

    // The page shown on SSTab1, and whether it is a supervision view (page 2, or
    // page 1 with the engine-run sub-page).
    int currentPage() const;
    bool isSupervisionView() const;

public Q_SLOTS:
    // Timer ticks. A tick that falls due while a transaction waits is skipped.
    void sampleTick();
    void alarmsTick();
    void pcTimeTick();
    void adjustTick();

Q_SIGNALS:
    // A page entry ran to its end (not overtaken by a later one).
    void pageEntered(int page);
    // The user confirmed the exit question; the program ends.
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The page-entry procedure; runs on every page change of SSTab1, and when a
    // polling tick finds Link_Fail set.
    void pageEntry();
    // Opens the port of the entry shown in COM_Combo unless a port is open
    // already. False (without a message; the status bar says why) when there is
    // no entry or the port cannot be opened.
    bool OpenPort();
    // Opens the link on port `number` of the table, with its line's writes.
    PortStatus openLinkOn(int number);
    // The user picked entry `index` of COM_Combo: that port is opened. False
    // when a later choice took over while this one connected to a gateway (the
    // later one then speaks for the port).
    bool portChoice(int index);
    // Change of password for line 1 (operator), 2 (technician) or 3 (engineer).
    void changePassword(int line);
    // The Setup page's note of the levels without a password.
    void showEmptyPasswords();
    // The palette picked on the Setup page: applied at once and kept for the
    // next run.
    void paletteChoice(PaletteChoice choice);

    void buildWindow();
    // The size and position of the last run, else the centre of the screen.
    void placeOnScreen();
    void centreOnScreen();
    void applyModelSetup();
    void applyInterfaceTexts();
    void fillOptionLists();
    // Lists the ports and opens the one the last run chose (else the first).
    // With `keepOpenPort`, after the port map changed, a port that still leads
    // where the open one does stays open and chosen.
    void scanPorts(bool keepOpenPort = false);
    // "Ports…" on the Setup page: the dialog that maps COM1..COM16.
    void showPortsDialog();
    void applyDefaults();
    void loadStandardCurves();
    void showFirstSubPages();
    void applyAccessLevel();
    void buildConfigManagerActions();
    void buildSupervisionTools();
    void subPageChanged(int index);
    void bindPollingCycle();
    void showPortStatus(int number, const PortStatus &status);
    // A port the user picked and that opened is remembered for the next run.
    void rememberPortChoice();
    void showPortTableProblems(const QStringList &problems);
    void stopEverything();
    // The window caption, with "*" while the editor holds unsaved changes.
    void showUnsavedMark(bool unsaved);

    AppState &m_state;
    const AccessStore &m_store;
    WindowMemory m_memory;
    MessagePresenter *m_presenter;

    Link *m_link;
    ModuleAddress *m_address;
    ModuleIdentity *m_identity;
    EditorModel *m_editor = nullptr;
    PollingCycle *m_cycle = nullptr;
    PortTable m_portTable;
    PortIndicator *m_portIndicator = nullptr;
    quint64 m_portChoices = 0; // counts port choices, so a connecting one sees it was overtaken

    QTabWidget *m_pages = nullptr;
    ConfigManagerPage *m_configPage = nullptr;
    ConfigManagerActions *m_configActions = nullptr;
    EditConfigPage *m_editPage = nullptr;
    SupervisionPage *m_supervisionPage = nullptr;
    SetupPage *m_setupPage = nullptr;
    AdjustPage *m_adjustPage = nullptr;
    CalibrationCycle *m_calibration = nullptr;
    SupervisionTools *m_tools = nullptr;
    CounterNote *m_counterNote = nullptr; // on the generator-run sub-page
    LinkActivity *m_activity = nullptr;

    QTimer *m_sampleTimer;
    QTimer *m_alarmsTimer;
    QTimer *m_pcTimeTimer;
    QTimer *m_adjustTimer;

    QString m_caption; // "QDX7200K V4.5"
    quint64 m_entryGeneration = 0; // counts page entries, so a waiting one sees it was overtaken
    bool m_exiting = false;
};

} // namespace qdx
