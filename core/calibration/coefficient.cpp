#include "core/calibration/coefficient.h"

#include "core/config/number_text.h"
#include "core/link/frame.h"

#include <cmath>
#include <limits>

namespace qdx {

namespace {

constexpr int kGainLow = 700, kGainHigh = 1300;
constexpr int kOffsetLow = -200, kOffsetHigh = 200;

// nearest(x) as a 32-bit integer, halves to the even neighbour; nothing when x
// is no finite number or its nearest integer lies beyond 32 bits. Entries carry
// few decimals, so x is first taken to millionths: 10 x 0.15 is then the half
// 1.5 that the user typed, not the binary 1.4999... that a double holds.
std::optional<qint32> nearest32(double x)
{
    if (!std::isfinite(x) || std::abs(x) > 4294967296.0)
        return std::nullopt;
    const double snapped = std::round(x * 1e6) / 1e6;
    const double r = roundHalfEven(snapped);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

} // namespace

std::optional<CoefficientArray> coefficientsFromReply(const QByteArray &reply)
{
    if (reply.size() != Calibration::kCoefficientReplySize)
        return std::nullopt;
    CoefficientArray coefficients{};
    for (int k = 0; k < Calibration::kChannels; ++k)
        coefficients[std::size_t(k)] = qint16(replyRegister(reply, k));
    return coefficients;
}

std::optional<double> calibrationEntry(const QString &text)
{
    return leadingNumberIfAny(text);
}

CoefficientResult computeCoefficient(int k, quint16 measured, qint16 old, const QString &entry,
                                     bool zeroTestForOffset)
{
    using O = CoefficientOutcome;
    const std::optional<double> t = calibrationEntry(entry);
    if (!t)
        return {O::NotANumber, 0};
    const CalibrationChannel &channel = Calibration::channel(k);

    if (channel.kind == CalibrationKind::Offset) {
        // Shown m = register / 10, so m x 10 is the register itself.
        const std::optional<qint32> sum = nearest32(double(old) + *t - double(measured));
        if (!sum)
            return {O::TooLarge, 0};
        if (zeroTestForOffset && measured == 0)
            return {O::ZeroMeasured, 0};
        const bool inside = *sum > kOffsetLow && *sum < kOffsetHigh;
        return {inside ? O::Accepted : O::OutsideMargin, *sum};
    }

    // Gain: nearest(m) is the register; tenths gain: nearest(m x 10) is the
    // register too, the entry being in tenths.
    const std::optional<qint32> product = nearest32(double(old) * *t);
    if (!product)
        return {O::TooLarge, 0};
    if (measured == 0)
        return {O::ZeroMeasured, 0};
    const qint32 value = *product / qint32(measured); // truncates toward zero
    const bool inside = value > kGainLow && value < kGainHigh;
    return {inside ? O::Accepted : O::OutsideMargin, value};
}

std::optional<QString> tenfoldEntry(int k, quint16 measured, qint16 old, const QString &entry,
                                    bool zeroTestForOffset)
{
    if (computeCoefficient(k, measured, old, entry, zeroTestForOffset).outcome != CoefficientOutcome::OutsideMargin)
        return std::nullopt;
    const std::optional<double> t = calibrationEntry(entry);
    if (!t)
        return std::nullopt;
    for (const double factor : {10.0, 0.1}) {
        // Ten significant digits drop what the factor adds in binary (24.1 x 10).
        const QString candidate = QString::number(*t * factor, 'g', 10);
        if (computeCoefficient(k, measured, old, candidate, zeroTestForOffset).outcome == CoefficientOutcome::Accepted)
            return candidate;
    }
    return std::nullopt;
}

} // namespace qdx
