/*
 * Builds the table that maps COM numbers to serial devices or network addresses, and checks what
 * state each device is in. build and named take entries from QDXTOOL_PORTS first and then from the
 * settings file's [ports] group; an earlier source holds a number or attribute over a later one.
 * addSystemDevices then fills the free numbers with the system's serial devices. Each ignored or
 * unusable entry leaves a line in m_problems. The settings helpers rewrite only the [ports] lines
 * they must, and the check functions stat, open and classify devices for ProbePorts, whose rows
 * startupPortEntry chooses from.
 */
#include "core/link/port_table.h"

#include "core/files/plain_file.h"
#include "core/files/settings_file.h"
#include "core/link/port_address.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <QDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdx {

namespace {

// The user-facing texts for port states and table problems, translated in the PortTexts context.
class PortTexts
{
    Q_DECLARE_TR_FUNCTIONS(PortTexts)
public:
    static QString text(const QString &name, const QString &device, const PortStatus &status)
    {
        // A network device is described by its gateway first; only errors network() has no text
        // for (Busy, Missing and the like) fall through to the device texts below.
        if (const auto address = PortAddress::parse(device); address && address->isNetwork()) {
            const QString why = network(address->hostAndPort(), status);
            if (!why.isEmpty())
                return name.isEmpty() || name == device ? why : QStringLiteral("%1: %2").arg(name, why);
        }
        // A BadAddress detail is already a full sentence from the parser or the table, so it is
        // shown alone.
        if (status.error == PortError::BadAddress && !status.detail.isEmpty())
            return status.detail;
        // The device is named beside the port only when it differs, e.g. "COM3 (/dev/ttyUSB1)".
        const QString who = device.isEmpty() || device == name
                                ? name
                                : QStringLiteral("%1 (%2)").arg(name, device);
        switch (status.error) {
        case PortError::None:
            return tr("%1 is open").arg(who);
        case PortError::Busy:
            return tr("%1 is held by another program").arg(who);
        case PortError::PermissionDenied:
            if (!status.group.isEmpty())
                return tr("%1: permission denied; add your user to the %2 group "
                          "(sudo usermod -aG %2 $USER) and log in again")
                    .arg(who, status.group);
            return tr("%1: permission denied; only %2 can open it")
                .arg(who, status.owner.isEmpty() ? QStringLiteral("root") : status.owner);
        case PortError::Missing:
            // A COM name with no device at all is unmapped rather than missing.
            return name.startsWith(QLatin1String("COM")) && device.isEmpty()
                       ? tr("%1 is not mapped to any device").arg(name)
                       : tr("%1 does not exist").arg(who);
        case PortError::NotSerial:
            return tr("%1 is not a serial port").arg(who);
        case PortError::Lost:
            return tr("%1 went away (adapter unplugged or the other side closed); choose the port "
                      "again once it is back")
                .arg(who);
        // Network errors on a name that does not parse as a network address end in the generic
        // texts below.
        case PortError::Unknown:
        case PortError::Refused:
        case PortError::Unreachable:
        case PortError::UnknownHost:
        case PortError::ConnectTimeout:
        case PortError::BadAddress:
        case PortError::NotChecked:
            break;
        }
        return status.detail.isEmpty() ? tr("%1 cannot be opened").arg(who)
                                       : tr("%1 cannot be opened: %2").arg(who, status.detail);
    }

