/*
 * Lays out the mimic sub-page around a MimicDiagram and a grid of labelled readings, and keeps
 * pointers to every widget that later calls change. Each reading made through addField or
 * addFieldLabel is recorded with its display field, so showReadings can refill all of them and
 * setStale can dim all of them. showLayout records per-phase visibility wishes in m_groupShown,
 * and applyVisibility combines them with the mains-side flag, so either can change without losing
 * the other. Button clicks leave the page only as the two index signals.
 */
#include "ui/supervision/mimic_page.h"

#include "core/supervision/supervision_display.h"
#include "ui/supervision/mimic_diagram.h"
#include "ui/supervision/reading_label.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/last_reading_label.h"
#include "ui/widgets/named_label.h"
#include "ui/widgets/signal_colour.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

namespace {

using Field = SupervisionDisplay::Field;

// The unit caption and frame of each phase's voltage group, mains first.
struct PhaseNames
{
    ControlName unit;
    ControlName frame;
};
// Indexed [side][phase], with side 0 mains and side 1 generator, the order buildSide uses.
constexpr PhaseNames kPhaseNames[2][3] = {
    {{ctl::Test_Lamp_Label(20), ctl::Shape8(8)},
     {ctl::Test_Lamp_Label(19), ctl::Shape8(9)},
     {ctl::Test_Lamp_Label(18), ctl::Shape8(10)}},
    {{ctl::Test_Lamp_Label(4), ctl::Shape8(4)},
     {ctl::Test_Lamp_Label(5), ctl::Shape8(5)},
     {ctl::Test_Lamp_Label(6), ctl::Shape8(6)}},
};

// Mode lamps beside Test_Misc_Label(i); 2 is the maintenance time, not a lamp.
constexpr int kModeLamps[] = {0, 1, 3, 4, 5};

// Mode lamps and the common alarm lamp show this red when on.
const QColor kRed(255, 0, 0);

} // namespace

