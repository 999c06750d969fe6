#pragma once

#include "core/config/config_holder.h"
#include "core/config/control_names.h"
#include "core/curves/sender_curves.h"
#include "core/editor/value_caption.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qdx {

class ModuleAddress;
class ModuleIdentity;

// The settings editor without widgets: every control of the " Edit Config " page
// (sliders, text fields, spin buttons, lists, check boxes, option groups and the
// captions that show values), addressed by its control name ("Gens_OV_HScroll",
// "Edit_DIn_Combo(2)", "hide_Check(1)"), with the rules that tie them together.
//
// Every change, by the user or by the program, emits changed(name, aspect) and
// runs the control's reactions (value captions, crank disconnect groups, module
// type view, address copies), exactly as the window's control events do. A window
// binds its widgets to this model; qdxctl and the tests use it alone.
class EditorModel : public QObject, public ConfigHolder
{
    Q_OBJECT

public:
    enum class Kind { Slider, Label, Text, Spin, List, Check, Option, Frame };
    Q_ENUM(Kind)
    // What changed about a control.
    enum class Aspect { Value, Limits, Entries, Text, Colour, Visible };
    Q_ENUM(Aspect)

    enum class Colour { Black, Red };

    // `identity` (the controller model and the working module type) must outlive
    // the model; the module type options and a configuration shown set its type.
    // The "Current" address slider Soft_Addr_HScroll(0) and `address` stay tied: a
    // move of the slider sets the address, an address change from elsewhere moves
    // the slider. Construct it after the interface language is applied: captions
    // are taken in that language.
    EditorModel(ModuleIdentity &identity, ModuleAddress *address, QObject *parent = nullptr);
    ~EditorModel() override;

    int moduleModel() const override;
    ModuleAddress *moduleAddress() const { return m_address; }

    // --- start-up, in the main window's order -------------------------------
    void fillOptionLists();   // the option lists and their initial selections
    void Stand_Value();       // the defaults of every parameter
    void StandCurve_Value();  // the standard sender curves
    void startUp();           // the three above, in that order

    // --- a whole configuration ----------------------------------------------
    // Moves every parameter of `image` into its control, one move at a time;
    // a value a control cannot take leaves that control as it was. Returns false,
    // changing nothing, when the image's module type code belongs to the other
    // model.
    bool EditConfig_Value(const ParameterImage &image) override;

    // The value of parameter n collected from the controls, as a file stores it
    // and the write sends it. Nothing when n is outside 0..153, or when its
    // control holds no number or a number outside 0..65535.
    std::optional<quint16> parameterValue(int n) const override;
    // The configuration text: "QDX7200K00" or "QDX7200U00" and 154 five-digit
    // fields (780 characters). Nothing when a value cannot be collected.
    std::optional<QString> SaveConfigVal1() const;

    // --- controls ---------------------------------------------------------------
    // Controls are named by the constants of control_names.h (ctl::...). A name
    // that is no control is a mistake: every call below except contains() warns
    // "EditorModel: no control named ..." and changes nothing.
    bool contains(const QString &name) const;
    Kind kind(const QString &name) const;
    QStringList controlNames() const;

    // Slider position, spin value, list selection (-1 none), check (0/1),
    // option (0/1). 0 for names that are no such control.
    int value(const QString &name) const;
    int minimum(const QString &name) const;
    int maximum(const QString &name) const;
    int pageStep(const QString &name) const;
    int singleStep(const QString &name) const;
    QString text(const QString &name) const; // fields, labels, captions of checks and options
    QStringList entries(const QString &name) const;
    bool isVisible(const QString &name) const;
    Colour colour(const QString &name) const;

