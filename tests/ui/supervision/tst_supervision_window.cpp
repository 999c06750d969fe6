// The supervision views in the main window against the simulated controller:
// the polling timer reaches the page and the generator-run sub-page, the remote
// commands and counter Set buttons reach the controller, the module type and
// the model shape the page, both languages.
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/config/control_names.h"
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/main_window_fixture.h"
#include "ui/editor/edit_config_page.h"
#include "ui/main/frm_main.h"
#include "ui/setup/setup_page.h"
#include "ui/supervision/mimic_diagram.h"
#include "ui/supervision/supervision_page.h"
#include "ui/widgets/lamp.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace qdx;

namespace {

// The window with the supervision page's helpers.
struct Window : test::SimWindow
{
    explicit Window(const sim::Options &options, const QString &language = kEnglish, int level = 3)
        : SimWindow(options, {.level = level, .language = language})
    {
        // The controller starts with its engine stopped, so a test begins from a known state; the
        // remote test command in remoteCommandsReachTheController changes the engine's mode from
        // there.
        sim.controller().setEngineRunning(false);
    }

    // Looks up a QLabel by its object name through the fixture's get and returns its current text,
    // so each check compares what the page shows.
    QString text(const QString &name) { return get<QLabel>(name)->text(); }
};

} // namespace

class TstSupervisionWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The interface language is global to the application, so it is reset to English after every
    // test; otherwise a failed chinese() would leave Chinese texts for the tests that follow.
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    void pollReachesThePage()
    {
        // Model 1 is the U/E row in modelShapesThePage_data, so the model-only widgets exist here.
        Window win({.model = 1});
        sim::Controller &c = win.controller();
        // The live registers and the status bit are set before start, so the first poll already
        // reads them.
        c.setLiveRegister(17, 82);
        c.setLiveRegister(24, 276);
        c.setLiveRegister(42, 123);
        c.setLiveRegister(43, 4567);
        c.setLiveRegister(48, 1);
        c.setStatusBit(65, true);
        FrmMain &w = win.start();
        // This label is filled when the option lists are loaded at start, before any poll happens.
        QCOMPARE(win.text("Test_Lamp_Label(16)"), QStringLiteral("°C")); // set with the option lists
        win.showSupervision();
        // Showing the supervision page starts both the sample timer and the alarms timer, and the
        // alarms timer runs every 500 ms.
        QVERIFY(w.sampleTimer()->isActive());
        QVERIFY(w.alarmsTimer()->isActive());
        QCOMPARE(w.alarmsTimer()->interval(), 500);
        QCOMPARE(win.text("ModInf_Type_Label"), "AMF Module");
        // The value labels below are checked only after a poll has completed.
        QVERIFY(win.nextPoll());
        QCOMPARE(win.text("Wt_Label"), "82");
        // Register 24 holds 276 and the label shows it with one decimal place, 27.6.
        QCOMPARE(win.text("Bat_Label"), "27.6");
        // Registers 42 and 43 hold 123 and 4567, and the label is expected to begin with 1234567
        // followed by a colon.
        QVERIFY(win.text("GRunTime_Label").startsWith("1234567:"));
        QCOMPARE(win.text("GEnergy_Label"), "10000");
        // Mains on load and normal, listed in bit order.
        QCOMPARE(win.get<QListWidget>("MAINS_State_List")->count(), 2);
        QCOMPARE(win.get<QListWidget>("MAINS_State_List")->item(1)->text(), "Mains normal");
        QCOMPARE(win.get<Lamp>("RXD_Lamp")->color(), Lamp::kGreen);
        QVERIFY(win.get<MimicDiagram>("Mimic_Picture")->lamp(0));
        // The clock tick shows the PC's date and time and whitens the lamps.
        QTRY_COMPARE_WITH_TIMEOUT(win.text("PCTime_Label").size(), 8, 3000);
        QVERIFY(QDate::fromString(win.text("PCDate_Label"), "yyyy-MM-dd").isValid());
        // The generator-run sub-page shows the same counters.
        QCOMPARE(win.text("Run_Label(0)"), win.text("GRunTime_Label"));
        QCOMPARE(win.text("Run_Label(2)"), "10000");
    }

    // The generator-run sub-page polls as well; its Set buttons write the counters
    // with the fields' values and the next poll reads them back.
    void generatorRunSubPage()
    {
        Window win({.model = 1});
        FrmMain &w = win.start();
        // The editor page and its engine-run sub-page are made current first, because the test
        // relies on this sub-page polling too.
        w.pages()->setCurrentIndex(FrmMain::EditorPage);
        w.editConfigPage()->subPages()->setCurrentIndex(FrmMain::kEngineRunSubPage);
        QVERIFY(win.nextPoll());
        EditorModel *editor = w.editor();
        editor->setText(ctl::RunText(0), "12");
        // The field limits minutes to 59, so a typed 75 is shown as 59 and later written as 59.
        editor->setText(ctl::RunText(1), "75"); // cut to 59
        QCOMPARE(win.get<QLineEdit>(ctl::RunText(1))->text(), "59");
        editor->setText(ctl::RunText(2), "10000");
        // The controller's log is cleared so the Set clicks below start from an empty log.
        win.controller().clearLog();
        QTest::mouseClick(win.get<QPushButton>("RuntimeSet_Command"), Qt::LeftButton);
        QTest::mouseClick(win.get<QPushButton>("RunNumSet_Command"), Qt::LeftButton);
        // The polling cycle keeps a single pending counter write, so the second click, for the
        // number of starts, replaces the run-time one.
        QCOMPARE(w.pollingCycle()->Counter_Set(), quint8(PollingCycle::NumberOfStarts)); // the later click
        QVERIFY(QTest::qWaitFor([&] { return win.controller().counters().starts == 10000; }, 5000));
        // The run-time write was replaced above, so its button is clicked again and the hours are
        // written now.
        QTest::mouseClick(win.get<QPushButton>("RuntimeSet_Command"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return win.controller().counters().hours == 12; }, 5000));
        QCOMPARE(win.controller().counters().minutes, 59u);
        // Two polls are needed so the read-back happens after the written counters have reached
        // the controller.
        QVERIFY(win.nextPoll());
        QVERIFY(win.nextPoll());
        QVERIFY2(win.text("Run_Label(0)").startsWith("12:59:"), qPrintable(win.text("Run_Label(0)")));
        QCOMPARE(win.text("Run_Label(1)"), "10000");
        // No message was shown to the user, so none of the Set writes failed.
        QVERIFY(win.presenter.shown.isEmpty());
    }

    void remoteCommandsReachTheController()
    {
        Window win({.model = 0});
        FrmMain &w = win.start();
        win.showSupervision();
        // The button must be enabled before the click, or the click would reach no command.
        QVERIFY(win.get<QPushButton>("Remote_Command(2)")->isEnabled());
        QTest::mouseClick(win.get<QPushButton>("Remote_Command(2)"), Qt::LeftButton);
        // The command reaches the controller asynchronously, so the test waits up to 5 s for the
        // engine to enter Test mode.
        QVERIFY(QTest::qWaitFor([&] { return win.controller().engine().mode() == sim::Mode::Test; }, 5000));
        QVERIFY(win.nextPoll());
        QVERIFY(win.nextPoll());
        QCOMPARE(win.get<Lamp>("Test_Misc_Lamp(3)")->color(), QColor(255, 0, 0));
        // Once the command has been sent, the pending remote command is back to 0.
        QCOMPARE(w.pollingCycle()->Remote_Cmd(), qint16(0));
    }

    // The module type view reaches the page: an auto start module has no mains
    // side, whether the editor's option or the probe says so.
    void moduleTypeShapesThePage()
    {
        Window win({.model = 1});
        FrmMain &w = win.start();
        win.showSupervision();
        QVERIFY(win.get<QGroupBox>("Mains_Frame")->isVisible());
        w.pages()->setCurrentIndex(FrmMain::EditorPage);
        // Module option 0 hides the mimic's mains side and option 1 shows it again, with no poll
        // needed in between.
        win.get<QRadioButton>(ctl::Module_Option(0))->click();
        QVERIFY(!win.get<MimicDiagram>("Mimic_Picture")->mainsSideVisible());
        win.get<QRadioButton>(ctl::Module_Option(1))->click();
        QVERIFY(win.get<MimicDiagram>("Mimic_Picture")->mainsSideVisible());

        // The value set in parameter 99 makes the probe report an auto start module when the
        // supervision page is shown again.
        win.controller().setParameter(99, 11);
        win.showSupervision();
        QVERIFY(!win.get<QGroupBox>("Mains_Frame")->isVisible());
        QCOMPARE(win.text("ModInf_Type_Label"), "Auto Start Module");
        QCOMPARE(win.text("Label55(0)"), "ASM");
    }

    void modelShapesThePage_data()
    {
        QTest::addColumn<int>("model");
        // Two rows: model 0 (K) and model 1 (U/E).
        QTest::newRow("K") << 0;
        QTest::newRow("U/E") << 1;
    }
    void modelShapesThePage()
    {
        QFETCH(int, model);
        Window win({.model = model});
        win.start();
        win.showSupervision();
        // These three widgets are visible only on model 1.
        for (const char *name : {"Test_Misc_Label(2)", "Shape11", "Label15"})
            QCOMPARE(win.get<QWidget>(name)->isVisible(), model == 1);
    }

    void chinese()
    {
        // The language is applied before the window is built, so the window's texts are created in
        // Chinese; cleanup restores English afterwards.
        applyInterfaceLanguage(kChinese);
        Window win({.model = 1}, kChinese);
        win.controller().setStatusBit(65, true);
        win.controller().setLiveRegister(34, 3);
        win.controller().setLiveRegister(35, 4);
        win.controller().setLiveRegister(36, 2);
        win.controller().setLiveRegister(40, 2);
        FrmMain &w = win.start();
        win.showSupervision();
        QVERIFY(win.nextPoll());
        QCOMPARE(w.supervisionPage()->subPages()->tabText(0), " 模拟显示屏 ");
        QCOMPARE(w.supervisionPage()->subPages()->tabText(1), " 状态显示 ");
        QCOMPARE(win.get<QPushButton>("Remote_Command(0)")->text(), "起动");
        QCOMPARE(win.text("NORMAL_Label"), "正  常");
        QCOMPARE(win.text("StateName_Label"), "模块运行状态");
        // The state-delay text carries the 4 seconds set in register 35 above, with the spacing
        // the page uses.
        QCOMPARE(win.text("StateDelay_Label"), "正在起动      4  秒");
        QCOMPARE(win.text("ModInf_Type_Label"), "市电检测自起动模块");
        QCOMPARE(win.get<QListWidget>("MAINS_State_List")->item(0)->text(), "市电供电");
        QCOMPARE(win.get<QListWidget>("MAINS_State_List")->item(1)->text(), "市电正常");
        QCOMPARE(win.text("Input_Label(7)"), "紧急停机输入");
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstSupervisionWindow)
#include "tst_supervision_window.moc"
