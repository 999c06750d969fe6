// qdxshots: a tour of qdxtool's windows for the eye. It logs in through the real
// security access dialog in one interface language and access level, picks the
// dark palette on the Setup page when asked, reads the configuration from the
// controller on COM1 (scripts/screenshots starts qdxsim there), visits every
// page and sub-page of the main window, opens the password change, the write
// progress, the write hint and the curve editors, a value typed in the editor
// and its unsaved change, shows a day's recording in the trend, shows every
// message box the tool has, and saves each window as a PNG, grabbed in-process.
// With --trend it watches the controller on the trend for a while instead, and
// saves the trend, the alarm history and the traffic log.
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/files/program_folder.h"
#include "core/i18n/language.h"
#include "core/trends/poll_recording.h"
#include "tests/support/message_samples.h"
#include "ui/access/frm_access.h"
#include "ui/access/frm_password.h"
#include "ui/config/deliver_dialog.h"
#include "ui/config/reminder.h"
#include "ui/editor/edit_config_page.h"
#include "ui/main/frm_main.h"
#include "ui/main/tool_session.h"
#include "core/link/link.h"
#include "ui/setup/ports_dialog.h"
#include "ui/setup/setup_page.h"
#include "ui/messages/message_box.h"
#include "ui/setup/setup_page.h"
#include "ui/tools/alarm_history_window.h"
#include "ui/tools/supervision_tools.h"
#include "ui/tools/traffic_window.h"
#include "ui/trends/trend_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace qdx;

namespace {

// The passwords the tour sets for levels 1 to 3; 4 and 5 keep the factory ones.
const char *const kPasswords[] = {"", "tour-one", "tour-two", "tour-three", "KORVA", "BRIMTO"};

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        settle(20);
    }
    return true;
}

// Every message goes on the record and is answered without a box: the tour
// shows the boxes itself, one at a time.
class RecordingPresenter : public MessagePresenter
{
public:
    MsgAnswer show(const Message &message) override
    {
        shown.append(message);
        return message.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
    QList<Message> shown;
};

class Tour
{
public:
    Tour(const ProgramFolder &folder, const QString &outFolder, bool minimumSize, bool dark, int trendSeconds)
        : m_out(outFolder)
        , m_minimumSize(minimumSize)
        , m_dark(dark)
        , m_trendSeconds(trendSeconds)
        , m_session(folder, &m_presenter)
    {}

    int run(bool chinese, int level, int model);

private:
    void save(QWidget *widget, const QString &name);
    void saveShownMessages(QWidget *parent);
    void visitPages(FrmMain &w);
    void visitSubPages(QWidget *page, const QString &name);
    void openDialogs(FrmMain &w);
    void openCurve(FrmMain &w, const QString &name, const std::function<void()> &request, const char *windowName);
    void showMessages(FrmMain &w);
    void chooseDarkPalette(FrmMain &w);
    void showRecording(FrmMain &w);
    void showEditing(FrmMain &w);
    void watchTrend(FrmMain &w);
    void click(QWidget *root, const char *name);

    QDir m_out;
    bool m_minimumSize;
    bool m_dark;
    int m_trendSeconds;
    RecordingPresenter m_presenter;
    ToolSession m_session;
    QSet<QString> m_savedMessages;
    int m_saved = 0;
    int m_failures = 0;
};

void Tour::save(QWidget *widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    if (widget->grab().save(path)) {
        ++m_saved;
    } else {
        std::fprintf(stderr, "qdxshots: could not save %s\n", qPrintable(path));
        ++m_failures;
    }
}

void Tour::click(QWidget *root, const char *name)
{
    auto *button = root->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button) {
        std::fprintf(stderr, "qdxshots: no button %s\n", name);
        ++m_failures;
        return;
    }
    button->click();
}

// The boxes that the steps so far have brought up, each once.
void Tour::saveShownMessages(QWidget *parent)
{
    const QList<Message> shown = std::exchange(m_presenter.shown, {});
    for (const Message &message : shown) {
        if (m_savedMessages.contains(message.id))
            continue;
        m_savedMessages.insert(message.id);
        const std::unique_ptr<QMessageBox> box = MessageBoxPresenter::build(message, parent);
        box->show();
        settle(50);
        save(box.get(), QStringLiteral("message-") + message.id);
    }
}

