/*
 * Holds every editor control by name, with its value, limits, text, entries, visibility and
 * colour, and no widgets of its own. buildControls() creates the controls from the slider and spin
 * tables. Views read them through the getters and change them through setValue(), setText(),
 * leaveField() and stepSpin(); each change emits changed() with the aspect that moved. react() and
 * the spin and text paths tie controls together: captions follow sliders, the CT primary bounds
 * the full load, crank boxes show their rows, and the module type swaps list entries. startUp()
 * fills lists and defaults, EditConfig_Value() loads a parameter image, and parameterValue() reads
 * each value back.
 */
#include "editor_model.h" // beside it, so that lupdate sees the class

#include "core/config/config_file.h"
#include "core/config/module_identity.h"
#include "core/config/number_text.h"
#include "core/config/parameter_table.h"
#include "core/editor/option_lists.h"
#include "core/link/module_address.h"

#include <cmath>

namespace qdx {

// Which fields matter depends on kind. Sliders and spins use value, min, max, page and step. Lists
// use entries with value as the selected row. Labels and fields use text, and options use group.
struct EditorModel::Control
{
    QString name;
    Kind kind = Kind::Label;
    // For lists, the selected row, or -1 while nothing is selected. For checks and options, 0 or
    // 1.
    int value = 0;
    int min = 0;
    int max = 0;
    int page = 1;
    int step = 1;
    QString text;
    QStringList entries;
    bool visible = true;
    Colour colour = Colour::Black;
    QString buddy;      // spin button <-> its field
    QString caption;    // a slider's value caption
    CaptionFormat format = CaptionFormat::Plain;
    int group = -1;     // option group: 0 power-on mode, 1 module type
};

namespace {

// Names of the controls that the reactions single out, converted to strings once.
const QString kAddrCurrent = ctl::Soft_Addr_HScroll(0);
const QString kAddrSetting = ctl::Soft_Addr_HScroll(1);
const QString kOvercurrent = ctl::OICurrent_Trip;
const QString kOvercurrentLabel = ctl::OICurrent_Trip_Label;
const QString kCtText = ctl::CT_Prinary_Text;
const QString kCtSpin = ctl::CT_Prinary_UpDown;
const QString kFullLoadText = ctl::Gen_FullLoad_Text;
const QString kFullLoadSpin = ctl::Gen_FullLoad_UpDown;
const QString kStartNum = ctl::StartNum_Text;
const QString kPickup = ctl::Magnetic_pickup;
const QString kPoles = ctl::Generator;
const QString kPolesSpin = ctl::UpDown1;
const QString kMaintenanceSpin = ctl::UpDown14(5);
const QString kMaintenanceText = ctl::RunText(5);
const QString kMinutesText = ctl::RunText(1);


// The sliders of the editor in page order.
struct SliderDef
{
    ControlName name;
    int parameter;         // limits from the parameter table
    ControlName caption;   // value caption label
    CaptionFormat format;
    const char *minText;   // limit captions; "" for none
    const char *maxTextK;
    const char *maxTextUE;
    ControlName maxName;   // the maximum caption's name when it has its own
    ControlName rowCaption; // the caption label of the row
    int page;
    int initial;           // position before the defaults; -1 the minimum
};

using F = CaptionFormat;

// Each row creates a slider, its value caption, limit captions when minText is not empty, and a
// row caption when rowCaption is not empty. The limits come from the parameter's range for the
// module model, and page is the page step.
const SliderDef kSliders[] = {
    {ctl::Soft_Addr_HScroll(0), 71, ctl::Soft_ADDR_Label(0), F::Plain, "", "", "", "", ctl::Label2(21), 10, -1},
    {ctl::Soft_Addr_HScroll(1), 71, ctl::Soft_ADDR_Label(1), F::Plain, "", "", "", "", ctl::Label2(22), 10, -1},
    {ctl::OICurrent_Trip, 48, ctl::OICurrent_Trip_Label, F::Overcurrent, "", "", "", "", ctl::Label2(66), 1, -1},
    {ctl::Gen_FDis, 76, ctl::Gen_FDis_Label, F::CrankFrequency, "", "", "", "", ctl::Label2(69), 1, -1},
    {ctl::Gen_MagDis, 75, ctl::Gen_MagDis_label, F::PickupSpeed, "", "", "", "", ctl::Label2(121), 1, -1},
    {ctl::Gen_OPDis, 77, ctl::Gen_OPDis_label, F::CrankPressure, "", "", "", "", ctl::Label2(70), 1, -1},
    {ctl::Analog_Timers_HScroll(0), 59, ctl::Analog_Delay(0), F::InputDelay, "0s", "20s", "20s", "", "", 1, -1},
    {ctl::Analog_Timers_HScroll(1), 61, ctl::Analog_Delay(1), F::InputDelay, "0s", "20s", "20s", "", "", 1, -1},
    {ctl::Analog_Timers_HScroll(2), 63, ctl::Analog_Delay(2), F::InputDelay, "0s", "20s", "20s", "", "", 1, 20},
    {ctl::Analog_Timers_HScroll(3), 65, ctl::Analog_Delay(3), F::InputDelay, "0s", "20s", "20s", "", "", 1, 20},
    {ctl::Analog_Timers_HScroll(4), 67, ctl::Analog_Delay(4), F::InputDelay, "0s", "20s", "20s", "", "", 1, 20},
    {ctl::Start_Timers_HScroll(0), 0, ctl::Start_Timers(0), F::Seconds, "0s", "3600s", "3600s", "", ctl::Start_Timer_Label(0), 60, -1},
    {ctl::Start_Timers_HScroll(1), 1, ctl::Start_Timers(1), F::Seconds, "0s", "3600s", "3600s", "", ctl::Start_Timer_Label(1), 60, -1},
    {ctl::Start_Timers_HScroll(2), 6, ctl::Start_Timers(2), F::Seconds, "0s", "3600s", "3600s", "", ctl::Start_Timer_Label(2), 60, -1},
    {ctl::Start_Timers_HScroll(3), 9, ctl::Start_Timers(3), F::Seconds, "0s", "300s", "300s", "", ctl::Start_Timer_Label(3), 60, -1},
    {ctl::Start_Timers_HScroll(4), 10, ctl::Start_Timers(4), F::Seconds, "3s", "60s", "60s", "", ctl::Start_Timer_Label(4), 1, -1},
    {ctl::Start_Timers_HScroll(5), 11, ctl::Start_Timers(5), F::Seconds, "3s", "60s", "60s", "", ctl::Start_Timer_Label(5), 10, -1},
    {ctl::Start_Timers_HScroll(6), 12, ctl::Start_Timers(6), F::Seconds, "1s", "60s", "60s", "", ctl::Start_Timer_Label(6), 10, -1},
    {ctl::Start_Timers_HScroll(7), 13, ctl::Start_Timers(7), F::Seconds, "0s", "3600s", "3600s", "", ctl::Start_Timer_Label(7), 60, -1},
    {ctl::Start_Timers_HScroll(8), 14, ctl::Start_Timers(8), F::Seconds, "0s", "3600s", "3600s", "", ctl::Start_Timer_Label(8), 60, -1},
    {ctl::Load_Timers_HScroll(0), 7, ctl::Load_Timers(0), F::Seconds, "0s", "3600s", "3600s", "", ctl::Load_Timer_Label(0), 60, -1},
    {ctl::Load_Timers_HScroll(1), 15, ctl::Load_Timers(1), F::Seconds, "3s", "3600s", "3600s", "", ctl::Load_Timer_Label(1), 60, -1},
    {ctl::Load_Timers_HScroll(2), 16, ctl::Load_Timers(2), F::Seconds, "0s", "3600s", "3600s", "", ctl::Load_Timer_Label(2), 60, -1},
    {ctl::Load_Timers_HScroll(3), 17, ctl::Load_Timers(3), F::Seconds, "0s", "120s", "120s", "", ctl::Load_Timer_Label(3), 10, -1},
    {ctl::Load_Timers_HScroll(4), 18, ctl::Load_Timers(4), F::Seconds, "0s", "120s", "120s", "", ctl::Load_Timer_Label(4), 10, -1},
    {ctl::Load_Timers_HScroll(5), 22, ctl::Load_Timers(5), F::TenthSeconds, "0s", "20.0s", "20.0s", "", ctl::Load_Timer_Label(5), 1, -1},
    {ctl::Load_Timers_HScroll(6), 32, ctl::Load_Timers(6), F::TenthSeconds, "0s", "20.0s", "20.0s", "", ctl::Load_Timer_Label(6), 1, -1},
    {ctl::Load_Timers_HScroll(7), 49, ctl::Load_Timers(7), F::Seconds, "0s", "3600s", "3600s", "", ctl::Load_Timer_Label(7), 1, -1},
    {ctl::Load_Timers_HScroll(8), 4, ctl::Load_Timers(8), F::TenthSeconds, "0s", "99.9s", "99.9s", "", ctl::Load_Timer_Label(8), 1, -1},
    {ctl::Load_Timers_HScroll(9), 19, ctl::Load_Timers(9), F::TenthSeconds, "0s", "10.0s", "10.0s", "", ctl::Load_Timer_Label(9), 1, -1},
    {ctl::Mains_LV_HScroll, 2, ctl::Mains_LV_Label, F::Volts, "30V", "360V", "620V", ctl::ADJ_Label(11), ctl::Hard_Threshold_Label(0), 50, -1},
    {ctl::Mains_OV_HScroll, 3, ctl::Mains_OV_Label, F::Volts, "30V", "360V", "620V", ctl::ADJ_Label(8), ctl::Hard_Threshold_Label(1), 50, -1},
    {ctl::Gens_LV_HScroll, 24, ctl::Gens_LV_Label, F::Volts, "30V", "360V", "620V", ctl::ADJ_Label(40), ctl::Hard_Threshold_Label(8), 50, -1},
    {ctl::Gens_OV_HScroll, 23, ctl::Gens_OV_Label, F::Volts, "30V", "360V", "620V", ctl::ADJ_Label(39), ctl::Hard_Threshold_Label(9), 50, -1},
    {ctl::Gens_LF_HScroll, 27, ctl::Gens_LF_Label, F::TenthHertz, "0Hz", "75.0Hz", "75.0Hz", "", ctl::Hard_Threshold_Label(4), 100, -1},
    {ctl::Gens_OF_HScroll, 28, ctl::Gens_OF_Label, F::TenthHertz, "0Hz", "75.0Hz", "75.0Hz", "", ctl::Hard_Threshold_Label(5), 100, -1},
    {ctl::Bat_OV_HScroll, 40, ctl::Bat_OV_Label, F::TenthVolts, "12V", "40V", "40V", "", ctl::Hard_Threshold_Label(2), 10, -1},
    {ctl::Bat_LV_HScroll, 41, ctl::Bat_LV_Label, F::TenthVolts, "4V", "30V", "30V", "", ctl::Hard_Threshold_Label(3), 10, -1},
    {ctl::Gen_OS_Hscroll, 26, ctl::Gen_OS_Label, F::Rpm, "0RPM", "6000RPM", "6000RPM", "", ctl::Hard_Threshold_Label(11), 100, -1},
    {ctl::Gen_LS_Hscroll, 25, ctl::Gen_LS_Label, F::Rpm, "0RPM", "6000RPM", "6000RPM", "", ctl::Hard_Threshold_Label(10), 100, -1},
    {ctl::HScroll1, 42, ctl::Label10, F::Percent, "0%", "100%", "100%", "", ctl::Hard_Threshold_Label(14), 10, 25},
    {ctl::HScroll2, 33, ctl::Label12, F::Percent, "0%", "100%", "100%", "", ctl::Hard_Threshold_Label(13), 10, 80},
    {ctl::Low_Fuel_HScroll, 31, ctl::Low_Fuel_Label, F::Percent, "0%", "100%", "100%", "", ctl::Hard_Threshold_Label(12), 10, -1},
    {ctl::High_Water_HScroll, 29, ctl::High_Water_Label, F::Temperature, "80°C", "140°C", "140°C", "", ctl::Hard_Threshold_Label(15), 10, -1},
    {ctl::Low_Oil_Hscroll, 30, ctl::Low_Oil_Label, F::Pressure, "0kPa", "400kPa", "400kPa", "", ctl::Hard_Threshold_Label(22), 10, -1},
    {ctl::Charge_Volt_HScroll, 39, ctl::Charge_Volt_Label, F::TenthVolts, "0V", "30V", "30V", "", ctl::Hard_Threshold_Label(23), 10, -1},
};

// Spin buttons with their fields: limits, step and the position before the defaults.
struct SpinDef
{
    ControlName name;
    ControlName buddy;
    int min;
    int max;
    int step;
    int initial;
};

// Every buddy field named here must be created before the spins, because buildControls() links
// each spin to its field through find().
const SpinDef kSpins[] = {
    {ctl::UpDown2, ctl::StartNum_Text, 1, 10, 1, 3},
    {ctl::UpDown3, ctl::Magnetic_pickup, 10, 300, 1, 118},
    {ctl::UpDown1, ctl::Generator, 2, 32, 2, 4},
    {ctl::CT_Prinary_UpDown, ctl::CT_Prinary_Text, 5, 6000, 1, 500},
    {ctl::Gen_FullLoad_UpDown, ctl::Gen_FullLoad_Text, 5, 500, 1, 500}, // maximum follows the CT primary
    {ctl::UpDown14(0), ctl::RunText(0), 0, 65535, 1, 0},
    {ctl::UpDown14(1), ctl::RunText(1), 0, 59, 1, 0},
    {ctl::UpDown14(2), ctl::RunText(2), 0, 65535, 1, 0},
    {ctl::UpDown14(3), ctl::RunText(3), 0, 2147483647, 1, 0},
    {ctl::UpDown14(5), ctl::RunText(5), 0, 5000, 1, 0},
};

// These lists are created with no entries; fillOptionLists() fills them.
const ControlName kLists[] = {
    ctl::Edit_Misc_ACsys_Combo, ctl::CmbModuleLanguage, ctl::Edit_TemIn_Combo, ctl::Edit_OilIn_Combo, ctl::Edit_BA1In_Combo,
    ctl::Combo2(0), ctl::Combo2(1),
    ctl::Edit_DIn_Combo(0), ctl::Edit_DIn_Combo(1), ctl::Edit_DIn_Combo(2), ctl::Edit_DIn_Combo(3), ctl::Edit_DIn_Combo(4),
    ctl::Combo1(0), ctl::Combo1(1), ctl::Combo1(2), ctl::Combo1(3), ctl::Combo1(4),
    ctl::Edit_Out_Combo(0), ctl::Edit_Out_Combo(1), ctl::Edit_Out_Combo(2), ctl::Edit_Out_Combo(3),
    ctl::Combo3,
};

// The crank disconnect groups that each box shows or hides.
const ControlName kCrankGroups[3][3] = {
    {ctl::Gen_FDis, ctl::Gen_FDis_Label, ctl::Label2(69)},
    {ctl::Gen_MagDis, ctl::Gen_MagDis_label, ctl::Label2(121)},
    {ctl::Gen_OPDis, ctl::Gen_OPDis_label, ctl::Label2(70)},
};

// Ticks of (frequency, pickup, oil pressure) for codes 0 to 5.
constexpr int kCrankBoxes[6][3] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};

// The power-on mode options for the values 0, 1 and 2.
const ControlName kPowerOnOptions[3] = {ctl::Option1, ctl::Option2, ctl::Option3};

// The rows that only an AMF module shows.
const ControlName kMainsSliders[] = {ctl::Start_Timers_HScroll(0), ctl::Start_Timers_HScroll(1), ctl::Mains_LV_HScroll,
                                     ctl::Mains_OV_HScroll};

// Defaults that the controls carry from their own set-up; Stand_Value leaves them.
bool carriedDefault(int n)
{
    switch (n) {
    case 33: case 34: case 35: case 36: case 37: case 38: case 42: case 43: case 44:
    case 62: case 63: case 64: case 65: case 66: case 67: case 68: case 69: case 70:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------

EditorModel::EditorModel(ModuleIdentity &identity, ModuleAddress *address, QObject *parent)
    : QObject(parent)
    , m_identity(identity)
    , m_address(address)
{
    // The controls must exist before the address is read into the "Current" slider.
    buildControls();
    if (m_address) {
        assignValue(*find(kAddrCurrent), m_address->value());
        // When the address changes elsewhere, the "Current" slider moves, and through react() it
        // moves "Setting" too.
        connect(m_address, &ModuleAddress::changed, this, [this](int v) {
            if (Control *c = find(kAddrCurrent))
                assignValue(*c, v);
        });
    }
}

EditorModel::~EditorModel() = default;

int EditorModel::moduleModel() const
{
    return m_identity.model();
}

ModuleType EditorModel::moduleType() const
{
    return m_identity.type();
}

ModuleType EditorModel::chosenModuleType() const
{
    // If option 0 is ticked the option index is 0, otherwise 1.
    return ModuleType::ofOption(value(ctl::Module_Option(0)) ? 0 : 1);
}

EditorModel::Control &EditorModel::add(const QString &name, Kind kind)
{
    // Each Control lives in a unique_ptr, so its address stays fixed as m_controls grows, and the
    // raw pointer kept in m_index stays valid.
    auto c = std::make_unique<Control>();
    c->name = name;
    c->kind = kind;
    Control *raw = c.get();
    m_controls.push_back(std::move(c));
    m_index.insert(name, raw);
    return *raw;
}

EditorModel::Control *EditorModel::find(const QString &name)
{
    return m_index.value(name, nullptr);
}

const EditorModel::Control *EditorModel::find(const QString &name) const
{
    return m_index.value(name, nullptr);
}

// Works like find() but warns when the name is unknown. The public getters use it; internal code
// uses find() for names it created itself.
const EditorModel::Control *EditorModel::lookup(const QString &name) const
{
    const Control *c = find(name);
    if (!c)
        qWarning("EditorModel: no control named \"%s\"", qPrintable(name));
    return c;
}

EditorModel::Control *EditorModel::lookup(const QString &name)
{
    // Routes through the const overload so that both share the warning.
    return const_cast<Control *>(std::as_const(*this).lookup(name));
}

namespace {

const SliderDef *sliderDef(const QString &slider)
{
    for (const SliderDef &d : kSliders) {
        if (d.name.toString() == slider)
            return &d;
    }
    return nullptr;
}

} // namespace

QStringList EditorModel::sliderNames()
{
    QStringList names;
    for (const SliderDef &d : kSliders)
        names << d.name.toString();
    return names;
}

QString EditorModel::valueCaptionName(const QString &slider)
{
    const SliderDef *d = sliderDef(slider);
    return d ? d->caption.toString() : QString();
}

CaptionFormat EditorModel::captionFormat(const QString &slider)
{
    const SliderDef *d = sliderDef(slider);
    return d ? d->format : CaptionFormat::Plain;
}

QString EditorModel::rowCaptionName(const QString &slider)
{
    const SliderDef *d = sliderDef(slider);
    return d ? d->rowCaption.toString() : QString();
}

bool EditorModel::hasLimitCaptions(const QString &slider)
{
    const SliderDef *d = sliderDef(slider);
    // A slider has limit captions exactly when its minimum text is not empty.
    return d && *d->minText;
}

QString EditorModel::minCaptionName(const QString &slider)
{
    // "_Min" goes before an index, so "Analog_Timers_HScroll(2)" becomes
    // "Analog_Timers_HScroll_Min(2)". A name without an index has it appended.
    const qsizetype p = slider.indexOf(u'(');
    if (p < 0)
        return slider + QStringLiteral("_Min");
    return slider.left(p) + QStringLiteral("_Min") + slider.mid(p);
}

QString EditorModel::maxCaptionName(const QString &slider)
{
    const SliderDef *d = sliderDef(slider);
    // A slider with its own maximum caption name uses that name; any other slider gets "_Max"
    // inserted the same way as "_Min".
    if (d && !d->maxName.isEmpty())
        return d->maxName.toString();
    const qsizetype p = slider.indexOf(u'(');
    if (p < 0)
        return slider + QStringLiteral("_Max");
    return slider.left(p) + QStringLiteral("_Max") + slider.mid(p);
}

QString EditorModel::senderListName(SenderCurves::Input input)
{
    switch (input) {
    case SenderCurves::Input::Temperature: return ctl::Edit_TemIn_Combo;
    case SenderCurves::Input::OilPressure: return ctl::Edit_OilIn_Combo;
    case SenderCurves::Input::FuelLevel: return ctl::Edit_BA1In_Combo;
    }
    return {};
}

// The order of creation matters: text fields come before the spins that link to them, and the
// crank group controls come before the boxes that hide them.
void EditorModel::buildControls()
{
    const int mm = moduleModel();

    for (const SliderDef &d : kSliders) {
        const ParameterInfo &p = ParameterTable::at(d.parameter);
        Control &s = add(d.name, Kind::Slider);
        s.min = p.rangeFor(mm).min;
        s.max = p.rangeFor(mm).max;
        s.page = d.page;
        // An initial value of -1 starts at the range minimum; any other initial value is used as
        // given.
        s.value = d.initial < 0 ? s.min : d.initial;
        s.caption = d.caption.toString();
        s.format = d.format;
        Control &label = add(s.caption, Kind::Label);
        // The third argument is 0 because the full load field is created only after the sliders.
        label.text = valueCaption(d.format, s.value, 0);
        if (*d.minText) {
            add(minCaptionName(s.name), Kind::Label).text = QString::fromUtf8(d.minText);
            // Model 1 takes maxTextUE and other models take maxTextK; the two differ only on the
            // voltage rows.
            add(maxCaptionName(s.name), Kind::Label).text = QString::fromUtf8(mm == 1 ? d.maxTextUE : d.maxTextK);
        }
        if (!d.rowCaption.isEmpty()) {
            QString caption = p.translatedCaption();
            // Both address sliders share one parameter, so their row captions are replaced by
            // "Current" and "Setting".
            if (s.name == kAddrCurrent)
                caption = tr("Current");
            else if (s.name == kAddrSetting)
                caption = tr("Setting");
            add(d.rowCaption, Kind::Label).text = caption;
        }
    }

    // The fields must exist before the spin loop, which dereferences find() on each buddy.
    for (const ControlName field :
         {ctl::StartNum_Text, ctl::Magnetic_pickup, ctl::Generator, ctl::CT_Prinary_Text, ctl::Gen_FullLoad_Text})
        add(field, Kind::Text);
    // Counter fields start showing "0".
    for (int i : {0, 1, 2, 3, 5})
        add(ctl::RunText(i), Kind::Text).text = QStringLiteral("0");
    for (const SpinDef &d : kSpins) {
        Control &s = add(d.name, Kind::Spin);
        s.min = d.min;
        s.max = d.max;
        s.step = d.step;
        s.value = d.initial;
        s.buddy = d.buddy.toString();
        // The link runs both ways, so a field can reach its spin and a spin its field.
        find(s.buddy)->buddy = s.name;
    }
    // The full load maximum starts at the CT primary's initial value, 500.
    find(kFullLoadSpin)->max = find(kCtSpin)->value;

    for (const ControlName list : kLists) {
        Control &l = add(list, Kind::List);
        // A value of -1 means no selection until setEntries() gives the list its rows.
        l.value = -1;
    }

    add(ctl::Check1, Kind::Check).text = ParameterTable::at(68).translatedCaption();
    add(ctl::Check2, Kind::Check).text = ParameterTable::at(69).translatedCaption();
    const QString crankCaptions[3] = {tr("Generator frequency"), tr("Magnetic pickup"), tr("Oil pressure")};
    for (int i = 0; i < 3; ++i) {
        add(ctl::hide_Check(i), Kind::Check).text = crankCaptions[i];
        for (const ControlName name : kCrankGroups[i])
            find(name)->visible = false; // shown while the box is ticked
    }

    const QString powerOn[3] = {tr("Stop mode"), tr("Manual mode"), tr("Auto mode")};
    for (int i = 0; i < 3; ++i) {
        Control &o = add(kPowerOnOptions[i], Kind::Option);
        o.group = 0;
        o.text = powerOn[i];
        // Stop mode starts ticked and the other two clear.
        o.value = i == 0 ? 1 : 0;
    }
    for (int i = 0; i < 2; ++i) {
        Control &o = add(ctl::Module_Option(i), Kind::Option);
        o.group = 1;
        // Both module type options start clear, and m_moduleLabel stays empty until
        // selectModuleType() runs.
        o.text = ModuleType::ofOption(i).caption();
    }
    m_moduleLabel = QString();

    // The frame is shown only for module model 1.
    add(ctl::Frame10, Kind::Frame).visible = mm == 1;
    for (int i = 0; i < 3; ++i)
        add(ctl::Run_Label(i), Kind::Label);
}

// --- reading -------------------------------------------------------------------

bool EditorModel::contains(const QString &name) const
{
    return find(name) != nullptr;
}

EditorModel::Kind EditorModel::kind(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->kind : Kind::Label;
}

QStringList EditorModel::controlNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_controls.size()));
    for (const auto &c : m_controls)
        names << c->name;
    return names;
}

