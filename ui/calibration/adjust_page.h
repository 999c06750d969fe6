#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qdx {

class CalibrationCycle;
class Lamp;
class LastReadingLabel;
class SpinButton;

// Page 4 of the main window, "Adjust": the fourteen measuring channels in four
// groups, each with its measured value, the true value to enter and its "Set"
// button; "Set All" and "Default" per group; the communication lamps. It is a
// view of the calibration cycle: the measured values and lamps follow the
// cycle's reads, the true values are the cycle's entries, and the buttons set
// its pending command.
class AdjustPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kChannels = 14;
    static constexpr int kGroups = 4;

    explicit AdjustPage(CalibrationCycle *cycle, QWidget *parent = nullptr);

    QLabel *measuredLabel(int k) const { return m_measured[k]; }  // LblAdjDis(k)
    QLineEdit *trueValueBox(int k) const { return m_trueValue[k]; } // TxtAdjDis(k)
    SpinButton *trueValueSpin(int k) const { return m_spin[k]; }  // UDAdjDis(k)
    QPushButton *setButton(int k) const { return m_set[k]; }      // Command2(k)
    QPushButton *setAllButton(int g) const { return m_setAll[g]; } // Command3(g)
    QPushButton *defaultButton(int g) const { return m_default[g]; } // Command4(g)
    Lamp *txdLamp() const { return m_txd; } // ShpTxd
    Lamp *rxdLamp() const { return m_rxd; } // ShpRxd
    LastReadingLabel *lastReading() const { return m_lastReading; } // AdjLastReading_Label

private:
    void showMeasured();
    void showLamps(bool txd, bool rxd);

    CalibrationCycle *m_cycle;
    QLabel *m_measured[kChannels];
    QLineEdit *m_trueValue[kChannels];
    SpinButton *m_spin[kChannels];
    QPushButton *m_set[kChannels];
    QPushButton *m_setAll[kGroups];
    QPushButton *m_default[kGroups];
    Lamp *m_txd;
    Lamp *m_rxd;
    LastReadingLabel *m_lastReading;
};

} // namespace qdx