MimicPage::MimicPage(QWidget *parent)
    : QWidget(parent)
{
    m_diagram = new MimicDiagram(this);
    m_diagram->setObjectName(ctl::Mimic_Picture);
    // Side 0 is mains and side 1 the generator throughout; m_sides, m_phases, m_frequency,
    // m_lineMode and lineModeClicked all follow this order.
    m_sides[0] = buildSide(0);
    m_sides[1] = buildSide(1);

    // Load.
    auto *load = new QGroupBox(tr("Load"), this);
    load->setObjectName(ctl::Load_Frame);
    auto *loadGrid = new QGridLayout(load);
    // Load currents L1 to L3 are computed from LoadCurrent1 onward, so those three fields must be
    // consecutive in SupervisionDisplay::Field.
    for (int i = 0; i < 3; ++i)
        addField(loadGrid, i, 0, QStringLiteral("L%1").arg(i + 1), Field(SupervisionDisplay::LoadCurrent1 + i),
                 QStringLiteral("A"));
    addField(loadGrid, 0, 3, tr("Active power"), SupervisionDisplay::ActivePower, QStringLiteral("kW"));
    addField(loadGrid, 1, 3, tr("Reactive power"), SupervisionDisplay::ReactivePower, QStringLiteral("kvar"));
    addField(loadGrid, 2, 3, tr("Apparent power"), SupervisionDisplay::ApparentPower, QStringLiteral("kVA"));
    addField(loadGrid, 3, 3, tr("Power factor"), SupervisionDisplay::PowerFactor, QStringLiteral("PF"));

    // Engine.
    auto *engine = new QGroupBox(tr("Engine"), this);
    engine->setObjectName(ctl::Engine_Frame);
    auto *engineGrid = new QGridLayout(engine);
    const Reading temperature = addField(engineGrid, 0, 0, tr("Engine temp"), SupervisionDisplay::EngineTemperature,
                                         QString(), {.unitName = ctl::Test_Lamp_Label(16)});
    // The temperature unit has no fixed text; its label is kept for setTemperatureUnit.
    m_temperatureUnit = temperature.unit;
    addField(engineGrid, 1, 0, tr("Oil pressure"), SupervisionDisplay::OilPressure, QStringLiteral("kPa"));
    addField(engineGrid, 2, 0, tr("Fuel level"), SupervisionDisplay::FuelLevel, QStringLiteral("%"));
    addField(engineGrid, 0, 3, tr("Engine speed"), SupervisionDisplay::EngineSpeed, QStringLiteral("RPM"));
    addField(engineGrid, 1, 3, tr("Battery"), SupervisionDisplay::BatteryVoltage, QStringLiteral("V"));
    addField(engineGrid, 2, 3, tr("Charge alternator"), SupervisionDisplay::ChargeVoltage, QStringLiteral("V"));
    engineGrid->setRowStretch(3, 1);
    loadGrid->setRowStretch(4, 1);

    // Counters and maintenance.
    auto *counters = new QGroupBox(tr("Counters"), this);
    counters->setObjectName(ctl::Counter_Frame);
    auto *counterGrid = new QGridLayout(counters);
    // The widest sample text sizes the value label, so it does not resize as the counts grow.
    addField(counterGrid, 0, 0, tr("Generator Run Time"), SupervisionDisplay::RunTime, tr("Hour:Min"),
             {.widest = QStringLiteral("655359999:59:59")});
    addField(counterGrid, 1, 0, tr("Generator energy"), SupervisionDisplay::Energy, QStringLiteral("kWh"),
             {.widest = QStringLiteral("655359999")});
    QLabel *maintenanceCaption = makeLabel(ctl::Test_Misc_Label(2), tr("Maintenance time(h:m)"), counters);
    const Reading maintenance = addField(counterGrid, 2, 0, QString(), SupervisionDisplay::MaintenanceTime, QString(),
                                         {.frameName = ctl::Shape11, .widest = QStringLiteral("65535:65535")});
    // The named caption goes in the cell of the captionless maintenance field, and all three parts
    // are kept so setModuleModel can hide them together.
    counterGrid->addWidget(maintenanceCaption, 2, 0);
    m_maintenance[0] = maintenanceCaption;
    m_maintenance[1] = maintenance.panel;
    m_maintenance[2] = maintenance.value;
    counterGrid->setRowStretch(3, 1);

    // Mode lamps, common alarm and NORMAL.
    auto *modes = new QHBoxLayout;
    const QString modeText[6] = {tr("Auto"), tr("Manual"), QString(), tr("Test"), tr("Stop"), tr("Alarm")};
    // Lamps are made only for the indices in kModeLamps, so m_modeLamps[2] stays null; index 5 is
    // the common alarm.
    for (int i : kModeLamps) {
        m_modeLamps[i] = new Lamp(this);
        m_modeLamps[i]->setObjectName(ctl::Test_Misc_Lamp(i));
        modes->addWidget(m_modeLamps[i]);
        modes->addWidget(makeLabel(ctl::Test_Misc_Label(i), modeText[i], this));
        modes->addSpacing(12);
    }
    m_normal = makeLabel(ctl::NORMAL_Label, tr("NORMAL"), this);
    QFont bold = m_normal->font();
    bold.setBold(true);
    m_normal->setFont(bold);
    setSignalColour(m_normal, SignalColour::Normal);
    // It comes and goes with the common alarm without moving its neighbours.
    QSizePolicy keepPlace = m_normal->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_normal->setSizePolicy(keepPlace);
    modes->addWidget(m_normal);
    modes->addStretch();

    // Remote commands.
    m_commandFrame = new QGroupBox(this);
    m_commandFrame->setObjectName(ctl::Frame4);
    auto *commandLayout = new QHBoxLayout(m_commandFrame);
    const QString commandText[5] = {tr("Start"), tr("Stop"), tr("Test"), tr("Auto"), tr("Manual")};
    // Button i emits remoteCommandClicked(i), in the order Start, Stop, Test, Auto, Manual.
    for (int i = 0; i < 5; ++i) {
        m_remote[i] = new QPushButton(commandText[i], m_commandFrame);
        m_remote[i]->setObjectName(ctl::Remote_Command(i));
        m_remote[i]->setMinimumSize(72, 32);
        connect(m_remote[i], &QPushButton::clicked, this, [this, i] { Q_EMIT remoteCommandClicked(i); });
        commandLayout->addWidget(m_remote[i]);
    }

    // The module's running state, under the diagram.
    auto *runState = new QHBoxLayout;
    runState->addStretch();
    runState->addWidget(makeLabel(ctl::StateName_Label, tr("Module runing state"), this));
    QLabel *stateDelay = addFieldLabel(SupervisionDisplay::StateDelay, this);
    stateDelay->setFrameShape(QFrame::Panel);
    stateDelay->setFrameShadow(QFrame::Sunken);
    stateDelay->setAutoFillBackground(true);
    stateDelay->setBackgroundRole(QPalette::Base);
    stateDelay->setFont(readingFont(stateDelay->font()));
    stateDelay->setContentsMargins(8, 4, 8, 4);
    // The label is fixed at the size of these sample texts, so changing state texts do not shift
    // the layout.
    fixSizeFor(stateDelay, {QStringLiteral("Gens waiting load  65535  s"), QStringLiteral("Mains abnormal  65535  s"),
                            QStringLiteral("开关转换间隔延时  65535  秒"), QStringLiteral("发电机组等待带载")});
    runState->addWidget(stateDelay);
    runState->addStretch();
    auto *centre = new QVBoxLayout;
    centre->addWidget(m_diagram, 1);
    centre->addLayout(runState);

    // Three columns hold the mains side, the diagram with the running state, and the generator
    // side. Below them sit load, engine and counters, then the mode lamps and command buttons
    // across all three columns. Row 0 gets three times row 1's stretch, and the diagram column
    // takes any spare width.
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_sides[0], 0, 0);
    grid->addLayout(centre, 0, 1);
    grid->addWidget(m_sides[1], 0, 2);
    grid->addWidget(load, 1, 0);
    grid->addWidget(engine, 1, 1);
    grid->addWidget(counters, 1, 2);
    m_bottom = new QHBoxLayout;
    m_bottom->addLayout(modes, 1);
    m_bottom->addWidget(m_commandFrame);
    grid->addLayout(m_bottom, 2, 0, 1, 3);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // Until the first showLayout, every phase group is fully shown.
    for (auto &side : m_groupShown)
        for (auto &phase : side)
            for (bool &part : phase)
                part = true;
}

