/*
 * Drives the tool's main window through a fixture that plays the controller on a pseudo-terminal.
 * The tests check what each access level, language and module model shows, when the serial port
 * opens and closes, and how entering a page probes the controller and starts or stops the polling,
 * alarm, PC-time and adjust timers. They also cover choosing and checking ports, the time-out and
 * the address, and how passwords, palette and remembered settings behave across runs. Each test
 * builds a fresh Window and must call start() before touching the FrmMain. Message boxes go
 * through the scripted presenter, which records each one in shown and replies from its queued
 * answers.
 */
#include "core/access/password_file.h"
#include "core/config/module_identity.h"
#include "core/config/parameter_table.h"
#include "core/editor/editor_model.h"
#include "core/files/program_folder.h"
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "tests/support/control_guard.h"
#include "tests/support/frames.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/pty_peer.h"
#include "tests/support/widget_lookup.h"
#include "ui/access/frm_access.h"
#include "ui/access/frm_password.h"
#include "ui/curves/curve_window.h"
#include "ui/editor/edit_config_page.h"
#include "ui/main/frm_main.h"
#include "ui/main/tool_session.h"
#include "ui/setup/setup_page.h"
#include "ui/tools/supervision_tools.h"
#include "ui/trends/qcustomplot_include.h"
#include "ui/trends/trend_page.h"
#include "ui/trends/trend_plot.h"
#include "ui/widgets/interface_palette.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/signal_colour.h"
#include "ui/widgets/spin_button.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace qdx;
using qdx::test::PtyPeer;
using qdx::test::requestFrame;
using qdx::test::ScriptedPresenter;
using qdx::test::child;

namespace {

// A main window on a controller line that the test plays (COM1), with a
// one-second response time-out.
struct Window : test::PlayedLine, test::MainWindowFixture
{
    // level is the access level (1 to 5), and model picks the K (0) or U/E (1) captions and
    // sub-pages, as the caption tests show. PlayedLine is listed first, and base classes are built
    // in list order, so it exists before MainWindowFixture's constructor receives
    // controller.device() as the port it opens.
    Window(int level, const QString &language = kEnglish, int model = 0)
        : MainWindowFixture(controller.device(), model, {.level = level, .language = language})
    {}

    // Reaches the seven tabs inside the "Edit Config" page through w. The fixture sets w in
    // start(), so this and polling() are only usable after start().
    QTabWidget *subPages() const { return w->editConfigPage()->subPages(); }
    // The tests treat an active Sample_Timer as "the page polls". The alarms and PC-time timers
    // are checked separately because they do not always run together with it.
    bool polling() const { return w->sampleTimer()->isActive(); }
};

} // namespace

// QTest runs each private slot as a test, calls init() before every one, and feeds each X_data()
// table row by row to X(). Rows are fetched by column name with QFETCH.
class TestFrmMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void accessLevels_data();
    void accessLevels();
    void captionsAndModel_data();
    void captionsAndModel();
    void levelOneEntersAgainAndPolls();
    void silentControllerKeepsPollingQuietly();
    void probeSetsModuleType_data();
    void probeSetsModuleType();
    void captionReadFailureSetsLinkFail();
    void pollingTickReentersAfterFailure();
    void calibrationRunsExactlyOnAdjust();
    void editorEngineRunSubPage();
    void windowStaysLiveDuringProbe();
    void longWaitIsShownAndFailureSaysWhy();
    void tickDuringProbeIsSkipped();
    void exitQuestion_data();
    void exitQuestion();
    void portListAndChoice();
    void portThatCannotOpen_data();
    void portThatCannotOpen();
    void portAndPlaceKeptBetweenRuns();
    void namedMissingPortStaysItself();
    void malformedPortEntriesAreShown();
    void timeoutBox_data();
    void timeoutBox();
    void addressBox();
    void editorAndWindowAgree();
    void curveButtonsOpenTheEditors_data();
    void curveButtonsOpenTheEditors();
    void passwordChange();
    void emptyPasswordsArePointedOut_data();
    void emptyPasswordsArePointedOut();
    void passwordChangeCancelledOrFailed();
    void sessionFromLoginToExit();
    void paletteChosenOnTheSetupPage();
    void sessionRemembersLanguageAndModel();
    void sessionOpensAFileAfterTheLogin_data();
    void sessionOpensAFileAfterTheLogin();
};

// Called before every test function and every data row, so a test that switches to Chinese cannot
// change the captions the next row expects.
void TestFrmMain::init()
{
    // Sets the process-wide interface language back to English. Message and caption comparisons
    // depend on it.
    applyInterfaceLanguage(kEnglish);
    test::failOnUnknownControls();
}

// Each row gives the page a level lands on, which of the five tabs are visible, whether the
// password frame shows on Setup, and the level's name in the chosen language. Levels 4 and 5 share
// the name "Superuser" and differ only in the Adjust tab.
void TestFrmMain::accessLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<QList<bool>>("visible");
    QTest::addColumn<bool>("passwordFrame");
    QTest::addColumn<QString>("levelName");

    // Indexed by tab, in the order Config Manager, Edit Config, Remote supervision, Setup, Adjust.
    // For example, operatorPages lets level 1 see only supervision (2) and Setup (3), so it starts
    // on page 2.
    const QList<bool> operatorPages{false, false, true, true, false};
    const QList<bool> staffPages{true, true, true, true, false};
    const QList<bool> allPages{true, true, true, true, true};
    QTest::newRow("1 en") << 1 << kEnglish << 2 << operatorPages << false << "operator";
    QTest::newRow("1 zh") << 1 << kChinese << 2 << operatorPages << false << "操作员";
    QTest::newRow("2 en") << 2 << kEnglish << 0 << staffPages << false << "Technician";
    QTest::newRow("2 zh") << 2 << kChinese << 0 << staffPages << false << "技术员";
    QTest::newRow("3 en") << 3 << kEnglish << 0 << staffPages << true << "Engineer";
    QTest::newRow("3 zh") << 3 << kChinese << 0 << staffPages << true << "工程师";
    QTest::newRow("4 en") << 4 << kEnglish << 0 << staffPages << true << "Superuser";
    QTest::newRow("4 zh") << 4 << kChinese << 0 << staffPages << true << "超级用户";
    QTest::newRow("5 en") << 5 << kEnglish << 0 << allPages << true << "Superuser";
    QTest::newRow("5 zh") << 5 << kChinese << 0 << allPages << true << "超级用户";
}

// Starts a window at one level and checks the first page, the visible tabs, the password frame and
// the level label.
void TestFrmMain::accessLevels()
{
    QFETCH(int, level);
    QFETCH(QString, language);
    QFETCH(int, firstPage);
    QFETCH(QList<bool>, visible);
    QFETCH(bool, passwordFrame);
    QFETCH(QString, levelName);

    Window win(level, language);
    FrmMain &w = win.start();
    QCOMPARE(win.pages()->currentIndex(), firstPage);
    // Five matches the five entries in every visible list. A table with a sixth tab would need
    // both changed.
    for (int page = 0; page < 5; ++page)
        QCOMPARE(win.pages()->isTabVisible(page), visible[page]);
    // isVisibleTo(setupPage) asks whether the frame would show when its page shows. The check
    // therefore holds even though the Setup tab is not the current one.
    QCOMPARE(child<QGroupBox>(&w, "Frame2(83)")->isVisibleTo(w.setupPage()), passwordFrame);
    QCOMPARE(child<QLabel>(&w, "Access_Label")->text(), levelName);
    // Page 0 keeps the port closed.
    QCOMPARE(w.link()->isOpen(), firstPage != 0);
}

