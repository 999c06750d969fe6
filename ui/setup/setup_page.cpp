/*
 * Builds the setup page: a port combo with a device label and a "Ports…" button, a response
 * time-out box with a spin button, fixed line settings, password buttons and a palette choice.
 * Each port entry's display text is "COMn", its user data is the device, and two further roles
 * hold its tooltip and its state. setPorts() fills these roles, and network checks or
 * setPortState() rewrite them later. Each change re-widens the open list and refreshes the device
 * label. Signals pass the user's choices outward; showPort() and showPalette() set the view
 * without emitting them.
 */
#include "ui/setup/setup_page.h"

#include "core/link/link.h"
#include "core/link/network_port_check.h"
#include "ui/widgets/bound_spin_button.h"
#include "ui/widgets/named_label.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The state of a listed port, shown beside its name in the open list.
constexpr int kStateRole = Qt::UserRole + 1;

// Draws a port's entry in the open list as "COM3  (reachable)"; the entry's own
// text, which the program reads as the port's name, stays "COM3".
class PortStateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the drawn text gets the state appended; the item's own text stays "COMn" for
    // numberOfEntry() and currentText().
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString state = index.data(kStateRole).toString();
        if (!state.isEmpty())
            option->text = QStringLiteral("%1  (%2)").arg(option->text, state);
    }
};

// For example, a healthy serial "/dev/ttyUSB0" gives just the device, while a gateway or a device
// with an error gives "device (state)". A busy port always says it is held by another program.
QString portTip(const QString &device, const PortStatus &status, bool busy)
{
    if (busy)
        return SetupPage::tr("%1 (held by another program)").arg(device);
    if (status.error == PortError::None && !PortAddress::isNetworkName(device))
        return device;
    return QStringLiteral("%1 (%2)").arg(device, portStateText(device, status));
}

} // namespace

