#include "ui/main/frm_main.h"

#include "core/access/access_messages.h"
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/calibration/calibration_cycle.h"
#include "core/config/module_identity.h"
#include "core/config/transfer_messages.h"
#include "core/editor/editor_model.h"
#include "core/editor/unsaved_edits.h"
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/link/link_messages.h"
#include "core/link/link_settings.h"
#include "core/link/port_address.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "core/supervision/supervision_texts.h"

#include <memory>
#include "core/version/build_version.h"
#include "ui/access/frm_password.h"
#include "ui/calibration/adjust_page.h"
#include "ui/config/config_manager_actions.h"
#include "ui/config/config_manager_page.h"
#include "ui/curves/op_curve.h"
#include "ui/curves/tem_fuel_curve.h"
#include "ui/editor/edit_config_page.h"
#include "ui/main/link_activity.h"
#include "ui/main/port_indicator.h"
#include "ui/setup/ports_dialog.h"
#include "ui/setup/setup_page.h"
#include "ui/supervision/counter_note.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/supervision_tools.h"
#include "ui/widgets/interface_fonts.h"
#include "ui/widgets/interface_palette.h"
#include "ui/widgets/scrolling_page.h"
#include "ui/widgets/transient_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace qdx {

namespace {

QTimer *makeTimer(const QString &name, int intervalMs, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    return timer;
}

// A timer that is switched on keeps its rhythm; one that is off starts now.
void enable(QTimer *timer)
{
    if (!timer->isActive())
        timer->start();
}

} // namespace

