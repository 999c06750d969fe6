/*
 * Turns the text of a number field into a value and back: the leading number is picked out by
 * hand, clamped to the field's range and written in its shortest form.
 */
#include "core/access/field_rules.h"

#include <cmath>

namespace qdx::FieldRules {

double leadingNumber(const QString &text)
{
    QString number;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number.append(text[i++]);
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(c);
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number.append(c);
            point = true;
        } else {
            break;
        }
    }
    // A sign or point without digits, as in "+" or ".", gives 0.
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // Scanning goes ahead with j, so in "2e" or "2e+" the letters are dropped and the value
        // stays 2.
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent.append(text[j++]);
        const qsizetype firstDigit = j;
        while (j < text.size() && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9'))
            exponent.append(text[j++]);
        if (j > firstDigit)
            number.append(exponent);
    }
    bool ok = false;
    // An exponent too large, as in "1e999", either fails or gives infinity, and both give 0.
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString plainDecimal(double value)
{
    // Also catches -0, which compares equal to 0, so "-0" is never shown.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

double clampedValue(const QString &text, double lo, double hi)
{
    const double value = leadingNumber(text);
    // leadingNumber is always finite, so one of these three results holds: with 1 to 60, "75"
    // gives 60 and "0.5" gives 1.
    if (value > hi)
        return hi;
    if (value < lo)
        return lo;
    return value;
}

QString normalisedText(const QString &text, double lo, double hi)
{
    return plainDecimal(clampedValue(text, lo, hi));
}

} // namespace qdx::FieldRules
