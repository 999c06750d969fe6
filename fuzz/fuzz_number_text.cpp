// The number reader and writers from any text and any double: no crash, limits
// kept, and every number written reads back as itself.
#include "fuzz/fuzz_check.h"

#include "core/config/number_text.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace qdx;

namespace {

// Printable ASCII and the blanks the reader skips (blank, tab, CR, LF): texts
// on which trimming and the reader's blank rule agree.
bool plainText(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 32 || u > 126) && u != u'\t' && u != u'\r' && u != u'\n')
            return false;
    }
    return true;
}

bool closeTo(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

void checkNumber(double x)
{
    if (!std::isfinite(x))
        return;
    const double r = roundHalfEven(x);
    FUZZ_CHECK(r == std::floor(r));
    FUZZ_CHECK(std::fabs(r - x) <= 0.5);

    // Fifteen significant digits round the largest doubles up past the largest
    // one; no field, box or file holds numbers of that size.
    if (std::fabs(x) > 1e300)
        return;
    const QString plain = plainDecimal(x);
    FUZZ_CHECK(!plain.contains(u'e') && !plain.contains(u'E'));
    const std::optional<double> back = wholeNumber(plain);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(closeTo(*back, x, 1e-14) || std::fabs(x) < 1e-300);

    if (std::fabs(x) < 1e12) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            const QString fixed = fixedDecimal(x, decimals);
            const std::optional<double> f = wholeNumber(fixed);
            FUZZ_CHECK(f.has_value());
            const qsizetype point = fixed.indexOf(u'.');
            FUZZ_CHECK(decimals == 0 ? point < 0 : fixed.size() - point - 1 == decimals);
            FUZZ_CHECK(std::fabs(*f - x) <= 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::fmax(1.0, std::fabs(x)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const double leading = leadingNumber(text);
    FUZZ_CHECK(!std::isnan(leading));
    const double bounded = boundedNumber(text, -50, 60);
    FUZZ_CHECK(bounded >= -50 && bounded <= 60);
    const std::optional<double> bText = wholeNumber(boundedNumberText(text, 1, 60));
    FUZZ_CHECK(bText && *bText >= 1 && *bText <= 60);

    const std::optional<double> whole = wholeNumber(text);
    if (whole) {
        FUZZ_CHECK(std::isfinite(*whole));
        // A text that is one number reads the same as its leading number.
        if (plainText(text))
            FUZZ_CHECK(leading == *whole);
        checkNumber(*whole);
    }
    checkNumber(leading);

    if (size >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        checkNumber(x);
    }
    return 0;
}
