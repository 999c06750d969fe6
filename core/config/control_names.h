#pragma once

#include <QString>

namespace qdx {

// The name of one control of the settings editor: a single control
// ("Gens_OV_HScroll") or an element of a control array ("Edit_DIn_Combo(2)").
// It is also the objectName of the widget that shows the control.
class ControlName
{
public:
    constexpr ControlName() = default;
    constexpr ControlName(const char *base, int index = -1)
        : m_base(base)
        , m_index(index)
    {}

    constexpr const char *base() const { return m_base; }
    constexpr int index() const { return m_index; } // -1 for a single control
    constexpr bool isEmpty() const { return !m_base || !*m_base; }

    QString toString() const
    {
        const QString base = QString::fromLatin1(m_base ? m_base : "");
        return m_index < 0 ? base : QStringLiteral("%1(%2)").arg(base).arg(m_index);
    }
    operator QString() const { return toString(); }

private:
    const char *m_base = "";
    int m_index = -1;
};

// A control array: its elements are named after it with the index in
// parentheses, counted from 0.
class ControlArray
{
public:
    constexpr explicit ControlArray(const char *base)
        : m_base(base)
    {}

    constexpr ControlName operator()(int index) const { return ControlName(m_base, index); }
    constexpr const char *base() const { return m_base; }
    // The bare name, for the control that holds the elements: a tab control
    // ("SSTab9") whose tabs are its elements ("SSTab9(0)").
    constexpr ControlName name() const { return ControlName(m_base); }

private:
    const char *m_base;
};

// The controls of the settings editor, by the names the window layout gives
// them. The parameter table, the editor model, the editor page and the tests
// all name controls through these, so a misspelt name does not compile.
//
// The other pages of the main window name their controls in the same namespace,
// beside the core object each page shows: the remote supervision page in
// core/supervision/supervision_controls.h, the Adjust page in
// core/calibration/calibration_controls.h. The sender curve windows are forms of
// their own; their names are in ctl::curve (core/curves/curve_controls.h).
namespace ctl {

// --- " Module " -----------------------------------------------------------------
inline constexpr ControlName Option1("Option1"); // power on: stop mode
inline constexpr ControlName Option2("Option2"); // manual mode
inline constexpr ControlName Option3("Option3"); // auto mode
inline constexpr ControlArray Module_Option("Module_Option"); // (0) auto start, (1) AMF
inline constexpr ControlArray Soft_Addr_HScroll("Soft_Addr_HScroll"); // (0) current, (1) setting
inline constexpr ControlArray Soft_ADDR_Label("Soft_ADDR_Label");

// --- "   Misc   " -------------------------------------------------------------------
inline constexpr ControlName Edit_Misc_ACsys_Combo("Edit_Misc_ACsys_Combo");
inline constexpr ControlName StartNum_Text("StartNum_Text");
inline constexpr ControlName UpDown2("UpDown2");
inline constexpr ControlName CmbModuleLanguage("CmbModuleLanguage");
inline constexpr ControlName Magnetic_pickup("Magnetic_pickup");
inline constexpr ControlName UpDown3("UpDown3");
inline constexpr ControlName Generator("Generator"); // poles
inline constexpr ControlName UpDown1("UpDown1");
inline constexpr ControlName CT_Prinary_Text("CT_Prinary_Text");
inline constexpr ControlName CT_Prinary_UpDown("CT_Prinary_UpDown");
inline constexpr ControlName Gen_FullLoad_Text("Gen_FullLoad_Text");
inline constexpr ControlName Gen_FullLoad_UpDown("Gen_FullLoad_UpDown");
inline constexpr ControlName OICurrent_Trip("OICurrent_Trip");
inline constexpr ControlName OICurrent_Trip_Label("OICurrent_Trip_Label");
inline constexpr ControlArray hide_Check("hide_Check"); // crank disconnect: (0) frequency, (1) pickup, (2) oil
inline constexpr ControlName Gen_FDis("Gen_FDis");
inline constexpr ControlName Gen_FDis_Label("Gen_FDis_Label");
inline constexpr ControlName Gen_MagDis("Gen_MagDis");
inline constexpr ControlName Gen_MagDis_label("Gen_MagDis_label");
inline constexpr ControlName Gen_OPDis("Gen_OPDis");
inline constexpr ControlName Gen_OPDis_label("Gen_OPDis_label");
// Row captions of the module, misc and crank disconnect pages, by index.
inline constexpr ControlArray Label2("Label2");

// --- "Inputs/Outputs  " ---------------------------------------------------------------
inline constexpr ControlName Edit_TemIn_Combo("Edit_TemIn_Combo");
inline constexpr ControlName Edit_OilIn_Combo("Edit_OilIn_Combo");
inline constexpr ControlName Edit_BA1In_Combo("Edit_BA1In_Combo");
inline constexpr ControlName Check1("Check1");
inline constexpr ControlName Check2("Check2");
inline constexpr ControlName Frame10("Frame10"); // the sensor-open actions, U/E only
inline constexpr ControlArray Combo2("Combo2");
inline constexpr ControlArray Edit_DIn_Combo("Edit_DIn_Combo");
inline constexpr ControlArray Combo1("Combo1");
inline constexpr ControlArray Analog_Timers_HScroll("Analog_Timers_HScroll");
inline constexpr ControlArray Analog_Delay("Analog_Delay");
inline constexpr ControlArray Edit_Out_Combo("Edit_Out_Combo");

// --- "  Timers  " ---------------------------------------------------------------------
inline constexpr ControlArray Start_Timers_HScroll("Start_Timers_HScroll");
inline constexpr ControlArray Start_Timers("Start_Timers");
inline constexpr ControlArray Start_Timer_Label("Start_Timer_Label");
inline constexpr ControlArray Load_Timers_HScroll("Load_Timers_HScroll");
inline constexpr ControlArray Load_Timers("Load_Timers");
inline constexpr ControlArray Load_Timer_Label("Load_Timer_Label");

// --- " Threshold  " -------------------------------------------------------------------
inline constexpr ControlName Mains_LV_HScroll("Mains_LV_HScroll");
inline constexpr ControlName Mains_LV_Label("Mains_LV_Label");
inline constexpr ControlName Mains_OV_HScroll("Mains_OV_HScroll");
inline constexpr ControlName Mains_OV_Label("Mains_OV_Label");
inline constexpr ControlName Gens_LV_HScroll("Gens_LV_HScroll");
inline constexpr ControlName Gens_LV_Label("Gens_LV_Label");
inline constexpr ControlName Gens_OV_HScroll("Gens_OV_HScroll");
inline constexpr ControlName Gens_OV_Label("Gens_OV_Label");
inline constexpr ControlName Gens_LF_HScroll("Gens_LF_HScroll");
inline constexpr ControlName Gens_LF_Label("Gens_LF_Label");
inline constexpr ControlName Gens_OF_HScroll("Gens_OF_HScroll");
inline constexpr ControlName Gens_OF_Label("Gens_OF_Label");
inline constexpr ControlName Bat_OV_HScroll("Bat_OV_HScroll");
inline constexpr ControlName Bat_OV_Label("Bat_OV_Label");
inline constexpr ControlName Bat_LV_HScroll("Bat_LV_HScroll");
inline constexpr ControlName Bat_LV_Label("Bat_LV_Label");
inline constexpr ControlName Gen_OS_Hscroll("Gen_OS_Hscroll");
inline constexpr ControlName Gen_OS_Label("Gen_OS_Label");
inline constexpr ControlName Gen_LS_Hscroll("Gen_LS_Hscroll");
inline constexpr ControlName Gen_LS_Label("Gen_LS_Label");
inline constexpr ControlName HScroll1("HScroll1"); // earth fault
inline constexpr ControlName Label10("Label10");
inline constexpr ControlName HScroll2("HScroll2"); // fuel pump on
inline constexpr ControlName Label12("Label12");
inline constexpr ControlName Low_Fuel_HScroll("Low_Fuel_HScroll");
inline constexpr ControlName Low_Fuel_Label("Low_Fuel_Label");
inline constexpr ControlName High_Water_HScroll("High_Water_HScroll");
inline constexpr ControlName High_Water_Label("High_Water_Label");
inline constexpr ControlName Low_Oil_Hscroll("Low_Oil_Hscroll");
inline constexpr ControlName Low_Oil_Label("Low_Oil_Label");
inline constexpr ControlName Charge_Volt_HScroll("Charge_Volt_HScroll");
inline constexpr ControlName Charge_Volt_Label("Charge_Volt_Label");
// Row captions of the threshold sliders, by index.
inline constexpr ControlArray Hard_Threshold_Label("Hard_Threshold_Label");
// The maximum captions of the four voltage sliders, which follow the model.
inline constexpr ControlArray ADJ_Label("ADJ_Label");

// --- "Engine  Run" and "Maintenance" --------------------------------------------------
inline constexpr ControlArray RunText("RunText"); // (0) hours, (1) minutes, (2) starts, (3) energy, (5) maintenance
inline constexpr ControlArray UpDown14("UpDown14");
inline constexpr ControlArray Run_Label("Run_Label"); // the module's readings
inline constexpr ControlName Combo3("Combo3");       // maintenance action

// --- Shared by several pages --------------------------------------------------------
// Frames: (51) the four lists, (54) digital inputs, (55) digital outputs and
// (1) module information on the supervision page's state display; the settings
// editor's frames are further elements.
inline constexpr ControlArray Frame2("Frame2");

} // namespace ctl

} // namespace qdx
