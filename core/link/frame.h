#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace qdx {

// Function codes the controller speaks.
enum FunctionCode : quint8 {
    ReadCoils = 1,
    ReadHoldingRegisters = 3,
    WriteSingleCoil = 5,
    WriteSingleRegister = 6,
};

// The six header bytes of every request: address, function, start, count or value.
struct Request
{
    quint8 address = 0;
    quint8 function = 0;
    quint16 start = 0;
    quint16 countOrValue = 0;

    // The eight bytes on the wire: the header, then the check code low byte first.
    QByteArray frame() const;
    // Decodes an eight-byte frame; nothing when the length or the check code is wrong.
    static std::optional<Request> parse(const QByteArray &frame);
    QString describe() const;
};

// Encoding of a transaction's count field (Byte_Count) into bytes 4 and 5.
// Reads take 0..65535 and, as 16-bit two's complement, -32768..-1; writes take
// 0..65535 only. Anything else cannot be sent.
std::optional<quint16> encodeReadCount(qint32 byteCount);
std::optional<quint16> encodeWriteValue(qint32 value);

// The 16-bit register n of a function-3 reply (high byte first, from byte 3).
quint16 replyRegister(const QByteArray &reply, int n);
// Bit k of a function-1 reply (bit k mod 8 of data byte k div 8).
bool replyBit(const QByteArray &reply, int k);

// Lengths of the replies the tool waits for.
constexpr int registerReplyLength(int registers) { return 5 + 2 * registers; }
constexpr int bitReplyLength(int bits) { return 5 + (bits + 7) / 8; }

// Hex dump "01 03 00 34" of a byte array.
QString hexBytes(const QByteArray &bytes);

} // namespace qdx