    // A network port's trouble, naming the gateway; empty for what is not a
    // network port's.
    static QString network(const QString &address, const PortStatus &status)
    {
        // The default branch gives empty text for Busy, PermissionDenied, Missing, NotSerial and
        // BadAddress, which text() takes as "not a network trouble".
        switch (status.error) {
        case PortError::None:
            return tr("%1 takes connections").arg(address);
        case PortError::Refused:
            return tr("%1 refused the connection").arg(address);
        case PortError::Unreachable:
            return tr("no route to %1").arg(address);
        case PortError::UnknownHost:
            return tr("%1: no such host").arg(address);
        case PortError::ConnectTimeout:
            return tr("%1 did not take the connection within %2 s")
                .arg(address, QString::number(status.waitedSeconds, 'g', 6));
        case PortError::NotChecked:
            return tr("%1 is a network port; it has not been tried yet").arg(address);
        case PortError::Lost:
            return status.detail.isEmpty() ? tr("%1 closed the connection").arg(address)
                                           : tr("the connection to %1 failed: %2").arg(address, status.detail);
        case PortError::Unknown:
            return status.detail.isEmpty() ? tr("%1 cannot be reached").arg(address)
                                           : tr("%1 cannot be reached: %2").arg(address, status.detail);
        default:
            return QString();
        }
    }

    static QString state(const QString &device, const PortStatus &status)
    {
        // A network port that connects is "reachable", not "free"; isNetworkName decides this even
        // for an ill-formed address.
        if (status.error == PortError::None && PortAddress::isNetworkName(device))
            return tr("reachable");
        return state(status);
    }

    static QString state(const PortStatus &status)
    {
        switch (status.error) {
        case PortError::None:
            return tr("free");
        case PortError::Busy:
            return tr("busy");
        case PortError::PermissionDenied:
            return tr("no permission");
        case PortError::Missing:
            return tr("missing");
        case PortError::NotSerial:
            return tr("not a serial port");
        case PortError::Lost:
            return tr("gone");
        case PortError::Refused:
            return tr("refused");
        case PortError::Unreachable:
        // A timeout and no route both read as unreachable in the short state.
        case PortError::ConnectTimeout:
            return tr("unreachable");
        case PortError::UnknownHost:
            return tr("unknown host");
        case PortError::NotChecked:
            return tr("not checked");
        case PortError::BadAddress:
            return tr("not an address");
        case PortError::Unknown:
            break;
        }
        return tr("cannot be opened");
    }

    // Each problem text starts with its origin, the variable name or the settings file and group,
    // so the user can tell which source to mend.
    static QString notAnAssignment(const QString &origin, const QString &entry)
    {
        return tr("%1: \"%2\" is not COMn=DEVICE; ignored").arg(origin, entry);
    }
    static QString outOfRange(const QString &origin, const QString &name)
    {
        return tr("%1: %2 is not one of COM1 to COM16; ignored").arg(origin, name);
    }
    static QString noDevice(const QString &origin, const QString &name)
    {
        return tr("%1: %2 names no device; ignored").arg(origin, name);
    }
    static QString badAddress(const QString &origin, const QString &name, const QString &why)
    {
        return tr("%1: %2: %3; ignored").arg(origin, name, why);
    }
    static QString twice(const QString &origin, const QString &name, const QString &kept)
    {
        return tr("%1: %2 is named twice; %3 holds").arg(origin, name, kept);
    }
    // A number whose entry cannot be used: it stays unusable.
    static QString noDeviceUnusable(const QString &origin, const QString &name)
    {
        return tr("%1: %2 names no device; %2 cannot be used until it does").arg(origin, name);
    }
    static QString badAddressUnusable(const QString &origin, const QString &name, const QString &why)
    {
        return tr("%1: %2: %3; %2 cannot be used until its entry is mended").arg(origin, name, why);
    }
    static QString unknownAttribute(const QString &origin, const QString &key)
    {
        return tr("%1: %2 is not COMn, COMn.writes or COMn.modules; ignored").arg(origin, key);
    }
    static QString badWrites(const QString &origin, const QString &key, const QString &value)
    {
        return tr("%1: %2 takes broadcast or module, not \"%3\"; ignored").arg(origin, key, value);
    }
    static QString badModules(const QString &origin, const QString &key, const QString &why)
    {
        return tr("%1: %2: %3; ignored").arg(origin, key, why);
    }
};

// "COM" and a number, any case, blanks around: the number, or -1.
int comKey(const QString &text)
{
    // At most nine digits keeps toInt within int range (999999999 < 2^31); "com 12 " gives 12,
    // "COM" and "COM1a" give -1.
    static const QRegularExpression com(QStringLiteral("^\\s*[Cc][Oo][Mm](\\d{1,9})\\s*$"));
    const auto m = com.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "COMn.attribute", any case, blanks around: the number and the attribute in
// lower case; -1 when the key is not of that form.
std::pair<int, QString> attributeKey(const QString &text)
{
    static const QRegularExpression com(QStringLiteral("^\\s*[Cc][Oo][Mm](\\d{1,9})\\.(\\w+)\\s*$"));
    const auto m = com.match(text);
    // "com3.Writes" gives {3, "writes"}; the attribute is lower-cased but not checked here.
    return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toLower()} : std::pair{-1, QString()};
}

// The entries of QDXTOOL_PORTS, "COM1=/dev/pts/7;COM3=/dev/ttyUSB1", as written.
QList<std::pair<QString, QString>> environmentEntries(const QString &value, QStringList *malformed)
{
    QList<std::pair<QString, QString>> entries;
    static const QRegularExpression sep(QStringLiteral("[;,]"));
    // Entries split on semicolons or commas; a value may be empty ("COM2="), which addNamed later
    // makes an unusable number.
    for (const QString &raw : value.split(sep, Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        // eq is -1 with no '=' and 0 when the key is empty; both, and keys that are neither COMn
        // nor COMn.attribute, are reported as malformed.
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq <= 0 || (comKey(part.left(eq)) < 0 && attributeKey(part.left(eq)).first < 0))
            malformed->append(part);
        else
            entries.append({part.left(eq).trimmed(), part.mid(eq + 1).trimmed()});
    }
    return entries;
}

} // namespace

