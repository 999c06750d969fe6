/*
 * Builds the "Remote supervision" page: a status strip, a tab widget holding the mimic and state
 * sub-pages, and a warning line for a foreign module type. setModuleAddress, setModuleIdentity and
 * bind tie the page to its model objects. bind connects the polling cycle's signals to the
 * sub-pages and the private show methods, then draws the current state once. Those show methods
 * read m_cycle, so they may only run after bind. The command frame starts disabled and is enabled
 * by the first successful probe.
 */
#include "ui/supervision/supervision_page.h"

#include "ui/widgets/named_label.h"

#include "core/config/module_identity.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "core/supervision/supervision_controls.h"
#include "core/supervision/supervision_texts.h"
#include "ui/widgets/last_reading_label.h"
#include "ui/supervision/mimic_page.h"
#include "ui/supervision/pending_note.h"
#include "ui/supervision/reading_label.h"
#include "ui/supervision/state_page.h"
#include "ui/widgets/bound_spin_button.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/signal_colour.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// A sunken, framed label at least 60 pixels wide, used for the module type, the date and the time.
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
    strip->setObjectName(ctl::Hint_Frame);
    strip->setFrameShape(QFrame::StyledPanel);
    auto *stripLayout = new QHBoxLayout(strip);

    // The box starts at "1" to match the spin value until setModuleAddress sets both from the
    // module address.
    m_addressBox = new QLineEdit(QStringLiteral("1"), strip);
    m_addressBox->setObjectName(ctl::Soft_ADDR_TextBox);
    m_addressBox->setToolTip(tr("Module Addr"));
    m_addressBox->setMaximumWidth(56);
    // The box, the spin button and the module address always agree.
    m_addressSpin = new BoundSpinButton(m_addressBox, BoundSpinButton::Follow::Leaving,
                                        BoundSpinButton::Rewrite::SpinValue, strip);
    m_addressSpin->setObjectName(ctl::Soft_ADDR_UpDown);
    m_addressSpin->setToolTip(tr("Module Addr"));
    m_addressSpin->setRange(ModuleAddress::kMin, ModuleAddress::kMax);
    m_addressSpin->setValue(1);
    connect(m_addressSpin, &BoundSpinButton::numberChanged, this, [this](double value) {
        // Before setModuleAddress has run, m_address is null and spin changes stay within the
        // strip.
        if (m_address)
            m_address->setValue(int(value));
    });

    m_typeShort = makeField(ctl::Label55(0), strip);
    // "AMF" shows until setModuleIdentity writes the identity's short type text.
    m_typeShort->setText(QStringLiteral("AMF"));
    m_typeShort->setToolTip(tr("Module type"));
    m_typeShort->setAlignment(Qt::AlignCenter);

    m_txd = new Lamp(strip);
    m_txd->setObjectName(ctl::TXD_Lamp);
    m_rxd = new Lamp(strip);
    m_rxd->setObjectName(ctl::RXD_Lamp);
    // The label reads the cycle's last good poll time through this function, which returns 0
    // before bind.
    m_lastReading = new LastReadingLabel(ctl::LastReading_Label, &SupervisionTexts::lastReading,
                                         [this] { return m_cycle ? m_cycle->lastGoodPollMs() : 0; }, strip);
    // The alarm labels of the strip open the "State display" sub-page.
    m_warn = new ClickableLabel(tr("WARNING"), strip);
    m_warn->setObjectName(ctl::WARN_Label(1));
    m_shutdown = new ClickableLabel(tr("SHUTDOWN"), strip);
    m_shutdown->setObjectName(ctl::SHUTDOWN_Label(1));
    for (ClickableLabel *label : {m_warn, m_shutdown}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setContentsMargins(6, 2, 6, 2);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(tr("Show the state display"));
        // Both alarm labels stay hidden until showAlarms finds their list shown.
        label->hide();
        // m_tabs and m_state are created further down, but the lambda runs only on a click, after
        // the constructor has finished.
        connect(label, &ClickableLabel::clicked, this, [this] { m_tabs->setCurrentWidget(m_state); });
    }
    setSignalColour(m_warn, SignalColour::Warning);
    m_date = makeField(ctl::PCDate_Label, strip);
    m_time = makeField(ctl::PCTime_Label, strip);
    m_date->setAlignment(Qt::AlignCenter);
    m_time->setAlignment(Qt::AlignCenter);
    // The samples give the widest date and time texts the clock writes.
    fixSizeFor(m_date, {QStringLiteral("8888-88-88")});
    fixSizeFor(m_time, {QStringLiteral("88:88:88")});

    stripLayout->addWidget(m_addressBox);
    stripLayout->addWidget(m_addressSpin);
    stripLayout->addSpacing(8);
    stripLayout->addWidget(m_typeShort);
    stripLayout->addSpacing(16);
    stripLayout->addWidget(makeLabel(ctl::TXD_Caption, QStringLiteral("TXD"), strip));
    stripLayout->addWidget(m_txd);
    stripLayout->addWidget(makeLabel(ctl::RXD_Caption, QStringLiteral("RXD"), strip));
    stripLayout->addWidget(m_rxd);
    stripLayout->addSpacing(16);
    stripLayout->addWidget(m_lastReading);
    stripLayout->addSpacing(16);
    stripLayout->addWidget(m_warn);
    stripLayout->addWidget(m_shutdown);
    stripLayout->addStretch();
    stripLayout->addWidget(m_date);
    stripLayout->addWidget(m_time);

    // Sub-pages.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(ctl::SSTab9.name());
    m_mimic = new MimicPage(m_tabs);
    m_state = new StatePage(m_tabs);
    // addSubPage names pages by the tab count, so the mimic becomes SSTab9(0) and the state page
    // SSTab9(1).
    addSubPage(m_mimic, tr(" Mimic display "));
    addSubPage(m_state, tr(" State display"));
    // The page keeps the mimic's command frame and buttons so it can enable them itself, on probe
    // results and in setCommandsEnabled.
    m_commandFrame = m_mimic->commandFrame();
    for (int i = 0; i < 5; ++i)
        m_remote[i] = m_mimic->remoteCommand(i);
    for (int i = 0; i < 2; ++i)
        m_lineMode[i] = m_mimic->lineModeCommand(i);
    m_typeCaption = m_state->moduleTypeCaption();
    // The note for pending commands sits on the mimic sub-page and follows the cycle once bind is
    // called.
    m_pending = new PendingNote(PendingNote::Command, m_mimic);
    m_mimic->addPendingNote(m_pending);
    connect(m_mimic, &MimicPage::remoteCommandClicked, this, &SupervisionPage::remoteCommandClicked);
    connect(m_mimic, &MimicPage::lineModeClicked, this, &SupervisionPage::lineModeClicked);

    m_foreignType = new QLabel(this);
    m_foreignType->setObjectName(QStringLiteral("ForeignModuleType_Label"));
    m_foreignType->setWordWrap(true);
    setSignalColour(m_foreignType, SignalColour::Warning);
    // Shown only while the cycle reports a non-empty reason.
    m_foreignType->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(strip);
    layout->addWidget(m_foreignType);
    layout->addWidget(m_tabs, 1);

    // Nothing may be sent before a probe has found the module.
    m_commandFrame->setEnabled(false);
    setCommandsEnabled(false);
}

