#pragma once

#include "core/config/control_names.h"

namespace qdx::ctl {

// The controls of the "Adjust" page of the main window, by the names the window
// layout gives them. Channels k = 0 to 13 and groups g = 0 to 3 are those of
// Calibration::channel() and Calibration::group().

inline constexpr ControlArray Frame8("Frame8"); // the group frames, (g)
// Per channel (k): its caption, the measured value, the true value entered, the
// true value's spin button and "Set".
inline constexpr ControlArray LblCaption("LblCaption");
inline constexpr ControlArray LblAdjDis("LblAdjDis");
inline constexpr ControlArray TxtAdjDis("TxtAdjDis");
inline constexpr ControlArray UDAdjDis("UDAdjDis");
inline constexpr ControlArray Command2("Command2");
// Per channel (k): the unit its true value is typed in, beside the entry.
inline constexpr ControlArray LblAdjUnit("LblAdjUnit");
// Per group (g): "Set All" and "Default".
inline constexpr ControlArray Command3("Command3");
inline constexpr ControlArray Command4("Command4");
inline constexpr ControlName Label5("Label5"); // "Com State:", the caption of the lamps
inline constexpr ControlName ShpTxd("ShpTxd"); // communication lamps
inline constexpr ControlName ShpRxd("ShpRxd");
// While the measured values are not live: the time of the last good read (our own).
inline constexpr ControlName AdjLastReading_Label("AdjLastReading_Label");

} // namespace qdx::ctl