// Handles one source: plain COMn keys first, then its attribute keys, which go to addAttributes
// after all of them. seen guards duplicates within this source, while taken keeps numbers an
// earlier source already holds, valid or not.
void PortTable::addNamed(const QString &origin, const QList<std::pair<QString, QString>> &entries)
{
    QSet<int> seen;
    QList<std::pair<QString, QString>> attributes;
    for (const auto &[key, device] : entries) {
        if (attributeKey(key).first >= 0) {
            attributes.append({key, device});
            continue;
        }
        const int n = comKey(key);
        const QString name = entryText(n);
        // An earlier source (the environment) holds over a later one.
        const bool taken = m_named.contains(n) || m_unusable.contains(n);
        // Checks run in this order, so an out-of-range duplicate is reported as out of range, not
        // as named twice.
        if (n < 0) {
            m_problems << PortTexts::notAnAssignment(origin, key + QLatin1Char('=') + device);
        } else if (n < kFirst || n > kLast) {
            m_problems << PortTexts::outOfRange(origin, name);
        } else if (seen.contains(n)) {
            // The duplicate message names the entry that holds: the device of the number, else its
            // unusable entry.
            m_problems << PortTexts::twice(origin, name, m_devices.value(n, m_unusableEntries.value(n)));
        } else if (device.isEmpty()) {
            // The user meant this number for something: it never falls to
            // whatever device the system lists first.
            seen.insert(n);
            const QString why = PortTexts::noDeviceUnusable(origin, name);
            m_problems << why;
            if (!taken) {
                m_unusable[n] = why;
                m_unusableEntries[n] = device;
            }
        } else if (QString bad; !PortAddress::parse(device, &bad)) {
            seen.insert(n);
            const QString why = PortTexts::badAddressUnusable(origin, name, bad);
            m_problems << why;
            if (!taken) {
                m_unusable[n] = why;
                m_unusableEntries[n] = device;
            }
        } else {
            seen.insert(n);
            if (!taken)
                set(n, device);
        }
    }
    addAttributes(origin, attributes);
}

