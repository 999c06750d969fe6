/*
 * Turns a parameter number and its raw 16-bit value into readable text. caption() and value() both
 * look up the parameter's table entry and branch on its kind. value() rebuilds a list's entries
 * for the given module model and type through listEntries(), and it decodes the power-on mode and
 * the crank disconnect code itself. Any other value goes to withUnit(), which scales it by the
 * parameter's divisor and appends the unit. A value outside a list's length, the check range or a
 * code range is shown as the plain number.
 */
#include "core/editor/config_text.h"

#include "core/config/module_type.h"
#include "core/config/number_text.h"
#include "core/config/parameter_table.h"
#include "core/editor/option_lists.h"

#include <QStringList>

namespace qdx {

namespace {

// The editor's own words for its check boxes and options, in its language.
QString editorText(const char *text)
{
    // Looks the words up under the editor model's translation context, where its tr() calls file
    // the same texts, so each text is translated once.
    static const char *const context = "qdx::EditorModel";
    return QCoreApplication::translate(context, text);
}

// Matches on the control's base name only, so every indexed copy of a combo gets the same list. An
// unknown control gets an empty list, and value() then shows the raw number.
QStringList listEntries(ControlName control, int moduleModel, ModuleType moduleType)
{
    // qstrcmp compares the base names as C strings, so the index of an indexed control plays no
    // part in the match.
    const auto is = [&control](auto name) { return qstrcmp(control.base(), name.base()) == 0; };
    QStringList l;
    if (is(ctl::Combo1))
        l = OptionLists::inputActivation();
    else if (is(ctl::Combo2))
        l = OptionLists::sensorFaultActions();
    else if (is(ctl::Combo3))
        l = OptionLists::maintenanceActions();
    else if (is(ctl::Edit_Out_Combo)) {
        // For output lists, the module type position is filled from moduleType, just as the editor
        // does when the module type changes.
        l = OptionLists::relayOutputFunctions();
        // The module type entry is replaced only when the list is long enough to have that
        // position.
        if (l.size() > OptionLists::kRelayModuleTypeCode)
            l[OptionLists::kRelayModuleTypeCode] = OptionLists::relayOutputModuleTypeEntry(moduleType);
    } else if (is(ctl::Edit_DIn_Combo)) {
        l = OptionLists::digitalInputFunctions(moduleModel);
        // Only the first two inputs name the module type entry.
        if (control.index() <= 1 && l.size() > OptionLists::kInputModuleTypeCode)
            l[OptionLists::kInputModuleTypeCode] = OptionLists::digitalInputModuleTypeEntry(moduleType);
    } else if (is(ctl::CmbModuleLanguage))
        l = OptionLists::moduleLanguage(moduleModel);
    else if (is(ctl::Edit_Misc_ACsys_Combo))
        l = OptionLists::acSystem(moduleModel);
    else if (is(ctl::Edit_TemIn_Combo))
        l = OptionLists::temperatureSenders();
    else if (is(ctl::Edit_OilIn_Combo))
        l = OptionLists::oilPressureSenders();
    else if (is(ctl::Edit_BA1In_Combo))
        l = OptionLists::fuelLevelSenders();
    return l;
}

QString withUnit(const ParameterInfo &p, quint16 v)
{
    // With a divisor of 10 the value is shown with one decimal, so 450 becomes "45.0". Any other
    // divisor prints the raw value unscaled.
    const QString number = p.divisor() == 10 ? fixedDecimal(v / 10.0, 1) : QString::number(v);
    switch (p.unit) {
    case ParamUnit::Second:
    case ParamUnit::TenthSecond:
        return number + QStringLiteral(" s");
    case ParamUnit::Volt:
    case ParamUnit::TenthVolt:
        return number + QStringLiteral(" V");
    case ParamUnit::TenthHertz:
        return number + QStringLiteral(" Hz");
    case ParamUnit::Rpm:
        return number + QStringLiteral(" RPM");
    case ParamUnit::Celsius:
        return number + QStringLiteral(" °C");
    case ParamUnit::KiloPascal:
        return number + QStringLiteral(" kPa");
    case ParamUnit::Percent:
        return number + QStringLiteral(" %");
    case ParamUnit::Ampere:
        return number + QStringLiteral(" A");
    case ParamUnit::Hour:
        return number + QStringLiteral(" h");
    case ParamUnit::TenthOhm:
        return number + QStringLiteral(" ohm");
    // Counts, codes and addresses carry no unit, so they fall through to the bare number.
    case ParamUnit::None:
    case ParamUnit::Count:
    case ParamUnit::Code:
    case ParamUnit::Address:
        break;
    }
    return number;
}

} // namespace

QString ConfigText::caption(int n)
{
    const ParameterInfo &p = ParameterTable::at(n);
    // Curve points share one caption, and the suffix is the position within a run of eight. For
    // example, n = 115 gives (115 - 106) % 8 = 1.
    if (p.kind == ParamKind::CurvePoint)
        return tr("%1, point %2").arg(p.translatedCaption()).arg((n - 106) % 8);
    // Calibration captions are numbered n - 84, so n = 86 reads with the number 2.
    if (p.isCalibration())
        return tr("%1 %2").arg(p.translatedCaption()).arg(n - 84);
    if (p.isSpare())
        return tr("Spare");
    return p.translatedCaption();
}

QString ConfigText::value(int n, quint16 v, int moduleModel, ModuleType moduleType)
{
    const ParameterInfo &p = ParameterTable::at(n);
    switch (p.kind) {
    case ParamKind::List: {
        const QStringList entries = listEntries(p.control, moduleModel, moduleType);
        // v is unsigned, so only the upper end of the list has to be checked.
        if (v < entries.size())
            return entries[v];
        return QString::number(v);
    }
    case ParamKind::Check:
        if (v <= 1)
            return v ? tr("yes") : tr("no");
        return QString::number(v);
    case ParamKind::OptionGroup: {
        // These are raw texts, translated through editorText() under the editor's context.
        static const char *const modes[] = {"Stop mode", "Manual mode", "Auto mode"};
        if (v <= 2)
            return editorText(modes[v]);
        return QString::number(v);
    }
    case ParamKind::CrankCode: {
        if (v > 5)
            return QString::number(v);
        // code = 2 x frequency + pickup - 1 + 3 x oil
        const bool oil = v >= 3;
        // Taking out the oil term leaves 2 x frequency + pickup - 1, and adding 1 back splits it
        // into two bits. For example, v = 4 sets oil, leaves rest = 2, and so reads "Generator
        // frequency + Oil pressure".
        const int rest = v - (oil ? 3 : 0) + 1;
        QStringList on;
        if (rest / 2)
            on << editorText("Generator frequency");
        if (rest % 2)
            on << editorText("Magnetic pickup");
        if (oil)
            on << editorText("Oil pressure");
        return on.join(QStringLiteral(" + "));
    }
    case ParamKind::ModuleType:
        // Shows the module type's caption followed by the raw code in brackets.
        return QStringLiteral("%1 (%2)").arg(ModuleType::ofConfiguration(quint8(v)).caption()).arg(v);
    case ParamKind::Spare:
        return QString::number(v);
    case ParamKind::Slider:
    case ParamKind::Text:
    case ParamKind::Spin:
    case ParamKind::CurvePoint:
        break;
    }
    return withUnit(p, v);
}

} // namespace qdx
