#pragma once

#include <QList>
#include <QMap>
#include <QString>

class QSettings;

namespace qdx {

// The tool names serial ports COM1 to COM16. Each number maps to a device:
//  1. QDXTOOL_PORTS, e.g. "COM1=/dev/pts/7;COM3=/dev/ttyUSB1";
//  2. the [ports] group of the settings file (COM1=/dev/ttyUSB0);
//  3. the remaining numbers, in order, to the serial devices the system lists,
//     sorted by name.
class PortTable
{
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 16;

    // Builds the table from the environment, `settings` (may be null) and the system.
    static PortTable discover(QSettings *settings = nullptr);
    // Builds the table from explicit parts; used by discover() and tests.
    static PortTable build(const QString &environmentValue,
                           const QMap<int, QString> &settingsPorts,
                           const QStringList &systemDevices);

    QString device(int number) const { return m_devices.value(number); }
    bool has(int number) const { return m_devices.contains(number); }
    const QMap<int, QString> &devices() const { return m_devices; }
    void set(int number, const QString &device) { m_devices[number] = device; }

    // "COMn" for n, and n for the text of a list entry: the numeric value of the
    // text from its fourth character on ("COM12" gives 12); 0 when there is none.
    static QString entryText(int number);
    static int numberOfEntry(const QString &text);

    // Resolves a user's port argument: "COMn" (any case) through the table, or a
    // device path as it stands. Empty when a COMn has no device.
    QString resolve(const QString &portArgument) const;

private:
    QMap<int, QString> m_devices;
};

// Why a port could not be opened.
enum class PortError { None, Busy, PermissionDenied, Missing, NotSerial, Lost, Unknown };

struct PortStatus
{
    PortError error = PortError::None;
    QString detail; // the system's own words, for the status bar and qdxctl
};

// One sentence for the user: "COM3 (/dev/ttyUSB1) is held by another program", with
// the hint to join the dialout group when permission was denied.
QString describePortError(const QString &portName, const QString &device, const PortStatus &status);

struct ProbedPort
{
    int number = 0;
    QString device;
    bool busy = false;
};

// Tries COM1 to COM16 in order: a port that opens (and is closed again) or that is
// held by another program is listed; a missing or unusable one is not.
QList<ProbedPort> ProbePorts(const PortTable &table);

// The entry of `ports` that start-up selects: the port the user chose in an
// earlier run when it is still listed, else the first one; -1 when the list is
// empty. The remembered port is recognised by its device, under whatever number
// it is listed now; one remembered without a device, by its entry text.
int startupPortEntry(const QList<ProbedPort> &ports, const QString &rememberedEntry,
                     const QString &rememberedDevice);

// Opens and closes `device` once to see whether it can be used.
PortStatus testOpen(const QString &device);
// Checks without opening that `device` exists and is a character device.
PortStatus checkDevice(const QString &device);
// Names the reason why QSerialPort could not open `device`.
PortStatus classifyOpenFailure(const QString &device, int serialPortError, const QString &errorString);

} // namespace qdx
