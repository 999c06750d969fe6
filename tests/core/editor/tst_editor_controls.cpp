/*
 * Drives EditorModel through an EditorFixture and checks how its named controls behave: slider
 * limits and value captions, the checks run when a field is left, spin steps, the crank-disconnect
 * boxes and the code they collect, counter fields, the module address shared with a ModuleAddress,
 * module type options, and warnings for unknown names. Each test or data row builds a fresh
 * fixture for module model 0 or 1, so no state carries from one row to the next. Captions are
 * compared in English because initTestCase applies that language once for the whole class. The
 * tests that use a misspelt name first declare its exact warning with QTest::ignoreMessage.
 */
#include "tests/support/editor_fixture.h"

#include "core/link/link.h"

#include <QSignalSpy>
#include <QTest>

using namespace qdx;
using namespace qdx::test;

// Each private slot is a Qt Test function; a slot named X_data supplies the rows that slot X runs
// once per row.
class TestEditorControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test, so every caption below is expected in English.
    void initTestCase() { applyInterfaceLanguage(kEnglish); }
    // Runs before every test function, and again for every data row.
    void init() { failOnUnknownControls(); }

    // ------------------------------------------------------------------ captions
    void valueCaptions_data()
    {
        // Each row names a slider, a position to set, the caption control that shows it and the
        // caption text expected.
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Temperature caption shows both scales: 80 × 9/5 + 32 = 176°F.
        QTest::newRow("temperature 80") << ctl::High_Water_HScroll << 80 << ctl::High_Water_Label << "80°C/176°F";
        // 139 × 1.8 + 32 = 282.2, shown as 282, so the Fahrenheit part has no decimals.
        QTest::newRow("temperature 139 cut") << ctl::High_Water_HScroll << 139 << ctl::High_Water_Label << "139°C/282°F";
        QTest::newRow("temperature 140") << ctl::High_Water_HScroll << 140 << ctl::High_Water_Label << "140°C/284°F";
        // Pressure caption adds PSI with one decimal, at 0.145 PSI per kPa: 400 gives 58.0.
        QTest::newRow("pressure 0") << ctl::Low_Oil_Hscroll << 0 << ctl::Low_Oil_Label << "0KPa/0.0PSI";
        QTest::newRow("pressure 400") << ctl::Low_Oil_Hscroll << 400 << ctl::Low_Oil_Label << "400KPa/58.0PSI";
        // 90 × 0.145 = 13.05, shown as 13.1, so a half rounds up.
        QTest::newRow("pressure 90 half up") << ctl::Low_Oil_Hscroll << 90 << ctl::Low_Oil_Label << "90KPa/13.1PSI";
        // Load_Timers_HScroll(8) counts tenths of a second (999 gives 99.9s), while index 7 of the
        // same family counts whole seconds.
        QTest::newRow("tenths of seconds 999") << ctl::Load_Timers_HScroll(8) << 999 << ctl::Load_Timers(8) << "99.9s";
        QTest::newRow("tenths of seconds 0") << ctl::Load_Timers_HScroll(5) << 0 << ctl::Load_Timers(5) << "0.0s";
        QTest::newRow("seconds 1296") << ctl::Load_Timers_HScroll(7) << 1296 << ctl::Load_Timers(7) << "1296s";
        QTest::newRow("seconds 10") << ctl::Start_Timers_HScroll(0) << 10 << ctl::Start_Timers(0) << "10s";
        // Input delay is in tenths too: 7 gives 0.7s.
        QTest::newRow("input delay") << ctl::Analog_Timers_HScroll(4) << 7 << ctl::Analog_Delay(4) << "0.7s";
        QTest::newRow("volts") << ctl::Mains_LV_HScroll << 184 << ctl::Mains_LV_Label << "184V";
        // Battery thresholds count tenths of a volt, mains thresholds whole volts.
        QTest::newRow("tenths of volts") << ctl::Bat_LV_HScroll << 80 << ctl::Bat_LV_Label << "8.0V";
        QTest::newRow("tenths of hertz") << ctl::Gens_LF_HScroll << 450 << ctl::Gens_LF_Label << "45.0Hz";
        QTest::newRow("rpm") << ctl::Gen_LS_Hscroll << 1200 << ctl::Gen_LS_Label << "1200RPM";
        QTest::newRow("percent") << ctl::HScroll1 << 30 << ctl::Label10 << "30%";
        QTest::newRow("fuel pump off") << ctl::HScroll2 << 0 << ctl::Label12 << "0%";
        // The pickup and crank-frequency captions put a space before the unit; the others do not.
        QTest::newRow("pickup speed") << ctl::Gen_MagDis << 360 << ctl::Gen_MagDis_label << "360 RPM";
        QTest::newRow("crank frequency") << ctl::Gen_FDis << 141 << ctl::Gen_FDis_Label << "14.1 Hz";
        QTest::newRow("crank pressure") << ctl::Gen_OPDis << 200 << ctl::Gen_OPDis_label << "200KPa";
        // The overcurrent caption joins the percent and the amps with four spaces: 121% of the
        // default full load of 500 A is 605.0A.
        QTest::newRow("overcurrent") << ctl::OICurrent_Trip << 121 << ctl::OICurrent_Trip_Label << "121%    605.0A";
        // The address setting caption is the bare number, with no unit.
        QTest::newRow("setting address") << ctl::Soft_Addr_HScroll(1) << 9 << ctl::Soft_ADDR_Label(1) << "9";
    }
    void valueCaptions()
    {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        // Every caption row runs on module model 0.
        EditorFixture f(0);
        // Move away first so that the position is a change in every row.
        QVERIFY(f.m().setValue(slider, position == f.m().minimum(slider) ? f.m().maximum(slider)
                                                                           : f.m().minimum(slider)));
        // setValue must report success here; the move in the previous step makes this a change
        // even when the position equals the slider's start.
        QVERIFY(f.m().setValue(slider, position));
        QCOMPARE(f.m().text(caption), text);
    }

    // Each row gives a module model, a slider, its expected minimum, maximum and page step, and
    // optionally a caption that names the maximum.
    void slidersKeepTheirLimits_data()
    {
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("maxCaption");
        QTest::addColumn<QString>("maxText");
        // The mains threshold reaches 360 on model 0 and 620 on model 1, and ADJ_Label(11) shows
        // that maximum.
        QTest::newRow("K mains") << 0 << ctl::Mains_LV_HScroll << 30 << 360 << 50 << ctl::ADJ_Label(11) << "360V";
        QTest::newRow("U/E mains") << 1 << ctl::Mains_LV_HScroll << 30 << 620 << 50 << ctl::ADJ_Label(11) << "620V";
        QTest::newRow("U/E gens over") << 1 << ctl::Gens_OV_HScroll << 30 << 620 << 50 << ctl::ADJ_Label(39) << "620V";
        // An empty caption name skips the caption check, as for the pickup and address sliders.
        QTest::newRow("K pickup") << 0 << ctl::Gen_MagDis << 0 << 6000 << 1 << "" << "";
        QTest::newRow("U/E pickup") << 1 << ctl::Gen_MagDis << 0 << 3000 << 1 << "" << "";
        // Battery over-voltage runs 120 to 400 in tenths of a volt, so its maximum caption reads
        // 40V; these caption names are plain strings rather than ctl constants.
        QTest::newRow("battery over") << 0 << ctl::Bat_OV_HScroll << 120 << 400 << 10 << "Bat_OV_HScroll_Max" << "40V";
        QTest::newRow("cranking") << 0 << ctl::Start_Timers_HScroll(4) << 3 << 60 << 1 << "Start_Timers_HScroll_Max(4)" << "60s";
        // The breaker pulse maximum of 100 tenths is shown as 10.0s.
        QTest::newRow("breaker pulse") << 0 << ctl::Load_Timers_HScroll(9) << 0 << 100 << 1 << "Load_Timers_HScroll_Max(9)" << "10.0s";
        QTest::newRow("temperature") << 0 << ctl::High_Water_HScroll << 80 << 140 << 10 << "High_Water_HScroll_Max" << "140°C";
        QTest::newRow("address") << 0 << ctl::Soft_Addr_HScroll(0) << 1 << 254 << 10 << "" << "";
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
        // max + 1 and min − 1 are the nearest values outside the range; both must be refused and
        // leave the value as it was.
        const int before = f.m().value(slider);
        QVERIFY(!f.m().setValue(slider, max + 1));
        QVERIFY(!f.m().setValue(slider, min - 1));
        QCOMPARE(f.m().value(slider), before);
        // The maximum itself must be accepted and stored exactly.
        QVERIFY(f.m().setValue(slider, max));
        QCOMPARE(f.m().value(slider), max);
    }

    // ------------------------------------------------------------ leaving fields
    void leavingAFieldChecksIt_data()
    {
        // Each row types text into a field, then leaves it; shown is what the field holds once it
        // has been checked.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // On leaving, start attempts are clamped to 9, although the spin button goes up to 10.
        QTest::newRow("start attempts above 9") << ctl::StartNum_Text << "12" << "9";
        // Letters, an empty field and a negative number all give 1.
        QTest::newRow("start attempts letters") << ctl::StartNum_Text << "abc" << "1";
        QTest::newRow("start attempts empty") << ctl::StartNum_Text << "" << "1";
        QTest::newRow("start attempts leading zeros") << ctl::StartNum_Text << "007" << "7";
        // A decimal survives the check: "2.50" is shown as 2.5, with the trailing zero dropped.
        QTest::newRow("start attempts decimal kept") << ctl::StartNum_Text << "2.50" << "2.5";
        QTest::newRow("start attempts negative") << ctl::StartNum_Text << "-4" << "1";
        // The pickup field is clamped to 10..500 on leaving, while its spin button stops at 300.
        QTest::newRow("pickup above 500") << ctl::Magnetic_pickup << "600" << "500";
        QTest::newRow("pickup below 10") << ctl::Magnetic_pickup << "9.5" << "10";
        // Blanks and trailing text do not stop the number: " 1 20 teeth" gives 120.
        QTest::newRow("pickup blanks ignored") << ctl::Magnetic_pickup << " 1 20 teeth" << "120";
        // Five hundred nines, far beyond any int, still come back as the limit 500 rather than as
        // a failure.
        QTest::newRow("pickup huge") << ctl::Magnetic_pickup << QString(500, u'9') << "500";
        // Pole count is kept between 2 and 32; an odd count typed in is accepted, even though the
        // spin steps by two.
        QTest::newRow("poles odd accepted") << ctl::Generator << "7" << "7";
        QTest::newRow("poles above spin maximum") << ctl::Generator << "40" << "32";
        QTest::newRow("poles below spin minimum") << ctl::Generator << "1" << "2";
        // CT primary is clamped to 5..6000 and keeps a decimal.
        QTest::newRow("CT above 6000") << ctl::CT_Prinary_Text << "7000" << "6000";
        QTest::newRow("CT below 5") << ctl::CT_Prinary_Text << "3" << "5";
        QTest::newRow("CT decimal") << ctl::CT_Prinary_Text << "450.5" << "450.5";
        // Full load may not exceed the CT primary, which is 500 by default; an empty field gives
        // the minimum 5.
        QTest::newRow("full load above CT") << ctl::Gen_FullLoad_Text << "501" << "500";
        QTest::newRow("full load empty") << ctl::Gen_FullLoad_Text << "" << "5";
    }
    void leavingAFieldChecksIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditorFixture f(0);
        f.m().setText(field, typed);
        QCOMPARE(f.m().text(field), typed); // nothing is checked while typing
        // Only leaving the field runs the check; the comparison before it proves that setText
        // alone does not.
        f.m().leaveField(field);
        QCOMPARE(f.m().text(field), shown);
        QVERIFY(f.m().SaveConfigVal1().has_value()); // a checked field always collects
    }

    // The CT primary is the ceiling of the full load: leaving the CT field with 400 sets its spin
    // value and lowers the full-load maximum from 500 to 400.
    void ctPrimaryBoundsTheFullLoad()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QCOMPARE(m.maximum(ctl::Gen_FullLoad_UpDown), 500);
        // This leaveField overload types the text and then leaves the field in one call.
        m.leaveField(ctl::CT_Prinary_Text, "400");
        QCOMPARE(m.value(ctl::CT_Prinary_UpDown), 400);
        QCOMPARE(m.maximum(ctl::Gen_FullLoad_UpDown), 400);
        m.leaveField(ctl::Gen_FullLoad_Text, "450");
        // 450 is above the new ceiling of 400, and 3 is below the minimum of 5, so both are
        // clamped.
        QCOMPARE(m.text(ctl::Gen_FullLoad_Text), QStringLiteral("400"));
        m.leaveField(ctl::Gen_FullLoad_Text, "3");
        QCOMPARE(m.text(ctl::Gen_FullLoad_Text), QStringLiteral("5"));
        QCOMPARE(m.value(ctl::Gen_FullLoad_UpDown), 5);

        // The spin button stops at the CT primary.
        m.leaveField(ctl::Gen_FullLoad_Text, "399");
        // From 399 two steps up give 400, not 401, because the spin stops at the CT primary.
        m.stepSpin(ctl::Gen_FullLoad_UpDown, +1);
        m.stepSpin(ctl::Gen_FullLoad_UpDown, +1);
        QCOMPARE(m.text(ctl::Gen_FullLoad_Text), QStringLiteral("400"));

        // Spinning the CT primary down lowers the maximum; a full load above it
        // stays until the field is next left.
        m.leaveField(ctl::CT_Prinary_Text, "301");
        // One step down from 301 gives 300 and lowers the full-load maximum with it.
        m.stepSpin(ctl::CT_Prinary_UpDown, -1);
        QCOMPARE(m.text(ctl::CT_Prinary_Text), QStringLiteral("300"));
        QCOMPARE(m.maximum(ctl::Gen_FullLoad_UpDown), 300);
        QCOMPARE(m.text(ctl::Gen_FullLoad_Text), QStringLiteral("400"));
        // Leaving with no text rechecks what the field holds, so 400 drops to the new ceiling of
        // 300.
        m.leaveField(ctl::Gen_FullLoad_Text);
        QCOMPARE(m.text(ctl::Gen_FullLoad_Text), QStringLiteral("300"));
    }

    // The overcurrent caption is the trip percent times the full load; it turns red once the full
    // load changes and goes back to black when the trip slider moves.
    void overcurrentCaptionTurnsRedOnAFullLoadChange()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // 120% × 500 A = 600.0A.
        QCOMPARE(m.text(ctl::OICurrent_Trip_Label), QStringLiteral("120%    600.0A"));
        QCOMPARE(m.colour(ctl::OICurrent_Trip_Label), EditorModel::Colour::Black);

        // 120% × 499 A = 598.8A, and the colour marks the full-load change.
        m.stepSpin(ctl::Gen_FullLoad_UpDown, -1); // 499 A
        QCOMPARE(m.text(ctl::OICurrent_Trip_Label), QStringLiteral("120%    598.8A"));
        QCOMPARE(m.colour(ctl::OICurrent_Trip_Label), EditorModel::Colour::Red);

        // 120% × 250 A = 300.0A; the full load changed again, so it stays red.
        m.leaveField(ctl::Gen_FullLoad_Text, "250"); // the field check sets the spin value
        QCOMPARE(m.text(ctl::OICurrent_Trip_Label), QStringLiteral("120%    300.0A"));
        QCOMPARE(m.colour(ctl::OICurrent_Trip_Label), EditorModel::Colour::Red);

        // 50% × 250 A = 125.0A; moving the trip slider clears the red.
        m.setValue(ctl::OICurrent_Trip, 50);
        QCOMPARE(m.text(ctl::OICurrent_Trip_Label), QStringLiteral("50%    125.0A"));
        QCOMPARE(m.colour(ctl::OICurrent_Trip_Label), EditorModel::Colour::Black);

        // Typing alone changes no spin value, so the caption stays.
        m.setText(ctl::Gen_FullLoad_Text, "100");
        QCOMPARE(m.text(ctl::OICurrent_Trip_Label), QStringLiteral("50%    125.0A"));
    }

    // Each row types a value into a field, presses the spin button that belongs to it once, and
    // gives the text the field then shows.
    void spinButtonsStepFromTheirField_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("after");
        // Start attempts step between 1 and 10.
        QTest::newRow("start attempts up") << ctl::UpDown2 << ctl::StartNum_Text << "3" << 1 << "4";
        QTest::newRow("start attempts to 10") << ctl::UpDown2 << ctl::StartNum_Text << "9" << 1 << "10";
        // A typed 15 is above the spin maximum, so one step up gives 10 rather than 16.
        QTest::newRow("start attempts stop at 10") << ctl::UpDown2 << ctl::StartNum_Text << "15" << 1 << "10";
        QTest::newRow("start attempts stop at 1") << ctl::UpDown2 << ctl::StartNum_Text << "1" << -1 << "1";
        // The pickup spin stops at 300, so a step up from 500 falls to 300.
        QTest::newRow("pickup stops at 300") << ctl::UpDown3 << ctl::Magnetic_pickup << "500" << 1 << "300";
        QTest::newRow("pickup from below") << ctl::UpDown3 << ctl::Magnetic_pickup << "299" << 1 << "300";
        // Poles step by two, so an odd count stays odd: 7 down gives 5.
        QTest::newRow("poles by two") << ctl::UpDown1 << ctl::Generator << "4" << 1 << "6";
        QTest::newRow("odd poles by two") << ctl::UpDown1 << ctl::Generator << "7" << -1 << "5";
        QTest::newRow("poles stop at 32") << ctl::UpDown1 << ctl::Generator << "32" << 1 << "32";
        QTest::newRow("poles stop at 2") << ctl::UpDown1 << ctl::Generator << "2" << -1 << "2";
        // Run minutes stop at 59.
        QTest::newRow("minutes stop at 59") << ctl::UpDown14(1) << ctl::RunText(1) << "59" << 1 << "59";
        // 2147483647 is the largest 32-bit int; a step up keeps it and does not wrap.
        QTest::newRow("energy at its top") << ctl::UpDown14(3) << ctl::RunText(3) << "2147483647" << 1 << "2147483647";
        QTest::newRow("maintenance stops at 5000") << ctl::UpDown14(5) << ctl::RunText(5) << "5000" << 1 << "5000";
        // Maintenance hours step by one and stop at 5000.
        QTest::newRow("maintenance down") << ctl::UpDown14(5) << ctl::RunText(5) << "30" << -1 << "29";
    }
    void spinButtonsStepFromTheirField()
    {
        QFETCH(QString, spin);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(int, direction);
        QFETCH(QString, after);
        // Spin rows run on module model 1.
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
        for (const ControlName name : {ctl::Gen_FDis, ctl::Gen_FDis_Label, ctl::Label2(69), ctl::Gen_MagDis, ctl::Gen_MagDis_label, ctl::Label2(121)})
            QVERIFY2(m.isVisible(name), qPrintable(name.toString()));
        for (const ControlName name : {ctl::Gen_OPDis, ctl::Gen_OPDis_label, ctl::Label2(70)})
            QVERIFY2(!m.isVisible(name), qPrintable(name.toString()));

        // hide_Check(0), (1) and (2) are the frequency, pickup and oil-pressure boxes, in the
        // order crankDisconnectCodes sets them.
        m.setValue(ctl::hide_Check(2), 1);
        QVERIFY(m.isVisible(ctl::Gen_OPDis) && m.isVisible(ctl::Gen_OPDis_label) && m.isVisible(ctl::Label2(70)));
        // Ticking oil on top of frequency and pickup moves parameter 74 from 2 to 5.
        QCOMPARE(m.parameterValue(74), std::optional<quint16>(5));
        m.setValue(ctl::hide_Check(2), 0);
        QVERIFY(!m.isVisible(ctl::Gen_OPDis) && !m.isVisible(ctl::Label2(70)));

        // Clearing frequency leaves pickup alone, which gives code 0.
        m.setValue(ctl::hide_Check(0), 0); // pickup alone: allowed
        QVERIFY(!m.isVisible(ctl::Gen_FDis));
        QCOMPARE(m.parameterValue(74), std::optional<quint16>(0));

        // Clearing pickup now would leave neither frequency nor pickup; setValue still returns
        // true, but the box is ticked again and the code does not change.
        QVERIFY(m.setValue(ctl::hide_Check(1), 0)); // would leave neither: ticked again
        QCOMPARE(m.value(ctl::hide_Check(1)), 1);
        QVERIFY(m.isVisible(ctl::Gen_MagDis));
        QCOMPARE(m.parameterValue(74), std::optional<quint16>(0));
    }

    // Each row gives the three box states and the code collected for parameter 74: pickup 0,
    // frequency 1, both 2, pickup and oil 3, frequency and oil 4, all three 5.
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
        // Clearing frequency before pickup never leaves both off, because every row keeps at least
        // one of the two.
        f.m().setValue(ctl::hide_Check(0), frequency);
        f.m().setValue(ctl::hide_Check(1), pickup);
        f.m().setValue(ctl::hide_Check(2), oil);
        QCOMPARE(f.m().parameterValue(74), std::optional<quint16>(quint16(code)));
    }

    // ------------------------------------------------------- counter fields
    void counterFieldsTakeDigitsOnly_data()
    {
        // Counter fields are filtered while typing, not on leaving: the shown text comes straight
        // after setText.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Run minutes are capped at 59, hours have no cap, and maintenance hours are capped at
        // 5000.
        QTest::newRow("minutes above 59") << ctl::RunText(1) << "75" << "59";
        QTest::newRow("minutes 59") << ctl::RunText(1) << "59" << "59";
        QTest::newRow("hours unlimited") << ctl::RunText(0) << "70000" << "70000";
        QTest::newRow("letters dropped") << ctl::RunText(2) << "12a3" << "123";
        // Only digits are kept: "-1.5" becomes "15", losing the sign and the point.
        QTest::newRow("sign and point dropped") << ctl::RunText(3) << "-1.5" << "15";
        QTest::newRow("maintenance above 5000") << ctl::RunText(5) << "6000" << "5000";
        // An empty counter stays empty instead of being given a minimum.
        QTest::newRow("maintenance empty") << ctl::RunText(5) << "" << "";
    }
    void counterFieldsTakeDigitsOnly()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditorFixture f(1);
        // Unlike the checked fields in leavingAFieldChecksIt, setText alone applies the counter
        // filter.
        f.m().setText(field, typed);
        QCOMPARE(f.m().text(field), shown);
    }

    // Key filtering for counter fields is static: digits and backspace pass, while letters, signs,
    // the point, blank, exponent letters and the control character \x16 are refused.
    void counterKeys()
    {
        for (QChar c : QStringLiteral("0123456789"))
            QVERIFY(EditorModel::runTextAcceptsCharacter(c));
        QVERIFY(EditorModel::runTextAcceptsCharacter(QChar(0x08))); // backspace
        for (QChar c : QStringLiteral("a.-+ eE\x16"))
            QVERIFY(!EditorModel::runTextAcceptsCharacter(c));
        // Only the RunText fields get this filter; the start-attempts field does not.
        QVERIFY(EditorModel::isRunTextField(ctl::RunText(5)));
        QVERIFY(!EditorModel::isRunTextField(ctl::StartNum_Text));
    }

    void typedMaintenanceHoursAreCollected()
    {
        // Parameter 50 starts at 30 and follows the maintenance-hours field.
        EditorFixture f(1);
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(30));
        // Typing into RunText(5) sets the UpDown14(5) spin value at once, with no need to leave
        // the field.
        f.m().setText(ctl::RunText(5), "1200");
        QCOMPARE(f.m().value(ctl::UpDown14(5)), 1200);
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(1200));
        // 9999 is collected as the cap of 5000, and an empty field is collected as 0.
        f.m().setText(ctl::RunText(5), "9999");
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(5000));
        f.m().setText(ctl::RunText(5), "");
        QCOMPARE(f.m().parameterValue(50), std::optional<quint16>(0));
    }

    // -------------------------------------------------------- module address
    void currentAddressSliderIsTheModuleAddress()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // Soft_Addr_HScroll(0) is the address in use: moving it sets the shared ModuleAddress and
        // copies the value to the address setting slider, with both captions following.
        QVERIFY(m.setValue(ctl::Soft_Addr_HScroll(0), 7));
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(m.value(ctl::Soft_Addr_HScroll(1)), 7);
        QCOMPARE(m.text(ctl::Soft_ADDR_Label(0)), QStringLiteral("7"));
        QCOMPARE(m.text(ctl::Soft_ADDR_Label(1)), QStringLiteral("7"));

        // Moving the setting slider alone changes parameter 71 but not the address in use.
        QVERIFY(m.setValue(ctl::Soft_Addr_HScroll(1), 9)); // the setting alone
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(m.parameterValue(71), std::optional<quint16>(9));

        // An address set from outside is clamped to 254 and reaches both sliders, their captions
        // and parameter 71.
        f.address.setValue(300); // the supervision page's box: brought to 254
        QCOMPARE(m.value(ctl::Soft_Addr_HScroll(0)), 254);
        QCOMPARE(m.value(ctl::Soft_Addr_HScroll(1)), 254);
        QCOMPARE(m.text(ctl::Soft_ADDR_Label(0)), QStringLiteral("254"));
        QCOMPARE(m.parameterValue(71), std::optional<quint16>(254));
    }

    void modelStartsAtTheAddressInUse()
    {
        // The model is built on a ModuleAddress that already holds 12, so it starts at the address
        // in use.
        ModuleIdentity identity(0);
        ModuleAddress address;
        address.setValue(12);
        EditorModel m(identity, &address);
        QCOMPARE(m.value(ctl::Soft_Addr_HScroll(0)), 12);
        // startUp must come after construction; applying the defaults moves both the shared
        // address and the setting slider to 1.
        m.startUp(); // the defaults bring it to 1
        QCOMPARE(address.value(), 1);
        QCOMPARE(m.value(ctl::Soft_Addr_HScroll(1)), 1);
    }

    // ------------------------------------------------------------ module type
    void moduleTypeOptionsApplyTheView()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // moduleTypeViewApplied is counted below: once for the option change and once for each
        // selectModuleType call.
        QSignalSpy applied(&m, &EditorModel::moduleTypeViewApplied);
        QSignalSpy label(&m, &EditorModel::moduleLabelChanged);
        QCOMPARE(m.moduleType().text(), QStringLiteral("AMF Module"));
        QCOMPARE(m.moduleLabel(), QStringLiteral("AMF Module"));
        QCOMPARE(m.moduleType().shortText(), QStringLiteral("AMF"));
        // A relay code, an input code and a timer are set before the type changes, so the test can
        // show that hidden rows keep their values.
        m.setValue(ctl::Edit_Out_Combo(1), 6);
        m.setValue(ctl::Edit_DIn_Combo(2), 7);
        m.setValue(ctl::Start_Timers_HScroll(0), 33);

        // Module_Option(0) selects the auto-start type and clears Module_Option(1), as radio
        // buttons do; the label changes and is announced once.
        QVERIFY(m.setValue(ctl::Module_Option(0), 1));
        QCOMPARE(m.moduleType().text(), QStringLiteral("Auto Start Module"));
        QCOMPARE(m.moduleType().shortText(), QStringLiteral("ASM"));
        QCOMPARE(m.chosenModuleType(), ModuleType::autoStart());
        QCOMPARE(m.moduleLabel(), QStringLiteral("Auto Start Module"));
        QCOMPARE(m.value(ctl::Module_Option(1)), 0);
        QCOMPARE(label.count(), 1);
        const QStringList mainsRows = {
            ctl::Start_Timers_HScroll(0), ctl::Start_Timer_Label(0), ctl::Start_Timers(0), "Start_Timers_HScroll_Min(0)",
            "Start_Timers_HScroll_Max(0)", ctl::Start_Timers_HScroll(1), ctl::Start_Timer_Label(1), ctl::Start_Timers(1),
            ctl::Mains_LV_HScroll, ctl::Mains_LV_Label, ctl::Hard_Threshold_Label(0), "Mains_LV_HScroll_Min", ctl::ADJ_Label(11),
            ctl::Mains_OV_HScroll, ctl::Mains_OV_Label, ctl::Hard_Threshold_Label(1), ctl::ADJ_Label(8)};
        // Every mains row, including slider limit captions, is hidden for the auto-start type,
        // while the generator rows stay visible.
        for (const QString &name : mainsRows)
            QVERIFY2(!m.isVisible(name), qPrintable(name));
        QVERIFY(m.isVisible(ctl::Start_Timers_HScroll(2)));
        QVERIFY(m.isVisible(ctl::Gens_LV_HScroll));
        // Hidden rows keep their values, and the codes stay.
        QCOMPARE(m.parameterValue(0), std::optional<quint16>(33));
        QCOMPARE(m.value(ctl::Edit_Out_Combo(1)), 6);
        // Code 6 of every relay list and code 7 of inputs 1 and 2 become "Reserve", while input
        // 3's code 7 keeps its own entry.
        QCOMPARE(m.entries(ctl::Edit_Out_Combo(1)).at(6), QStringLiteral("Reserve"));
        QCOMPARE(m.entries(ctl::Edit_DIn_Combo(0)).at(7), QStringLiteral("Reserve"));
        QCOMPARE(m.entries(ctl::Edit_DIn_Combo(1)).at(7), QStringLiteral("Reserve"));
        QCOMPARE(m.entries(ctl::Edit_DIn_Combo(2)).at(7), QStringLiteral("Mains breaker open"));
        QCOMPARE(m.parameterValue(53), std::optional<quint16>(6));
        QCOMPARE(m.parameterValue(99), std::optional<quint16>(1));

        // Selecting type 1 restores the mains rows and their entries and changes parameter 99 from
        // 1 to 0.
        m.selectModuleType(1);
        for (const QString &name : mainsRows)
            QVERIFY2(m.isVisible(name), qPrintable(name));
        QCOMPARE(m.entries(ctl::Edit_Out_Combo(1)).at(6), QStringLiteral("Mains closed"));
        QCOMPARE(m.entries(ctl::Edit_DIn_Combo(1)).at(7), QStringLiteral("Mains closed input"));
        QCOMPARE(m.value(ctl::Edit_Out_Combo(1)), 6);
        QCOMPARE(m.parameterValue(99), std::optional<quint16>(0));

        // Applying the same type again changes nothing but is announced.
        const QStringList before = snapshot(m);
        m.selectModuleType(1);
        QCOMPARE(snapshot(m), before);
        QCOMPARE(applied.count(), 3);
    }

    void probeSetsTheTypeButLeavesTheOptions()
    {
        // A probe sets the displayed type and raises ModuleIdentity::typeChanged once, but leaves
        // the chosen type, the label and the options at AMF.
        EditorFixture f(1);
        EditorModel &m = f.m();
        QSignalSpy type(&f.identity, &ModuleIdentity::typeChanged);
        m.setModuleTypeFromProbe(ModuleType::autoStart());
        QCOMPARE(m.moduleType().text(), QStringLiteral("Auto Start Module"));
        QCOMPARE(m.moduleType().shortText(), QStringLiteral("ASM"));
        QCOMPARE(type.count(), 1);
        QCOMPARE(m.chosenModuleType(), ModuleType::amf());
        QCOMPARE(m.moduleLabel(), QStringLiteral("AMF Module"));
        QCOMPARE(m.value(ctl::Module_Option(1)), 1);
        // The view still follows the probed type: the mains rows are hidden and the relay entry
        // reads Reserve.
        QVERIFY(!m.isVisible(ctl::Mains_OV_HScroll));
        QCOMPARE(m.entries(ctl::Edit_Out_Combo(0)).at(6), QStringLiteral("Reserve"));
        // What is saved follows the options.
        QCOMPARE(m.parameterValue(99), std::optional<quint16>(10));

        // A second probe back to AMF shows the mains rows again.
        m.setModuleTypeFromProbe(ModuleType::amf());
        QCOMPARE(m.moduleType(), ModuleType::amf());
        QVERIFY(m.isVisible(ctl::Mains_OV_HScroll));
    }

    // --------------------------------------------------------- other controls
    void powerOnModeIsOneOfThree()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(0));
        QVERIFY(m.setValue(ctl::Option2, 1));
        QCOMPARE(m.value(ctl::Option1), 0);
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(1));
        QVERIFY(m.setValue(ctl::Option3, 1));
        QCOMPARE(m.value(ctl::Option2), 0);
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(2));
        // The ticked option cannot be cleared directly; setValue refuses, and the option stays
        // ticked.
        QVERIFY(!m.setValue(ctl::Option3, 0)); // cleared only by choosing another
        QCOMPARE(m.value(ctl::Option3), 1);
    }

    void listsRefuseCodesBeyondTheirEnd()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // The module language list has five entries on model 0, so code 5 is refused and 4 is
        // accepted; a relay list refuses −1.
        QVERIFY(!m.setValue(ctl::CmbModuleLanguage, 5));
        QVERIFY(!m.setValue(ctl::Edit_Out_Combo(0), -1));
        QCOMPARE(m.value(ctl::CmbModuleLanguage), 1);
        QVERIFY(m.setValue(ctl::CmbModuleLanguage, 4));
        // A checkbox takes only 0 or 1.
        QVERIFY(!m.setValue(ctl::Check1, 2));
        QTest::ignoreMessage(QtWarningMsg, "EditorModel: no control named \"No_Such_Control\"");
        // An unknown name logs this exact warning, which ignoreMessage must match, and returns
        // false.
        QVERIFY(!m.setValue("No_Such_Control", 1));
    }

    // A misspelt name is no control: every use says so and changes nothing,
    // while asking whether there is one is no mistake.
    void misspeltNamesWarnAndChangeNothing()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        const QStringList before = snapshot(m);
        const char *const warning = "EditorModel: no control named \"Gens_OV_Hscroll\"";
        // One warning is expected for each of the five uses below: setValue, value, setText,
        // leaveField and stepSpin; contains does not warn.
        for (int i = 0; i < 5; ++i)
            QTest::ignoreMessage(QtWarningMsg, warning);
        QVERIFY(!m.setValue("Gens_OV_Hscroll", 231));
        // Reading an unknown control gives 0.
        QCOMPARE(m.value("Gens_OV_Hscroll"), 0);
        m.setText("Gens_OV_Hscroll", "231");
        m.leaveField("Gens_OV_Hscroll");
        m.stepSpin("Gens_OV_Hscroll", 1);
        QVERIFY(!m.contains("Gens_OV_Hscroll"));
        QCOMPARE(snapshot(m), before);
    }

    // Every control that the parameter table names is one of the model's.
    void parameterTableNamesOnlyControls_data()
    {
        // Spare and curve-point parameters are skipped; every other parameter gives one row for
        // its control and one for its companion, unless the name is empty.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("control");
        for (const ParameterInfo &p : ParameterTable::all()) {
            if (p.kind == ParamKind::Spare || p.kind == ParamKind::CurvePoint)
                continue;
            for (const ControlName name : {p.control, p.companion}) {
                if (!name.isEmpty())
                    QTest::addRow("%d %s", p.number, qPrintable(name.toString())) << p.number << name.toString();
            }
        }
    }
    void parameterTableNamesOnlyControls()
    {
        QFETCH(int, n);
        QFETCH(QString, control);
        // Both module models are checked on fixtures built with false as the second argument, as
        // beforeTheListsAreFilledNothingIsCollected does; numberOf must map the name back to the
        // same parameter.
        for (int model : {0, 1}) {
            EditorFixture f(model, false);
            QVERIFY(f.m().contains(control));
        }
        QCOMPARE(ParameterTable::numberOf(control), n);
    }

    void changesAreAnnouncedWhateverMakesThem()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // changed carries a control name and an aspect; moving a slider also reports the text of
        // its caption.
        QSignalSpy spy(&m, &EditorModel::changed);
        m.setValue(ctl::Gens_OV_HScroll, 300);
        QVERIFY(spy.contains(QVariantList{ctl::Gens_OV_HScroll.toString(), QVariant::fromValue(EditorModel::Aspect::Value)}));
        QVERIFY(spy.contains(QVariantList{ctl::Gens_OV_Label.toString(), QVariant::fromValue(EditorModel::Aspect::Text)}));
        spy.clear();
        // Setting the value it already has must emit nothing.
        m.setValue(ctl::Gens_OV_HScroll, 300); // no change, no event
        QCOMPARE(spy.count(), 0);
    }

    void beforeTheListsAreFilledNothingIsCollected()
    {
        // With false the fixture leaves the lists unfilled, and SaveConfigVal1 collects nothing
        // until they are filled.
        EditorFixture f(0, false);
        QVERIFY(!f.m().SaveConfigVal1().has_value());
        // EditConfig_Value accepts a default image even now, yet collection still yields nothing.
        QVERIFY(f.m().EditConfig_Value(defaultImage(0))); // the lists take nothing yet
        QVERIFY(!f.m().SaveConfigVal1().has_value());
    }
};

QTEST_GUILESS_MAIN(TestEditorControls)
#include "tst_editor_controls.moc"