int EditorModel::value(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->value : 0;
}

int EditorModel::minimum(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->min : 0;
}

int EditorModel::maximum(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->max : 0;
}

int EditorModel::pageStep(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->page : 1;
}

int EditorModel::singleStep(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->step : 1;
}

QString EditorModel::text(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->text : QString();
}

QStringList EditorModel::entries(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->entries : QStringList();
}

bool EditorModel::isVisible(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->visible : true;
}

EditorModel::Colour EditorModel::colour(const QString &name) const
{
    const Control *c = lookup(name);
    return c ? c->colour : Colour::Black;
}

// --- changing ------------------------------------------------------------------

bool EditorModel::setValue(const QString &name, int value)
{
    Control *c = lookup(name);
    return c && assignValue(*c, value);
}

// Checks the value against the control's kind and range, stores it, and emits changed() only when
// the value moved. It runs react() for sliders and checks. It returns false for an out-of-range
// value or a control that holds no value, and true when the value is accepted even if nothing
// changed.
bool EditorModel::assignValue(Control &c, int value)
{
    switch (c.kind) {
    case Kind::Slider:
        if (value < c.min || value > c.max)
            return false;
        if (value != c.value) {
            c.value = value;
            Q_EMIT changed(c.name, Aspect::Value);
            react(c);
        }
        return true;
    case Kind::Spin:
        if (value < c.min || value > c.max)
            return false;
        setSpinValue(c, value, true);
        return true;
    case Kind::List:
        // A list with no entries accepts no value.
        if (value < 0 || value >= c.entries.size())
            return false;
        if (value != c.value) {
            c.value = value;
            Q_EMIT changed(c.name, Aspect::Value);
        }
        return true;
    case Kind::Check:
        if (value != 0 && value != 1)
            return false;
        if (value != c.value) {
            c.value = value;
            Q_EMIT changed(c.name, Aspect::Value);
            react(c);
        }
        return true;
    case Kind::Option:
        // An option can only be ticked; it becomes clear when another option in its group is
        // ticked.
        if (value != 1)
            return false;
        if (c.group == 1) {
            // Module type options go through selectModuleType(), which also updates the identity,
            // the label and the list entries.
            selectModuleType(c.name.endsWith(QLatin1String("(0)")) ? 0 : 1);
            return true;
        }
        // The other options of the group are cleared first, so when this option emits, no second
        // option still shows as ticked.
        for (const auto &o : m_controls) {
            if (o->kind == Kind::Option && o->group == c.group && o.get() != &c && o->value != 0) {
                o->value = 0;
                Q_EMIT changed(o->name, Aspect::Value);
            }
        }
        if (c.value != 1) {
            c.value = 1;
            Q_EMIT changed(c.name, Aspect::Value);
        }
        return true;
    case Kind::Label:
    case Kind::Text:
    case Kind::Frame:
        return false;
    }
    return false;
}