FrmMain::FrmMain(AppState &state, const AccessStore &store, MessagePresenter *presenter, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_store(store)
    , m_memory(store.programFolder().settings())
    , m_presenter(presenter)
    , m_link(new Link(this))
    , m_address(new ModuleAddress(this))
    , m_identity(new ModuleIdentity(state.ModuleModel, this))
    , m_sampleTimer(makeTimer(QStringLiteral("Sample_Timer"), 1000, this))
    , m_alarmsTimer(makeTimer(QStringLiteral("Alarms_Timer"), 500, this))
    , m_pcTimeTimer(makeTimer(QStringLiteral("PCTime_Timer"), 1000, this))
    , m_adjustTimer(makeTimer(QStringLiteral("TmrAdjust"), 500, this))
{
    setObjectName(QStringLiteral("FrmMain"));
    m_link->setPresenter(m_presenter);

    // The window's texts are those of the interface language chosen at login.
    if (currentInterfaceLanguage() != (m_state.chinese() ? kChinese : kEnglish))
        applyInterfaceLanguage(m_state.InterfaceLanguage);
    InterfaceFonts::applyToApplication(m_state.InterfaceLanguage);
    m_editor = new EditorModel(*m_identity, m_address, this);
    m_cycle = new PollingCycle(m_link, m_address, *m_identity, this);
    m_calibration = new CalibrationCycle(*m_link, *m_presenter, [this] { return m_address->value(); }, this);
    buildWindow();

    connect(m_sampleTimer, &QTimer::timeout, this, &FrmMain::sampleTick);
    connect(m_alarmsTimer, &QTimer::timeout, this, &FrmMain::alarmsTick);
    connect(m_pcTimeTimer, &QTimer::timeout, this, &FrmMain::pcTimeTick);
    connect(m_adjustTimer, &QTimer::timeout, this, &FrmMain::adjustTick);
    m_activity = new LinkActivity(m_link, this, statusBar(),
                                  [this] { return PortTable::entryText(m_state.PortNumber); }, this);
    m_portIndicator = new PortIndicator(m_link, statusBar(),
                                        [this] { return PortTable::entryText(m_state.PortNumber); }, this);
    // Like a failed exchange, the lost port's line leaves with the next good one.
    connect(m_link, &Link::portLost, this, [this](const QString &reason) {
        m_activity->showFailure(describePortError(PortTable::entryText(m_state.PortNumber), m_link->device(),
                                                  {PortError::Lost, reason}));
    });
}

FrmMain::~FrmMain()
{
    stopEverything();
}

void FrmMain::buildWindow()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("SSTab1"));
    m_configPage = new ConfigManagerPage(m_pages);
    m_editPage = new EditConfigPage(m_editor, m_pages);
    m_supervisionPage = new SupervisionPage(m_pages);
    m_setupPage = new SetupPage(m_pages);
    m_adjustPage = new AdjustPage(m_calibration, m_pages);
    m_configPage->setObjectName(QStringLiteral("SSTab1(0)"));
    m_editPage->setObjectName(QStringLiteral("SSTab1(1)"));
    m_supervisionPage->setObjectName(QStringLiteral("SSTab1(2)"));
    m_setupPage->setObjectName(QStringLiteral("SSTab1(3)"));
    m_adjustPage->setObjectName(QStringLiteral("SSTab1(4)"));
    // Each page scrolls when the window is smaller than it (a small screen, a
    // large scale factor), so the window's own minimum stays small.
    m_pages->addTab(new ScrollingPage(m_configPage), tr(" Config Manager "));
    m_pages->addTab(new ScrollingPage(m_editPage), tr(" Edit Config "));
    m_pages->addTab(new ScrollingPage(m_supervisionPage), tr("Remote supervision"));
    m_pages->addTab(new ScrollingPage(m_setupPage), tr("Setup "));
    m_pages->addTab(new ScrollingPage(m_adjustPage), tr("Adjust"));
    setCentralWidget(m_pages);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    m_supervisionPage->setModuleAddress(m_address);
    // The module type's short label and the mains side follow the module identity.
    m_supervisionPage->setModuleIdentity(m_identity);
    // The Setup page starts at 5 s.
    m_link->setTimeoutSeconds(m_setupPage->timeoutSeconds());

    connect(m_configPage, &ConfigManagerPage::exitRequested, this, &QWidget::close);
    buildConfigManagerActions();
    connect(m_setupPage, &SetupPage::portChosen, this, [this](int index) {
        if (portChoice(index))
            rememberPortChoice();
    });
    connect(m_setupPage, &SetupPage::portsDialogRequested, this, &FrmMain::showPortsDialog);
    connect(m_setupPage, &SetupPage::timeoutChanged, m_link, &Link::setTimeoutSeconds);
    connect(m_setupPage, &SetupPage::changePasswordRequested, this, &FrmMain::changePassword);
    connect(m_setupPage, &SetupPage::paletteChosen, this, &FrmMain::paletteChoice);
    connect(m_editPage, &EditConfigPage::subPageChanged, this, &FrmMain::subPageChanged);
    // The curve buttons open the curve editors, which keep this window
    // disabled until OK or Cancel.
    connect(m_editPage, &EditConfigPage::oilPressureCurveRequested, this, [this] { OPCurve::open(*m_editor, this); });
    connect(m_editPage, &EditConfigPage::temperatureCurveRequested, this,
            [this] { TemFuelCurve::open(*m_editor, m_state, TemFuelCurve::kTemperature, this); });
    connect(m_editPage, &EditConfigPage::fuelLevelCurveRequested, this,
            [this] { TemFuelCurve::open(*m_editor, m_state, TemFuelCurve::kFuelLevel, this); });

    connect(m_editor, &EditorModel::moduleLabelChanged, m_configPage, &ConfigManagerPage::showModuleLabel);
    bindPollingCycle();
    buildSupervisionTools();

    // Built with "Setup " selected, so picking the first page is always a change.
    m_pages->setCurrentIndex(SetupView);
    connect(m_pages, &QTabWidget::currentChanged, this, &FrmMain::pageEntry);
}

