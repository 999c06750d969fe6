#pragma once

#include "core/editor/editor_model.h"
#include "ui/editor/value_entry.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;
class QGroupBox;
class QTabWidget;
class QVBoxLayout;

namespace qdx {

// Page 1 of the main window, " Edit Config ": the settings editor with its seven
// sub-pages on the tab control SSTab2. Every control is a widget whose
// objectName is its control name ("Gens_OV_HScroll", "Edit_DIn_Combo(2)"); once
// a model is set, each widget shows its control in the EditorModel and hands
// the user's changes to it.
class EditConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit EditConfigPage(QWidget *parent = nullptr);
    explicit EditConfigPage(EditorModel *model, QWidget *parent = nullptr);

    QTabWidget *subPages() const { return m_tabs; } // SSTab2
    // The sub-page shown on SSTab2.
    int currentSubPage() const;
    // The first sub-page of SSTab2 and of each sub-page's own tabs (SSTab3,
    // SSTab4, SSTab6), as the program starts.
    void showFirstSubPages();

    // Binds every widget to `model` (which must outlive the page or be replaced
    // first) and shows its state. nullptr unbinds.
    void setModel(EditorModel *model);
    EditorModel *model() const { return m_model; }

    // Applies what the controller model changes on this page (the "Maintenance"
    // sub-page exists only for the U/E model). setModel does it from the model.
    void setModuleModel(int moduleModel);

    // Runs the leave check of the field that has the focus, as leaving it would;
    // for callers that collect the values without a focus change.
    void commitFocusedField();
    // The counter fields of the "Engine  Run" sub-page, RunText(0) to RunText(3),
    // as the model holds them once the field being edited has been committed.
    QStringList counterFields();
    // The counter readings Run_Label(0) to Run_Label(2), and a place under the
    // counters for what the supervision adds to the sub-page.
    QList<QWidget *> counterReadings() const;
    void addToEngineRunPage(QWidget *widget);

    // Opens the field where the value of `slider` can be typed, in place of its
    // value caption (as a double-click on the caption or Enter on the scroll
    // bar does); nothing while the caption is hidden.
    void openValueEntry(const QString &slider);
    // The field open for typing a value, or nullptr.
    ValueEntry *valueEntry() const { return m_valueEntry; }

Q_SIGNALS:
    // The user or the program chose sub-page `index` of SSTab2.
    void subPageChanged(int index);
    // The curve buttons of the analogue inputs.
    void temperatureCurveRequested(); // TemFuelCurve_Command
    void oilPressureCurveRequested(); // OPCurve_Command
    void fuelLevelCurveRequested();   // Analog1_Command
    // The "Set" buttons of the "Engine  Run" sub-page.
    void runtimeSetRequested();       // RuntimeSet_Command: hours RunText(0), minutes RunText(1)
    void startsSetRequested();        // RunNumSet_Command: RunText(2)
    void energySetRequested();        // RunEnergySet_Command: RunText(3)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildModulePage(QWidget *page);
    void buildMiscPage(QWidget *page);
    void buildInputsOutputsPage(QWidget *page);
    void buildTimersPage(QWidget *page);
    void buildThresholdPage(QWidget *page);
    void buildEngineRunPage(QWidget *page);
    void buildMaintenancePage(QWidget *page);

    QGroupBox *group(const QString &name, const QString &title, QWidget *parent);
    void addSliderRow(QGridLayout *grid, int row, const QString &slider, const QString &rowCaption);
    QWidget *spinField(const QString &field, const QString &spin, QWidget *parent);

    void bindWidget(QWidget *w);
    void onModelChanged(const QString &name, EditorModel::Aspect aspect);
    void refresh(const QString &name);
    void refreshAspect(QWidget *w, const QString &name, EditorModel::Aspect aspect);
    // The typed value of the open field: set when it fits the slider; else
    // shown as refused (offered by Enter) or dropped (the field was left).
    void takeTypedValue(const QString &text, bool offered);
    void closeValueEntry();

    QTabWidget *m_tabs;
    QVBoxLayout *m_engineRun = nullptr;
    QList<QTabWidget *> m_innerTabs; // SSTab3, SSTab6, SSTab4
    QPointer<EditorModel> m_model;
    QHash<QString, QWidget *> m_widgets; // control name -> widget, for the bound model
    QList<QMetaObject::Connection> m_connections;
    QHash<QObject *, QString> m_sliderOf; // value caption or scroll bar -> its slider's name
    QPointer<ValueEntry> m_valueEntry;
};

} // namespace qdx