void SupervisionPage::addSubPage(QWidget *page, const QString &title)
{
    // The name is taken from the count before addTab, so the first page added gets index 0.
    page->setObjectName(ctl::SSTab9(m_tabs->count()));
    m_tabs->addTab(page, title);
}

void SupervisionPage::setModuleAddress(ModuleAddress *address)
{
    // address must not be null. Both widgets take its current value, then follow each changed
    // signal.
    m_address = address;
    m_addressSpin->setValue(address->value());
    m_addressBox->setText(QString::number(address->value()));
    connect(address, &ModuleAddress::changed, this, [this](int value) {
        m_addressSpin->setValue(value);
        m_addressBox->setText(QString::number(value));
    });
}

void SupervisionPage::setModuleIdentity(const ModuleIdentity *identity)
{
    m_identity = identity;
    // Used once for the current type and again on each typeChanged. The mimic's mains side shows
    // only for an AMF type.
    const auto show = [this](ModuleType type) {
        m_typeShort->setText(type.shortText());
        m_mimic->setMainsSideVisible(type.isAmf());
    };
    show(identity->type());
    connect(identity, &ModuleIdentity::typeChanged, this, show);
}

void SupervisionPage::showModuleTypeCaption()
{
    // Does nothing until a module identity has been set.
    if (m_identity)
        m_typeCaption->setText(m_identity->type().informationCaption());
}

void SupervisionPage::showFirstSubPage()
{
    m_tabs->setCurrentIndex(0);
}

void SupervisionPage::setCommandsEnabled(bool enabled)
{
    // Only the seven buttons are changed here, not the command frame.
    for (QPushButton *button : m_remote)
        button->setEnabled(enabled);
    for (QPushButton *button : m_lineMode)
        button->setEnabled(enabled);
}

void SupervisionPage::showClock(const QDateTime &now)
{
    m_date->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_time->setText(now.toString(QStringLiteral("HH:mm:ss")));
    // The current time in milliseconds lets the label work out how old the last good reading is.
    m_lastReading->refresh(now.toMSecsSinceEpoch());
}

