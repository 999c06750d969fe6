#pragma once

#include "core/files/palette_choice.h"
#include "core/link/port_table.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qdx {

class BoundSpinButton;
class NetworkPortCheck;

// Page 3 of the main window, "Setup ": the communications settings (port list,
// response time-out, the fixed line settings), the security settings with the
// "Change password" frame, and the palette the windows are drawn in.
class SetupPage : public QWidget
{
    Q_OBJECT

public:
    explicit SetupPage(QWidget *parent = nullptr);

    QLineEdit *timeoutBox() const { return m_timeout; }       // Communications_Delay
    // The "Change password" frame Frame2(83), which the engineer and the
    // superusers see.
    void setPasswordChangeShown(bool shown);
    // Below the password buttons: which levels still have no password; hidden
    // when the text is empty.
    void setEmptyPasswordsNote(const QString &text);

    // Lists the ports found, "COMn" in rising order, each with its device as
    // tooltip; a port held by another program says so, and the open list shows
    // each port's state beside its name ("COM3  (reachable)"). Selects nothing;
    // network ports stay "not checked" until checkNetworkPorts().
    void setPorts(const QList<ProbedPort> &ports);
    // Finds out, without holding up the window, whether each listed network
    // port's gateway takes connections, and shows what it finds. `inUse` (the
    // address the link holds) is left out: a gateway serves one client at a
    // time, and the link tells its state through setPortState().
    void checkNetworkPorts(int connectTimeoutMs, const QString &inUse = QString());
    // The state of the listed port `number`.
    void setPortState(int number, const PortStatus &status);
    // The state the list shows for entry `index` ("reachable", "refused"), ""
    // when there is none.
    QString portState(int index) const;
    // The text of the entry shown, "" when there is none.
    QString portText() const;
    // The text of entry `index` of COM_Combo, "" when there is none.
    QString portText(int index) const;
    // Shows entry `index` without running the port choice.
    void showPort(int index);

    // The response time-out the box stands for, in seconds (1 to 60).
    double timeoutSeconds() const;

    QComboBox *paletteBox() const { return m_palette; } // Palette_Combo
    // Shows `choice` without running the palette choice.
    void showPalette(PaletteChoice choice);

Q_SIGNALS:
    // The user picked entry `index` of COM_Combo (also the entry already shown).
    void portChosen(int index);
    // The time-out in the box changed (already brought into 1..60).
    void timeoutChanged(double seconds);
    // One of the three password buttons: line 1 operator, 2 technician, 3 engineer.
    void changePasswordRequested(int line);
    // "Ports…": the person wants to map COM1..COM16 to devices or gateways.
    void portsDialogRequested();

    // The user picked a palette.
    void paletteChosen(PaletteChoice choice);

private:
    void showDevice();
    // Widens the open port list to its widest entry.
    void fitPortList();
    int entryOf(int number) const;

    QComboBox *m_ports;
    QList<NetworkPortCheck *> m_checks;
    QLabel *m_device;
    QLineEdit *m_timeout;
    BoundSpinButton *m_timeoutSpin;
    QGroupBox *m_changePassword;
    QLabel *m_emptyPasswords;
    QComboBox *m_palette;
};

} // namespace qdx
