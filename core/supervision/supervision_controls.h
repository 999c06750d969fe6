#pragma once

#include "core/config/control_names.h"

namespace qdx::ctl {

// The controls of the "Remote supervision" page of the main window, by the names
// the window layout gives them; the names marked "our own" belong to controls
// that the layout has no name for. The supervision display, the page and its
// sub-pages name controls only through these.

// --- The page and its status strip -----------------------------------------------
// The sub-pages by their place: (0) " Mimic display ", (1) " State display",
// (2) " Trend "; the tab control itself is SSTab9.name().
inline constexpr ControlArray SSTab9("SSTab9");
inline constexpr ControlName Hint_Frame("Hint_Frame"); // the status strip
inline constexpr ControlName Soft_ADDR_TextBox("Soft_ADDR_TextBox"); // the module address box
inline constexpr ControlName Soft_ADDR_UpDown("Soft_ADDR_UpDown");   // its spin button
inline constexpr ControlArray Label55("Label55"); // (0) the short module type, "AMF" or "ASM"
inline constexpr ControlName TXD_Lamp("TXD_Lamp"); // communication lamps
inline constexpr ControlName RXD_Lamp("RXD_Lamp");
inline constexpr ControlName TXD_Caption("TXD_Caption"); // their captions (our own)
inline constexpr ControlName RXD_Caption("RXD_Caption");
// The alarm titles: (0) over the list on the state display, (1) on the strip.
inline constexpr ControlArray WARN_Label("WARN_Label");
inline constexpr ControlArray SHUTDOWN_Label("SHUTDOWN_Label");
inline constexpr ControlName PCDate_Label("PCDate_Label"); // the PC clock
inline constexpr ControlName PCTime_Label("PCTime_Label");
// While what the page shows is not live: the time of the last good poll (our own).
inline constexpr ControlName LastReading_Label("LastReading_Label");

// --- " Mimic display " (SSTab9(0)) -------------------------------------------------
inline constexpr ControlName Mimic_Picture("Mimic_Picture"); // the single-line diagram (our own)
inline constexpr ControlName Mains_Frame("Mains_Frame");     // the groups (our own)
inline constexpr ControlName Gens_Frame("Gens_Frame");
inline constexpr ControlName Load_Frame("Load_Frame");
inline constexpr ControlName Engine_Frame("Engine_Frame");
inline constexpr ControlName Counter_Frame("Counter_Frame");
// Readings; SupervisionDisplay::control() says which field each one shows.
inline constexpr ControlArray MAINS_ULN_Label("MAINS_ULN_Label"); // mains voltages, phases 1 to 3 as (0) to (2)
inline constexpr ControlName MAINS_Freq_Label("MAINS_Freq_Label");
inline constexpr ControlArray GENS_ULN_Label("GENS_ULN_Label"); // generator voltages, phases 1 to 3
inline constexpr ControlName GENS_Freq_Label("GENS_Freq_Label");
inline constexpr ControlArray Load_I_Label("Load_I_Label"); // load currents L1 to L3
inline constexpr ControlName Load_Power_Label("Load_Power_Label");
inline constexpr ControlName BPower_Label("BPower_Label");   // reactive power
inline constexpr ControlName VAPower_Label("VAPower_Label"); // apparent power
inline constexpr ControlName PowerF_Label("PowerF_Label");
inline constexpr ControlName Wt_Label("Wt_Label");   // engine temperature
inline constexpr ControlName Op_Label("Op_Label");   // oil pressure
inline constexpr ControlName BA1_Label("BA1_Label"); // fuel level
inline constexpr ControlName Speed_Label("Speed_Label");
inline constexpr ControlName Bat_Label("Bat_Label");
inline constexpr ControlName D_Label("D_Label"); // charge alternator voltage
inline constexpr ControlName GRunTime_Label("GRunTime_Label"); // hours run
inline constexpr ControlName GEnergy_Label("GEnergy_Label");   // generator energy
inline constexpr ControlName Label15("Label15"); // maintenance time, U/E only
inline constexpr ControlName StateName_Label("StateName_Label"); // "Module runing state"
inline constexpr ControlName StateDelay_Label("StateDelay_Label"); // the running state with its delay
// The captions beside the voltage readings, as the voltages on show: L1 to L3,
// or L1-L2, L2-L3, L3-L1; (0) to (2) mains, (3) to (5) generator (our own).
inline constexpr ControlArray Phase_Label("Phase_Label");
// Unit captions: of the voltages, (20) (19) (18) mains and (4) (5) (6)
// generator phases 1 to 3, and (16) of the engine temperature, which follows
// the temperature unit. They keep the layout's name, though they are no lamps;
// (20) and (4) are our own.
inline constexpr ControlArray Test_Lamp_Label("Test_Lamp_Label");
// The sunken panels under the voltage readings: (8) (9) (10) mains, (4) (5) (6)
// generator; (8) and (4) are our own.
inline constexpr ControlArray Shape8("Shape8");
inline constexpr ControlName Shape11("Shape11"); // the panel under Label15
// The mode lamps and their captions: (0) auto, (1) manual, (3) test, (4) stop,
// (5) the common alarm; caption (2) is the maintenance time's.
inline constexpr ControlArray Test_Misc_Lamp("Test_Misc_Lamp");
inline constexpr ControlArray Test_Misc_Label("Test_Misc_Label");
inline constexpr ControlName NORMAL_Label("NORMAL_Label"); // shown while there is no common alarm
inline constexpr ControlName Frame4("Frame4"); // the remote command frame
// The remote commands: (0) start, (1) stop, (2) test, (3) auto, (4) manual.
inline constexpr ControlArray Remote_Command("Remote_Command");
// A remote command waiting to be sent, beside the buttons, and its Cancel
// button; the same for a counter on the generator-run sub-page (our own).
inline constexpr ControlName PendingCommand_Label("PendingCommand_Label");
inline constexpr ControlName PendingCommand_Cancel("PendingCommand_Cancel");
inline constexpr ControlName PendingCounter_Label("PendingCounter_Label");
inline constexpr ControlName PendingCounter_Cancel("PendingCounter_Cancel");
inline constexpr ControlName RunLastReading_Label("RunLastReading_Label");
// The L-L/L-N buttons and the mode on show: (0) mains, (1) generator.
inline constexpr ControlArray Change_LN_Command("Change_LN_Command");
inline constexpr ControlArray Test_LN_Label("Test_LN_Label");

// --- " State display" (SSTab9(1)) ----------------------------------------------------
// Its frames are elements of ctl::Frame2 (control_names.h), an array it shares
// with the settings editor.
inline constexpr ControlName MAINS_State_List("MAINS_State_List");
inline constexpr ControlName MAINS_State_Label("MAINS_State_Label"); // its title
inline constexpr ControlName GENS_State_List("GENS_State_List");
inline constexpr ControlName GENS_State_Label("GENS_State_Label");
inline constexpr ControlName WARN_List("WARN_List");         // titled WARN_Label(0)
inline constexpr ControlName SHUTDOWN_List("SHUTDOWN_List"); // titled SHUTDOWN_Label(0)
// The contact pictures of the inputs: (0) to (4) digital inputs 1 to 5, (6) the
// emergency stop (our own; the layout draws each with Line3(k) and Line4(k)).
inline constexpr ControlArray Input_Picture("Input_Picture");
inline constexpr ControlArray Input_Label("Input_Label"); // (1) to (5) digital inputs, (7) the emergency stop
// The output lamps and their captions.
inline constexpr ControlName start_out_LED("start_out_LED");
inline constexpr ControlName fuel_out_LED("fuel_out_LED");
inline constexpr ControlName OUT1_LED("OUT1_LED");
inline constexpr ControlName OUT2_LED("OUT2_LED");
inline constexpr ControlName OUT3_LED("OUT3_LED");
inline constexpr ControlName OUT4_LED("OUT4_LED");
inline constexpr ControlArray Label57("Label57"); // (4) start relay, (5) fuel relay
inline constexpr ControlArray Out_Label("Out_Label"); // (1) to (4) relay outputs
inline constexpr ControlName ModInf_Type_Label("ModInf_Type_Label"); // module information
inline constexpr ControlName ModInf_Ver_Label("ModInf_Ver_Label");
inline constexpr ControlName ModInf_Date_Label("ModInf_Date_Label");

} // namespace qdx::ctl
