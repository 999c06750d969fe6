#include "core/link/line_settings.h"

#include <cmath>

namespace qdx {

double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    bool point = false;
    while (i < n) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString plainDecimal(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'f', 6);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString boundedNumberText(const QString &text, int minimum, int maximum)
{
    const double v = leadingNumber(text);
    if (v > maximum)
        return QString::number(maximum);
    if (v < minimum)
        return QString::number(minimum);
    return plainDecimal(v);
}

QString normalizedTimeoutText(const QString &text)
{
    return boundedNumberText(text, 1, 60);
}

QString normalizedAddressText(const QString &text)
{
    return boundedNumberText(text, 1, 254);
}

} // namespace qdx
