#include "ui/supervision/mimic_page.h"

#include "core/supervision/supervision_display.h"
#include "ui/supervision/mimic_diagram.h"
#include "ui/supervision/reading_label.h"
#include "ui/widgets/lamp.h"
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

// Control names of the voltage groups: reading, unit caption and frame of each
// phase, mains first. The names of phase 1's unit and frame are our own.
struct PhaseNames
{
    const char *reading;
    const char *unit;
    const char *frame;
};
constexpr PhaseNames kPhaseNames[2][3] = {
    {{"MAINS_ULN_Label(0)", "Test_Lamp_Label(20)", "Shape8(8)"},
     {"MAINS_ULN_Label(1)", "Test_Lamp_Label(19)", "Shape8(9)"},
     {"MAINS_ULN_Label(2)", "Test_Lamp_Label(18)", "Shape8(10)"}},
    {{"GENS_ULN_Label(0)", "Test_Lamp_Label(4)", "Shape8(4)"},
     {"GENS_ULN_Label(1)", "Test_Lamp_Label(5)", "Shape8(5)"},
     {"GENS_ULN_Label(2)", "Test_Lamp_Label(6)", "Shape8(6)"}},
};

// Mode lamps beside Test_Misc_Label(i); 2 is the maintenance time, not a lamp.
constexpr int kModeLamps[] = {0, 1, 3, 4, 5};

const QColor kRed(255, 0, 0);

} // namespace

