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

namespace {

// A number in plain decimal form: 7, 12.5, 2500 (no exponent, no trailing zeros).
QString fieldDecimal(double value)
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

} // namespace

QString normalizedTimeoutText(const QString &text)
{
    const double v = leadingNumber(text);
    if (v > 60)
        return QStringLiteral("60");
    if (v < 1)
        return QStringLiteral("1");
    return fieldDecimal(v);
}

QString normalizedAddressText(const QString &text)
{
    const double v = leadingNumber(text);
    if (v > 254)
        return QStringLiteral("254");
    if (v < 1)
        return QStringLiteral("1");
    return fieldDecimal(v);
}

} // namespace qdx
