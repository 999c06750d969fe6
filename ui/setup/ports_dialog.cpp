/*
 * Edits the COM-number-to-device map, where each line's writes go, and the gateway connect
 * time-out, and writes them to the settings file. The constructor builds one Row per number from
 * kFirst to kLast. Each row starts from the environment's table when that names the number, and
 * from the settings file otherwise. checkRow() shows a state beside each entry: serial devices are
 * checked at once, and gateways through a NetworkPortCheck whose finished signal fills the label
 * later. save() validates every editable row and the time-out before writing anything. It then
 * writes ports, writes targets and time-out in that order, and accepts the dialog only when all of
 * them succeeded.
 */
#include "ui/setup/ports_dialog.h"

#include "core/link/link.h"
#include "core/link/link_settings.h"
#include "core/link/network_port_check.h"
#include "core/link/port_address.h"
#include "ui/widgets/signal_colour.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace qdx {

namespace {

// True only when both parse and both are network addresses with equal host and port. Two serial
// devices never match.
bool sameGateway(const std::optional<PortAddress> &a, const std::optional<PortAddress> &b)
{
    return a && b && a->isNetwork() && b->isNetwork() && a->host == b->host && a->port == b->port;
}

} // namespace

PortsDialog::PortsDialog(const SettingsFile &settings, const QString &inUse, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_inUse(inUse)
{
    setObjectName(QStringLiteral("PortsDialog"));
    setWindowTitle(tr("Ports"));

    auto *intro = new QLabel(tr("Each COM name leads to a serial device (/dev/ttyUSB0) or to a gateway on the "
                                "network: rtu-tcp://HOST:PORT for the serial frames over TCP, "
                                "modbus-tcp://HOST[:PORT] for Modbus TCP. A name left empty takes the next "
                                "serial device the system lists. Writes (configuration, counters, "
                                "calibration) go to slave 0, which every controller on the line takes, or "
                                "to the module address alone: choose the module address on a line that "
                                "holds several controllers."),
                             this);
    intro->setObjectName(QStringLiteral("Ports_Intro"));
    intro->setWordWrap(true);

    // Numbers the environment names win over the file. Their rows show the environment's device
    // and target and cannot be edited.
    const PortTable environment = PortTable::named(nullptr);
    const QMap<int, QString> stored = PortTable::settingsPorts(m_settings);
    const QMap<int, LineWrites::Target> storedWrites = PortTable::settingsWrites(m_settings);
    auto *rowsWidget = new QWidget(this);
    auto *grid = new QGridLayout(rowsWidget);
    grid->setHorizontalSpacing(10);
    for (int n = PortTable::kFirst; n <= PortTable::kLast; ++n) {
        Row row;
        row.fromEnvironment = environment.isNamed(n);
        // An environment row gets no clear button and is read-only, so save() can skip it without
        // losing edits.
        row.device = new QLineEdit(row.fromEnvironment ? environment.device(n) : stored.value(n), rowsWidget);
        row.device->setObjectName(QStringLiteral("PortMap_Edit(%1)").arg(n));
        row.device->setMinimumWidth(260);
        row.device->setClearButtonEnabled(!row.fromEnvironment);
        row.device->setReadOnly(row.fromEnvironment);
        row.state = new QLabel(rowsWidget);
        row.state->setObjectName(QStringLiteral("PortMap_State(%1)").arg(n));
        row.state->setMinimumWidth(180);
        row.writes = new QComboBox(rowsWidget);
        row.writes->setObjectName(QStringLiteral("PortMap_Writes(%1)").arg(n));
        row.writes->addItem(tr("writes to slave 0"));
        row.writes->addItem(tr("writes to the module"));
        row.writes->setToolTip(tr("Slave 0: every controller on the line takes each write. The module: only the "
                                  "controller at the module address takes it and echoes it."));
        // A number with no stored target falls back to Broadcast, which is index 0, "writes to
        // slave 0".
        const LineWrites::Target target = row.fromEnvironment ? environment.lineWrites(n).target
                                                              : storedWrites.value(n, LineWrites::Target::Broadcast);
        // Combo index 1 means Module and index 0 means Broadcast; save() reads it back the same
        // way.
        row.writes->setCurrentIndex(target == LineWrites::Target::Module ? 1 : 0);
        row.writes->setEnabled(!row.fromEnvironment);
        auto *name = new QLabel(PortTable::entryText(n), rowsWidget);
        name->setBuddy(row.device);
        // Entry n goes in grid row n - 1, with its name, device, writes and state in columns 0 to
        // 3.
        grid->addWidget(name, n - 1, 0);
        grid->addWidget(row.device, n - 1, 1);
        grid->addWidget(row.writes, n - 1, 2);
        grid->addWidget(row.state, n - 1, 3);
        m_rows.insert(n, row);
        // The row is re-checked whenever its device entry loses focus or Return is pressed, so its
        // state follows the text.
        connect(row.device, &QLineEdit::editingFinished, this, [this, n] { checkRow(n); });
    }
    grid->setColumnStretch(1, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(rowsWidget);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows scroll up and down only: the dialog is as wide as they are.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal scrolling is off, so the area's minimum width is the rows' width plus room for
    // the vertical scroll bar.
    scroll->setMinimumWidth(rowsWidget->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());

    // m_savedTimeout starts as the file's value. connectTimeoutMs() falls back to it while the
    // field holds no valid number.
    m_savedTimeout = LinkSettings::read(&m_settings).connectTimeoutSeconds;
    m_connectTimeout = new QLineEdit(QString::number(m_savedTimeout), this);
    m_connectTimeout->setObjectName(QStringLiteral("ConnectTimeout_Edit"));
    m_connectTimeout->setMaximumWidth(80);
    auto *timeoutRow = new QHBoxLayout;
    auto *timeoutCaption = new QLabel(tr("Connect time-out for gateways:"), this);
    timeoutCaption->setBuddy(m_connectTimeout);
    timeoutRow->addWidget(timeoutCaption);
    timeoutRow->addWidget(m_connectTimeout);
    timeoutRow->addWidget(new QLabel(tr("s"), this));
    timeoutRow->addStretch();

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("Ports_Problem"));
    m_problem->setWordWrap(true);
    // The problem label stays hidden until save() reports something.
    m_problem->hide();
    setSignalColour(m_problem, SignalColour::Warning);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("Ports_Save"));
    buttons->button(QDialogButtonBox::Save)->setText(tr("Save"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // Save runs save(), which accepts only on success, so a failed save keeps the dialog open with
    // the problem shown.
    connect(buttons, &QDialogButtonBox::accepted, this, &PortsDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(scroll, 1);
    layout->addLayout(timeoutRow);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    // The first checks run last because checkRow() reads m_connectTimeout, which must exist by
    // then.
    for (int n = PortTable::kFirst; n <= PortTable::kLast; ++n)
        checkRow(n);
}

QString PortsDialog::rowState(int number) const
{
    // An unknown number yields a default Row whose state is null, giving "".
    const Row row = m_rows.value(number);
    return row.state ? row.state->text() : QString();
}

QString PortsDialog::problem() const
{
    // A hidden label means no problem, even if it still holds old text.
    return m_problem->isHidden() ? QString() : m_problem->text();
}

void PortsDialog::showState(int number, const QString &text, bool bad)
{
    QLabel *label = m_rows[number].state;
    label->setText(text);
    if (bad)
        setSignalColour(label, SignalColour::Warning);
    else
        label->setPalette(QPalette());
}

void PortsDialog::showProblem(const QString &text)
{
    m_problem->setText(text);
    // An empty text hides the label, which problem() then reports as "".
    m_problem->setVisible(!text.isEmpty());
}

int PortsDialog::connectTimeoutMs() const
{
    // A field that does not parse as a valid time-out falls back to the saved one; for example,
    // "2.5" gives 2500 ms and "abc" with 5 saved gives 5000 ms.
    const double seconds = LinkSettings::connectTimeout(m_connectTimeout->text()).value_or(m_savedTimeout);
    return int(std::lround(seconds * 1000));
}

void PortsDialog::checkRow(int number)
{
    Row &row = m_rows[number];
    // Deleting the earlier check also drops its connection, so a late result for the old text
    // cannot overwrite the new state.
    delete row.check; // a check of what the entry said before
    row.check = nullptr;
    const QString text = row.device->text().trimmed();
    // Environment rows are labelled before the empty test, so they never show a check result.
    if (row.fromEnvironment) {
        showState(number, tr("set by QDXTOOL_PORTS"), false);
        return;
    }
    if (text.isEmpty()) {
        showState(number, QString(), false);
        return;
    }
    QString why;
    const auto address = PortAddress::parse(text, &why);
    if (!address) {
        showState(number, why, true);
        return;
    }
    // A serial device is checked at once on its openable path; on failure the state text comes
    // from portStateText() and is shown in the warning colour.
    if (!address->isNetwork()) {
        const PortStatus status = checkDevice(openablePath(text));
        showState(number, status.error == PortError::None ? tr("serial device") : portStateText(status),
                  status.error != PortError::None);
        return;
    }
    // The gateway the link holds is not connected to again; it serves one client at a time, so a
    // check could only fail.
    if (sameGateway(address, PortAddress::parse(m_inUse))) {
        showState(number, tr("in use"), false);
        return;
    }
    showState(number, tr("checking…"), false);
    // The check is a child of the dialog. The lambda captures the trimmed text so the result is
    // worded for the entry that was checked.
    row.check = new NetworkPortCheck(this);
    connect(row.check, &NetworkPortCheck::finished, this, [this, number, text](const PortStatus &status) {
        showState(number, portStateText(text, status), status.error != PortError::None);
    });
    // The time-out comes from the field as it reads now, even if it has not been saved.
    row.check->start(*address, connectTimeoutMs());
}

bool PortsDialog::save()
{
    QMap<int, QString> ports;
    QMap<int, LineWrites::Target> writes;
    QStringList bad;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        // Environment rows are not written, so the file keeps whatever it held for those numbers.
        if (it->fromEnvironment)
            continue;
        writes.insert(it.key(), it->writes->currentIndex() == 1 ? LineWrites::Target::Module
                                                                : LineWrites::Target::Broadcast);
        const QString text = it->device->text().trimmed();
        QString why;
        // An empty entry is allowed and still written below, which clears that number's mapping in
        // the file.
        if (!text.isEmpty() && !PortAddress::parse(text, &why))
            bad << QStringLiteral("%1: %2").arg(PortTable::entryText(it.key()), why);
        ports.insert(it.key(), text);
    }
    const auto timeout = LinkSettings::connectTimeout(m_connectTimeout->text());
    // The time-out is checked together with the rows, so one message lists every fault.
    if (!timeout)
        bad << tr("The connect time-out must be a number of seconds from %1 to %2.")
                   .arg(Link::kMinConnectTimeoutSeconds)
                   .arg(Link::kMaxConnectTimeoutSeconds);
    // Nothing is written while any entry is bad, so the file never holds half of a faulty map.
    if (!bad.isEmpty()) {
        showProblem(tr("Nothing was saved:\n%1").arg(bad.join(QLatin1Char('\n'))));
        return false;
    }
    const QString file = QDir::toNativeSeparators(m_settings.path());
    // Ports, then targets, then time-out: a failure partway leaves the earlier parts written, and
    // the message says so.
    const SettingsWriteResult savedPorts = PortTable::saveSettingsPorts(m_settings, ports);
    if (!savedPorts.ok) {
        showProblem(tr("The ports could not be saved in %1: %2").arg(file, savedPorts.error));
        return false;
    }
    const SettingsWriteResult savedWrites = PortTable::saveSettingsWrites(m_settings, writes);
    if (!savedWrites.ok) {
        showProblem(tr("The ports were saved; where their writes go could not be saved in %1: %2")
                        .arg(file, savedWrites.error));
        return false;
    }
    // The time-out is written only when it differs from the file's current value.
    if (*timeout != LinkSettings::read(&m_settings).connectTimeoutSeconds) {
        const SettingsWriteResult savedTimeout = m_settings.setValues(
            QLatin1String(LinkSettings::kGroup),
            {{QLatin1String(LinkSettings::kConnectTimeoutKey), QString::number(*timeout)}});
        if (!savedTimeout.ok) {
            showProblem(tr("The ports were saved; the connect time-out could not be saved in %1: %2")
                            .arg(file, savedTimeout.error));
            return false;
        }
    }
    // Kept so connectTimeoutSeconds() reports what the file now holds.
    m_savedTimeout = *timeout;
    showProblem(QString());
    accept();
    return true;
}

} // namespace qdx
