/*
 * Builds a fixed table that describes every controller parameter: its control names, caption,
 * unit, kind, per-model ranges and defaults. It then answers lookups by parameter number and by
 * control name. buildTable first fills every slot with a spare row, then overwrites the known
 * settings, the calibration block 84 to 97 and the six eight-point sender curves at 106 to 153.
 * all() keeps the table in a function-local static and at() bounds-checks against it. numberOf
 * builds a second static hash from all() that maps control names to numbers, and sentOnWrite
 * combines at() with the model and module type to decide what a configuration write sends.
 * Captions are marked with QT_TRANSLATE_NOOP under the same context string that translatedCaption
 * passes to QCoreApplication::translate.
 */
#include "core/config/parameter_table.h"

#include <QCoreApplication>
#include <QHash>

namespace qdx {

namespace {

// This must equal the literal in every QT_TRANSLATE_NOOP below: the extraction tool records
// captions under that literal, and translatedCaption looks them up under this constant, so a
// mismatch leaves every caption untranslated.
constexpr const char *kContext = "qdx::ParameterTable";

using K = ParamKind;
using U = ParamUnit;

// Index 0 of range and defaultValue serves model K and index 1 serves U/E, matching rangeFor and
// defaultFor in the header. The casts to quint16 keep only the low 16 bits, so defaults must lie
// in 0..65535.
constexpr ParameterInfo row(int n, ControlName control, ControlName companion, const char *caption,
                            U unit, K kind, int minK, int maxK, int minU, int maxU, int defK, int defU)
{
    ParameterInfo p;
    p.number = n;
    p.control = control;
    p.companion = companion;
    p.caption = caption;
    p.unit = unit;
    p.kind = kind;
    p.range[0] = {minK, maxK};
    p.range[1] = {minU, maxU};
    p.defaultValue[0] = quint16(defK);
    p.defaultValue[1] = quint16(defU);
    return p;
}

// Same range and default for both models.
constexpr ParameterInfo row(int n, ControlName control, ControlName companion, const char *caption,
                            U unit, K kind, int min, int max, int def)
{
    // Duplicates one range and default into both model slots. For example, row(0, ..., 0, 3600,
    // 10) gives range {0, 3600} and default 10 for K and for U/E alike.
    return row(n, control, companion, caption, unit, kind, min, max, min, max, def, def);
}

constexpr ParameterInfo spare(int n)
{
    // A spare has kind Spare and empty names, so numberOf skips it and sentOnWrite returns false
    // for it, while its number still equals its slot.
    return row(n, "", "", "", U::None, K::Spare, 0, 0, 0);
}

constexpr ParameterInfo calibration(int n)
{
    // The kind stays Spare, so sentOnWrite and numberOf treat these rows like spares; only the
    // caption and the full 16-bit range set them apart from spare().
    return row(n, "", "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Calibration coefficient"), U::None,
               K::Spare, 0, 65535, 0);
}

// The custom sender curves: six rows of eight points, resistances in tenths of an ohm.
constexpr int kCurveDefaults[6][8] = {
    {0, 210, 280, 390, 560, 1160, 2580, 3000},     // TemRes x 10
    {140, 110, 100, 90, 80, 60, 40, 20},           // TemVal
    {250, 350, 590, 980, 1340, 1620, 1920, 2000},  // OilRes x 10
    {0, 0, 200, 400, 600, 800, 1000, 1000},        // OilKpa
    {0, 200, 400, 800, 1000, 1200, 1600, 2000},    // FuelRes x 10
    {0, 10, 20, 40, 50, 60, 80, 100},              // FuelVal
};
// Each name serves as the control of all eight points of its curve; numberOf skips CurvePoint
// rows, so these names never map back to a number.
constexpr const char *kCurveTables[6] = {"TemRes", "TemVal", "OilRes", "OilKpa", "FuelRes", "FuelVal"};
// These captions, kCurveTables, the rows of kCurveDefaults and kCurveUnits are matched by index r
// in buildTable, so all four arrays must keep the same order.
constexpr const char *kCurveCaptions[6] = {
    QT_TRANSLATE_NOOP("qdx::ParameterTable", "Temperature curve resistance"),
    QT_TRANSLATE_NOOP("qdx::ParameterTable", "Temperature curve temperature"),
    QT_TRANSLATE_NOOP("qdx::ParameterTable", "Oil pressure curve resistance"),
    QT_TRANSLATE_NOOP("qdx::ParameterTable", "Oil pressure curve pressure"),
    QT_TRANSLATE_NOOP("qdx::ParameterTable", "Fuel level curve resistance"),
    QT_TRANSLATE_NOOP("qdx::ParameterTable", "Fuel level curve level"),
};
// TenthOhm makes divisor() return 10, so a stored 2580 reads as 258.0 ohm, while Celsius,
// KiloPascal and Percent divide by 1.
constexpr U kCurveUnits[6] = {U::TenthOhm, U::Celsius, U::TenthOhm, U::KiloPascal, U::TenthOhm, U::Percent};

std::array<ParameterInfo, ParameterTable::kCount> buildTable()
{
    std::array<ParameterInfo, ParameterTable::kCount> t{};
    // Filling every slot first means any number not assigned below stays a spare carrying its own
    // number: 5, 45, 56, 57, 73, 78, 79, 98 and 100 to 105.
    for (int n = 0; n < ParameterTable::kCount; ++n)
        t[n] = spare(n);

    // Each assignment writes the row into the slot of its own number, so t[n].number == n holds
    // throughout, which writeRegister, readRegister and highByte rely on.
    t[0] = row(0, ctl::Start_Timers_HScroll(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Mains Normal Delay"), U::Second, K::Slider, 0, 3600, 10);
    t[1] = row(1, ctl::Start_Timers_HScroll(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Mains Abnormal Delay"), U::Second, K::Slider, 0, 3600, 5);
    // This uses the two-range form: K accepts 30..360 and U/E accepts 30..620, with default 184 on
    // both.
    t[2] = row(2, ctl::Mains_LV_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Mains Under Volts"), U::Volt, K::Slider, 30, 360, 30, 620, 184, 184);
    t[3] = row(3, ctl::Mains_OV_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Mains Over Volts"), U::Volt, K::Slider, 30, 360, 30, 620, 276, 276);
    t[4] = row(4, ctl::Load_Timers_HScroll(8), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Transfer rest Delay"), U::TenthSecond, K::Slider, 0, 999, 10);
    t[6] = row(6, ctl::Start_Timers_HScroll(2), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Start Delay"), U::Second, K::Slider, 0, 3600, 1);
    t[7] = row(7, ctl::Load_Timers_HScroll(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Stop Delay"), U::Second, K::Slider, 0, 3600, 1);
    // A Text row pairs the field with its spin button as companion, so numberOf maps both
    // StartNum_Text and UpDown2 to 8.
    t[8] = row(8, ctl::StartNum_Text, ctl::UpDown2, QT_TRANSLATE_NOOP("qdx::ParameterTable", "Number of start attempts"), U::Count, K::Text, 1, 9, 3);
    t[9] = row(9, ctl::Start_Timers_HScroll(3), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Preheat Time"), U::Second, K::Slider, 0, 300, 0);
    t[10] = row(10, ctl::Start_Timers_HScroll(4), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Cranking Delay"), U::Second, K::Slider, 3, 60, 8);
    t[11] = row(11, ctl::Start_Timers_HScroll(5), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Crank rest time"), U::Second, K::Slider, 3, 60, 10);
    t[12] = row(12, ctl::Start_Timers_HScroll(6), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Safety on delay"), U::Second, K::Slider, 1, 60, 10);
    t[13] = row(13, ctl::Start_Timers_HScroll(7), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Start Idle Delay"), U::Second, K::Slider, 0, 3600, 0);
    t[14] = row(14, ctl::Start_Timers_HScroll(8), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Warm Up Delay"), U::Second, K::Slider, 0, 3600, 10);
    t[15] = row(15, ctl::Load_Timers_HScroll(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Cooling Delay"), U::Second, K::Slider, 3, 3600, 10);
    t[16] = row(16, ctl::Load_Timers_HScroll(2), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Stop Idle Delay"), U::Second, K::Slider, 0, 3600, 0);
    t[17] = row(17, ctl::Load_Timers_HScroll(3), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "ETS solenoid hold time"), U::Second, K::Slider, 0, 120, 20);
    t[18] = row(18, ctl::Load_Timers_HScroll(4), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Fail to stop delay"), U::Second, K::Slider, 0, 120, 0);
    t[19] = row(19, ctl::Load_Timers_HScroll(9), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Breaker Close Pulse"), U::TenthSecond, K::Slider, 0, 100, 50);
    t[20] = row(20, ctl::Magnetic_pickup, ctl::UpDown3, QT_TRANSLATE_NOOP("qdx::ParameterTable", "Magnetic pickup"), U::Count, K::Text, 10, 500, 118);
    // A Spin row reverses the Text pairing: the spin button is the control and the buddy field
    // Generator is the companion.
    t[21] = row(21, ctl::UpDown1, ctl::Generator, QT_TRANSLATE_NOOP("qdx::ParameterTable", "Generator"), U::Count, K::Spin, 2, 32, 4);
    t[22] = row(22, ctl::Load_Timers_HScroll(5), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Gens transient Delay"), U::TenthSecond, K::Slider, 0, 200, 100);
    t[23] = row(23, ctl::Gens_OV_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Generator Over Volts"), U::Volt, K::Slider, 30, 360, 30, 620, 264, 264);
    t[24] = row(24, ctl::Gens_LV_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Generator Under Volts"), U::Volt, K::Slider, 30, 360, 30, 620, 196, 196);
    t[25] = row(25, ctl::Gen_LS_Hscroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Engine Under Speed"), U::Rpm, K::Slider, 0, 6000, 1200);
    t[26] = row(26, ctl::Gen_OS_Hscroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Engine Over Speed"), U::Rpm, K::Slider, 0, 6000, 1710);
    t[27] = row(27, ctl::Gens_LF_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Generator Under Frequency"), U::TenthHertz, K::Slider, 0, 750, 450);
    t[28] = row(28, ctl::Gens_OF_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Generator Over Frequency"), U::TenthHertz, K::Slider, 0, 750, 570);
    t[29] = row(29, ctl::High_Water_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "High Temperature"), U::Celsius, K::Slider, 80, 140, 98);
    t[30] = row(30, ctl::Low_Oil_Hscroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Low Oil pressure"), U::KiloPascal, K::Slider, 0, 400, 103);
    t[31] = row(31, ctl::Low_Fuel_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Low Fuel level"), U::Percent, K::Slider, 0, 100, 10);
    t[32] = row(32, ctl::Load_Timers_HScroll(6), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Speed lose Delay"), U::TenthSecond, K::Slider, 0, 200, 50);
    t[33] = row(33, ctl::HScroll2, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Fuel pump off"), U::Percent, K::Slider, 0, 100, 80);
    t[34] = row(34, ctl::Combo1(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 1 active level"), U::Code, K::List, 0, 1, 0);
    t[35] = row(35, ctl::Combo1(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 2 active level"), U::Code, K::List, 0, 1, 0);
    t[36] = row(36, ctl::Combo1(2), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 3 active level"), U::Code, K::List, 0, 1, 0);
    t[37] = row(37, ctl::Combo1(3), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 4 active level"), U::Code, K::List, 0, 1, 0);
    t[38] = row(38, ctl::Combo1(4), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 5 active level"), U::Code, K::List, 0, 1, 0);
    t[39] = row(39, ctl::Charge_Volt_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Charge alternator failure"), U::TenthVolt, K::Slider, 0, 300, 60);
    t[40] = row(40, ctl::Bat_OV_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Battery Over Voltage"), U::TenthVolt, K::Slider, 120, 400, 330);
    t[41] = row(41, ctl::Bat_LV_HScroll, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Battery Under Voltage"), U::TenthVolt, K::Slider, 40, 300, 80);
    t[42] = row(42, ctl::HScroll1, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Fuel pump on"), U::Percent, K::Slider, 0, 100, 25);
    // The range is the same on both models, but the default is 0 on K and 1 on U/E.
    t[43] = row(43, ctl::Combo2(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Open the temperature sensors"), U::Code, K::List, 0, 2, 0, 2, 0, 1);
    // row() takes no flag for this, so it is set afterwards; sentOnWrite then skips 43 and 44
    // whenever the model is not 1.
    t[43].ueOnly = true;
    t[44] = row(44, ctl::Combo2(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Open the oil pressure sensors"), U::Code, K::List, 0, 2, 0, 2, 0, 1);
    t[44].ueOnly = true;
    t[46] = row(46, ctl::CT_Prinary_Text, ctl::CT_Prinary_UpDown, QT_TRANSLATE_NOOP("qdx::ParameterTable", "CT primary (L1,L2,L3)"), U::Ampere, K::Text, 5, 6000, 500);
    t[47] = row(47, ctl::Gen_FullLoad_Text, ctl::Gen_FullLoad_UpDown, QT_TRANSLATE_NOOP("qdx::ParameterTable", "Generator full load rating"), U::Ampere, K::Text, 5, 6000, 500);
    t[48] = row(48, ctl::OICurrent_Trip, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Percentage overcurrent"), U::Percent, K::Slider, 50, 130, 120);
    t[49] = row(49, ctl::Load_Timers_HScroll(7), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Overcurrent Delay"), U::Second, K::Slider, 0, 3600, 1296);
    t[50] = row(50, ctl::UpDown14(5), ctl::RunText(5), QT_TRANSLATE_NOOP("qdx::ParameterTable", "Next Maintenance Time"), U::Hour, K::Spin, 0, 5000, 30);
    t[51] = row(51, ctl::Combo3, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Maintenance Action"), U::Code, K::List, 0, 2, 0);
    t[52] = row(52, ctl::Edit_Out_Combo(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Relay output 1"), U::Code, K::List, 0, 17, 2);
    t[53] = row(53, ctl::Edit_Out_Combo(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Relay output 2"), U::Code, K::List, 0, 17, 3);
    t[54] = row(54, ctl::Edit_Out_Combo(2), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Relay output 3"), U::Code, K::List, 0, 17, 5);
    t[55] = row(55, ctl::Edit_Out_Combo(3), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Relay output 4"), U::Code, K::List, 0, 17, 6);
    t[58] = row(58, ctl::Edit_DIn_Combo(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 1 function"), U::Code, K::List, 0, 16, 1);
    t[59] = row(59, ctl::Analog_Timers_HScroll(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 1 delay"), U::TenthSecond, K::Slider, 0, 200, 20);
    t[60] = row(60, ctl::Edit_DIn_Combo(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 2 function"), U::Code, K::List, 0, 16, 2);
    t[61] = row(61, ctl::Analog_Timers_HScroll(1), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 2 delay"), U::TenthSecond, K::Slider, 0, 200, 20);
    t[62] = row(62, ctl::Edit_DIn_Combo(2), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 3 function"), U::Code, K::List, 0, 16, 10);
    t[63] = row(63, ctl::Analog_Timers_HScroll(2), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 3 delay"), U::TenthSecond, K::Slider, 0, 200, 20);
    t[64] = row(64, ctl::Edit_DIn_Combo(3), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 4 function"), U::Code, K::List, 0, 16, 11);
    t[65] = row(65, ctl::Analog_Timers_HScroll(3), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 4 delay"), U::TenthSecond, K::Slider, 0, 200, 20);
    t[66] = row(66, ctl::Edit_DIn_Combo(4), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 5 function"), U::Code, K::List, 0, 16, 12);
    t[67] = row(67, ctl::Analog_Timers_HScroll(4), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Digital input 5 delay"), U::TenthSecond, K::Slider, 0, 200, 20);
    t[68] = row(68, ctl::Check1, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Inhibit WTH STOP"), U::None, K::Check, 0, 1, 0);
    t[69] = row(69, ctl::Check2, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Inhibit OPL STOP"), U::None, K::Check, 0, 1, 0);
    t[70] = row(70, ctl::Option1, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Module power on "), U::Code, K::OptionGroup, 0, 2, 0);
    // Both address scroll bars map to 71 through control and companion, within 1..254.
    t[71] = row(71, ctl::Soft_Addr_HScroll(0), ctl::Soft_Addr_HScroll(1), QT_TRANSLATE_NOOP("qdx::ParameterTable", "Module Address"), U::Address, K::Slider, 1, 254, 1);
    // K allows language codes 0..4 and U/E allows 0..7; the default is 1 on both.
    t[72] = row(72, ctl::CmbModuleLanguage, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Module language"), U::Code, K::List, 0, 4, 0, 7, 1, 1);
    // Only the first crank box is named here; numberOf adds hide_Check(1) and hide_Check(2) by
    // hand so that all three boxes map to 74.
    t[74] = row(74, ctl::hide_Check(0), "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Crank disconnect"), U::Code, K::CrankCode, 0, 5, 2);
    t[75] = row(75, ctl::Gen_MagDis, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Crank disconnect on magnetic pickup"), U::Rpm, K::Slider, 0, 6000, 0, 3000, 360, 360);
    t[76] = row(76, ctl::Gen_FDis, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Crank disconnect on generator frequency"), U::TenthHertz, K::Slider, 100, 300, 140);
    t[77] = row(77, ctl::Gen_OPDis, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Crank disconnect on oil press."), U::KiloPascal, K::Slider, 0, 400, 200);
    t[80] = row(80, ctl::Edit_Misc_ACsys_Combo, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "AC System"), U::Code, K::List, 0, 2, 0, 3, 0, 0);
    t[81] = row(81, ctl::Edit_TemIn_Combo, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Engine temperature"), U::Code, K::List, 0, 9, 8);
    t[82] = row(82, ctl::Edit_OilIn_Combo, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Oil pressure"), U::Code, K::List, 0, 9, 8);
    t[83] = row(83, ctl::Edit_BA1In_Combo, "", QT_TRANSLATE_NOOP("qdx::ParameterTable", "Fuel level"), U::Code, K::List, 0, 5, 3);
    for (int n = 84; n <= 97; ++n)
        t[n] = calibration(n);
    // The module type codes differ by model: K uses 0..1 with default 0, and U/E uses 10..11 with
    // default 10.
    t[99] = row(99, ctl::Module_Option(0), ctl::Module_Option(1), QT_TRANSLATE_NOOP("qdx::ParameterTable", "Module Type"), U::Code, K::ModuleType, 0, 1, 10, 11, 0, 10);

    for (int r = 0; r < 6; ++r) {
        for (int i = 0; i < 8; ++i) {
            // For example, r = 2 and i = 3 gives 106 + 16 + 3 = 125, the fourth oil pressure
            // resistance with default 980 (98.0 ohm); r = 5 and i = 7 gives 153, the last slot of
            // kCount.
            const int n = 106 + 8 * r + i;
            t[n] = row(n, kCurveTables[r], "", kCurveCaptions[r], kCurveUnits[r], K::CurvePoint, 0, 65535,
                       kCurveDefaults[r][i]);
        }
    }
    return t;
}

} // namespace

// Only the four tenths units divide by 10. For example, Battery Over Voltage stores 330 in
// TenthVolt and shows 33.0; every other unit, None included, divides by 1.
int ParameterInfo::divisor() const
{
    switch (unit) {
    case U::TenthSecond:
    case U::TenthVolt:
    case U::TenthHertz:
    case U::TenthOhm:
        return 10;
    default:
        return 1;
    }
}

QString ParameterInfo::translatedCaption() const
{
    // QCoreApplication::translate returns the English caption itself when no translation is
    // installed for it.
    return QCoreApplication::translate(kContext, caption);
}

const std::array<ParameterInfo, ParameterTable::kCount> &ParameterTable::all()
{
    // The table is built on the first call, with thread-safe static initialisation, and the
    // returned reference stays valid for the rest of the program.
    static const auto table = buildTable();
    return table;
}

const ParameterInfo &ParameterTable::at(int n)
{
    // Number -1 lets callers tell an out-of-range request from a real spare; sentOnWrite checks
    // exactly that.
    static const ParameterInfo none = row(-1, "", "", "", U::None, K::Spare, 0, 0, 0);
    // For example, at(154) and at(-1) both return this row instead of indexing past the array.
    if (n < 0 || n >= kCount)
        return none;
    return all()[n];
}

int ParameterTable::numberOf(const QString &control)
{
    // The hash is built once from all(). Spares and curve points are skipped, so empty names and
    // the curve table names never become keys, and QHash::insert replaces any earlier entry for a
    // repeated name.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (const ParameterInfo &p : all()) {
            if (p.kind == K::Spare || p.kind == K::CurvePoint)
                continue;
            h.insert(p.control, p.number);
            if (!p.companion.isEmpty())
                h.insert(p.companion, p.number);
        }
        // The other members of the two groups that one parameter holds.
        h.insert(ctl::Option2, 70);
        h.insert(ctl::Option3, 70);
        // Parameter 74's own row names only hide_Check(0); these lines add the other two boxes of
        // the group.
        h.insert(ctl::hide_Check(1), 74);
        h.insert(ctl::hide_Check(2), 74);
        return h;
    }();
    // Any name not in the hash, such as a curve table name or an empty string, yields -1.
    return index.value(control, -1);
}

bool ParameterTable::sentOnWrite(int n, int moduleModel, ModuleType moduleType)
{
    // Through at(), an out-of-range n yields the row numbered -1 rather than an error.
    const ParameterInfo &p = at(n);
    // The first test covers n outside 0..153, and isSpare covers the unused numbers and the
    // calibration block 84 to 97, whose kind is Spare.
    if (p.number < 0 || p.isSpare())
        return false;
    // For example, n = 2 (Mains Under Volts) is not sent to an auto start module, whereas n = 4
    // is.
    if (moduleType.isAutoStart() && n <= 3)
        return false;
    // As in rangeFor, any model other than 1 counts as K, so 43 and 44 are sent only when
    // moduleModel is 1.
    if (p.ueOnly && moduleModel != 1)
        return false;
    return true;
}

} // namespace qdx
