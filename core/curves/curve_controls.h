#pragma once

#include "core/config/control_names.h"

// The controls of the two sender curve windows, by the names the window layouts
// give them. Each window is a form of its own, so its names live apart from the
// main window's (ctl): Label2 and UpDown1 here are not the settings editor's.
namespace qdx::ctl::curve {

// The windows themselves.
inline constexpr ControlName OPCurve("OPCurve");           // the oil pressure sender
inline constexpr ControlName TemFuelCurve("TemFuelCurve"); // the temperature or fuel level sender

// --- Both windows ----------------------------------------------------------------
inline constexpr ControlName Shape1("Shape1"); // the plot
inline constexpr ControlArray Label1("Label1"); // the axis values, by the index each window gives them
// (0) the unit of the readout row, (1) the title, (2) "Value under cursor",
// (3) "Ohms" after the resistance fields, (4) the unit over the axis.
inline constexpr ControlArray Label2("Label2");
inline constexpr ControlArray Text1("Text1"); // the resistances of points (0) to (7)
inline constexpr ControlName display_Ohms("display_Ohms"); // the selected point's resistance
inline constexpr ControlName Display_PIS("Display_PIS");   // its value
inline constexpr ControlName UpDown1("UpDown1");           // the value's spin control
inline constexpr ControlName OK_Command("OK_Command");
inline constexpr ControlName Cancel_Command("Cancel_Command");

// --- The oil pressure window's readouts: the value in bar and in psi ------------------
inline constexpr ControlName Label3("Label3");
inline constexpr ControlName Label4("Label4");

// --- The temperature and fuel level window's readouts ----------------------------------
inline constexpr ControlName OFPSI("OFPSI"); // the temperature in degrees Fahrenheit
inline constexpr ControlName OFBAR("OFBAR"); // a second readout, never shown

} // namespace qdx::ctl::curve
