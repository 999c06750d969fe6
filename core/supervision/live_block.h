#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace qdx {

// The 52 live registers of one poll: the reply to Read(address, 3, 0, 52, 109).
// Register n is an unsigned 16-bit number, high byte first, at reply bytes
// 3 + 2n and 4 + 2n. The supervision page and the calibration page read the
// same block with the same meanings.
class LiveBlock
{
public:
    static constexpr int kRegisters = 52;
    static constexpr int kReplySize = 5 + 2 * kRegisters; // 109

    LiveBlock() { m_registers.fill(0); }

    // The block of a reply of exactly 109 bytes; nothing for any other size (the
    // link has checked the count and the check bytes before a reply gets here).
    static std::optional<LiveBlock> fromReply(const QByteArray &reply);
    // A block of given register values (tests, the simulator, recordings).
    static LiveBlock fromRegisters(const std::array<quint16, kRegisters> &registers);

    // Register n (0..51); 0 for any other n.
    quint16 reg(int n) const { return n >= 0 && n < kRegisters ? m_registers[std::size_t(n)] : 0; }
    // The low byte of register n alone.
    quint8 lowByte(int n) const { return quint8(reg(n) & 0xFF); }
    // A counter split in decimal over two registers: high x 10000 + low, in 32 bits.
    quint32 splitCounter(int high) const { return quint32(reg(high)) * 10000u + reg(high + 1); }

    // Register n as the page shows it: a plain integer, or the register divided by
    // 10 or 100 with one or two decimals (276 -> "27.6", 85 -> "0.85", 5 -> "0.5").
    QString integerText(int n) const { return QString::number(reg(n)); }
    QString tenthsText(int n) const { return scaledText(reg(n), 1); }
    QString hundredthsText(int n) const { return scaledText(reg(n), 2); }

    // An unsigned value divided by 10^decimals with exactly that many decimals and
    // at least one digit before the point.
    static QString scaledText(quint32 value, int decimals);

    const std::array<quint16, kRegisters> &registers() const { return m_registers; }

    friend bool operator==(const LiveBlock &a, const LiveBlock &b) { return a.m_registers == b.m_registers; }

private:
    std::array<quint16, kRegisters> m_registers;
};

// The 80 live status bits of one poll: the reply to Read(address, 1, 0, 80, 15).
// Bit k is bit k mod 8 of data byte k div 8, that is of reply byte 3 + k div 8.
class StatusBits
{
public:
    static constexpr int kBits = 80;
    static constexpr int kReplySize = 5 + kBits / 8; // 15

    StatusBits() { m_bytes.fill(0); }

    // The bits of a reply of exactly 15 bytes; nothing for any other size.
    static std::optional<StatusBits> fromReply(const QByteArray &reply);
    // Bits given by number (tests, the simulator).
    static StatusBits fromBits(std::initializer_list<int> setBits);

    // Bit k (0..79); false for any other k.
    bool bit(int k) const
    {
        return k >= 0 && k < kBits && (m_bytes[std::size_t(k / 8)] >> (k % 8)) & 1;
    }
    void setBit(int k, bool on);

    const std::array<quint8, kBits / 8> &bytes() const { return m_bytes; }

    friend bool operator==(const StatusBits &a, const StatusBits &b) { return a.m_bytes == b.m_bytes; }

private:
    std::array<quint8, kBits / 8> m_bytes;
};

} // namespace qdx
