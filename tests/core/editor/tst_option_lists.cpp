/*
 * Checks the option lists EditorModel fills into its combo boxes, in English and in Chinese and
 * for module models 0 and 1: the entries of each list, in code order, and the code each list
 * starts at. Further tests cover the entries and labels that change with the module type, the
 * codes chosen by filling alone before any defaults are applied, and some translated captions.
 * Each test applies its language before it builds the fixture. cleanup restores English after
 * every test, so a Chinese test, even a failed one, does not leave later tests in Chinese.
 */
#include "tests/support/editor_fixture.h"

#include "core/editor/option_lists.h"

#include <QTest>

using namespace qdx;
using namespace qdx::test;

// Each list as the controller's codes fix it, in the order of its codes.
class TestOptionLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and data row, as in the controls test.
    void init() { failOnUnknownControls(); }
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    // Each row gives a language, a module model, a combo box, its full entry list and the code it
    // holds once the fixture is built.
    void listsInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selection");

        // Model 0 offers three AC systems and model 1 adds a fourth.
        QTest::newRow("AC system K") << kEnglish << 0 << ctl::Edit_Misc_ACsys_Combo
            << QStringList{"3 phase,4 wire", "2 phase,3 wire", "Single phase,2 wire"} << 0;
        QTest::newRow("AC system U/E zh") << kChinese << 1 << ctl::Edit_Misc_ACsys_Combo
            << QStringList{"3相4线", "2相3线", "单相2线", "3相3线"} << 0;
        // The module language list has five entries on model 0 and eight on model 1; both start at
        // code 1.
        QTest::newRow("module language K") << kEnglish << 0 << ctl::CmbModuleLanguage
            << QStringList{"English", "Chinese", "Spanish", "Russian", "Portuguese"} << 1;
        QTest::newRow("module language U/E") << kEnglish << 1 << ctl::CmbModuleLanguage
            << QStringList{"English", "Chinese", "Spanish", "Russian", "Portuguese", "Turkey", "Polish", "French"} << 1;
        QTest::newRow("module language U/E zh") << kChinese << 1 << ctl::CmbModuleLanguage
            << QStringList{"英语", "简体中文", "西班牙文", "俄文", "葡萄牙", "土耳其", "波兰语", "法语"} << 1;
        // Temperature and oil senders share one layout of ten codes, with code 8 chosen; only the
        // oil list's code 6 entry differs in Chinese.
        QTest::newRow("temperature senders") << kEnglish << 0 << ctl::Edit_TemIn_Combo
            << QStringList{"Not used", "User defined resistive type", "VDO", "KVH", "KVD", "CURTIS", "DATCON",
                           "VOLVO-EC", "KVX", "Reserved"} << 8;
        QTest::newRow("temperature senders zh") << kChinese << 0 << ctl::Edit_TemIn_Combo
            << QStringList{"不使用", "自定义电阻型", "VDO", "KVH", "KVD", "CURTIS", "DATCON", "VOLVO-EC", "KVX", "保留"} << 8;
        QTest::newRow("oil senders zh") << kChinese << 0 << ctl::Edit_OilIn_Combo
            << QStringList{"不使用", "自定义电阻型", "VDO", "KVH", "KVD", "CURTIS", "DATCON(10Bar电阻型)",
                           "VOLVO-EC", "KVX", "保留"} << 8;
        // The defaults that follow the lists make the fuel sender code 3.
        QTest::newRow("fuel senders") << kEnglish << 0 << ctl::Edit_BA1In_Combo
            << QStringList{"Not used", "User defined resistive type", "KVH", "KVD", "Reserved", "Reserved"} << 3;
        QTest::newRow("fuel senders zh") << kChinese << 1 << ctl::Edit_BA1In_Combo
            << QStringList{"不使用", "自定义电阻型", "KVH", "KVD", "保留", "保留"} << 3;
        QTest::newRow("sensor fault actions zh") << kChinese << 1 << ctl::Combo2(1)
            << QStringList{"指示", "警告", "停机"} << 1;
        QTest::newRow("input activation zh") << kChinese << 0 << ctl::Combo1(4) << QStringList{"闭合有效", "断开有效"} << 0;
        QTest::newRow("maintenance actions") << kEnglish << 1 << ctl::Combo3 << QStringList{"Not used", "Warn", "Shutdown"} << 0;
        QTest::newRow("maintenance actions zh") << kChinese << 1 << ctl::Combo3 << QStringList{"无效", "警告", "停机"} << 0;

        // The 17 input entries shared by every input; code 7 and code 16 vary with the input
        // number and the model, as the copies below show.
        const QStringList inputsEn{"Not used", "High Temperature input", "Low oil pressure warning input",
                                   "Auxiliary warning", "Auxiliary shutdown", "High Temperature stop input",
                                   "Generator breaker open", "Mains closed input", "Inhibit high temperature stop",
                                   "Inhibit low oil pressure stop", "Remote start", "Fuel level warn",
                                   "Coolant level warn", "Fuel level shutdown", "Coolant level shutdown",
                                   "Inhibit start auto", "Panel Lock"};
        QTest::newRow("input 1 K AMF") << kEnglish << 0 << ctl::Edit_DIn_Combo(0) << inputsEn << 1;
        // On model 1 input 3 replaces code 7 with "Mains breaker open" and code 16 with "Remote
        // control mode".
        QStringList input3 = inputsEn;
        input3[7] = "Mains breaker open";
        input3[16] = "Remote control mode";
        QTest::newRow("input 3 U/E") << kEnglish << 1 << ctl::Edit_DIn_Combo(2) << input3 << 10;
        QTest::newRow("input 2 U/E zh") << kChinese << 1 << ctl::Edit_DIn_Combo(1)
            << QStringList{"未使用", "温度高报警输入", "油压低报警输入", "外部告警输入", "外部停机输入",
                           "温度过高时散热停机", "发电合闸状态输入", "市电合闸状态输入", "温度高停机禁止",
                           "油压低停机禁止", "远端开机输入", "燃油位低警告输入", "冷却液位低警告输入",
                           "燃油位低停机输入", "冷却液位低停机输入", "自动开机禁止", "远程控制模式"} << 2;
        QTest::newRow("input 5 K zh") << kChinese << 0 << ctl::Edit_DIn_Combo(4)
            << QStringList{"未使用", "温度高报警输入", "油压低报警输入", "外部告警输入", "外部停机输入",
                           "温度过高时散热停机", "发电合闸状态输入", "市电合闸状态输入", "温度高停机禁止",
                           "油压低停机禁止", "远端开机输入", "燃油位低警告输入", "冷却液位低警告输入",
                           "燃油位低停机输入", "冷却液位低停机输入", "自动开机禁止", "面板按键禁止"} << 12;
        // Relay lists have 18 codes, the last three reserved.
        QTest::newRow("relay 1") << kEnglish << 0 << ctl::Edit_Out_Combo(0)
            << QStringList{"Not used", "Common alarm", "Energized to stop", "Idle control", "Preheat control",
                           "Close Generator", "Mains closed", "Open ATS", "Raise speed enegised",
                           "Drop speed enegised", "Generator run output", "Fuel pump control", "High speed control",
                           "In auto mode", "Shutdown alarm", "Reserve", "Reserve", "Reserve"} << 2;
        QTest::newRow("relay 4 zh") << kChinese << 1 << ctl::Edit_Out_Combo(3)
            << QStringList{"未使用", "公共报警输出", "得电停机控制", "怠速控制", "预热控制", "发电合闸", "市电合闸",
                           "分闸", "升速控制", "降速控制", "机组运行输出", "燃油泵控制", "高速控制",
                           "系统在自动模式", "停机报警输出", "保留", "保留", "保留"} << 6;
    }
    void listsInBothLanguages()
    {
        QFETCH(QString, language);
        QFETCH(int, moduleModel);
        QFETCH(QString, control);
        QFETCH(QStringList, entries);
        QFETCH(int, selection);
        // The language is applied before the fixture is built; applyInterfaceLanguage must report
        // success.
        QVERIFY(applyInterfaceLanguage(language));
        EditorFixture f(moduleModel);
        QCOMPARE(f.m().entries(control), entries);
        QCOMPARE(f.m().value(control), selection);
    }

    void fillingSelectsTheInitialCodes()
    {
        // Before the defaults, the fuel level sender is "Not used".
        EditorFixture f(0, false);
        // The fixture was built without lists, so this shows what filling alone selects: fuel
        // sender 0 before the defaults make it 3, and relay 4 at code 6.
        f.m().fillOptionLists();
        QCOMPARE(f.m().value(ctl::Edit_BA1In_Combo), 0);
        QCOMPARE(f.m().value(ctl::Edit_Out_Combo(3)), 6);
        // Straight after filling, code 6 reads "Close mains"; after the defaults and a module type
        // it reads "Mains closed" or "Reserve".
        QCOMPARE(f.m().entries(ctl::Edit_Out_Combo(3)).at(6), QStringLiteral("Close mains"));
        QCOMPARE(f.m().value(ctl::Combo2(0)), 1);
    }

    // Type 1 is AMF and type 0 auto start; each row gives the code 6 relay entry, the code 7 input
    // entry and the module label expected for that type.
    void moduleTypeEntriesInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("relay");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("label");
        QTest::newRow("AMF") << kEnglish << 1 << "Mains closed" << "Mains closed input" << "AMF Module";
        QTest::newRow("auto start") << kEnglish << 0 << "Reserve" << "Reserve" << "Auto Start Module";
        QTest::newRow("AMF zh") << kChinese << 1 << "市电合闸" << "市电合闸状态输入" << "带检测市电模块";
        QTest::newRow("auto start zh") << kChinese << 0 << "保留" << "保留" << "自起动模块";
    }
    void moduleTypeEntriesInBothLanguages()
    {
        QFETCH(QString, language);
        QFETCH(int, type);
        QFETCH(QString, relay);
        QFETCH(QString, input);
        QFETCH(QString, label);
        QVERIFY(applyInterfaceLanguage(language));
        EditorFixture f(1);
        f.m().setValue(ctl::Edit_DIn_Combo(0), 7);
        // Selecting the other type first makes the second selection a real change in every row.
        f.m().selectModuleType(1 - type);
        f.m().selectModuleType(type);
        // All four relay lists take the same code 6 entry.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.m().entries(QStringLiteral("Edit_Out_Combo(%1)").arg(i)).at(6), relay);
        QCOMPARE(f.m().entries(ctl::Edit_DIn_Combo(0)).at(7), input);
        QCOMPARE(f.m().entries(ctl::Edit_DIn_Combo(1)).at(7), input);
        // Input 5's code 7 does not follow the module type: it keeps the same entry for both
        // types.
        QCOMPARE(f.m().entries(ctl::Edit_DIn_Combo(4)).at(7), language == kChinese ? QStringLiteral("市电合闸状态输入")
                                                                                : QStringLiteral("Mains breaker open"));
        // The input code 7 set before the type changes survives both changes.
        QCOMPARE(f.m().value(ctl::Edit_DIn_Combo(0)), 7);
        QCOMPARE(f.m().moduleLabel(), label);
        // Each option's caption is the module label of its type.
        QCOMPARE(f.m().text(QStringLiteral("Module_Option(%1)").arg(type)), label);
        // The module type text itself is never translated.
        QCOMPARE(f.m().moduleType().text(), type == 1 ? QStringLiteral("AMF Module") : QStringLiteral("Auto Start Module"));
    }

    void chineseCaptionsOfTheControls()
    {
        QVERIFY(applyInterfaceLanguage(kChinese));
        EditorFixture f(1);
        QCOMPARE(f.m().text(ctl::Option1), QStringLiteral("停机模式"));
        QCOMPARE(f.m().text(ctl::Option2), QStringLiteral("手动模式"));
        QCOMPARE(f.m().text(ctl::Option3), QStringLiteral("自动模式"));
        QCOMPARE(f.m().text(ctl::Start_Timer_Label(0)), QStringLiteral("市电正常延时"));
        QCOMPARE(f.m().text(ctl::Hard_Threshold_Label(15)), QStringLiteral("高温"));
        QCOMPARE(f.m().text(ctl::Label2(21)), QStringLiteral("当前"));
        // Value captions keep their units in both languages.
        QCOMPARE(f.m().text(ctl::High_Water_Label), QStringLiteral("98°C/208°F"));
    }
};

QTEST_GUILESS_MAIN(TestOptionLists)
#include "tst_option_lists.moc"
