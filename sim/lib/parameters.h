#pragma once

#include <QtGlobal>
#include <array>

namespace qdx::sim {

constexpr int kParameterCount = 154;
using ParameterArray = std::array<quint16, kParameterCount>;

// Parameter numbers the controller itself looks at.
namespace param {
constexpr int MainsNormalDelay = 0, MainsAbnormalDelay = 1, MainsUnderVolts = 2, MainsOverVolts = 3,
              TransferRest = 4, StartDelay = 6, StopDelay = 7, StartAttempts = 8, PreheatTime = 9,
              CrankTime = 10, CrankRest = 11, SafetyOnDelay = 12, StartIdle = 13, WarmUp = 14,
              Cooling = 15, StopIdle = 16, EtsHold = 17, FailToStopDelay = 18, Poles = 21,
              GenOverVolts = 23, GenUnderVolts = 24, UnderSpeed = 25, OverSpeed = 26, GenUnderFreq = 27,
              GenOverFreq = 28, HighTemp = 29, LowOil = 30, LowFuel = 31, SpeedLoseDelay = 32, FuelPumpOff = 33,
              ChargeFail = 39, BatteryOver = 40, BatteryUnder = 41, FuelPumpOn = 42, TempSensorOpenAction = 43,
              OilSensorOpenAction = 44, CtPrimary = 46,
              FullLoad = 47, OverCurrentPercent = 48, OverCurrentDelay = 49, MaintenanceHours = 50,
              MaintenanceAction = 51, RelayOutput1 = 52, DigitalInput1 = 58, InhibitHighTempStop = 68,
              InhibitLowOilStop = 69, PowerOnMode = 70, ModuleAddress = 71, CrankDisconnect = 74,
              CrankDisconnectSpeed = 75, CrankDisconnectFreq = 76, CrankDisconnectOil = 77,
              AcSystem = 80, TempSender = 81, OilSender = 82, FuelSender = 83, Calibration = 84,
              ModuleType = 99, TempCurve = 106, OilCurve = 122, FuelCurve = 138;
}

// Number of calibration coefficients (parameters 84..97), and which of them are
// offsets in tenths rather than gains in thousandths.
constexpr int kCalibrationChannels = 14;
constexpr bool isOffsetChannel(int k) { return k >= 9 && k <= 11; }
constexpr quint16 neutralCoefficient(int k) { return isOffsetChannel(k) ? 0 : 1000; }
// The live register each calibrated channel measures on: mains and generator
// phase voltages, load currents, the three sender inputs, battery and charge.
constexpr std::array<int, kCalibrationChannels> kCalibrationLiveRegister = {0, 1, 2, 7, 8, 9, 14, 15, 16,
                                                                            18, 20, 22, 24, 25};

// The configuration of a controller fresh from the factory: the editor's defaults,
// neutral calibration coefficients, the module type code model x 10 + type in
// parameter 99 and the module address in parameter 71.
ParameterArray defaultParameters(int model, bool autoStart, quint8 address);

} // namespace qdx::sim
