/*
 * Lays out a calibration page of fourteen channels in four boxes, three for voltages and currents
 * and one for the engine readings. Each channel row has a caption, a sunken label for the measured
 * value (left empty here), a true-value field with a spin button started from the table, and a Set
 * button. Each box also gets Set All and Default buttons. The buttons only emit signals carrying a
 * channel or group index, and a strip of two lamps sits above the boxes.
 */
#include "ui/adjust/adjust_page.h"

#include "ui/widgets/bound_spin_button.h"
#include "ui/widgets/lamp.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The spin range and starting true value for one channel.
struct Channel
{
    int min;
    int max;
    int initial;
};

// Spin ranges and the true values the page starts with: volts and amperes for the
// gain channels, tenths for the engine channels.
constexpr Channel kChannel[AdjustPage::kChannels] = {
    {100, 500, 220}, {100, 500, 220}, {100, 500, 220},    // mains Ua Ub Uc
    {100, 500, 220}, {100, 500, 220}, {100, 500, 220},    // generator Ua Ub Uc
    {100, 500, 220}, {100, 500, 220}, {100, 500, 220},    // load current Ia Ib Ic
    {1000, 6000, 3000}, {1000, 6000, 3000}, {1000, 6000, 3000}, // water, oil, fuel
    {50, 400, 276}, {50, 400, 276},                       // battery, charge
};

} // namespace

int AdjustPage::groupOf(int k)
{
    // Channels 0–8 fall into groups 0–2 in threes, and every channel from 9 upward goes to group
    // 3. For example, k = 7 gives 2 and k = 12 gives 3.
    return k < 9 ? k / 3 : 3;
}

AdjustPage::AdjustPage(QWidget *parent)
    : QWidget(parent)
{
    const QString groupTitle[kGroups] = {tr("Mains Volt"), tr("Gens Volt"), tr("Load Current"), tr("Engine")};
    const QString channelName[kChannels] = {
        QStringLiteral("Ua"), QStringLiteral("Ub"), QStringLiteral("Uc"),
        QStringLiteral("Ua"), QStringLiteral("Ub"), QStringLiteral("Uc"),
        QStringLiteral("Ia"), QStringLiteral("Ib"), QStringLiteral("Ic"),
        tr("Water Temp"), tr("Oil pressure"), tr("Fuel level"), tr("Battery Volt"), tr("Charge Volt"),
    };

    // The boxes are made before the rows so that each row can find its box.
    QGroupBox *groups[kGroups];
    QGridLayout *grids[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        groups[g] = new QGroupBox(groupTitle[g], this);
        groups[g]->setObjectName(QStringLiteral("Frame8(%1)").arg(g));
        grids[g] = new QGridLayout(groups[g]);
        // The empty column 4 takes spare width, keeping the four used columns to the left.
        grids[g]->setColumnStretch(4, 1);
    }
    // Counts rows per box as they are filled: three in groups 0–2 and five in the engine group.
    int rowInGroup[kGroups] = {};
    for (int k = 0; k < kChannels; ++k) {
        const int g = groupOf(k);
        QGroupBox *box = groups[g];
        auto *caption = new QLabel(channelName[k], box);
        caption->setObjectName(QStringLiteral("LblCaption(%1)").arg(k));
        m_measured[k] = new QLabel(box);
        m_measured[k]->setObjectName(QStringLiteral("LblAdjDis(%1)").arg(k));
        m_measured[k]->setFrameShape(QFrame::Panel);
        m_measured[k]->setFrameShadow(QFrame::Sunken);
        m_measured[k]->setMinimumWidth(90);
        m_measured[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The field and the spin button both start at the table's initial value.
        m_trueValue[k] = new QLineEdit(QString::number(kChannel[k].initial), box);
        m_trueValue[k]->setObjectName(QStringLiteral("TxtAdjDis(%1)").arg(k));
        m_trueValue[k]->setMaximumWidth(64);
        m_spin[k] = new BoundSpinButton(m_trueValue[k], BoundSpinButton::Follow::Typing,
                                        BoundSpinButton::Rewrite::None, box);
        m_spin[k]->setObjectName(QStringLiteral("UDAdjDis(%1)").arg(k));
        m_spin[k]->setRange(kChannel[k].min, kChannel[k].max);
        m_spin[k]->setValue(kChannel[k].initial);
        m_set[k] = new QPushButton(tr("Set"), box);
        m_set[k]->setObjectName(QStringLiteral("Command2(%1)").arg(k));
        // k is captured by value, so each button reports its own channel.
        connect(m_set[k], &QPushButton::clicked, this, [this, k] { Q_EMIT setClicked(k); });

        const int row = rowInGroup[g]++;
        auto *entry = new QHBoxLayout;
        entry->setSpacing(0);
        entry->addWidget(m_trueValue[k]);
        entry->addWidget(m_spin[k]);
        grids[g]->addWidget(caption, row, 0);
        grids[g]->addWidget(m_measured[k], row, 1);
        grids[g]->addLayout(entry, row, 2);
        grids[g]->addWidget(m_set[k], row, 3);
    }
    for (int g = 0; g < kGroups; ++g) {
        m_setAll[g] = new QPushButton(tr("Set All"), groups[g]);
        m_setAll[g]->setObjectName(QStringLiteral("Command3(%1)").arg(g));
        m_default[g] = new QPushButton(tr("Default"), groups[g]);
        m_default[g]->setObjectName(QStringLiteral("Command4(%1)").arg(g));
        connect(m_setAll[g], &QPushButton::clicked, this, [this, g] { Q_EMIT setAllClicked(g); });
        connect(m_default[g], &QPushButton::clicked, this, [this, g] { Q_EMIT defaultClicked(g); });
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(m_setAll[g]);
        buttons->addWidget(m_default[g]);
        buttons->addStretch();
        // After the loop, rowInGroup[g] is the next free row. The button row spans all five
        // columns, for example row 5 in the engine box.
        grids[g]->addLayout(buttons, rowInGroup[g], 0, 1, 5);
        // A stretching empty row under the buttons keeps every row at the top of its box.
        grids[g]->setRowStretch(rowInGroup[g] + 1, 1);
    }

    auto *strip = new QHBoxLayout;
    auto *comState = new QLabel(tr("Com State:"), this);
    comState->setObjectName(QStringLiteral("Label5"));
    m_txd = new Lamp(this);
    m_txd->setObjectName(QStringLiteral("ShpTxd"));
    m_rxd = new Lamp(this);
    m_rxd->setObjectName(QStringLiteral("ShpRxd"));
    strip->addWidget(comState);
    strip->addWidget(m_txd);
    strip->addWidget(m_rxd);
    strip->addStretch();

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    // The four boxes form a 2×2 grid.
    grid->addWidget(groups[0], 0, 0);
    grid->addWidget(groups[1], 0, 1);
    grid->addWidget(groups[2], 1, 0);
    grid->addWidget(groups[3], 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addLayout(grid, 1);
}

} // namespace qdx
