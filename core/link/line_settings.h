#pragma once

#include <QString>

namespace qdx {

// The leading number of a text, as the tool's fields read it: blanks skipped, an
// optional sign, digits with at most one decimal point; 0 when there is none.
double leadingNumber(const QString &text);

// The response time-out box: its leading number, above 60 becomes "60", below 1
// becomes "1" (so a text with no number becomes "1").
QString normalizedTimeoutText(const QString &text);

// The module address box: its leading number, above 254 becomes 254, below 1
// becomes 1.
QString normalizedAddressText(const QString &text);

} // namespace qdx