QGroupBox *MimicPage::buildSide(int side)
{
    auto *box = new QGroupBox(side == 0 ? tr("Mains") : tr("Generator"), this);
    box->setObjectName(side == 0 ? ctl::Mains_Frame : ctl::Gens_Frame);
    auto *grid = new QGridLayout(box);
    const int firstVoltage = side == 0 ? SupervisionDisplay::MainsVoltage1 : SupervisionDisplay::GensVoltage1;
    for (int i = 0; i < 3; ++i) {
        Phase &ph = m_phases[side][i];
        const PhaseNames &n = kPhaseNames[side][i];
        // The caption starts as L1 to L3, but showReadings replaces it with the display's phase
        // caption.
        ph.caption = makeLabel(ctl::Phase_Label(side * 3 + i), QStringLiteral("L%1").arg(i + 1), box);
        // The phase voltages also need consecutive fields from MainsVoltage1 or GensVoltage1.
        const Reading voltage = addField(grid, i, 0, QString(), Field(firstVoltage + i), QStringLiteral("V"),
                                         {.unitName = n.unit, .frameName = n.frame});
        grid->addWidget(ph.caption, i, 0);
        ph.reading = voltage.value;
        ph.unit = voltage.unit;
        ph.frame = voltage.panel;
    }
    const Field frequency = side == 0 ? SupervisionDisplay::MainsFrequency : SupervisionDisplay::GensFrequency;
    m_frequency[side] = addField(grid, 3, 0, tr("Frequency"), frequency, QStringLiteral("Hz")).value;
    m_lineMode[side] = new QPushButton(QStringLiteral("L-L"), box);
    m_lineMode[side]->setObjectName(ctl::Change_LN_Command(side));
    m_lineMode[side]->setToolTip(tr("Switch between phase-to-neutral and line-to-line voltages"));
    // The signal carries the side, so the receiver knows which side's voltage mode to switch.
    connect(m_lineMode[side], &QPushButton::clicked, this, [this, side] { Q_EMIT lineModeClicked(side); });
    m_modeLabel[side] = makeLabel(ctl::Test_LN_Label(side), QStringLiteral("L-N"), box);
    m_modeLabel[side]->setAlignment(Qt::AlignCenter);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(m_lineMode[side]);
    modeRow->addWidget(m_modeLabel[side]);
    modeRow->addStretch();
    grid->addLayout(modeRow, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    return box;
}

Reading MimicPage::addField(QGridLayout *grid, int row, int column, const QString &caption,
                            SupervisionDisplay::Field field, const QString &unit, const ReadingParts &parts)
{
    const Reading reading = addReading(grid, row, column, caption, SupervisionDisplay::control(field), unit, parts);
    // Recording the value label here is what lets showReadings and setStale reach it.
    m_fieldLabels.append({field, reading.value});
    return reading;
}

QLabel *MimicPage::addFieldLabel(SupervisionDisplay::Field field, QWidget *parent)
{
    QLabel *label = makeLabel(SupervisionDisplay::control(field), QString(), parent);
    m_fieldLabels.append({field, label});
    return label;
}

void MimicPage::showReadings(const SupervisionDisplay &display)
{
    for (const auto &[field, label] : m_fieldLabels)
        label->setText(display.text(field));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i)
            m_phases[side][i].caption->setText(display.phaseCaption(side, i));
}