// The config column lists four label texts followed by the texts of the five command buttons, in
// the order the test body reads them.
void TestFrmMain::captionsAndModel_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("subPages");
    QTest::addColumn<QStringList>("config"); // Label2(133), (132), (23), FileLoad_Label, Read, Write, Load, Save, Exit

    // The expected caption ends in the build's version, so the rows follow the version macros
    // instead of a fixed text.
    const QString version = QStringLiteral("V%1.%2").arg(QDXTOOL_VERSION_MAJOR).arg(QDXTOOL_VERSION_MINOR);
    const QStringList en{" Config Manager ", " Edit Config ", "Remote supervision", "Setup ", "Adjust"};
    const QStringList zh{"配置管理", "编辑配置", "远程监控", "安装", "校准"};
    const QStringList enSub{" Module ", "   Misc   ", "Inputs/Outputs  ", "  Timers  ", " Threshold  ",
                            "Engine  Run", "Maintenance"};
    const QStringList zhSub{"  模块  ", "  杂项  ", "  输入/输出　", "  定时器  ", "  阈值  ", "  发电机运行  ", "  维护  "};
    const QStringList enConfig{"File loaded", "Access level", "Module type", "Default", "Read from controller",
                               "Write to controller", "Load from disk", "Save to disk", "Exit program"};
    const QStringList zhConfig{"载入文件", "操作级别", "模块类型", "默认", "读取配置", "写入配置", "载入配置", "保存配置", "退出"};
    // Model 0 is captioned K and model 1 U/E in both languages, while pages, sub-pages and buttons
    // follow only the language.
    QTest::newRow("K en") << kEnglish << 0 << "QDX7200K " + version << en << enSub << enConfig;
    QTest::newRow("U/E en") << kEnglish << 1 << "QDX7200U/E " + version << en << enSub << enConfig;
    QTest::newRow("K zh") << kChinese << 0 << "QDX7200K " + version << zh << zhSub << zhConfig;
    QTest::newRow("U/E zh") << kChinese << 1 << "QDX7200U/E " + version << zh << zhSub << zhConfig;
}

// Level 5 is used so that every main tab, Adjust included, is visible and its captions can be
// read.
void TestFrmMain::captionsAndModel()
{
    QFETCH(QString, language);
    QFETCH(int, model);
    QFETCH(QString, caption);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, subPages);
    QFETCH(QStringList, config);

    Window win(5, language, model);
    FrmMain &w = win.start();
    QCOMPARE(w.windowTitle(), caption);
    // Tab captions are compared with their spaces, because the expected texts carry leading and
    // trailing blanks.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(win.pages()->tabText(i), pages[i]);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(win.subPages()->tabText(i), subPages[i]);
    // The "Maintenance" sub-page exists for the U/E model only.
    QCOMPARE(win.subPages()->isTabVisible(6), model == 1);
    // The first four config entries belong to these labels. The five buttons below take config[4]
    // to config[8], so button i reads config[4 + i].
    const char *configNames[] = {"Label2(133)", "Label2(132)", "Label2(23)", "FileLoad_Label"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(child<QLabel>(&w, configNames[i])->text(), config[i]);
    const char *buttons[] = {"Read_Command", "Write_Command", "Load_Command", "Save_Command", "Exit_Command"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(child<QPushButton>(&w, buttons[i])->text(), config[4 + i]);
    // The setup page shows the stop bits the line really uses.
    QCOMPARE(child<QLabel>(&w, "StopBit_Label")->text(), QStringLiteral("2"));
    QCOMPARE(child<QGroupBox>(&w, "Frame2(81)")->title(),
             language == kEnglish ? QStringLiteral("Communications settings") : QStringLiteral("通信设置"));
    QCOMPARE(child<QPushButton>(&w, "Remote_Command(0)")->text(),
             language == kEnglish ? QStringLiteral("Start") : QStringLiteral("起动"));
    QCOMPARE(child<QLineEdit>(&w, "Soft_ADDR_TextBox")->toolTip(),
             language == kEnglish ? QStringLiteral("Module Addr") : QStringLiteral("模块地址"));
    // The calibration page in both text sets.
    QCOMPARE(child<QGroupBox>(&w, "Frame8(0)")->title(),
             language == kEnglish ? QStringLiteral("Mains Volt") : QStringLiteral("市电电压"));
    QCOMPARE(child<QPushButton>(&w, "Command4(3)")->text(),
             language == kEnglish ? QStringLiteral("Default") : QStringLiteral("设置默认"));
    // The calibration caption "Ua" is the same in both languages, so it is compared without a
    // choice.
    QCOMPARE(child<QLabel>(&w, "LblCaption(0)")->text(), QStringLiteral("Ua"));
}

// The Operator's first page is the supervision page. Start-up's last step stops
// the polling timer that its failed entry started, so the entry runs once more
// and the page polls without a change of page.
void TestFrmMain::levelOneEntersAgainAndPolls()
{
    // The controller stays silent here, so each of the two entries described above sends one probe
    // and gets no reply.
    Window win(1);
    FrmMain &w = win.start();
    QCOMPARE(win.pages()->currentIndex(), 2);
    QVERIFY(w.link()->isOpen());
    // Both frames are the same probe to address 1, register 151, one register. A third frame would
    // mean start-up entered the page once more than described.
    QCOMPARE(win.controller.frames, (QList<QByteArray>{requestFrame(1, 3, 151, 1), requestFrame(1, 3, 151, 1)}));
    // Link_Fail is -1 after a failed exchange and 0 after a successful one. The tests read it to
    // learn how the last entry went.
    QCOMPARE(w.Link_Fail(), qint16(-1));
    QVERIFY(win.polling());
    QVERIFY(w.pcTimeTimer()->isActive());
    // A silent controller raises no message box. The operator's window only keeps polling.
    QVERIFY(win.presenter.shown.isEmpty());
    // The remote start button stays disabled until an entry succeeds.
    QVERIFY(!child<QPushButton>(&w, "Remote_Command(0)")->isEnabled());
    // The controller answers: the next tick enters the page, and it polls.
    win.controller.answerWithModuleCode(0);
    // No page change happens here. The value can only turn 0 through a Sample_Timer tick
    // re-entering the page, so the test waits up to five seconds for it.
    QTRY_COMPARE_WITH_TIMEOUT(w.Link_Fail(), qint16(0), 5000);
    QVERIFY(child<QPushButton>(&w, "Remote_Command(0)")->isEnabled());
    // The alarms timer starts only once an entry has succeeded, unlike polling and PC time, which
    // run even after a failure.
    QVERIFY(w.alarmsTimer()->isActive());
    QVERIFY(win.polling());
}

// A level-3 window starts on page 0 with the port closed. Here the supervision page is entered by
// hand with the controller silent.
void TestFrmMain::silentControllerKeepsPollingQuietly()
{
    Window win(3);
    FrmMain &w = win.start();
    QVERIFY(!w.link()->isOpen());
    win.pages()->setCurrentIndex(2);
    QVERIFY(w.link()->isOpen());
    // Only one probe is sent here, against two in the level-1 test, because start-up did not enter
    // page 2 itself.
    QCOMPARE(win.controller.frames.size(), 1);
    QCOMPARE(w.Link_Fail(), qint16(-1));
    QVERIFY(win.polling());
    QVERIFY(!w.alarmsTimer()->isActive());
    QVERIFY(w.pcTimeTimer()->isActive());
    QVERIFY(win.presenter.shown.isEmpty());
    // All five remote command buttons stay disabled after a failed entry.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!child<QPushButton>(&w, QStringLiteral("Remote_Command(%1)").arg(i))->isEnabled());
}

// code is the module code the controller reports, moduleType the identity's English text,
// shortType the short label and caption the localised module-information text.
void TestFrmMain::probeSetsModuleType_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("moduleType");
    QTest::addColumn<QString>("shortType");
    QTest::addColumn<QString>("caption");

    // On a U/E window code 11 gives the auto-start type and code 10 the AMF type. Code 1 gives AMF
    // on U/E but auto start on K, so the model decides how a code is read.
    QTest::newRow("U/E auto start") << 1 << 11 << kEnglish << "Auto Start Module" << "ASM" << "Auto Start Module";
    QTest::newRow("U/E AMF") << 1 << 10 << kEnglish << "AMF Module" << "AMF" << "AMF Module";
    QTest::newRow("K module on U/E") << 1 << 1 << kChinese << "AMF Module" << "AMF" << "市电检测自起动模块";
    QTest::newRow("K auto start zh") << 0 << 1 << kChinese << "Auto Start Module" << "ASM" << "自起动模块";
}