void PortTable::addAttributes(const QString &origin, const QList<std::pair<QString, QString>> &entries)
{
    QSet<QString> seen;
    for (const auto &[key, value] : entries) {
        const auto [n, attribute] = attributeKey(key);
        const QString name = QStringLiteral("%1.%2").arg(entryText(n), attribute);
        // The name in messages is rebuilt in canonical form, so "com03.writes" is shown as
        // "COM3.writes".
        if (n < kFirst || n > kLast) {
            m_problems << PortTexts::outOfRange(origin, entryText(n));
            continue;
        }
        if (attribute != QLatin1String("writes") && attribute != QLatin1String("modules")) {
            m_problems << PortTexts::unknownAttribute(origin, key.trimmed());
            continue;
        }
        const QString id = QStringLiteral("%1.%2").arg(n).arg(attribute);
        if (seen.contains(id)) {
            m_problems << PortTexts::twice(origin, name, QString());
            continue;
        }
        seen.insert(id);
        // An earlier source (the environment) holds over a later one.
        if (m_attributesSet.contains(id))
            continue;
        if (attribute == QLatin1String("writes")) {
            const auto target = LineWrites::parseTarget(value);
            if (!target) {
                m_problems << PortTexts::badWrites(origin, name, value.trimmed());
                continue;
            }
            m_lines[n].target = *target;
        } else {
            QString why;
            const auto modules = LineWrites::parseModules(value, &why);
            if (!modules) {
                m_problems << PortTexts::badModules(origin, name, why);
                continue;
            }
            // Module lists are merged with their origin rather than replaced.
            m_lines[n].addModules(*modules, origin);
        }
        m_attributesSet.insert(id);
    }
}

LineWrites PortTable::lineWritesOf(const QString &device) const
{
    // m_devices iterates in ascending number, so a device listed under several numbers takes the
    // lines of the lowest; an unknown device gets default LineWrites.
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it)
        if (it.value() == device)
            return m_lines.value(it.key());
    return {};
}

// The environment goes first, then the settings ports, then the system devices into the numbers
// still free; settingsPorts is keyed by number, so its entries have no duplicates.
PortTable PortTable::build(const QString &environmentValue,
                           const QMap<int, QString> &settingsPorts,
                           const QStringList &systemDevices)
{
    PortTable table;
    QStringList malformed;
    const auto fromEnv = environmentEntries(environmentValue, &malformed);
    const QString origin = QStringLiteral("QDXTOOL_PORTS");
    for (const QString &entry : std::as_const(malformed))
        table.m_problems << PortTexts::notAnAssignment(origin, entry);
    table.addNamed(origin, fromEnv);
    QList<std::pair<QString, QString>> fromSettings;
    for (auto it = settingsPorts.cbegin(); it != settingsPorts.cend(); ++it)
        fromSettings.append({entryText(it.key()), it.value()});
    table.addNamed(QStringLiteral("[ports]"), fromSettings);
    table.addSystemDevices(systemDevices);
    return table;
}

void PortTable::addSystemDevices(const QStringList &systemDevices)
{
    // Devices are sorted so numbering does not follow the system's listing order. E.g. COM1 named
    // /dev/ttyUSB1 and system devices /dev/ttyUSB1, /dev/ttyUSB0, /dev/ttyS0 give COM2 /dev/ttyS0
    // and COM3 /dev/ttyUSB0; /dev/ttyUSB1 is skipped.
    QStringList devices = systemDevices;
    devices.sort();
    int n = kFirst;
    for (const QString &device : devices) {
        // The comparison is of exact strings.
        if (m_devices.values().contains(device))
            continue;
        // Unusable numbers are skipped as well as assigned ones, so a number the user named
        // wrongly never gets a system device.
        while (n <= kLast && (m_devices.contains(n) || m_unusable.contains(n)))
            ++n;
        // Devices past kLast are dropped without a problem line.
        if (n > kLast)
            break;
        m_devices[n] = device;
    }
}

void PortTable::addSystemDevices()
{
    QStringList system;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        system << info.systemLocation();
    addSystemDevices(system);
}

