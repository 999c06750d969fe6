/*
 * Simulates the generator set behind the controller. Engine holds the mode, the sequence step, the
 * breakers, the speed and the analog plant values, and reads its configuration through a pointer
 * to the parameter array. step(ms) runs mains supervision, run demand, the start/stop sequence,
 * load transfer, physics, protections, signal faults and counters in that order, and each stage
 * sees what the earlier ones set in the same tick. refresh() then rebuilds the live registers and
 * status bits. Commands, inputs, alarms and counter writes also call refresh() at once, so a read
 * sees their effect before the next step.
 */
#include "sim/lib/engine.h"

#include "sim/lib/sender_curve.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qdx::sim {

namespace {

// Each measuring channel reads a little off until it is calibrated: channels 0..8
// (volts, amperes) and 12, 13 (battery, charge) by a factor, 9..11 (sender
// resistances) by an offset in tenths of an ohm.
constexpr std::array<double, kCalibrationChannels> kChannelError = {
    0.991, 1.004, 0.997, 1.006, 0.994, 1.002, 0.990, 1.010, 1.000, +12, -8, +5, 0.985, 1.012};

constexpr double kCrankSpeed = 250;     // rpm while the starter turns the engine
// Measured as step time in Cranking. After this time m_fired turns true unless the plant has a
// crank failure.
constexpr qint64 kFireAfterMs = 1500;   // cranking time until the engine fires
constexpr qint64 kFuelOutputMs = 1000;  // fuel solenoid before the starter engages
// Speed moves toward its target linearly at these rates. Starting from 0 rpm, 1500 rpm is reached
// in 1.5 s; running down from 1500 rpm takes 2.5 s.
constexpr double kRiseRpmPerS = 1000;
constexpr double kFallRpmPerS = 600;
// With 1500 rpm rated, idle steps aim at 900 rpm.
constexpr double kIdleFraction = 0.6;

// Status bits.
constexpr int kCommonAlarm = 0, kMainsLoad = 6, kGenLoad = 7;
// Bit numbers in the status bit array. isAlarmBit and isShutdownBit below are defined by ranges
// over these numbers, so a new alarm bit must fall inside those ranges to be shown or to stop the
// set.
constexpr int kEmergencyStop = 8, kOverSpeed = 9, kUnderSpeed = 10, kGenOverFreq = 12, kGenUnderFreq = 13,
              kGenOverVolt = 14, kGenUnderVolt = 15, kOverCurrentStop = 16, kFailedToStart = 17,
              kHighTempStop = 18, kLowOilStop = 19, kNoGenFreq = 20, kInputStop = 21, kFuelLowStop = 22,
              kCoolantStop = 23, kHighTempWarn = 24, kLowOilWarn = 25, kOverCurrentWarn = 26,
              kFailedToStop = 27, kFuelLowWarn = 28, kChargeWarn = 29, kBatteryUnder = 30,
              kBatteryOver = 31, kInputWarn = 32, kCoolantWarn = 34, kMaintenanceWarn = 37,
              kMaintenanceStop = 46, kLostSpeedStop = 11, kLostSpeedWarn = 33, kTempOpenWarn = 35,
              kOilOpenWarn = 36, kTempOpenStop = 44, kOilOpenStop = 45;
constexpr int kModeTest = 40, kModeAuto = 41, kModeManual = 42, kModeStop = 43;
// kRelay1 is followed by three more relay bits, one for each RelayOutput parameter.
constexpr int kEstopInput = 48, kInput1 = 49, kStartRelay = 56, kFuelRelay = 57, kRelay1 = 58;
// Bits 73..77 are copied from m_genState, which runProtections fills.
constexpr int kMainsAbnormal = 64, kMainsNormal = 65, kMainsOverVolt = 66, kMainsUnderVolt = 67,
              kMainsMissPhase = 68, kGenNormal = 72, kGenStOverVolt = 73, kGenStUnderVolt = 74,
              kGenStOverFreq = 75, kGenStUnderFreq = 76, kGenStOverCurrent = 77;

// Digital input functions.
enum InputFunction {
    // The values a DigitalInput parameter holds to give that input its function.
    InHighTemp = 1, InLowOil = 2, InWarn = 3, InShutdown = 4, InHighTempCool = 5, InInhibitHighTemp = 8,
    InInhibitLowOil = 9, InRemoteStart = 10, InFuelWarn = 11, InCoolantWarn = 12, InFuelStop = 13,
    InCoolantStop = 14, InInhibitAutoStart = 15,
};

// refresh copies only these bits from the alarm sets, and bit 0 is set when any of them is on. A
// bit outside these ranges that is passed to raiseAlarm is stored but never shown.
bool isAlarmBit(int k)
{
    return (k >= 8 && k <= 37) || (k >= 44 && k <= 46);
}

// Shutdown bits are a subset of the alarm bits. Bits 24..37 only warn and never end a run.
bool isShutdownBit(int k)
{
    return (k >= 8 && k <= 23) || (k >= 44 && k <= 46);
}

// Negative, zero and NaN inputs give 0, because NaN fails the test. Other values are rounded and
// capped, so 227.93 gives 228 and 70000 gives 65535.
quint16 clampReg(double v)
{
    if (!(v > 0))
        return 0;
    return quint16(std::min(65535.0, std::round(v)));
}

quint16 seconds(qint64 ms)
{
    // Rounds up to whole seconds, so 1 ms left reads 1 and 1001 ms reads 2. Negative times read 0.
    return quint16(std::clamp<qint64>((ms + 999) / 1000, 0, 65535));
}

// A first-order lag. Each call closes the fraction ms/1000/tauS of the gap, capped at the whole
// gap. With tau 0.5 s and a 100 ms step, oil pressure rising from 0 toward 350 reaches 70 after
// the first tick.
double approach(double value, double target, double tauS, int ms)
{
    const double k = std::min(1.0, ms / 1000.0 / tauS);
    return value + (target - value) * k;
}

} // namespace

