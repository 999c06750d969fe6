#pragma once

#include "core/link/line_writes.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>


namespace qdx {

class SettingsFile;
struct SettingsWriteResult;

// The tool names serial ports COM1 to COM16. Each number maps to a device or to
// a gateway on the network (rtu-tcp://HOST:PORT, modbus-tcp://HOST[:PORT]; see
// PortAddress):
//  1. QDXTOOL_PORTS, e.g. "COM1=/dev/pts/7;COM3=rtu-tcp://192.0.2.7:4001";
//  2. the [ports] group of the settings file (COM1=/dev/ttyUSB0);
//  3. the remaining numbers, in order, to the serial devices the system lists,
//     sorted by name.
// A number the user named with an entry that cannot be used (no device, not an
// address) stays unusable with its reason: it never falls to a system device.
//
// Beside a number's device, both sources may say where its writes go and which
// modules share its line (LineWrites):
//   COM2=rtu-tcp://10.20.0.7:4001
//   COM2.writes=module          ; broadcast (the default) or module
//   COM2.modules=1,2,5          ; the module addresses on the line
// Asking the system for its devices is slow (it walks every tty the kernel
// knows), so it is done only when a number needs it.
class PortTable
{
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 16;

    // The whole table: the ports the user named and the system's devices.
    static PortTable discover(const SettingsFile *settings = nullptr);
    // Only the ports the user named, in QDXTOOL_PORTS and the [ports] group of
    // `settings` (may be null); the system is not asked.
    static PortTable named(const SettingsFile *settings = nullptr);
    // Gives the numbers still free to the system's serial devices.
    void addSystemDevices();
    void addSystemDevices(const QStringList &systemDevices);
    // The numbers the [ports] group of `settings` maps, each to its device or
    // address as written (the first line of a number that is named twice, as in the table).
    static QMap<int, QString> settingsPorts(const SettingsFile &settings);
    // The writes setting of each number in the [ports] group (COMn.writes).
    static QMap<int, LineWrites::Target> settingsWrites(const SettingsFile &settings);
    // Saves the writes setting of each number: broadcast, the default, takes
    // the line out; every other line stays.
    static SettingsWriteResult saveSettingsWrites(const SettingsFile &settings,
                                                  const QMap<int, LineWrites::Target> &writes);
    // Saves `ports` as the [ports] group of `settings` in one checked save: a
    // number whose device changed gets one line "COMn=DEVICE" in place of its
    // lines (whatever their case), an empty device takes its lines out, and
    // every other line and comment stays.
    static SettingsWriteResult saveSettingsPorts(const SettingsFile &settings, const QMap<int, QString> &ports);
    // Builds the table from explicit parts; used by discover() and tests.
    static PortTable build(const QString &environmentValue,
                           const QMap<int, QString> &settingsPorts,
                           const QStringList &systemDevices);

    QString device(int number) const { return m_devices.value(number); }
    bool has(int number) const { return m_devices.contains(number); }
    // A number named with an entry that cannot be used: why, one sentence
    // ("[ports]: COM2: ...; COM2 cannot be used"); empty for every other number.
    QString unusable(int number) const { return m_unusable.value(number); }
    // The entry as written, for a number that is unusable.
    QString unusableEntry(int number) const { return m_unusableEntries.value(number); }
    const QMap<int, QString> &unusableNumbers() const { return m_unusable; }
    // Where the writes of a number's line go and which modules it holds.
    LineWrites lineWrites(int number) const { return m_lines.value(number); }
    // The same for a device or network address: that of the number it is
    // mapped to (the first), else the defaults.
    LineWrites lineWritesOf(const QString &device) const;
    // True when the user named the number's device (environment or settings);
    // such a port is listed whatever its state.
    bool isNamed(int number) const { return m_named.contains(number); }
    const QMap<int, QString> &devices() const { return m_devices; }
    void set(int number, const QString &device)
    {
        m_devices[number] = device;
        m_named.insert(number);
    }

    // Entries of QDXTOOL_PORTS and of the [ports] group that were ignored, one
    // sentence each: "QDXTOOL_PORTS: "COM1:/dev/x" is not COMn=DEVICE; ignored".
    const QStringList &problems() const { return m_problems; }

    // The number of a port argument "COMn" (any case, blanks around allowed),
    // 0 when it is not of that form.
    static int comNumber(const QString &portArgument);