// With the controller answering at once, the page entry finishes inside setCurrentIndex and its
// results can be compared without waiting.
void TestFrmMain::probeSetsModuleType()
{
    QFETCH(int, model);
    QFETCH(int, code);
    QFETCH(QString, language);
    QFETCH(QString, moduleType);
    QFETCH(QString, shortType);
    QFETCH(QString, caption);

    Window win(3, language, model);
    // The answer is set before start() so that the very first entry of page 2 succeeds.
    win.controller.answerWithModuleCode(quint8(code));
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.Link_Fail(), qint16(0));
    QCOMPARE(w.moduleIdentity()->type().text(), moduleType);
    QCOMPARE(child<QLabel>(&w, "Label55(0)")->text(), shortType);
    // The type label is checked in the row's language, while moduleIdentity's text stays English
    // for every row.
    QCOMPARE(child<QLabel>(&w, "ModInf_Type_Label")->text(), caption);
    // The probe, then the 29 caption registers from 104.
    QCOMPARE(win.controller.frames, (QList<QByteArray>{requestFrame(1, 3, 151, 1), requestFrame(1, 3, 104, 29)}));
    // After a good probe the supervision controls, the five remote buttons and
    // Change_LN_Command(1) are enabled, and both polling and alarms run.
    QVERIFY(child<QGroupBox>(&w, "Frame4")->isEnabled());
    for (int i = 0; i < 5; ++i)
        QVERIFY(child<QPushButton>(&w, QStringLiteral("Remote_Command(%1)").arg(i))->isEnabled());
    QVERIFY(child<QPushButton>(&w, "Change_LN_Command(1)")->isEnabled());
    QVERIFY(win.polling());
    QVERIFY(w.alarmsTimer()->isActive());

    // Leaving for a page without supervision stops the three timers.
    win.pages()->setCurrentIndex(3);
    QVERIFY(!win.polling());
    QVERIFY(!w.alarmsTimer()->isActive());
    QVERIFY(!w.pcTimeTimer()->isActive());
    // Setup keeps the port open although it stops the timers. Only page 0 closes it.
    QVERIFY(w.link()->isOpen());
    win.pages()->setCurrentIndex(0);
    QVERIFY(!w.link()->isOpen());
}

// The probe succeeds but the caption read fails. This shows that Link_Fail follows the last
// exchange of the entry, not only the probe.
void TestFrmMain::captionReadFailureSetsLinkFail()
{
    Window win(3);
    win.controller.answerWithModuleCode(0);
    // The old responder is copied into the new lambda. Capturing win.controller.responder by
    // reference would make the replacement call itself.
    const auto probeOnly = win.controller.responder;
    // Only a request whose byte at index 3 is 151 gets the recorded probe answer. Every other
    // request, including the caption read at 104, gets an empty reply.
    win.controller.responder = [probeOnly](const QByteArray &request) {
        return quint8(request[3]) == 151 ? probeOnly(request) : QByteArray();
    };
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(2);
    // One caption read shows the entry went on to it after the probe. Link_Fail then reports its
    // failure.
    QCOMPARE(win.controller.readsOf(104), 1);
    QCOMPARE(w.Link_Fail(), qint16(-1));
    QVERIFY(win.polling());
    QVERIFY(w.alarmsTimer()->isActive());
    // Polling, alarms and the remote buttons already started after the successful probe, so the
    // later caption failure does not stop them.
    QVERIFY(child<QPushButton>(&w, "Remote_Command(0)")->isEnabled());
}

// Shows recovery without any page change: a tick re-enters the page once the controller answers.
void TestFrmMain::pollingTickReentersAfterFailure()
{
    Window win(3);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.Link_Fail(), qint16(-1));
    // The controller comes back: the next tick of Sample_Timer enters the page
    // again, probes and reads the captions.
    win.controller.answerWithModuleCode(0);
    QTRY_COMPARE_WITH_TIMEOUT(w.Link_Fail(), qint16(0), 5000);
    // The failed first entry and the successful re-entry give two probes. Only the second entry
    // gets as far as the caption read.
    QCOMPARE(win.controller.readsOf(151), 2);
    QCOMPARE(win.controller.readsOf(104), 1);
    QVERIFY(win.polling());
}

// Level 5 is needed because only it shows the Adjust page (4). The adjust timer must run on that
// page and nowhere else.
void TestFrmMain::calibrationRunsExactlyOnAdjust()
{
    Window win(5);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(4);
    QVERIFY(w.adjustTimer()->isActive());
    // Adjust polls through its own timer, so Sample_Timer stays off there.
    QVERIFY(!win.polling());
    QVERIFY(w.link()->isOpen());
    // Leaving for the supervision page while the controller is silent.
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.Link_Fail(), qint16(-1));
    // Leaving Adjust stops its timer even though the new page's entry failed.
    QVERIFY(!w.adjustTimer()->isActive());
    QVERIFY(win.polling());
    win.pages()->setCurrentIndex(4);
    QVERIFY(w.adjustTimer()->isActive());
    QVERIFY(!win.polling());
}

// The engine-run sub-page is the one sub-page of the editor that polls.
void TestFrmMain::editorEngineRunSubPage()
{
    Window win(3);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(3);
    QVERIFY(w.link()->isOpen());
    // The editor with sub-page 0: port closed, no polling.
    win.pages()->setCurrentIndex(1);
    // Entering the editor with its first sub-page closes the port that Setup had opened.
    QVERIFY(!w.link()->isOpen());
    QVERIFY(!win.polling());
    // Choosing the engine-run sub-page starts the polling with the port closed;
    // the first tick finds Link_Fail set from the defaults and enters the page,
    // which now opens the port and probes.
    win.controller.answerWithModuleCode(0);
    // Switching to sub-page 5 only starts the timer. No frame is sent and the port stays closed
    // until the first tick re-enters the page.
    win.subPages()->setCurrentIndex(5);
    QVERIFY(win.polling());
    QVERIFY(!w.link()->isOpen());
    QVERIFY(win.controller.frames.isEmpty());
    // The tick sees Link_Fail still -1 from the defaults, re-enters, opens the port and probes
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(w.Link_Fail(), qint16(0), 5000);
    QVERIFY(w.link()->isOpen());
    QCOMPARE(win.controller.readsOf(151), 1);
    // Leaving sub-page 5 for another sub-page leaves the polling running.
    win.subPages()->setCurrentIndex(2);
    QVERIFY(win.polling());
}

// Checks that the window keeps handling events while a probe waits, and that a later page change
// overrides an entry still in progress.
void TestFrmMain::windowStaysLiveDuringProbe()
{
    Window win(3);
    FrmMain &w = win.start();
    // A two-second time-out leaves the silent probe waiting long after the 300 ms timer fires.
    w.setupPage()->timeoutBox()->setText(QStringLiteral("2"));
    // The address spin button's up arrow is clicked during the wait to show that user input is
    // still taken.
    auto *up = child<SpinButton>(&w, "Soft_ADDR_UpDown")->upButton();
    bool sawBusy = false;
    int framesDuringWait = -1;
    // The lambda runs while setCurrentIndex(2) is still waiting for the probe. Capturing the
    // locals by reference is sound because they outlive that call.
    QTimer::singleShot(300, &w, [&] {
        sawBusy = w.link()->busy();
        // A polling tick that falls due now is skipped.
        w.sampleTick();
        w.adjustTick();
        QTest::mouseClick(up, Qt::LeftButton);
        // The user moves on to "Setup ".
        win.pages()->setCurrentIndex(3);
        // Records the frame count inside the wait, so any frame sent by the ticks above would show
        // up here.
        framesDuringWait = int(win.controller.frames.size());
    });
    win.pages()->setCurrentIndex(2);
    QVERIFY(sawBusy);
    // One frame both during and after the wait shows that neither tick nor the Setup entry sent
    // anything of its own.
    QCOMPARE(framesDuringWait, 1);
    QCOMPARE(win.controller.frames.size(), 1);
    // The default address 1 was raised by the click to 2 during the wait.
    QCOMPARE(w.moduleAddress()->value(), 2);
    // The entry of page 2 was overtaken by that of page 3: nothing of the
    // supervision page runs on "Setup ".
    QCOMPARE(win.pages()->currentIndex(), 3);
    QVERIFY(!win.polling());
    QVERIFY(!w.alarmsTimer()->isActive());
    QVERIFY(!w.pcTimeTimer()->isActive());
}

// A wait longer than half a second shows: a busy cursor and what the window
// waits for, with the real time-out; both go when the reply is in. A failed
// exchange says what came back.
void TestFrmMain::longWaitIsShownAndFailureSaysWhy()
{
    // The reply comes after 900 ms, within the 2.5 s time-out, so the entry succeeds after passing
    // the half-second mark.
    Window win(3);
    win.controller.answerWithModuleCode(0);
    win.controller.replyDelayMs = 900;
    FrmMain &w = win.start();
    w.setupPage()->timeoutBox()->setText(QStringLiteral("2.5"));
    // Each is preset to the shape it must not have, so a timer that never fires fails the
    // comparison.
    Qt::CursorShape early = Qt::BusyCursor;
    Qt::CursorShape late = Qt::ArrowCursor;
    QString lateMessage;
    // At 250 ms the wait is under half a second and the cursor must still be an arrow. At 700 ms
    // it must be busy.
    QTimer::singleShot(250, &w, [&] { early = w.cursor().shape(); });
    QTimer::singleShot(700, &w, [&] {
        late = w.cursor().shape();
        lateMessage = w.statusBar()->currentMessage();
    });
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.Link_Fail(), qint16(0));
    QCOMPARE(early, Qt::ArrowCursor);
    QCOMPARE(late, Qt::BusyCursor);
    // The message gives the time-out typed in the box, 2.5 s, not a fixed value.
    QCOMPARE(lateMessage, QStringLiteral("waiting for the controller… (up to 2.5 s)"));
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    // After the reply the cursor is back to an arrow and the waiting message has been replaced.
    QVERIFY(w.statusBar()->currentMessage() != lateMessage);

    // A refusal: the status bar says which.
    win.controller.replyDelayMs = 0;
    // Every request now gets an exception reply with code 2, built from the request's first two
    // bytes.
    win.controller.responder = [](const QByteArray &request) {
        return test::exceptionFrame(quint8(request[0]), quint8(request[1]), 2);
    };
    // Going to Setup and back enters page 2 again, so the refusal is met by a fresh entry.
    win.pages()->setCurrentIndex(3);
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.Link_Fail(), qint16(-1));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("COM1: exception 02, illegal data address"));
}

