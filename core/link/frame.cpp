/*
 * Builds and decodes the eight-byte request frames, encodes the count and value fields that go
 * into them, and reads registers and bits out of replies by their offsets.
 */
#include "core/link/frame.h"

#include "core/link/crc16.h"

#include <QStringList>

namespace qdx {

QByteArray Request::frame() const
{
    QByteArray bytes;
    bytes.reserve(8);
    bytes.append(char(address));
    bytes.append(char(function));
    // Start and count go high byte first, then Crc16::append adds the check code: address 1,
    // function 3, start 0x34, count 2 gives 01 03 00 34 00 02 and two check bytes.
    bytes.append(char(start >> 8));
    bytes.append(char(start & 0xFF));
    bytes.append(char(countOrValue >> 8));
    bytes.append(char(countOrValue & 0xFF));
    Crc16::append(bytes);
    return bytes;
}

std::optional<Request> Request::parse(const QByteArray &frame)
{
    if (frame.size() != 8 || !Crc16::check(frame))
        return std::nullopt;
    Request r;
    r.address = quint8(frame[0]);
    r.function = quint8(frame[1]);
    r.start = quint16(quint8(frame[2]) << 8 | quint8(frame[3]));
    r.countOrValue = quint16(quint8(frame[4]) << 8 | quint8(frame[5]));
    return r;
}

QString Request::describe() const
{
    return QStringLiteral("addr=%1 func=%2 start=%3 value=%4")
        .arg(address)
        .arg(function)
        .arg(start)
        .arg(countOrValue);
}

std::optional<quint16> encodeReadCount(qint32 byteCount)
{
    if (byteCount >= 0 && byteCount <= 65535)
        return quint16(byteCount);
    // Negative counts wrap as two's complement: -1 gives 65535, and -32768 gives 32768.
    if (byteCount >= -32768 && byteCount < 0)
        return quint16(65536 + byteCount);
    return std::nullopt;
}

std::optional<quint16> encodeWriteValue(qint32 value)
{
    if (value >= 0 && value <= 65535)
        return quint16(value);
    return std::nullopt;
}

quint16 replyRegister(const QByteArray &reply, int n)
{
    // Bytes 0 to 2 are address, function and byte count, so register 1 is bytes 5 and 6. A
    // negative n, or one past the reply, gives 0.
    const int hi = 3 + 2 * n;
    if (n < 0 || hi + 1 >= reply.size())
        return 0;
    return quint16(quint8(reply[hi]) << 8 | quint8(reply[hi + 1]));
}

bool replyBit(const QByteArray &reply, int k)
{
    // Bit 10 is bit 2 of byte 4, the second data byte.
    const int byte = 3 + k / 8;
    if (k < 0 || byte >= reply.size())
        return false;
    return (quint8(reply[byte]) >> (k % 8)) & 1;
}

QString hexBytes(const QByteArray &bytes)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (char c : bytes)
        parts << QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

} // namespace qdx
