/*
 * Builds the calibration page for a CalibrationCycle. Group and channel captions, spin ranges,
 * groups and units come from Calibration, and each true-value field starts with the cycle's entry
 * text. Every change to a field is passed to the cycle through setEntry, and the Set, Set All and
 * Default buttons call the cycle directly. In the other direction, the cycle's signals refresh the
 * measured labels, the lamps, the staleness label and the field texts. The constructor then reads
 * the current values once, because the signals only report later changes.
 */
#include "ui/calibration/adjust_page.h"

#include "core/calibration/calibration_controls.h"
#include "core/calibration/calibration_cycle.h"
#include "ui/widgets/bound_spin_button.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/last_reading_label.h"

#include <QDateTime>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

AdjustPage::AdjustPage(CalibrationCycle *cycle, QWidget *parent)
    : QWidget(parent)
    , m_cycle(cycle)
{
    // The page's arrays are sized by its own constants, so the build fails if they ever differ
    // from Calibration's.
    static_assert(kChannels == Calibration::kChannels && kGroups == Calibration::kGroups);
    QGroupBox *groups[kGroups];
    QGridLayout *grids[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        groups[g] = new QGroupBox(Calibration::groupCaption(g), this);
        groups[g]->setObjectName(ctl::Frame8(g));
        grids[g] = new QGridLayout(groups[g]);
        grids[g]->setColumnStretch(4, 1);
    }
    int rowInGroup[kGroups] = {};
    int captionWidth = 0;
    for (int k = 0; k < kChannels; ++k) {
        const CalibrationChannel &channel = Calibration::channel(k);
        const int g = channel.group;
        QGroupBox *box = groups[g];
        auto *caption = new QLabel(Calibration::channelCaption(k), box);
        caption->setObjectName(ctl::LblCaption(k));
        // Tracks the widest caption across all groups, not just within one.
        captionWidth = qMax(captionWidth, caption->sizeHint().width());
        m_measured[k] = new QLabel(box);
        m_measured[k]->setObjectName(ctl::LblAdjDis(k));
        m_measured[k]->setFrameShape(QFrame::Panel);
        m_measured[k]->setFrameShadow(QFrame::Sunken);
        m_measured[k]->setMinimumWidth(90);
        m_measured[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_trueValue[k] = new QLineEdit(m_cycle->entry(k), box);
        m_trueValue[k]->setObjectName(ctl::TxtAdjDis(k));
        m_trueValue[k]->setMaximumWidth(64);
        m_spin[k] = new BoundSpinButton(m_trueValue[k], BoundSpinButton::Follow::Typing,
                                        BoundSpinButton::Rewrite::None, box);
        m_spin[k]->setObjectName(ctl::UDAdjDis(k));
        m_spin[k]->setRange(channel.spinMin, channel.spinMax);
        m_spin[k]->setValue(channel.initialEntry);
        QLineEdit *field = m_trueValue[k];
        m_set[k] = new QPushButton(tr("Set"), box);
        m_set[k]->setObjectName(ctl::Command2(k));
        // With the cycle as context, the handler runs in the cycle's thread and is disconnected
        // when the cycle is destroyed.
        connect(m_set[k], &QPushButton::clicked, m_cycle, [this, k] { m_cycle->setChannel(k); });
        // The true value the cycle computes with is the field's text.
        connect(field, &QLineEdit::textChanged, m_cycle, [this, k](const QString &text) { m_cycle->setEntry(k, text); });

        const int row = rowInGroup[g]++;
        auto *entry = new QHBoxLayout;
        entry->setSpacing(0);
        entry->addWidget(m_trueValue[k]);
        entry->addWidget(m_spin[k]);
        // The unit the true value is typed in: tenths for the engine channels.
        auto *unit = new QLabel(Calibration::entryUnit(k), box);
        unit->setObjectName(ctl::LblAdjUnit(k));
        unit->setToolTip(tr("The true value in %1").arg(Calibration::entryUnitWords(k)));
        entry->addSpacing(4);
        entry->addWidget(unit);
        grids[g]->addWidget(caption, row, 0);
        grids[g]->addWidget(m_measured[k], row, 1);
        grids[g]->addLayout(entry, row, 2);
        grids[g]->addWidget(m_set[k], row, 3);
    }
    // The captions take one width in every group, so that the measured values,
    // true values and Set buttons of the groups above one another line up.
    for (int g = 0; g < kGroups; ++g) {
        grids[g]->setColumnMinimumWidth(0, captionWidth);
        m_setAll[g] = new QPushButton(tr("Set All"), groups[g]);
        m_setAll[g]->setObjectName(ctl::Command3(g));
        m_default[g] = new QPushButton(tr("Default"), groups[g]);
        m_default[g]->setObjectName(ctl::Command4(g));
        connect(m_setAll[g], &QPushButton::clicked, m_cycle, [this, g] { m_cycle->setAll(g); });
        connect(m_default[g], &QPushButton::clicked, m_cycle, [this, g] { m_cycle->setNeutral(g); });
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(m_setAll[g]);
        buttons->addWidget(m_default[g]);
        buttons->addStretch();
        // The Set All and Default row sits below the group's last channel and spans all five
        // columns.
        grids[g]->addLayout(buttons, rowInGroup[g], 0, 1, 5);
    }

    auto *strip = new QHBoxLayout;
    auto *comState = new QLabel(tr("Com State:"), this);
    comState->setObjectName(ctl::Label5);
    m_txd = new Lamp(this);
    m_txd->setObjectName(ctl::ShpTxd);
    m_rxd = new Lamp(this);
    m_rxd->setObjectName(ctl::ShpRxd);
    strip->addWidget(comState);
    strip->addWidget(m_txd);
    strip->addWidget(m_rxd);
    // While the measured values are not live, how old they are.
    m_lastReading = new LastReadingLabel(ctl::AdjLastReading_Label, &CalibrationCycle::lastReadingText,
                                         [this] { return m_cycle->lastGoodReadMs(); }, this);
    // Collects the measured labels so the last-reading label can dim them together with itself.
    QList<QWidget *> measured;
    for (QLabel *label : m_measured)
        measured << label;
    m_lastReading->dimAlong(measured);
    strip->addSpacing(16);
    strip->addWidget(m_lastReading);
    strip->addStretch();

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    for (int g = 0; g < kGroups; ++g)
        grid->addWidget(groups[g], g / 2, g % 2, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    // The groups take the height they need; the page's spare room stays below.
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(m_cycle, &CalibrationCycle::measuredChanged, this, &AdjustPage::showMeasured);
    connect(m_cycle, &CalibrationCycle::lampsChanged, this, &AdjustPage::showLamps);
    connect(m_cycle, &CalibrationCycle::staleChanged, m_lastReading, &LastReadingLabel::setStale);
    // Picks up the staleness the cycle already has when the page is built.
    m_lastReading->setStale(m_cycle->measuredStale());
    connect(m_cycle, &CalibrationCycle::entryChanged, this, [this](int k, const QString &text) {
        // The index is checked against the array, and setText runs only when the text differs.
        // This way a write-back that matches the field does not fire textChanged and setEntry
        // again.
        if (k >= 0 && k < kChannels && m_trueValue[k]->text() != text)
            m_trueValue[k]->setText(text);
    });
    // Fills the labels and lamps now, without waiting for the first signal.
    showMeasured();
    showLamps(m_cycle->txdLit(), m_cycle->rxdLit());
}

void AdjustPage::showMeasured()
{
    // Every label is rewritten on each measuredChanged, whichever channel actually changed.
    for (int k = 0; k < kChannels; ++k)
        m_measured[k]->setText(m_cycle->measuredText(k));
}

void AdjustPage::showLamps(bool txd, bool rxd)
{
    // A lamp shows green when lit and white when not.
    m_txd->setColor(txd ? Lamp::kGreen : Lamp::kWhite);
    m_rxd->setColor(rxd ? Lamp::kGreen : Lamp::kWhite);
    // The lamps change with every tick: the age of the values follows.
    m_lastReading->refresh(QDateTime::currentMSecsSinceEpoch());
}

} // namespace qdx