// A tick arriving while the probe waits must neither send a frame nor start a second entry, even
// though Link_Fail still invites one.
void TestFrmMain::tickDuringProbeIsSkipped()
{
    Window win(3);
    win.controller.answerWithModuleCode(0);
    win.controller.replyDelayMs = 400;
    FrmMain &w = win.start();
    // Counts page entries. More than one would mean the tick during the wait started an entry of
    // its own.
    QSignalSpy entered(&w, &FrmMain::pageEntered);
    // A polling tick while the probe waits: it must neither send nor take over
    // the entry (Link_Fail is still set from the defaults).
    QTimer::singleShot(100, &w, [&] {
        QVERIFY(w.link()->busy());
        w.sampleTick();
    });
    win.pages()->setCurrentIndex(2);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(w.Link_Fail(), qint16(0));
    // One probe and one caption read show that the whole entry ran once.
    QCOMPARE(win.controller.readsOf(151), 1);
    QCOMPARE(win.controller.readsOf(104), 1);
}

void TestFrmMain::exitQuestion_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The question's title and text differ between the languages. Icon and buttons are the same
    // for both.
    QTest::newRow("English") << kEnglish << "Warning" << "Do you make sure to exit?";
    QTest::newRow("Chinese") << kChinese << "警  告" << "你确信退出吗？";
}

void TestFrmMain::exitQuestion()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // The controller answers, so polling and alarms run. The test can then show that declining
    // keeps them running.
    Window win(3, language);
    win.controller.answerWithModuleCode(0);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(2);
    QVERIFY(win.polling());
    QSignalSpy exited(&w, &FrmMain::exitConfirmed);

    // The presenter takes one queued answer per message. Cancel makes close() return false and
    // leave everything as it was.
    win.presenter.answers = {MsgAnswer::Cancel};
    QVERIFY(!w.close());
    QCOMPARE(win.presenter.shown.size(), 1);
    const Message &m = win.presenter.shown[0];
    QCOMPARE(m.title, title);
    QCOMPARE(m.text, text);
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.buttons, MsgButtons::OkCancel);
    QVERIFY(w.isVisible());
    QVERIFY(w.link()->isOpen());
    QVERIFY(win.polling());
    QVERIFY(w.alarmsTimer()->isActive());
    QCOMPARE(exited.count(), 0);

    // "Exit program" asks the same question.
    win.pages()->setCurrentIndex(0);
    win.presenter.answers = {MsgAnswer::Cancel};
    QTest::mouseClick(child<QPushButton>(&w, "Exit_Command"), Qt::LeftButton);
    QCOMPARE(win.presenter.shown.size(), 2);
    // The second message is identified as "exit-question", the same one close() asks.
    QCOMPARE(win.presenter.shown[1].id, QStringLiteral("exit-question"));
    QVERIFY(w.isVisible());

    win.pages()->setCurrentIndex(2);
    // Ok lets close() succeed. exitConfirmed fires once and the port and all three timers stop.
    win.presenter.answers = {MsgAnswer::Ok};
    QVERIFY(w.close());
    QCOMPARE(exited.count(), 1);
    QVERIFY(!w.link()->isOpen());
    QVERIFY(!win.polling());
    QVERIFY(!w.alarmsTimer()->isActive());
    QVERIFY(!w.pcTimeTimer()->isActive());
}

// QDXTOOL_PORTS maps COM names to devices as COMn=DEVICE entries separated by ';'. COM2 points
// nowhere to show how a missing device is listed.
void TestFrmMain::portListAndChoice()
{
    Window win(3);
    PtyPeer third;
    PtyPeer fourth;
    qputenv("QDXTOOL_PORTS", "COM1=" + win.controller.device().toLocal8Bit() + ";COM2=/nonexistent/qdx;COM3="
                                 + third.device().toLocal8Bit() + ";COM4=" + fourth.device().toLocal8Bit());
    FrmMain &w = win.start();
    auto *combo = child<QComboBox>(&w, "COM_Combo");
    // At least four entries, not exactly four: the combo may hold entries beyond the four named
    // here.
    QVERIFY(combo->count() >= 4);
    QCOMPARE(combo->itemText(0), QStringLiteral("COM1"));
    // A port the user named is listed even when its device is missing.
    QCOMPARE(combo->itemText(1), QStringLiteral("COM2"));
    // A missing device stays in the list under its name, with "(missing)" added to its tooltip.
    QCOMPARE(combo->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("/nonexistent/qdx (missing)"));
    QCOMPARE(combo->itemText(2), QStringLiteral("COM3"));
    QCOMPARE(combo->itemText(3), QStringLiteral("COM4"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(child<QLabel>(&w, "COM_Device_Label")->text(), win.controller.device());
    QCOMPARE(combo->itemData(2, Qt::ToolTipRole).toString(), third.device());
    // PortNumber is the number of the chosen COM name, 1 for COM1.
    QCOMPARE(int(w.appState().PortNumber), 1);
    // The first port is open after start-up, even on page 0 until it is entered.
    win.pages()->setCurrentIndex(3);
    QCOMPARE(w.link()->device(), win.controller.device());

    // Choosing another entry closes the old port and opens the new one.
    w.sampleTimer()->start();
    combo->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to stand for the user picking COM3.
    Q_EMIT combo->activated(2);
    QCOMPARE(w.link()->device(), third.device());
    QCOMPARE(int(w.appState().PortNumber), 3);
    QVERIFY(!win.polling());
    QVERIFY(win.presenter.shown.isEmpty());
    // A successful change raises no message box. Only the status bar names the new device.
    QVERIFY(w.statusBar()->currentMessage().contains(third.device()));
    // The probe goes to the port chosen.
    third.answerWithModuleCode(0);
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.Link_Fail(), qint16(0));
    // The old controller got no frame, so the probe went to COM3.
    QVERIFY(win.controller.frames.isEmpty());
}

// The port the user chose and the window's size and position come back in the
// next run; a remembered port that is no longer listed gives way to the first.
void TestFrmMain::portAndPlaceKeptBetweenRuns()
{
    // Runs the fixture's window three times on the same program folder: one user choice, one run
    // that restores it, and one with the chosen port gone.
    Window win(3);
    PtyPeer second;
    const QByteArray both = "COM1=" + win.controller.device().toLocal8Bit() + ";COM2=" + second.device().toLocal8Bit();
    qputenv("QDXTOOL_PORTS", both);
    FrmMain &first = win.start();
    auto *combo = child<QComboBox>(&first, "COM_Combo");
    QCOMPARE(combo->currentText(), QStringLiteral("COM1"));
    // The first port picked at start-up is not a choice of the user's.
    QVERIFY(!QFile::exists(win.store.programFolder().settings().path()));
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    QCOMPARE(first.link()->device(), second.device());
    // The size is set larger than the minimum size hint so the window manager cannot enlarge it.
    // That keeps the comparison of the restored size meaningful.
    const QRect place(40, 30, first.minimumSizeHint().width() + 57, first.minimumSizeHint().height() + 31);
    first.setGeometry(place);
    win.presenter.answers = {MsgAnswer::Ok};
    QVERIFY(first.close());

    // start() builds a new window from the same folder and settings, so it reads back what the
    // first one saved on close.
    win.start();
    FrmMain &again = *win.w;
    combo = child<QComboBox>(&again, "COM_Combo");
    QCOMPARE(combo->currentText(), QStringLiteral("COM2"));
    QCOMPARE(int(again.appState().PortNumber), 2);
    win.pages()->setCurrentIndex(3);
    QCOMPARE(again.link()->device(), second.device());
    QCOMPARE(again.size(), place.size());
    win.presenter.answers = {MsgAnswer::Ok};
    QVERIFY(again.close());

    // The port has gone: the first entry is taken, and the memory stays for
    // the day it comes back.
    qputenv("QDXTOOL_PORTS", "COM1=" + win.controller.device().toLocal8Bit() + ";COM2=/nonexistent/qdx");
    win.start();
    QCOMPARE(child<QComboBox>(win.w.get(), "COM_Combo")->currentText(), QStringLiteral("COM1"));
    // Although COM1 was taken, the settings still hold COM2's device.
    QCOMPARE(WindowMemory(win.store.programFolder().settings()).port().device, second.device());
    // Both runs closed with Ok, and the third run raised nothing. That is only true because COM1
    // opened this time.
    QVERIFY(win.presenter.shown.size() == 2); // the two exit questions
}

void TestFrmMain::portThatCannotOpen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << kEnglish << "Warning" << "The Com3 can't open! Please select other one!";
    QTest::newRow("Chinese") << kChinese << "通讯口设置错误" << "Com3口打开错误！请重新设置！";
}

