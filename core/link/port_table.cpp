#include "core/link/port_table.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

namespace qdx {

namespace {

class PortTexts
{
    Q_DECLARE_TR_FUNCTIONS(PortTexts)
public:
    static QString text(const QString &name, const QString &device, const PortStatus &status)
    {
        const QString who = device.isEmpty() || device == name
                                ? name
                                : QStringLiteral("%1 (%2)").arg(name, device);
        switch (status.error) {
        case PortError::None:
            return tr("%1 is open").arg(who);
        case PortError::Busy:
            return tr("%1 is held by another program").arg(who);
        case PortError::PermissionDenied:
            return tr("%1: permission denied; add your user to the dialout group "
                      "(sudo usermod -aG dialout $USER) and log in again")
                .arg(who);
        case PortError::Missing:
            return name.startsWith(QLatin1String("COM")) && device.isEmpty()
                       ? tr("%1 is not mapped to any device").arg(name)
                       : tr("%1 does not exist").arg(who);
        case PortError::NotSerial:
            return tr("%1 is not a serial port").arg(who);
        case PortError::Lost:
            return tr("%1 went away (adapter unplugged or the other side closed); choose the port "
                      "again once it is back")
                .arg(who);
        case PortError::Unknown:
            break;
        }
        return status.detail.isEmpty() ? tr("%1 cannot be opened").arg(who)
                                       : tr("%1 cannot be opened: %2").arg(who, status.detail);
    }
};

QMap<int, QString> parseAssignments(const QString &value)
{
    QMap<int, QString> result;
    static const QRegularExpression sep(QStringLiteral("[;,]"));
    for (const QString &part : value.split(sep, Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const int n = PortTable::numberOfEntry(part.left(eq).trimmed().toUpper());
        const QString device = part.mid(eq + 1).trimmed();
        if (n >= PortTable::kFirst && n <= PortTable::kLast && !device.isEmpty())
            result[n] = device;
    }
    return result;
}

} // namespace

PortTable PortTable::build(const QString &environmentValue,
                           const QMap<int, QString> &settingsPorts,
                           const QStringList &systemDevices)
{
    PortTable table;
    const QMap<int, QString> fromEnv = parseAssignments(environmentValue);
    for (auto it = fromEnv.cbegin(); it != fromEnv.cend(); ++it)
        table.m_devices[it.key()] = it.value();
    for (auto it = settingsPorts.cbegin(); it != settingsPorts.cend(); ++it)
        if (!table.m_devices.contains(it.key()) && it.key() >= kFirst && it.key() <= kLast
            && !it.value().isEmpty())
            table.m_devices[it.key()] = it.value();

    QStringList devices = systemDevices;
    devices.sort();
    int n = kFirst;
    for (const QString &device : devices) {
        if (table.m_devices.values().contains(device))
            continue;
        while (n <= kLast && table.m_devices.contains(n))
            ++n;
        if (n > kLast)
            break;
        table.m_devices[n] = device;
    }
    return table;
}

PortTable PortTable::discover(QSettings *settings)
{
    QMap<int, QString> fromSettings;
    if (settings) {
        settings->beginGroup(QStringLiteral("ports"));
        const QStringList keys = settings->childKeys();
        for (const QString &key : keys) {
            const int n = numberOfEntry(key.toUpper());
            if (n >= kFirst && n <= kLast)
                fromSettings[n] = settings->value(key).toString().trimmed();
        }
        settings->endGroup();
    }
    QStringList system;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        system << info.systemLocation();
    return build(qEnvironmentVariable("QDXTOOL_PORTS"), fromSettings, system);
}

QString PortTable::entryText(int number)
{
    return QStringLiteral("COM%1").arg(number);
}

int PortTable::numberOfEntry(const QString &text)
{
    // The numeric value of the text from its fourth character on: its leading
    // number, 0 when there is none.
    const QString rest = text.mid(3).trimmed();
    int i = 0;
    while (i < rest.size() && rest[i].isDigit() && i < 9)
        ++i;
    return i == 0 ? 0 : rest.left(i).toInt();
}

QString PortTable::resolve(const QString &portArgument) const
{
    static const QRegularExpression com(QStringLiteral("^[Cc][Oo][Mm](\\d{1,2})$"));
    const auto m = com.match(portArgument.trimmed());
    if (m.hasMatch())
        return device(m.captured(1).toInt());
    return portArgument;
}

QString describePortError(const QString &portName, const QString &device, const PortStatus &status)
{
    return PortTexts::text(portName, device, status);
}

PortStatus checkDevice(const QString &device)
{
    if (device.isEmpty())
        return {PortError::Missing, QString()};
    struct stat st{};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return {PortError::Missing, QString()};
    if (!S_ISCHR(st.st_mode))
        return {PortError::NotSerial, QString()};
    return {};
}

PortStatus classifyOpenFailure(const QString &device, int serialPortError, const QString &errorString)
{
    switch (QSerialPort::SerialPortError(serialPortError)) {
    case QSerialPort::DeviceNotFoundError:
        return {PortError::Missing, errorString};
    case QSerialPort::OpenError:
        return {PortError::Busy, errorString};
    case QSerialPort::PermissionError:
        // Either the device's permissions or another program's lock.
        if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
            return {PortError::PermissionDenied, errorString};
        return {PortError::Busy, errorString};
    case QSerialPort::UnsupportedOperationError:
        return {PortError::NotSerial, errorString};
    default:
        break;
    }
    const PortStatus basic = checkDevice(device);
    if (basic.error != PortError::None)
        return basic;
    return {PortError::Unknown, errorString};
}

PortStatus testOpen(const QString &device)
{
    PortStatus status = checkDevice(device);
    if (status.error != PortError::None)
        return status;
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return classifyOpenFailure(device, port.error(), port.errorString());
    port.close();
    return {};
}

QList<ProbedPort> ProbePorts(const PortTable &table)
{
    QList<ProbedPort> found;
    for (int n = PortTable::kFirst; n <= PortTable::kLast; ++n) {
        if (!table.has(n))
            continue;
        const QString device = table.device(n);
        const PortStatus status = testOpen(device);
        if (status.error == PortError::None)
            found.append({n, device, false});
        else if (status.error == PortError::Busy)
            found.append({n, device, true});
    }
    return found;
}

int startupPortEntry(const QList<ProbedPort> &ports, const QString &rememberedEntry, const QString &rememberedDevice)
{
    if (ports.isEmpty())
        return -1;
    for (qsizetype i = 0; i < ports.size(); ++i) {
        const bool same = rememberedDevice.isEmpty()
                              ? !rememberedEntry.isEmpty() && PortTable::entryText(ports[i].number) == rememberedEntry
                              : ports[i].device == rememberedDevice;
        if (same)
            return int(i);
    }
    return 0;
}

} // namespace qdx
