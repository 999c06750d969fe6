/*
 * Checks the bytes that came back for a Modbus request against what the request calls for, and
 * turns the verdict into one phrase for the user. checkReply first looks for a five-byte exception
 * frame, then compares length, check bytes, slave address and function, and last the fields a read
 * or a single write must carry; replyLengthFor supplies the length when the caller gives none.
 * ReplyTexts holds the translatable phrases, reached through exceptionName and describeReply.
 */
#include "core/link/reply_check.h"

#include "core/link/crc16.h"

#include <QCoreApplication>

namespace qdx {

namespace {

// Exists so that Q_DECLARE_TR_FUNCTIONS gives tr() a translation context; it holds no state.
class ReplyTexts
{
    Q_DECLARE_TR_FUNCTIONS(ReplyTexts)

public:
    // Codes 7, 9, 0 and any above 11 have no name and give an empty string, so describe shows only
    // "exception NN" for them.
    static QString exceptionName(quint8 code)
    {
        switch (code) {
        case 1:
            return tr("illegal function");
        case 2:
            return tr("illegal data address");
        case 3:
            return tr("illegal data value");
        case 4:
            return tr("slave device failure");
        case 5:
            return tr("acknowledge");
        case 6:
            return tr("slave device busy");
        case 8:
            return tr("memory parity error");
        case 10:
            return tr("gateway path unavailable");
        case 11:
            return tr("gateway target device failed to respond");
        default:
            return QString();
        }
    }