MimicPage::MimicPage(QWidget *parent)
    : QWidget(parent)
{
    m_diagram = new MimicDiagram(this);
    m_diagram->setObjectName(QStringLiteral("Mimic_Picture"));
    m_sides[0] = buildSide(0);
    m_sides[1] = buildSide(1);

    // Load.
    auto *load = new QGroupBox(tr("Load"), this);
    load->setObjectName(QStringLiteral("Load_Frame"));
    auto *loadGrid = new QGridLayout(load);
    for (int i = 0; i < 3; ++i)
        addReading(loadGrid, i, 0, QStringLiteral("L%1").arg(i + 1), QStringLiteral("Load_I_Label(%1)").arg(i),
                   QStringLiteral("A"));
    addReading(loadGrid, 0, 3, tr("Active power"), QStringLiteral("Load_Power_Label"), QStringLiteral("kW"));
    addReading(loadGrid, 1, 3, tr("Reactive power"), QStringLiteral("BPower_Label"), QStringLiteral("kvar"));
    addReading(loadGrid, 2, 3, tr("Apparent power"), QStringLiteral("VAPower_Label"), QStringLiteral("kVA"));
    addReading(loadGrid, 3, 3, tr("Power factor"), QStringLiteral("PowerF_Label"), QStringLiteral("PF"));

    // Engine.
    auto *engine = new QGroupBox(tr("Engine"), this);
    engine->setObjectName(QStringLiteral("Engine_Frame"));
    auto *engineGrid = new QGridLayout(engine);
    addReading(engineGrid, 0, 0, tr("Engine temp"), QStringLiteral("Wt_Label"), QString(),
               QStringLiteral("Test_Lamp_Label(16)"));
    m_temperatureUnit = engine->findChild<QLabel *>(QStringLiteral("Test_Lamp_Label(16)"));
    addReading(engineGrid, 1, 0, tr("Oil pressure"), QStringLiteral("Op_Label"), QStringLiteral("kPa"));
    addReading(engineGrid, 2, 0, tr("Fuel level"), QStringLiteral("BA1_Label"), QStringLiteral("%"));
    addReading(engineGrid, 0, 3, tr("Engine speed"), QStringLiteral("Speed_Label"), QStringLiteral("RPM"));
    addReading(engineGrid, 1, 3, tr("Battery"), QStringLiteral("Bat_Label"), QStringLiteral("V"));
    addReading(engineGrid, 2, 3, tr("Charge alternator"), QStringLiteral("D_Label"), QStringLiteral("V"));
    engineGrid->setRowStretch(3, 1);
    loadGrid->setRowStretch(4, 1);

    // Counters and maintenance.
    auto *counters = new QGroupBox(tr("Counters"), this);
    counters->setObjectName(QStringLiteral("Counter_Frame"));
    auto *counterGrid = new QGridLayout(counters);
    addReading(counterGrid, 0, 0, tr("Generator Run Time"), QStringLiteral("GRunTime_Label"), tr("Hour:Min"), {}, {},
               nullptr, QStringLiteral("655359999:59:59"));
    addReading(counterGrid, 1, 0, tr("Generator energy"), QStringLiteral("GEnergy_Label"), QStringLiteral("kWh"), {},
               {}, nullptr, QStringLiteral("655359999"));
    QLabel *maintenanceCaption = makeLabel(QStringLiteral("Test_Misc_Label(2)"), tr("Maintenance time(h:m)"), counters);
    QFrame *maintenanceFrame = nullptr;
    QLabel *maintenance = addReading(counterGrid, 2, 0, QString(), QStringLiteral("Label15"), QString(),
                                     QString(), QStringLiteral("Shape11"), &maintenanceFrame,
                                     QStringLiteral("65535:65535"));
    counterGrid->addWidget(maintenanceCaption, 2, 0);
    m_maintenance[0] = maintenanceCaption;
    m_maintenance[1] = maintenanceFrame;
    m_maintenance[2] = maintenance;
    counterGrid->setRowStretch(3, 1);

    // Mode lamps, common alarm and NORMAL.
    auto *modes = new QHBoxLayout;
    const QString modeText[6] = {tr("Auto"), tr("Manual"), QString(), tr("Test"), tr("Stop"), tr("Alarm")};
    for (int i : kModeLamps) {
        m_modeLamps[i] = new Lamp(this);
        m_modeLamps[i]->setObjectName(QStringLiteral("Test_Misc_Lamp(%1)").arg(i));
        modes->addWidget(m_modeLamps[i]);
        modes->addWidget(makeLabel(QStringLiteral("Test_Misc_Label(%1)").arg(i), modeText[i], this));
        modes->addSpacing(12);
    }
    m_normal = makeLabel(QStringLiteral("NORMAL_Label"), tr("NORMAL"), this);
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
    m_commandFrame->setObjectName(QStringLiteral("Frame4"));
    auto *commandLayout = new QHBoxLayout(m_commandFrame);
    const QString commandText[5] = {tr("Start"), tr("Stop"), tr("Test"), tr("Auto"), tr("Manual")};
    for (int i = 0; i < 5; ++i) {
        m_remote[i] = new QPushButton(commandText[i], m_commandFrame);
        m_remote[i]->setObjectName(QStringLiteral("Remote_Command(%1)").arg(i));
        m_remote[i]->setMinimumSize(72, 32);
        connect(m_remote[i], &QPushButton::clicked, this, [this, i] { Q_EMIT remoteCommandClicked(i); });
        commandLayout->addWidget(m_remote[i]);
    }

    // The module's running state, under the diagram.
    auto *runState = new QHBoxLayout;
    runState->addStretch();
    runState->addWidget(makeLabel(QStringLiteral("StateName_Label"), tr("Module runing state"), this));
    QLabel *stateDelay = makeLabel(QStringLiteral("StateDelay_Label"), QString(), this);
    stateDelay->setFrameShape(QFrame::Panel);
    stateDelay->setFrameShadow(QFrame::Sunken);
    stateDelay->setAutoFillBackground(true);
    stateDelay->setBackgroundRole(QPalette::Base);
    stateDelay->setFont(readingFont(stateDelay->font()));
    stateDelay->setContentsMargins(8, 4, 8, 4);
    fixSizeFor(stateDelay, {QStringLiteral("Gens waiting load  65535  s"), QStringLiteral("Mains abnormal  65535  s"),
                            QStringLiteral("开关转换间隔延时  65535  秒"), QStringLiteral("发电机组等待带载")});
    runState->addWidget(stateDelay);
    runState->addStretch();
    auto *centre = new QVBoxLayout;
    centre->addWidget(m_diagram, 1);
    centre->addLayout(runState);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_sides[0], 0, 0);
    grid->addLayout(centre, 0, 1);
    grid->addWidget(m_sides[1], 0, 2);
    grid->addWidget(load, 1, 0);
    grid->addWidget(engine, 1, 1);
    grid->addWidget(counters, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(modes, 1);
    bottom->addWidget(m_commandFrame);
    grid->addLayout(bottom, 2, 0, 1, 3);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    for (int f = 0; f < SupervisionDisplay::FieldCount; ++f)
        for (const QString &name : SupervisionDisplay::controlNames(SupervisionDisplay::Field(f)))
            if (auto *label = findChild<QLabel *>(name))
                m_fieldLabels.append({f, label});

    for (auto &side : m_groupShown)
        for (auto &phase : side)
            for (bool &part : phase)
                part = true;
}

