/*
 * Implements the program's number reading and writing. One scanner takes sign, digits and a single
 * point; the public readers differ only in whether blanks are skipped, whether 0 stands in for no
 * number and whether the whole text must be used. The writers start from QString::number's
 * 15-significant-digit exponent form and lay those digits out again, so no output ever shows an
 * exponent.
 */
#include "core/config/number_text.h"

#include <cmath>
#include <limits>

namespace qdx {

double roundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5)
        return f + 1;
    if (d < 0.5)
        return f;
    // At an exact half, fmod keeps the sign of f, so an odd negative floor gives -1 and rounds up:
    // -2.5 has f = -3 and gives -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1;
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads sign, digits and one decimal point from `text` starting at `pos`,
// skipping blanks when `skipBlanks`. Returns the number of characters consumed
// (0 when no digit was found) and the value.
qsizetype readNumber(QStringView text, qsizetype pos, bool skipBlanks, double &value)
{
    const qsizetype start = pos;
    auto skip = [&] {
        // Skip runs before the sign and before every character, so blanks after the sign or
        // between digits vanish: "- 1 2" reads -12.
        while (skipBlanks && pos < text.size() && isBlank(text[pos]))
            ++pos;
    };
    skip();
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    QString digits;
    bool point = false;
    bool anyDigit = false;
    for (;;) {
        skip();
        if (pos >= text.size())
            break;
        const QChar c = text[pos];
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
            anyDigit = true;
        } else if (c == u'.' && !point) {
            digits.append(c);
            point = true;
        } else {
            break;
        }
        ++pos;
    }
    // A lone sign or point consumes nothing, so "-" and "." report no number rather than a partial
    // read.
    if (!anyDigit) {
        value = 0;
        return 0;
    }
    bool ok = false;
    value = digits.toDouble(&ok); // digits with one point always convert; huge runs give inf
    if (!ok)
        value = std::numeric_limits<double>::infinity();
    if (negative)
        value = -value;
    return pos - start;
}

} // namespace

double leadingNumber(QStringView text)
{
    double value = 0;
    readNumber(text, 0, true, value);
    return value;
}

std::optional<double> leadingNumberIfAny(QStringView text)
{
    double value = 0;
    if (readNumber(text, 0, true, value) == 0)
        return std::nullopt;
    return value;
}

double boundedNumber(QStringView text, double minimum, double maximum)
{
    const double v = leadingNumber(text);
    if (v > maximum)
        return maximum;
    if (v < minimum)
        return minimum;
    return v;
}

QString boundedNumberText(QStringView text, double minimum, double maximum)
{
    return plainDecimal(boundedNumber(text, minimum, maximum));
}

std::optional<double> wholeNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    double value = 0;
    // Blanks are not skipped here, so an inner blank stops the scan before the end and "1 2" gives
    // nothing; a digit run too long for a double gives inf and is refused as well.
    const qsizetype used = readNumber(t, 0, false, value);
    if (used == 0 || used != t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString plainDecimal(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    if (x == 0)
        return QStringLiteral("0");
    // 15 significant digits, then written out without exponent.
    const QString e = QString::number(x, 'e', 14);
    const bool negative = e.startsWith(u'-');
    const QString body = negative ? e.mid(1) : e;
    const qsizetype ePos = body.indexOf(u'e');
    // The mantissa without its point: 12.5 gives "1.25000000000000e+01", digits "125000000000000"
    // and exponent 1; trailing zeros then leave "125", and intDigits 2 places the point to give
    // "12.5".
    QString digits = body.left(1) + body.mid(2, ePos - 2);
    const int exponent = body.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out;
    const int intDigits = exponent + 1;
    // Below 1 the digits follow zeros: 0.05 has exponent -2, intDigits -1, so one zero goes
    // between "0." and "5".
    if (intDigits <= 0) {
        out = QStringLiteral("0.") + QString(-intDigits, u'0') + digits;
    } else if (intDigits >= digits.size()) {
        out = digits + QString(intDigits - digits.size(), u'0');
    } else {
        out = digits.left(intDigits) + u'.' + digits.mid(intDigits);
    }
    return negative ? u'-' + out : out;
}

QString fixedDecimal(double x, int decimals)
{
    // Values of 1e15 or more are left to Qt's fixed formatting, and non-finite ones print as 0
    // there, instead of passing through the digit rounding below.
    if (!std::isfinite(x) || std::fabs(x) >= 1e15)
        return QString::number(std::isfinite(x) ? x : 0.0, 'f', decimals);
    const bool negative = x < 0;
    const QString e = QString::number(std::fabs(x), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    const QString digits = e.left(1) + e.mid(2, ePos - 2); // 15 digits
    const int exponent = e.mid(ePos + 1).toInt();
    // value = 0.d1d2...d15 x 10^(exponent + 1); keep exponent + 1 + decimals digits.
    const int keep = exponent + 1 + decimals;
    qint64 scaled = 0;
    if (keep >= 15) {
        scaled = digits.toLongLong();
        for (int i = 15; i < keep; ++i)
            scaled *= 10;
    } else if (keep >= 0) {
        scaled = keep > 0 ? digits.left(keep).toLongLong() : 0;
        if (digits[keep] >= u'5')
            ++scaled;
    }
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    QString out = QString::number(scaled / unit);
    if (decimals > 0)
        out += u'.' + QStringLiteral("%1").arg(scaled % unit, decimals, 10, QLatin1Char('0'));
    // The sign is dropped when rounding reaches zero: -0.01 with one decimal has keep 0 and
    // digits[0] = '1', so scaled stays 0 and the text is "0.0".
    return negative && scaled != 0 ? u'-' + out : out;
}

} // namespace qdx