void EditorModel::setSpinValue(Control &spin, int value, bool writeBuddy)
{
    // The field shows the spin value whenever the spin is set, also when the value
    // is the one it had: a loaded value must not leave a typed text standing. It
    // is written before the reactions, which read it.
    if (writeBuddy)
        if (Control *field = find(spin.buddy))
            assignText(*field, QString::number(value));
    if (value != spin.value) {
        spin.value = value;
        Q_EMIT changed(spin.name, Aspect::Value);
        // Raising or lowering the CT primary moves the full load maximum with it, and announces
        // that as a Limits change.
        if (spin.name == kCtSpin) {
            // The CT primary bounds the full load.
            Control *full = find(kFullLoadSpin);
            if (full->max != value) {
                full->max = value;
                Q_EMIT changed(full->name, Aspect::Limits);
            }
        } else if (spin.name == kFullLoadSpin) {
            // The overcurrent caption reads the full load text, already written to the field
            // above, and is drawn in Red.
            updateOvercurrentCaption(Colour::Red);
        }
    }
}

void EditorModel::setText(const QString &name, const QString &text)
{
    if (Control *c = lookup(name)) {
        if (c->kind == Kind::Text || c->kind == Kind::Label)
            assignText(*c, text);
    }
}

void EditorModel::assignText(Control &c, const QString &text)
{
    QString t = text;
    const bool runText = isRunTextField(c.name);
    // Counter fields are the RunText(...) controls.
    if (runText) {
        // Only digits reach a counter field, whichever way the text came in.
        t.removeIf([](QChar ch) { return !ch.isDigit() || ch.unicode() > 127; });
    }
    if (t != c.text) {
        c.text = t;
        Q_EMIT changed(c.name, Aspect::Text);
    }
    if (runText) {
        // Runs the counter clamps after every counter change. Their nested assignText() calls
        // write text that is already in range, so the recursion stops after one more level.
        runTextChanged();
        if (c.name == kMaintenanceText) {
            // The maintenance hours are collected from the spin button; what is
            // typed into its field is its value.
            Control *spin = find(kMaintenanceSpin);
            const double v = leadingNumber(c.text);
            // Clamps the spin to its range, and passes false so the typed text is not overwritten
            // by the spin's number.
            setSpinValue(*spin, int(qBound(double(spin->min), v, double(spin->max))), false);
        }
    }
}

