#pragma once

#include <QString>

#include <optional>

namespace qdx {

// Numbers read from text and written as text: the one reader of every field,
// box and file of the program.

// Rounds to the nearest integer; a value exactly halfway goes to the even
// neighbour (2.5 -> 2, 3.5 -> 4, 214.5 -> 214).
double roundHalfEven(double x);

// The leading number of a text, as every field, box and file reads it: blanks
// anywhere are ignored, then an optional sign, digits and at most one decimal
// point are taken up to the first other character; there is no exponent. A text
// without a number reads 0 ("007" -> 7, " 1 2" -> 12, " 12.50x" -> 12.5,
// "1e3" -> 1, "abc" -> 0, "" -> 0).
double leadingNumber(QStringView text);
// The same leading number, or nothing when the text does not start with one
// ("220 V" -> 220, "abc", "-" and "" -> nothing). Where 0 and "no number" must
// be told apart.
std::optional<double> leadingNumberIfAny(QStringView text);

// The leading number brought within minimum..maximum.
double boundedNumber(QStringView text, double minimum, double maximum);
// A field rewritten as its number within limits, in plain decimal form
// ("75" in 1..60 -> "60", "2.50" -> "2.5", "abc" -> "1").
QString boundedNumberText(QStringView text, double minimum, double maximum);

// The whole text (blanks around it ignored) as a decimal number, or nothing when
// it is not one ("2.5" -> 2.5, "12abc" and "" -> nothing).
std::optional<double> wholeNumber(QStringView text);

// Plain decimal form: no exponent, no trailing zeros after the point, at most 15
// significant digits (7 -> "7", 12.5 -> "12.5", -3 -> "-3", 1e20 ->
// "100000000000000000000").
QString plainDecimal(double x);

// x with exactly `decimals` digits after the point, halves rounded away from
// zero on the value's 15-digit decimal form ("##0.0": 14.935 -> "14.9",
// 13.05 -> "13.1", 0 -> "0.0").
QString fixedDecimal(double x, int decimals);

} // namespace qdx
