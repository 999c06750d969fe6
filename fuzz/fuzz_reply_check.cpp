// The link's reply check from any request and any bytes: no crash, no read
// past the bytes, and a verdict that holds up. The input is the request's six
// header bytes, the length the caller waits for, then the bytes that came back.
// Properties:
//  - an accepted reply has the expected length, good check bytes and the
//    request's slave and function; an exception verdict is exactly a
//    well-formed exception reply; a phrase is given exactly for a failure;
//  - the reply a sound controller makes for the request (an echo for a write,
//    a reply built from the input's bytes for a read) is accepted, and the same
//    reply with any one byte changed is not.
#include "fuzz/fuzz_check.h"

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "core/link/reply_check.h"

#include <cstdint>

using namespace qdx;

namespace {

// The reply a sound controller sends to `request`, its data bytes taken from
// `data`; empty when the request has no such reply.
QByteArray soundReply(const Request &request, const QByteArray &data)
{
    const int length = replyLengthFor(request);
    if (length < 5 || length > 255)
        return {};
    if (request.function == WriteSingleCoil || request.function == WriteSingleRegister)
        return request.frame();
    QByteArray reply;
    reply.append(char(request.address));
    reply.append(char(request.function));
    reply.append(char(length - 5));
    for (int i = 0; i < length - 5; ++i)
        reply.append(data.isEmpty() ? char(i) : data[i % data.size()]);
    Crc16::append(reply);
    return reply;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    if (size < 7)
        return 0;
    Request request;
    request.address = data[0];
    request.function = data[1];
    request.start = quint16(data[2] << 8 | data[3]);
    request.countOrValue = quint16(data[4] << 8 | data[5]);
    const int expected = data[6];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 7), qsizetype(size - 7));

    const ReplyCheck check = checkReply(request, bytes, expected);
    FUZZ_CHECK(describeReply(check).isEmpty() == check.ok());
    FUZZ_CHECK((check.fault == ReplyFault::Exception) == isExceptionReply(request, bytes));
    if (check.ok()) {
        FUZZ_CHECK(bytes.size() == expected);
        FUZZ_CHECK(Crc16::check(bytes));
        FUZZ_CHECK(quint8(bytes[0]) == request.address);
        FUZZ_CHECK(quint8(bytes[1]) == request.function);
    }
    if (check.fault == ReplyFault::Short)
        FUZZ_CHECK(check.got == bytes.size() && check.got < check.wanted);

    const QByteArray sound = soundReply(request, bytes);
    if (!sound.isEmpty()) {
        FUZZ_CHECK(checkReply(request, sound).ok());
        // A check code of sixteen bits catches every change of one byte.
        const int at = expected % int(sound.size());
        QByteArray changed = sound;
        changed[at] = char(changed[at] ^ (bytes.isEmpty() ? 0x01 : (quint8(bytes[0]) | 0x01)));
        FUZZ_CHECK(!checkReply(request, changed).ok());
    }
    return 0;
}