// Environment entries come first, then the settings file; no system devices are added, and with no
// settings only the environment counts.
PortTable PortTable::named(const SettingsFile *settings)
{
    PortTable table = build(qEnvironmentVariable("QDXTOOL_PORTS"), {}, {});
    if (settings) {
        const QString origin = QStringLiteral("%1 [ports]").arg(QDir::toNativeSeparators(settings->path()));
        const SettingsFile::Entries entries = settings->entries(QStringLiteral("ports"));
        // A file that cannot be read at all names no port; the superuser
        // passwords and the window say why it cannot be read.
        for (const QString &line : entries.malformed)
            table.m_problems << PortTexts::notAnAssignment(origin, line);
        QList<std::pair<QString, QString>> named;
        for (const auto &[key, device] : entries.keys)
            named.append({key, device.trimmed()});
        table.addNamed(origin, named);
    }
    return table;
}

QMap<int, QString> PortTable::settingsPorts(const SettingsFile &settings)
{
    QMap<int, QString> ports;
    // Only the first line of each number within kFirst..kLast counts; an empty device is kept as
    // an empty string.
    for (const auto &[key, device] : settings.entries(QStringLiteral("ports")).keys)
        if (const int n = comKey(key); n >= kFirst && n <= kLast && !ports.contains(n))
            ports[n] = device.trimmed(); // the first line of a number holds, as in the table
    return ports;
}

SettingsWriteResult PortTable::saveSettingsPorts(const SettingsFile &settings, const QMap<int, QString> &ports)
{
    const QString group = QStringLiteral("ports");
    // Non-COMn keys, attribute keys included, all land under -1 here, a number never asked for
    // below.
    QMap<int, QStringList> keysOf; // every spelling of each number's key
    QMap<int, int> lines;
    const SettingsFile::Entries entries = settings.entries(group);
    for (const auto &[key, device] : entries.keys) {
        const int n = comKey(key);
        if (!keysOf[n].contains(key))
            keysOf[n].append(key);
        ++lines[n];
    }
    const QMap<int, QString> current = settingsPorts(settings);
    QStringList removed;
    QList<std::pair<QString, QString>> values;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        const QString device = it.value().trimmed();
        const QStringList keys = keysOf.value(it.key());
        const int count = lines.value(it.key());
        // current.value is empty for an absent number, so asking for an empty device where no line
        // exists changes nothing.
        if (current.value(it.key()) == device && count <= 1)
            continue; // as it stands, in whatever spelling
        // A single line keeps its spelling and place; with several lines, e.g. "com2=/dev/a" and
        // "COM2=/dev/b", both go and one "COM2=" line is written. An empty device removes every
        // line of its number.
        if (count == 1 && !device.isEmpty()) {
            values.append({keys.first(), device}); // changed in its place
            continue;
        }
        removed += keys;
        if (!device.isEmpty())
            values.append({entryText(it.key()), device});
    }
    // With nothing to change the file is not touched and success is reported with its path.
    if (removed.isEmpty() && values.isEmpty())
        return {true, settings.path(), QString()};
    return settings.changeKeys(group, removed, values);
}

QMap<int, LineWrites::Target> PortTable::settingsWrites(const SettingsFile &settings)
{
    QMap<int, LineWrites::Target> writes;
    for (const auto &[key, value] : settings.entries(QStringLiteral("ports")).keys) {
        const auto [n, attribute] = attributeKey(key);
        // The first writes line of a number that parses holds; lines that do not parse are passed
        // over.
        if (n < kFirst || n > kLast || attribute != QLatin1String("writes") || writes.contains(n))
            continue;
        if (const auto target = LineWrites::parseTarget(value))
            writes[n] = *target;
    }
    return writes;
}