SetupPage::SetupPage(QWidget *parent)
    : QWidget(parent)
{
    // Communications settings.
    auto *comms = new QGroupBox(tr("Communications settings"), this);
    comms->setObjectName(QStringLiteral("Frame2(81)"));

    m_ports = new QComboBox(comms);
    m_ports->setObjectName(QStringLiteral("COM_Combo"));
    m_ports->setEditable(false);
    m_ports->setMinimumWidth(110);
    m_device = makeLabel(QStringLiteral("COM_Device_Label"), QString(), comms);
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The delegate is parented to the combo, which owns and deletes it.
    m_ports->setItemDelegate(new PortStateDelegate(m_ports));
    // activated fires only on a user pick, even of the entry already shown. currentIndexChanged
    // also fires on programmatic changes, so the device label stays current either way.
    connect(m_ports, &QComboBox::activated, this, &SetupPage::portChosen);
    connect(m_ports, &QComboBox::currentIndexChanged, this, &SetupPage::showDevice);

    m_timeout = new QLineEdit(QStringLiteral("5"), comms);
    m_timeout->setObjectName(QStringLiteral("Communications_Delay"));
    m_timeout->setMaximumWidth(80);
    // The transactions use the time-out the box stands for at the moment they
    // send; leaving the box shows it within 1 to 60, decimals kept.
    m_timeoutSpin = new BoundSpinButton(m_timeout, BoundSpinButton::Follow::Typing,
                                        BoundSpinButton::Rewrite::Number, comms);
    m_timeoutSpin->setObjectName(QStringLiteral("UpDown4"));
    // The spin range is the Link limits truncated to ints, while the box itself may keep decimals.
    m_timeoutSpin->setRange(int(Link::kMinTimeoutSeconds), int(Link::kMaxTimeoutSeconds));
    m_timeoutSpin->setValue(5);
    connect(m_timeoutSpin, &BoundSpinButton::numberChanged, this, &SetupPage::timeoutChanged);

    auto *portRow = new QHBoxLayout;
    portRow->setSpacing(10);
    portRow->addWidget(m_ports);
    portRow->addWidget(m_device, 1);
    auto *portsButton = new QPushButton(tr("Ports…"), comms);
    portsButton->setObjectName(QStringLiteral("Ports_Command"));
    portsButton->setToolTip(tr("Map COM1 to COM16 to serial devices or to gateways on the network"));
    connect(portsButton, &QPushButton::clicked, this, &SetupPage::portsDialogRequested);
    portRow->addWidget(portsButton);
    auto *timeoutRow = new QHBoxLayout;
    timeoutRow->setSpacing(0);
    timeoutRow->addWidget(m_timeout);
    timeoutRow->addWidget(m_timeoutSpin);
    timeoutRow->addSpacing(6);
    timeoutRow->addWidget(makeLabel(QStringLiteral("Timeout_Unit_Label"), tr("s"), comms));
    timeoutRow->addStretch();

    auto *commsGrid = new QGridLayout(comms);
    commsGrid->setHorizontalSpacing(12);
    commsGrid->setVerticalSpacing(10);
    int row = 0;
    commsGrid->addWidget(makeLabel(QStringLiteral("ComPort_Caption"), tr("COM port :"), comms), row, 0);
    // row++ moves each caption and value pair to the next grid row, so the fixed lines below
    // follow on.
    commsGrid->addLayout(portRow, row++, 1);
    commsGrid->addWidget(makeLabel(QStringLiteral("Timeout_Caption"), tr("Time_out :"), comms), row, 0);
    commsGrid->addLayout(timeoutRow, row++, 1);
    // The line settings are fixed: 9600 baud, no parity, 8 data bits, 2 stop bits.
    const struct
    {
        const char *name;
        QString caption;
        QString value;
    } fixed[] = {
        {"Baud", tr("Baud rate :"), QStringLiteral("9600")},
        {"DataBit", tr("Data Bit :"), QStringLiteral("8")},
        {"Parity", tr("Parity bit :"), tr("No")},
        {"StopBit", tr("Stop bit :"), QStringLiteral("2")},
    };
    for (const auto &line : fixed) {
        const QString name = QString::fromLatin1(line.name);
        commsGrid->addWidget(makeLabel(name + QStringLiteral("_Caption"), line.caption, comms), row, 0);
        // Each fixed line gets the object names "<name>_Caption" and "<name>_Label".
        commsGrid->addWidget(makeLabel(name + QStringLiteral("_Label"), line.value, comms), row++, 1);
    }
    commsGrid->setColumnStretch(1, 1);
    // The frame may be taller than its lines (it stands beside the security
    // settings): the spare room goes below them, not between them.
    commsGrid->setRowStretch(row, 1);

    // Security settings.
    auto *security = new QGroupBox(tr("Security settings"), this);
    security->setObjectName(QStringLiteral("Frame2(82)"));
    m_changePassword = new QGroupBox(tr("Change password"), security);
    m_changePassword->setObjectName(QStringLiteral("Frame2(83)"));
    auto *passwordButtons = new QVBoxLayout(m_changePassword);
    const struct
    {
        const char *name;
        QString text;
    } buttons[] = {
        {"OperatorPass_Command", tr("Operator")},
        {"TechnicianPass_Command", tr("Technician")},
        {"EngineerPass_Command", tr("Engineer")},
    };
    for (int line = 1; line <= 3; ++line) {
        auto *button = new QPushButton(buttons[line - 1].text, m_changePassword);
        button->setObjectName(QString::fromLatin1(buttons[line - 1].name));
        button->setMinimumWidth(140);
        // The button's place, 1 to 3, is what changePasswordRequested carries.
        connect(button, &QPushButton::clicked, this, [this, line] { Q_EMIT changePasswordRequested(line); });
        passwordButtons->addWidget(button);
    }
    m_emptyPasswords = new QLabel(m_changePassword);
    m_emptyPasswords->setObjectName(QStringLiteral("EmptyPasswords_Label"));
    m_emptyPasswords->setWordWrap(true);
    m_emptyPasswords->hide();
    passwordButtons->addWidget(m_emptyPasswords);
    auto *securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(m_changePassword);
    securityLayout->addStretch();

    // The palette: the desktop's own, or the tool's light or dark one.
    auto *appearance = new QGroupBox(tr("Appearance"), this);
    appearance->setObjectName(QStringLiteral("Appearance_Frame"));
    m_palette = new QComboBox(appearance);
    m_palette->setObjectName(QStringLiteral("Palette_Combo"));
    // Each item stores its PaletteChoice as an int, which the lambda below and showPalette()
    // convert back.
    m_palette->addItem(tr("Desktop's own"), int(PaletteChoice::System));
    m_palette->addItem(tr("Light"), int(PaletteChoice::Light));
    m_palette->addItem(tr("Dark"), int(PaletteChoice::Dark));
    m_palette->setToolTip(tr("The colours of the windows, the plots and the lamps; kept for the next run"));
    connect(m_palette, &QComboBox::activated, this,
            [this](int index) { Q_EMIT paletteChosen(PaletteChoice(m_palette->itemData(index).toInt())); });
    auto *appearanceRow = new QHBoxLayout(appearance);
    appearanceRow->addWidget(makeLabel(QStringLiteral("Palette_Caption"), tr("Palette :"), appearance));
    appearanceRow->addWidget(m_palette);
    appearanceRow->addStretch();

    auto *right = new QVBoxLayout;
    right->setSpacing(24);
    right->addWidget(security);
    right->addWidget(appearance);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    // The communications frame takes three parts of the width and the right column two.
    columns->addWidget(comms, 3);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addLayout(columns);
    layout->addStretch();
}