int Tour::run(bool chinese, int level, int model)
{
    for (int line = 1; line <= 3; ++line)
        if (!m_session.store().changePassword(line, QString::fromLatin1(kPasswords[line])).ok()) {
            std::fprintf(stderr, "qdxshots: cannot set the tour's passwords in %s\n",
                         qPrintable(m_session.store().programFolder().path()));
            return 1;
        }

    m_session.start();
    FrmAccess *login = m_session.loginDialog();
    click(login, chinese ? "Language_Option(1)" : "Language_Option(0)");
    click(login, model == 1 ? "Option1(1)" : "Option1(0)");
    settle(100);
    save(login, QStringLiteral("login"));
    // A wrong password first, for its message.
    login->passwordBox()->setText(QStringLiteral("not-a-password"));
    click(login, "cmdOK");
    saveShownMessages(login);

    bool ready = false;
    QObject::connect(&m_session, &ToolSession::mainWindowReady, [&ready] { ready = true; });
    login->passwordBox()->setText(QString::fromLatin1(kPasswords[level]));
    click(login, "cmdOK");
    if (!waitFor([&ready] { return ready; }, 20000)) {
        std::fprintf(stderr, "qdxshots: the main window did not open\n");
        return 1;
    }
    FrmMain &w = *m_session.mainWindow();
    saveShownMessages(&w);
    if (m_dark)
        chooseDarkPalette(w);
    if (m_minimumSize) {
        w.resize(w.minimumSizeHint());
        settle(200);
    }
    const QSize minimum = w.minimumSizeHint();
    const QSize screen = w.screen() ? w.screen()->availableSize() : QSize();
    std::printf("main window: %dx%d, minimum %dx%d, screen %dx%d\n", w.width(), w.height(), minimum.width(),
                minimum.height(), screen.width(), screen.height());

    if (m_trendSeconds > 0) {
        watchTrend(w);
        std::printf("saved %d screenshots in %s\n", m_saved, qPrintable(QDir::toNativeSeparators(m_out.path())));
        return m_failures == 0 ? 0 : 1;
    }
    // The editor shows the controller's configuration rather than the defaults.
    if (level >= 2) {
        w.pages()->setCurrentIndex(FrmMain::ConfigPage);
        click(&w, "Read_Command");
        settle(300);
        saveShownMessages(&w);
    }
    visitPages(w);
    openDialogs(w);
    showRecording(w);
    if (level >= 2)
        showEditing(w);
    showMessages(w);
    std::printf("saved %d screenshots in %s\n", m_saved, qPrintable(QDir::toNativeSeparators(m_out.path())));
    return m_failures == 0 ? 0 : 1;
}

void Tour::visitPages(FrmMain &w)
{
    static const char *const names[] = {"config", "editor", "supervision", "setup", "adjust"};
    QTabWidget *pages = w.pages();
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        bool entered = pages->currentIndex() == page;
        const auto connection
            = QObject::connect(&w, &FrmMain::pageEntered, [&entered, page](int p) { entered = entered || p == page; });
        pages->setCurrentIndex(page);
        waitFor([&entered] { return entered; }, 15000);
        QObject::disconnect(connection);
        // Two polls, so that live values and lamps show.
        settle(2200);
        const QString name = QStringLiteral("main-%1-%2").arg(page).arg(QLatin1String(names[page]));
        save(&w, name);
        visitSubPages(pages->widget(page), name);
        saveShownMessages(&w);
    }
}

// Each tab of every tab widget on `page`, and within each tab its own tab
// widgets, the tab that holds them selected.
void Tour::visitSubPages(QWidget *page, const QString &name)
{
    const QList<QTabWidget *> tabs = page->findChildren<QTabWidget *>();
    for (QTabWidget *sub : tabs) {
        // Only the outermost tab widgets here; nested ones with their tab.
        QWidget *above = sub->parentWidget();
        while (above && above != page && !qobject_cast<QTabWidget *>(above))
            above = above->parentWidget();
        if (above != page)
            continue;
        const int shown = sub->currentIndex();
        for (int i = 0; i < sub->count(); ++i) {
            if (!sub->isTabVisible(i))
                continue;
            const QString subName = QStringLiteral("%1-%2-%3").arg(name, sub->objectName()).arg(i);
            if (i != shown) {
                sub->setCurrentIndex(i);
                // The engine-run sub-page polls: the port opens on the first
                // tick and the readings come with the second.
                const bool polls = sub->objectName() == QLatin1String("SSTab2") && i == FrmMain::kEngineRunSubPage;
                settle(polls ? 3200 : 1200);
                save(page->window(), subName);
            }
            visitSubPages(sub->widget(i), subName);
        }
        sub->setCurrentIndex(shown);
    }
}

