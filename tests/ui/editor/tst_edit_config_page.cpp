/*
 * Checks the configuration editor page against its model. Every control name in the model must
 * have a widget that shows the model's value, text, range and visibility. A loaded parameter image
 * must reach the widgets, and user actions must reach the model and its parameter values; these
 * include scroll bar steps, combo keys, clicks on check and radio buttons, up-down buttons and
 * typed fields. PageFixture binds an EditConfigPage to an EditorFixture for a module model and
 * shows it active, and leave() moves the focus away so a field's checks run. Further tests cover
 * the module type option, button signals, Chinese captions, typed slider values and an optional
 * screenshot dump.
 */
#include "tests/support/editor_fixture.h"

#include "tests/support/widget_lookup.h"
#include "ui/editor/edit_config_page.h"
#include "ui/editor/up_down_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace qdx;
using namespace qdx::test;

namespace {

// A page bound to a started model, shown offscreen.
struct PageFixture
{
    // Declared before page, so it is constructed first; page's initializer reads editor.model.
    EditorFixture editor;
    EditConfigPage page;

    explicit PageFixture(int moduleModel)
        : editor(moduleModel)
        , page(editor.model.get())
    {
        page.resize(1000, 700);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page)); // focus changes need an active window
    }
    EditorModel &m() { return editor.m(); }
    template<typename W>
    W *w(const QString &name)
    {
        return child<W>(&page, name);
    }
};

// Every widget of a control shows what the model holds.
void compareWidgetsWithModel(EditConfigPage &page, const EditorModel &m)
{
    // For each control name the model knows, finds the widget of that name and compares it
    // according to its type. Scroll bars are compared by value and range, labels and line edits by
    // text, combos by count, index and current entry, and check and radio buttons by checked state
    // and caption. Any other widget must be UpDownButtons or Frame10. A failed check returns from
    // this helper only, but the failure is still recorded for the calling test.
    for (const QString &name : m.controlNames()) {
        QWidget *w = page.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->isHidden(), !m.isVisible(name));
        if (auto *s = qobject_cast<QScrollBar *>(w)) {
            QCOMPARE(s->value(), m.value(name));
            QCOMPARE(s->minimum(), m.minimum(name));
            QCOMPARE(s->maximum(), m.maximum(name));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            QCOMPARE(l->text(), m.text(name));
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            QCOMPARE(e->text(), m.text(name));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            QCOMPARE(c->count(), int(m.entries(name).size()));
            QCOMPARE(c->currentIndex(), m.value(name));
            // An index of -1 means no entry is chosen, and at() would be out of range.
            if (c->currentIndex() >= 0)
                QCOMPARE(c->currentText(), m.entries(name).at(m.value(name)));
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            QCOMPARE(b->isChecked(), m.value(name) != 0);
            QCOMPARE(b->text(), m.text(name));
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            QCOMPARE(r->isChecked(), m.value(name) != 0);
            QCOMPARE(r->text(), m.text(name));
        } else {
            QVERIFY2(qobject_cast<UpDownButtons *>(w) || name == ctl::Frame10.toString(), qPrintable(name));
        }
    }
}

// Giving the field the focus first makes the later move a real focus-out, even if the field did
// not have the focus.
void leave(QWidget *field)
{
    // Moving the focus to another widget of the window leaves the field.
    field->setFocus(Qt::OtherFocusReason);
    // Lets the focus events arrive before the next focus move.
    QApplication::processEvents();
    // RuntimeSet_Command is on every page, as everyControlHasItsWidget checks.
    QWidget *other = field->window()->findChild<QPushButton *>(QStringLiteral("RuntimeSet_Command"));
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

} // namespace

class TestEditConfigPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function.
    void init() { failOnUnknownControls(); }
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    void everyControlHasItsWidget_data()
    {
        QTest::addColumn<int>("moduleModel");
        // The two module models, 0 and 1, under the row names the tests use.
        QTest::newRow("K") << 0;
        QTest::newRow("U/E") << 1;
    }
    void everyControlHasItsWidget()
    {
        QFETCH(int, moduleModel);
        PageFixture f(moduleModel);
        compareWidgetsWithModel(f.page, f.m());
        // Names are unique on the page, so that scripts can find each control.
        QSet<QString> names;
        for (QWidget *w : f.page.findChildren<QWidget *>()) {
            // Skips widgets without a name, Qt's internal qt_ children and the tab bars' own
            // children.
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
                || qobject_cast<QTabBar *>(w->parentWidget()))
                continue; // the tab bars' own scroll buttons
            QVERIFY2(!names.contains(w->objectName()), qPrintable(w->objectName()));
            names.insert(w->objectName());
        }
        for (const char *button : {"TemFuelCurve_Command", "OPCurve_Command", "Analog1_Command", "RuntimeSet_Command",
                                   "RunNumSet_Command", "RunEnergySet_Command"})
            QVERIFY2(names.contains(QLatin1String(button)), button);
        // Seven sub-pages. The seventh tab, and Frame10, depend on the module model.
        QCOMPARE(f.page.subPages()->count(), 7);
        QCOMPARE(f.page.subPages()->isTabVisible(6), moduleModel == 1);
        QCOMPARE(f.w<QWidget>(ctl::Frame10)->isHidden(), moduleModel == 0);
    }

    void aLoadedConfigurationReachesTheWidgets()
    {
        PageFixture f(1);
        // Starts from the default image for model 1 and overrides parameters by index.
        // EditConfig_Value must accept the image before the widgets are compared.
        ParameterImage image = defaultImage(1);
        image.setValue(2, 500);
        image.setValue(8, 15);
        image.setValue(47, 400);
        image.setValue(48, 110);
        image.setValue(52, 6);
        image.setValue(71, 42);
        image.setValue(72, 7);
        image.setValue(74, 4);
        image.setValue(70, 1);
        image.setValue(99, 11);
        QVERIFY(f.m().EditConfig_Value(image));
        compareWidgetsWithModel(f.page, f.m());
        // Parameter 2 reaches the scroll bar unchanged.
        QCOMPARE(f.w<QScrollBar>(ctl::Mains_LV_HScroll)->value(), 500);
        // 110% of 400 gives the 440.0A shown beside the percentage.
        QCOMPARE(f.w<QLabel>(ctl::OICurrent_Trip_Label)->text(), QStringLiteral("110%    440.0A"));
        QCOMPARE(f.w<QComboBox>(ctl::Edit_Out_Combo(0))->currentText(), QStringLiteral("Reserve"));
        QVERIFY(f.w<QRadioButton>(ctl::Module_Option(0))->isChecked());
        QVERIFY(f.w<QRadioButton>(ctl::Option2)->isChecked());
        // A hidden scroll bar still holds its loaded value, since compareWidgetsWithModel checked
        // every widget, hidden or not.
        QVERIFY(f.w<QScrollBar>(ctl::Mains_LV_HScroll)->isHidden());
        QVERIFY(!f.w<QScrollBar>(ctl::Gen_OPDis)->isHidden());
        QVERIFY(f.w<QScrollBar>(ctl::Gen_MagDis)->isHidden());
        QCOMPARE(f.w<QLabel>(ctl::Soft_ADDR_Label(0))->text(), QStringLiteral("42"));
    }

    void userChangesReachTheModel()
    {
        PageFixture f(0);
        auto *bar = f.w<QScrollBar>(ctl::Gens_LF_HScroll);
        // One page step takes the frequency scroll bar to 550, which its caption shows as 55.0Hz.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(f.m().value(ctl::Gens_LF_HScroll), 550);
        QCOMPARE(f.w<QLabel>(ctl::Gens_LF_Label)->text(), QStringLiteral("55.0Hz"));

        auto *combo = f.w<QComboBox>(ctl::Edit_DIn_Combo(3));
        combo->setFocus();
        // One Down key in the focused combo sets its value to 12 and writes parameter 64.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(f.m().value(ctl::Edit_DIn_Combo(3)), 12);
        QCOMPARE(f.m().parameterValue(64), std::optional<quint16>(12));

        f.w<QCheckBox>(ctl::Check2)->click();
        QCOMPARE(f.m().parameterValue(69), std::optional<quint16>(1));

        f.w<QRadioButton>(ctl::Option3)->click();
        QCOMPARE(f.m().parameterValue(70), std::optional<quint16>(2));
        QVERIFY(!f.w<QRadioButton>(ctl::Option1)->isChecked());

        // Clicking the up button raises the Generator field to 6 and writes parameter 21.
        f.w<UpDownButtons>(ctl::UpDown1)->upButton()->click();
        QCOMPARE(f.w<QLineEdit>(ctl::Generator)->text(), QStringLiteral("6"));
        QCOMPARE(f.m().parameterValue(21), std::optional<quint16>(6));

        // Both address sliders share editor.address, so moving one moves the other.
        f.w<QScrollBar>(ctl::Soft_Addr_HScroll(0))->setValue(7);
        QCOMPARE(f.editor.address.value(), 7);
        QCOMPARE(f.w<QScrollBar>(ctl::Soft_Addr_HScroll(1))->value(), 7);
    }

    void typedFieldsAreCheckedWhenLeft()
    {
        PageFixture f(0);
        auto *field = f.w<QLineEdit>(ctl::StartNum_Text);
        field->setFocus();
        field->selectAll();
        // The typed text reaches the model at once, before any check.
        QTest::keyClicks(field, "12");
        QCOMPARE(f.m().text(ctl::StartNum_Text), QStringLiteral("12"));
        // Only leaving the field runs its check, which turns 12 into 9 and writes parameter 8.
        leave(field);
        QCOMPARE(field->text(), QStringLiteral("9"));
        QCOMPARE(f.m().parameterValue(8), std::optional<quint16>(9));

        auto *ct = f.w<QLineEdit>(ctl::CT_Prinary_Text);
        ct->setFocus();
        ct->selectAll();
        QTest::keyClicks(ct, "400");
        leave(ct);
        auto *full = f.w<QLineEdit>(ctl::Gen_FullLoad_Text);
        full->setFocus();
        full->selectAll();
        QTest::keyClicks(full, "450");
        // A full load of 450 is brought down to the 400 typed as the CT primary.
        leave(full);
        QCOMPARE(full->text(), QStringLiteral("400"));
        // The full load spin changed: the overcurrent caption is red.
        QCOMPARE(f.w<QLabel>(ctl::OICurrent_Trip_Label)->palette().color(QPalette::WindowText), QColor(Qt::red));
        // One step down gives 119% of 400, which is 476.0A, and the caption loses its red.
        f.w<QScrollBar>(ctl::OICurrent_Trip)->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(f.w<QLabel>(ctl::OICurrent_Trip_Label)->text(), QStringLiteral("119%    476.0A"));
        QVERIFY(f.w<QLabel>(ctl::OICurrent_Trip_Label)->palette().color(QPalette::WindowText) != QColor(Qt::red));

        // A field focused when values are collected without a focus change.
        full->setFocus();
        full->selectAll();
        QTest::keyClicks(full, "2");
        // commitFocusedField runs the focused field's checks without moving the focus, turning the
        // typed 2 into 5.
        f.page.commitFocusedField();
        QCOMPARE(full->text(), QStringLiteral("5"));
    }

    void counterFieldsTakeDigitsOnly()
    {
        PageFixture f(1);
        // The run counters are on sub-page 5.
        f.page.subPages()->setCurrentIndex(5);
        auto *minutes = f.w<QLineEdit>(ctl::RunText(1));
        minutes->setFocus();
        minutes->selectAll();
        // Only digits get in, so "7a.5" becomes 75, and the field then shows 59.
        QTest::keyClicks(minutes, "7a.5");
        QCOMPARE(minutes->text(), QStringLiteral("59"));
        auto *hours = f.w<QLineEdit>(ctl::RunText(5));
        hours->setFocus();
        hours->selectAll();
        // The letter and the minus sign are dropped, which leaves 120.
        QTest::keyClicks(hours, "x12-0");
        QCOMPARE(hours->text(), QStringLiteral("120"));
        QTest::keyClick(hours, Qt::Key_Backspace);
        QCOMPARE(hours->text(), QStringLiteral("12"));
        // After Backspace the value 12 reaches parameter 50.
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(12));
        // Ctrl+V does not paste, so the text stays 12.
        QTest::keyClick(hours, Qt::Key_V, Qt::ControlModifier); // no paste
        QCOMPARE(hours->text(), QStringLiteral("12"));
    }

    void crankBoxesKeepFrequencyOrPickup()
    {
        PageFixture f(0);
        // Clicking the first box leaves pickup as the only crank check, which hides the frequency
        // slider and its caption.
        f.w<QCheckBox>(ctl::hide_Check(0))->click(); // pickup alone
        QVERIFY(f.w<QScrollBar>(ctl::Gen_FDis)->isHidden());
        QVERIFY(f.w<QLabel>(ctl::Label2(69))->isHidden());
        auto *pickup = f.w<QCheckBox>(ctl::hide_Check(1));
        pickup->click();
        QVERIFY(pickup->isChecked());
        QVERIFY(!f.w<QScrollBar>(ctl::Gen_MagDis)->isHidden());
        f.w<QCheckBox>(ctl::hide_Check(2))->click();
        QVERIFY(!f.w<QScrollBar>(ctl::Gen_OPDis)->isHidden());
        QVERIFY(!f.w<QLabel>(ctl::Gen_OPDis_label)->isHidden());
        // With all three boxes handled, parameter 74 holds 3.
        QCOMPARE(f.m().parameterValue(74), std::optional<quint16>(3));
    }

    void moduleTypeOptionChangesTheView()
    {
        PageFixture f(0);
        QSignalSpy label(&f.m(), &EditorModel::moduleLabelChanged);
        // Relay 1 is set to entry 6 before the type changes, so the relabelling of that entry can
        // be seen.
        f.m().setValue(ctl::Edit_Out_Combo(1), 6);
        f.w<QRadioButton>(ctl::Module_Option(0))->click();
        // Clicking the first module type emits moduleLabelChanged once, with the new caption.
        QCOMPARE(label.count(), 1);
        QCOMPARE(label.at(0).at(0).toString(), QStringLiteral("Auto Start Module"));
        // These mains-side widgets, including one slider's minimum caption, must all hide for the
        // first module type.
        const QStringList mainsSide = {ctl::Start_Timers_HScroll(0), ctl::Start_Timer_Label(1), ctl::Start_Timers(1),
                                       ctl::Mains_OV_HScroll,        ctl::Hard_Threshold_Label(0), ctl::ADJ_Label(8),
                                       EditorModel::minCaptionName(ctl::Mains_LV_HScroll)};
        for (const QString &name : mainsSide)
            QVERIFY2(f.w<QWidget>(name)->isHidden(), qPrintable(name));
        auto *relay = f.w<QComboBox>(ctl::Edit_Out_Combo(1));
        QCOMPARE(relay->currentIndex(), 6);
        QCOMPARE(relay->currentText(), QStringLiteral("Reserve"));
        f.w<QRadioButton>(ctl::Module_Option(1))->click();
        // The same index 6 is relabelled when the second module type is chosen, and the mains
        // widgets come back.
        QCOMPARE(relay->currentText(), QStringLiteral("Mains closed"));
        QVERIFY(!f.w<QWidget>(ctl::Mains_OV_HScroll)->isHidden());
    }

    void anAddressFromElsewhereMovesTheSliders()
    {
        PageFixture f(0);
        // An address set on the shared value, not through a slider, moves both sliders and the
        // caption.
        f.editor.address.setValue(77);
        QCOMPARE(f.w<QScrollBar>(ctl::Soft_Addr_HScroll(0))->value(), 77);
        QCOMPARE(f.w<QScrollBar>(ctl::Soft_Addr_HScroll(1))->value(), 77);
        QCOMPARE(f.w<QLabel>(ctl::Soft_ADDR_Label(1))->text(), QStringLiteral("77"));
    }

    void buttonsAnnounceTheirClicks()
    {
        PageFixture f(1);
        // Pairs each button name with the page signal that a click must emit exactly once.
        const struct
        {
            const char *button;
            void (EditConfigPage::*signal)();
        } buttons[] = {
            {"TemFuelCurve_Command", &EditConfigPage::temperatureCurveRequested},
            {"OPCurve_Command", &EditConfigPage::oilPressureCurveRequested},
            {"Analog1_Command", &EditConfigPage::fuelLevelCurveRequested},
            {"RuntimeSet_Command", &EditConfigPage::runtimeSetRequested},
            {"RunNumSet_Command", &EditConfigPage::startsSetRequested},
            {"RunEnergySet_Command", &EditConfigPage::energySetRequested},
        };
        for (const auto &b : buttons) {
            QSignalSpy spy(&f.page, b.signal);
            f.w<QPushButton>(b.button)->click();
            QCOMPARE(spy.count(), 1);
        }
        // The temperature button's tooltip text differs from the other two.
        QCOMPARE(f.w<QPushButton>("TemFuelCurve_Command")->toolTip(), QStringLiteral("Loop Curve"));
        QCOMPARE(f.w<QPushButton>("OPCurve_Command")->toolTip(), QStringLiteral("Look Curve"));
        QCOMPARE(f.w<QPushButton>("Analog1_Command")->toolTip(), QStringLiteral("Look Curve"));
    }

    void chineseTexts()
    {
        QVERIFY(applyInterfaceLanguage(kChinese));
        PageFixture f(1);
        // The tab texts keep their padding spaces and must match exactly.
        const QStringList tabs{"  模块  ", "  杂项  ", "  输入/输出　", "  定时器  ", "  阈值  ", "  发电机运行  ", "  维护  "};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(f.page.subPages()->tabText(i), tabs.at(i));
        for (const char *button : {"TemFuelCurve_Command", "OPCurve_Command", "Analog1_Command"})
            QCOMPARE(f.w<QPushButton>(button)->toolTip(), QStringLiteral("查看曲线"));
        // Pairs widget names with their expected Chinese caption.
        const struct
        {
            ControlName name;
            const char *text;
        } captions[] = {
            {"Frame2(101)", "模块地址"},       {"Frame3", "模块类型"},         {"Frame9", "上电模式选择"},
            {"Frame1", "起动成功条件选择"},    {"Frame2(39)", "发电机电流"},   {"Frame2(2)", "机组选项"},
            {"Frame2(0)", "语言"},             {"Frame2(3)", "交流选项"},       {"Frame2(5)", "起动选项"},
            {"Frame2(16)", "开关量输入"},      {"Frame2(18)", "模块继电器输出"}, {"Frame201(91)", "发电机运行时间"},
            {"Frame2(92)", "设置发电机运行时间"}, {"Frame2(94)", "当前模块"},   {"Frame201(48)", "发电机电能"},
            {"Frame2(108)", "设置发电机电能"}, {"Frame2(102)", "起动次数"},     {"Frame2(95)", "设置起动次数"},
            {"Frame201(0)", "维护"},           {"Label2(3)", "温度传感器开路动作"}, {"Label2(11)", "油压传感器开路动作"},
            {ctl::Module_Option(0), "自起动模块"}, {ctl::Module_Option(1), "带检测市电模块"}, {ctl::Option1, "停机模式"},
            {"RuntimeSet_Command", "设置"},    {"Label266", "当保养动作类型设置为“无效”时保养复位。"},
        };
        for (const auto &c : captions) {
            QWidget *w = f.w<QWidget>(c.name);
            QString text;
            // A group box shows its caption as its title; labels and buttons show it as their
            // text.
            if (auto *g = qobject_cast<QGroupBox *>(w))
                text = g->title();
            else if (auto *l = qobject_cast<QLabel *>(w))
                text = l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                text = b->text();
            // The char literals hold UTF-8 bytes, so they are converted with fromUtf8 before
            // comparing.
            QCOMPARE(text, QString::fromUtf8(c.text));
        }
        const QStringList inner{"  模拟量输入", "  开关量输入", "  开关量输出"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.w<QTabWidget>("SSTab3")->tabText(i), inner.at(i));
        QCOMPARE(f.w<QTabWidget>("SSTab6")->tabText(1), QStringLiteral("  带载/停机定时器"));
        QCOMPARE(f.w<QTabWidget>("SSTab4")->tabText(0), QStringLiteral("  阈值1"));
        QCOMPARE(f.w<QComboBox>(ctl::Edit_OilIn_Combo)->itemText(6), QStringLiteral("DATCON(10Bar电阻型)"));
    }

    // Not a check: with QDX_SCREENSHOTS=<folder>, saves every sub-page and inner
    // tab in both languages and both models for a look by eye.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("QDX_SCREENSHOTS");
        // Without the variable this test is skipped and makes no checks.
        if (folder.isEmpty())
            QSKIP("QDX_SCREENSHOTS not set");
        QDir().mkpath(folder);
        for (const QString &language : {kEnglish, kChinese}) {
            applyInterfaceLanguage(language);
            for (int mm : {0, 1}) {
                PageFixture f(mm);
                f.page.resize(900, 560);
                QApplication::processEvents();
                for (int i = 0; i < 7; ++i) {
                    // Hidden tabs are skipped, so model 0 saves one page fewer.
                    if (!f.page.subPages()->isTabVisible(i))
                        continue;
                    f.page.subPages()->setCurrentIndex(i);
                    QTabWidget *inner = f.page.subPages()->widget(i)->findChild<QTabWidget *>();
                    // A sub-page without an inner tab widget gets a single shot with t at 0.
                    const int count = inner ? inner->count() : 1;
                    for (int t = 0; t < count; ++t) {
                        if (inner)
                            inner->setCurrentIndex(t);
                        QApplication::processEvents();
                        // Names each file by language, K or UE, sub-page and inner tab, so no two
                        // shots share a name.
                        const QString file = QStringLiteral("%1/%2-%3-page%4-%5.png")
                                                 .arg(folder, language, mm ? QStringLiteral("UE") : QStringLiteral("K"))
                                                 .arg(i)
                                                 .arg(t);
                        QVERIFY(f.page.grab().save(file));
                    }
                }
            }
        }
    }

    // A slider's value can be typed in place of its caption: a double-click on
    // the caption or Enter on the scroll bar opens the field; Enter sets the
    // value, Escape leaves it, leaving the field takes what it holds, and a
    // refused text stays with its reason.
    void typingASliderValue()
    {
        PageFixture f(0);
        // The model holds tenths, so the stored 100 is shown as 10.0 in the field.
        const QString slider = ctl::Load_Timers_HScroll(5); // tenths of seconds, 0..20.0s
        // Opens the sub-page and inner tab that hold this slider.
        f.page.subPages()->setCurrentIndex(3);
        f.w<QTabWidget>(QStringLiteral("SSTab6"))->setCurrentIndex(1);
        auto *caption = f.w<QLabel>(EditorModel::valueCaptionName(slider));
        auto *bar = f.w<QScrollBar>(slider);
        QVERIFY(!caption->toolTip().isEmpty());
        QCOMPARE(f.m().value(slider), 100);

        // A double-click on the caption opens an entry named after the slider, filled with the
        // current value and given the focus.
        QTest::mouseDClick(caption, Qt::LeftButton);
        QPointer<ValueEntry> entry = f.page.valueEntry();
        QVERIFY(entry);
        QCOMPARE(entry->objectName(), slider + "_Entry");
        QCOMPARE(entry->text(), QStringLiteral("10.0"));
        QTRY_VERIFY(entry->hasFocus());
        entry->selectAll();
        // 1.55 is not a whole number of 0.1 steps, so Enter leaves the entry open with the reason
        // in its tooltip, and the model keeps 100.
        QTest::keyClicks(entry, QStringLiteral("1.55"));
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(entry && entry->isVisible());
        QCOMPARE(entry->toolTip(), QStringLiteral("1.55 goes in steps of 0.1. Type a value from 0.0 to 20.0 s."));
        QCOMPARE(f.m().value(slider), 100);
        entry->selectAll();
        // 1.5 is 15 tenths, which reaches the model, the bar and the caption. The entry then goes
        // away and the focus returns to the bar.
        QTest::keyClicks(entry, QStringLiteral("1.5"));
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(f.m().value(slider), 15);
        QCOMPARE(bar->value(), 15);
        QCOMPARE(caption->text(), QStringLiteral("1.5s"));
        QTRY_VERIFY(!entry);
        QVERIFY(bar->hasFocus());

        // Enter on the scroll bar; Escape leaves the value as it was.
        QTest::keyClick(bar, Qt::Key_Return);
        entry = f.page.valueEntry();
        QVERIFY(entry);
        QTest::keyClicks(entry, QStringLiteral("7"));
        QTest::keyClick(entry, Qt::Key_Escape);
        QTRY_VERIFY(!entry);
        QCOMPARE(f.m().value(slider), 15);

        // Leaving the field takes a value that fits, and drops one that does not.
        for (const auto &[typed, value] : {std::pair{"3", 30}, std::pair{"99", 30}}) {
            QTest::mouseDClick(caption, Qt::LeftButton);
            entry = f.page.valueEntry();
            QVERIFY(entry);
            entry->selectAll();
            QTest::keyClicks(entry, QString::fromLatin1(typed));
            f.w<QScrollBar>(ctl::Load_Timers_HScroll(6))->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(!entry);
            QCOMPARE(f.m().value(slider), value);
        }

        // A caption that is hidden opens nothing.
        QVERIFY(!f.m().isVisible(EditorModel::valueCaptionName(ctl::Gen_OPDis)));
        // Opening directly for a slider whose caption is hidden leaves no entry.
        f.page.openValueEntry(ctl::Gen_OPDis);
        QVERIFY(!f.page.valueEntry());
    }
};

// Creates the application object and runs the private slots; the moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_MAIN(TestEditConfigPage)
#include "tst_edit_config_page.moc"