void SetupPage::setPorts(const QList<ProbedPort> &ports)
{
    // Checks of an earlier list would report on entries that are gone.
    qDeleteAll(m_checks);
    m_checks.clear();
    // Signals are blocked while the list is rebuilt, so clearing and adding fire neither
    // portChosen nor showDevice. showDevice() is called once at the end instead.
    const QSignalBlocker block(m_ports);
    m_ports->clear();
    for (const ProbedPort &port : ports) {
        // Display text is "COMn" and the default user role holds the device, which
        // checkNetworkPorts() parses later.
        m_ports->addItem(PortTable::entryText(port.number), port.device);
        const int entry = m_ports->count() - 1;
        // A port the user named is listed whatever its state; the tip says it.
        m_ports->setItemData(entry, portTip(port.device, port.status, port.busy), Qt::ToolTipRole);
        m_ports->setItemData(entry, port.busy ? portStateText(PortStatus(PortError::Busy))
                                              : portStateText(port.device, port.status),
                             kStateRole);
    }
    // Nothing is selected after a refill, so the device label ends empty.
    m_ports->setCurrentIndex(-1);
    fitPortList();
    showDevice();
}

void SetupPage::fitPortList()
{
    // The open list is as wide as its widest entry with its state, so that
    // "reachable" and "unreachable" never end alike in "...hable)".
    const QFontMetrics metrics(m_ports->view()->font());
    int widest = 0;
    for (int entry = 0; entry < m_ports->count(); ++entry) {
        const QString state = m_ports->itemData(entry, kStateRole).toString();
        const QString text = state.isEmpty() ? m_ports->itemText(entry)
                                             : QStringLiteral("%1  (%2)").arg(m_ports->itemText(entry), state);
        widest = qMax(widest, metrics.horizontalAdvance(text));
    }
    // Margins are four frame widths plus 32 px, leaving room for the frame and the scroll bar.
    const int margins = 4 * m_ports->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 32;
    // Only the open list's view is widened; the closed combo keeps its own width.
    m_ports->view()->setMinimumWidth(widest + margins);
}

void SetupPage::checkNetworkPorts(int connectTimeoutMs, const QString &inUse)
{
    // Earlier checks are deleted first, so two rounds never race to set the same entry.
    qDeleteAll(m_checks);
    m_checks.clear();
    const auto used = PortAddress::parse(inUse);
    for (int entry = 0; entry < m_ports->count(); ++entry) {
        // An entry whose device does not parse, or that is serial, is skipped and keeps the state
        // setPorts() gave it.
        const auto address = PortAddress::parse(m_ports->itemData(entry).toString());
        if (!address || !address->isNetwork())
            continue;
        if (used && used->isNetwork() && used->host == address->host && used->port == address->port)
            continue;
        // The lambda carries the port number rather than the row, and setPortState() looks the row
        // up again when the result arrives.
        const int number = PortTable::numberOfEntry(m_ports->itemText(entry));
        auto *check = new NetworkPortCheck(this);
        m_checks.append(check);
        connect(check, &NetworkPortCheck::finished, this,
                [this, number](const PortStatus &status) { setPortState(number, status); });
        check->start(*address, connectTimeoutMs);
    }
}

void SetupPage::setPortState(int number, const PortStatus &status)
{
    // A number no longer listed returns -1, and the result is dropped.
    const int entry = entryOf(number);
    if (entry < 0)
        return;
    const QString device = m_ports->itemData(entry).toString();
    // A Busy result words the tooltip as "held by another program".
    m_ports->setItemData(entry, portTip(device, status, status.error == PortError::Busy), Qt::ToolTipRole);
    m_ports->setItemData(entry, portStateText(device, status), kStateRole);
    fitPortList();
    // The device label copies the tooltip, so it is refreshed only when the changed entry is the
    // one shown.
    if (entry == m_ports->currentIndex())
        showDevice();
}

QString SetupPage::portState(int index) const
{
    return m_ports->itemData(index, kStateRole).toString();
}

int SetupPage::entryOf(int number) const
{
    // A linear scan that returns the first entry whose text maps to `number`.
    for (int entry = 0; entry < m_ports->count(); ++entry)
        if (PortTable::numberOfEntry(m_ports->itemText(entry)) == number)
            return entry;
    return -1;
}

QString SetupPage::portText() const
{
    return m_ports->currentText();
}

QString SetupPage::portText(int index) const
{
    return m_ports->itemText(index);
}

void SetupPage::showPort(int index)
{
    m_ports->setCurrentIndex(index);
}

void SetupPage::showDevice()
{
    const int index = m_ports->currentIndex();
    // The label shows the tooltip text, the device with any state, and the closed combo uses the
    // same text as its tooltip.
    m_device->setText(index < 0 ? QString() : m_ports->itemData(index, Qt::ToolTipRole).toString());
    m_ports->setToolTip(m_device->text());
}

void SetupPage::setPasswordChangeShown(bool shown)
{
    m_changePassword->setVisible(shown);
}

void SetupPage::setEmptyPasswordsNote(const QString &text)
{
    m_emptyPasswords->setText(text);
    m_emptyPasswords->setVisible(!text.isEmpty());
}

void SetupPage::showPalette(PaletteChoice choice)
{
    // setCurrentIndex() does not emit activated, so paletteChosen stays quiet. A choice not in the
    // list gives index -1 and shows none.
    m_palette->setCurrentIndex(m_palette->findData(int(choice)));
}

double SetupPage::timeoutSeconds() const
{
    // The value comes from the spin button, which keeps the box's number within the range set
    // above.
    return m_timeoutSpin->number();
}

} // namespace qdx
