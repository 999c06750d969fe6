/*
 * Holds the 313-byte image and builds it from two read replies, from 154 values or from raw bytes.
 * value and setValue are the only code that reads or writes the two-byte high-then-low parameter
 * pairs; a parameter number outside 0..153 reads 0 and writes nothing.
 */
#include "core/config/parameter_image.h"

#include <algorithm>

namespace qdx {

ParameterImage::ParameterImage()
    : m_bytes(kSize, '\0')
{}

ParameterImage ParameterImage::combine(const QByteArray &first205, const QByteArray &second113)
{
    ParameterImage image;
    char *out = image.m_bytes.data();
    const qsizetype firstCount = std::min<qsizetype>(first205.size(), kFirstReplySize);
    std::copy_n(first205.constData(), firstCount, out);
    // The second reply's data bytes 3..110 land at 203..310, over the first
    // reply's check bytes 203 and 204.
    for (int i = 3; i <= 110 && i < second113.size(); ++i)
        out[200 + i] = second113.at(i);
    // Whatever the second reply did not supply of 203..204 must not keep the
    // first reply's check bytes.
    for (int i = std::max<int>(3, int(second113.size())); i <= 4; ++i)
        out[200 + i] = '\0';
    return image;
}

ParameterImage ParameterImage::fromValues(const std::array<quint16, kParameters> &values)
{
    ParameterImage image;
    for (int n = 0; n < kParameters; ++n)
        image.setValue(n, values[n]);
    return image;
}

ParameterImage ParameterImage::fromBytes(const QByteArray &bytes)
{
    ParameterImage image;
    // Any other size, even a lone 205-byte first reply, leaves the all-zero image from the
    // constructor.
    if (bytes.size() == kSize)
        image.m_bytes = bytes;
    return image;
}

quint16 ParameterImage::value(int n) const
{
    if (n < 0 || n >= kParameters)
        return 0;
    // Parameter 99 sits at bytes 201 and 202, so kModuleTypeByte is its low byte.
    return quint16(quint8(m_bytes.at(3 + 2 * n)) * 256 + quint8(m_bytes.at(4 + 2 * n)));
}

void ParameterImage::setValue(int n, quint16 value)
{
    if (n < 0 || n >= kParameters)
        return;
    // High byte first: 300 stores 1 at byte 3 + 2n and 44 at byte 4 + 2n.
    m_bytes[3 + 2 * n] = char(value / 256);
    m_bytes[4 + 2 * n] = char(value % 256);
}

std::array<quint16, ParameterImage::kParameters> ParameterImage::values() const
{
    std::array<quint16, kParameters> v{};
    for (int n = 0; n < kParameters; ++n)
        v[n] = value(n);
    return v;
}

} // namespace qdx