SettingsWriteResult PortTable::saveSettingsWrites(const SettingsFile &settings,
                                                  const QMap<int, LineWrites::Target> &writes)
{
    const QString group = QStringLiteral("ports");
    QMap<int, QStringList> keysOf;
    for (const auto &[key, value] : settings.entries(group).keys) {
        const auto [n, attribute] = attributeKey(key);
        // Only writes keys are gathered, in every spelling, so a change removes each of them.
        if (n >= kFirst && attribute == QLatin1String("writes") && !keysOf[n].contains(key))
            keysOf[n].append(key);
    }
    const QMap<int, LineWrites::Target> current = settingsWrites(settings);
    QStringList removed;
    QList<std::pair<QString, QString>> values;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        const bool listed = keysOf.contains(it.key());
        if (current.contains(it.key()) && current.value(it.key()) == it.value())
            continue;
        // Broadcast is the default: it is never written, and setting it removes any writes lines
        // there are.
        if (!listed && it.value() == LineWrites::Target::Broadcast)
            continue; // the default, not written
        removed += keysOf.value(it.key());
        if (it.value() != LineWrites::Target::Broadcast)
            values.append({entryText(it.key()) + QStringLiteral(".writes"), LineWrites::targetName(it.value())});
    }
    if (removed.isEmpty() && values.isEmpty())
        return {true, settings.path(), QString()};
    return settings.changeKeys(group, removed, values);
}

PortTable PortTable::discover(const SettingsFile *settings)
{
    // The named entries, then the system's serial devices into the free numbers.
    PortTable table = named(settings);
    table.addSystemDevices();
    return table;
}

int PortTable::comNumber(const QString &portArgument)
{
    // Arguments that are not COMn give 0.
    return qMax(0, comKey(portArgument));
}

QString PortTable::entryText(int number)
{
    // 3 gives "COM3"; entryText and comKey are inverses for numbers of up to nine digits.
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
    const int n = comKey(portArgument);
    // A non-COM argument is passed through as a device or address; a COM name goes through the
    // table.
    return n >= 0 ? device(n) : portArgument;
}

QString describePortError(const QString &portName, const QString &device, const PortStatus &status)
{
    return PortTexts::text(portName, device, status);
}

QString describeConnectFailure(const QString &address, const PortStatus &status)
{
    const auto parsed = PortAddress::parse(address);
    // A name that is not a network address is used as written; the text is empty for errors
    // network() does not cover.
    return PortTexts::network(parsed && parsed->isNetwork() ? parsed->hostAndPort() : address, status);
}

bool isConnectFailure(PortError error)
{
    // Only the four connection errors count; Lost and Unknown do not.
    switch (error) {
    case PortError::Refused:
    case PortError::Unreachable:
    case PortError::UnknownHost:
    case PortError::ConnectTimeout:
        return true;
    default:
        return false;
    }
}

QString portStateText(const PortStatus &status)
{
    return PortTexts::state(status);
}

QString portStateText(const QString &device, const PortStatus &status)
{
    return PortTexts::state(device, status);
}

namespace {

// Who may open `device` when we may not: its group, when that group may read
// and write it and is not root's, else nobody but its owner.
PortStatus permissionDenied(const QString &device, const QString &errorString)
{
    // If stat fails, only the error and its text are returned, and text() then names root as the
    // sole opener.
    PortStatus status(PortError::PermissionDenied, errorString);
    struct stat st{};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return status;
    if (const passwd *pw = ::getpwuid(st.st_uid))
        status.owner = QString::fromLocal8Bit(pw->pw_name);
    // The group is named only when it has both read and write; a group without a name is shown by
    // its number.
    const bool groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (groupMayUse && st.st_gid != 0) {
        if (const group *gr = ::getgrgid(st.st_gid))
            status.group = QString::fromLocal8Bit(gr->gr_name);
        else
            status.group = QString::number(st.st_gid);
    }
    return status;
}

} // namespace

