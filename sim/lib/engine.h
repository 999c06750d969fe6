#pragma once

#include "sim/lib/parameters.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <bitset>
#include <optional>

namespace qdx::sim {

constexpr int kLiveRegisterCount = 52;
constexpr int kStatusBitCount = 80;

using LiveArray = std::array<quint16, kLiveRegisterCount>;
using StatusBits = std::bitset<kStatusBitCount>;

// Operating modes, as the panel keys and the remote commands select them.
enum class Mode { Stop, Manual, Auto, Test };

// Remote commands, by coil address.
enum Command { CmdStart = 0, CmdStop = 1, CmdTest = 2, CmdAuto = 3, CmdManual = 4 };

// Steps of the generator sequence, with the codes of register 34.
enum class GenStep : quint8 {
    StandBy = 0,
    Preheat = 1,
    FuelOutput = 2,
    Cranking = 3,
    CrankRest = 4,
    SafeTime = 5,
    StartIdle = 6,
    WarmUp = 7,
    WaitingLoad = 8,
    NormalRunning = 9,
    Cooling = 10,
    StopIdle = 11,
    EtsHold = 12,
    WaitStop = 13,
    FailedToStop = 14,
};

QString modeName(Mode m);
QString stepName(GenStep s);

// The running counters, whole units. Registers split them in decimal.
struct Counters
{
    quint32 hours = 0;
    quint32 minutes = 0;
    quint32 seconds = 0;
    quint32 starts = 0;
    quint32 energyKwh = 0;
};

// The world around the controller: mains supply, load and the engine's sensors.
// The console changes it; the engine follows it.
struct Plant
{
    bool mainsFailed = false;
    std::array<double, 3> mainsVolts = {230.0, 230.0, 230.0}; // phase to neutral
    double mainsFreq = 50.0;
    double genVolts = 230.0;  // phase to neutral at rated speed
    double genFreq = 50.0;    // at rated speed
    double loadAmps = 120.0;  // per phase when the generator carries the load
    double powerFactor = 0.85;
    bool crankFailure = false; // the engine never fires
    bool speedSignalLost = false; // the magnetic pickup sends nothing
    bool tempSenderOpen = false;  // the temperature sender's wire is broken
    bool oilSenderOpen = false;   // the oil pressure sender's wire is broken
    // Sensor readings forced from the console instead of the engine's own.
    std::optional<double> temperature, oilPressure, fuelLevel, batteryVolts;
};

// The controller's behaviour: mains watch, start and stop sequence, load transfer,
// protections, counters and the live registers and status bits that show them.
// It has no clock of its own: step() advances it.
class Engine
{
public:
    explicit Engine(ParameterArray *params);

    // Power-on: the mode of parameter 70, generator at rest, mains as the plant says.
    void powerOn();
    void step(int ms);
    // Recomputes the live registers and status bits without advancing time.
    void refresh();

    void command(int coil);
    Mode mode() const { return m_mode; }
    GenStep genStep() const { return m_step; }

    Plant &plant() { return m_plant; }
    const Plant &plant() const { return m_plant; }

    // Digital inputs 1..5 and the emergency-stop input, true = active.
    void setInput(int n, bool active);
    bool input(int n) const;
    void setEmergencyStop(bool active);
    bool emergencyStop() const { return m_estop; }

    // Alarms raised from outside (bits 8..46): they act like the engine's own and
    // stay until cleared.
    void raiseAlarm(int bit, bool on);
    // Clears latched shutdowns (the Stop key does this too).
    void resetAlarms();

    const Counters &counters() const { return m_counters; }
    void setCounters(const Counters &c);
    // A write to counter register 192..199; the other half of the split value stays.
    bool writeCounterRegister(int reg, quint16 value);

    // Starts the maintenance countdown again from parameter 50.
    void resetMaintenance();
    // Called when a parameter has been written.
    void parameterChanged(int n);

    void setVersion(quint16 v) { m_version = v; }

    const LiveArray &live() const { return m_live; }
    const StatusBits &bits() const { return m_bits; }

    bool genOnLoad() const { return m_genOnLoad; }
    bool mainsOnLoad() const { return m_mainsOnLoad; }
    double speed() const { return m_speed; }

private:
    quint16 p(int n) const { return (*m_params)[n]; }
    bool amf() const { return p(param::ModuleType) % 10 == 0; }
    int model() const { return p(param::ModuleType) / 10; }
    double ratedSpeed() const;
    double coefficient(int k) const;
    bool inputFunctionActive(int function) const;
    bool mainsMeasuredOk() const;
    bool shutdownActive() const;

    void enter(GenStep s, qint64 ms);
    void stopNow();
    void runMains(int ms);
    void runDemand(int ms);
    void runSequence(int ms);
    void runTransfer(int ms);
    void runPhysics(int ms);
    void runProtections(int ms);
    void runCounters(int ms);
    void runSignalFaults(int ms);
    void applySignalFaults(LiveArray &r) const;

    ParameterArray *m_params;
    Plant m_plant;
    Mode m_mode = Mode::Stop;
    GenStep m_step = GenStep::StandBy;
    qint64 m_stepLeftMs = 0;   // delay left in the current step
    qint64 m_stepTimeMs = 0;   // time spent in the current step
    int m_attempts = 0;
    bool m_fired = false;
    bool m_fuel = false;
    bool m_crank = false;
    bool m_manualRun = false;

    // Mains watch: 0 normal delay running, 1 abnormal delay running, 2 neither.
    bool m_mainsAvailable = true;
    int m_mainsDelayKind = 2;
    qint64 m_mainsDelayMs = 0;

    // Start/stop delay: 0 start delay, 1 stop delay, 2 neither.
    int m_startStopKind = 2;
    qint64 m_startStopMs = 0;
    bool m_runRequest = false; // the sequence has been told to run

    bool m_genOnLoad = false;
    bool m_mainsOnLoad = false;
    qint64 m_transferRestMs = 0;

    double m_speed = 0, m_temp = 25, m_oil = 0, m_fuelLevel = 80, m_battery = 24.4, m_dplus = 0;
    bool m_pump = false;

    std::array<bool, 6> m_inputs{}; // 1..5 used
    bool m_estop = false;
    StatusBits m_latched; // shutdowns that stay until reset
    StatusBits m_raised;  // alarms raised from outside
    StatusBits m_warnings;
    std::array<bool, 80> m_genState{};
    qint64 m_overCurrentMs = 0;
    qint64 m_speedLostMs = 0;

    Counters m_counters;
    qint64 m_runMs = 0;        // part of a second run, not yet counted
    double m_energyPart = 0;   // part of a kWh, not yet counted
    qint64 m_maintenanceMinutesLeft = 0;
    qint64 m_maintenanceMs = 0;

    quint16 m_version = 45;
    LiveArray m_live{};
    StatusBits m_bits;
};

} // namespace qdx::sim