void TestFrmMain::portThatCannotOpen()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // COM3 is there at the scan and gone when it is chosen.
    Window win(3, language);
    // The port is reached through a symbolic link in the fixture's folder. Removing the link makes
    // a device that existed during the scan disappear before it is chosen.
    PtyPeer third;
    const QString link = win.dir.filePath("com3");
    QVERIFY(QFile::link(third.device(), link));
    qputenv("QDXTOOL_PORTS", "COM1=" + win.controller.device().toLocal8Bit() + ";COM2=/nonexistent/qdx;COM3="
                                 + link.toLocal8Bit());
    FrmMain &w = win.start();
    auto *combo = child<QComboBox>(&w, "COM_Combo");
    QCOMPARE(combo->itemText(2), QStringLiteral("COM3"));
    // The link goes only after the combo was filled, so COM3 is listed and then fails to open.
    QVERIFY(QFile::remove(link));
    combo->setCurrentIndex(2);
    Q_EMIT combo->activated(2);
    // The failed open raises exactly one message, in the row's language, with the information
    // icon.
    QCOMPARE(win.presenter.shown.size(), 1);
    QCOMPARE(win.presenter.shown[0].title, title);
    QCOMPARE(win.presenter.shown[0].text, text);
    QCOMPARE(win.presenter.shown[0].icon, MsgIcon::Information);
    QVERIFY(!w.link()->isOpen());
    // The status bar says why.
    QVERIFY(w.statusBar()->currentMessage().contains(link));
    // Page entries cannot open it either, and say so without a message box.
    win.pages()->setCurrentIndex(3);
    QVERIFY(!w.link()->isOpen());
    QCOMPARE(win.presenter.shown.size(), 1);
}

void TestFrmMain::namedMissingPortStaysItself()
{
    // COM1 is named but its device is gone; the controller is on COM2. The
    // window must not open COM2 in COM1's place.
    Window win(3);
    // COM1 names a missing device while the controller sits on COM2.
    qputenv("QDXTOOL_PORTS", "COM1=/nonexistent/qdx;COM2=" + win.controller.device().toLocal8Bit());
    FrmMain &w = win.start();
    auto *combo = child<QComboBox>(&w, "COM_Combo");
    QCOMPARE(combo->itemText(0), QStringLiteral("COM1"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(int(w.appState().PortNumber), 1);
    QVERIFY(!w.link()->isOpen());
    // Start-up tried COM1, could not open it and said so once, with the missing device named in
    // the status bar.
    QCOMPARE(win.presenter.shown.size(), 1);
    QCOMPARE(win.presenter.shown[0].text, QStringLiteral("The Com1 can't open! Please select other one!"));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("COM1 (/nonexistent/qdx) does not exist"));
    win.pages()->setCurrentIndex(2);
    QVERIFY(!w.link()->isOpen());
    // No frame reached the controller on COM2, even after entering the supervision page.
    QVERIFY(win.controller.frames.isEmpty());
}

void TestFrmMain::malformedPortEntriesAreShown()
{
    Window win(3);
    // One entry uses ':' instead of '=' and one names COM17, outside COM1 to COM16. Both are
    // reported and dropped while COM1 still works.
    qputenv("QDXTOOL_PORTS", "COM1=" + win.controller.device().toLocal8Bit() + ";COM2:/dev/x;COM17=/dev/y");
    FrmMain &w = win.start();
    auto *problems = child<QLabel>(&w, "PortTableProblems");
    // Each ignored entry gives one line in the problems label, in the order the entries appear.
    QCOMPARE(problems->text(), QStringLiteral("QDXTOOL_PORTS: \"COM2:/dev/x\" is not COMn=DEVICE; ignored\n"
                                              "QDXTOOL_PORTS: COM17 is not one of COM1 to COM16; ignored"));
    QVERIFY(problems->isVisible());
    // The good entry holds.
    QCOMPARE(child<QLabel>(&w, "COM_Device_Label")->text(), win.controller.device());
}

// The box holds seconds from 1 to 60 and keeps decimals. For example "75" is shown as 60 and gives
// 60000 ms, "0.5" becomes 1 and 1000 ms, and text that is not a number falls back to 1.
void TestFrmMain::timeoutBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("above") << "75" << "60" << 60000;
    QTest::newRow("below") << "0.5" << "1" << 1000;
    QTest::newRow("decimal") << "2.5" << "2.5" << 2500;
    QTest::newRow("not a number") << "x" << "1" << 1000;
}

void TestFrmMain::timeoutBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, milliseconds);

    Window win(3);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(3);
    QLineEdit *box = w.setupPage()->timeoutBox();
    QCOMPARE(box->objectName(), QStringLiteral("Communications_Delay"));
    // Focus and selectAll make the typed text replace the current value. Tab then takes the focus
    // away so that the box is checked.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab); // leaves the box
    QCOMPARE(box->text(), shown);
    QCOMPARE(w.link()->timeoutMs(), milliseconds);

    // The spin button steps the box, whole seconds.
    auto *spin = child<SpinButton>(&w, "UpDown4");
    // The spin button covers the same 1 to 60 seconds as the box, stepping by one.
    QCOMPARE(spin->minimum(), 1);
    QCOMPARE(spin->maximum(), 60);
    // setText here does not go through the editing path. The click then steps from 5 to 6 and sets
    // the link to 6000 ms.
    box->setText(QStringLiteral("5"));
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("6"));
    QCOMPARE(w.link()->timeoutMs(), 6000);
}

void TestFrmMain::addressBox()
{
    Window win(3);
    win.controller.answerWithModuleCode(0);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(3);
    QLineEdit *box = child<QLineEdit>(&w, "Soft_ADDR_TextBox");
    auto *spin = child<SpinButton>(&w, "Soft_ADDR_UpDown");
    QCOMPARE(box->text(), QStringLiteral("1"));
    // Addresses run up to 254. Both the box and the spin button take the value 254 for a typed
    // 300.
    QCOMPARE(spin->maximum(), 254);

    box->setText(QStringLiteral("300"));
    // setText does not end editing, so editingFinished is emitted by hand to make the window check
    // the box.
    Q_EMIT box->editingFinished();
    QCOMPARE(box->text(), QStringLiteral("254"));
    QCOMPARE(spin->value(), 254);
    QCOMPARE(w.moduleAddress()->value(), 254);
    // The tool now talks to 254.
    win.pages()->setCurrentIndex(2);
    // The probe after the change goes to address 254, which proves the clamped value is the one
    // used.
    QCOMPARE(win.controller.frames.first(), requestFrame(254, 3, 151, 1));

    box->setText(QStringLiteral("abc"));
    Q_EMIT box->editingFinished();
    // Text that is not a number falls back to address 1.
    QCOMPARE(box->text(), QStringLiteral("1"));
    QCOMPARE(w.moduleAddress()->value(), 1);
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("2"));
    QCOMPARE(w.moduleAddress()->value(), 2);
    // Whoever sets the module address (the editor's "Current" slider) moves the box.
    w.moduleAddress()->setValue(7);
    QCOMPARE(box->text(), QStringLiteral("7"));
    QCOMPARE(spin->value(), 7);
}

