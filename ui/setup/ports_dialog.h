#pragma once

#include "core/files/settings_file.h"
#include "core/link/port_table.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qdx {

class NetworkPortCheck;

// "Ports": maps COM1 to COM16 to serial devices ("/dev/ttyUSB0") or gateways
// on the network ("rtu-tcp://192.0.2.7:4001", "modbus-tcp://gw-north") in the
// [ports] group of the settings file, and sets how long a connection to a
// gateway may take ([link] connect-timeout). Each row says what its entry leads
// to: a device's state, or whether a gateway takes connections (checked
// without holding up the window), and where its writes go: to slave 0, which
// every controller on the line takes, or to the module address
// (COMn.writes). A number QDXTOOL_PORTS maps is shown as the
// variable has it and cannot be changed here: the variable holds over the file.
// Save writes through the checked save of the settings file and closes the
// dialog only when the file holds the new map.
class PortsDialog : public QDialog
{
    Q_OBJECT

public:
    // `inUse` is the port the link holds now: a gateway serves one client at a
    // time, so its address is not tried again from here.
    PortsDialog(const SettingsFile &settings, const QString &inUse, QWidget *parent = nullptr);

    QLineEdit *deviceField(int number) const { return m_rows.value(number).device; }
    // Where the writes of entry `number` go: entry 0 slave 0, entry 1 the module.
    QComboBox *writesField(int number) const { return m_rows.value(number).writes; }
    QLineEdit *connectTimeoutField() const { return m_connectTimeout; }
    // The state shown beside entry `number`.
    QString rowState(int number) const;
    // What the last Save said went wrong, "" after none.
    QString problem() const;

    // Checks every entry and saves; true when the settings file now holds them
    // (the dialog is then accepted).
    bool save();

    // The connect time-out the dialog saved, in seconds.
    double connectTimeoutSeconds() const { return m_savedTimeout; }

private:
    struct Row
    {
        QLineEdit *device = nullptr;
        QLabel *state = nullptr;
        QComboBox *writes = nullptr;
        NetworkPortCheck *check = nullptr;
        bool fromEnvironment = false;
    };
    void checkRow(int number);
    void showState(int number, const QString &text, bool bad);
    void showProblem(const QString &text);
    int connectTimeoutMs() const;

    SettingsFile m_settings;
    QString m_inUse;
    QMap<int, Row> m_rows;
    QLineEdit *m_connectTimeout = nullptr;
    QLabel *m_problem = nullptr;
    double m_savedTimeout = 0;
};

} // namespace qdx
