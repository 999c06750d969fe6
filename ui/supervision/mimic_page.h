#pragma once

#include "core/supervision/supervision_display.h"
#include "ui/supervision/reading_label.h"

#include <QWidget>

class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace qdx {

class Lamp;
class MimicDiagram;

// The " Mimic display " sub-page of the supervision page (SSTab9(0)): the
// single-line diagram with its lamps and the module's running state, the mains
// and generator voltages and frequencies beside their sides with the L-L/L-N
// buttons, the load, engine and counter readings, the mode lamps with the common
// alarm, and the five remote command buttons.
class MimicPage : public QWidget
{
    Q_OBJECT

public:
    explicit MimicPage(QWidget *parent = nullptr);

    QGroupBox *commandFrame() const { return m_commandFrame; }                 // Frame4
    QPushButton *remoteCommand(int i) const { return m_remote[i]; }           // Remote_Command(i), 0..4
    QPushButton *lineModeCommand(int i) const { return m_lineMode[i]; }       // Change_LN_Command(i), 0..1
    MimicDiagram *diagram() const { return m_diagram; }

    // The readings of the last good register read.
    void showReadings(const SupervisionDisplay &display);
    // Lamps of the last good bit read.
    void showStatus(const SupervisionDisplay &display);
    // The L-L/L-N buttons and labels and which voltage groups show.
    void showLayout(const VoltageLayout &layout);
    // An auto start module has no mains side.
    void setMainsSideVisible(bool visible);
    bool mainsSideVisible() const { return m_mainsSide; }
    // The maintenance time shows for the U/E model only.
    void setModuleModel(int moduleModel);
    // The temperature unit caption, as the option lists set it.
    void setTemperatureUnit(const QString &unit);
    // Readings, lamps and the diagram drawn pale while they are not live.
    void setStale(bool stale);
    // Beside the remote command buttons: what waits to be sent.
    void addPendingNote(QWidget *note);

Q_SIGNALS:
    void remoteCommandClicked(int index);
    void lineModeClicked(int side);

private:
    struct Phase
    {
        QLabel *caption = nullptr;
        QLabel *reading = nullptr;
        QLabel *unit = nullptr;
        QFrame *frame = nullptr;
    };
    QGroupBox *buildSide(int side);
    // The reading of `field` at `row` and `column` of `grid`, its value label
    // named after the field; the label follows showReadings().
    Reading addField(QGridLayout *grid, int row, int column, const QString &caption, SupervisionDisplay::Field field,
                     const QString &unit, const ReadingParts &parts = {});
    // A bare label that shows `field`, named after it.
    QLabel *addFieldLabel(SupervisionDisplay::Field field, QWidget *parent);
    void applyVisibility();

    MimicDiagram *m_diagram;
    QGroupBox *m_sides[2];
    Phase m_phases[2][3];
    QLabel *m_frequency[2];
    QPushButton *m_lineMode[2];
    QLabel *m_modeLabel[2];
    QGroupBox *m_commandFrame;
    QPushButton *m_remote[5];
    Lamp *m_modeLamps[6] = {};
    QLabel *m_normal;
    QWidget *m_maintenance[3];
    QLabel *m_temperatureUnit;
    QList<std::pair<SupervisionDisplay::Field, QLabel *>> m_fieldLabels;
    QHBoxLayout *m_bottom = nullptr;

    bool m_mainsSide = true;
    // The layout's wishes, kept so the mains side can come back as it was.
    bool m_mainsButtonVisible = true;
    bool m_groupShown[2][3][3] = {}; // side, phase, reading/unit/frame
};

} // namespace qdx