// The editor's module type, its "Current" address slider and the window's
// module type, Label55(0), Module_Label and address box stay one.
void TestFrmMain::editorAndWindowAgree()
{
    Window win(5);
    // On a K window code 1 is read as the auto-start type, as in probeSetsModuleType.
    win.controller.answerWithModuleCode(1); // a K auto start module
    FrmMain &w = win.start();
    auto *amf = child<QRadioButton>(&w, ctl::Module_Option(1));
    auto *autoStart = child<QRadioButton>(&w, ctl::Module_Option(0));
    auto *relay = child<QComboBox>(&w, ctl::Edit_Out_Combo(0));
    QVERIFY(amf->isChecked());
    QCOMPARE(child<QLabel>(&w, "Module_Label")->text(), QStringLiteral("AMF Module"));
    // Relay item 6 is captioned according to the module type in use: "Mains closed" for AMF and
    // "Reserve" for auto start.
    QCOMPARE(relay->itemText(6), QStringLiteral("Mains closed"));
    // The start timer's default value of 10 is there before any read, so the editor starts with
    // its defaults loaded.
    QCOMPARE(w.editor()->value(ctl::Start_Timers_HScroll(0)), 10); // defaults are in

    // The probe applies the auto start view but leaves the options and Module_Label.
    win.pages()->setCurrentIndex(2);
    QCOMPARE(w.moduleIdentity()->type().text(), QStringLiteral("Auto Start Module"));
    QCOMPARE(child<QLabel>(&w, "Label55(0)")->text(), QStringLiteral("ASM"));
    QCOMPARE(relay->itemText(6), QStringLiteral("Reserve"));
    QVERIFY(amf->isChecked());
    QCOMPARE(child<QLabel>(&w, "Module_Label")->text(), QStringLiteral("AMF Module"));

    // The user's choice in the editor reaches the window.
    win.pages()->setCurrentIndex(1);
    // A click in the editor sets the identity and Label55(0). ModInf_Type_Label still shows the
    // type the probe found.
    amf->click();
    QCOMPARE(w.moduleIdentity()->type().text(), QStringLiteral("AMF Module"));
    QCOMPARE(child<QLabel>(&w, "Label55(0)")->text(), QStringLiteral("AMF"));
    // The module information keeps what the last page entry's probe found.
    QCOMPARE(child<QLabel>(&w, "ModInf_Type_Label")->text(), QStringLiteral("Auto Start Module"));
    autoStart->click();
    QCOMPARE(w.moduleIdentity()->type().text(), QStringLiteral("Auto Start Module"));
    QCOMPARE(child<QLabel>(&w, "Module_Label")->text(), QStringLiteral("Auto Start Module"));

    // The "Current" slider is the module address.
    auto *current = child<QScrollBar>(&w, ctl::Soft_Addr_HScroll(0));
    current->setValue(9);
    QCOMPARE(w.moduleAddress()->value(), 9);
    QCOMPARE(child<QLineEdit>(&w, "Soft_ADDR_TextBox")->text(), QStringLiteral("9"));
    QCOMPARE(child<QScrollBar>(&w, ctl::Soft_Addr_HScroll(1))->value(), 9);
    w.moduleAddress()->setValue(12);
    QCOMPARE(current->value(), 12);
}

// selector is the CurveSelector value the button sets, and list is the sender combo that must
// switch to the user-defined type. lastValue names the parameter for point 7's value, and top is
// the value it must end with.
void TestFrmMain::curveButtonsOpenTheEditors_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("lastValue"); // the parameter of point 7's value
    QTest::addColumn<int>("top");       // the axis maximum
    QTest::newRow("oil, English") << kEnglish << "OPCurve_Command" << "Look Curve" << "OPCurve"
                                  << "Edit Custom Oil Pressure Sender" << 1 << "Edit_OilIn_Combo" << 137 << 1200;
    QTest::newRow("temperature, Chinese") << kChinese << "TemFuelCurve_Command" << "查看曲线" << "TemFuelCurve"
                                          << "温度传感器编辑" << 1 << "Edit_TemIn_Combo" << 121 << 250;
    QTest::newRow("temperature, English") << kEnglish << "TemFuelCurve_Command" << "Loop Curve" << "TemFuelCurve"
                                          << "Edit Custom Temperature sender" << 1 << "Edit_TemIn_Combo" << 121 << 250;
    QTest::newRow("fuel level, Chinese") << kChinese << "Analog1_Command" << "查看曲线" << "TemFuelCurve"
                                         << "燃油液位传感器编辑" << 2 << "Edit_BA1In_Combo" << 153 << 200;
}

// The settings page's curve buttons open the curve editors over a disabled main
// window; the curve confirmed with OK is in the next write or file save.
void TestFrmMain::curveButtonsOpenTheEditors()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QString, tooltip);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, selector);
    QFETCH(QString, list);
    QFETCH(int, lastValue);
    QFETCH(int, top);

    Window win(3, language);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(FrmMain::EditorPage);
    auto *curveButton = child<QPushButton>(&w, button);
    QCOMPARE(curveButton->toolTip(), tooltip);
    // Set to a different value on purpose. For selector 1 this writes 2, and for 2 it writes 1, so
    // finding selector afterwards proves the button wrote it.
    win.state.CurveSelector = qint16(3 - selector); // the button sets it
    curveButton->click();

    QPointer<CurveWindow> editor;
    // The curve window is a top-level widget, found by objectName among the visible ones. QPointer
    // lets the test see when it is deleted.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == window && top->isVisible())
            editor = qobject_cast<CurveWindow *>(top);
    }
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), caption);
    // The main window is disabled while the curve window is open and enabled again once OK is
    // clicked.
    QVERIFY(!w.isEnabled());
    if (window == QLatin1String("TemFuelCurve"))
        QCOMPARE(int(win.state.CurveSelector), selector);

    editor->curve()->selectPoint(7);
    // Moving point 7 to -1e6 leaves its parameter at the row's top value, the axis maximum.
    editor->curve()->dragTo(-1e6);
    child<QPushButton>(editor, QStringLiteral("OK_Command"))->click();
    QVERIFY(w.isEnabled());
    // The curve window deletes itself after OK, possibly later, so QTRY waits for the pointer to
    // clear.
    QTRY_VERIFY(editor.isNull());
    auto *combo = child<QComboBox>(&w, list);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), language == kEnglish ? QStringLiteral("User defined resistive type")
                                                         : QStringLiteral("自定义电阻型"));
    QCOMPARE(w.editor()->parameterValue(lastValue), std::optional<quint16>(quint16(top)));
    // The saved text has a ten-character header and then five digits per parameter. For oil,
    // parameter 137 starts at 10 + 5 * 137 = 695 and reads "01200".
    QCOMPARE(w.editor()->SaveConfigVal1()->mid(10 + 5 * lastValue, 5),
             QStringLiteral("%1").arg(top, 5, 10, QLatin1Char('0')));
}

void TestFrmMain::passwordChange()
{
    Window win(3, kChinese);
    // The file lists the operator's, technician's and engineer's passwords in that order. The
    // checks below show op at level 1, "old" at level 2 until replaced, and eng at level 3.
    QFile pw(win.store.passwordFilePath());
    QVERIFY(pw.open(QIODevice::WriteOnly));
    pw.write(PasswordFile::ScrambledForm("op").value() + "\r\n" + PasswordFile::ScrambledForm("old").value()
             + "\r\n" + PasswordFile::ScrambledForm("eng").value() + "\r\n");
    pw.close();
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(3);

    bool sawDialog = false;
    // The button opens a modal dialog and the click does not return until it closes. A zero timer
    // therefore fires inside the dialog's event loop and types into it.
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = qobject_cast<FrmPassword *>(QApplication::activeModalWidget());
        sawDialog = dialog && dialog->windowTitle() == QStringLiteral("修改密码");
        if (!dialog)
            return;
        auto *first = child<QLineEdit>(dialog, "txtPassword");
        auto *second = child<QLineEdit>(dialog, "txtPassword_Re");
        auto *ok = child<QPushButton>(dialog, "cmdOK");
        QTest::keyClicks(first, "new");
        QTest::keyClicks(second, "neu");
        // A mismatch keeps the dialog open and raises one message, which is why the second field
        // is retyped before the second OK.
        QTest::mouseClick(ok, Qt::LeftButton); // mismatch: the dialog stays
        second->clear();
        QTest::keyClicks(second, "new");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&w, "TechnicianPass_Command"), Qt::LeftButton);
    QVERIFY(sawDialog);
    QCOMPARE(win.presenter.shown.size(), 1);
    QCOMPARE(win.presenter.shown[0].text, QStringLiteral("新密码输入不一致, 请重新输入"));
    // The technician's line now holds "new" at level 2, and "old" no longer grants any level.
    QCOMPARE(int(win.store.checkAccess(QStringLiteral("new")).level), 2);
    QCOMPARE(int(win.store.checkAccess(QStringLiteral("old")).level), 0);
    QCOMPARE(int(win.store.checkAccess(QStringLiteral("op")).level), 1);
    QCOMPARE(int(win.store.checkAccess(QStringLiteral("eng")).level), 3);
    // Every level has a password: nothing more is said.
    QVERIFY(child<QLabel>(&w, "EmptyPasswords_Label")->isHidden());
}

