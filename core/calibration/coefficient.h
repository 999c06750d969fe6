#pragma once

#include "core/calibration/calibration_channels.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace qdx {

// Adjust_XISHU: the fourteen coefficients as the controller holds them, signed
// 16-bit (0x0407 is 1031, 0xFF38 is -200).
using CoefficientArray = std::array<qint16, Calibration::kChannels>;

// The coefficients of a reply to Read(address, 3, 136, 15, 35); nothing for a
// reply of any other size.
std::optional<CoefficientArray> coefficientsFromReply(const QByteArray &reply);

// The true value of an entry: its leading number (blanks ignored, a sign, digits
// and one decimal point: "220", "27.6", "220 V"); nothing when the text does not
// start with a number ("", "abc", "-").
std::optional<double> calibrationEntry(const QString &text);

enum class CoefficientOutcome {
    Accepted,      // within the window: to be written
    ZeroMeasured,  // the channel shows 0, nothing to scale
    OutsideMargin, // outside the window, not written
    NotANumber,    // the entry holds no number
    TooLarge,      // the entry makes a product beyond 32 bits
};

struct CoefficientResult
{
    CoefficientOutcome outcome = CoefficientOutcome::NotANumber;
    qint32 value = 0; // the new coefficient, when one was computed
};

// The new coefficient of channel k from the live register it measures on
// (`measured`, as read: volts, amperes or tenths), its coefficient `old` and the
// entry. Gain: nearest(old x t) div nearest(m); tenths gain: nearest(old x t) div
// nearest(m x 10); offset: nearest(old + t - m x 10), where m is the shown value,
// t the entry, nearest rounds halves to even and div truncates toward zero.
// Gains are taken between 700 and 1300, offsets between -200 and 200, both
// ends excluded. A gain channel showing 0 gives ZeroMeasured; an offset channel
// does so only with `zeroTestForOffset` (the Engine group's "Set All"). The entry
// is checked before anything is computed.
CoefficientResult computeCoefficient(int k, quint16 measured, qint16 old, const QString &entry,
                                     bool zeroTestForOffset);

// An entry that is off by a factor of ten: when `entry` gives a coefficient
// outside its window but ten times or a tenth of it gives one inside, that
// value as it would be typed ("241" for "24.1" on the battery, which wants
// tenths of a volt). Nothing otherwise.
std::optional<QString> tenfoldEntry(int k, quint16 measured, qint16 old, const QString &entry,
                                    bool zeroTestForOffset);

} // namespace qdx
