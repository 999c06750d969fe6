// The simulated controller from any request frames: no crash, and every reply
// it sends is a well-formed frame of the slave that was asked. The input is a
// sequence of frames, each a length byte and that many bytes; when the length
// byte's top bit is set the frame gets its correct check bytes, so that the
// fuzzer reaches the register map and the engine behind it. Between frames the
// engine runs for a while on whatever configuration the writes left.
#include "fuzz/fuzz_check.h"

#include "core/link/crc16.h"
#include "sim/lib/controller.h"

#include <cstdint>

using namespace qdx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    if (size < 2)
        return 0;
    sim::Options options;
    options.model = data[0] & 1;
    options.autoStart = (data[0] & 2) != 0;
    options.address = quint8(qMax(1, int(data[1])));
    sim::Controller controller(options);
    controller.setEngineRunning(false);

    size_t pos = 2;
    int frames = 0;
    while (pos < size && frames < 64) {
        const bool withCrc = (data[pos] & 0x80) != 0;
        const size_t length = data[pos] & 0x3F;
        const bool step = (data[pos] & 0x40) != 0;
        ++pos;
        if (length > size - pos)
            break;
        QByteArray frame(reinterpret_cast<const char *>(data + pos), qsizetype(length));
        pos += length;
        ++frames;
        if (withCrc) {
            const quint16 crc = Crc16::of(frame);
            frame.append(char(crc & 0xFF));
            frame.append(char(crc >> 8));
        }

        const QByteArray reply = controller.respond(frame);
        if (!reply.isEmpty()) {
            FUZZ_CHECK(reply.size() >= 5);
            FUZZ_CHECK(reply.size() <= 5 + 2 * sim::Controller::kReadableRegisters);
            FUZZ_CHECK(Crc16::check(reply));
            FUZZ_CHECK(reply[0] == frame[0]);
            FUZZ_CHECK(quint8(reply[1]) == quint8(frame[1]) || quint8(reply[1]) == (quint8(frame[1]) | 0x80));
        }
        if (step)
            controller.advance(1000);
    }
    return 0;
}