void Tour::openCurve(FrmMain &w, const QString &name, const std::function<void()> &request, const char *windowName)
{
    request();
    QWidget *window = nullptr;
    waitFor(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == QLatin1String(windowName))
                    window = top;
            return window != nullptr;
        },
        5000);
    if (!window) {
        std::fprintf(stderr, "qdxshots: %s did not open\n", windowName);
        ++m_failures;
        return;
    }
    settle(300);
    save(window, name);
    click(window, "Cancel_Command");
    waitFor([&w] { return w.isEnabled(); }, 5000);
}

void Tour::openDialogs(FrmMain &w)
{
    AppState &state = m_session.state();
    if (state.AccessLevel >= 3) {
        w.pages()->setCurrentIndex(FrmMain::SetupView);
        FrmPassword password(&m_presenter, &w);
        password.show();
        settle(200);
        save(&password, QStringLiteral("password-change"));
        password.close();
    }
    if (w.setupPage()->isVisibleTo(&w)) {
        // The Ports dialog, as "Ports…" on the Setup page opens it.
        w.pages()->setCurrentIndex(FrmMain::SetupView);
        PortsDialog ports(m_session.store().programFolder().settings(), w.link()->device(), &w);
        ports.deviceField(5)->setText(QStringLiteral("rtu-tcp://192.0.2.7:4001"));
        ports.deviceField(6)->setText(QStringLiteral("modbus-tcp://gw"));
        for (int n : {5, 6})
            Q_EMIT ports.deviceField(n)->editingFinished();
        ports.show();
        settle(400);
        save(&ports, QStringLiteral("ports"));
        ports.close();
    }
    if (state.AccessLevel >= 2) {
        w.pages()->setCurrentIndex(FrmMain::ConfigPage);
        DeliverDialog progress(state, &w);
        progress.start();
        progress.setProgress(42);
        settle(200);
        save(&progress, QStringLiteral("write-progress"));
        progress.hide();
        Reminder hint(&w);
        hint.show();
        settle(200);
        save(&hint, QStringLiteral("write-hint"));
        hint.hide();

        w.pages()->setCurrentIndex(FrmMain::EditorPage);
        EditConfigPage *editor = w.editConfigPage();
        openCurve(w, QStringLiteral("curve-oil-pressure"), [editor] { Q_EMIT editor->oilPressureCurveRequested(); },
                  "OPCurve");
        openCurve(w, QStringLiteral("curve-temperature"), [editor] { Q_EMIT editor->temperatureCurveRequested(); },
                  "TemFuelCurve");
        openCurve(w, QStringLiteral("curve-fuel-level"), [editor] { Q_EMIT editor->fuelLevelCurveRequested(); },
                  "TemFuelCurve");
    }
    // The Tools menu's windows: the alarm history and the traffic log, after
    // the polls of the tour have filled them.
    if (SupervisionTools *tools = w.supervisionTools()) {
        const QList<QPair<QWidget *, QString>> windows = {
            {tools->historyWindow(), QStringLiteral("alarm-history")},
            {tools->trafficWindow(), QStringLiteral("traffic-log")},
        };
        for (const auto &[window, name] : windows) {
            window->show();
            settle(1500);
            save(window, name);
            window->hide();
        }
    }
    saveShownMessages(&w);
}

// The Setup page's palette list, opened, then the dark palette picked there:
// every window from here on is dark.
void Tour::chooseDarkPalette(FrmMain &w)
{
    w.pages()->setCurrentIndex(FrmMain::SetupView);
    QComboBox *palette = w.setupPage()->paletteBox();
    const int dark = palette->findData(int(PaletteChoice::Dark));
    palette->setCurrentIndex(dark);
    Q_EMIT palette->activated(dark);
    settle(500);
    save(&w, QStringLiteral("setup-palette-dark"));
}

