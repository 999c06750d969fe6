/*
 * Turns the controller's replies into everything the supervision page shows. The kReadings table
 * says where each reading lives in the live block and how it is formatted, and the free functions
 * build the reading, run-time, maintenance and running-state texts from a LiveBlock. CaptionBlock
 * holds the registers read at page entry, StatusLists keeps the state, warning and shutdown lists
 * in step with the status bits, and VoltageLayout picks which voltage groups and L-L/L-N buttons
 * show for the AC system. SupervisionDisplay owns all of these. At page entry it gets
 * Set_Display_Caption and setProbeResult; after each good poll it gets Set_Display_Value and
 * Display_Status, and the lamp queries read the last status bits.
 */
#include "core/supervision/supervision_display.h"

#include "core/link/frame.h"

namespace qdx {

namespace {

// Rows follow register order. Registers 18, 20 and 22 have no row, and each split counter takes
// two registers from its listed high one. With one decimal, battery register 24 holding 245 is
// shown as 24.5 V.
constexpr LiveReading kReadings[] = {
    {"mains_l1_n", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains voltage L1-N", "reading"), 0, 0, "V"},
    {"mains_l2_n", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains voltage L2-N", "reading"), 1, 0, "V"},
    {"mains_l3_n", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains voltage L3-N", "reading"), 2, 0, "V"},
    {"mains_l1_l2", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains voltage L1-L2", "reading"), 3, 0, "V"},
    {"mains_l2_l3", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains voltage L2-L3", "reading"), 4, 0, "V"},
    {"mains_l3_l1", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains voltage L3-L1", "reading"), 5, 0, "V"},
    {"mains_frequency", QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains frequency", "reading"), 6, 1, "Hz"},
    {"gens_l1_n", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator voltage L1-N", "reading"), 7, 0, "V"},
    {"gens_l2_n", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator voltage L2-N", "reading"), 8, 0, "V"},
    {"gens_l3_n", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator voltage L3-N", "reading"), 9, 0, "V"},
    {"gens_l1_l2", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator voltage L1-L2", "reading"), 10, 0, "V"},
    {"gens_l2_l3", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator voltage L2-L3", "reading"), 11, 0, "V"},
    {"gens_l3_l1", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator voltage L3-L1", "reading"), 12, 0, "V"},
    {"gens_frequency", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator frequency", "reading"), 13, 1, "Hz"},
    {"load_l1", QT_TRANSLATE_NOOP3("SupervisionTexts", "Load current L1", "reading"), 14, 0, "A"},
    {"load_l2", QT_TRANSLATE_NOOP3("SupervisionTexts", "Load current L2", "reading"), 15, 0, "A"},
    {"load_l3", QT_TRANSLATE_NOOP3("SupervisionTexts", "Load current L3", "reading"), 16, 0, "A"},
    {"engine_temperature", QT_TRANSLATE_NOOP3("SupervisionTexts", "Engine temperature", "reading"), 17, 0, "°C"},
    {"oil_pressure", QT_TRANSLATE_NOOP3("SupervisionTexts", "Oil pressure", "reading"), 19, 0, "kPa"},
    {"fuel_level", QT_TRANSLATE_NOOP3("SupervisionTexts", "Fuel level", "reading"), 21, 0, "%"},
    {"engine_speed", QT_TRANSLATE_NOOP3("SupervisionTexts", "Engine speed", "reading"), 23, 0, "rpm"},
    {"battery_voltage", QT_TRANSLATE_NOOP3("SupervisionTexts", "Battery voltage", "reading"), 24, 1, "V"},
    {"charge_voltage", QT_TRANSLATE_NOOP3("SupervisionTexts", "Charge alternator voltage", "reading"), 25, 1, "V"},
    {"active_power", QT_TRANSLATE_NOOP3("SupervisionTexts", "Active power", "reading"), 26, 0, "kW"},
    {"reactive_power", QT_TRANSLATE_NOOP3("SupervisionTexts", "Reactive power", "reading"), 27, 0, "kvar"},
    {"apparent_power", QT_TRANSLATE_NOOP3("SupervisionTexts", "Apparent power", "reading"), 28, 0, "kVA"},
    {"power_factor", QT_TRANSLATE_NOOP3("SupervisionTexts", "Power factor", "reading"), 29, 2, ""},
    {"starts", QT_TRANSLATE_NOOP3("SupervisionTexts", "Number of starts", "reading"), 46, 0, "", true},
    {"energy", QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator energy", "reading"), 48, 0, "kWh", true},
    {"version", QT_TRANSLATE_NOOP3("SupervisionTexts", "Software version", "reading"), 50, 1, ""},
};

// Linear search. Callers may pass only a register listed in kReadings; any other reaches
// Q_UNREACHABLE, which is undefined behaviour in release builds.
const LiveReading &reading(int reg)
{
    for (const LiveReading &r : kReadings)
        if (r.reg == reg)
            return r;
    Q_UNREACHABLE();
}

// Status bits of the lamps and pictures.
constexpr int kCommonAlarmBit = 0;
// Indexed by mimic lamp: mains normal, mains on load, generator normal, generator on load.
constexpr int kMimicLampBits[4] = {65, 6, 72, 7};
// Entry 2 is -1 because Test_Misc_Label(2) captions the maintenance time and has no lamp, so
// modeLamp always answers false for it.
constexpr int kModeLampBits[5] = {41, 42, -1, 40, 43};
// Digital inputs 1 to 5 use bits 49 to 53, and outputs 0 to 5 use bits 56 to 61.
constexpr int kEmergencyStopBit = 48, kFirstInputBit = 49, kFirstOutputBit = 56;

// A delay in the running-state text: the name, blanks, the seconds and the unit.
QString withDelay(const QString &name, int blanks, quint16 delay)
{
    // For example, name "X", 2 blanks and delay 15 give "X  15  " followed by the translated
    // seconds unit.
    return name + QString(blanks, QLatin1Char(' ')) + QString::number(delay) + QStringLiteral("  ")
           + SupervisionTexts::seconds();
}

} // namespace

std::span<const LiveReading> liveReadings()
{
    return kReadings;
}

// A split counter is shown whole as an integer and ignores decimals; any other reading goes
// through LiveBlock::scaledText with the row's decimals.
QString readingText(const LiveBlock &block, const LiveReading &r)
{
    if (r.splitCounter)
        return QString::number(block.splitCounter(r.reg));
    return LiveBlock::scaledText(block.reg(r.reg), r.decimals);
}

QString runTimeText(const LiveBlock &block)
{
    // Hours come from the split counter whose high register is 42, minutes from register 44 and
    // seconds from register 45.
    return QStringLiteral("%1:%2:%3")
        .arg(block.splitCounter(42))
        .arg(block.reg(44), 2, 10, QLatin1Char('0'))
        .arg(block.reg(45), 2, 10, QLatin1Char('0'));
}

QString maintenanceText(const LiveBlock &block)
{
    // Hours in register 30 and minutes in register 31, unpadded, unlike runTimeText.
    return QStringLiteral("%1:%2").arg(block.reg(30)).arg(block.reg(31));
}

// Checks run in a fixed priority: start/stop delay (36), transfer rest (38), mains watch (40),
// then the sequence step (34). A "nothing here" value falls through to the next check, and any
// unknown value returns nullopt so the old text stays. Example: 36 low byte 2, 38 low byte 0, 40
// low byte 1, register 41 = 30 gives the mains-abnormal text with 30 seconds.
std::optional<QString> stateDelayText(const LiveBlock &block)
{
    // Start or stop delay.
    switch (block.lowByte(36)) {
    case 0: return withDelay(SupervisionTexts::startDelay(), 2, block.reg(37));
    case 1: return withDelay(SupervisionTexts::stopDelay(), 2, block.reg(37));
    case 2: break;
    default: return std::nullopt;
    }
    // Rest between opening one breaker and closing the other.
    switch (block.lowByte(38)) {
    // The transfer rest reads its seconds from register 37, the same register as the start and
    // stop delays.
    case 1: return withDelay(SupervisionTexts::transferRest(), 2, block.reg(37));
    case 0: break;
    default: return std::nullopt;
    }
    // Mains watch.
    switch (block.lowByte(40)) {
    case 0: return withDelay(SupervisionTexts::mainsNormal(), 2, block.reg(41));
    case 1: return withDelay(SupervisionTexts::mainsAbnormal(), 2, block.reg(41));
    case 2: break;
    default: return std::nullopt;
    }
    // Generator sequence.
    const int step = block.lowByte(34);
    // Steps with no delay show only their name; the others get a step-specific count of blanks and
    // the seconds from register 35.
    if (!SupervisionTexts::stepHasDelay(step))
        return SupervisionTexts::stepName(step);
    return withDelay(SupervisionTexts::stepName(step), SupervisionTexts::stepDelayBlanks(step), block.reg(35));
}

// ---------------------------------------------------------------------------

std::optional<CaptionBlock> CaptionBlock::fromReply(const QByteArray &reply)
{
    // Only a reply of exactly 63 bytes is accepted (5 bytes plus 2 per register for 29 registers);
    // any other length yields nullopt.
    if (reply.size() != kReplySize)
        return std::nullopt;
    CaptionBlock block;
    for (int i = 0; i < kRegisters; ++i)
        block.m_registers[std::size_t(i)] = replyRegister(reply, i);
    return block;
}

// Registers outside 104..132 are ignored silently; returning *this lets calls chain.
CaptionBlock &CaptionBlock::set(int r, quint16 value)
{
    if (r >= kFirst && r < kFirst + kRegisters)
        m_registers[std::size_t(r - kFirst)] = value;
    return *this;
}

quint8 CaptionBlock::lowByte(int r) const
{
    if (r < kFirst || r >= kFirst + kRegisters)
        return 0;
    return quint8(m_registers[std::size_t(r - kFirst)] & 0xFF);
}

// ---------------------------------------------------------------------------

bool StatusLists::add(StatusList which, const QString &text)
{
    // Refusing duplicates lets apply run on every poll without the list growing.
    QStringList &l = m_lists[std::size_t(which)];
    if (l.contains(text, Qt::CaseSensitive))
        return false;
    l.append(text);
    return true;
}

bool StatusLists::remove(StatusList which, const QString &text)
{
    // removeOne drops only the first equal entry, and add keeps at most one, so this clears the
    // text completely.
    return m_lists[std::size_t(which)].removeOne(text);
}

// The list entry is the translated text, so add and remove match by translation. If two bits in
// the table shared one text and list, the later bit in table order would decide.
void StatusLists::apply(const StatusBits &bits)
{
    for (const StatusBitText &t : SupervisionTexts::statusBitTexts()) {
        const QString text = SupervisionTexts::text(t.text);
        if (bits.bit(t.bit))
            add(t.list, text);
        else
            remove(t.list, text);
    }
}

// ---------------------------------------------------------------------------

void VoltageLayout::applyAcSystem(int code, ModuleType moduleType)
{
    // Only what each code touches changes. Every other flag keeps its value, and the mains groups
    // change only for AMF modules. gensPhase1Reading is set to true here but never back to false.
    const bool amf = moduleType.isAmf();
    switch (code) {
    case 0: // three phase, four wire
        gensPhase1Reading = true;
        gensPhase2.show(true);
        gensPhase3.show(true);
        lineMode[Gens].buttonVisible = true;
        if (amf) {
            mainsPhase2.show(true);
            mainsPhase3.show(true);
            lineMode[Mains].buttonVisible = true;
        }
        break;
    case 1: { // two phase, three wire: phase 2 only where phase-to-neutral voltages show
        mainsPhase3.show(false);
        gensPhase3.show(false);
        lineMode[Mains].buttonEnabled = true;
        lineMode[Gens].buttonEnabled = true;
        // Both sides follow the mains side's mode label, as it reads now.
        const bool phaseToNeutral = !lineMode[Mains].lineToLine;
        if (amf) {
            mainsPhase2.show(phaseToNeutral);
            gensPhase2.show(phaseToNeutral);
        } else {
            gensPhase2.unit = phaseToNeutral;
            gensPhase2.frame = phaseToNeutral;
        }
        break;
    }
    case 2: // single phase: phase-to-neutral only
        // Single phase forces phase-to-neutral and disables both buttons on both sides.
        for (LineMode &m : lineMode) {
            m.buttonEnabled = false;
            m.lineToLine = false;
        }
        mainsPhase2.show(false);
        mainsPhase3.show(false);
        gensPhase2.show(false);
        gensPhase3.show(false);
        break;
    case 3: // three phase, three wire: line-to-line only
        gensPhase1Reading = true;
        gensPhase2.show(true);
        gensPhase3.show(true);
        // Three wire has no neutral, so line-to-line is forced and the button is hidden.
        lineMode[Gens].buttonVisible = false;
        lineMode[Gens].lineToLine = true;
        if (amf) {
            mainsPhase2.show(true);
            mainsPhase3.show(true);
            lineMode[Mains].buttonVisible = false;
            lineMode[Mains].lineToLine = true;
        }
        break;
    default:
        break;
    }
}

// Any side other than 0 or 1 is ignored. The readings and captions switch only at the next
// Set_Display_Value, which takes a snapshot of this flag.
void VoltageLayout::toggle(int side)
{
    if (side == Mains || side == Gens)
        lineMode[std::size_t(side)].lineToLine = !lineMode[std::size_t(side)].lineToLine;
}

// ---------------------------------------------------------------------------

ControlName SupervisionDisplay::control(Field field)
{
    // Array controls are indexed by distance from the first field of the group; MainsVoltage3
    // minus MainsVoltage1 is 2, which gives MAINS_ULN_Label(2).
    switch (field) {
    case MainsVoltage1:
    case MainsVoltage2:
    case MainsVoltage3: return ctl::MAINS_ULN_Label(field - MainsVoltage1);
    case MainsFrequency: return ctl::MAINS_Freq_Label;
    case GensVoltage1:
    case GensVoltage2:
    case GensVoltage3: return ctl::GENS_ULN_Label(field - GensVoltage1);
    case GensFrequency: return ctl::GENS_Freq_Label;
    case LoadCurrent1:
    case LoadCurrent2:
    case LoadCurrent3: return ctl::Load_I_Label(field - LoadCurrent1);
    case EngineTemperature: return ctl::Wt_Label;
    case OilPressure: return ctl::Op_Label;
    case FuelLevel: return ctl::BA1_Label;
    case EngineSpeed: return ctl::Speed_Label;
    case BatteryVoltage: return ctl::Bat_Label;
    case ChargeVoltage: return ctl::D_Label;
    case ActivePower: return ctl::Load_Power_Label;
    case ReactivePower: return ctl::BPower_Label;
    case ApparentPower: return ctl::VAPower_Label;
    case PowerFactor: return ctl::PowerF_Label;
    case MaintenanceTime: return ctl::Label15;
    case RunTime: return ctl::GRunTime_Label;
    case Energy: return ctl::GEnergy_Label;
    case Version: return ctl::ModInf_Ver_Label;
    case StateDelay: return ctl::StateDelay_Label;
    case Starts:
    case FieldCount: break;
    }
    // Starts, FieldCount and any value outside the enum get an empty ControlName.
    return {};
}

QStringList SupervisionDisplay::controlNames(Field field)
{
    QStringList names;
    // Empty names are skipped, so Starts yields only Run_Label(1).
    if (const ControlName page = control(field); !page.isEmpty())
        names << page;
    switch (field) {
    case RunTime: names << ctl::Run_Label(0); break;
    case Starts: names << ctl::Run_Label(1); break;
    case Energy: names << ctl::Run_Label(2); break;
    default: break;
    }
    return names;
}

// m_live is stored first so that phaseCaption switches to the snapshot taken below. The lambda reg
// relies on reading(), so every register used here must have a row in kReadings.
void SupervisionDisplay::Set_Display_Value(const LiveBlock &block)
{
    m_live = block;
    auto set = [this](Field f, const QString &text) { m_texts[std::size_t(f)] = text; };
    auto reg = [&block](int r) { return readingText(block, reading(r)); };

    // Phase-to-neutral voltages while the button offers "L-L", else line-to-line.
    for (int side : {VoltageLayout::Mains, VoltageLayout::Gens})
        m_lineToLineShown[std::size_t(side)] = m_layout.lineMode[std::size_t(side)].lineToLine;
    // Line-to-line mains starts at register 3 (L1-L2, L2-L3, L3-L1); otherwise it starts at 0
    // (L1-N to L3-N). The generator uses 10 or 7 in the same way.
    const int mainsFirst = m_lineToLineShown[VoltageLayout::Mains] ? 3 : 0;
    const int gensFirst = m_lineToLineShown[VoltageLayout::Gens] ? 10 : 7;
    for (int i = 0; i < 3; ++i) {
        set(Field(MainsVoltage1 + i), reg(mainsFirst + i));
        set(Field(GensVoltage1 + i), reg(gensFirst + i));
        set(Field(LoadCurrent1 + i), reg(14 + i));
    }
    set(MainsFrequency, reg(6));
    set(GensFrequency, reg(13));
    set(EngineTemperature, reg(17));
    set(OilPressure, reg(19));
    set(FuelLevel, reg(21));
    set(EngineSpeed, reg(23));
    set(BatteryVoltage, reg(24));
    set(ChargeVoltage, reg(25));
    set(ActivePower, reg(26));
    set(ReactivePower, reg(27));
    set(ApparentPower, reg(28));
    set(PowerFactor, reg(29));
    set(MaintenanceTime, maintenanceText(block));
    set(RunTime, runTimeText(block));
    set(Starts, reg(46));
    set(Energy, reg(48));
    set(Version, SupervisionTexts::version(reg(50)));
    // With nullopt the running-state text from the previous poll stays.
    if (const auto state = stateDelayText(block))
        set(StateDelay, *state);
}

// Out-of-range sides or phases give an empty string. Example: the generator side in line-to-line
// mode with phase 1 gives "L2-L3".
QString SupervisionDisplay::phaseCaption(int side, int phase) const
{
    static const char *const kLineToNeutral[3] = {"L1", "L2", "L3"};
    static const char *const kLineToLine[3] = {"L1-L2", "L2-L3", "L3-L1"};
    if (side < 0 || side > 1 || phase < 0 || phase > 2)
        return {};
    // Before the first reading, the mode the first one will have.
    const bool lineToLine = m_live ? m_lineToLineShown[std::size_t(side)]
                                   : m_layout.lineMode[std::size_t(side)].lineToLine;
    return QLatin1String(lineToLine ? kLineToLine[phase] : kLineToNeutral[phase]);
}

// Status is stored before the lists are applied; lamp queries read m_bits.
void SupervisionDisplay::Display_Status(const StatusBits &bits)
{
    m_bits = bits;
    m_lists.apply(bits);
    // The common-alarm lamp changes colour with every poll while the alarm lasts.
    m_alarmRed = bits.bit(kCommonAlarmBit) ? !m_alarmRed : false;
}

// Output captions come from registers 104 to 107 and input captions from 110, 112 up to 118.
void SupervisionDisplay::Set_Display_Caption(const CaptionBlock &block, ModuleType moduleType, int moduleModel)
{
    for (int n = 1; n <= 4; ++n)
        m_outputCaptions[std::size_t(n - 1)] = SupervisionTexts::outConfig(block.outputFunction(n), moduleType,
                                                                           moduleModel);
    for (int n = 1; n <= 5; ++n)
        m_inputCaptions[std::size_t(n - 1)] = SupervisionTexts::Display_InputConfig(block.inputFunction(n),
                                                                                    moduleType, moduleModel);
    m_captionsRead = true;
    m_acSystem = block.acSystem();
    // The layout is applied using the current L-L/L-N modes, so toggles made before this call
    // change the result for two-phase systems.
    m_layout.applyAcSystem(m_acSystem, moduleType);
}

void SupervisionDisplay::setProbeResult(bool ok)
{
    // Both sides get the same value whatever the AC system, so calling this after
    // Set_Display_Caption undoes the single-phase disabling. The call order at page entry
    // therefore matters.
    for (LineMode &m : m_layout.lineMode)
        m.buttonEnabled = ok;
}

bool SupervisionDisplay::mimicLamp(int i) const
{
    // False for an out-of-range index and before any status has been read.
    return i >= 0 && i < 4 && m_bits && m_bits->bit(kMimicLampBits[i]);
}

bool SupervisionDisplay::modeLamp(int i) const
{
    // False for index 2, for any index out of range and before the first status.
    return i >= 0 && i < 5 && kModeLampBits[i] >= 0 && m_bits && m_bits->bit(kModeLampBits[i]);
}

bool SupervisionDisplay::normalShown() const
{
    // Nothing is normal before a status has been read.
    return m_bits && !m_bits->bit(kCommonAlarmBit);
}

bool SupervisionDisplay::contactClosed(int k) const
{
    // The emergency-stop contact counts as closed unless its bit is set, including before the
    // first status read.
    if (k == 6)
        return !(m_bits && m_bits->bit(kEmergencyStopBit));
    // Index 5 and anything else out of range give false; k = 2 reads bit 51.
    return k >= 0 && k < 5 && m_bits && m_bits->bit(kFirstInputBit + k);
}

bool SupervisionDisplay::outputActive(int i) const
{
    // i = 0 reads bit 56 (start relay) and i = 5 reads bit 61 (relay output 4).
    return i >= 0 && i < 6 && m_bits && m_bits->bit(kFirstOutputBit + i);
}

QString SupervisionDisplay::inputCaption(int n) const
{
    // Numbers outside 1..5 give an empty string, as does any input before the first caption read.
    return n >= 1 && n <= 5 ? m_inputCaptions[std::size_t(n - 1)] : QString();
}

QString SupervisionDisplay::outputCaption(int n) const
{
    return n >= 1 && n <= 4 ? m_outputCaptions[std::size_t(n - 1)] : QString();
}

} // namespace qdx
