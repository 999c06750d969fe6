// The supervision page bound to its polling cycle, against the simulated
// controller over a pty, offscreen: what a poll shows, lists and blinking, the
// strip labels, captions, voltage layout and module type, and the buttons.
#include "core/i18n/language.h"
#include "tests/support/cycle_rig.h"
#include "tests/support/widget_lookup.h"
#include "ui/supervision/contact_picture.h"
#include "ui/supervision/mimic_diagram.h"
#include "ui/supervision/supervision_page.h"
#include "ui/widgets/lamp.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace qdx;
using qdx::test::child;

namespace {

// A supervision page on a polling cycle on a simulated controller, shown
// offscreen, with the list timer running at its 500 ms.
struct Page : test::CycleRig
{
    // Sets the page up with the rig's address, identity and model, binds it to the rig's polling
    // cycle, and connects a 500 ms timer to alarmsTick. The lists then update on their own, which
    // listsShowAndHide relies on when it waits for alarmsChanged. The page is sized and shown
    // because isVisible is true only for a widget whose window is shown, so every visibility check
    // below needs this.
    explicit Page(const sim::Options &options = {})
        : CycleRig(options)
    {
        page.setModuleAddress(&address);
        page.setModuleIdentity(&identity);
        page.setModuleModel(options.model);
        page.bind(&cycle);
        alarms.setInterval(500);
        QObject::connect(&alarms, &QTimer::timeout, &cycle, &PollingCycle::alarmsTick);
        alarms.start();
        page.resize(1200, 700);
        page.show();
    }

    // Looks a child of the page up by object name. Every helper here goes through it, so a
    // misspelt name surfaces at the lookup, not as a wrong text.
    template<typename T>
    T *get(const QString &name) { return child<T>(&page, name); }
    // Reads the text of a child that must be a QLabel; texts are compared as shown, after the
    // page's own formatting.
    QString text(const QString &name) { return get<QLabel>(name)->text(); }
    // isVisible also needs every ancestor shown, so a label on the sub-page not in front counts as
    // hidden even if the page never hid it.
    bool shown(const QString &name) { return get<QWidget>(name)->isVisible(); }

    // The page is a member and the rig a base, so the page and its timer are destroyed before the
    // cycle the page is bound to. Members go in reverse order, so the timer stops before the page
    // goes.
    SupervisionPage page;
    QTimer alarms;
};

} // namespace

class TstSupervisionPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // captionsLayoutAndModuleType switches the interface to Chinese. Resetting after each test
    // keeps later pages, whose captions are built at construction, in English.
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    void pollReachesTheLabels()
    {
        // Model 1 is the U/E kind; kModelHidesMaintenance shows that model 0 hides the maintenance
        // time this test expects to see.
        Page p({.model = 1});
        // opened is the rig's own check that the pty to the simulated controller came up; nothing
        // below means anything without it.
        QVERIFY(p.opened);
        sim::Controller &c = p.sim.controller();
        const std::pair<int, int> regs[] = {{0, 231}, {1, 232}, {2, 233}, {6, 501}, {7, 229}, {13, 499}, {14, 120},
                                            {17, 82}, {19, 350}, {21, 79}, {23, 1500}, {24, 276}, {25, 281},
                                            {26, 70}, {27, 43}, {28, 82}, {29, 85}, {30, 12}, {31, 5},
                                            {42, 123}, {43, 4567}, {44, 5}, {45, 9}, {48, 1}, {49, 2}, {50, 45},
                                            {36, 0}, {37, 12}};
        // The registers are set before enter and tick, so the first poll already reads them.
        for (const auto &[r, v] : regs)
            c.setLiveRegister(r, quint16(v));
        // enter has to succeed before tick reads values; buttonsGoToTheCycle shows that the
        // controls stay disabled until it does.
        QVERIFY(p.cycle.enter());
        // The expected texts are register values with their scaling applied: 501 shows as 50.1,
        // 276 as 27.6, and 85 as a power factor of 0.85.
        p.cycle.tick();
        const QList<std::pair<const char *, const char *>> expected = {
            {"MAINS_ULN_Label(0)", "231"}, {"MAINS_ULN_Label(2)", "233"}, {"MAINS_Freq_Label", "50.1"},
            {"GENS_ULN_Label(0)", "229"}, {"GENS_Freq_Label", "49.9"}, {"Load_I_Label(0)", "120"},
            {"Wt_Label", "82"}, {"Op_Label", "350"}, {"BA1_Label", "79"}, {"Speed_Label", "1500"},
            {"Bat_Label", "27.6"}, {"D_Label", "28.1"}, {"Load_Power_Label", "70"}, {"BPower_Label", "43"},
            {"VAPower_Label", "82"}, {"PowerF_Label", "0.85"}, {"Label15", "12:5"},
            {"GRunTime_Label", "1234567:05:09"}, {"GEnergy_Label", "10002"}, {"ModInf_Ver_Label", "Version 4.5"},
            {"StateDelay_Label", "Start delay  12  s"},
        };
        for (const auto &[name, text] : expected)
            QCOMPARE(p.text(name), QString::fromLatin1(text));
        QVERIFY(p.shown("Label15")); // U/E shows the maintenance time
        // Changing the unit rewrites only the unit label; the temperature value stays as the last
        // poll left it, with no new poll needed.
        p.page.setTemperatureUnit(QStringLiteral("°C"));
        QCOMPARE(p.text("Test_Lamp_Label(16)"), QStringLiteral("°C"));
        QCOMPARE(p.text("Wt_Label"), "82");

        // The L-L button: caption and label at once, the voltages with the next poll.
        QPushButton *ln = p.get<QPushButton>("Change_LN_Command(0)");
        QVERIFY(ln->isEnabled());
        // The click switches the caption and the mode label at once, but the voltage readings keep
        // the line-to-neutral value 231 until the next poll.
        QTest::mouseClick(ln, Qt::LeftButton);
        QCOMPARE(ln->text(), "L-N");
        QCOMPARE(p.text("Test_LN_Label(0)"), "L-L");
        QCOMPARE(p.text("MAINS_ULN_Label(0)"), "231");
        QCOMPARE(p.text("Phase_Label(0)"), "L1"); // the captions name the voltages on show
        // After the switch the mains reading follows register 3, not register 0: 400 appears only
        // once the next tick has read it.
        c.setLiveRegister(3, 400);
        p.cycle.tick();
        QCOMPARE(p.text("MAINS_ULN_Label(0)"), "400");
        const QStringList lineToLine{"L1-L2", "L2-L3", "L3-L1", "L1", "L2", "L3"};
        // In line-to-line mode the first three captions name the pairs and the last three stay the
        // single phases.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(p.text(QStringLiteral("Phase_Label(%1)").arg(i)), lineToLine[i]);

        // A failed poll leaves every label as it was.
        c.setFaults(sim::Faults().setSilent());
        c.setLiveRegister(24, 111);
        p.cycle.tick();
        QCOMPARE(p.text("Bat_Label"), "27.6");
    }

    void lampsAndPictures()
    {
        Page p;
        QVERIFY(p.opened);
        QVERIFY(p.cycle.enter());
        sim::Controller &c = p.sim.controller();
        // Releases whatever the simulator holds and clears all 80 status bits. Only the eight bits
        // set next are on, so each lamp's colour depends on this test alone.
        c.releaseAll();
        for (int k = 0; k < 80; ++k)
            c.setStatusBit(k, false);
        for (int k : {0, 6, 65, 41, 48, 49, 56, 59})
            c.setStatusBit(k, true);
        p.cycle.tick();
        auto *mimic = p.get<MimicDiagram>("Mimic_Picture");
        QVERIFY(mimic->lamp(0) && mimic->lamp(1) && !mimic->lamp(2) && !mimic->lamp(3));
        QCOMPARE(p.get<Lamp>("Test_Misc_Lamp(0)")->color(), QColor(255, 0, 0));
        QCOMPARE(p.get<Lamp>("Test_Misc_Lamp(4)")->color(), Lamp::kWhite);
        QCOMPARE(p.get<Lamp>("Test_Misc_Lamp(5)")->color(), QColor(255, 0, 0));
        QVERIFY(!p.shown("NORMAL_Label"));
        // A second tick with the same bits turns lamp 5 from red to white, so that lamp blinks in
        // step with the polls rather than with a timer.
        p.cycle.tick();
        QCOMPARE(p.get<Lamp>("Test_Misc_Lamp(5)")->color(), Lamp::kWhite); // blinks with the polls
        QVERIFY(p.get<ContactPicture>("Input_Picture(0)")->isClosed());
        QVERIFY(!p.get<ContactPicture>("Input_Picture(1)")->isClosed());
        QVERIFY(!p.get<ContactPicture>("Input_Picture(6)")->isClosed()); // emergency stop acting
        QCOMPARE(p.get<Lamp>("start_out_LED")->color(), QColor(255, 255, 0));
        QCOMPARE(p.get<Lamp>("fuel_out_LED")->color(), p.page.palette().color(QPalette::Button));
        QCOMPARE(p.get<Lamp>("OUT2_LED")->color(), QColor(255, 255, 0));

        // Clearing bit 0 lets NORMAL appear; lamp 5, which blinked while it was on, then stays
        // white.
        c.setStatusBit(0, false);
        p.cycle.tick();
        QCOMPARE(p.get<Lamp>("Test_Misc_Lamp(5)")->color(), Lamp::kWhite);
        QVERIFY(p.shown("NORMAL_Label"));

        // TXD white and RXD green after a poll; the clock tick whitens both.
        QCOMPARE(p.get<Lamp>("TXD_Lamp")->color(), Lamp::kWhite);
        QCOMPARE(p.get<Lamp>("RXD_Lamp")->color(), Lamp::kGreen);
        // clockTick is called directly: the receive lamp goes back to white without any poll.
        p.cycle.clockTick();
        QCOMPARE(p.get<Lamp>("RXD_Lamp")->color(), Lamp::kWhite);
    }

    // Lists show at the next tick of the 500 ms list timer after they gain
    // entries and hide at the next one after they lose them; both SHUTDOWN labels
    // swap colours meanwhile.
    void listsShowAndHide()
    {
        Page p;
        QVERIFY(p.opened);
        QVERIFY(p.cycle.enter());
        // Sub-page 1 holds the lists; with it in front, isVisible reports what the list timer
        // decided.
        p.page.subPages()->setCurrentIndex(1);
        sim::Controller &c = p.sim.controller();
        c.setStatusBit(24, true);
        c.setStatusBit(8, true);
        c.setStatusBit(9, true);
        QSignalSpy alarmTicks(&p.cycle, &PollingCycle::alarmsChanged);
        // A poll alone must not show a list: the tick updates the data, and only the next
        // alarmsChanged from the 500 ms timer shows it. The wait allows up to 1000 ms for it.
        p.cycle.tick();
        QVERIFY(!p.shown("WARN_List"));
        QVERIFY(alarmTicks.wait(1000));
        QVERIFY(p.shown("WARN_List"));
        QVERIFY(p.shown("WARN_Label(0)"));
        QVERIFY(p.shown("WARN_Label(1)"));
        QVERIFY(p.shown("SHUTDOWN_List"));
        // The geometries are kept so that, after the warning list empties, its placeholder can be
        // shown to occupy exactly the same rectangle.
        const QRect warnings = p.get<QWidget>("WARN_List")->geometry();
        const QRect shutdowns = p.get<QWidget>("SHUTDOWN_List")->geometry();
        QVERIFY(p.shown("SHUTDOWN_Label(1)"));
        QCOMPARE(p.get<QListWidget>("SHUTDOWN_List")->count(), 2);
        QCOMPARE(p.get<QListWidget>("SHUTDOWN_List")->item(0)->text(), "Emergency stop");
        QCOMPARE(p.get<QListWidget>("WARN_List")->item(0)->text(), "High temp");

        // The two SHUTDOWN labels swap red and white with every tick of the timer.
        const auto colours = [&](const char *name) {
            const QPalette pal = p.get<QLabel>(name)->palette();
            return std::pair(pal.color(QPalette::Window), pal.color(QPalette::WindowText));
        };
        const auto first = colours("SHUTDOWN_Label(1)");
        QCOMPARE(colours("SHUTDOWN_Label(0)"), first);
        // Which of the two colour pairs comes first depends on the timer's phase when the test
        // reaches this point; only the pairing is fixed.
        QVERIFY(first == std::pair(QColor(255, 0, 0), QColor(255, 255, 255))
                || first == std::pair(QColor(255, 255, 255), QColor(255, 0, 0)));
        alarmTicks.clear();
        QVERIFY(alarmTicks.wait(1000));
        QVERIFY(colours("SHUTDOWN_Label(1)") != first);
        QCOMPARE(colours("SHUTDOWN_Label(0)"), colours("SHUTDOWN_Label(1)"));
        // Two timer ticks bring the colours back to where they started, so the swap has a period
        // of two ticks.
        QVERIFY(alarmTicks.wait(1000));
        QVERIFY(colours("SHUTDOWN_Label(1)") == first);

        // The warning bit is cleared and polled, yet the list stays until the next timer tick, the
        // same delay as when it appeared.
        c.setStatusBit(24, false);
        p.cycle.tick();
        QVERIFY(p.shown("WARN_List"));
        alarmTicks.clear();
        QVERIFY(alarmTicks.wait(1000));
        QVERIFY(!p.shown("WARN_List"));
        QVERIFY(!p.shown("WARN_Label(0)"));
        QVERIFY(!p.shown("WARN_Label(1)"));
        QVERIFY(p.shown("SHUTDOWN_List"));
        // The mains list may be hidden or may hold entries, depending on what the simulator's
        // state gives; it is never shown empty.
        QVERIFY(!p.shown("MAINS_State_List") || p.get<QListWidget>("MAINS_State_List")->count() > 0);
        // An empty list's box keeps its place: nothing moves, no hole opens.
        QVERIFY(p.shown("WARN_List_Place"));
        QCOMPARE(p.get<QWidget>("WARN_List_Place")->geometry(), warnings);
        QCOMPARE(p.get<QWidget>("SHUTDOWN_List")->geometry(), shutdowns);
        // Each list has a placeholder under the same name with "_Place" appended and the same
        // geometry, so hiding a list leaves its box in place.
        for (const char *list : {"MAINS_State_List", "GENS_State_List", "WARN_List", "SHUTDOWN_List"}) {
            const QString name = QString::fromLatin1(list);
            QVERIFY2(p.shown(name + "_Place"), list);
            QCOMPARE(p.get<QWidget>(name + "_Place")->geometry(), p.get<QWidget>(name)->geometry());
        }
    }

    // The alarm labels of the strip open the "State display" sub-page.
    void stripLabelOpensTheStateDisplay_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("bit");
        // Bit 24 yields a warning and bit 8 a shutdown, the same bits listsShowAndHide uses.
        QTest::newRow("warning") << "WARN_Label(1)" << 24;
        QTest::newRow("shutdown") << "SHUTDOWN_Label(1)" << 8;
    }
    void stripLabelOpensTheStateDisplay()
    {
        QFETCH(QString, label);
        QFETCH(int, bit);
        Page p;
        QVERIFY(p.opened);
        QVERIFY(p.cycle.enter());
        p.sim.controller().setStatusBit(bit, true);
        p.cycle.tick();
        // The list timer is not waited for: alarmsTick is called directly so the strip label is
        // shown before the click.
        p.cycle.alarmsTick();
        QCOMPARE(p.page.subPages()->currentIndex(), 0);
        QTest::mouseClick(p.get<QLabel>(label), Qt::LeftButton);
        QCOMPARE(p.page.subPages()->currentIndex(), 1);
        // The labels inside the frame do nothing.
        p.page.subPages()->setCurrentIndex(0);
        p.page.subPages()->setCurrentIndex(1);
        // replace edits label in place, turning the strip label "(1)" into its copy "(0)" inside
        // the frame, which must leave sub-page 1 in front.
        QTest::mouseClick(p.get<QLabel>(label.replace("(1)", "(0)")), Qt::LeftButton);
        QCOMPARE(p.page.subPages()->currentIndex(), 1);
    }

    void captionsLayoutAndModuleType_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("input1");
        QTest::addColumn<QString>("output4");
        QTest::newRow("AMF, English") << false << kEnglish << "Mains closed input" << "Close mains";
        QTest::newRow("auto start, English") << true << kEnglish << "Reserve" << "Not used";
        QTest::newRow("auto start, Chinese") << true << kChinese << "保留" << "保留";
    }
    void captionsLayoutAndModuleType()
    {
        QFETCH(bool, autoStart);
        QFETCH(QString, language);
        QFETCH(QString, input1);
        QFETCH(QString, output4);
        // The language is applied before the page is built, so the generic caption checked before
        // enter is already in that language.
        applyInterfaceLanguage(language);
        Page p({.model = 1, .autoStart = autoStart});
        QVERIFY(p.opened);
        QCOMPARE(p.text("Input_Label(1)"), language == kChinese ? "开关量输入 1" : "Digital input 1");
        sim::Controller &c = p.sim.controller();
        c.setParameter(58, 7);
        c.setParameter(55, 6);
        c.setParameter(80, 3);
        QVERIFY(p.cycle.enter());
        // After enter the captions follow the parameters just set and the auto-start option, so
        // the same input reads "Mains closed input" or "Reserve".
        QCOMPARE(p.text("Input_Label(1)"), input1);
        QCOMPARE(p.text("Out_Label(4)"), output4);
        // Three phase, three wire: line-to-line, the generator's button hidden.
        QVERIFY(!p.shown("Change_LN_Command(1)"));
        QCOMPARE(p.text("Test_LN_Label(1)"), "L-L");
        // The mains frame and the mains side of the diagram are shown only when the controller is
        // not set to auto start.
        QCOMPARE(p.shown("Mains_Frame"), !autoStart);
        QCOMPARE(p.get<MimicDiagram>("Mimic_Picture")->mainsSideVisible(), !autoStart);

        // Single phase at the next entry: phase 2 and 3 groups go, the buttons
        // are disabled and show phase-to-neutral.
        c.setParameter(80, 2);
        // Layout changes take effect at enter, not at a poll, so a second enter is needed after
        // parameter 80 changes.
        QVERIFY(p.cycle.enter());
        for (const char *name : {"GENS_ULN_Label(1)", "Test_Lamp_Label(5)", "Shape8(5)", "GENS_ULN_Label(2)",
                                 "Test_Lamp_Label(6)", "Shape8(6)"})
            QVERIFY2(!p.shown(name), name);
        QVERIFY(p.shown("GENS_ULN_Label(0)"));
        QVERIFY(!p.get<QPushButton>("Change_LN_Command(1)")->isEnabled());
        QCOMPARE(p.text("Test_LN_Label(1)"), "L-N");
    }

    void buttonsGoToTheCycle()
    {
        Page p;
        QVERIFY(p.opened);
        // Before the first successful enter all five remote buttons are disabled.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!p.get<QPushButton>(QStringLiteral("Remote_Command(%1)").arg(i))->isEnabled());
        QVERIFY(p.cycle.enter());
        QVERIFY(p.get<QGroupBox>("Frame4")->isEnabled());
        QTest::mouseClick(p.get<QPushButton>("Remote_Command(3)"), Qt::LeftButton);
        // Button 3 queues command 4: the command number is the button index plus one.
        QCOMPARE(p.cycle.Remote_Cmd(), qint16(4));
        p.sim.controller().clearLog();
        p.cycle.tick();
        // The log is cleared first, so the queued command is shown to go out as the very first
        // request of the next poll.
        QCOMPARE(p.sim.controller().requestLog().first().frame, test::requestFrame(1, 5, 3, 0x00FF));

        // A failed probe disables the buttons again.
        p.sim.controller().setFaults(sim::Faults().setSilent());
        QVERIFY(!p.cycle.enter());
        QVERIFY(!p.get<QPushButton>("Remote_Command(0)")->isEnabled());
        QVERIFY(!p.get<QPushButton>("Change_LN_Command(0)")->isEnabled());
    }

    // Values that are no longer live keep their texts but look it: readings,
    // NORMAL and the lists drawn pale, lamps, pictures and the diagram faded,
    // and the time of the last good poll on the strip, counting up with the
    // clock. The next good poll makes them live again.
    void staleReadingsLookStale()
    {
        Page p;
        QVERIFY(p.opened);
        auto *lastReading = p.get<QLabel>("LastReading_Label");
        QVERIFY(!p.shown("NORMAL_Label")); // no green NORMAL before a status was read
        QVERIFY(p.shown("LastReading_Label"));
        QCOMPARE(lastReading->text(), "no reading yet");
        QVERIFY(p.cycle.enter());
        p.sim.controller().setLiveRegister(17, 82);
        p.sim.controller().setStatusBit(65, true);
        // The good tick is kept for its start time, which the stale strip later shows.
        const PollingCycle::Tick good = p.cycle.tick();
        // A reading counts as dimmed when it is drawn in the placeholder-text role; its text is
        // unchanged.
        const auto dimmed = [&](const char *name) {
            return p.get<QWidget>(name)->foregroundRole() == QPalette::PlaceholderText;
        };
        QVERIFY(!p.shown("LastReading_Label"));
        QVERIFY(p.shown("NORMAL_Label"));
        QVERIFY(!dimmed("Wt_Label") && !dimmed("NORMAL_Label") && !dimmed("StateDelay_Label"));
        QVERIFY(!p.get<MimicDiagram>("Mimic_Picture")->isFaded());
        QVERIFY(p.get<QListWidget>("MAINS_State_List")->isEnabled());

        p.sim.controller().setFaults(sim::Faults().setSilent());
        p.cycle.tick();
        QCOMPARE(p.text("Wt_Label"), "82"); // the value stays
        for (const char *name : {"Wt_Label", "NORMAL_Label", "StateDelay_Label", "GRunTime_Label", "ModInf_Ver_Label"})
            QVERIFY2(dimmed(name), name);
        QVERIFY(p.get<Lamp>("Test_Misc_Lamp(0)")->isFaded());
        QVERIFY(p.get<Lamp>("OUT1_LED")->isFaded());
        QVERIFY(p.get<ContactPicture>("Input_Picture(6)")->isFaded());
        QVERIFY(p.get<MimicDiagram>("Mimic_Picture")->isFaded());
        QVERIFY(!p.get<QListWidget>("MAINS_State_List")->isEnabled());
        QVERIFY(!p.get<Lamp>("RXD_Lamp")->isFaded()); // the link's own lamps tell the truth
        QVERIFY(p.shown("LastReading_Label"));
        // The strip names the time of the last good poll to the second, then an age.
        const QString at = QDateTime::fromMSecsSinceEpoch(good.startedMs).toString("HH:mm:ss");
        QVERIFY2(lastReading->text().startsWith("last reading " + at + ", "), qPrintable(lastReading->text()));
        // 40500 ms after the good poll reads as 40 s, not 41: the age is cut down to whole
        // seconds.
        p.page.showClock(QDateTime::fromMSecsSinceEpoch(good.startedMs + 40500));
        QCOMPARE(lastReading->text(), "last reading " + at + ", 40 s ago");

        p.sim.controller().clearFaults();
        // With the faults cleared, the first tick only enters again and reads nothing, so the
        // readings stay dimmed until the tick after it.
        QCOMPARE(p.cycle.tick().kind, PollingCycle::Tick::Entered);
        QVERIFY(dimmed("Wt_Label")); // entered again, nothing read yet
        p.cycle.tick();
        QVERIFY(!dimmed("Wt_Label") && !dimmed("NORMAL_Label"));
        QVERIFY(!p.get<Lamp>("Test_Misc_Lamp(0)")->isFaded());
        QVERIFY(p.get<QListWidget>("MAINS_State_List")->isEnabled());
        QVERIFY(!p.shown("LastReading_Label"));
    }

    // A command pressed while it cannot be sent shows beside the buttons with
    // the time it was pressed, until it is sent or its Cancel takes it back.
    void pendingCommandShowsBesideTheButtons()
    {
        Page p;
        QVERIFY(p.opened);
        QVERIFY(p.cycle.enter());
        p.cycle.tick();
        QVERIFY(!p.shown("PendingCommand_Label"));
        // Two texts are accepted because the clock may pass a second boundary between the time
        // noted before the click and the time after it.
        const auto pressedText = [](const QString &command, const QTime &before, const QTime &after) {
            return QStringList{command + " waiting to be sent (pressed " + before.toString("HH:mm:ss") + ")",
                               command + " waiting to be sent (pressed " + after.toString("HH:mm:ss") + ")"};
        };
        QTime before = QTime::currentTime();
        QTest::mouseClick(p.get<QPushButton>("Remote_Command(0)"), Qt::LeftButton);
        QVERIFY(p.shown("PendingCommand_Label"));
        QVERIFY(p.shown("PendingCommand_Cancel"));
        QVERIFY2(pressedText("Start", before, QTime::currentTime()).contains(p.text("PendingCommand_Label")),
                 qPrintable(p.text("PendingCommand_Label")));
        before = QTime::currentTime();
        QTest::mouseClick(p.get<QPushButton>("Remote_Command(1)"), Qt::LeftButton);
        QVERIFY2(pressedText("Stop", before, QTime::currentTime()).contains(p.text("PendingCommand_Label")),
                 qPrintable(p.text("PendingCommand_Label")));
        // Cancel takes back the queued command: Remote_Cmd returns to 0, and the next poll sends
        // no single-coil write.
        QTest::mouseClick(p.get<QPushButton>("PendingCommand_Cancel"), Qt::LeftButton);
        QVERIFY(!p.shown("PendingCommand_Label"));
        QCOMPARE(p.cycle.Remote_Cmd(), qint16(0));
        p.sim.controller().clearLog();
        p.cycle.tick();
        for (const auto &r : p.sim.controller().requestLog())
            QVERIFY(r.function != WriteSingleCoil);

        // Sent by the next good poll: the note goes.
        QTest::mouseClick(p.get<QPushButton>("Remote_Command(3)"), Qt::LeftButton);
        QVERIFY(p.shown("PendingCommand_Label"));
        p.cycle.tick();
        QVERIFY(!p.shown("PendingCommand_Label"));
    }

    // The K model hides the maintenance time.
    void kModelHidesMaintenance()
    {
        // Model 0 is the K model; the maintenance labels are hidden from the start, before any
        // enter.
        Page p({.model = 0});
        QVERIFY(p.opened);
        for (const char *name : {"Test_Misc_Label(2)", "Shape11", "Label15"})
            QVERIFY2(!p.shown(name), name);
        QVERIFY(p.cycle.enter());
        p.sim.controller().setLiveRegister(30, 7);
        p.sim.controller().setLiveRegister(31, 3);
        p.cycle.tick();
        // The hidden label is still updated: registers 30 and 31 give "7:3".
        QCOMPARE(p.text("Label15"), "7:3"); // still written
    }
};

// QTEST_MAIN supplies main: it creates the application object and runs every private slot, with
// init and cleanup around each.
QTEST_MAIN(TstSupervisionPage)
#include "tst_supervision_page.moc"
