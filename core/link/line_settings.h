#pragma once

#include "core/config/number_text.h"

#include <QString>

namespace qdx {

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