    // Sets a slider, spin, list, check or option as a user's change or the
    // program's would; the control's reactions follow. Returns false, changing
    // nothing, for a value the control refuses (outside its limits, beyond a
    // list's end, 0 for an option, which is cleared by selecting another).
    bool setValue(const QString &name, int value);
    // Sets the text of a field as typed (no checks but the counter fields' digit
    // and limit rules) or of a label.
    void setText(const QString &name, const QString &text);
    // The checks that run when the user leaves a text field.
    void leaveField(const QString &name);
    void leaveField(const QString &name, const QString &text);
    // One click on a spin button's arrow (+1 up, -1 down): from the number in its
    // field, by its step, within its limits; the field shows the result.
    void stepSpin(const QString &name, int direction);
    // The counter and maintenance fields take the keys 0 to 9 and backspace only.
    static bool isRunTextField(const QString &name);
    static bool runTextAcceptsCharacter(QChar c);

    // --- module type ------------------------------------------------------------
    // ModuleType: the type the program works with, which the module identity
    // holds; the options, a configuration shown and the probe set it.
    ModuleType moduleType() const override;
    // The type the options show, which a configuration saved or written carries;
    // the probe does not change it.
    ModuleType chosenModuleType() const override;
    QString moduleLabel() const { return m_moduleLabel; }       // Module_Label
    // The user's choice of Module_Option(index): 0 "Auto Start Module", 1 "AMF Module".
    void selectModuleType(int index);
    // The probe's finding: sets ModuleType and applies the view, leaving the
    // options and Module_Label.
    void setModuleTypeFromProbe(ModuleType moduleType);

    // --- sender curves ------------------------------------------------------------
    const SenderCurves &curves() const { return m_curves; }
    // The curve editors read and write the tables directly; announce a change
    // of the custom column with setCustomCurve.
    SenderCurves &curves() { return m_curves; }
    // A curve editor's OK: stores the custom curve of `input` and selects
    // "User defined resistive type" in its sender list.
    void setCustomCurve(SenderCurves::Input input, const std::array<double, SenderCurves::kPoints> &resistances,
                        const std::array<double, SenderCurves::kPoints> &values);
    static QString senderListName(SenderCurves::Input input);

    // The sliders and the captions that belong to them (for windows and tests).
    static QStringList sliderNames();
    static QString valueCaptionName(const QString &slider);
    // How the slider's value caption shows its position (Plain for a name that
    // is no slider).
    static CaptionFormat captionFormat(const QString &slider);
    static QString rowCaptionName(const QString &slider); // "" when the row has none
    static bool hasLimitCaptions(const QString &slider);
    static QString minCaptionName(const QString &slider);
    static QString maxCaptionName(const QString &slider);

Q_SIGNALS:
    void changed(const QString &name, qdx::EditorModel::Aspect aspect);
    void moduleLabelChanged(const QString &text);
    // Emitted every time the module type view is applied (the mains rows and the
    // module type entries of the input and output lists), also for the same type.
    void moduleTypeViewApplied(qdx::ModuleType moduleType);
    void customCurvesChanged();

private:
    struct Control;
    Control *find(const QString &name);
    const Control *find(const QString &name) const;
    // find() for a name that must be a control: an unknown one is a mistake in
    // the program, reported as a warning.
    Control *lookup(const QString &name);
    const Control *lookup(const QString &name) const;
    Control &add(const QString &name, Kind kind);

    void buildControls();
    void setVisible(const QString &name, bool visible);
    void setLabel(const QString &name, const QString &text);
    void setLabelColour(const QString &name, Colour colour);
    void setEntries(const QString &name, const QStringList &entries, int selection);
    void replaceEntry(const QString &name, int position, const QString &text);
    bool assignValue(Control &c, int value);
    void assignText(Control &c, const QString &text);
    void setSpinValue(Control &spin, int value, bool writeBuddy);
    void react(Control &c);
    void updateCaption(Control &slider);
    void updateOvercurrentCaption(Colour colour);
    double fullLoad() const;
    void crankBoxChanged(int index);
    void setCrankCode(int code);
    int crankCode() const;
    void runTextChanged();
    void applyModuleTypeView();
    std::optional<quint16> textParameter(const QString &field) const;

    ModuleIdentity &m_identity;
    ModuleAddress *m_address;
    std::vector<std::unique_ptr<Control>> m_controls;
    QHash<QString, Control *> m_index;
    SenderCurves m_curves;
    QString m_moduleLabel;
    bool m_settingCrankCode = false;
};

} // namespace qdx