// Levels without a password are pointed out on the Setup page and after each
// change: an empty password opens the highest of them.
void TestFrmMain::emptyPasswordsArePointedOut_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("afterOperator");
    QTest::addColumn<QString>("afterEngineer");
    QTest::newRow("English") << kEnglish
                             << "No password is set for: Operator, Technician, Engineer. An empty password logs in as "
                                "Engineer."
                             << "No password is set for: Technician, Engineer. An empty password logs in as Engineer."
                             << "No password is set for: Technician. An empty password logs in as Technician.";
    QTest::newRow("Chinese") << kChinese << QStringLiteral("以下级别尚未设置口令：操作员、技术员、工程师。空口令即可以工程师身份登录。")
                             << QStringLiteral("以下级别尚未设置口令：技术员、工程师。空口令即可以工程师身份登录。")
                             << QStringLiteral("以下级别尚未设置口令：技术员。空口令即可以技术员身份登录。");
}

void TestFrmMain::emptyPasswordsArePointedOut()
{
    QFETCH(QString, language);
    QFETCH(QString, first);
    QFETCH(QString, afterOperator);
    QFETCH(QString, afterEngineer);
    Window win(3, language);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(3);
    auto *note = child<QLabel>(&w, "EmptyPasswords_Label");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), first);

    // Queues the dialog typing before the click, because the click blocks in the modal dialog
    // until cmdOK closes it.
    const auto change = [&](const char *button, const QString &password) {
        QTimer::singleShot(0, &w, [password] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), password);
                QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword_Re"), password);
                QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
            }
        });
        QTest::mouseClick(child<QPushButton>(&w, button), Qt::LeftButton);
    };
    // After the operator's change the same text is shown once as a message with id
    // "empty-passwords" and stays as the note.
    change("OperatorPass_Command", "op");
    QCOMPARE(note->text(), afterOperator);
    QCOMPARE(win.presenter.shown.size(), 1);
    QCOMPARE(win.presenter.shown[0].id, QString("empty-passwords"));
    QCOMPARE(win.presenter.shown[0].text, afterOperator);
    // The login rule holds: an empty password still opens the Engineer level.
    QCOMPARE(int(win.store.checkAccess(QString()).level), 3);

    // With the engineer's password set, the empty password drops to the technician's level 2.
    change("EngineerPass_Command", "eng");
    QCOMPARE(note->text(), afterEngineer);
    QCOMPARE(int(win.store.checkAccess(QString()).level), 2);
    change("TechnicianPass_Command", "tech");
    QVERIFY(note->isHidden());
    // The engineer change added the second message. Setting the last password adds none and hides
    // the note.
    QCOMPARE(win.presenter.shown.size(), 2); // no message once every level has a password
}

void TestFrmMain::passwordChangeCancelledOrFailed()
{
    // Level 4 starts without a password file, and a cancelled change must not create one.
    Window win(4);
    FrmMain &w = win.start();
    win.pages()->setCurrentIndex(3);
    QVERIFY(QFile::exists(win.store.passwordFilePath()) == false);

    // Cancel: nothing is written.
    QTimer::singleShot(0, &w, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&w, "OperatorPass_Command"), Qt::LeftButton);
    QVERIFY(!QFile::exists(win.store.passwordFilePath()));
    QVERIFY(win.presenter.shown.isEmpty());

    // The program folder is gone: the change is reported, not silently lost.
    QVERIFY(QDir(win.dir.path()).removeRecursively());
    QTimer::singleShot(0, &w, [] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), "x");
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword_Re"), "x");
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        }
    });
    QTest::mouseClick(child<QPushButton>(&w, "EngineerPass_Command"), Qt::LeftButton);
    QCOMPARE(win.presenter.shown.size(), 1);
    QCOMPARE(win.presenter.shown[0].id, QStringLiteral("password-not-changed"));
    QVERIFY(win.presenter.shown[0].text.contains(QStringLiteral("pw.dat")));
}

void TestFrmMain::sessionFromLoginToExit()
{
    // Builds a whole ToolSession with its own folder, port table and presenter instead of the
    // Window fixture, so login and main window come from the session itself.
    QTemporaryDir dir;
    PtyPeer controller;
    qputenv("QDXTOOL_PORTS", "COM1=" + controller.device().toLocal8Bit() + ";COM2=/nonexistent/qdx");
    ScriptedPresenter presenter;
    ToolSession session(ProgramFolder(dir.path()), &presenter);
    QSignalSpy shown(&session, &ToolSession::loginShown);
    QSignalSpy ready(&session, &ToolSession::mainWindowReady);
    QSignalSpy finished(&session, &ToolSession::finished);
    session.start();
    QCOMPARE(shown.count(), 1);
    // The port is chosen before the login, at PortNumber 1 for COM1.
    QCOMPARE(int(session.state().PortNumber), 1);
    FrmAccess *login = session.loginDialog();
    QVERIFY(login->isVisible());

    // First start: an empty password is the engineer's.
    QTest::mouseClick(child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
    QCOMPARE(ready.count(), 1);
    QVERIFY(!login->isVisible());
    FrmMain *w = session.mainWindow();
    QVERIFY(w->isVisible());
    QCOMPARE(int(session.state().AccessLevel), 3);
    QCOMPARE(w->pages()->currentIndex(), 0);
    QCOMPARE(w->windowTitle().left(9), QStringLiteral("QDX7200K "));
    QVERIFY(QFile::exists(dir.filePath("pw.dat")));

    presenter.answers = {MsgAnswer::Ok};
    // Ok to the exit question closes the window and makes the session emit finished once.
    QVERIFY(w->close());
    QCOMPARE(finished.count(), 1);
}

// The palette picked on the Setup page is applied at once to every window, the
// trend plot and the lamps included, and kept: the next run starts with it.
// The desktop's own gives back what the program started with.
void TestFrmMain::paletteChosenOnTheSetupPage()
{
    const QColor desktop = QApplication::palette().color(QPalette::Window);
    // Grabs a widget and reads its middle pixel, which is used to tell what colour a lamp face is
    // drawn in.
    const auto centreOf = [](QWidget *w) {
        const QImage image = w->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    Window win(3);
    FrmMain &w = win.start();
    auto *palette = child<QComboBox>(&w, "Palette_Combo");
    QCOMPARE(PaletteChoice(palette->currentData().toInt()), PaletteChoice::System);
    auto *lamp = child<Lamp>(&w, "Test_Misc_Lamp(4)");
    // Nothing has been read yet, so the lamp is drawn pale; the palette's own
    // faces are those of a live lamp.
    QVERIFY(lamp->isFaded());
    lamp->setFaded(false);
    QCOMPARE(lamp->color(), Lamp::kWhite);
    QCOMPARE(centreOf(lamp), Lamp::kWhite);
    TrendPlot *plot = w.supervisionTools()->trendPage()->plot();

    const int dark = palette->findData(int(PaletteChoice::Dark));
    palette->setCurrentIndex(dark);
    // Emitted by hand, since setCurrentIndex alone does not emit activated.
    Q_EMIT palette->activated(dark);
    const QPalette chosen = InterfacePalette::dark();
    QCOMPARE(QApplication::palette().color(QPalette::Window), chosen.color(QPalette::Window));
    // The application palette changes at once, while the window's own palette follows later, hence
    // QTRY.
    QTRY_COMPARE(w.palette().color(QPalette::Window), chosen.color(QPalette::Window));
    QCOMPARE(WindowMemory(win.store.programFolder().settings()).palette(), PaletteChoice::Dark);
    // The plot's panes on the dark base, its texts light; an unlit lamp dim.
    QCPAxisRect *pane = plot->customPlot()->axisRect(0);
    QTRY_COMPARE(pane->backgroundBrush().color(), chosen.color(QPalette::Base));
    QCOMPARE(pane->axis(QCPAxis::atLeft)->tickLabelColor(), chosen.color(QPalette::Text));
    // Drawn so: most of a pane is its dark paper.
    const QImage drawn = plot->customPlot()->toPixmap().toImage();
    int darkPixels = 0, pixels = 0;
    // Samples every second pixel in both directions inside the pane and counts those with
    // lightness below 60. More than three quarters of them must be dark.
    for (int y = pane->rect().top(); y <= pane->rect().bottom(); y += 2)
        for (int x = pane->rect().left(); x <= pane->rect().right(); x += 2, ++pixels)
            darkPixels += drawn.pixelColor(x, y).lightness() < 60;
    QVERIFY2(darkPixels > pixels * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(darkPixels).arg(pixels)));
    // The lamp face is the white face as lampFace derives it for the dark palette, and it is
    // darker than mid-grey.
    QCOMPARE(centreOf(lamp), lampFace(Lamp::kWhite, chosen));
    QVERIFY(centreOf(lamp).lightness() < 128);
    QVERIFY(win.presenter.shown.isEmpty());

    // The next run starts dark, its Setup page showing so.
    win.presenter.answers = {MsgAnswer::Ok};
    QVERIFY(w.close());
    // The palette is reset to the desktop's before the next session, so the session's start is
    // what must bring the dark one back.
    InterfacePalette::apply(PaletteChoice::System);
    QCOMPARE(QApplication::palette().color(QPalette::Window), desktop);
    {
        ToolSession session(win.store.programFolder(), &win.presenter);
        session.start();
        QCOMPARE(InterfacePalette::current(), PaletteChoice::Dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window), chosen.color(QPalette::Window));
    }
    FrmMain &again = win.start();
    palette = child<QComboBox>(&again, "Palette_Combo");
    QCOMPARE(PaletteChoice(palette->currentData().toInt()), PaletteChoice::Dark);

    // Back to the desktop's own.
    const int system = palette->findData(int(PaletteChoice::System));
    palette->setCurrentIndex(system);
    // Choosing System gives back the desktop colour taken at the start and is remembered as
    // System.
    Q_EMIT palette->activated(system);
    QCOMPARE(QApplication::palette().color(QPalette::Window), desktop);
    plot = again.supervisionTools()->trendPage()->plot();
    QTRY_COMPARE(plot->customPlot()->axisRect(0)->backgroundBrush().color(),
                 QApplication::palette().color(QPalette::Base));
    auto *againLamp = child<Lamp>(&again, "Test_Misc_Lamp(4)");
    againLamp->setFaded(false);
    // The new window's lamp, once unfaded, returns to plain white under the desktop palette.
    QTRY_COMPARE(centreOf(againLamp), Lamp::kWhite);
    QCOMPARE(WindowMemory(win.store.programFolder().settings()).palette(), PaletteChoice::System);
}