void EditorModel::runTextChanged()
{
    // Minutes above 59 are cut to "59", so a typed "75" becomes "59". Maintenance hours are cut to
    // the spin's maximum, 5000.
    Control *minutes = find(kMinutesText);
    if (leadingNumber(minutes->text) > 59)
        assignText(*minutes, QStringLiteral("59"));
    Control *hours = find(kMaintenanceText);
    const int max = find(kMaintenanceSpin)->max;
    if (leadingNumber(hours->text) > max)
        assignText(*hours, QString::number(max));
}

bool EditorModel::isRunTextField(const QString &name)
{
    return name.startsWith(QLatin1String(ctl::RunText.base()) + u'(');
}

bool EditorModel::runTextAcceptsCharacter(QChar c)
{
    // Accepts the digits 0 to 9 and backspace (0x08).
    return (c >= u'0' && c <= u'9') || c == QChar(0x08);
}

void EditorModel::leaveField(const QString &name, const QString &text)
{
    setText(name, text);
    leaveField(name);
}

// When a field is left, its number is brought into range; only the start number, pickup, poles, CT
// primary and full load fields are checked.
void EditorModel::leaveField(const QString &name)
{
    Control *c = lookup(name);
    if (!c || c->kind != Kind::Text)
        return;
    const double v = leadingNumber(c->text);
    auto bounded = [&](double lo, double hi) { assignText(*c, boundedNumberText(c->text, lo, hi)); };

    if (name == kStartNum) {
        bounded(1, 9);
    } else if (name == kPickup) {
        bounded(10, 500);
    } else if (name == kPoles) {
        const Control *spin = find(kPolesSpin);
        // Poles take the limits of their spin, 2 to 32.
        bounded(spin->min, spin->max);
    } else if (name == kCtText || name == kFullLoadText) {
        Control *spin = find(name == kCtText ? kCtSpin : kFullLoadSpin);
        // The CT primary is bounded by 6000, and the full load by the CT primary's current value.
        const int upper = name == kCtText ? 6000 : find(kCtSpin)->value;
        if (v < 5) {
            assignText(*c, QStringLiteral("5"));
            setSpinValue(*spin, 5, false);
        } else if (v > upper) {
            assignText(*c, QString::number(upper));
            setSpinValue(*spin, upper, false);
        } else {
            assignText(*c, plainDecimal(v));
            // Within range, the text is rewritten by plainDecimal and the spin takes the half-even
            // rounding, so 12.5 gives a spin value of 12.
            setSpinValue(*spin, int(roundHalfEven(v)), false);
        }
    }
}