// A day's recording of a set, written as a recording writes it and opened in
// the trend: it starts in the morning, runs on load through the day with a
// break in the link at noon, and stops in the evening.
void Tour::showRecording(FrmMain &w)
{
    SupervisionTools *tools = w.supervisionTools();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site-recording.csv"));
    PollRecording recording;
    QString error;
    if (!dir.isValid() || !recording.start(path, false, &error)) {
        std::fprintf(stderr, "qdxshots: cannot write the recording: %s\n", qPrintable(error));
        ++m_failures;
        return;
    }
    const QDateTime day(QDate::currentDate().addDays(-1), QTime(0, 0));
    SupervisionDisplay display;
    display.Display_Status(StatusBits::fromBits({7}));
    for (int s = 0; s < 86'400; s += 4) {
        PollingCycle::Tick tick;
        tick.kind = PollingCycle::Tick::Polled;
        tick.startedMs = day.addSecs(s).toMSecsSinceEpoch();
        tick.liveOk = tick.bitsOk = s < 12 * 3600 || s > 12 * 3600 + 900; // the link down for a quarter of an hour
        const bool running = s > 7 * 3600 && s < 19 * 3600;
        const double load = running ? 0.55 + 0.3 * std::sin(s / 9000.0) + 0.04 * std::sin(s / 97.0) : 0;
        std::array<quint16, LiveBlock::kRegisters> regs{};
        const auto at = [&regs](int r, double v) { regs[std::size_t(r)] = quint16(std::lround(std::max(v, 0.0))); };
        for (int r = 0; r < 6; ++r) // mains voltages, L-N and L-L
            at(r, (r < 3 ? 229 : 397) + 3 * std::sin(s / 3000.0 + r));
        at(6, 500 + std::sin(s / 700.0)); // tenths of a hertz
        for (int r = 7; r < 13; ++r)      // generator voltages
            at(r, running ? (r < 10 ? 231 : 400) - 4 * load : 0);
        at(13, running ? 500 - 4 * load + std::sin(s / 60.0) : 0);
        for (int r = 14; r < 17; ++r) // load currents
            at(r, running ? 180 * load + 6 * (r - 14) : 0);
        at(17, running ? 70 + 18 * load : 22);  // engine temperature
        at(19, running ? 380 + 40 * load : 0);  // oil pressure
        at(21, running ? 82 - (s - 7 * 3600) / 4000.0 : 97); // fuel level
        at(23, running ? 1500 - 12 * load : 0); // engine speed
        at(24, running ? 276 : 252);            // battery, tenths of a volt
        at(25, running ? 280 : 0);
        at(26, 110 * load);                     // active power
        at(27, 40 * load);
        at(28, 118 * load);
        at(29, running ? 93 : 0);               // power factor, hundredths
        display.Set_Display_Value(LiveBlock::fromRegisters(regs));
        if (const auto record = PollRecord::ofTick(tick, display, PollRecordTexts::moduleOnPort(1, QStringLiteral("COM1"))))
            recording.write(*record);
    }
    if (!recording.stop(&error) || !tools->openRecording(path)) {
        std::fprintf(stderr, "qdxshots: the recording did not open: %s\n", qPrintable(error));
        ++m_failures;
        return;
    }
    settle(500);
    save(&w, QStringLiteral("trend-recording"));
    tools->trendPage()->showLive();
}

// A value typed in place of a scroll bar's caption, first refused with its
// reason, then taken; the configuration manager then marks the change.
void Tour::showEditing(FrmMain &w)
{
    w.pages()->setCurrentIndex(FrmMain::EditorPage);
    EditConfigPage *editor = w.editConfigPage();
    editor->subPages()->setCurrentIndex(3); // "  Timers  "
    if (auto *timers = editor->findChild<QTabWidget *>(QStringLiteral("SSTab6")))
        timers->setCurrentIndex(1); // "Load/Stopping Timers"
    settle(300);
    const QString slider = QStringLiteral("Load_Timers_HScroll(5)");
    editor->openValueEntry(slider);
    ValueEntry *entry = editor->valueEntry();
    if (!entry) {
        std::fprintf(stderr, "qdxshots: no field to type %s\n", qPrintable(slider));
        ++m_failures;
        return;
    }
    entry->setText(QStringLiteral("1.55"));
    Q_EMIT entry->offered(entry->text());
    settle(300);
    save(&w, QStringLiteral("editor-typed-value-refused"));
    entry->setText(QStringLiteral("1.5"));
    Q_EMIT entry->offered(entry->text());
    settle(300);
    save(&w, QStringLiteral("editor-typed-value"));
    w.pages()->setCurrentIndex(FrmMain::ConfigPage);
    settle(300);
    save(&w, QStringLiteral("config-unsaved-change"));
}