// The login opens on the choices of the last successful login; a failed one
// changes nothing, and a first start takes the system's language.
void TestFrmMain::sessionRemembersLanguageAndModel()
{
    QTemporaryDir dir;
    PtyPeer controller;
    qputenv("QDXTOOL_PORTS", "COM1=" + controller.device().toLocal8Bit());
    const QString settings = ProgramFolder(dir.path()).settings().path();
    // Tells whether a radio button of the login dialog is checked.
    const auto checked = [](FrmAccess *login, const char *name) { return child<QRadioButton>(login, name)->isChecked(); };
    {
        ScriptedPresenter presenter;
        ToolSession session(ProgramFolder(dir.path()), &presenter);
        // A UK English locale on a first start picks English (Language_Option(0)) and model option
        // 0.
        session.setSystemLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        session.start();
        FrmAccess *login = session.loginDialog();
        QVERIFY(checked(login, "Language_Option(0)"));
        QVERIFY(checked(login, "Option1(0)"));
        QCOMPARE(login->windowTitle(), QStringLiteral("Security Access"));

        // Clicking Image1(1) chooses the language that the second run finds remembered as Chinese,
        // and Option1(1) chooses the U/E model.
        QTest::mouseClick(child<QLabel>(login, "Image1(1)"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(login, "Option1(1)"), Qt::LeftButton);
        QTest::keyClicks(login->passwordBox(), QStringLiteral("wrong"));
        QTest::mouseClick(child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
        // A wrong password raises only "password-error" and writes no settings file.
        QCOMPARE(presenter.shownIds(), QStringList{"password-error"});
        QVERIFY2(!QFile::exists(settings), "a failed login keeps nothing");

        // The second OK logs in, and the window caption shows the U/E model chosen in the dialog.
        QTest::mouseClick(child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
        QVERIFY(session.mainWindow());
        QCOMPARE(session.mainWindow()->windowTitle().left(11), QStringLiteral("QDX7200U/E "));
        presenter.answers = {MsgAnswer::Ok};
        QVERIFY(session.mainWindow()->close());
    }
    ScriptedPresenter presenter;
    ToolSession session(ProgramFolder(dir.path()), &presenter);
    // A US locale would not pick Chinese on its own, so finding Chinese checked shows the
    // remembered choice takes priority over the system language.
    session.setSystemLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    session.start();
    FrmAccess *login = session.loginDialog();
    QVERIFY(checked(login, "Language_Option(1)"));
    QVERIFY(checked(login, "Option1(1)"));
    QCOMPARE(session.state().InterfaceLanguage, kChinese);
    QCOMPARE(int(session.state().ModuleModel), 1);
    QCOMPARE(login->windowTitle(), QStringLiteral("登录"));
    // Rejecting the dialog ends the check without logging in.
    login->reject();
}

// qdxtool FILE.Qdx: the file goes into the editor after the login, through the
// checks and messages of "Load from disk"; the operator, who has no editor,
// is told that it was not opened.
void TestFrmMain::sessionOpensAFileAfterTheLogin_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("loaded");
    // A K file loads for the engineer. A U/E header is refused with "load-wrong-header" and the
    // defaults stay. The operator's file is neither loaded nor reported by a message.
    QTest::newRow("engineer, a file of the model") << "eng" << QByteArray("QDX7200K00") << QStringList{} << true;
    QTest::newRow("engineer, a U/E file") << "eng" << QByteArray("QDX7200U00") << QStringList{"load-wrong-header"}
                                          << false;
    QTest::newRow("operator") << "op" << QByteArray("QDX7200K00") << QStringList{} << false;
}

void TestFrmMain::sessionOpensAFileAfterTheLogin()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, header);
    QFETCH(QStringList, messages);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    PtyPeer controller;
    qputenv("QDXTOOL_PORTS", "COM1=" + controller.device().toLocal8Bit());
    // The space in the file name shows a path is taken whole.
    const QString path = dir.filePath("pump house.Qdx");
    {
        QByteArray text = header;
        // The file is a ten-byte header followed by every parameter as five zero-padded digits.
        // Parameter 23 is written as 301 in place of its K default, so a load can be seen in
        // Gens_OV_HScroll.
        for (const ParameterInfo &p : ParameterTable::all())
            text += QByteArray::number(p.number == 23 ? 301 : p.defaultFor(0)).rightJustified(5, '0');
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text + "\r\n");
    }
    ScriptedPresenter presenter;
    ToolSession session(ProgramFolder(dir.path()), &presenter);
    for (const auto &[line, word] : {std::pair{3, "eng"}, std::pair{2, "tech"}, std::pair{1, "op"}})
        QVERIFY(session.store().changePassword(line, QString::fromLatin1(word)).ok());
    session.setSystemLocale(QLocale(QLocale::English));
    session.setFileToOpen(path);
    QSignalSpy opened(&session, &ToolSession::fileOpened);
    session.start();
    QTest::keyClicks(session.loginDialog()->passwordBox(), password);
    QTest::mouseClick(child<QPushButton>(session.loginDialog(), "cmdOK"), Qt::LeftButton);
    FrmMain *w = session.mainWindow();
    QVERIFY(w);
    // The file is opened after the login and may come later, so the test waits up to five seconds
    // for fileOpened.
    QVERIFY(opened.wait(5000));
    QCOMPARE(presenter.shownIds(), messages);
    // 301 shows the file went in. 264 is the default the control keeps otherwise.
    QCOMPARE(w->editor()->value(ctl::Gens_OV_HScroll), loaded ? 301 : 264);
    QCOMPARE(child<QLabel>(w, "FileLoad_Label")->text(), loaded ? QStringLiteral("pump house.Qdx") : QStringLiteral("Default"));
    // Only the operator's case also reports in the status bar that the file, given by its native
    // path, was not opened.
    if (password == QLatin1String("op"))
        QVERIFY2(w->statusBar()->currentMessage().startsWith(QDir::toNativeSeparators(path) + " was not opened"),
                 qPrintable(w->statusBar()->currentMessage()));
    presenter.answers = {MsgAnswer::Ok};
    QVERIFY(w->close());
}

// QTEST_MAIN builds the QApplication and runs the test class. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