void EditorModel::stepSpin(const QString &name, int direction)
{
    Control *spin = lookup(name);
    if (!spin || spin->kind != Kind::Spin || direction == 0)
        return;
    // The step starts from the number the field shows, brought within the limits.
    const Control *field = find(spin->buddy);
    double base = field ? leadingNumber(field->text) : spin->value;
    // Rounds and clamps the field's number, so "7.6" with a step of 1 upward gives a base of 8 and
    // a result of 9.
    base = qBound(double(spin->min), std::floor(base + 0.5), double(spin->max));
    // The sum is done in qint64 so that UpDown14(3)'s maximum of 2147483647 plus a step cannot
    // overflow int before the clamp.
    const qint64 next = qint64(base) + qint64(direction > 0 ? spin->step : -spin->step);
    setSpinValue(*spin, int(qBound(qint64(spin->min), next, qint64(spin->max))), true);
}

void EditorModel::setVisible(const QString &name, bool visible)
{
    Control *c = find(name);
    if (c && c->visible != visible) {
        c->visible = visible;
        Q_EMIT changed(c->name, Aspect::Visible);
    }
}

void EditorModel::setLabel(const QString &name, const QString &text)
{
    if (Control *c = find(name))
        assignText(*c, text);
}

void EditorModel::setLabelColour(const QString &name, Colour colour)
{
    Control *c = find(name);
    if (c && c->colour != colour) {
        c->colour = colour;
        Q_EMIT changed(c->name, Aspect::Colour);
    }
}

