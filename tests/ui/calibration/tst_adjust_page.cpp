// The Adjust page in the main window at level 5, against the simulated
// controller: its texts in both languages, a channel calibrated through the
// page's field and button with the request log checked, a refused entry, and a
// command that waits while the page is left.
#include "core/calibration/calibration_cycle.h"
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "tests/support/main_window_fixture.h"
#include "ui/calibration/adjust_page.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/spin_button.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qdx;
using qdx::test::child;

namespace {

// A main window at level 5 on a simulated U/E AMF module whose engine runs,
// started.
struct Window : test::SimWindow
{
    explicit Window(const QString &language)
        : SimWindow({.model = 1}, {.level = 5, .language = language})
    {
        start();
    }

    void showAdjustPage() { showPage(FrmMain::AdjustView); }

    QWidget *page() const { return w->adjustPage(); }
    template<typename T>
    T *control(const QString &name) const
    {
        return child<T>(page(), name);
    }
    QLineEdit *trueValue(int k) const { return control<QLineEdit>(QStringLiteral("TxtAdjDis(%1)").arg(k)); }
    QString measured(int k) const { return control<QLabel>(QStringLiteral("LblAdjDis(%1)").arg(k))->text(); }
    void click(const QString &name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    void type(int k, const QString &text) const
    {
        QLineEdit *field = trueValue(k);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    QStringList requests(int from = 0) { return test::requestTexts(controller(), from); }
    bool wrote(int reg)
    {
        for (const auto &r : controller().requestLog())
            if (r.function == 6 && r.start == reg)
                return true;
        return false;
    }
};

} // namespace

class TstAdjustPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("engineChannels");
        QTest::addColumn<QStringList>("buttons"); // Set, Set All, Default, Com State:
        QTest::newRow("English") << kEnglish << QStringList{"Mains Volt", "Gens Volt", "Load Current", "Engine"}
                                 << QStringList{"Water Temp", "Oil pressure", "Fuel level", "Battery Volt",
                                                "Charge Volt"}
                                 << QStringList{"Set", "Set All", "Default", "Com State:"};
        QTest::newRow("Chinese") << kChinese << QStringList{"市电电压", "发电电压", "负载电流", "发动机"}
                                 << QStringList{"水温", "油压", "液位", "电池电压", "充电机"}
                                 << QStringList{"设置", "设置全部", "设置默认", "通讯状态："};
    }

    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, engineChannels);
        QFETCH(QStringList, buttons);
        Window win(language);
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(win.control<QGroupBox>(QStringLiteral("Frame8(%1)").arg(g))->title(), groups[g]);
            QCOMPARE(win.control<QPushButton>(QStringLiteral("Command3(%1)").arg(g))->text(), buttons[1]);
            QCOMPARE(win.control<QPushButton>(QStringLiteral("Command4(%1)").arg(g))->text(), buttons[2]);
        }
        const QStringList phases{"Ua", "Ub", "Uc", "Ua", "Ub", "Uc", "Ia", "Ib", "Ic"};
        for (int k = 0; k < 14; ++k) {
            QCOMPARE(win.control<QLabel>(QStringLiteral("LblCaption(%1)").arg(k))->text(),
                     k < 9 ? phases[k] : engineChannels[k - 9]);
            QCOMPARE(win.control<QPushButton>(QStringLiteral("Command2(%1)").arg(k))->text(), buttons[0]);
            // Initial true values and spin ranges: volts and amperes, tenths for the engine.
            const QString initial = k < 9 ? "220" : (k < 12 ? "3000" : "276");
            QCOMPARE(win.trueValue(k)->text(), initial);
            auto *spin = win.control<SpinButton>(QStringLiteral("UDAdjDis(%1)").arg(k));
            QCOMPARE(spin->minimum(), k < 9 ? 100 : (k < 12 ? 1000 : 50));
            QCOMPARE(spin->maximum(), k < 9 ? 500 : (k < 12 ? 6000 : 400));
            QCOMPARE(spin->value(), initial.toInt());
            // The entry's unit stands beside it, the same in both languages.
            const QString unit = k < 6 ? "V" : (k < 9 ? "A" : (k < 12 ? "×0.1" : "0.1 V"));
            QCOMPARE(win.control<QLabel>(QStringLiteral("LblAdjUnit(%1)").arg(k))->text(), unit);
        }
        QCOMPARE(win.control<QLabel>("Label5")->text(), buttons[3]);
    }

    // The spin button steps the field, and the field is what the cycle computes with.
    void spinAndFieldFeedTheCycle()
    {
        Window win(kEnglish);
        auto *spin = win.control<SpinButton>("UDAdjDis(12)");
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QCOMPARE(win.trueValue(12)->text(), "277");
        QCOMPARE(win.w->calibration()->entry(12), "277");
        win.type(12, "24.4");
        QCOMPARE(win.w->calibration()->entry(12), "24.4");
    }

    // A level 5 user reads mains Ua on the page, types the reference meter's
    // value and presses "Set": the next tick writes the new coefficient and
    // closes, and the page then shows the true value.
    void calibrateAChannelThroughThePage()
    {
        Window win(kEnglish);
        QVERIFY(win.sim.isOpen());
        win.showAdjustPage();
        QVERIFY(win.w->adjustTimer()->isActive());
        // 230 V mains, read 0.9 % low until calibrated.
        QTRY_COMPARE_WITH_TIMEOUT(win.measured(0), "228", 3000);
        QTRY_VERIFY(win.control<Lamp>("ShpRxd")->isGreen());
        QCOMPARE(win.measured(12), "24.0");
        const int before = int(win.controller().requestLog().size());
        win.type(0, "230");
        win.click("Command2(0)");
        QCOMPARE(win.w->calibration()->Adjust_Cmd(), quint8(1));
        QTRY_COMPARE_WITH_TIMEOUT(win.controller().closingWriteCount(), 1, 3000);
        const QStringList sent = win.requests(before);
        const int write = int(sent.indexOf("0/6/84=1008"));
        QVERIFY2(write >= 2, qPrintable(sent.join(' ')));
        QCOMPARE(sent.mid(write - 2, 4), (QStringList{"1/3/0=52", "1/3/136=15", "0/6/84=1008", "0/6/154=0"}));
        QCOMPARE(win.controller().calibrationCoefficient(0), qint16(1008));
        QTRY_COMPARE_WITH_TIMEOUT(win.measured(0), "230", 3000);
        QVERIFY(win.presenter.shown.isEmpty());
        QCOMPARE(win.w->calibration()->Adjust_Cmd(), quint8(0));
        QCOMPARE(win.controller().closingWriteCount(), 1);
    }

    // An entry that is no number is refused with a message in the interface
    // language; nothing is written for it, and the command still closes.
    void refusedEntry()
    {
        Window win(kChinese);
        QVERIFY(win.sim.isOpen());
        win.showAdjustPage();
        win.type(3, "abc");
        win.click("Command2(3)");
        QTRY_COMPARE_WITH_TIMEOUT(win.presenter.shown.size(), 1, 3000);
        const Message &m = win.presenter.shown.first();
        QCOMPARE(m.id, "calibration-not-a-number");
        QCOMPARE(m.title, "警告");
        QCOMPARE(m.text, "发电电压 Ua：真实值“abc”不是数字，未写入。");
        QTRY_COMPARE_WITH_TIMEOUT(win.controller().closingWriteCount(), 1, 3000);
        QVERIFY(!win.wrote(87));
    }

    // The measured values of a silent controller stay but look stale, with the
    // time of the last good read beside the lamps; the next good read makes
    // them live again, in both languages.
    void staleMeasuredValues_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("English") << kEnglish << "last reading ";
        QTest::newRow("Chinese") << kChinese << "最后读数 ";
    }
    void staleMeasuredValues()
    {
        QFETCH(QString, language);
        QFETCH(QString, prefix);
        Window win(language);
        win.showAdjustPage();
        auto *value = win.control<QLabel>("LblAdjDis(0)");
        auto *age = win.control<QLabel>("AdjLastReading_Label");
        QTRY_COMPARE_WITH_TIMEOUT(win.measured(0), "228", 3000);
        QVERIFY(!age->isVisible());
        QVERIFY(value->foregroundRole() != QPalette::PlaceholderText);
        win.controller().setFaults(sim::Faults{}.setSilent());
        QTRY_VERIFY_WITH_TIMEOUT(age->isVisible(), 4000);
        QCOMPARE(win.measured(0), "228");
        QCOMPARE(value->foregroundRole(), QPalette::PlaceholderText);
        QVERIFY2(age->text().startsWith(prefix), qPrintable(age->text()));
        win.controller().clearFaults();
        QTRY_VERIFY_WITH_TIMEOUT(!age->isVisible(), 4000);
        QVERIFY(value->foregroundRole() != QPalette::PlaceholderText);
    }

    // A true value off by a factor of ten is refused as before, and the message
    // says what was probably meant, in the entry's unit.
    void tenfoldEntryIsNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << kEnglish
                                 << "The error margin is too big,Can't adjust!\n"
                                    "Engine Battery Volt: did you mean 241 (tenths of a volt)?";
        QTest::newRow("Chinese") << kChinese << "误差太大，不能整定！\n发动机 电池电压：是否应输入 241（单位：0.1 伏）？";
    }
    void tenfoldEntryIsNamed()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        Window win(language);
        QVERIFY(win.sim.isOpen());
        win.showAdjustPage();
        QTRY_COMPARE_WITH_TIMEOUT(win.measured(12), "24.0", 3000);
        win.type(12, "24.1");
        win.click("Command2(12)");
        QTRY_COMPARE_WITH_TIMEOUT(win.presenter.shown.size(), 1, 3000);
        QCOMPARE(win.presenter.shown.first().id, "calibration-margin");
        QCOMPARE(win.presenter.shown.first().text, text);
        QTRY_COMPARE_WITH_TIMEOUT(win.controller().closingWriteCount(), 1, 3000);
        QVERIFY(!win.wrote(96));
    }

    // "Default" pressed while the controller is silent waits; leaving the page
    // stops TmrAdjust and keeps the command, which the next visit carries out.
    void pendingCommandWaitsWhileThePageIsLeft()
    {
        Window win(kEnglish);
        QVERIFY(win.sim.isOpen());
        win.controller().setFaults(sim::Faults{}.setSilent());
        win.showAdjustPage();
        win.click("Command4(3)");
        CalibrationCycle *cycle = win.w->calibration();
        QCOMPARE(cycle->Adjust_Cmd(), quint8(53));
        // The user leaves for "Setup " while the tick waits for its first reply.
        bool left = false;
        QObject::connect(
            win.w->link(), &Link::transactionStarted, win.w.get(),
            [&] {
                if (!left && cycle->inTick()) {
                    left = true;
                    win.w->pages()->setCurrentIndex(FrmMain::SetupView);
                }
            },
            Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(left && !cycle->inTick(), 4000);
        QVERIFY(!win.w->adjustTimer()->isActive());
        QVERIFY(!win.control<Lamp>("ShpRxd")->isGreen());
        QVERIFY(!win.control<Lamp>("ShpTxd")->isGreen());
        QCOMPARE(cycle->Adjust_Cmd(), quint8(53));

        win.controller().clearFaults();
        win.showAdjustPage();
        QTRY_COMPARE_WITH_TIMEOUT(win.controller().closingWriteCount(), 1, 3000);
        QCOMPARE(cycle->Adjust_Cmd(), quint8(0));
        for (int k = 9; k <= 13; ++k)
            QCOMPARE(win.controller().calibrationCoefficient(k), qint16(k < 12 ? 0 : 1000));
        const QStringList sent = win.requests();
        QCOMPARE(sent.mid(sent.size() - 6),
                 (QStringList{"0/6/93=0", "0/6/94=0", "0/6/95=0", "0/6/96=1000", "0/6/97=1000", "0/6/154=0"}));
    }
};

QTEST_MAIN(TstAdjustPage)
#include "tst_adjust_page.moc"
