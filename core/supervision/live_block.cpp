/*
 * Decodes poll replies into register and bit arrays and formats register values with a fixed
 * number of decimals. Both decoders accept only the exact reply size and skip the three bytes
 * before the data.
 */
#include "core/supervision/live_block.h"

namespace qdx {

std::optional<LiveBlock> LiveBlock::fromReply(const QByteArray &reply)
{
    if (reply.size() != kReplySize)
        return std::nullopt;
    LiveBlock block;
    for (int n = 0; n < kRegisters; ++n)
        block.m_registers[std::size_t(n)] = quint16(quint8(reply[3 + 2 * n]) << 8 | quint8(reply[4 + 2 * n]));
    return block;
}

LiveBlock LiveBlock::fromRegisters(const std::array<quint16, kRegisters> &registers)
{
    LiveBlock block;
    block.m_registers = registers;
    return block;
}

QString LiveBlock::scaledText(quint32 value, int decimals)
{
    if (decimals <= 0)
        return QString::number(value);
    // Example: value 7 with 2 decimals gives divisor 100, so "0" and "07" zero-padded, which makes
    // "0.07".
    quint32 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    return QStringLiteral("%1.%2")
        .arg(value / divisor)
        .arg(value % divisor, decimals, 10, QLatin1Char('0'));
}

std::optional<StatusBits> StatusBits::fromReply(const QByteArray &reply)
{
    if (reply.size() != kReplySize)
        return std::nullopt;
    StatusBits bits;
    for (int i = 0; i < kBits / 8; ++i)
        bits.m_bytes[std::size_t(i)] = quint8(reply[3 + i]);
    return bits;
}

StatusBits StatusBits::fromBits(std::initializer_list<int> setBits)
{
    StatusBits bits;
    for (int k : setBits)
        bits.setBit(k, true);
    return bits;
}

void StatusBits::setBit(int k, bool on)
{
    // Bits outside 0..79 are ignored.
    if (k < 0 || k >= kBits)
        return;
    // Example: k = 13 gives byte 1 and mask 0x20.
    const quint8 mask = quint8(1u << (k % 8));
    quint8 &byte = m_bytes[std::size_t(k / 8)];
    byte = on ? quint8(byte | mask) : quint8(byte & ~mask);
}

} // namespace qdx
