/*
 * Compares a configuration image with what the editor collects back after showing it, and gives
 * each difference a reason. of() walks every parameter. whyChanged() picks the reason from the
 * parameter table's kind, the sender selections and the editor's module model. refused() keeps
 * only the differences with no known cause. notTaken() turns those into the warning message,
 * listing at most kMaxListed of them.
 */
#include "core/editor/value_changes.h"

#include "core/config/parameter_table.h"
#include "core/curves/sender_curves.h"
#include "core/editor/config_text.h"
#include "core/editor/editor_model.h"

namespace qdx {

namespace {

constexpr int kPolesParameter = 21;
constexpr int kFirstCurveParameter = 106;
// The longest list the window's note shows; the rest is counted.
constexpr int kMaxListed = 20;

// The sender input whose curve holds curve parameter n, and whether n is one
// of its resistances.
SenderCurves::Input curveInput(int n, bool *resistance)
{
    // Curve parameters run in rows of kPoints from kFirstCurveParameter, with a resistance row and
    // then a value row for each sender. n = kFirstCurveParameter + kPoints gives row 1, the value
    // row of the temperature curve.
    const int row = (n - kFirstCurveParameter) / SenderCurves::kPoints; // TemRes, TemVal, OilRes, ...
    *resistance = row % 2 == 0;
    static const SenderCurves::Input inputs[3] = {SenderCurves::Input::Temperature, SenderCurves::Input::OilPressure,
                                                  SenderCurves::Input::FuelLevel};
    // Indexing needs row / 2 below 3, so n must lie within the six rows of curve parameters.
    return inputs[row / 2];
}

ValueChange::Why whyChanged(int n, quint16 in, const EditorModel &editor)
{
    const ParameterInfo &p = ParameterTable::at(n);
    switch (p.kind) {
    case ParamKind::Spare:
        return ValueChange::Why::NotKept;
    case ParamKind::CurvePoint: {
        bool resistance = false;
        const SenderCurves::Input input = curveInput(n, &resistance);
        // A sender set to kNotUsed explains any change to its curve, resistances and values alike.
        // This is checked before the ohms rounding.
        if (editor.value(EditorModel::senderListName(input)) == SenderCurves::kNotUsed)
            return ValueChange::Why::SenderNotUsed;
        // A changed value point of a sender in use has no known cause, so it counts as refused.
        return resistance ? ValueChange::Why::CurveInOhms : ValueChange::Why::Refused;
    }
    case ParamKind::ModuleType:
        return ValueChange::Why::ModuleTypeCode;
    default:
        break;
    }
    // A parameter marked ueOnly explains its change whenever the editor's module model is not 1.
    if (p.ueOnly && editor.moduleModel() != 1)
        return ValueChange::Why::OtherModelOnly;
    // Only a 0 read in for the poles parameter has this reason; any other change to it is refused.
    if (n == kPolesParameter && in == 0)
        return ValueChange::Why::PolesShownAsFour;
    return ValueChange::Why::Refused;
}

} // namespace

QList<ValueChange> ValueChanges::of(const ParameterImage &image, const EditorModel &editor)
{
    QList<ValueChange> changes;
    for (int n = 0; n < ParameterImage::kParameters; ++n) {
        const quint16 in = image.value(n);
        const std::optional<quint16> out = editor.parameterValue(n);
        // The optional compares unequal to any value when empty, so a parameter the editor cannot
        // collect always counts as a change.
        if (out == in)
            continue;
        changes.append({n, in, out, whyChanged(n, in, editor)});
    }
    return changes;
}

QList<ValueChange> ValueChanges::refused(const QList<ValueChange> &changes)
{
    QList<ValueChange> out;
    for (const ValueChange &c : changes)
        if (c.refused())
            out.append(c);
    return out;
}

QString ValueChanges::why(ValueChange::Why why)
{
    switch (why) {
    case ValueChange::Why::Refused:
        return tr("refused by the editor");
    case ValueChange::Why::NotKept:
        return tr("not part of a configuration, which carries 0 here");
    case ValueChange::Why::OtherModelOnly:
        return tr("a setting of the QDX7200U/E only");
    case ValueChange::Why::CurveInOhms:
        return tr("curve resistances are kept in whole ohms");
    case ValueChange::Why::SenderNotUsed:
        return tr("the sender is \"Not used\", so its curve is 0");
    case ValueChange::Why::PolesShownAsFour:
        return tr("0 poles is shown and kept as 4");
    case ValueChange::Why::ModuleTypeCode:
        return tr("the module type is kept as model x 10 + type");
    }
    return {};
}

Message ValueChanges::notTaken(const QList<ValueChange> &refused, bool fromFile)
{
    QString list;
    // With 25 refused values, the first 20 are listed and "and 5 more" closes the list.
    for (qsizetype i = 0; i < refused.size() && i < kMaxListed; ++i) {
        const ValueChange &c = refused[i];
        //: One line of the list of values not taken: %1 parameter number, %2 caption, %3 value
        list += tr("parameter %1, %2: %3").arg(c.parameter).arg(ConfigText::caption(c.parameter)).arg(c.in) + u'\n';
    }
    if (refused.size() > kMaxListed)
        list += tr("and %n more", nullptr, int(refused.size() - kMaxListed)) + u'\n';
    const QString text = fromFile
        ? tr("These values of the file were not taken; their controls keep what they showed before:\n%1")
        : tr("These values of the controller were not taken; their controls keep what they showed before:\n%1");
    // The list's last line break is trimmed so the text does not end on an empty line.
    return {QStringLiteral("values-not-taken"), tr("Warning"), text.arg(list.trimmed()), MsgIcon::Exclamation,
            MsgButtons::Ok};
}

} // namespace qdx
