#include "tests/core/editor/editor_fixture.h"

#include "core/link/link.h"

#include <QSignalSpy>
#include <QTest>

using namespace qdx;
using namespace qdx::test;

class TestEditorControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyInterfaceLanguage(kEnglish); }

    // ------------------------------------------------------------------ captions
    void valueCaptions_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("temperature 80") << "High_Water_HScroll" << 80 << "High_Water_Label" << "80°C/176°F";
        QTest::newRow("temperature 139 cut") << "High_Water_HScroll" << 139 << "High_Water_Label" << "139°C/282°F";
        QTest::newRow("temperature 140") << "High_Water_HScroll" << 140 << "High_Water_Label" << "140°C/284°F";
        QTest::newRow("pressure 0") << "Low_Oil_Hscroll" << 0 << "Low_Oil_Label" << "0KPa/0.0PSI";
        QTest::newRow("pressure 400") << "Low_Oil_Hscroll" << 400 << "Low_Oil_Label" << "400KPa/58.0PSI";
        QTest::newRow("pressure 90 half up") << "Low_Oil_Hscroll" << 90 << "Low_Oil_Label" << "90KPa/13.1PSI";
        QTest::newRow("tenths of seconds 999") << "Load_Timers_HScroll(8)" << 999 << "Load_Timers(8)" << "99.9s";
        QTest::newRow("tenths of seconds 0") << "Load_Timers_HScroll(5)" << 0 << "Load_Timers(5)" << "0.0s";
        QTest::newRow("seconds 1296") << "Load_Timers_HScroll(7)" << 1296 << "Load_Timers(7)" << "1296s";
        QTest::newRow("seconds 10") << "Start_Timers_HScroll(0)" << 10 << "Start_Timers(0)" << "10s";
        QTest::newRow("input delay") << "Analog_Timers_HScroll(4)" << 7 << "Analog_Delay(4)" << "0.7s";
        QTest::newRow("volts") << "Mains_LV_HScroll" << 184 << "Mains_LV_Label" << "184V";
        QTest::newRow("tenths of volts") << "Bat_LV_HScroll" << 80 << "Bat_LV_Label" << "8.0V";
        QTest::newRow("tenths of hertz") << "Gens_LF_HScroll" << 450 << "Gens_LF_Label" << "45.0Hz";
        QTest::newRow("rpm") << "Gen_LS_Hscroll" << 1200 << "Gen_LS_Label" << "1200RPM";
        QTest::newRow("percent") << "HScroll1" << 30 << "Label10" << "30%";
        QTest::newRow("fuel pump off") << "HScroll2" << 0 << "Label12" << "0%";
        QTest::newRow("pickup speed") << "Gen_MagDis" << 360 << "Gen_MagDis_label" << "360 RPM";
        QTest::newRow("crank frequency") << "Gen_FDis" << 141 << "Gen_FDis_Label" << "14.1 Hz";
        QTest::newRow("crank pressure") << "Gen_OPDis" << 200 << "Gen_OPDis_label" << "200KPa";
        QTest::newRow("overcurrent") << "OICurrent_Trip" << 121 << "OICurrent_Trip_Label" << "121%    605.0A";
        QTest::newRow("setting address") << "Soft_Addr_HScroll(1)" << 9 << "Soft_ADDR_Label(1)" << "9";
    }
    void valueCaptions()
    {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        EditorFixture f(0);
        // Move away first so that the position is a change in every row.
        QVERIFY(f.m().setValue(slider, position == f.m().minimum(slider) ? f.m().maximum(slider)
                                                                           : f.m().minimum(slider)));
        QVERIFY(f.m().setValue(slider, position));
        QCOMPARE(f.m().text(caption), text);
    }

    void slidersKeepTheirLimits_data()
    {
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("maxCaption");
        QTest::addColumn<QString>("maxText");
        QTest::newRow("K mains") << 0 << "Mains_LV_HScroll" << 30 << 360 << 50 << "ADJ_Label(11)" << "360V";
        QTest::newRow("U/E mains") << 1 << "Mains_LV_HScroll" << 30 << 620 << 50 << "ADJ_Label(11)" << "620V";
        QTest::newRow("U/E gens over") << 1 << "Gens_OV_HScroll" << 30 << 620 << 50 << "ADJ_Label(39)" << "620V";
        QTest::newRow("K pickup") << 0 << "Gen_MagDis" << 0 << 6000 << 1 << "" << "";
        QTest::newRow("U/E pickup") << 1 << "Gen_MagDis" << 0 << 3000 << 1 << "" << "";
        QTest::newRow("battery over") << 0 << "Bat_OV_HScroll" << 120 << 400 << 10 << "Bat_OV_HScroll_Max" << "40V";
        QTest::newRow("cranking") << 0 << "Start_Timers_HScroll(4)" << 3 << 60 << 1 << "Start_Timers_HScroll_Max(4)" << "60s";
        QTest::newRow("breaker pulse") << 0 << "Load_Timers_HScroll(9)" << 0 << 100 << 1 << "Load_Timers_HScroll_Max(9)" << "10.0s";
        QTest::newRow("temperature") << 0 << "High_Water_HScroll" << 80 << 140 << 10 << "High_Water_HScroll_Max" << "140°C";
        QTest::newRow("address") << 0 << "Soft_Addr_HScroll(0)" << 1 << 254 << 10 << "" << "";
    }
    void slidersKeepTheirLimits()
    {
        QFETCH(int, moduleModel);
        QFETCH(QString, slider);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, page);
        QFETCH(QString, maxCaption);
        QFETCH(QString, maxText);
        EditorFixture f(moduleModel);
        QCOMPARE(f.m().minimum(slider), min);
        QCOMPARE(f.m().maximum(slider), max);
        QCOMPARE(f.m().pageStep(slider), page);
        if (!maxCaption.isEmpty())
            QCOMPARE(f.m().text(maxCaption), maxText);
        const int before = f.m().value(slider);
        QVERIFY(!f.m().setValue(slider, max + 1));
        QVERIFY(!f.m().setValue(slider, min - 1));
        QCOMPARE(f.m().value(slider), before);
        QVERIFY(f.m().setValue(slider, max));
        QCOMPARE(f.m().value(slider), max);
    }

    // ------------------------------------------------------------ leaving fields
    void leavingAFieldChecksIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start attempts above 9") << "StartNum_Text" << "12" << "9";
        QTest::newRow("start attempts letters") << "StartNum_Text" << "abc" << "1";
        QTest::newRow("start attempts empty") << "StartNum_Text" << "" << "1";
        QTest::newRow("start attempts leading zeros") << "StartNum_Text" << "007" << "7";
        QTest::newRow("start attempts decimal kept") << "StartNum_Text" << "2.50" << "2.5";
        QTest::newRow("start attempts negative") << "StartNum_Text" << "-4" << "1";
        QTest::newRow("pickup above 500") << "Magnetic_pickup" << "600" << "500";
        QTest::newRow("pickup below 10") << "Magnetic_pickup" << "9.5" << "10";
        QTest::newRow("pickup blanks ignored") << "Magnetic_pickup" << " 1 20 teeth" << "120";
        QTest::newRow("pickup huge") << "Magnetic_pickup" << QString(500, u'9') << "500";
        QTest::newRow("poles odd accepted") << "Generator" << "7" << "7";
        QTest::newRow("poles above spin maximum") << "Generator" << "40" << "32";
        QTest::newRow("poles below spin minimum") << "Generator" << "1" << "2";
        QTest::newRow("CT above 6000") << "CT_Prinary_Text" << "7000" << "6000";
        QTest::newRow("CT below 5") << "CT_Prinary_Text" << "3" << "5";
        QTest::newRow("CT decimal") << "CT_Prinary_Text" << "450.5" << "450.5";
        QTest::newRow("full load above CT") << "Gen_FullLoad_Text" << "501" << "500";
        QTest::newRow("full load empty") << "Gen_FullLoad_Text" << "" << "5";
    }
    void leavingAFieldChecksIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditorFixture f(0);
        f.m().setText(field, typed);
        QCOMPARE(f.m().text(field), typed); // nothing is checked while typing
        f.m().leaveField(field);
        QCOMPARE(f.m().text(field), shown);
        QVERIFY(f.m().SaveConfigVal1().has_value()); // a checked field always collects
    }

    void ctPrimaryBoundsTheFullLoad()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QCOMPARE(m.maximum("Gen_FullLoad_UpDown"), 500);
        m.leaveField("CT_Prinary_Text", "400");
        QCOMPARE(m.value("CT_Prinary_UpDown"), 400);
        QCOMPARE(m.maximum("Gen_FullLoad_UpDown"), 400);
        m.leaveField("Gen_FullLoad_Text", "450");
        QCOMPARE(m.text("Gen_FullLoad_Text"), QStringLiteral("400"));
        m.leaveField("Gen_FullLoad_Text", "3");
        QCOMPARE(m.text("Gen_FullLoad_Text"), QStringLiteral("5"));
        QCOMPARE(m.value("Gen_FullLoad_UpDown"), 5);

        // The spin button stops at the CT primary.
        m.leaveField("Gen_FullLoad_Text", "399");
        m.stepSpin("Gen_FullLoad_UpDown", +1);
        m.stepSpin("Gen_FullLoad_UpDown", +1);
        QCOMPARE(m.text("Gen_FullLoad_Text"), QStringLiteral("400"));

        // Spinning the CT primary down lowers the maximum; a full load above it
        // stays until the field is next left.
        m.leaveField("CT_Prinary_Text", "301");
        m.stepSpin("CT_Prinary_UpDown", -1);
        QCOMPARE(m.text("CT_Prinary_Text"), QStringLiteral("300"));
        QCOMPARE(m.maximum("Gen_FullLoad_UpDown"), 300);
        QCOMPARE(m.text("Gen_FullLoad_Text"), QStringLiteral("400"));
        m.leaveField("Gen_FullLoad_Text");
        QCOMPARE(m.text("Gen_FullLoad_Text"), QStringLiteral("300"));
    }

    void overcurrentCaptionTurnsRedOnAFullLoadChange()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QCOMPARE(m.text("OICurrent_Trip_Label"), QStringLiteral("120%    600.0A"));
        QCOMPARE(m.colour("OICurrent_Trip_Label"), EditorModel::Colour::Black);

        m.stepSpin("Gen_FullLoad_UpDown", -1); // 499 A
        QCOMPARE(m.text("OICurrent_Trip_Label"), QStringLiteral("120%    598.8A"));
        QCOMPARE(m.colour("OICurrent_Trip_Label"), EditorModel::Colour::Red);

        m.leaveField("Gen_FullLoad_Text", "250"); // the field check sets the spin value
        QCOMPARE(m.text("OICurrent_Trip_Label"), QStringLiteral("120%    300.0A"));
        QCOMPARE(m.colour("OICurrent_Trip_Label"), EditorModel::Colour::Red);

        m.setValue("OICurrent_Trip", 50);
        QCOMPARE(m.text("OICurrent_Trip_Label"), QStringLiteral("50%    125.0A"));
        QCOMPARE(m.colour("OICurrent_Trip_Label"), EditorModel::Colour::Black);

        // Typing alone changes no spin value, so the caption stays.
        m.setText("Gen_FullLoad_Text", "100");
        QCOMPARE(m.text("OICurrent_Trip_Label"), QStringLiteral("50%    125.0A"));
    }

    void spinButtonsStepFromTheirField_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("after");
        QTest::newRow("start attempts up") << "UpDown2" << "StartNum_Text" << "3" << 1 << "4";
        QTest::newRow("start attempts to 10") << "UpDown2" << "StartNum_Text" << "9" << 1 << "10";
        QTest::newRow("start attempts stop at 10") << "UpDown2" << "StartNum_Text" << "15" << 1 << "10";
        QTest::newRow("start attempts stop at 1") << "UpDown2" << "StartNum_Text" << "1" << -1 << "1";
        QTest::newRow("pickup stops at 300") << "UpDown3" << "Magnetic_pickup" << "500" << 1 << "300";
        QTest::newRow("pickup from below") << "UpDown3" << "Magnetic_pickup" << "299" << 1 << "300";
        QTest::newRow("poles by two") << "UpDown1" << "Generator" << "4" << 1 << "6";
        QTest::newRow("odd poles by two") << "UpDown1" << "Generator" << "7" << -1 << "5";
        QTest::newRow("poles stop at 32") << "UpDown1" << "Generator" << "32" << 1 << "32";
        QTest::newRow("poles stop at 2") << "UpDown1" << "Generator" << "2" << -1 << "2";
        QTest::newRow("minutes stop at 59") << "UpDown14(1)" << "RunText(1)" << "59" << 1 << "59";
        QTest::newRow("energy at its top") << "UpDown14(3)" << "RunText(3)" << "2147483647" << 1 << "2147483647";
        QTest::newRow("maintenance stops at 5000") << "UpDown14(5)" << "RunText(5)" << "5000" << 1 << "5000";
        QTest::newRow("maintenance down") << "UpDown14(5)" << "RunText(5)" << "30" << -1 << "29";
    }
    void spinButtonsStepFromTheirField()
    {
        QFETCH(QString, spin);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(int, direction);
        QFETCH(QString, after);
        EditorFixture f(1);
        f.m().setText(field, before);
        f.m().stepSpin(spin, direction);
        QCOMPARE(f.m().text(field), after);
    }

    // --------------------------------------------------------- crank disconnect
    void crankDisconnectBoxesShowTheirSliders()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // Start-up code 2: frequency and pickup shown, oil pressure hidden.
        for (const char *name : {"Gen_FDis", "Gen_FDis_Label", "Label2(69)", "Gen_MagDis", "Gen_MagDis_label", "Label2(121)"})
            QVERIFY2(m.isVisible(name), name);
        for (const char *name : {"Gen_OPDis", "Gen_OPDis_label", "Label2(70)"})
            QVERIFY2(!m.isVisible(name), name);

        m.setValue("hide_Check(2)", 1);
        QVERIFY(m.isVisible("Gen_OPDis") && m.isVisible("Gen_OPDis_label") && m.isVisible("Label2(70)"));
        QCOMPARE(m.parameterValue(74), std::optional<quint16>(5));
        m.setValue("hide_Check(2)", 0);
        QVERIFY(!m.isVisible("Gen_OPDis") && !m.isVisible("Label2(70)"));

        m.setValue("hide_Check(0)", 0); // pickup alone: allowed
        QVERIFY(!m.isVisible("Gen_FDis"));
        QCOMPARE(m.parameterValue(74), std::optional<quint16>(0));

        QVERIFY(m.setValue("hide_Check(1)", 0)); // would leave neither: ticked again
        QCOMPARE(m.value("hide_Check(1)"), 1);
        QVERIFY(m.isVisible("Gen_MagDis"));
        QCOMPARE(m.parameterValue(74), std::optional<quint16>(0));
    }

    void crankDisconnectCodes_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("pickup");
        QTest::addColumn<int>("oil");
        QTest::addColumn<int>("code");
        QTest::newRow("pickup") << 0 << 1 << 0 << 0;
        QTest::newRow("frequency") << 1 << 0 << 0 << 1;
        QTest::newRow("both") << 1 << 1 << 0 << 2;
        QTest::newRow("pickup and oil") << 0 << 1 << 1 << 3;
        QTest::newRow("frequency and oil") << 1 << 0 << 1 << 4;
        QTest::newRow("all three") << 1 << 1 << 1 << 5;
    }
    void crankDisconnectCodes()
    {
        QFETCH(int, frequency);
        QFETCH(int, pickup);
        QFETCH(int, oil);
        QFETCH(int, code);
        EditorFixture f(0);
        // Tick first, then clear, as a user has to.
        for (int i = 0; i < 3; ++i)
            f.m().setValue(QStringLiteral("hide_Check(%1)").arg(i), 1);
        f.m().setValue("hide_Check(0)", frequency);
        f.m().setValue("hide_Check(1)", pickup);
        f.m().setValue("hide_Check(2)", oil);
        QCOMPARE(f.m().parameterValue(74), std::optional<quint16>(quint16(code)));
    }

    // ------------------------------------------------------- counter fields
    void counterFieldsTakeDigitsOnly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("minutes above 59") << "RunText(1)" << "75" << "59";
        QTest::newRow("minutes 59") << "RunText(1)" << "59" << "59";
        QTest::newRow("hours unlimited") << "RunText(0)" << "70000" << "70000";
        QTest::newRow("letters dropped") << "RunText(2)" << "12a3" << "123";
        QTest::newRow("sign and point dropped") << "RunText(3)" << "-1.5" << "15";
        QTest::newRow("maintenance above 5000") << "RunText(5)" << "6000" << "5000";
        QTest::newRow("maintenance empty") << "RunText(5)" << "" << "";
    }
    void counterFieldsTakeDigitsOnly()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditorFixture f(1);
        f.m().setText(field, typed);
        QCOMPARE(f.m().text(field), shown);
    }

    void counterKeys()
    {
        for (QChar c : QStringLiteral("0123456789"))
            QVERIFY(EditorModel::runTextAcceptsCharacter(c));
        QVERIFY(EditorModel::runTextAcceptsCharacter(QChar(0x08))); // backspace
        for (QChar c : QStringLiteral("a.-+ eE\x16"))
            QVERIFY(!EditorModel::runTextAcceptsCharacter(c));
        QVERIFY(EditorModel::isRunTextField("RunText(5)"));
        QVERIFY(!EditorModel::isRunTextField("StartNum_Text"));
    }

    void typedMaintenanceHoursAreCollected()
    {
        EditorFixture f(1);
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(30));
        f.m().setText("RunText(5)", "1200");
        QCOMPARE(f.m().value("UpDown14(5)"), 1200);
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(1200));
        f.m().setText("RunText(5)", "9999");
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(5000));
        f.m().setText("RunText(5)", "");
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(0));
    }

    // -------------------------------------------------------- module address
    void currentAddressSliderIsTheModuleAddress()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QVERIFY(m.setValue("Soft_Addr_HScroll(0)", 7));
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(m.value("Soft_Addr_HScroll(1)"), 7);
        QCOMPARE(m.text("Soft_ADDR_Label(0)"), QStringLiteral("7"));
        QCOMPARE(m.text("Soft_ADDR_Label(1)"), QStringLiteral("7"));

        QVERIFY(m.setValue("Soft_Addr_HScroll(1)", 9)); // the setting alone
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(m.parameterValue(71), std::optional<quint16>(9));

        f.address.setValue(300); // the supervision page's box: brought to 254
        QCOMPARE(m.value("Soft_Addr_HScroll(0)"), 254);
        QCOMPARE(m.value("Soft_Addr_HScroll(1)"), 254);
        QCOMPARE(m.text("Soft_ADDR_Label(0)"), QStringLiteral("254"));
        QCOMPARE(m.parameterValue(71), std::optional<quint16>(254));
    }

    void modelStartsAtTheAddressInUse()
    {
        AppState state;
        ModuleAddress address;
        address.setValue(12);
        EditorModel m(state, &address);
        QCOMPARE(m.value("Soft_Addr_HScroll(0)"), 12);
        m.startUp(); // the defaults bring it to 1
        QCOMPARE(address.value(), 1);
        QCOMPARE(m.value("Soft_Addr_HScroll(1)"), 1);
    }

    // ------------------------------------------------------------ module type
    void moduleTypeOptionsApplyTheView()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QSignalSpy applied(&m, &EditorModel::moduleTypeViewApplied);
        QSignalSpy label(&m, &EditorModel::moduleLabelChanged);
        QCOMPARE(m.moduleType().text(), QStringLiteral("AMF Module"));
        QCOMPARE(m.moduleLabel(), QStringLiteral("AMF Module"));
        QCOMPARE(m.moduleType().shortText(), QStringLiteral("AMF"));
        m.setValue("Edit_Out_Combo(1)", 6);
        m.setValue("Edit_DIn_Combo(2)", 7);
        m.setValue("Start_Timers_HScroll(0)", 33);

        QVERIFY(m.setValue("Module_Option(0)", 1));
        QCOMPARE(m.moduleType().text(), QStringLiteral("Auto Start Module"));
        QCOMPARE(m.moduleType().shortText(), QStringLiteral("ASM"));
        QCOMPARE(m.chosenModuleType(), ModuleType::autoStart());
        QCOMPARE(m.moduleLabel(), QStringLiteral("Auto Start Module"));
        QCOMPARE(m.value("Module_Option(1)"), 0);
        QCOMPARE(label.count(), 1);
        const QStringList mainsRows = {
            "Start_Timers_HScroll(0)", "Start_Timer_Label(0)", "Start_Timers(0)", "Start_Timers_HScroll_Min(0)",
            "Start_Timers_HScroll_Max(0)", "Start_Timers_HScroll(1)", "Start_Timer_Label(1)", "Start_Timers(1)",
            "Mains_LV_HScroll", "Mains_LV_Label", "Hard_Threshold_Label(0)", "Mains_LV_HScroll_Min", "ADJ_Label(11)",
            "Mains_OV_HScroll", "Mains_OV_Label", "Hard_Threshold_Label(1)", "ADJ_Label(8)"};
        for (const QString &name : mainsRows)
            QVERIFY2(!m.isVisible(name), qPrintable(name));
        QVERIFY(m.isVisible("Start_Timers_HScroll(2)"));
        QVERIFY(m.isVisible("Gens_LV_HScroll"));
        // Hidden rows keep their values, and the codes stay.
        QCOMPARE(m.parameterValue(0), std::optional<quint16>(33));
        QCOMPARE(m.value("Edit_Out_Combo(1)"), 6);
        QCOMPARE(m.entries("Edit_Out_Combo(1)").at(6), QStringLiteral("Reserve"));
        QCOMPARE(m.entries("Edit_DIn_Combo(0)").at(7), QStringLiteral("Reserve"));
        QCOMPARE(m.entries("Edit_DIn_Combo(1)").at(7), QStringLiteral("Reserve"));
        QCOMPARE(m.entries("Edit_DIn_Combo(2)").at(7), QStringLiteral("Mains breaker open"));
        QCOMPARE(m.parameterValue(53), std::optional<quint16>(6));
        QCOMPARE(m.parameterValue(99), std::optional<quint16>(1));

        m.selectModuleType(1);
        for (const QString &name : mainsRows)
            QVERIFY2(m.isVisible(name), qPrintable(name));
        QCOMPARE(m.entries("Edit_Out_Combo(1)").at(6), QStringLiteral("Mains closed"));
        QCOMPARE(m.entries("Edit_DIn_Combo(1)").at(7), QStringLiteral("Mains closed input"));
        QCOMPARE(m.value("Edit_Out_Combo(1)"), 6);
        QCOMPARE(m.parameterValue(99), std::optional<quint16>(0));

        // Applying the same type again changes nothing but is announced.
        const QStringList before = snapshot(m);
        m.selectModuleType(1);
        QCOMPARE(snapshot(m), before);
        QCOMPARE(applied.count(), 3);
    }

    void probeSetsTheTypeButLeavesTheOptions()
    {
        EditorFixture f(1);
        EditorModel &m = f.m();
        QSignalSpy type(&m, &EditorModel::moduleTypeChanged);
        m.setModuleTypeFromProbe(ModuleType::autoStart());
        QCOMPARE(m.moduleType().text(), QStringLiteral("Auto Start Module"));
        QCOMPARE(m.moduleType().shortText(), QStringLiteral("ASM"));
        QCOMPARE(type.count(), 1);
        QCOMPARE(m.chosenModuleType(), ModuleType::amf());
        QCOMPARE(m.moduleLabel(), QStringLiteral("AMF Module"));
        QCOMPARE(m.value("Module_Option(1)"), 1);
        QVERIFY(!m.isVisible("Mains_OV_HScroll"));
        QCOMPARE(m.entries("Edit_Out_Combo(0)").at(6), QStringLiteral("Reserve"));
        // What is saved follows the options.
        QCOMPARE(m.parameterValue(99), std::optional<quint16>(10));

        m.setModuleTypeFromProbe(ModuleType::amf());
        QCOMPARE(m.moduleType(), ModuleType::amf());
        QVERIFY(m.isVisible("Mains_OV_HScroll"));
    }

    // --------------------------------------------------------- other controls
    void powerOnModeIsOneOfThree()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(0));
        QVERIFY(m.setValue("Option2", 1));
        QCOMPARE(m.value("Option1"), 0);
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(1));
        QVERIFY(m.setValue("Option3", 1));
        QCOMPARE(m.value("Option2"), 0);
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(2));
        QVERIFY(!m.setValue("Option3", 0)); // cleared only by choosing another
        QCOMPARE(m.value("Option3"), 1);
    }

    void listsRefuseCodesBeyondTheirEnd()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QVERIFY(!m.setValue("CmbModuleLanguage", 5));
        QVERIFY(!m.setValue("Edit_Out_Combo(0)", -1));
        QCOMPARE(m.value("CmbModuleLanguage"), 1);
        QVERIFY(m.setValue("CmbModuleLanguage", 4));
        QVERIFY(!m.setValue("Check1", 2));
        QVERIFY(!m.setValue("No_Such_Control", 1));
    }

    void changesAreAnnouncedWhateverMakesThem()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QSignalSpy spy(&m, &EditorModel::changed);
        m.setValue("Gens_OV_HScroll", 300);
        QVERIFY(spy.contains(QVariantList{QStringLiteral("Gens_OV_HScroll"), QVariant::fromValue(EditorModel::Aspect::Value)}));
        QVERIFY(spy.contains(QVariantList{QStringLiteral("Gens_OV_Label"), QVariant::fromValue(EditorModel::Aspect::Text)}));
        spy.clear();
        m.setValue("Gens_OV_HScroll", 300); // no change, no event
        QCOMPARE(spy.count(), 0);
    }

    void beforeTheListsAreFilledNothingIsCollected()
    {
        EditorFixture f(0, false);
        QVERIFY(!f.m().SaveConfigVal1().has_value());
        QVERIFY(f.m().EditConfig_Value(defaultImage(0))); // the lists take nothing yet
        QVERIFY(!f.m().SaveConfigVal1().has_value());
    }
};

QTEST_GUILESS_MAIN(TestEditorControls)
#include "tst_editor_controls.moc"
