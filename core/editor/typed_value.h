#pragma once

#include "core/editor/value_caption.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace qdx {

class EditorModel;

// A slider's value typed as a number rather than dragged: in the unit its value
// caption shows ("1.5" for 1.5s, "98" for 98°C/208°F, "120" for the overcurrent
// percentage), held to the slider's own limits and steps, so that typing can
// set exactly the positions the scroll bar can.
class TypedValue
{
    Q_DECLARE_TR_FUNCTIONS(TypedValue)

public:
    struct Result
    {
        std::optional<int> position; // the slider position the text stands for
        QString problem;             // why it is refused, when it is
    };

    // The number the field starts with: the slider's position in its unit.
    static QString text(CaptionFormat format, int position);
    // The unit the number is typed in: "s", "V", "Hz", "RPM", "%", "°C", "kPa";
    // empty for a plain number.
    static QString unit(CaptionFormat format);
    // Positions per unit: 10 for the captions in tenths, else 1.
    static int scale(CaptionFormat format);

    // The position that `text` stands for on a slider of `format` from
    // `minimum` to `maximum`. A number with its unit after it is taken
    // ("15s", "98 °C"); a comma may stand for the decimal point.
    static Result parse(CaptionFormat format, int minimum, int maximum, const QString &text);
    // The same for slider `slider` of `editor`, with its present limits.
    static Result parse(const EditorModel &editor, const QString &slider, const QString &text);
};

} // namespace qdx
