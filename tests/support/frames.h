#pragma once

// The frames tests send and play, built as the link and the controller build
// them: no test writes the header bytes and the check code by hand.

#include "core/link/crc16.h"
#include "core/link/frame.h"

#include <QByteArray>

namespace qdx::test {

// The request frame for a function, start and count or value, check code added.
inline QByteArray requestFrame(quint8 address, quint8 function, quint16 start, quint16 value)
{
    return Request{address, function, start, value}.frame();
}

// The reply to a read (function 3 or 1) carrying `data`: address, function,
// byte count, the data, check code.
inline QByteArray replyFrame(quint8 address, quint8 function, const QByteArray &data)
{
    QByteArray reply;
    reply.append(char(address));
    reply.append(char(function));
    reply.append(char(data.size()));
    reply.append(data);
    Crc16::append(reply);
    return reply;
}

// The refusal of a request: address, function with its high bit set, the
// exception code, check code.
inline QByteArray exceptionFrame(quint8 address, quint8 function, quint8 code)
{
    QByteArray reply;
    reply.append(char(address));
    reply.append(char(function | 0x80));
    reply.append(char(code));
    Crc16::append(reply);
    return reply;
}

} // namespace qdx::test