QString modeName(Mode m)
{
    switch (m) {
    case Mode::Stop: return QStringLiteral("stop");
    case Mode::Manual: return QStringLiteral("manual");
    case Mode::Auto: return QStringLiteral("auto");
    case Mode::Test: return QStringLiteral("test");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString stepName(GenStep s)
{
    // Indexed by the GenStep value, so this order must match the enum. For an out-of-range step,
    // QStringList::value returns an empty string.
    static const QStringList names = {
        QStringLiteral("stand-by"), QStringLiteral("preheat"), QStringLiteral("fuel output"),
        QStringLiteral("cranking"), QStringLiteral("crank rest"), QStringLiteral("safe time"),
        QStringLiteral("start idle"), QStringLiteral("warm up"), QStringLiteral("waiting load"),
        QStringLiteral("normal running"), QStringLiteral("cooling"), QStringLiteral("stop idle"),
        QStringLiteral("ETS hold"), QStringLiteral("wait stop"), QStringLiteral("failed to stop")};
    return names.value(int(s));
}

// The parameter array is not owned. powerOn reads it straight away, so the pointer must be valid
// from construction on.
Engine::Engine(ParameterArray *params)
    : m_params(params)
{
    powerOn();
}

// PowerOnMode 1 starts in Manual, 2 in Auto, and any other value in Stop. Counters and latched
// alarms are left as they are.
void Engine::powerOn()
{
    switch (p(param::PowerOnMode)) {
    case 1: m_mode = Mode::Manual; break;
    case 2: m_mode = Mode::Auto; break;
    default: m_mode = Mode::Stop; break;
    }
    m_step = GenStep::StandBy;
    m_stepLeftMs = m_stepTimeMs = 0;
    m_fuel = m_crank = m_fired = m_manualRun = m_runRequest = false;
    m_genOnLoad = false;
    // Mains availability is taken from the present measurement, without waiting for the normal
    // delay. Kind 2 means no delay is counting.
    m_mainsAvailable = mainsMeasuredOk();
    m_mainsOnLoad = m_mainsAvailable;
    m_mainsDelayKind = m_startStopKind = 2;
    m_speed = 0;
    resetMaintenance();
    refresh();
}

double Engine::ratedSpeed() const
{
    // A Poles value of 0 is read as 4. At 50 Hz with 4 poles this gives 50 × 120 / 4 = 1500 rpm.
    const int poles = p(param::Poles) ? p(param::Poles) : 4;
    return m_plant.genFreq * 120.0 / poles;
}

double Engine::coefficient(int k) const
{
    // The stored coefficient is signed. Offset channels use it as it stands; the others divide it
    // by 1000, so a raw value of 1000 means a factor of 1.0.
    const qint16 raw = qint16(p(param::Calibration + k));
    return isOffsetChannel(k) ? raw : raw / 1000.0;
}

bool Engine::inputFunctionActive(int function) const
{
    // Inputs are numbered 1..5, and m_inputs[0] is not used. The function of input n sits two
    // parameters after that of input n-1.
    for (int n = 1; n <= 5; ++n)
        if (m_inputs[n] && p(param::DigitalInput1 + 2 * (n - 1)) == function)
            return true;
    return false;
}

bool Engine::mainsMeasuredOk() const
{
    // Checks only the present reading; runMains applies the delays. It is false whenever amf() is
    // false.
    if (!amf() || m_plant.mainsFailed || m_plant.mainsFreq <= 0)
        return false;
    // AcSystem 2 has one phase, 1 has two, and any other value has three. The same mapping recurs
    // in runProtections and refresh.
    const int phases = p(param::AcSystem) == 2 ? 1 : (p(param::AcSystem) == 1 ? 2 : 3);
    for (int i = 0; i < phases; ++i) {
        const double v = m_plant.mainsVolts[i];
        if (v < p(param::MainsUnderVolts) || v > p(param::MainsOverVolts))
            return false;
    }
    return true;
}

bool Engine::shutdownActive() const
{
    // Only latched and raised bits count here; warnings never stop the set.
    const StatusBits all = m_latched | m_raised;
    for (int k = 0; k < kStatusBitCount; ++k)
        if (all[k] && isShutdownBit(k))
            return true;
    return false;
}

void Engine::command(int coil)
{
    switch (coil) {
    // Start moves Stop or Auto into Manual and asks for a run. In Test mode the mode stays Test
    // and the run flag stays clear, so Start does nothing there.
    case CmdStart:
        if (m_mode == Mode::Stop || m_mode == Mode::Auto)
            m_mode = Mode::Manual;
        if (m_mode == Mode::Manual)
            m_manualRun = true;
        break;
    case CmdStop:
        m_mode = Mode::Stop;
        m_manualRun = false;
        // Stop is the only command that clears latched shutdowns.
        resetAlarms();
        stopNow();
        break;
    case CmdTest:
        m_mode = Mode::Test;
        break;
    case CmdAuto:
        m_mode = Mode::Auto;
        m_manualRun = false;
        break;
    case CmdManual:
        // The engine keeps running if it runs; it stops only on Stop.
        m_manualRun = m_step != GenStep::StandBy && m_step < GenStep::EtsHold;
        m_mode = Mode::Manual;
        break;
    default:
        // An unknown coil changes nothing and skips the refresh.
        return;
    }
    refresh();
}

void Engine::setInput(int n, bool active)
{
    // An out-of-range input number is ignored, but the refresh still runs.
    if (n >= 1 && n <= 5)
        m_inputs[n] = active;
    refresh();
}

bool Engine::input(int n) const
{
    return n >= 1 && n <= 5 && m_inputs[n];
}

void Engine::setEmergencyStop(bool active)
{
    m_estop = active;
    refresh();
}

void Engine::raiseAlarm(int bit, bool on)
{
    if (bit < 0 || bit >= kStatusBitCount)
        return;
    // Lowering an alarm also clears its latched copy. If runProtections still finds the condition,
    // it latches the bit again on the next step.
    m_raised[bit] = on;
    if (!on)
        m_latched[bit] = false;
    refresh();
}

void Engine::resetAlarms()
{
    // Does not refresh; command() refreshes after calling this.
    m_latched.reset();
}

void Engine::setCounters(const Counters &c)
{
    m_counters = c;
    refresh();
}

bool Engine::writeCounterRegister(int reg, quint16 v)
{
    Counters &c = m_counters;
    // Counters are split into a high part (times 10000) and a low part. With 123456 hours, writing
    // 7 to 193 gives 120007, and then writing 5 to 192 gives 50007. The seconds write also drops
    // the running milliseconds, and the low energy write drops the fractional kWh.
    switch (reg) {
    case 192: c.hours = v * 10000u + c.hours % 10000u; break;
    case 193: c.hours = c.hours / 10000u * 10000u + v; break;
    case 194: c.minutes = v; break;
    case 195: c.seconds = v; m_runMs = 0; break;
    case 196: c.starts = v * 10000u + c.starts % 10000u; break;
    case 197: c.starts = c.starts / 10000u * 10000u + v; break;
    case 198: c.energyKwh = v * 10000u + c.energyKwh % 10000u; break;
    case 199: c.energyKwh = c.energyKwh / 10000u * 10000u + v; m_energyPart = 0; break;
    // Other registers return false without a refresh, so the caller can try another handler.
    default: return false;
    }
    refresh();
    return true;
}

void Engine::resetMaintenance()
{
    // The countdown is kept in minutes; an interval of 250 hours gives 15000 minutes.
    m_maintenanceMinutesLeft = qint64(p(param::MaintenanceHours)) * 60;
    m_maintenanceMs = 0;
}

void Engine::parameterChanged(int n)
{
    // Changing the interval, or setting the action to 0, starts the countdown again in full.
    if (n == param::MaintenanceHours || (n == param::MaintenanceAction && p(n) == 0))
        resetMaintenance();
    refresh();
}

void Engine::enter(GenStep s, qint64 ms)
{
    m_step = s;
    // With 0 ms the step counts as expired at the next runSequence.
    m_stepLeftMs = ms;
    m_stepTimeMs = 0;
}

// Fuel off and breakers open at once; the engine runs down.
void Engine::stopNow()
{
    // The run request and any pending start or stop delay are cleared even when the step below is
    // already a stopping one. That early return keeps a stop under way from restarting its timers.
    m_runRequest = false;
    m_startStopKind = 2;
    m_crank = false;
    m_genOnLoad = false;
    if (m_step == GenStep::StandBy || m_step == GenStep::EtsHold || m_step == GenStep::WaitStop
        || m_step == GenStep::FailedToStop)
        return;
    m_fuel = false;
    m_fired = false;
    // A set that never turned and is still before SafeTime goes straight to stand-by, for example
    // a stop during fuel output. Otherwise the set runs down through ETS hold, when that parameter
    // is set, or through the wait-stop timer.
    if (m_speed <= 0 && m_step <= GenStep::CrankRest)
        enter(GenStep::StandBy, 0);
    else if (p(param::EtsHold) > 0)
        enter(GenStep::EtsHold, p(param::EtsHold) * 1000LL);
    else
        enter(GenStep::WaitStop, p(param::FailToStopDelay) * 1000LL);
}

void Engine::step(int ms)
{
    // With no time passed, only the readings are rebuilt.
    if (ms <= 0) {
        refresh();
        return;
    }
    // The order matters. A new run request starts the sequence in the same tick, transfer sees the
    // new step, physics follows the new fuel and crank outputs, and protections and counters read
    // m_live from the previous refresh.
    runMains(ms);
    runDemand(ms);
    runSequence(ms);
    runTransfer(ms);
    runPhysics(ms);
    runProtections(ms);
    runSignalFaults(ms);
    runCounters(ms);
    refresh();
}

// m_mainsDelayKind is 0 while counting toward normal, 1 while counting toward abnormal and 2 when
// idle. A delay starts once; if the reading flips back before it ends, the kind returns to 2 and
// the delay is dropped. With a 5 s abnormal delay and 100 ms steps, mains becomes unavailable on
// the 50th tick after it fails.
void Engine::runMains(int ms)
{
    if (!amf()) {
        m_mainsAvailable = false;
        m_mainsDelayKind = 2;
        return;
    }
    const bool ok = mainsMeasuredOk();
    if (m_mainsAvailable && !ok) {
        if (m_mainsDelayKind != 1) {
            m_mainsDelayKind = 1;
            m_mainsDelayMs = p(param::MainsAbnormalDelay) * 1000LL;
        }
    } else if (!m_mainsAvailable && ok) {
        if (m_mainsDelayKind != 0) {
            m_mainsDelayKind = 0;
            m_mainsDelayMs = p(param::MainsNormalDelay) * 1000LL;
        }
    } else {
        m_mainsDelayKind = 2;
    }
    if (m_mainsDelayKind != 2) {
        m_mainsDelayMs -= ms;
        if (m_mainsDelayMs <= 0) {
            m_mainsAvailable = m_mainsDelayKind == 0;
            m_mainsDelayKind = 2;
        }
    }
}

// m_startStopKind is 0 during the start delay, 1 during the stop delay and 2 otherwise.
void Engine::runDemand(int ms)
{
    bool want = false;
    switch (m_mode) {
    case Mode::Stop: want = false; break;
    case Mode::Manual: want = m_manualRun; break;
    case Mode::Test: want = true; break;
    case Mode::Auto:
        // With AMF the set runs on a mains failure; without it, on the remote-start input. Either
        // way the inhibit input holds it back.
        want = (amf() ? !m_mainsAvailable : inputFunctionActive(InRemoteStart))
            && !inputFunctionActive(InInhibitAutoStart);
        break;
    }
    if (shutdownActive())
        want = false;

    // Automatic starts and stops wait for the start and stop delays; the keys act at once.
    const bool delayed = m_mode == Mode::Auto;
    if (want) {
        // Demand that returns during a stop delay cancels that delay.
        if (m_startStopKind == 1)
            m_startStopKind = 2;
        if (!m_runRequest && m_step < GenStep::EtsHold) { // a stop under way ends first
            // The start delay applies only from stand-by. A set already in its sequence takes the
            // request at once, for example one that is cooling down.
            if (!delayed || m_step != GenStep::StandBy)
                m_runRequest = true;
            else if (m_startStopKind != 0) {
                m_startStopKind = 0;
                m_startStopMs = p(param::StartDelay) * 1000LL;
            }
        }
    } else {
        if (m_startStopKind == 0)
            m_startStopKind = 2;
        if (m_runRequest) {
            // A start that has not reached SafeTime is dropped at once. A running set waits for
            // the stop delay; for example, a StopDelay of 3 takes 30 ticks of 100 ms.
            if (!delayed || m_step < GenStep::SafeTime)
                m_runRequest = false;
            else if (m_startStopKind != 1) {
                m_startStopKind = 1;
                m_startStopMs = p(param::StopDelay) * 1000LL;
            }
        }
    }
    if (m_startStopKind != 2) {
        m_startStopMs -= ms;
        if (m_startStopMs <= 0) {
            // When a delay ends, its kind decides the request: a start delay sets it and a stop
            // delay clears it.
            m_runRequest = m_startStopKind == 0;
            m_startStopKind = 2;
        }
    }
}

void Engine::runSequence(int ms)
{
    m_stepTimeMs += ms;
    m_stepLeftMs = std::max<qint64>(0, m_stepLeftMs - ms);
    // True for any step entered with 0 ms, and for a timer that has run out.
    const bool expired = m_stepLeftMs <= 0;

    // A shutdown ends manual running and stops a running set. In stand-by or in the stopping steps
    // the switch below still runs.
    if (shutdownActive()) {
        m_manualRun = false;
        if (m_step != GenStep::StandBy && m_step < GenStep::EtsHold) {
            stopNow();
            return;
        }
    }

    switch (m_step) {
    case GenStep::StandBy:
        m_fuel = m_crank = false;
        if (m_runRequest) {
            // The attempt count starts again for each new start.
            m_attempts = 0;
            if (p(param::PreheatTime) > 0)
                enter(GenStep::Preheat, p(param::PreheatTime) * 1000LL);
            else
                enter(GenStep::FuelOutput, kFuelOutputMs);
        }
        break;
    case GenStep::Preheat:
        if (!m_runRequest)
            enter(GenStep::StandBy, 0);
        else if (expired)
            enter(GenStep::FuelOutput, kFuelOutputMs);
        break;
    case GenStep::FuelOutput:
        m_fuel = true;
        if (!m_runRequest) {
            stopNow();
        } else if (expired) {
            ++m_attempts;
            m_crank = true;
            m_fired = false;
            enter(GenStep::Cranking, p(param::CrankTime) * 1000LL);
        }
        break;
    case GenStep::Cranking: {
        if (!m_runRequest) {
            stopNow();
            break;
        }
        if (!m_plant.crankFailure && m_stepTimeMs >= kFireAfterMs)
            m_fired = true;
        // Disconnect codes: 0 pickup, 1 frequency, 2 frequency or pickup, 3 pickup or oil, 4
        // frequency or oil, 5 any of the three. Frequency is compared in tenths of a hertz; at the
        // 250 rpm crank speed with 4 poles that is 8.33 Hz, or 83.
        const int code = p(param::CrankDisconnect);
        const bool byFreq = code == 1 || code == 2 || code == 4 || code == 5;
        const bool byPickup = code == 0 || code == 2 || code == 3 || code == 5;
        const bool byOil = code >= 3;
        const double freq = m_speed * (p(param::Poles) ? p(param::Poles) : 4) / 120.0;
        const bool disconnect = m_fired
            && ((byFreq && freq * 10 >= p(param::CrankDisconnectFreq))
                || (byPickup && m_speed >= p(param::CrankDisconnectSpeed))
                || (byOil && m_oil >= p(param::CrankDisconnectOil)));
        if (disconnect) {
            m_crank = false;
            ++m_counters.starts;
            enter(GenStep::SafeTime, p(param::SafetyOnDelay) * 1000LL);
        } else if (expired) {
            m_crank = false;
            m_fuel = false;
            m_fired = false;
            // A StartAttempts of 0 still allows one attempt. Failed to start is latched, and it is
            // a shutdown bit.
            if (m_attempts >= std::max<int>(1, p(param::StartAttempts))) {
                m_latched[kFailedToStart] = true;
                m_runRequest = false;
                m_manualRun = false;
                enter(GenStep::StandBy, 0);
            } else {
                enter(GenStep::CrankRest, p(param::CrankRest) * 1000LL);
            }
        }
        break;
    }
    case GenStep::CrankRest:
        if (!m_runRequest)
            enter(GenStep::StandBy, 0);
        else if (expired && m_speed <= 0)
            enter(GenStep::FuelOutput, kFuelOutputMs);
        break;
    case GenStep::SafeTime:
        if (expired) {
            // Protections are armed from StartIdle on, so safe time keeps them off while the set
            // comes up to speed.
            if (p(param::StartIdle) > 0)
                enter(GenStep::StartIdle, p(param::StartIdle) * 1000LL);
            else
                enter(GenStep::WarmUp, p(param::WarmUp) * 1000LL);
        }
        break;
    case GenStep::StartIdle:
        if (expired)
            enter(GenStep::WarmUp, p(param::WarmUp) * 1000LL);
        break;
    case GenStep::WarmUp:
        if (expired)
            enter(m_genOnLoad ? GenStep::NormalRunning : GenStep::WaitingLoad, 0);
        break;
    case GenStep::WaitingLoad:
    case GenStep::NormalRunning:
        // The step follows the generator breaker. When the request drops, runTransfer opens the
        // breaker later in the same tick, and cooling begins on the next tick.
        m_step = m_genOnLoad ? GenStep::NormalRunning : GenStep::WaitingLoad;
        if (!m_runRequest && !m_genOnLoad)
            enter(GenStep::Cooling, p(param::Cooling) * 1000LL);
        break;
    case GenStep::Cooling:
        // Demand that returns during cooling puts the set back on waiting for load without a
        // restart.
        if (m_runRequest)
            enter(GenStep::WaitingLoad, 0);
        else if (expired) {
            if (p(param::StopIdle) > 0)
                enter(GenStep::StopIdle, p(param::StopIdle) * 1000LL);
            else
                stopNow();
        }
        break;
    case GenStep::StopIdle:
        if (m_runRequest)
            enter(GenStep::WaitingLoad, 0);
        else if (expired)
            stopNow();
        break;
    case GenStep::EtsHold:
        m_fuel = false;
        if (expired)
            enter(GenStep::WaitStop, p(param::FailToStopDelay) * 1000LL);
        break;
    case GenStep::WaitStop:
        // With FailToStopDelay at 0 the set never reports failed to stop and waits until its speed
        // reaches zero.
        if (m_speed <= 0)
            enter(GenStep::StandBy, 0);
        else if (expired && p(param::FailToStopDelay) > 0)
            enter(GenStep::FailedToStop, 0);
        break;
    case GenStep::FailedToStop:
        if (m_speed <= 0)
            enter(GenStep::StandBy, 0);
        break;
    }
}

void Engine::runTransfer(int ms)
{
    // The generator breaker is wanted only once the set is ready and asked to run. With AMF it is
    // taken only in Test or while mains is unavailable, so a manual run with good mains stays off
    // load.
    const bool genReady = m_step == GenStep::WaitingLoad || m_step == GenStep::NormalRunning;
    bool wantGen = false;
    if (genReady && m_runRequest) {
        if (!amf())
            wantGen = true;
        else
            wantGen = m_mode == Mode::Test || !m_mainsAvailable;
    }
    const bool wantMains = amf() && !wantGen && m_mainsAvailable && mainsMeasuredOk();

    // Open first; close only after the transfer rest that follows an opening.
    if (m_genOnLoad && !wantGen) {
        m_genOnLoad = false;
        // TransferRest is in tenths of a second; a value of 5 keeps both breakers open for 500 ms.
        // The rest starts on every generator opening, but on a mains opening only when the
        // generator is about to take the load.
        m_transferRestMs = p(param::TransferRest) * 100LL;
    }
    if (m_mainsOnLoad && !wantMains) {
        m_mainsOnLoad = false;
        if (wantGen)
            m_transferRestMs = p(param::TransferRest) * 100LL;
    }
    m_transferRestMs = std::max<qint64>(0, m_transferRestMs - ms);
    if (m_transferRestMs == 0) {
        if (wantGen && !m_genOnLoad)
            m_genOnLoad = true;
        if (wantMains && !m_mainsOnLoad)
            m_mainsOnLoad = true;
    }
    // This bypasses the rest: the mains breaker opens as soon as mains is unavailable or out of
    // limits.
    if (!m_mainsAvailable || !mainsMeasuredOk())
        m_mainsOnLoad = false;
    if (m_step == GenStep::WaitingLoad || m_step == GenStep::NormalRunning)
        m_step = m_genOnLoad ? GenStep::NormalRunning : GenStep::WaitingLoad;
}

void Engine::runPhysics(int ms)
{
    const double dt = ms / 1000.0;
    const double rated = ratedSpeed();
    double target = 0;
    // The starter drives toward crank speed until the engine fires. After that, fuel holds it at
    // rated speed or at the idle fraction, and with no fuel the target is 0 and the set runs down.
    if (m_crank && !m_fired)
        target = kCrankSpeed;
    else if (m_fuel && (m_fired || m_step > GenStep::Cranking)) {
        const bool idle = m_step == GenStep::StartIdle || m_step == GenStep::StopIdle
            || (m_step == GenStep::SafeTime && p(param::StartIdle) > 0);
        target = idle ? rated * kIdleFraction : rated;
    }
    if (m_speed < target)
        m_speed = std::min(target, m_speed + kRiseRpmPerS * dt);
    else
        m_speed = std::max(target, m_speed - kFallRpmPerS * dt);

    const double load = rated > 0 ? m_speed / rated : 0;
    // Oil pressure follows the speed fraction up to 350 with a 0.5 s lag. Temperature rises toward
    // 82 with a 60 s lag and cools toward 25 with a 600 s lag.
    m_oil = approach(m_oil, m_fuel && m_speed > 0 ? 350 * std::min(1.0, load) : 0, 0.5, ms);
    m_temp = approach(m_temp, m_speed > 0 ? 82 : 25, m_speed > 0 ? 60 : 600, ms);
    // Fuel falls by 0.001 per second while turning and twice that on load, and the pump adds 0.2
    // per second. The pump switches on below FuelPumpOn and off above FuelPumpOff, judged on the
    // plant's fuel level when it is set.
    if (m_speed > 0)
        m_fuelLevel = std::max(0.0, m_fuelLevel - 0.001 * dt * (m_genOnLoad ? 2 : 1));
    if (m_pump)
        m_fuelLevel = std::min(100.0, m_fuelLevel + 0.2 * dt);
    const double level = m_plant.fuelLevel.value_or(m_fuelLevel);
    if (level < p(param::FuelPumpOn))
        m_pump = true;
    else if (level > p(param::FuelPumpOff))
        m_pump = false;
    // Battery voltage dips to 19.5 while cranking, charges to 27.6 above half rated speed and
    // otherwise rests at 24.4. D+ follows the charging alternator.
    m_battery = approach(m_battery, m_crank ? 19.5 : (m_speed > rated * 0.5 ? 27.6 : 24.4), 0.3, ms);
    m_dplus = approach(m_dplus, m_speed > rated * 0.5 ? 27.6 : 0, 0.3, ms);
}

void Engine::runProtections(int ms)
{
    // Plant values that are set take the place of the simulated ones.
    const double temp = m_plant.temperature.value_or(m_temp);
    const double oil = m_plant.oilPressure.value_or(m_oil);
    const double fuel = m_plant.fuelLevel.value_or(m_fuelLevel);
    const double battery = m_plant.batteryVolts.value_or(m_battery);
    const bool armed = m_fired && m_step >= GenStep::StartIdle && m_step <= GenStep::Cooling;
    const bool atSpeed = m_step >= GenStep::WaitingLoad && m_step <= GenStep::Cooling;

    // Shutdown conditions are found again on each tick and ORed into m_latched, so a bit stays
    // after its cause ends until Stop or raiseAlarm clears it.
    StatusBits stop;
    stop[kEmergencyStop] = m_estop;
    // An OverSpeed of 0 turns the check off.
    stop[kOverSpeed] = m_speed > p(param::OverSpeed) && p(param::OverSpeed) > 0;
    stop[kUnderSpeed] = atSpeed && m_speed < p(param::UnderSpeed);
    stop[kInputStop] = inputFunctionActive(InShutdown);
    stop[kFuelLowStop] = inputFunctionActive(InFuelStop);
    stop[kCoolantStop] = inputFunctionActive(InCoolantStop);

    const bool inhibitTemp = p(param::InhibitHighTempStop) || inputFunctionActive(InInhibitHighTemp);
    const bool inhibitOil = p(param::InhibitLowOilStop) || inputFunctionActive(InInhibitLowOil);
    const bool hot = temp >= p(param::HighTemp) || inputFunctionActive(InHighTemp);
    const bool lowOil = (armed && oil < p(param::LowOil)) || inputFunctionActive(InLowOil);
    // A high-temperature input trips at any time, while the measured temperature trips only once
    // protections are armed.
    stop[kHighTempStop] = hot && !inhibitTemp && (armed || inputFunctionActive(InHighTemp));
    stop[kLowOilStop] = lowOil && !inhibitOil;

    // Generator measurements against their limits, once the set runs at speed.
    m_genState.fill(false);
    if (atSpeed) {
        // These are the readings of the previous refresh, with channel errors included. Frequency
        // is in tenths of a hertz.
        const double freq10 = m_live[13];
        double vmax = 0, vmin = 1e9;
        const int phases = p(param::AcSystem) == 2 ? 1 : (p(param::AcSystem) == 1 ? 2 : 3);
        for (int i = 0; i < phases; ++i) {
            vmax = std::max<double>(vmax, m_live[7 + i]);
            vmin = std::min<double>(vmin, m_live[7 + i]);
        }
        m_genState[kGenStOverVolt] = vmax > p(param::GenOverVolts);
        m_genState[kGenStUnderVolt] = vmin < p(param::GenUnderVolts);
        m_genState[kGenStOverFreq] = freq10 > p(param::GenOverFreq);
        m_genState[kGenStUnderFreq] = freq10 < p(param::GenUnderFreq);
        stop[kGenOverVolt] = m_genState[kGenStOverVolt];
        stop[kGenUnderVolt] = m_genState[kGenStUnderVolt];
        stop[kGenOverFreq] = m_genState[kGenStOverFreq];
        stop[kGenUnderFreq] = m_genState[kGenStUnderFreq];
        stop[kNoGenFreq] = freq10 == 0;
    }
    // The current limit is FullLoad × percent / 100, so 100 A at 110 % gives 110 A. The warning
    // comes at once; the shutdown follows after OverCurrentDelay seconds over the limit without a
    // break.
    const double limit = p(param::FullLoad) * p(param::OverCurrentPercent) / 100.0;
    const double amps = std::max({double(m_live[14]), double(m_live[15]), double(m_live[16])});
    const bool overCurrent = m_genOnLoad && amps > limit;
    m_genState[kGenStOverCurrent] = overCurrent;
    m_overCurrentMs = overCurrent ? m_overCurrentMs + ms : 0;
    stop[kOverCurrentStop] = overCurrent && m_overCurrentMs >= p(param::OverCurrentDelay) * 1000LL;

    if (m_maintenanceMinutesLeft <= 0 && p(param::MaintenanceAction) == 2)
        stop[kMaintenanceStop] = true;
    m_latched |= stop;

    StatusBits warn;
    // Warnings are replaced on each tick and never latched. High temperature warns 5 degrees below
    // the stop limit and low oil warns 20 above it; the charge and battery limits are in tenths of
    // a volt, so 80 means 8.0 V.
    warn[kHighTempWarn] = temp >= p(param::HighTemp) - 5 || (hot && inhibitTemp)
        || inputFunctionActive(InHighTempCool);
    warn[kLowOilWarn] = armed && (oil < p(param::LowOil) + 20 || (lowOil && inhibitOil));
    warn[kOverCurrentWarn] = overCurrent;
    warn[kFailedToStop] = m_step == GenStep::FailedToStop;
    warn[kFuelLowWarn] = fuel < p(param::LowFuel) || inputFunctionActive(InFuelWarn);
    warn[kChargeWarn] = armed && m_dplus < p(param::ChargeFail) / 10.0;
    warn[kBatteryUnder] = battery < p(param::BatteryUnder) / 10.0;
    warn[kBatteryOver] = battery > p(param::BatteryOver) / 10.0;
    warn[kInputWarn] = inputFunctionActive(InWarn);
    warn[kCoolantWarn] = inputFunctionActive(InCoolantWarn);
    warn[kMaintenanceWarn] = m_maintenanceMinutesLeft <= 0 && p(param::MaintenanceAction) == 1;
    m_warnings = warn;
}

// Faults of the measuring signals themselves: a lost speed signal while the set
// runs, and broken sender wires, acted on as the configuration says.
void Engine::runSignalFaults(int ms)
{
    const bool running = m_fired && m_step >= GenStep::SafeTime && m_step <= GenStep::Cooling;
    // Loss time builds up only while the set runs, and SpeedLoseDelay is in tenths of a second.
    // These bits are set after runProtections has replaced m_warnings, so they join this tick's
    // warnings.
    m_speedLostMs = running && m_plant.speedSignalLost ? m_speedLostMs + ms : 0;
    if (m_speedLostMs > 0 && m_speedLostMs >= p(param::SpeedLoseDelay) * 100LL) {
        // Without its speed signal a set that disconnects the starter on the
        // pickup cannot be protected and stops; otherwise it warns.
        const int code = p(param::CrankDisconnect);
        const bool byPickup = code == 0 || code == 2 || code == 3 || code == 5;
        if (byPickup)
            m_latched[kLostSpeedStop] = true;
        else
            m_warnings[kLostSpeedWarn] = true;
    }
    // Open sender actions: 0 indication only, 1 warning, 2 shutdown.
    const auto senderOpen = [&](bool open, int senderParam, int actionParam, int warnBit, int stopBit) {
        // A sender parameter of 0 means no sender, so an open wire there is ignored.
        if (!open || p(senderParam) == 0)
            return;
        if (p(actionParam) == 1)
            m_warnings[warnBit] = true;
        else if (p(actionParam) == 2)
            m_latched[stopBit] = true;
    };
    senderOpen(m_plant.tempSenderOpen, param::TempSender, param::TempSensorOpenAction, kTempOpenWarn, kTempOpenStop);
    senderOpen(m_plant.oilSenderOpen, param::OilSender, param::OilSensorOpenAction, kOilOpenWarn, kOilOpenStop);
}

// What the broken signals do to the readings: no speed, and an open sender input
// reads the largest resistance and no value.
void Engine::applySignalFaults(LiveArray &r) const
{
    // Applied after refresh has filled the array, so these values override the computed ones.
    // Registers 17/18 and 19/20 are the value and resistance pairs that the sender lambda writes.
    if (m_plant.speedSignalLost)
        r[23] = 0;
    if (m_plant.tempSenderOpen && p(param::TempSender) != 0) {
        r[17] = 0;
        r[18] = 65535;
    }
    if (m_plant.oilSenderOpen && p(param::OilSender) != 0) {
        r[19] = 0;
        r[20] = 65535;
    }
}

void Engine::runCounters(int ms)
{
    // Counters, energy and the maintenance countdown advance only while the engine turns.
    if (m_speed <= 0)
        return;
    m_runMs += ms;
    while (m_runMs >= 1000) {
        m_runMs -= 1000;
        if (++m_counters.seconds >= 60) {
            m_counters.seconds = 0;
            if (++m_counters.minutes >= 60) {
                m_counters.minutes = 0;
                ++m_counters.hours;
            }
        }
    }
    // Power in kW from the previous refresh, integrated into kWh: 100 kW for 100 ms adds 0.00278.
    m_energyPart += m_live[26] * ms / 3'600'000.0;
    while (m_energyPart >= 1) {
        m_energyPart -= 1;
        ++m_counters.energyKwh;
    }
    // With maintenance action 0 the countdown stays full. Otherwise it counts running minutes down
    // to zero.
    if (p(param::MaintenanceAction) == 0) {
        resetMaintenance();
    } else if (m_maintenanceMinutesLeft > 0) {
        m_maintenanceMs += ms;
        while (m_maintenanceMs >= 60000 && m_maintenanceMinutesLeft > 0) {
            m_maintenanceMs -= 60000;
            --m_maintenanceMinutesLeft;
        }
    }
}

void Engine::refresh()
{
    // Built afresh on each call, so any register not set here reads 0.
    LiveArray r{};
    const int ac = p(param::AcSystem);
    const int phases = ac == 2 ? 1 : (ac == 1 ? 2 : 3);
    const double rated = ratedSpeed();
    const double ratio = rated > 0 ? std::min(1.0, m_speed / rated) : 0;
    const int poles = p(param::Poles) ? p(param::Poles) : 4;

    // Phase-to-neutral values as the channels measure them, then line-to-line ones:
    // 120 degrees apart on three-phase systems, 180 on the two-phase one.
    auto voltages = [&](int first, int channel, const std::array<double, 3> &v) {
        std::array<double, 3> m{};
        for (int i = 0; i < phases; ++i)
            m[i] = v[i] * kChannelError[channel + i] * coefficient(channel + i);
        for (int i = 0; i < 3; ++i)
            r[first + i] = clampReg(m[i]);
        if (phases == 3) {
            for (int i = 0; i < 3; ++i) {
                const double a = m[i], b = m[(i + 1) % 3];
                // The line value for 120 degrees: 230 V on each phase gives √(3 × 230²) ≈ 398.4,
                // so 398. On the two-phase system the two values add.
                r[first + 3 + i] = clampReg(std::sqrt(a * a + b * b + a * b));
            }
        } else if (phases == 2) {
            r[first + 3] = clampReg(m[0] + m[1]);
        }
    };

    if (amf() && !m_plant.mainsFailed) {
        voltages(0, 0, m_plant.mainsVolts);
        r[6] = clampReg(m_plant.mainsFreq * 10);
    }
    if (m_speed > 0) {
        const double v = m_plant.genVolts * ratio;
        voltages(7, 3, {v, v, v});
        // Frequency in tenths of a hertz: 1500 rpm with 4 poles gives 500.
        r[13] = clampReg(m_speed * poles / 120.0 * 10);
    }
    double sumVA = 0;
    // Currents appear only while the generator is on load. Apparent power uses the rounded
    // register values.
    if (m_genOnLoad) {
        for (int i = 0; i < phases; ++i) {
            const double amps = m_plant.loadAmps * kChannelError[6 + i] * coefficient(6 + i);
            r[14 + i] = clampReg(amps);
            sumVA += r[7 + i] * double(r[14 + i]);
        }
    }

    // Senders: the resistance the sender would show, as the input measures it, and
    // the reading through the configured custom curve.
    auto sender = [&](int reg, int channel, int senderParam, int curve, double truth) {
        if (p(senderParam) == 0)
            return;
        const SenderCurve c{m_params->data() + curve, m_params->data() + curve + 8};
        const double res = std::max(0.0, c.resistanceFor(truth) + kChannelError[channel] + coefficient(channel));
        r[reg + 1] = clampReg(res);
        r[reg] = clampReg(c.valueAt(res));
    };
    sender(17, 9, param::TempSender, param::TempCurve, m_plant.temperature.value_or(m_temp));
    sender(19, 10, param::OilSender, param::OilCurve, m_plant.oilPressure.value_or(m_oil));
    sender(21, 11, param::FuelSender, param::FuelCurve, m_plant.fuelLevel.value_or(m_fuelLevel));

    r[23] = clampReg(m_speed);
    // In tenths of a volt: 24.4 V × 0.985 with a factor of 1.0 reads 240.
    r[24] = clampReg(m_plant.batteryVolts.value_or(m_battery) * 10 * kChannelError[12] * coefficient(12));
    r[25] = clampReg(m_dplus * 10 * kChannelError[13] * coefficient(13));

    // 100 kVA at power factor 0.8 gives 80 kW, 60 kvar, 100 kVA and a reading of 80.
    if (sumVA > 0) {
        const double pf = std::clamp(m_plant.powerFactor, 0.0, 1.0);
        const double s = sumVA / 1000.0;
        r[26] = clampReg(s * pf);
        r[27] = clampReg(s * std::sqrt(1 - pf * pf));
        r[28] = clampReg(s);
        r[29] = clampReg(pf * 100);
    }

    const qint64 left = std::max<qint64>(0, m_maintenanceMinutesLeft);
    r[30] = quint16(std::min<qint64>(left / 60, 65535));
    r[31] = quint16(left % 60);

    // Steps that have no timer leave register 35 at 0.
    r[34] = quint16(m_step);
    switch (m_step) {
    case GenStep::StandBy:
    case GenStep::WaitingLoad:
    case GenStep::NormalRunning:
    case GenStep::FailedToStop:
        break;
    default:
        r[35] = seconds(m_stepLeftMs);
    }
    r[36] = quint16(m_startStopKind);
    if (m_startStopKind != 2)
        r[37] = seconds(m_startStopMs);
    const bool resting = m_transferRestMs > 0;
    r[38] = resting ? 1 : 0;
    // Transfer rest time shares register 37 and shows there only when no start or stop delay is
    // counting.
    if (resting && m_startStopKind == 2)
        r[37] = seconds(m_transferRestMs);
    r[40] = quint16(m_mainsDelayKind);
    if (m_mainsDelayKind != 2)
        r[41] = seconds(m_mainsDelayMs);

    // Split at 10000, in the same way writeCounterRegister takes them back.
    r[42] = quint16(std::min<quint32>(m_counters.hours / 10000, 65535));
    r[43] = quint16(m_counters.hours % 10000);
    r[44] = quint16(std::min<quint32>(m_counters.minutes, 65535));
    r[45] = quint16(std::min<quint32>(m_counters.seconds, 65535));
    r[46] = quint16(std::min<quint32>(m_counters.starts / 10000, 65535));
    r[47] = quint16(m_counters.starts % 10000);
    r[48] = quint16(std::min<quint32>(m_counters.energyKwh / 10000, 65535));
    r[49] = quint16(m_counters.energyKwh % 10000);
    r[50] = m_version;
    applySignalFaults(r);
    m_live = r;

    // Status bits.
    StatusBits b;
    const StatusBits alarms = m_latched | m_raised | m_warnings;
    bool anyAlarm = false;
    for (int k = 0; k < kStatusBitCount; ++k) {
        if (isAlarmBit(k) && alarms[k]) {
            b[k] = true;
            anyAlarm = true;
        }
    }
    // Bit 0 is the common alarm: it is set when any alarm bit is on, and warnings count.
    b[kCommonAlarm] = anyAlarm;
    b[kMainsLoad] = m_mainsOnLoad;
    b[kGenLoad] = m_genOnLoad;
    b[kModeTest] = m_mode == Mode::Test;
    b[kModeAuto] = m_mode == Mode::Auto;
    b[kModeManual] = m_mode == Mode::Manual;
    b[kModeStop] = m_mode == Mode::Stop;
    b[kEstopInput] = m_estop;
    for (int n = 1; n <= 5; ++n)
        b[kInput1 + n - 1] = m_inputs[n];
    b[kStartRelay] = m_crank;
    b[kFuelRelay] = m_fuel;
    // Each relay follows the function code in its RelayOutput parameter; any other code leaves it
    // off.
    for (int i = 0; i < 4; ++i) {
        bool on = false;
        switch (p(param::RelayOutput1 + i)) {
        case 1: on = anyAlarm; break;
        case 2: on = m_step == GenStep::EtsHold; break;
        case 3: on = m_step == GenStep::StartIdle || m_step == GenStep::StopIdle; break;
        case 4: on = m_step == GenStep::Preheat; break;
        case 5: on = m_genOnLoad; break;
        case 6: on = amf() && m_mainsOnLoad; break;
        case 7: on = resting; break;
        case 10: on = m_fuel; break;
        case 11: on = m_pump; break;
        case 12: on = m_fuel && m_fired && m_step != GenStep::StartIdle && m_step != GenStep::StopIdle; break;
        case 13: on = m_mode == Mode::Auto; break;
        case 14: on = model() == 0 && shutdownActive(); break;
        default: break;
        }
        b[kRelay1 + i] = on;
    }
    // These bits use the plant voltages without channel errors. A phase counts as present at 30 V
    // or more, so one missing phase out of three sets the missing-phase bit.
    if (amf()) {
        const bool ok = mainsMeasuredOk();
        b[kMainsAbnormal] = !ok;
        b[kMainsNormal] = ok;
        int present = 0;
        for (int i = 0; i < phases; ++i) {
            const double v = m_plant.mainsFailed ? 0 : m_plant.mainsVolts[i];
            b[kMainsOverVolt] = b[kMainsOverVolt] || v > p(param::MainsOverVolts);
            b[kMainsUnderVolt] = b[kMainsUnderVolt] || v < p(param::MainsUnderVolts);
            present += v >= 30 ? 1 : 0;
        }
        b[kMainsMissPhase] = present > 0 && present < phases;
    }
    // The generator state comes from the last runProtections, so a refresh without a step shows
    // the previous tick's limit checks.
    const bool genRunning = m_step >= GenStep::WaitingLoad && m_step <= GenStep::Cooling;
    for (int k = kGenStOverVolt; k <= kGenStOverCurrent; ++k)
        b[k] = m_genState[k];
    b[kGenNormal] = genRunning && !(b[kGenStOverVolt] || b[kGenStUnderVolt] || b[kGenStOverFreq]
                                    || b[kGenStUnderFreq] || b[kGenStOverCurrent]);
    m_bits = b;
}

} // namespace qdx::sim