void EditorModel::setEntries(const QString &name, const QStringList &entries, int selection)
{
    Control *c = find(name);
    if (!c)
        return;
    c->entries = entries;
    // Setting the value to -1 first makes the new selection emit even when it equals the old one.
    // A selection out of range leaves the list with no selection.
    c->value = -1;
    Q_EMIT changed(c->name, Aspect::Entries);
    assignValue(*c, selection);
}

void EditorModel::replaceEntry(const QString &name, int position, const QString &text)
{
    Control *c = find(name);
    // Nothing is emitted when the entry already reads the same text.
    if (!c || position >= c->entries.size() || c->entries.at(position) == text)
        return;
    // The entry is replaced in place; the selected code stays selected.
    c->entries[position] = text;
    Q_EMIT changed(c->name, Aspect::Entries);
}

// --- reactions -------------------------------------------------------------------

void EditorModel::react(Control &c)
{
    if (c.kind == Kind::Slider) {
        if (c.name == kOvercurrent) {
            updateOvercurrentCaption(Colour::Black);
        } else {
            updateCaption(c);
        }
        // Moving "Current" carries "Setting" along and passes the address to the address object.
        if (c.name == kAddrCurrent) {
            assignValue(*find(kAddrSetting), c.value);
            if (m_address)
                m_address->setValue(c.value);
        }
    } else if (c.kind == Kind::Check) {
        // Only the three crank boxes react; Check1 and Check2 only store their value.
        for (int i = 0; i < 3; ++i) {
            if (c.name == ctl::hide_Check(i).toString())
                crankBoxChanged(i);
        }
    }
}

void EditorModel::updateCaption(Control &slider)
{
    setLabel(slider.caption, valueCaption(slider.format, slider.value));
}

double EditorModel::fullLoad() const
{
    return leadingNumber(find(kFullLoadText)->text);
}

