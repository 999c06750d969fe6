#pragma once

#include <QString>

namespace qdx::FieldRules {

// The numeric value of a text as the tool's number fields read it: its leading
// number (blanks are skipped, a sign, digits, one decimal point and an exponent
// are taken), 0 when the text does not start with one. "2.5s" gives 2.5,
// " 75" gives 75, "abc" gives 0.
double leadingNumber(const QString &text);

// The plain decimal form of a number: 60, 2.5, 0.25.
QString plainDecimal(double value);

// The leading number of `text` brought into lo..hi.
double clampedValue(const QString &text, double lo, double hi);

// The text a field shows after normalisation: the plain decimal form of the
// leading number, "hi" above the range and "lo" below it.
QString normalisedText(const QString &text, double lo, double hi);

// The response time-out field: 1 to 60 seconds, decimals allowed.
constexpr double kTimeoutMin = 1;
constexpr double kTimeoutMax = 60;
// The module address field: 1 to 254.
constexpr double kAddressMin = 1;
constexpr double kAddressMax = 254;

} // namespace qdx::FieldRules