void MimicPage::showStatus(const SupervisionDisplay &display)
{
    m_diagram->setLamps({display.mimicLamp(0), display.mimicLamp(1), display.mimicLamp(2), display.mimicLamp(3)});
    // Index 2 is skipped because it has no lamp; lamp 5 follows the common alarm, not a mode bit.
    for (int i : {0, 1, 3, 4})
        m_modeLamps[i]->setColor(display.modeLamp(i) ? kRed : Lamp::kWhite);
    m_modeLamps[5]->setColor(display.commonAlarmRed() ? kRed : Lamp::kWhite);
    m_normal->setVisible(display.normalShown());
}

void MimicPage::setStale(bool stale)
{
    // Dims every recorded label, including the running-state label made by addFieldLabel.
    for (const auto &[field, label] : std::as_const(m_fieldLabels))
        dimReading(label, stale);
    dimReading(m_normal, stale);
    // The null check covers the lamp never made at index 2.
    for (Lamp *lamp : m_modeLamps)
        if (lamp)
            lamp->setFaded(stale);
    m_diagram->setFaded(stale);
}

void MimicPage::addPendingNote(QWidget *note)
{
    // Inserting at the command frame's index puts the note just left of the command buttons.
    m_bottom->insertWidget(m_bottom->indexOf(m_commandFrame), note);
}

void MimicPage::showLayout(const VoltageLayout &layout)
{
    for (int side = 0; side < 2; ++side) {
        const LineMode &mode = layout.lineMode[std::size_t(side)];
        m_lineMode[side]->setText(mode.buttonText());
        m_lineMode[side]->setEnabled(mode.buttonEnabled);
        m_lineMode[side]->setVisible(mode.buttonVisible);
        m_modeLabel[side]->setText(mode.labelText());
    }
    // Only phases 2 and 3 have full groups in the layout. Phase 1 keeps its unit and frame, and
    // only the generator's phase 1 reading follows the layout. The mains phase 1 group stays fully
    // shown.
    const PhaseGroup *groups[2][2] = {{&layout.mainsPhase2, &layout.mainsPhase3},
                                      {&layout.gensPhase2, &layout.gensPhase3}};
    for (int side = 0; side < 2; ++side) {
        for (int i = 1; i < 3; ++i) {
            const PhaseGroup &g = *groups[side][i - 1];
            bool *shown = m_groupShown[side][i];
            shown[0] = g.reading;
            shown[1] = g.unit;
            shown[2] = g.frame;
        }
    }
    m_groupShown[1][0][0] = layout.gensPhase1Reading;
    // Applied at once, together with the current mains-side flag.
    applyVisibility();
}

void MimicPage::applyVisibility()
{
    // Hiding the mains box hides its phase widgets with it, while their flags in m_groupShown are
    // kept for when it returns.
    m_sides[0]->setVisible(m_mainsSide);
    m_diagram->setMainsSideVisible(m_mainsSide);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            const Phase &ph = m_phases[side][i];
            const bool *shown = m_groupShown[side][i];
            ph.reading->setVisible(shown[0]);
            ph.unit->setVisible(shown[1]);
            ph.frame->setVisible(shown[2]);
            // A phase caption stays while either its reading or its frame shows.
            ph.caption->setVisible(shown[0] || shown[2]);
        }
    }
}

void MimicPage::setMainsSideVisible(bool visible)
{
    m_mainsSide = visible;
    applyVisibility();
}

void MimicPage::setModuleModel(int moduleModel)
{
    // The three maintenance parts show only for model 1; any other value hides them.
    for (QWidget *w : m_maintenance)
        w->setVisible(moduleModel == 1);
}

void MimicPage::setTemperatureUnit(const QString &unit)
{
    m_temperatureUnit->setText(unit);
}

} // namespace qdx
