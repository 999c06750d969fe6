/*
 * Converts between a slider's integer position and the text shown or typed for it, driven by the
 * slider's CaptionFormat. scale() gives positions per displayed unit, and unit() gives the suffix.
 * text() renders a position, and parse() turns typed text back into a position within given
 * limits. parse() returns either a position or a translated message naming the allowed range, so a
 * caller shows the message whenever the position is empty.
 */
#include "typed_value.h" // beside it, so that lupdate sees the class

#include "core/editor/editor_model.h"

#include <QRegularExpression>

namespace qdx {

int TypedValue::scale(CaptionFormat format)
{
    switch (format) {
    case CaptionFormat::TenthSeconds:
    case CaptionFormat::InputDelay:
    case CaptionFormat::TenthVolts:
    case CaptionFormat::TenthHertz:
    case CaptionFormat::CrankFrequency:
        // These formats hold tenths: position 15 shows as 1.5.
        return 10;
    default:
        return 1;
    }
}

QString TypedValue::unit(CaptionFormat format)
{
    switch (format) {
    case CaptionFormat::Plain:
        return {};
    case CaptionFormat::Seconds:
    case CaptionFormat::TenthSeconds:
    case CaptionFormat::InputDelay:
        return QStringLiteral("s");
    case CaptionFormat::Volts:
    case CaptionFormat::TenthVolts:
        return QStringLiteral("V");
    case CaptionFormat::TenthHertz:
    case CaptionFormat::CrankFrequency:
        return QStringLiteral("Hz");
    case CaptionFormat::Rpm:
    case CaptionFormat::PickupSpeed:
        return QStringLiteral("RPM");
    case CaptionFormat::Percent:
    case CaptionFormat::Overcurrent:
        return QStringLiteral("%");
    case CaptionFormat::Temperature:
        return QStringLiteral("°C");
    case CaptionFormat::Pressure:
    case CaptionFormat::CrankPressure:
        return QStringLiteral("kPa");
    }
    return {};
}

QString TypedValue::text(CaptionFormat format, int position)
{
    if (scale(format) == 1)
        return QString::number(position);
    // The sign is written separately so that -5 gives "-0.5"; a / 10 alone would lose the minus.
    const int a = position < 0 ? -position : position;
    return QStringLiteral("%1%2.%3").arg(position < 0 ? QStringLiteral("-") : QString()).arg(a / 10).arg(a % 10);
}

TypedValue::Result TypedValue::parse(CaptionFormat format, int minimum, int maximum, const QString &typed)
{
    const QString u = unit(format);
    // Both limits pass through text(), so a tenths slider from 0 to 300 reads "0.0 to 30.0".
    const QString range = u.isEmpty() ? tr("%1 to %2").arg(text(format, minimum), text(format, maximum))
                                      : tr("%1 to %2 %3").arg(text(format, minimum), text(format, maximum), u);
    QString t = typed.trimmed();
    // The unit may follow the number; °C also as plain C.
    for (const QString &suffix : {u, u == QStringLiteral("°C") ? QStringLiteral("C") : QString()}) {
        if (!suffix.isEmpty() && t.endsWith(suffix, Qt::CaseInsensitive)) {
            t.chop(suffix.size());
            t = t.trimmed();
            break;
        }
    }
    // The sign is optional, with at most 9 integer digits, so times 10 still fits in qint64.
    // Either "." or "," separates a possibly empty fraction, as in "1.".
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d{1,9})(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch m = number.match(t);
    // Text that held only a unit also ends here, because the stripped rest does not match.
    if (typed.trimmed().isEmpty() || !m.hasMatch())
        return {std::nullopt, tr("\"%1\" is no number. Type a value from %2.").arg(typed.trimmed(), range)};

    const int s = scale(format);
    const QString fraction = m.captured(3);
    // Digits past the slider's steps must be zeros: 1.50 is 1.5, 1.55 is no position.
    const int kept = s == 10 ? 1 : 0;
    for (int i = kept; i < fraction.size(); ++i)
        if (fraction.at(i) != QLatin1Char('0'))
            return {std::nullopt, s == 10 ? tr("%1 goes in steps of 0.1. Type a value from %2.").arg(typed.trimmed(), range)
                                          : tr("%1 goes in whole steps. Type a value from %2.").arg(typed.trimmed(), range)};
    // For "-1.5" with scale 10: 1*10 = 10, plus digit 5 gives 15, then the sign gives -15.
    qint64 position = m.captured(2).toLongLong() * s;
    if (s == 10 && !fraction.isEmpty())
        position += fraction.at(0).digitValue();
    if (m.captured(1) == QLatin1String("-"))
        position = -position;
    // Checked on the 64-bit value before narrowing, so a nine-digit entry cannot wrap into range.
    if (position < minimum || position > maximum)
        return {std::nullopt, tr("%1 lies outside %2.").arg(typed.trimmed(), range)};
    return {int(position), QString()};
}

TypedValue::Result TypedValue::parse(const EditorModel &editor, const QString &slider, const QString &text)
{
    // Uses the slider's current limits from the model, so limits the model has changed since are
    // honoured.
    return parse(EditorModel::captionFormat(slider), editor.minimum(slider), editor.maximum(slider), text);
}

} // namespace qdx