// The controller watched on the trend for m_trendSeconds, a few channels
// ticked; then the alarm history and the traffic log of that time.
void Tour::watchTrend(FrmMain &w)
{
    SupervisionTools *tools = w.supervisionTools();
    tools->showTrend();
    auto *trend = w.findChild<TrendPage *>();
    if (!trend) {
        std::fprintf(stderr, "qdxshots: no trend page\n");
        ++m_failures;
        return;
    }
    trend->setChannelKeys({QStringLiteral("mains_l1_n"), QStringLiteral("gens_l1_n"), QStringLiteral("load_l1"),
                           QStringLiteral("engine_speed"), QStringLiteral("engine_temperature")});
    settle(m_trendSeconds * 1000);
    save(&w, QStringLiteral("trend"));
    const QList<QPair<QWidget *, QString>> windows = {
        {tools->historyWindow(), QStringLiteral("alarm-history")},
        {tools->trafficWindow(), QStringLiteral("traffic-log")},
    };
    for (const auto &[window, name] : windows) {
        window->resize(900, 420);
        window->show();
        settle(1500);
        save(window, name);
        window->hide();
    }
}

// Every message box of the tool, each variant once.
void Tour::showMessages(FrmMain &w)
{
    QMap<QString, int> variants;
    for (const test::MessageSample &sample : test::messageSamples()) {
        const int n = variants[sample.function]++;
        const std::unique_ptr<QMessageBox> box = MessageBoxPresenter::build(sample.message, &w);
        box->show();
        settle(50);
        save(box.get(), n == 0 ? QStringLiteral("box-") + sample.function
                               : QStringLiteral("box-%1-%2").arg(sample.function).arg(n + 1));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qdxshots"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Saves every window of qdxtool as a PNG. COM1 must lead to a controller (QDXTOOL_PORTS); the program "
        "folder (QDXTOOL_HOME) gets the tour's passwords for levels 1 to 3."));
    parser.addHelpOption();
    const QCommandLineOption out({QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("Folder for the PNGs."),
                                 QStringLiteral("folder"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("en or zh (default en)."),
                                      QStringLiteral("language"), QStringLiteral("en"));
    const QCommandLineOption level(QStringLiteral("level"), QStringLiteral("Access level 1 to 5 (default 5)."),
                                   QStringLiteral("level"), QStringLiteral("5"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("K or UE (default K)."),
                                   QStringLiteral("model"), QStringLiteral("K"));
    const QCommandLineOption dark(QStringLiteral("dark"),
                                  QStringLiteral("Pick the dark palette on the Setup page after the login."));
    const QCommandLineOption minimum(QStringLiteral("minimum"),
                                     QStringLiteral("Shrink the main window to its minimum size first."));
    const QCommandLineOption trend(QStringLiteral("trend"),
                                   QStringLiteral("Instead of the tour: watch the controller on the trend for this "
                                                  "many seconds, then save the trend, the alarm history and the "
                                                  "traffic log."),
                                   QStringLiteral("seconds"), QStringLiteral("0"));
    parser.addOptions({out, language, level, model, dark, minimum, trend});
    parser.process(app);

    const int accessLevel = parser.value(level).toInt();
    const QString languageName = parser.value(language);
    const QString modelName = parser.value(model).toUpper();
    if (!parser.isSet(out) || accessLevel < 1 || accessLevel > 5 || (languageName != "en" && languageName != "zh")
        || (modelName != "K" && modelName != "UE")) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    if (!QDir().mkpath(parser.value(out))) {
        std::fprintf(stderr, "qdxshots: cannot create %s\n", qPrintable(parser.value(out)));
        return 1;
    }
    Tour tour(ProgramFolder::resolve(), parser.value(out), parser.isSet(minimum), parser.isSet(dark),
              parser.value(trend).toInt());
    return tour.run(languageName == "zh", accessLevel, modelName == "UE" ? 1 : 0);
}