void FrmMain::bindPollingCycle()
{
    m_supervisionPage->bind(m_cycle);
    // A tick that finds Link_Fail set runs the whole page entry again.
    m_cycle->setEntryByOwner(true);
    connect(m_cycle, &PollingCycle::entryRequested, this, &FrmMain::pageEntry);
    // The probe sets the module identity's type; the editor applies the module
    // type view for it, leaving its options.
    connect(m_cycle, &PollingCycle::moduleTypeProbed, m_editor, &EditorModel::setModuleTypeFromProbe);
    // A code of the other model keeps the probe's rule, and is said.
    connect(m_cycle, &PollingCycle::foreignModuleTypeChanged, this,
            [this, shown = std::make_shared<QString>()](const QString &why) {
                // The note leaves with the code; any later message stays.
                if (!why.isEmpty())
                    statusBar()->showMessage(*shown = SupervisionTexts::foreignModuleType(why));
                else if (!shown->isEmpty() && statusBar()->currentMessage() == *shown)
                    statusBar()->clearMessage();
            });
    // The generator-run sub-page: its Set buttons leave a counter pending, the
    // cycle reads the fields when it writes, and every good poll fills the
    // current module readings.
    connect(m_editPage, &EditConfigPage::runtimeSetRequested, m_cycle,
            [this] { m_cycle->counterSetClick(PollingCycle::HoursRun); });
    connect(m_editPage, &EditConfigPage::startsSetRequested, m_cycle,
            [this] { m_cycle->counterSetClick(PollingCycle::NumberOfStarts); });
    connect(m_editPage, &EditConfigPage::energySetRequested, m_cycle,
            [this] { m_cycle->counterSetClick(PollingCycle::GeneratorEnergy); });
    connect(m_cycle, &PollingCycle::counterFieldsWanted, m_editPage,
            [this] { m_cycle->setCounterFields(m_editPage->counterFields()); });
    // Under the counters: how old their readings are, and the counter that waits.
    m_counterNote = new CounterNote(m_cycle, m_editPage->counterReadings());
    m_editPage->addToEngineRunPage(m_counterNote);
    connect(m_cycle, &PollingCycle::readingsChanged, this, [this] {
        const SupervisionDisplay &d = m_cycle->display();
        m_editor->setText(ctl::Run_Label(0), d.text(SupervisionDisplay::RunTime));
        m_editor->setText(ctl::Run_Label(1), d.text(SupervisionDisplay::Starts));
        m_editor->setText(ctl::Run_Label(2), d.text(SupervisionDisplay::Energy));
    });
}

void FrmMain::buildSupervisionTools()
{
    SupervisionToolsHost host;
    host.window = this;
    host.link = m_link;
    host.cycle = m_cycle;
    host.page = m_supervisionPage;
    host.presenter = m_presenter;
    host.address = m_address;
    host.programFolder = m_store.programFolder().path();
    host.moduleModel = m_state.ModuleModel;
    host.portName = [this] { return PortTable::entryText(m_state.PortNumber); };
    host.showSupervision = [this] { m_pages->setCurrentIndex(SupervisionView); };
    m_tools = new SupervisionTools(host, this);
}

void FrmMain::buildConfigManagerActions()
{
    ConfigManagerActions::Host host;
    host.window = this;
    host.state = &m_state;
    host.link = m_link;
    host.editor = m_editor;
    host.address = m_address;
    host.presenter = m_presenter;
    host.openPort = [this] { return OpenPort(); };
    host.beforeCollect = [this] { m_editPage->commitFocusedField(); };
    m_configActions = new ConfigManagerActions(host, this);
    connect(m_configPage, &ConfigManagerPage::readRequested, m_configActions, &ConfigManagerActions::readFromController);
    connect(m_configPage, &ConfigManagerPage::writeRequested, m_configActions, &ConfigManagerActions::writeToController);
    connect(m_configPage, &ConfigManagerPage::loadRequested, m_configActions, &ConfigManagerActions::loadFromDisk);
    connect(m_configPage, &ConfigManagerPage::saveRequested, m_configActions, &ConfigManagerActions::saveToDisk);
    connect(m_configActions, &ConfigManagerActions::fileLabelChanged, m_configPage, &ConfigManagerPage::showFileLabel);
    // Unsaved changes: "(changed)" beside the file and the title bar's "*".
    connect(m_configActions, &ConfigManagerActions::unsavedEditsChanged, m_configPage,
            &ConfigManagerPage::showUnsavedEdits);
    connect(m_configActions, &ConfigManagerActions::unsavedEditsChanged, this, &FrmMain::showUnsavedMark);
    // The last read, write, load or save stays in the status bar with its time.
    auto *outcome = new QLabel(statusBar());
    outcome->setObjectName(QStringLiteral("TransferOutcome_Label"));
    outcome->setToolTip(tr("The last read, write, load or save of the configuration"));
    statusBar()->addPermanentWidget(outcome);
    connect(m_configActions, &ConfigManagerActions::outcomeChanged, outcome, &QLabel::setText);
}

