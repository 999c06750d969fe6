#pragma once

#include "core/link/frame.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace qdx {

// A refusal's length: slave, function | 0x80, code, check bytes.
constexpr int kExceptionReplyLength = 5;

// What was wrong with the bytes that came back for a request.
enum class ReplyFault : quint8 {
    None,       // they answer the request
    Nothing,    // no byte at all
    Short,      // fewer bytes than the reply needs
    Long,       // more bytes than the reply needs
    WrongCheck, // the reply's length, but its check bytes do not match
    Exception,  // the controller refused the request (function | 0x80, a code)
    Foreign,    // a sound frame that answers some other request
};

// Which field of a sound frame shows that it answers another request.
enum class ReplyField : quint8 { None, Address, Function, ByteCount, Register, Value };

// The verdict on one reply: whether it answers the request and, if not, what
// came back instead. `got` and `wanted` hold the numbers that tell the story:
// bytes received and expected for Short and Long, the field's values for Foreign.
struct ReplyCheck
{
    ReplyFault fault = ReplyFault::None;
    ReplyField field = ReplyField::None;
    int got = 0;
    int wanted = 0;
    quint8 exceptionCode = 0;

    bool ok() const { return fault == ReplyFault::None; }
    bool operator==(const ReplyCheck &) const = default;
};

// The length of the reply that a controller sends to `request`: a register
// read carries two bytes a register, a bit read one byte per eight bits, a
// single write is echoed in eight bytes. 0 for functions the tool does not know.
int replyLengthFor(const Request &request);

// Does `bytes`, everything that came back after `request` was sent, answer it?
// A reply must be exactly `expectedLength` bytes long, carry good check bytes,
// the request's slave address and function code, and then:
//  - for a read (functions 1 to 4), the byte count expectedLength - 5;
//  - for a single register write (6), the echo of the register and the value;
//  - for a single coil write (5), the echo of the coil (controllers differ in
//    how they echo the value, so it is not compared).
// A well-formed exception reply (slave, function | 0x80, code, check bytes) is
// recognised from its first five bytes, whatever follows them.
ReplyCheck checkReply(const Request &request, const QByteArray &bytes, int expectedLength);
// The same, with the length the request itself calls for.
ReplyCheck checkReply(const Request &request, const QByteArray &bytes);

// True when `bytes` begins with a well-formed exception reply to `request`;
// the wait for a reply ends there, as no other answer will follow.
bool isExceptionReply(const Request &request, const QByteArray &bytes);

// The standard name of an exception code: 2 gives "illegal data address".
QString exceptionName(quint8 code);
// Codes 0A (path unavailable) and 0B (target failed to respond) come from a
// gateway that could not reach the module behind it, not from the module.
bool isGatewayException(quint8 code);

// One phrase for the user on what came back: "nothing", "3 of 7 bytes",
// "exception 02, illegal data address", "a reply to another request (function
// 1, not 3)". Empty for a good reply.
QString describeReply(const ReplyCheck &check);

} // namespace qdx
