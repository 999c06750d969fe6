/*
 * Turns Modbus request and reply frames into one-line texts for the traffic log and classifies
 * exchanges the link did not accept. word reads big-endian fields. checkBytesGood and
 * expectedCheckBytes test or compute the trailing CRC, and isExceptionReply recognises a five-byte
 * exception reply to a given request. replyLength, judge and describeReply all build on these
 * helpers, so changing one shifts how all three read the same bytes.
 */
#include "core/traffic/traffic_decoder.h"

#include "core/link/crc16.h"
#include "core/link/frame.h"

#include <QStringList>

namespace qdx {

namespace {

const QString kSep = QStringLiteral(" · ");
// Values listed on a line before it is cut short.
constexpr int kListedValues = 8;

quint16 word(const QByteArray &bytes, int at)
{
    // Fields are big-endian: bytes 0x00 0x34 give 52; the caller must make sure at + 1 is inside
    // the array.
    return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

bool checkBytesGood(const QByteArray &frame)
{
    // With fewer than three bytes nothing would precede the two check bytes.
    if (frame.size() < 3)
        return false;
    const quint16 code = Crc16::of(QByteArrayView(frame).first(frame.size() - 2));
    // The CRC goes on the wire low byte first: a code of 0xDF45 must end the frame with 45 DF.
    return quint8(frame[frame.size() - 2]) == (code & 0xFF) && quint8(frame[frame.size() - 1]) == code >> 8;
}

// The check bytes a frame should end with, as they go on the wire.
QString expectedCheckBytes(const QByteArray &frame)
{
    // Needs at least two bytes; callers pass an eight-byte request or a reply of at least four
    // bytes.
    const quint16 code = Crc16::of(QByteArrayView(frame).first(frame.size() - 2));
    QByteArray bytes;
    bytes.append(char(code & 0xFF)).append(char(code >> 8));
    return hexBytes(bytes);
}

bool isExceptionReply(const QByteArray &request, const QByteArray &reply)
{
    // An exception reply echoes the address and the function with its top bit set (function 3
    // comes back as 0x83), then one code byte. Only its first five bytes are checked, so trailing
    // bytes do not hide it.
    return request.size() >= 2 && reply.size() >= 5 && reply[0] == request[0]
           && quint8(reply[1]) == (quint8(request[1]) | 0x80) && checkBytesGood(reply.first(5));
}

QString hexWord(quint16 value)
{
    // Width 4, base 16, zero-padded, upper case: 5 gives "0005", 0xFF00 gives "FF00".
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

bool isRead(quint8 function)
{
    return function >= 1 && function <= 4;
}

QString listed(const QStringList &values)
{
    // Ten values show the first eight followed by ", …"; eight or fewer are listed whole.
    if (values.size() <= kListedValues)
        return values.join(QStringLiteral(", "));
    return values.first(kListedValues).join(QStringLiteral(", ")) + QStringLiteral(", …");
}

} // namespace

int TrafficDecoder::replyLength(const QByteArray &request)
{
    // Only eight-byte frames count as requests: address, function, two big-endian words, two check
    // bytes.
    if (request.size() != 8)
        return 0;
    // For reads the second word is the quantity; writes echo eight bytes whatever it holds.
    const quint16 count = word(request, 4);
    switch (quint8(request[1])) {
    case 1:
    case 2: return bitReplyLength(count);
    case 3:
    case 4: return registerReplyLength(count);
    case 5:
    case 6: return 8;
    default: return 0;
    }
}

ExchangeOutcome TrafficDecoder::judge(const QByteArray &request, const QByteArray &reply, bool timedOut)
{
    // Order matters. No request means nothing went out. An empty reply is a time-out only when the
    // timer ended the wait. An exception reply is tested before the length, because it is shorter
    // than a data reply.
    if (request.isEmpty())
        return ExchangeOutcome::NotSent;
    if (reply.isEmpty())
        return timedOut ? ExchangeOutcome::TimedOut : ExchangeOutcome::NotSent;
    if (isExceptionReply(request, reply))
        return ExchangeOutcome::Exception;
    const int expected = replyLength(request);
    // For an unknown function expected is 0, and any length goes on to the check-byte test.
    if (expected > 0 && reply.size() != expected)
        return ExchangeOutcome::WrongLength;
    if (!checkBytesGood(reply))
        return ExchangeOutcome::WrongCheck;
    // Right length and sound check bytes, yet the link did not accept it, so it answered some
    // other request.
    return ExchangeOutcome::Foreign;
}

QString TrafficDecoder::exceptionName(quint8 code)
{
    switch (code) {
    case 1: return tr("illegal function");
    case 2: return tr("illegal data address");
    case 3: return tr("illegal data value");
    case 4: return tr("server device failure");
    case 5: return tr("acknowledge");
    case 6: return tr("server device busy");
    case 8: return tr("memory parity error");
    case 10: return tr("gateway path unavailable");
    case 11: return tr("gateway target device failed to respond");
    default: return tr("unknown exception");
    }
}

QString TrafficDecoder::describeRequest(const QByteArray &frame)
{
    if (frame.size() != 8)
        return tr("%1 bytes, not a request frame").arg(frame.size());
    const int function = quint8(frame[1]);
    const quint16 start = word(frame, 2), value = word(frame, 4);
    QString what;
    const auto range = [&](const QString &name) {
        // The quantity is clamped to at least 1 for the end: start 10 with 3 gives "10–12 (3)",
        // and with 0 gives "10–10 (0)".
        return name.arg(start).arg(start + qMax<int>(value, 1) - 1).arg(value);
    };
    switch (function) {
    case 1: what = range(tr("read coils %1–%2 (%3)")); break;
    case 2: what = range(tr("read inputs %1–%2 (%3)")); break;
    case 3: what = range(tr("read holding registers %1–%2 (%3)")); break;
    case 4: what = range(tr("read input registers %1–%2 (%3)")); break;
    case 5:
        what = tr("write coil %1, value %2").arg(start).arg(hexWord(value));
        break;
    case 6: what = tr("write register %1 = %2").arg(start).arg(value); break;
    default: what = tr("function %1").arg(function); break;
    }
    QString line = tr("slave %1").arg(int(quint8(frame[0]))) + kSep + what;
    // Wrong check bytes are reported with the pair that would be right; correct ones add nothing.
    if (!checkBytesGood(frame))
        line += kSep + tr("wrong check bytes (%1 expected)").arg(expectedCheckBytes(frame));
    return line;
}

QString TrafficDecoder::describeReply(const QByteArray &request, const QByteArray &reply)
{
    if (reply.isEmpty())
        return tr("nothing");
    if (isExceptionReply(request, reply)) {
        const quint8 code = quint8(reply[2]);
        QString line = tr("slave %1").arg(int(quint8(reply[0]))) + kSep
                       + tr("exception %1, %2").arg(hexWord(code).right(2)).arg(exceptionName(code));
        // Bytes after the five-byte exception are counted, not decoded.
        if (reply.size() > 5)
            line += kSep + tr("%1 more bytes after it").arg(reply.size() - 5);
        return line;
    }
    const int expected = replyLength(request);
    // Length is tested before the check bytes, so a short reply only says how many of the expected
    // bytes came.
    if (expected > 0 && reply.size() < expected)
        return tr("%1 of %2 bytes").arg(reply.size()).arg(expected);
    if (expected > 0 && reply.size() > expected)
        return tr("%1 bytes, %2 expected").arg(reply.size()).arg(expected);
    // Below four bytes there is no data to compute check bytes from, so "-" stands in the text.
    if (reply.size() < 4 || !checkBytesGood(reply))
        return tr("wrong check bytes (%1 expected)").arg(reply.size() < 4 ? QStringLiteral("-") : expectedCheckBytes(reply));

    const int function = quint8(reply[1]);
    QString line = tr("slave %1").arg(int(quint8(reply[0])));
    // Without an eight-byte request there is nothing to compare the reply to, so only its function
    // is named.
    if (request.size() != 8) {
        line += kSep + tr("function %1").arg(function);
    } else if (reply[0] != request[0] || reply[1] != request[1]) {
        line += kSep + tr("a reply to another request (slave %1, function %2)").arg(int(quint8(reply[0]))).arg(function);
    } else if (isRead(function)) {
        const int count = quint8(reply[2]);
        // The byte count must equal the bytes between the three-byte header and the two check
        // bytes.
        if (count != reply.size() - 5) {
            line += kSep + tr("byte count %1 for %2 data bytes").arg(count).arg(reply.size() - 5);
        } else if (function <= 2) {
            const int bits = word(request, 4);
            QStringList set;
            // Bit k lies in data byte k/8 at position k%8, least significant first: start 10, 3
            // bits and data byte 0x05 give "set: 10, 12".
            for (int k = 0; k < bits && k < 8 * count; ++k)
                if (quint8(reply[3 + k / 8]) >> (k % 8) & 1)
                    set << QString::number(word(request, 2) + k);
            line += kSep + (bits == 1 ? tr("1 bit") : tr("%1 bits").arg(bits)) + kSep
                    + (set.isEmpty() ? tr("none set") : tr("set: %1").arg(listed(set)));
        } else {
            // Registers come from the byte count at two bytes each, so an odd count drops its last
            // byte.
            const int registers = count / 2;
            QStringList values;
            for (int n = 0; n < registers; ++n)
                values << QString::number(word(reply, 3 + 2 * n));
            line += kSep + (registers == 1 ? tr("1 register") : tr("%1 registers").arg(registers)) + QStringLiteral(": ") + listed(values);
        }
    } else if (function == 5 || function == 6) {
        const quint16 reg = word(reply, 2), value = word(reply, 4);
        const quint16 wantReg = word(request, 2), wantValue = word(request, 4);
        // A coil write is judged by its address only; a register write must echo both address and
        // value.
        if (reg != wantReg || (function == 6 && value != wantValue))
            line += kSep + tr("the echo of %1 = %2, not %3 = %4").arg(reg).arg(value).arg(wantReg).arg(wantValue);
        else if (function == 5)
            line += kSep + tr("echo: coil %1, value %2").arg(reg).arg(hexWord(value));
        else
            line += kSep + tr("echo: register %1 = %2").arg(reg).arg(value);
    } else {
        line += kSep + tr("function %1").arg(function);
    }
    return line + kSep + tr("check OK");
}

} // namespace qdx