void FrmMain::showUnsavedMark(bool unsaved)
{
    setWindowTitle(unsaved ? m_caption + QLatin1Char('*') : m_caption);
}

// ---------------------------------------------------------------------------
// Start-up sequence

void FrmMain::startUp()
{
    placeOnScreen();       // 1
    applyModelSetup();     // 2
    applyInterfaceTexts(); // 3
    fillOptionLists();     // 4
    scanPorts();           // 5
    applyDefaults();       // 6
    loadStandardCurves();  // 7
    m_configActions->keepDefaults();
    showFirstSubPages();   // 8
    show();
    applyAccessLevel();    // 9: picks the first page, whose entry runs now
    // 10
    m_sampleTimer->stop();
    QCoreApplication::processEvents();
    // Shown, the window knows its frame: the frame too goes inside the screen.
    keepInside(this, availableAreaOf(this));
    // A supervision view left shown (the Operator's first page) polls: its entry
    // runs again, now that step 10 has stopped the polling timer. Otherwise the
    // page would stay empty, and a command pressed on it unsent, until the user
    // changed page and came back.
    if (isSupervisionView())
        pageEntry();
}

void FrmMain::placeOnScreen()
{
    // restoreGeometry() brings a window whose screen has gone back onto one
    // that is there; a size kept on a larger screen, or edited by hand, is
    // brought inside this one's available area as well.
    const QByteArray geometry = m_memory.geometry();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        centreOnScreen();
    else
        keepInside(this, availableAreaOf(this));
    m_setupPage->showPalette(InterfacePalette::current());
}

void FrmMain::centreOnScreen()
{
    const QRect available = availableAreaOf(this);
    // The window's natural size, within the screen with room for its frame.
    QSize size = sizeHint().expandedTo(QSize(900, 640));
    size = size.boundedTo(available.size() - QSize(40, 60));
    resize(size);
    move(available.x() + (available.width() - width()) / 2, available.y() + (available.height() - height()) / 2);
    keepInside(this, available);
}

void FrmMain::applyModelSetup()
{
    const QString model = m_identity->ueModel() ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K");
    m_caption = QStringLiteral("%1 V%2").arg(model, buildVersion());
    setWindowTitle(m_caption);
    // The editor applies the rest: the sensor-open actions, the voltage and
    // magnetic-pickup limits and the "Maintenance" sub-page; the supervision
    // page hides its maintenance time for the K model.
    m_editPage->setModuleModel(m_identity->model());
    m_supervisionPage->setModuleModel(m_identity->model());
}

void FrmMain::applyInterfaceTexts()
{
    // Every page, the editor's sub-pages included, was built through tr() after
    // the interface language had been installed, so its texts are already those
    // of the language chosen at login.
}

void FrmMain::fillOptionLists()
{
    // The filling starts with the temperature unit of the supervision page.
    m_supervisionPage->setTemperatureUnit(QStringLiteral("°C"));
    m_editor->fillOptionLists();
}