void EditorModel::updateOvercurrentCaption(Colour colour)
{
    const Control *slider = find(kOvercurrent);
    setLabel(kOvercurrentLabel, valueCaption(CaptionFormat::Overcurrent, slider->value, fullLoad()));
    setLabelColour(kOvercurrentLabel, colour);
}

void EditorModel::crankBoxChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    Control *box = find(ctl::hide_Check(index));
    for (const ControlName name : kCrankGroups[index])
        setVisible(name, box->value != 0);
    // While setCrankCode() sets the three boxes, the rule below is off, because a state in between
    // may clear both. For example, going from {1,0,x} to code 0 clears frequency before pickup is
    // ticked.
    if (m_settingCrankCode)
        return;
    // Frequency or pickup must stay ticked: the box just cleared is ticked again.
    if (value(ctl::hide_Check(0)) == 0 && value(ctl::hide_Check(1)) == 0)
        assignValue(*box, 1);
}

void EditorModel::setCrankCode(int code)
{
    if (code < 0 || code > 5)
        return;
    m_settingCrankCode = true;
    for (int i = 0; i < 3; ++i)
        assignValue(*find(ctl::hide_Check(i)), kCrankBoxes[code][i]);
    m_settingCrankCode = false;
}

int EditorModel::crankCode() const
{
    // Frequency and oil ticked gives 2 + 0 - 1 + 3 = 4, which matches kCrankBoxes[4].
    return 2 * value(ctl::hide_Check(0)) + value(ctl::hide_Check(1)) - 1 + 3 * value(ctl::hide_Check(2));
}

// --- module type -----------------------------------------------------------------

void EditorModel::selectModuleType(int index)
{
    if (index != 0 && index != 1)
        return;
    for (int i = 0; i < 2; ++i) {
        Control *o = find(ctl::Module_Option(i));
        const int v = i == index ? 1 : 0;
        if (o->value != v) {
            o->value = v;
            Q_EMIT changed(o->name, Aspect::Value);
        }
    }
    m_identity.setType(ModuleType::ofOption(index));
    // The option's caption becomes the module label, emitted only when it changes.
    const QString label = text(ctl::Module_Option(index));
    if (m_moduleLabel != label) {
        m_moduleLabel = label;
        Q_EMIT moduleLabelChanged(m_moduleLabel);
    }
    applyModuleTypeView();
}

void EditorModel::setModuleTypeFromProbe(ModuleType moduleType)
{
    m_identity.setType(moduleType);
    applyModuleTypeView();
}

void EditorModel::applyModuleTypeView()
{
    const ModuleType type = moduleType();
    const bool amf = type.isAmf();
    // The mains rows in kMainsSliders are shown only for AMF types, together with their captions
    // and limit labels.
    for (const ControlName sliderName : kMainsSliders) {
        const QString slider = sliderName;
        for (const SliderDef &d : kSliders) {
            if (slider != d.name.toString())
                continue;
            setVisible(slider, amf);
            setVisible(d.caption, amf);
            setVisible(d.rowCaption, amf);
            setVisible(minCaptionName(slider), amf);
            setVisible(maxCaptionName(slider), amf);
        }
    }
    const QString relay = OptionLists::relayOutputModuleTypeEntry(type);
    // Swaps the module type entry in all four output lists and the first two input lists, keeping
    // each list's selection.
    for (int i = 0; i < 4; ++i)
        replaceEntry(ctl::Edit_Out_Combo(i), OptionLists::kRelayModuleTypeCode, relay);
    const QString input = OptionLists::digitalInputModuleTypeEntry(type);
    for (int i = 0; i < 2; ++i)
        replaceEntry(ctl::Edit_DIn_Combo(i), OptionLists::kInputModuleTypeCode, input);
    Q_EMIT moduleTypeViewApplied(type);
}

// --- start-up --------------------------------------------------------------------

void EditorModel::fillOptionLists()
{
    const int mm = moduleModel();
    setEntries(ctl::Edit_Misc_ACsys_Combo, OptionLists::acSystem(mm), 0);
    setEntries(ctl::CmbModuleLanguage, OptionLists::moduleLanguage(mm), 1);
    setEntries(ctl::Edit_TemIn_Combo, OptionLists::temperatureSenders(), 8);
    setEntries(ctl::Edit_OilIn_Combo, OptionLists::oilPressureSenders(), 8);
    setEntries(ctl::Edit_BA1In_Combo, OptionLists::fuelLevelSenders(), 0);
    for (int i = 0; i < 2; ++i)
        setEntries(ctl::Combo2(i), OptionLists::sensorFaultActions(), 1);
    // The initial selection of each of the five inputs, in order.
    static constexpr int inputFunctions[5] = {1, 2, 10, 11, 12};
    for (int i = 0; i < 5; ++i) {
        setEntries(ctl::Edit_DIn_Combo(i), OptionLists::digitalInputFunctions(mm), inputFunctions[i]);
        setEntries(ctl::Combo1(i), OptionLists::inputActivation(), 0);
    }
    static constexpr int outputFunctions[4] = {2, 3, 5, 6};
    for (int i = 0; i < 4; ++i)
        setEntries(ctl::Edit_Out_Combo(i), OptionLists::relayOutputFunctions(), outputFunctions[i]);
    setEntries(ctl::Combo3, OptionLists::maintenanceActions(), 0);
}

void EditorModel::Stand_Value()
{
    const int mm = moduleModel();
    m_identity.setType(ModuleType::amf());
    setLabel(minCaptionName(ctl::High_Water_HScroll), QStringLiteral("80°C"));
    setLabel(maxCaptionName(ctl::High_Water_HScroll), QStringLiteral("140°C"));

    for (const ParameterInfo &p : ParameterTable::all()) {
        // Only parameters numbered 99 or below that carriedDefault() does not name are set here.
        if (p.number > 99 || carriedDefault(p.number))
            continue;
        const QString control = p.control;
        const int v = p.defaultFor(mm);
        switch (p.kind) {
        case ParamKind::Slider:
            // The address slider is skipped here and set at the end instead.
            if (p.number != ParameterTable::kAddressParameter)
                setValue(control, v);
            break;
        case ParamKind::Text:
            setText(control, QString::number(v));
            break;
        case ParamKind::Spin:
        case ParamKind::List:
            setValue(control, v);
            break;
        default:
            break;
        }
    }

    // Code 2 ticks frequency and pickup and clears oil pressure.
    setCrankCode(2);
    selectModuleType(1);

    // Both address sliders, and the address object if there is one, start at 1.
    setValue(kAddrCurrent, 1);
    setValue(kAddrSetting, 1);
    if (m_address)
        m_address->setValue(1);
}

