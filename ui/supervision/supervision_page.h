#pragma once

#include <QWidget>

class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qdx {

class ClickableLabel;
class Lamp;
class LastReadingLabel;
class MimicPage;
class ModuleAddress;
class ModuleIdentity;
class BoundSpinButton;
class PendingNote;
class PollingCycle;
class StatePage;

// Page 2 of the main window, "Remote supervision": the status strip with the
// module address box, the module type, the communication lamps, the alarm
// labels and the PC clock, and the sub-pages " Mimic display " and " State
// display". The page shows what its polling cycle decodes and hands the user's
// clicks to it; it never talks to the controller itself.
class SupervisionPage : public QWidget
{
    Q_OBJECT

public:
    explicit SupervisionPage(QWidget *parent = nullptr);

    // Binds the address box to the module address: either side follows the other.
    void setModuleAddress(ModuleAddress *address);
    // Binds the module type to the module identity: the short label Label55(0)
    // ("AMF" or "ASM") and the mimic's mains side follow its type as it changes.
    void setModuleIdentity(const ModuleIdentity *identity);
    // Binds the page to its polling cycle: the page shows the cycle's state as it
    // changes, and the remote command and L-L/L-N buttons go to the cycle.
    void bind(PollingCycle *cycle);

    QLineEdit *addressBox() const { return m_addressBox; }     // Soft_ADDR_TextBox
    QTabWidget *subPages() const { return m_tabs; }            // SSTab9
    // Adds a sub-page after the others, named SSTab9(i) by its place.
    void addSubPage(QWidget *page, const QString &title);

    // Enables or disables the remote command and L-L/L-N buttons.
    void setCommandsEnabled(bool enabled);
    // PC date and time on the status strip; how old the values are, while they
    // are not live.
    void showClock(const QDateTime &now);
    // The maintenance time shows for the U/E model only.
    void setModuleModel(int moduleModel);
    // The temperature unit caption Test_Lamp_Label(16).
    void setTemperatureUnit(const QString &unit);
    // The first sub-page, " Mimic display ", as the program starts.
    void showFirstSubPage();

public Q_SLOTS:
    // The module information's ModInf_Type_Label shows the module type, as a
    // successful probe of a page entry found it.
    void showModuleTypeCaption();

Q_SIGNALS:
    // Remote_Command(i) clicked, i = 0 start, 1 stop, 2 test, 3 auto, 4 manual.
    void remoteCommandClicked(int index);
    // Change_LN_Command(i) clicked, i = 0 mains, 1 generator.
    void lineModeClicked(int index);

private:
    void showLamps();
    void showAlarms();
    void showLayout();
    void showStale();

    ModuleAddress *m_address = nullptr;
    const ModuleIdentity *m_identity = nullptr;
    PollingCycle *m_cycle = nullptr;
    QLineEdit *m_addressBox;
    BoundSpinButton *m_addressSpin;
    QGroupBox *m_commandFrame;
    QPushButton *m_remote[5];
    QPushButton *m_lineMode[2];
    QLabel *m_typeShort;
    // The module type code the controller reports, when no controller of the
    // model chosen at login reports it.
    QLabel *m_foreignType = nullptr;
    QLabel *m_typeCaption;
    QLabel *m_date;
    QLabel *m_time;
    Lamp *m_txd;
    Lamp *m_rxd;
    LastReadingLabel *m_lastReading;
    PendingNote *m_pending;
    ClickableLabel *m_warn;
    ClickableLabel *m_shutdown;
    QTabWidget *m_tabs;
    MimicPage *m_mimic;
    StatePage *m_state;
};

} // namespace qdx