void FrmMain::scanPorts(bool keepOpenPort)
{
    const SettingsFile settings = m_store.programFolder().settings();
    const LinkSettings linkSettings = LinkSettings::read(&settings);
    m_link->setConnectTimeoutSeconds(linkSettings.connectTimeoutSeconds);
    const QString inUse = m_link->isOpen() ? m_link->device() : QString();
    const int usedNumber = m_state.PortNumber;
    m_portTable = PortTable::discover(&settings);
    showPortTableProblems(m_portTable.problems() + linkSettings.problems);
    QList<ProbedPort> ports = ProbePorts(m_portTable);
    const bool keep = keepOpenPort && !inUse.isEmpty() && m_portTable.device(usedNumber) == inUse;
    if (keep)
        m_link->setLineWrites(m_portTable.lineWrites(usedNumber)); // the dialog may have changed them
    int keptEntry = -1;
    for (int entry = 0; keep && entry < ports.size(); ++entry) {
        if (ports[entry].number == usedNumber) {
            // Held by this window, not by another program.
            ports[entry].busy = false;
            ports[entry].status = PortStatus();
            keptEntry = entry;
        }
    }
    m_setupPage->setPorts(ports);
    if (keptEntry >= 0) {
        m_setupPage->showPort(keptEntry);
    } else {
        m_state.PortNumber = PortTable::kLast; // where the scan ends
        if (ports.isEmpty()) {
            m_link->close();
            m_portIndicator->refresh();
            statusBar()->showMessage(tr("No serial port found. Map one with QDXTOOL_PORTS or in the "
                                        "[ports] group of %1.")
                                         .arg(QDir::toNativeSeparators(settings.path())));
            return;
        }
        const WindowMemory::Port remembered = m_memory.port();
        const int entry = startupPortEntry(ports, remembered.entry, remembered.device);
        m_setupPage->showPort(entry);
        if (!portChoice(entry))
            return;
    }
    // The other gateways are tried in the background; the one in use has
    // told its state by opening.
    m_setupPage->checkNetworkPorts(int(std::lround(m_link->connectTimeoutSeconds() * 1000)), m_link->device());
}

void FrmMain::showPortsDialog()
{
    auto *dialog = new PortsDialog(m_store.programFolder().settings(), m_link->isOpen() ? m_link->device() : QString(),
                                   this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] { scanPorts(true); });
    dialog->open();
}

void FrmMain::showPortTableProblems(const QStringList &problems)
{
    // Ignored entries of the port table stay in sight beside the passing port
    // messages, and go to standard error once for whoever started the tool.
    auto *label = statusBar()->findChild<QLabel *>(QStringLiteral("PortTableProblems"), Qt::FindDirectChildrenOnly);
    if (problems.isEmpty()) {
        delete label;
        return;
    }
    for (const QString &problem : problems)
        std::fprintf(stderr, "qdxtool: %s\n", problem.toLocal8Bit().constData());
    if (!label) {
        label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("PortTableProblems"));
        statusBar()->addPermanentWidget(label);
    }
    label->setText(problems.join(QLatin1Char('\n')));
}

void FrmMain::applyDefaults()
{
    // The defaults select the "AMF Module" option and module address 1; the
    // pages show the type and Module_Label as they follow.
    m_editor->Stand_Value();
    m_address->setValue(1);
    m_cycle->setLinkFail(true);
}

void FrmMain::loadStandardCurves()
{
    m_editor->StandCurve_Value();
}

void FrmMain::showFirstSubPages()
{
    m_editPage->showFirstSubPages();
    m_supervisionPage->showFirstSubPage();
}

void FrmMain::applyAccessLevel()
{
    const int level = m_state.AccessLevel;
    const bool operatorOnly = level <= 1;
    m_pages->setTabVisible(ConfigPage, !operatorOnly);
    m_pages->setTabVisible(EditorPage, !operatorOnly);
    m_pages->setTabVisible(AdjustView, level >= 5);
    m_setupPage->setPasswordChangeShown(level >= 3);
    if (level >= 3)
        showEmptyPasswords();
    m_configPage->showAccessLevel(AccessMessages::levelName(level));
    m_pages->setCurrentIndex(operatorOnly ? SupervisionView : ConfigPage);
}

// ---------------------------------------------------------------------------
// Page entry

int FrmMain::currentPage() const
{
    return m_pages->currentIndex();
}

bool FrmMain::isSupervisionView() const
{
    const int page = currentPage();
    return page == SupervisionView
           || (page == EditorPage && m_editPage->currentSubPage() == kEngineRunSubPage);
}