    // "COMn" for n, and n for the text of a list entry: the numeric value of the
    // text from its fourth character on ("COM12" gives 12); 0 when there is none.
    static QString entryText(int number);
    static int numberOfEntry(const QString &text);

    // Resolves a user's port argument: "COMn" (any case) through the table, or a
    // device path or network address as it stands. Empty when a COMn has no
    // device.
    QString resolve(const QString &portArgument) const;

private:
    void addNamed(const QString &origin, const QList<std::pair<QString, QString>> &entries);

    void addAttributes(const QString &origin, const QList<std::pair<QString, QString>> &entries);

    QMap<int, QString> m_devices;
    QSet<int> m_named;
    QMap<int, QString> m_unusable;
    QMap<int, QString> m_unusableEntries;
    QMap<int, LineWrites> m_lines;
    QSet<QString> m_attributesSet; // "2.writes": set by an earlier source
    QStringList m_problems;
};

// Why a port could not be opened. The last six are a network port's:
// the gateway refused the connection, no route leads to it, its name is known
// to no name server, it did not take the connection within the connect
// time-out, the address is not one; NotChecked for a network port whose state
// nobody has asked yet (the port list does not connect to it while it fills).
enum class PortError {
    None,
    Busy,
    PermissionDenied,
    Missing,
    NotSerial,
    Lost,
    Unknown,
    Refused,
    Unreachable,
    UnknownHost,
    ConnectTimeout,
    BadAddress,
    NotChecked,
};

struct PortStatus
{
    PortStatus() = default;
    PortStatus(PortError error, const QString &detail = {})
        : error(error)
        , detail(detail)
    {}

    PortError error = PortError::None;
    QString detail; // the system's own words, for the status bar and qdxctl
    // When permission was denied: the group whose members may open the device
    // (empty when its group may not), and the device's owner.
    QString group;
    QString owner;
    // A connection that timed out: the connect time-out in seconds.
    double waitedSeconds = 0;
};

// True for the states of a network port that say why it could not be reached.
bool isConnectFailure(PortError error);

// One sentence for the user: "COM3 (/dev/ttyUSB1) is held by another program"; when
// permission was denied, the hint to join the group that owns the device, or
// that only its owner (root) can open it. For a network port the gateway's
// address is named: "COM3: 192.0.2.7:4001 refused the connection".
QString describePortError(const QString &portName, const QString &device, const PortStatus &status);
// Why a connection to `address` (a network port's text) failed, without the
// port's name: "192.0.2.7:4001 refused the connection", "no route to
// 192.0.2.7:4001", "192.0.2.7:4001 did not take the connection within 3 s".
QString describeConnectFailure(const QString &address, const PortStatus &status);
// The state of a port in one or two words: "free", "busy", "no permission",
// "missing", "not a serial port", "cannot be opened"; a network port's
// "reachable", "refused", "unreachable", "unknown host", "not checked".
QString portStateText(const PortStatus &status);
QString portStateText(const QString &device, const PortStatus &status);

struct ProbedPort
{
    int number = 0;
    QString device;
    bool busy = false;
    PortStatus status;
};

// Tries COM1 to COM16 in order: a port that opens (and is closed again) or that is
// held by another program is listed; so is every port the user named, in
// whatever state, so that a named port is never silently replaced by another.
// A network port is listed as NotChecked: connecting to it is for a
// NetworkPortCheck, which does not hold up the caller.
QList<ProbedPort> ProbePorts(const PortTable &table);

// The entry of `ports` that start-up selects: the port the user chose in an
// earlier run when it is still listed, else the first one; -1 when the list is
// empty. The remembered port is recognised by its device, under whatever number
// it is listed now; one remembered without a device, by its entry text. A port
// listed only because the table names it, its device missing, is not taken.
int startupPortEntry(const QList<ProbedPort> &ports, const QString &rememberedEntry,
                     const QString &rememberedDevice);

// Opens and closes `device` once to see whether it can be used.
PortStatus testOpen(const QString &device);
// The name under which `device` is opened: a relative path is taken from the
// working folder ("run/sim" is "./run/sim"), a bare name that is no file there
// from /dev, and a symbolic link is followed to its target, so that a link and
// its target are one port with one lock.
QString openablePath(const QString &device);
// Checks without opening that `device` exists and is a character device.
PortStatus checkDevice(const QString &device);
// Names the reason why QSerialPort could not open `device`.
PortStatus classifyOpenFailure(const QString &device, int serialPortError, const QString &errorString);

} // namespace qdx
