#include "ui/supervision/supervision_page.h"

#include "ui/widgets/named_label.h"

#include "core/link/module_address.h"
#include "ui/widgets/bound_spin_button.h"
#include "ui/widgets/lamp.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

QGroupBox *makeFrame(const QString &name, const QString &title, QWidget *parent)
{
    auto *frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    return frame;
}

QLabel *makeField(const QString &name, QWidget *parent)
{
    QLabel *label = makeLabel(name, QString(), parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(60);
    return label;
}

} // namespace

SupervisionPage::SupervisionPage(QWidget *parent)
    : QWidget(parent)
{
    // Status strip.
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Hint_Frame"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto *stripLayout = new QHBoxLayout(strip);

    m_addressBox = new QLineEdit(QStringLiteral("1"), strip);
    m_addressBox->setObjectName(QStringLiteral("Soft_ADDR_TextBox"));
    m_addressBox->setToolTip(tr("Module Addr"));
    m_addressBox->setMaximumWidth(56);
    // The box, the spin button and the module address always agree.
    m_addressSpin = new BoundSpinButton(m_addressBox, BoundSpinButton::Follow::Leaving,
                                        BoundSpinButton::Rewrite::SpinValue, strip);
    m_addressSpin->setObjectName(QStringLiteral("Soft_ADDR_UpDown"));
    m_addressSpin->setToolTip(tr("Module Addr"));
    m_addressSpin->setRange(ModuleAddress::kMin, ModuleAddress::kMax);
    m_addressSpin->setValue(1);
    connect(m_addressSpin, &BoundSpinButton::numberChanged, this, [this](double value) {
        if (m_address)
            m_address->setValue(int(value));
    });

    m_typeShort = makeField(QStringLiteral("Label55(0)"), strip);
    m_typeShort->setText(QStringLiteral("AMF"));
    m_typeShort->setToolTip(tr("Module type"));
    m_typeShort->setAlignment(Qt::AlignCenter);

    m_txd = new Lamp(strip);
    m_txd->setObjectName(QStringLiteral("TXD_Lamp"));
    m_rxd = new Lamp(strip);
    m_rxd->setObjectName(QStringLiteral("RXD_Lamp"));
    auto *warn = makeLabel(QStringLiteral("WARN_Label(1)"), tr("WARNING"), strip);
    auto *shutdown = makeLabel(QStringLiteral("SHUTDOWN_Label(1)"), tr("SHUTDOWN"), strip);
    m_date = makeField(QStringLiteral("PCDate_Label"), strip);
    m_time = makeField(QStringLiteral("PCTime_Label"), strip);
    m_date->setAlignment(Qt::AlignCenter);
    m_time->setAlignment(Qt::AlignCenter);
    m_date->setMinimumWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("8888-88-88")) + 16);
    m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("88:88:88")) + 16);

    stripLayout->addWidget(m_addressBox);
    stripLayout->addWidget(m_addressSpin);
    stripLayout->addSpacing(8);
    stripLayout->addWidget(m_typeShort);
    stripLayout->addSpacing(16);
    stripLayout->addWidget(makeLabel(QStringLiteral("TXD_Caption"), QStringLiteral("TXD"), strip));
    stripLayout->addWidget(m_txd);
    stripLayout->addWidget(makeLabel(QStringLiteral("RXD_Caption"), QStringLiteral("RXD"), strip));
    stripLayout->addWidget(m_rxd);
    stripLayout->addSpacing(16);
    stripLayout->addWidget(warn);
    stripLayout->addWidget(shutdown);
    stripLayout->addStretch();
    stripLayout->addWidget(m_date);
    stripLayout->addWidget(m_time);

    // Sub-pages.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab9"));

    auto *mimic = new QWidget(m_tabs);
    mimic->setObjectName(QStringLiteral("SSTab9(0)"));
    m_commandFrame = makeFrame(QStringLiteral("Frame4"), QString(), mimic);
    auto *commandLayout = new QHBoxLayout(m_commandFrame);
    const QString commandText[5] = {tr("Start"), tr("Stop"), tr("Test"), tr("Auto"), tr("Manual")};
    for (int i = 0; i < 5; ++i) {
        m_remote[i] = new QPushButton(commandText[i], m_commandFrame);
        m_remote[i]->setObjectName(QStringLiteral("Remote_Command(%1)").arg(i));
        m_remote[i]->setMinimumSize(72, 32);
        connect(m_remote[i], &QPushButton::clicked, this, [this, i] { Q_EMIT remoteCommandClicked(i); });
        commandLayout->addWidget(m_remote[i]);
    }
    auto *lineModes = new QGridLayout;
    const QString sideName[2] = {QStringLiteral("Mains_Side_Label"), QStringLiteral("Gens_Side_Label")};
    const QString sideText[2] = {tr("Mains"), tr("Generator")};
    for (int i = 0; i < 2; ++i) {
        m_lineMode[i] = new QPushButton(QStringLiteral("L-L"), mimic);
        m_lineMode[i]->setObjectName(QStringLiteral("Change_LN_Command(%1)").arg(i));
        connect(m_lineMode[i], &QPushButton::clicked, this, [this, i] { Q_EMIT lineModeClicked(i); });
        lineModes->addWidget(makeLabel(sideName[i], sideText[i], mimic), i, 0);
        lineModes->addWidget(m_lineMode[i], i, 1);
        lineModes->addWidget(makeLabel(QStringLiteral("Test_LN_Label(%1)").arg(i), QStringLiteral("L-N"), mimic),
                             i, 2);
    }
    lineModes->setColumnStretch(3, 1);
    auto *mimicLayout = new QVBoxLayout(mimic);
    mimicLayout->addLayout(lineModes);
    mimicLayout->addStretch();
    mimicLayout->addWidget(m_commandFrame, 0, Qt::AlignLeft);
    m_tabs->addTab(mimic, tr(" Mimic display "));

    auto *state = new QWidget(m_tabs);
    state->setObjectName(QStringLiteral("SSTab9(1)"));
    auto *stateFrame = makeFrame(QStringLiteral("Frame2(51)"), tr("Module State (if present)"), state);
    auto *stateGrid = new QGridLayout(stateFrame);
    const struct
    {
        const char *title;
        QString text;
        const char *list;
    } lists[] = {
        {"MAINS_State_Label", tr("MAINS STATE"), "MAINS_State_List"},
        {"GENS_State_Label", tr("GENS STATE"), "GENS_State_List"},
        {"WARN_Label(0)", tr("WARNING"), "WARN_List"},
        {"SHUTDOWN_Label(0)", tr("SHUTDOWN"), "SHUTDOWN_List"},
    };
    int column = 0;
    for (const auto &entry : lists) {
        stateGrid->addWidget(makeLabel(QString::fromLatin1(entry.title), entry.text, stateFrame), 0, column);
        auto *list = new QListWidget(stateFrame);
        list->setObjectName(QString::fromLatin1(entry.list));
        list->setMinimumHeight(80);
        stateGrid->addWidget(list, 1, column++);
    }
    auto *runState = new QHBoxLayout;
    runState->addWidget(makeLabel(QStringLiteral("StateName_Label"), tr("Module runing state"), state));
    runState->addWidget(makeLabel(QStringLiteral("NORMAL_Label"), tr("NORMAL"), state));
    runState->addStretch();

    auto *infoFrame = makeFrame(QStringLiteral("Frame2(1)"), tr("Module information"), state);
    auto *infoLayout = new QVBoxLayout(infoFrame);
    m_typeCaption = makeLabel(QStringLiteral("ModInf_Type_Label"), QString(), infoFrame);
    infoLayout->addWidget(m_typeCaption);
    infoLayout->addWidget(makeLabel(QStringLiteral("ModInf_Ver_Label"), QString(), infoFrame));
    infoLayout->addWidget(makeLabel(QStringLiteral("ModInf_Date_Label"), QString(), infoFrame));
    infoLayout->addStretch();

    auto *inputs = makeFrame(QStringLiteral("Frame2(54)"), tr("Digital Inputs"), state);
    auto *outputs = makeFrame(QStringLiteral("Frame2(55)"), tr("Digital Outputs"), state);
    inputs->setMinimumHeight(60);
    outputs->setMinimumHeight(60);
    auto *io = new QHBoxLayout;
    io->addWidget(inputs);
    io->addWidget(outputs);
    io->addWidget(infoFrame);

    auto *stateLayout = new QVBoxLayout(state);
    stateLayout->addLayout(runState);
    stateLayout->addWidget(stateFrame, 1);
    stateLayout->addLayout(io);
    m_tabs->addTab(state, tr(" State display"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(strip);
    layout->addWidget(m_tabs, 1);

    // Nothing may be sent before a probe has found the module.
    m_commandFrame->setEnabled(false);
    setCommandsEnabled(false);
}

void SupervisionPage::setModuleAddress(ModuleAddress *address)
{
    m_address = address;
    m_addressSpin->setValue(address->value());
    m_addressBox->setText(QString::number(address->value()));
    connect(address, &ModuleAddress::changed, this, [this](int value) {
        m_addressSpin->setValue(value);
        m_addressBox->setText(QString::number(value));
    });
}

void SupervisionPage::setCommandsEnabled(bool enabled)
{
    for (QPushButton *button : m_remote)
        button->setEnabled(enabled);
    for (QPushButton *button : m_lineMode)
        button->setEnabled(enabled);
}

void SupervisionPage::showClock(const QDateTime &now)
{
    m_txd->setColor(Lamp::kWhite);
    m_rxd->setColor(Lamp::kWhite);
    m_date->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_time->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

} // namespace qdx