QString openablePath(const QString &device)
{
    if (device.isEmpty())
        return device;
    QFileInfo info(device);
    // A bare name such as "ttyUSB0" that does not exist relative to the working directory is
    // looked for under /dev.
    if (info.isRelative() && !info.exists() && !device.contains(QLatin1Char('/')))
        info.setFile(QStringLiteral("/dev/") + device);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath resolves links and is empty for a path that does not exist; the absolute
    // path is given then.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

PortStatus checkDevice(const QString &device)
{
    if (device.isEmpty())
        return {PortError::Missing, QString()};
    struct stat st{};
    // stat follows links, so a link to a missing device counts as Missing, and anything but a
    // character device is NotSerial.
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return {PortError::Missing, QString()};
    if (!S_ISCHR(st.st_mode))
        return {PortError::NotSerial, QString()};
    return {};
}

PortStatus classifyOpenFailure(const QString &device, int serialPortError, const QString &systemErrorString)
{
    // The system's text passes through PlainFile::systemWords before it goes into any status.
    const QString errorString = PlainFile::systemWords(systemErrorString);
    switch (QSerialPort::SerialPortError(serialPortError)) {
    case QSerialPort::DeviceNotFoundError:
        return {PortError::Missing, errorString};
    case QSerialPort::OpenError:
        return {PortError::Busy, errorString};
    case QSerialPort::PermissionError:
        // Either the device's permissions or another program's lock.
        if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
            return permissionDenied(device, errorString);
        return {PortError::Busy, errorString};
    case QSerialPort::UnsupportedOperationError:
        return {PortError::NotSerial, errorString};
    default:
        break;
    }
    // For other errors the device itself is checked, so a vanished or non-serial device is named
    // as such before Unknown.
    const PortStatus basic = checkDevice(device);
    if (basic.error != PortError::None)
        return basic;
    return {PortError::Unknown, errorString};
}

PortStatus testOpen(const QString &device)
{
    const QString path = openablePath(device);
    PortStatus status = checkDevice(path);
    if (status.error != PortError::None)
        return status;
    QSerialPort port;
    port.setPortName(path);
    // The port is only opened and closed at once; no line settings are applied.
    if (!port.open(QIODevice::ReadWrite))
        return classifyOpenFailure(path, port.error(), port.errorString());
    port.close();
    return {};
}

// One row per number from kFirst to kLast. Unusable entries show as BadAddress with their reason,
// and network ports as NotChecked without a connection. Serial devices are test-opened; a system
// device that is neither free nor busy is dropped, while a named one stays with its error. The
// boolean is set only for Busy.
QList<ProbedPort> ProbePorts(const PortTable &table)
{
    QList<ProbedPort> found;
    for (int n = PortTable::kFirst; n <= PortTable::kLast; ++n) {
        if (const QString why = table.unusable(n); !why.isEmpty()) {
            found.append({n, table.unusableEntry(n), false, {PortError::BadAddress, why}});
            continue;
        }
        if (!table.has(n))
            continue;
        const QString device = table.device(n);
        if (PortAddress::isNetworkName(device)) {
            found.append({n, device, false, {PortError::NotChecked}});
            continue;
        }
        const PortStatus status = testOpen(device);
        if (status.error == PortError::None || status.error == PortError::Busy || table.isNamed(n))
            found.append({n, device, status.error == PortError::Busy, status});
    }
    return found;
}

int startupPortEntry(const QList<ProbedPort> &ports, const QString &rememberedEntry, const QString &rememberedDevice)
{
    // -1 means there is no port to choose.
    if (ports.isEmpty())
        return -1;
    for (qsizetype i = 0; i < ports.size(); ++i) {
        // A port named in the table stays listed when its device has gone; it
        // is no reason to greet the user with an error.
        if (ports[i].status.error == PortError::Missing)
            continue;
        // A remembered device decides when there is one; otherwise the remembered entry text, e.g.
        // "COM3", picks the row with number 3.
        const bool same = rememberedDevice.isEmpty()
                              ? !rememberedEntry.isEmpty() && PortTable::entryText(ports[i].number) == rememberedEntry
                              : ports[i].device == rememberedDevice;
        if (same)
            return int(i);
    }
    // With no match, the first row is chosen.
    return 0;
}

} // namespace qdx