QGroupBox *MimicPage::buildSide(int side)
{
    auto *box = new QGroupBox(side == 0 ? tr("Mains") : tr("Generator"), this);
    box->setObjectName(side == 0 ? QStringLiteral("Mains_Frame") : QStringLiteral("Gens_Frame"));
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < 3; ++i) {
        Phase &ph = m_phases[side][i];
        const PhaseNames &n = kPhaseNames[side][i];
        ph.caption = new QLabel(QStringLiteral("L%1").arg(i + 1), box);
        ph.reading = addReading(grid, i, 0, QString(), QLatin1String(n.reading), QStringLiteral("V"),
                                QLatin1String(n.unit), QLatin1String(n.frame), &ph.frame);
        grid->addWidget(ph.caption, i, 0);
        ph.unit = box->findChild<QLabel *>(QLatin1String(n.unit));
    }
    m_frequency[side] = addReading(grid, 3, 0, tr("Frequency"),
                                   side == 0 ? QStringLiteral("MAINS_Freq_Label") : QStringLiteral("GENS_Freq_Label"),
                                   QStringLiteral("Hz"));
    m_lineMode[side] = new QPushButton(QStringLiteral("L-L"), box);
    m_lineMode[side]->setObjectName(QStringLiteral("Change_LN_Command(%1)").arg(side));
    m_lineMode[side]->setToolTip(tr("Switch between phase-to-neutral and line-to-line voltages"));
    connect(m_lineMode[side], &QPushButton::clicked, this, [this, side] { Q_EMIT lineModeClicked(side); });
    m_modeLabel[side] = makeLabel(QStringLiteral("Test_LN_Label(%1)").arg(side), QStringLiteral("L-N"), box);
    m_modeLabel[side]->setAlignment(Qt::AlignCenter);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(m_lineMode[side]);
    modeRow->addWidget(m_modeLabel[side]);
    modeRow->addStretch();
    grid->addLayout(modeRow, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    return box;
}

void MimicPage::showReadings(const SupervisionDisplay &display)
{
    for (const auto &[field, label] : m_fieldLabels)
        label->setText(display.text(SupervisionDisplay::Field(field)));
}

void MimicPage::showStatus(const SupervisionDisplay &display)
{
    m_diagram->setLamps({display.mimicLamp(0), display.mimicLamp(1), display.mimicLamp(2), display.mimicLamp(3)});
    for (int i : {0, 1, 3, 4})
        m_modeLamps[i]->setColor(display.modeLamp(i) ? kRed : Lamp::kWhite);
    m_modeLamps[5]->setColor(display.commonAlarmRed() ? kRed : Lamp::kWhite);
    m_normal->setVisible(display.normalShown());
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
    applyVisibility();
}

void MimicPage::applyVisibility()
{
    m_sides[0]->setVisible(m_mainsSide);
    m_diagram->setMainsSideVisible(m_mainsSide);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            const Phase &ph = m_phases[side][i];
            const bool *shown = m_groupShown[side][i];
            ph.reading->setVisible(shown[0]);
            ph.unit->setVisible(shown[1]);
            ph.frame->setVisible(shown[2]);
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
    for (QWidget *w : m_maintenance)
        w->setVisible(moduleModel == 1);
}

void MimicPage::setTemperatureUnit(const QString &unit)
{
    m_temperatureUnit->setText(unit);
}

} // namespace qdx
