/*
 * Drives EditorModel through EditorFixture to check how a configuration is loaded into its
 * controls and collected back out. EditConfig_Value takes a ParameterImage and refuses it whole
 * when the module code in parameter 99 does not fit the fixture's model. Otherwise it takes each
 * value its control accepts and leaves refused controls as they were. parameterValue,
 * parameterValues and SaveConfigVal1 collect the controls. The saved text is a ten-character
 * header followed by one five-digit field per parameter, so parameter n sits at offset 10 + 5 * n.
 * The fixture's address is the address the link talks to, which follows parameter 71 on load.
 */
#include "tests/support/editor_fixture.h"

#include "core/link/link.h"

#include <QSignalSpy>
#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

// A configuration in which every parameter differs from its default and lies
// within what its control takes.
ParameterImage variedImage(int moduleModel, bool autoStart)
{
    ParameterImage image = defaultImage(moduleModel);
    for (const ParameterInfo &p : ParameterTable::all()) {
        const ParamRange r = p.rangeFor(moduleModel);
        switch (p.kind) {
        case ParamKind::Slider:
        case ParamKind::List:
        case ParamKind::Spin: {
            // A third of the way up the range: 0 to 30 gives 10. If that equals the default, the
            // maximum is used instead, so the value still differs from the default.
            int v = r.min + (r.max - r.min) / 3;
            if (v == p.defaultFor(moduleModel))
                v = r.max;
            image.setValue(p.number, quint16(v));
            break;
        }
        case ParamKind::Text:
            // One above the text field's minimum, inside its range.
            image.setValue(p.number, quint16(r.min + 1));
            break;
        case ParamKind::CurvePoint:
            // Moves each curve point 10 to 80 above its default, depending on its position.
            // Parameter 106 gets its default plus 30, since 106 % 8 is 2.
            image.setValue(p.number, quint16(p.defaultFor(moduleModel) + 10 * (p.number % 8) + 10));
            break;
        default:
            break;
        }
    }
    image.setValue(8, 15);  // beyond the typed limit: a load is not held to it
    image.setValue(68, 1);
    image.setValue(70, 2);
    image.setValue(74, 4);
    // Module code: ten times the model plus 1 for auto start. K AMF is 0, K auto start is 1, U/E
    // AMF is 10 and U/E auto start is 11.
    image.setValue(99, quint16(moduleModel * 10 + (autoStart ? 1 : 0)));
    image.setValue(81, 1);
    image.setValue(82, 5);
    image.setValue(83, 2);
    return image;
}

} // namespace

class TestEditConfigValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Captions below are compared as English text, so the language is fixed once for all tests.
    void initTestCase() { applyInterfaceLanguage(kEnglish); }
    void init() { failOnUnknownControls(); }

    // ----------------------------------------------------------- defaults out
    void defaultEditorCollectsTheDefaults()
    {
        EditorFixture f(0);
        const std::optional<QString> text = f.m().SaveConfigVal1();
        QVERIFY(text);
        // 780 is the ten-character header plus 154 five-digit fields, for parameters 0 to 153.
        QCOMPARE(text->size(), 780);
        // The header carries the model letter, and the fields start with the defaults of
        // parameters 0 to 6, such as 184 for parameter 2.
        QVERIFY(text->startsWith(QStringLiteral("QDX7200K00" "00010" "00005" "00184" "00276" "00010" "00000" "00001")));
        // The last eight fields are the fuel values 146 to 153 of the default custom curve.
        QVERIFY(text->endsWith(QStringLiteral("00000" "00010" "00020" "00040" "00050" "00060" "00080" "00100")));
    }

    void everyParameterStartsAtItsDefault_data()
    {
        QTest::addColumn<int>("moduleModel");
        QTest::newRow("K") << 0;
        QTest::newRow("U/E") << 1;
    }
    void everyParameterStartsAtItsDefault()
    {
        QFETCH(int, moduleModel);
        EditorFixture f(moduleModel);
        const auto values = f.m().parameterValues();
        QVERIFY(values);
        // Comparing "n: value" strings makes a failure name the parameter, which a bare number
        // comparison would not.
        for (const ParameterInfo &p : ParameterTable::all())
            QCOMPARE(QStringLiteral("%1: %2").arg(p.number).arg((*values)[size_t(p.number)]),
                     QStringLiteral("%1: %2").arg(p.number).arg(p.defaultFor(moduleModel)));
        QVERIFY(f.m().SaveConfigVal1()->startsWith(moduleModel == 1 ? QStringLiteral("QDX7200U00")
                                                                      : QStringLiteral("QDX7200K00")));
    }

    // --------------------------------------------------------------- image in
    void aLoadedConfigurationIsCollectedUnchanged_data()
    {
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("K AMF") << 0 << false;
        QTest::newRow("K auto start") << 0 << true;
        QTest::newRow("U/E AMF") << 1 << false;
        QTest::newRow("U/E auto start") << 1 << true;
    }
    void aLoadedConfigurationIsCollectedUnchanged()
    {
        QFETCH(int, moduleModel);
        QFETCH(bool, autoStart);
        EditorFixture f(moduleModel);
        const ParameterImage image = variedImage(moduleModel, autoStart);
        QVERIFY(f.m().EditConfig_Value(image));
        const auto values = f.m().parameterValues();
        QVERIFY(values);
        for (const ParameterInfo &p : ParameterTable::all()) {
            quint16 expected = image.value(p.number);
            // Spare parameters, and U/E-only parameters on K, are collected as 0 whatever the
            // image held.
            if (p.isSpare() || (p.ueOnly && moduleModel != 1))
                expected = 0;
            QCOMPARE(QStringLiteral("%1: %2").arg(p.number).arg((*values)[size_t(p.number)]),
                     QStringLiteral("%1: %2").arg(p.number).arg(expected));
        }
        // The auto-start flag in parameter 99 chooses the module type's texts and whether the
        // Mains_LV_HScroll control is shown.
        QCOMPARE(f.m().moduleType().text(), autoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"));
        QCOMPARE(f.m().moduleType().shortText(), autoStart ? QStringLiteral("ASM") : QStringLiteral("AMF"));
        QCOMPARE(f.m().moduleLabel(), autoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"));
        QCOMPARE(f.m().isVisible(ctl::Mains_LV_HScroll), !autoStart);
        // The link address follows the loaded parameter 71.
        QCOMPARE(f.address.value(), int(image.value(71)));
    }

    void anImageOfTheOtherModelChangesNothing_data()
    {
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<int>("code");
        QTest::newRow("U/E auto start on K") << 0 << 11;
        QTest::newRow("K AMF on U/E") << 1 << 0;
        QTest::newRow("21 on K") << 0 << 21;
    }
    void anImageOfTheOtherModelChangesNothing()
    {
        QFETCH(int, moduleModel);
        QFETCH(int, code);
        EditorFixture f(moduleModel);
        ParameterImage image = variedImage(moduleModel, true);
        // The code names the other model or, for 21, no known code, so the whole image must be
        // refused.
        image.setValue(99, quint16(code));
        const QStringList before = snapshot(f.m());
        // A refusal must emit no changed signal and leave every control, as captured by snapshot,
        // as it was.
        QSignalSpy spy(&f.m(), &EditorModel::changed);
        QVERIFY(!f.m().EditConfig_Value(image));
        QCOMPARE(snapshot(f.m()), before);
        QCOMPARE(spy.count(), 0);
        // The talked-to address keeps its start value of 1.
        QCOMPARE(f.address.value(), 1);
    }

    void refusedValuesKeepTheirControl_data()
    {
        QTest::addColumn<int>("moduleModel");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("collected"); // what the editor then holds for n
        // Mains 500 is beyond what the K control takes, so it keeps its default 184. The U/E
        // control accepts it.
        QTest::newRow("mains 500 on K") << 0 << 2 << 500 << 184;
        QTest::newRow("mains 500 on U/E") << 1 << 2 << 500 << 500;
        QTest::newRow("slider below its minimum") << 0 << 10 << 2 << 8;
        // Values above 32767 are refused by sliders, text fields and lists, but a text field takes
        // 32767 itself.
        QTest::newRow("slider above 32767") << 0 << 0 << 40000 << 10;
        QTest::newRow("text above 32767") << 0 << 8 << 40000 << 3;
        QTest::newRow("text at 32767") << 0 << 20 << 32767 << 32767;
        QTest::newRow("language 6 on K") << 0 << 72 << 6 << 1;
        QTest::newRow("language 6 on U/E") << 1 << 72 << 6 << 6;
        QTest::newRow("sender beyond its list") << 0 << 83 << 6 << 3;
        QTest::newRow("relay beyond its list") << 0 << 52 << 18 << 2;
        QTest::newRow("list above 32767") << 0 << 52 << 65535 << 2;
        // A check box takes only 0 and 1, the power-on group 0 to 2 and the crank code 0 to 5.
        // Outside those, each control keeps its default.
        QTest::newRow("check box 2") << 0 << 68 << 2 << 0;
        QTest::newRow("power-on mode 3") << 0 << 70 << 3 << 0;
        QTest::newRow("crank code 6") << 0 << 74 << 6 << 2;
        // Pole counts 6 and 7 are taken. 40 is refused, and 0 is shown as 4, the same as the
        // default.
        QTest::newRow("poles 0 shown as 4") << 0 << 21 << 0 << 4;
        QTest::newRow("poles 6") << 0 << 21 << 6 << 6;
        QTest::newRow("poles 7") << 0 << 21 << 7 << 7;
        QTest::newRow("poles 40") << 0 << 21 << 40 << 4;
        QTest::newRow("maintenance 5001") << 1 << 50 << 5001 << 30;
        // Addresses 0 and 255 are both refused, so the control keeps 1.
        QTest::newRow("address 0") << 0 << 71 << 0 << 1;
        QTest::newRow("address 255") << 0 << 71 << 255 << 1;
        QTest::newRow("sensor action on K") << 0 << 43 << 2 << 0;
        QTest::newRow("sensor action on U/E") << 1 << 43 << 2 << 2;
        // Spare parameter 5 and calibration parameter 90 are never taken from the image, so both
        // read 0.
        QTest::newRow("spare") << 0 << 5 << 1234 << 0;
        QTest::newRow("calibration") << 0 << 90 << 1234 << 0;
    }
    void refusedValuesKeepTheirControl()
    {
        QFETCH(int, moduleModel);
        QFETCH(int, n);
        QFETCH(int, value);
        QFETCH(int, collected);
        EditorFixture f(moduleModel);
        ParameterImage image = defaultImage(moduleModel);
        image.setValue(n, quint16(value));
        // A refused value affects only its own control: the load still returns true and parameter
        // 7 takes 99.
        image.setValue(7, 99); // another parameter of the same image
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.m().parameterValue(n), std::optional<quint16>(quint16(collected)));
        QCOMPARE(f.m().parameterValue(7), std::optional<quint16>(99)); // the rest is shown
    }

    void textFieldsAreNotHeldToTheirLimitsOnLoad()
    {
        EditorFixture f(0);
        ParameterImage image = defaultImage(0);
        // 15 is above the limit of 9 that the field applies when it is left.
        image.setValue(8, 15);
        image.setValue(46, 100);
        image.setValue(47, 400); // above the CT primary
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.m().text(ctl::StartNum_Text), QStringLiteral("15"));
        QCOMPARE(f.m().parameterValue(8), std::optional<quint16>(15));
        // The spin buttons keep what they had, so the full load's maximum is still 500.
        QCOMPARE(f.m().value(ctl::CT_Prinary_UpDown), 500);
        QCOMPARE(f.m().maximum(ctl::Gen_FullLoad_UpDown), 500);
        QCOMPARE(f.m().text(ctl::Gen_FullLoad_Text), QStringLiteral("400"));
        // Leaving the field applies the limit, which brings 15 down to 9.
        f.m().leaveField(ctl::StartNum_Text);
        QCOMPARE(f.m().text(ctl::StartNum_Text), QStringLiteral("9"));
    }

    void overcurrentCaptionShowsTheLoadedFullLoad_data()
    {
        QTest::addColumn<int>("fullLoad");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("caption");
        // The caption is the percentage, then the full load scaled by it to one decimal: 400 A at
        // 110% gives 440.0A.
        QTest::newRow("both change") << 400 << 110 << "110%    440.0A";
        QTest::newRow("percentage as it was") << 400 << 120 << "120%    480.0A";
        QTest::newRow("neither changes") << 500 << 120 << "120%    600.0A";
    }
    void overcurrentCaptionShowsTheLoadedFullLoad()
    {
        QFETCH(int, fullLoad);
        QFETCH(int, percent);
        QFETCH(QString, caption);
        EditorFixture f(0);
        f.m().stepSpin(ctl::Gen_FullLoad_UpDown, -1); // red before the load
        ParameterImage image = defaultImage(0);
        image.setValue(47, quint16(fullLoad));
        image.setValue(48, quint16(percent));
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.m().text(ctl::OICurrent_Trip_Label), caption);
        // The load recomputes the caption's colour, so the red set before it becomes black again.
        QCOMPARE(f.m().colour(ctl::OICurrent_Trip_Label), EditorModel::Colour::Black);
    }

    void crankCodeIsSetExactly_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("code");
        // Every pair of earlier and later crank codes from 0 to 5, so that a code set over another
        // is shown to depend on nothing the earlier one left.
        for (int before = 0; before <= 5; ++before)
            for (int code = 0; code <= 5; ++code)
                QTest::addRow("%d over %d", code, before) << before << code;
    }
    void crankCodeIsSetExactly()
    {
        QFETCH(int, before);
        QFETCH(int, code);
        EditorFixture f(0);
        ParameterImage image = defaultImage(0);
        image.setValue(74, quint16(before));
        QVERIFY(f.m().EditConfig_Value(image));
        image.setValue(74, quint16(code));
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.m().parameterValue(74), std::optional<quint16>(quint16(code)));
        // Maps each code to the visibility of Gen_FDis, Gen_MagDis and Gen_OPDis_label in that
        // order. For example, code 3 hides the first and shows the other two.
        static const int boxes[6][3] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
        QCOMPARE(f.m().isVisible(ctl::Gen_FDis), boxes[code][0] == 1);
        QCOMPARE(f.m().isVisible(ctl::Gen_MagDis), boxes[code][1] == 1);
        QCOMPARE(f.m().isVisible(ctl::Gen_OPDis_label), boxes[code][2] == 1);
    }

    void customCurvesFollowTheSenderLists()
    {
        EditorFixture f(0);
        QSignalSpy curves(&f.m(), &EditorModel::customCurvesChanged);
        ParameterImage image = defaultImage(0);
        // 215 and 209 tenths for points 0 and 1 of the custom temperature curve.
        image.setValue(106, 215);
        image.setValue(107, 209);
        image.setValue(81, 2);  // VDO: the custom column still comes from the image
        image.setValue(82, 0);  // oil pressure "Not used"
        // Every oil custom parameter is 500, and oil "Not used" must discard all of them.
        for (int n = 122; n <= 137; ++n)
            image.setValue(n, 500);
        image.setValue(83, 9);  // beyond the fuel list: the previous sender (KVD) decides
        image.setValue(138, 1234);
        QVERIFY(f.m().EditConfig_Value(image));
        // Three inputs change in one load, yet the signal fires only once.
        QCOMPARE(curves.count(), 1);
        const SenderCurves &c = f.m().curves();
        QCOMPARE(c.cellText(SenderCurves::TemRes, 0, 1), QStringLiteral("21"));
        QCOMPARE(c.cellText(SenderCurves::TemRes, 1, 1), QStringLiteral("20"));
        // Oil "Not used" zeroes column 1 of both oil tables.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(c.cell(SenderCurves::OilRes, i, 1), 0.0);
            QCOMPARE(c.cell(SenderCurves::OilKpa, i, 1), 0.0);
        }
        // 1234 tenths gives 123 ohms.
        QCOMPARE(c.cell(SenderCurves::FuelRes, 0, 1), 123.0);
        QCOMPARE(c.cell(SenderCurves::OilRes, 1, 3), 35.0); // standard columns untouched
        // Written back: the custom column whatever the sender.
        QCOMPARE(f.m().parameterValue(81), std::optional<quint16>(2));
        // Collection writes the custom column back in tenths. 21 becomes 210, losing the 5 it was
        // loaded with, and the zeroed oil curve gives 0 at 122.
        QCOMPARE(f.m().parameterValue(106), std::optional<quint16>(210));
        QCOMPARE(f.m().parameterValue(122), std::optional<quint16>(0));
        // The refused fuel sender 9 leaves the list at its previous 3.
        QCOMPARE(f.m().parameterValue(83), std::optional<quint16>(3));
    }

    void aCurveEditorsCurveBecomesTheCustomCurve()
    {
        EditorFixture f(0);
        // Point 7's 12.25 ohms becomes 122 tenths after rounding half to even.
        std::array<double, 8> res{0, 10, 20, 30, 40, 50, 60, 12.25};
        std::array<double, 8> val{0, 1, 2, 3, 4, 5, 6, 7};
        f.m().setCustomCurve(SenderCurves::Input::FuelLevel, res, val);
        // Setting a custom curve selects code 1 in the fuel sender list, the code that reads
        // column 1.
        QCOMPARE(f.m().value(ctl::Edit_BA1In_Combo), 1);
        // Fuel resistances are parameters 138 to 145 and values 146 to 153, so point 7 maps to 145
        // and 153.
        QCOMPARE(f.m().parameterValue(145), std::optional<quint16>(122));
        QCOMPARE(f.m().parameterValue(153), std::optional<quint16>(7));
    }

    void loadedAddressTalksAndTheSettingIsSaved()
    {
        EditorFixture f(0);
        ParameterImage image = defaultImage(0);
        image.setValue(71, 7);
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(f.m().value(ctl::Soft_Addr_HScroll(1)), 7);
        // Moving the setting to 9 changes field 71, at offset 10 + 71 * 5 = 365, but not the
        // address being talked to.
        f.m().setValue(ctl::Soft_Addr_HScroll(1), 9);
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(f.m().SaveConfigVal1()->mid(10 + 71 * 5, 5), QStringLiteral("00009"));

        // A configuration of the address already in use brings "Setting" back
        // to it too: what is saved or written next is the address talked to.
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(f.m().value(ctl::Soft_Addr_HScroll(1)), 7);
        QCOMPARE(f.m().SaveConfigVal1()->mid(10 + 71 * 5, 5), QStringLiteral("00007"));

        // A refused address leaves both as they were.
        f.m().setValue(ctl::Soft_Addr_HScroll(1), 9);
        image.setValue(71, 0);
        // Address 0 is refused, so neither the link's 7 nor the setting's 9 changes.
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(f.address.value(), 7);
        QCOMPARE(f.m().value(ctl::Soft_Addr_HScroll(1)), 9);
    }

    void sensorActionsBelongToTheUeModel()
    {
        EditorFixture k(0);
        QVERIFY(!k.m().isVisible(ctl::Frame10));
        QCOMPARE(k.m().value(ctl::Combo2(0)), 1); // filled, hidden
        k.m().setValue(ctl::Combo2(1), 2);
        // On K, parameters 43 and 44 save as zeros even after a list is changed.
        QCOMPARE(k.m().SaveConfigVal1()->mid(10 + 43 * 5, 10), QStringLiteral("0000000000"));

        EditorFixture ue(1);
        QVERIFY(ue.m().isVisible(ctl::Frame10));
        ue.m().setValue(ctl::Combo2(1), 2);
        // On U/E the lists are saved: 43 at its filled 1 and 44 at the chosen 2.
        QCOMPARE(ue.m().SaveConfigVal1()->mid(10 + 43 * 5, 10), QStringLiteral("0000100002"));
    }

    // ------------------------------------------------------------- values out
    void textFieldsAreCollectedAsNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: the collection fails
        // Numbers round half to even, so 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("2.5 to even") << ctl::StartNum_Text << 8 << "2.5" << 2;
        QTest::newRow("3.5 to even") << ctl::StartNum_Text << 8 << "3.5" << 4;
        QTest::newRow("blanks around") << ctl::StartNum_Text << 8 << " 5 " << 5;
        QTest::newRow("not a number") << ctl::StartNum_Text << 8 << "abc" << -1;
        QTest::newRow("empty") << ctl::Magnetic_pickup << 20 << "" << -1;
        QTest::newRow("trailing letters") << ctl::Magnetic_pickup << 20 << "12x" << -1;
        QTest::newRow("above 16 bits") << ctl::CT_Prinary_Text << 46 << "70000" << -1;
        // 65535.4 rounds to 65535 and fits, while 70000 and -1 do not.
        QTest::newRow("65535.4") << ctl::CT_Prinary_Text << 46 << "65535.4" << 65535;
        QTest::newRow("negative") << ctl::Gen_FullLoad_Text << 47 << "-1" << -1;
        QTest::newRow("poles from the field") << ctl::Generator << 21 << "7" << 7;
    }
    void textFieldsAreCollectedAsNumbers()
    {
        QFETCH(QString, field);
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(int, value);
        EditorFixture f(0);
        f.m().setText(field, text);
        // A field that fails makes parameterValue empty and the whole SaveConfigVal1 fail, not
        // just that one field.
        if (value < 0) {
            QVERIFY(!f.m().parameterValue(n));
            QVERIFY(!f.m().SaveConfigVal1());
        } else {
            QCOMPARE(f.m().parameterValue(n), std::optional<quint16>(quint16(value)));
            // Otherwise the field at offset 10 + 5 * n holds the value zero-padded to five digits,
            // such as 00005.
            QCOMPARE(f.m().SaveConfigVal1()->mid(10 + 5 * n, 5), QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0')));
        }
    }

    void choicesAreCollectedAsCodes()
    {
        EditorFixture f(0);
        EditorModel &m = f.m();
        // Option2 collects power-on mode 1, and Option3 later gives mode 2.
        m.setValue(ctl::Option2, 1);
        // This pair of check box states collects as crank code 4.
        m.setValue(ctl::hide_Check(2), 1);
        m.setValue(ctl::hide_Check(1), 0);
        m.setValue(ctl::Check2, 1);
        m.setValue(ctl::Edit_Out_Combo(3), 17);
        // Module type 0 on K collects code 1, which in variedImage's encoding is K with auto
        // start.
        m.selectModuleType(0);
        const QString text = *m.SaveConfigVal1();
        auto field = [&](int n) { return text.mid(10 + 5 * n, 5).toInt(); };
        QCOMPARE(field(70), 1);
        QCOMPARE(field(74), 4);
        QCOMPARE(field(69), 1);
        QCOMPARE(field(55), 17);
        QCOMPARE(field(99), 1);
        m.setValue(ctl::Option3, 1);
        QCOMPARE(m.parameterValue(70), std::optional<quint16>(2));
        // Numbers outside 0 to 153 have no parameter, so they give no value.
        QVERIFY(!m.parameterValue(154));
        QVERIFY(!m.parameterValue(-1));
    }
};

// Builds main without a GUI application. The moc include compiles the meta-object code of the
// class above.
QTEST_GUILESS_MAIN(TestEditConfigValue)
#include "tst_edit_config_value.moc"