void EditorModel::StandCurve_Value()
{
    m_curves.StandCurve_Value();
    Q_EMIT customCurvesChanged();
}

void EditorModel::startUp()
{
    // The lists are filled first because assignValue() refuses any value for a list that has no
    // entries, so list defaults would be lost.
    fillOptionLists();
    Stand_Value();
    StandCurve_Value();
}

// --- a whole configuration -------------------------------------------------------

bool EditorModel::EditConfig_Value(const ParameterImage &image)
{
    const int mm = moduleModel();
    // An image from another model is refused before any control changes.
    if (!image.belongsToModel(mm))
        return false;

    // Only parameters up to the module type number are applied to controls.
    for (int n = 0; n <= ParameterTable::kModuleTypeParameter; ++n) {
        const ParameterInfo &p = ParameterTable::at(n);
        const int v = image.value(n);
        // The controls take signed 16-bit values; larger ones are refused.
        const bool fits = v <= 32767;
        const QString control = p.control;
        switch (p.kind) {
        case ParamKind::Slider:
        case ParamKind::List:
            // Parameters used only on model 1 are left as they stand on other models.
            if (p.ueOnly && mm != 1)
                break;
            // The "Setting" address follows a loaded address also when "Current"
            // already shows it, so that the next save or write carries it.
            if (fits && setValue(control, v) && n == ParameterTable::kAddressParameter)
                setValue(kAddrSetting, v);
            break;
        case ParamKind::Text:
            if (fits)
                setText(control, QString::number(v));
            break;
        case ParamKind::Spin:
            if (fits)
                setValue(control, (n == 21 && v == 0) ? 4 : v); // a stored 0 poles shows as 4
            break;
        case ParamKind::Check:
            // Any other value leaves the box as it is.
            if (v == 0 || v == 1)
                setValue(control, v);
            break;
        case ParamKind::OptionGroup:
            // Values 0, 1 and 2 tick Option1, Option2 and Option3.
            if (v <= 2)
                setValue(kPowerOnOptions[v], 1);
            break;
        case ParamKind::CrankCode:
            if (v <= 5)
                setCrankCode(v);
            break;
        case ParamKind::ModuleType:
            // The type is taken from the image's module type rather than from the raw value v.
            selectModuleType(image.moduleType().option());
            break;
        case ParamKind::CurvePoint:
        case ParamKind::Spare:
            break;
        }
    }

    // The custom curves follow the sender lists as they now stand.
    for (SenderCurves::Input input :
         {SenderCurves::Input::Temperature, SenderCurves::Input::OilPressure, SenderCurves::Input::FuelLevel})
        m_curves.setCustomFromImage(input, value(senderListName(input)), image);
    Q_EMIT customCurvesChanged();

    // The overcurrent caption shows the loaded percentage of the loaded full load,
    // also when the percentage itself did not move.
    updateOvercurrentCaption(Colour::Black);
    return true;
}

std::optional<quint16> EditorModel::textParameter(const QString &field) const
{
    const std::optional<double> v = wholeNumber(text(field));
    if (!v)
        return std::nullopt;
    // "12.5" rounds half-even to 12. A value that is not a number, is negative, or is above 65535
    // after rounding gives no value.
    const double r = roundHalfEven(*v);
    if (r < 0 || r > 65535)
        return std::nullopt;
    return quint16(r);
}

std::optional<quint16> EditorModel::parameterValue(int n) const
{
    if (n < 0 || n >= ParameterTable::kCount)
        return std::nullopt;
    const ParameterInfo &p = ParameterTable::at(n);
    const int mm = moduleModel();
    const QString control = p.control;
    switch (p.kind) {
    case ParamKind::Slider:
        // The address written is the one set up on the "Setting" slider.
        return quint16(value(n == ParameterTable::kAddressParameter ? kAddrSetting : control));
    case ParamKind::Text:
        return textParameter(control);
    case ParamKind::Spin:
        if (n == 21)
            return textParameter(kPoles);
        return quint16(value(control));
    case ParamKind::List: {
        if (p.ueOnly && mm != 1)
            return quint16(0);
        const int v = value(control);
        // A list with no selection gives no value.
        if (v < 0)
            return std::nullopt;
        return quint16(v);
    }
    case ParamKind::Check:
        return quint16(value(control) ? 1 : 0);
    case ParamKind::OptionGroup:
        // Option1 ticked gives 0, Option2 gives 1, and anything else gives 2.
        if (value(ctl::Option1))
            return quint16(0);
        return quint16(value(ctl::Option2) ? 1 : 2);
    case ParamKind::CrankCode: {
        const int code = crankCode();
        // A box combination outside 0 to 5, such as all three clear, gives no value.
        if (code < 0 || code > 5)
            return std::nullopt;
        return quint16(code);
    }
    case ParamKind::ModuleType:
        return chosenModuleType().code(mm);
    case ParamKind::CurvePoint:
        return m_curves.customParameter(n);
    case ParamKind::Spare:
        return quint16(0);
    }
    return std::nullopt;
}

std::optional<QString> EditorModel::SaveConfigVal1() const
{
    const auto values = parameterValues();
    if (!values)
        return std::nullopt;
    // The file text for the current module model, or nothing when parameterValues() gives nothing.
    return ConfigFile::text(*values, moduleModel());
}

void EditorModel::setCustomCurve(SenderCurves::Input input, const std::array<double, SenderCurves::kPoints> &resistances,
                                 const std::array<double, SenderCurves::kPoints> &values)
{
    m_curves.setCustom(input, resistances, values);
    Q_EMIT customCurvesChanged();
    // After the curve is stored, the sender's list selects the custom entry.
    setValue(senderListName(input), SenderCurves::kCustom);
}

} // namespace qdx