    static QString describe(const ReplyCheck &c)
    {
        switch (c.fault) {
        case ReplyFault::None:
            return QString();
        case ReplyFault::Nothing:
            return tr("nothing came back");
        case ReplyFault::Short:
            //: %1 bytes of a %2-byte reply arrived
            return tr("%1 of %2 bytes came back").arg(c.got).arg(c.wanted);
        case ReplyFault::Long:
            return tr("%1 bytes came back instead of %2").arg(c.got).arg(c.wanted);
        case ReplyFault::WrongCheck:
            return tr("a reply with wrong check bytes");
        case ReplyFault::Exception: {
            // Two upper-case hex digits: code 10 gives "0A", code 2 gives "02".
            const QString code = QStringLiteral("%1").arg(c.exceptionCode, 2, 16, QLatin1Char('0')).toUpper();
            const QString name = exceptionName(c.exceptionCode);
            if (isGatewayException(c.exceptionCode)) {
                // The gateway answered; the controller behind it did not.
                return tr("the gateway could not reach the module (exception %1, %2)").arg(code, name);
            }
            return name.isEmpty() ? tr("exception %1").arg(code) : tr("exception %1, %2").arg(code, name);
        }
        case ReplyFault::Foreign:
            return foreign(c);
        }
        return QString();
    }

private:
    // got and wanted hold the differing field's own values; a Foreign verdict without a field
    // falls back to the general phrase.
    static QString foreign(const ReplyCheck &c)
    {
        switch (c.field) {
        case ReplyField::Address:
            return tr("a reply from slave %1, not %2").arg(c.got).arg(c.wanted);
        case ReplyField::Function:
            return tr("a reply to function %1, not %2").arg(c.got).arg(c.wanted);
        case ReplyField::ByteCount:
            return tr("a reply carrying %1 data bytes, not %2").arg(c.got).arg(c.wanted);
        case ReplyField::Register:
            return tr("the echo of register %1, not %2").arg(c.got).arg(c.wanted);
        case ReplyField::Value:
            return tr("an echo of value %1, not %2").arg(c.got).arg(c.wanted);
        case ReplyField::None:
            break;
        }
        return tr("a reply to another request");
    }
};

// Big-endian 16-bit value of bytes at and at + 1; checkReply calls it only on an eight-byte frame,
// at 2 and 4.
quint16 word(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

ReplyCheck foreign(ReplyField field, int got, int wanted)
{
    return {ReplyFault::Foreign, field, got, wanted, 0};
}

bool isRead(quint8 function)
{
    return function >= 1 && function <= 4;
}

} // namespace

int replyLengthFor(const Request &request)
{
    switch (request.function) {
    case ReadCoils:
    case 2: // discrete inputs
        // Address, function, byte count, data and two check bytes: 10 coils need (10 + 7) / 8 = 2
        // data bytes, so 7 bytes in all.
        return 5 + (int(request.countOrValue) + 7) / 8;
    case ReadHoldingRegisters:
    case 4: // input registers
        // Three registers give 5 + 2 * 3 = 11 bytes.
        return 5 + 2 * int(request.countOrValue);
    case WriteSingleCoil:
    case WriteSingleRegister:
        return 8;
    default:
        // With 0 as expected length, any non-empty reply that is not an exception comes out as
        // Long.
        return 0;
    }
}

bool isExceptionReply(const Request &request, const QByteArray &bytes)
{
    // Unlike checkReply, the slave address must match too, so a refusal from another slave does
    // not end the wait.
    return bytes.size() >= kExceptionReplyLength && quint8(bytes[0]) == request.address
           && quint8(bytes[1]) == (request.function | 0x80)
           && Crc16::check(QByteArrayView(bytes).first(kExceptionReplyLength));
}

ReplyCheck checkReply(const Request &request, const QByteArray &bytes, int expectedLength)
{
    const int size = int(bytes.size());
    if (size == 0)
        return {ReplyFault::Nothing, ReplyField::None, 0, expectedLength, 0};

    // A refusal is five bytes whatever the request; one from another slave is
    // still a sound frame, just not ours.
    if (size >= kExceptionReplyLength && quint8(bytes[1]) == (request.function | 0x80)
        && Crc16::check(QByteArrayView(bytes).first(kExceptionReplyLength))) {
        // A sound refusal from another slave is reported as Foreign on the address, not as an
        // exception.
        if (quint8(bytes[0]) != request.address)
            return foreign(ReplyField::Address, quint8(bytes[0]), request.address);
        return {ReplyFault::Exception, ReplyField::None, 0, 0, quint8(bytes[2])};
    }

    // Length is judged before the check bytes, so a cut-off frame reads as Short rather than
    // WrongCheck.
    if (size < expectedLength)
        return {ReplyFault::Short, ReplyField::None, size, expectedLength, 0};
    if (size > expectedLength)
        return {ReplyFault::Long, ReplyField::None, size, expectedLength, 0};
    if (!Crc16::check(bytes))
        return {ReplyFault::WrongCheck, ReplyField::None, 0, 0, 0};

    if (quint8(bytes[0]) != request.address)
        return foreign(ReplyField::Address, quint8(bytes[0]), request.address);
    if (quint8(bytes[1]) != request.function)
        return foreign(ReplyField::Function, quint8(bytes[1]), request.function);

    if (isRead(request.function)) {
        // Address, function, byte count, data, two check bytes.
        const int dataBytes = expectedLength - 5;
        // The size guard matters only when a caller passes an expected length below 5; for three
        // registers (11 bytes) the count byte must be 6.
        if (size < 5 || quint8(bytes[2]) != dataBytes)
            return foreign(ReplyField::ByteCount, size < 5 ? 0 : quint8(bytes[2]), dataBytes);
        return {};
    }
    if (request.function == WriteSingleRegister || request.function == WriteSingleCoil) {
        // Reachable when a caller passes its own length for a write; the echo is always eight
        // bytes.
        if (size != 8)
            return {ReplyFault::Long, ReplyField::None, size, 8, 0};
        if (word(bytes, 2) != request.start)
            return foreign(ReplyField::Register, word(bytes, 2), request.start);
        // Only a register write's value is compared; a coil write's echoed value is left
        // unchecked.
        if (request.function == WriteSingleRegister && word(bytes, 4) != request.countOrValue)
            return foreign(ReplyField::Value, word(bytes, 4), request.countOrValue);
        return {};
    }
    // Other functions pass once length, check bytes, address and function match.
    return {};
}

ReplyCheck checkReply(const Request &request, const QByteArray &bytes)
{
    return checkReply(request, bytes, replyLengthFor(request));
}

QString exceptionName(quint8 code)
{
    return ReplyTexts::exceptionName(code);
}

bool isGatewayException(quint8 code)
{
    return code == 0x0A || code == 0x0B;
}

QString describeReply(const ReplyCheck &check)
{
    return ReplyTexts::describe(check);
}

} // namespace qdx