void SupervisionPage::setModuleModel(int moduleModel)
{
    m_mimic->setModuleModel(moduleModel);
}

void SupervisionPage::setTemperatureUnit(const QString &unit)
{
    m_mimic->setTemperatureUnit(unit);
}

void SupervisionPage::bind(PollingCycle *cycle)
{
    m_cycle = cycle;
    const SupervisionDisplay &d = cycle->display();
    // The lambdas hold a reference to the cycle's display, so the cycle must outlive these
    // connections.
    connect(cycle, &PollingCycle::readingsChanged, this, [this, &d] {
        m_mimic->showReadings(d);
        m_state->showReadings(d);
    });
    connect(cycle, &PollingCycle::statusChanged, this, [this, &d] {
        m_mimic->showStatus(d);
        m_state->showStatus(d);
    });
    connect(cycle, &PollingCycle::alarmsChanged, this, &SupervisionPage::showAlarms);
    connect(cycle, &PollingCycle::lampsChanged, this, &SupervisionPage::showLamps);
    connect(cycle, &PollingCycle::layoutChanged, this, &SupervisionPage::showLayout);
    // A successful probe enables the command frame, and nothing here disables it again. The five
    // remote buttons follow every probe result. The line-mode buttons are not touched here.
    connect(cycle, &PollingCycle::probed, this, [this](bool ok) {
        if (ok)
            m_commandFrame->setEnabled(true);
        for (QPushButton *button : m_remote)
            button->setEnabled(ok);
    });
    connect(cycle, &PollingCycle::foreignModuleTypeChanged, this, [this](const QString &why) {
        // An empty reason clears and hides the warning; any other reason is wrapped in
        // SupervisionTexts' foreign-type message.
        m_foreignType->setText(why.isEmpty() ? QString() : SupervisionTexts::foreignModuleType(why));
        m_foreignType->setVisible(!why.isEmpty());
    });
    // The page's click signals are forwarded to the cycle's command slots.
    connect(this, &SupervisionPage::remoteCommandClicked, cycle, &PollingCycle::Remote_Command_Click);
    connect(this, &SupervisionPage::lineModeClicked, cycle, &PollingCycle::Change_LN_Command_Click);
    connect(cycle, &PollingCycle::staleChanged, this, &SupervisionPage::showStale);
    m_pending->bind(cycle);

    // The first draw of the cycle's current state, so the page does not wait for the first signal.
    m_mimic->showReadings(d);
    m_state->showReadings(d);
    m_mimic->showStatus(d);
    m_state->showStatus(d);
    showLayout();
    showLamps();
    showAlarms();
    showStale();
}

void SupervisionPage::showStale()
{
    // One stale flag from the cycle dims both sub-pages and the last-reading label alike.
    const bool stale = m_cycle->readingsStale();
    m_mimic->setStale(stale);
    m_state->setStale(stale);
    m_lastReading->setStale(stale);
}

void SupervisionPage::showLamps()
{
    // Each lamp is green while the cycle reports its line green, and white otherwise.
    m_txd->setColor(m_cycle->txdGreen() ? Lamp::kGreen : Lamp::kWhite);
    m_rxd->setColor(m_cycle->rxdGreen() ? Lamp::kGreen : Lamp::kWhite);
}

void SupervisionPage::showLayout()
{
    m_mimic->showLayout(m_cycle->display().layout());
    // showCaptions itself ignores the call until the display has read its captions.
    m_state->showCaptions(m_cycle->display());
}

void SupervisionPage::showAlarms()
{
    // Visibility is set before the flashing below, because the flashing skips any label that
    // isVisible reports hidden.
    m_state->showListVisibility(*m_cycle);
    m_warn->setVisible(m_cycle->listShown(StatusList::Warnings));
    m_shutdown->setVisible(m_cycle->listShown(StatusList::Shutdowns));
    // Both SHUTDOWN labels swap red and white every half second: a new palette
    // repaints the label and nothing else. One out of sight is left alone.
    const bool red = m_cycle->shutdownRedBackground();
    const QColor alarmRed(255, 0, 0), white(255, 255, 255);
    for (QLabel *label : {static_cast<QLabel *>(m_shutdown), m_state->listTitle(StatusList::Shutdowns)}) {
        // A label that already has autofill and the wanted background is skipped, so a repeat call
        // in the same phase sets no new palette.
        if (!label->isVisible() || (label->autoFillBackground()
                                    && label->palette().color(QPalette::Window) == (red ? alarmRed : white)))
            continue;
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, red ? alarmRed : white);
        // The text colour is the reverse of the background: white on red, red on white.
        pal.setColor(QPalette::WindowText, red ? white : alarmRed);
        label->setAutoFillBackground(true);
        label->setPalette(pal);
    }
}

} // namespace qdx