void FrmMain::pageEntry()
{
    if (m_exiting)
        return;
    const quint64 entry = ++m_entryGeneration;
    // A transaction below waits with the window live; when the user picks
    // another page meanwhile, that page's entry has taken over.
    const auto overtaken = [this, entry] { return entry != m_entryGeneration || m_exiting; };
    const int page = currentPage();
    const int subPage = m_editPage->currentSubPage();
    // The polling stops on a page that is no supervision view; a recording says so.
    m_tools->setPolling(isSupervisionView());

    if (page != ConfigPage && (page != EditorPage || subPage == kEngineRunSubPage))
        OpenPort();
    else if (m_link->isOpen())
        m_link->close();

    if (isSupervisionView()) {
        enable(m_pcTimeTimer);
        // The probe sets Link_Fail either way. It cannot start while another
        // transaction waits; the next polling tick tries again.
        const bool probed = !m_link->busy() && m_cycle->probe();
        if (overtaken())
            return;
        if (!probed) {
            m_cycle->setLinkFail(true);
            enable(m_sampleTimer);
            m_adjustTimer->stop();
            Q_EMIT pageEntered(page);
            return;
        }
        m_sampleTimer->stop();
        m_supervisionPage->showModuleTypeCaption();
        // Captions and voltage layout, or Link_Fail.
        m_cycle->readCaptions();
        if (overtaken())
            return;
        enable(m_alarmsTimer);
        enable(m_sampleTimer);
    } else {
        m_sampleTimer->stop();
        m_alarmsTimer->stop();
        m_pcTimeTimer->stop();
    }

    if (page == AdjustView) {
        // The measured values are those of the last visit until the first tick.
        if (!m_adjustTimer->isActive())
            m_calibration->markStale();
        enable(m_adjustTimer);
    } else {
        m_adjustTimer->stop();
    }
    Q_EMIT pageEntered(page);
}

void FrmMain::subPageChanged(int index)
{
    // Choosing the engine-run sub-page starts the polling; leaving it stops
    // nothing.
    if (index == kEngineRunSubPage) {
        enable(m_sampleTimer);
        m_tools->setPolling(true);
    }
}

qint16 FrmMain::Link_Fail() const
{
    return m_cycle->Link_Fail();
}

// ---------------------------------------------------------------------------
// Port

bool FrmMain::OpenPort()
{
    const int number = PortTable::numberOfEntry(m_setupPage->portText());
    m_state.PortNumber = qint16(number);
    if (m_link->isOpen())
        return true;
    if (number < PortTable::kFirst || number > PortTable::kLast)
        return false;
    const PortStatus status = openLinkOn(number);
    m_portIndicator->refresh();
    showPortStatus(number, status);
    return status.error == PortError::None;
}

PortStatus FrmMain::openLinkOn(int number)
{
    // Where its writes go and which modules share its line go with the port.
    m_link->setPortName(PortTable::entryText(number));
    m_link->setLineWrites(m_portTable.lineWrites(number));
    if (const QString why = m_portTable.unusable(number); !why.isEmpty())
        return {PortError::BadAddress, why};
    return m_link->open(m_portTable.device(number));
}

bool FrmMain::portChoice(int index)
{
    const quint64 choice = ++m_portChoices;
    const int number = PortTable::numberOfEntry(m_setupPage->portText(index));
    m_state.PortNumber = qint16(number);
    m_link->close();
    m_portIndicator->refresh();
    m_sampleTimer->stop();
    PortStatus status{PortError::Missing, QString()};
    if (number >= PortTable::kFirst && number <= PortTable::kLast) {
        const QString device = m_portTable.device(number);
        if (const auto address = PortAddress::parse(device); address && address->isNetwork())
            statusBar()->showMessage(tr("%1: connecting to %2…").arg(PortTable::entryText(number), address->hostAndPort()));
        status = openLinkOn(number);
        // A port chosen while this one connected has taken the link over; what
        // this attempt came to is no longer news.
        if (choice != m_portChoices)
            return false;
        m_setupPage->setPortState(number, status);
    }
    m_portIndicator->refresh();
    showPortStatus(number, status);
    if (status.error != PortError::None)
        m_presenter->show(LinkMessages::portCannotOpen(number));
    return true;
}

