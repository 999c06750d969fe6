#pragma once

#include <QString>

namespace qdx {

// The leading number of a text, as the tool's fields read it: blanks skipped, an
// optional sign, digits with at most one decimal point; 0 when there is none.
double leadingNumber(const QString &text);

// A number in plain decimal form: 7, 12.5, 2500 (no exponent, no trailing zeros).
QString plainDecimal(double value);

// A text rewritten as its leading number in plain decimal form, brought within
// minimum..maximum.
QString boundedNumberText(const QString &text, int minimum, int maximum);

// The response time-out box: its leading number, above 60 becomes "60", below 1
// becomes "1" (so a text with no number becomes "1").
QString normalizedTimeoutText(const QString &text);

// The module address box: its leading number, above 254 becomes 254, below 1
// becomes 1.
QString normalizedAddressText(const QString &text);

} // namespace qdx