void FrmMain::rememberPortChoice()
{
    if (!m_link->isOpen())
        return;
    const SettingsWriteResult saved
        = m_memory.savePort({PortTable::entryText(m_state.PortNumber), m_portTable.device(m_state.PortNumber)});
    if (!saved.ok)
        statusBar()->showMessage(tr("%1 opened; it could not be kept for the next run in %2: %3")
                                     .arg(PortTable::entryText(m_state.PortNumber),
                                          QDir::toNativeSeparators(saved.path), saved.error));
}

void FrmMain::showPortStatus(int number, const PortStatus &status)
{
    // Success is news for a moment; a failure stays until the next port event.
    const int shownMs = status.error == PortError::None ? 5000 : 0;
    statusBar()->showMessage(describePortError(PortTable::entryText(number), m_portTable.device(number), status),
                             shownMs);
}

// ---------------------------------------------------------------------------
// Timers

void FrmMain::sampleTick()
{
    // The cycle skips a tick that falls due while a transaction or a question
    // waits.
    m_cycle->tick();
}

void FrmMain::alarmsTick()
{
    m_cycle->alarmsTick();
}

void FrmMain::pcTimeTick()
{
    m_cycle->clockTick();
    const QDateTime now = QDateTime::currentDateTime();
    m_supervisionPage->showClock(now);
    m_counterNote->refresh(now.toMSecsSinceEpoch());
}

void FrmMain::adjustTick()
{
    // The cycle skips a tick while the previous one still waits.
    m_calibration->tick();
}

// ---------------------------------------------------------------------------
// Palette

void FrmMain::paletteChoice(PaletteChoice choice)
{
    InterfacePalette::apply(choice);
    const SettingsWriteResult saved = m_memory.savePalette(choice);
    if (!saved.ok)
        statusBar()->showMessage(tr("The palette could not be kept for the next run in %1: %2")
                                     .arg(QDir::toNativeSeparators(saved.path), saved.error));
}

// ---------------------------------------------------------------------------
// Password change

void FrmMain::showEmptyPasswords()
{
    const auto empty = m_store.levelsWithoutPassword();
    m_setupPage->setEmptyPasswordsNote(empty ? AccessMessages::emptyPasswordsNote(*empty) : QString());
}

void FrmMain::changePassword(int line)
{
    FrmPassword dialog(m_presenter, this);
    dialog.exec();
    const bool confirmed = dialog.SetPassword == -1;
    const QString password = dialog.password();
    dialog.close();
    setEnabled(true);
    activateWindow();
    if (!confirmed)
        return;
    const PasswordChangeResult result = m_store.changePassword(line, password);
    if (!result.ok()) {
        m_presenter->show(AccessMessages::passwordNotChanged(result));
        return;
    }
    // An empty password opens every level that has none: say which, plainly.
    const auto empty = m_store.levelsWithoutPassword();
    showEmptyPasswords();
    if (empty && !empty->isEmpty())
        m_presenter->show(AccessMessages::emptyPasswords(*empty));
}

// ---------------------------------------------------------------------------
// Exit

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // Unsaved changes in the editor are settled first (Save, Discard, Cancel);
    // without them, and for the operator who has no editor, the exit question
    // stands as it always has.
    const bool unsaved = m_state.AccessLevel >= 2 && m_configActions->unsavedEdits()->any();
    const bool mayExit = unsaved
                             ? m_configActions->settleUnsavedEdits(TransferMessages::Discarding::Exit)
                             : m_presenter->show(AccessMessages::exitQuestion()) == MsgAnswer::Ok;
    if (!mayExit) {
        event->ignore();
        return;
    }
    m_exiting = true;
    stopEverything();
    // The program ends here: a size and position that cannot be kept is only
    // worth a line on the console.
    const SettingsWriteResult saved = m_memory.saveGeometry(saveGeometry());
    if (!saved.ok)
        qWarning("qdxtool: the window's size and position could not be kept in %s: %s", qPrintable(saved.path),
                 qPrintable(saved.error));
    event->accept();
    Q_EMIT exitConfirmed();
}

void FrmMain::stopEverything()
{
    m_sampleTimer->stop();
    m_alarmsTimer->stop();
    m_pcTimeTimer->stop();
    m_adjustTimer->stop();
    m_link->close();
}

} // namespace qdx
