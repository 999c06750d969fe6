/*
 * Turns the link's requests into Modbus TCP frames and turns the returned stream back into
 * serial-form replies. request() stamps each frame with the next transaction id and marks that id
 * as awaited. feed() then sorts incoming bytes in steps: it gathers a 7-byte header, then sends
 * that reply's body either to `reply`, when the id matches the awaited request, or to `stale`.
 * When the awaited body is complete, it appends check bytes so the link sees a serial frame. A
 * header that cannot be valid switches to lost mode, where every later byte is passed through
 * unsorted until reset().
 */
#include "core/link/modbus_tcp_framer.h"

#include "core/link/crc16.h"

namespace qdx {

namespace {

void appendWord(QByteArray &bytes, quint16 v)
{
    bytes.append(char(v >> 8));
    bytes.append(char(v & 0xFF));
}

quint16 word(QByteArrayView bytes, int at)
{
    return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

} // namespace

QByteArray ModbusTcpFramer::request(const Request &request)
{
    // The id is a quint16, so after 65535 it wraps to 0.
    ++m_id;
    QByteArray adu;
    adu.reserve(kHeaderSize + 5);
    appendWord(adu, m_id);
    appendWord(adu, 0);  // protocol: Modbus
    // 6 = 1 + 1 + 2 + 2, so the whole frame is 12 bytes, the kHeaderSize + 5 reserved above.
    appendWord(adu, 6);  // unit id, function, two words
    adu.append(char(request.address));
    adu.append(char(request.function));
    appendWord(adu, request.start);
    appendWord(adu, request.countOrValue);
    // A reply to an earlier request that is still under way is not this one's.
    forgetRequest();
    // This must come after forgetRequest(), which clears m_awaiting.
    m_awaiting = true;
    m_staleReplies = 0;
    return adu;
}

void ModbusTcpFramer::forgetRequest()
{
    m_awaiting = false;
    m_current = false;
    m_body.clear();
}

void ModbusTcpFramer::reset()
{
    forgetRequest();
    m_in.clear();
    m_left = 0;
    m_lost = false;
}

int ModbusTcpFramer::bytesWanted() const
{
    // In lost mode any single byte is passed on at once.
    if (m_lost)
        return 1;
    if (m_left > 0)
        return m_left;
    // The shortest useful input is a header plus one body byte: with 3 header bytes held, 8 - 3 =
    // 5 more are wanted.
    return kHeaderSize + 1 - int(m_in.size());
}

ModbusTcpFramer::Fed ModbusTcpFramer::feed(QByteArrayView bytes)
{
    Fed out;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (m_lost) {
            out.reply.append(bytes.sliced(at));
            break;
        }
        if (m_left > 0) {
            // A chunk may hold the end of one reply and the next header; what is left over goes
            // round the loop into the header branch.
            const qsizetype n = qMin<qsizetype>(m_left, bytes.size() - at);
            const QByteArrayView part = bytes.sliced(at, n);
            at += n;
            m_left -= int(n);
            if (!m_current) {
                out.stale.append(part);
                continue;
            }
            out.reply.append(part);
            m_body.append(part);
            if (m_left == 0) {
                // The whole reply is here: its serial form ends in check bytes.
                QByteArray check = m_body;
                // The check is computed over the unit id and PDU, and only its last two bytes are
                // handed on.
                Crc16::append(check);
                out.reply.append(check.right(2));
                m_current = false;
                m_awaiting = false;
                m_body.clear();
            }
            continue;
        }
        // A header, perhaps in pieces.
        const qsizetype n = qMin<qsizetype>(kHeaderSize - m_in.size(), bytes.size() - at);
        m_in.append(bytes.sliced(at, n));
        at += n;
        // A partial header stays in m_in until the next feed().
        if (m_in.size() < kHeaderSize)
            break;
        const quint16 id = word(m_in, 0);
        const quint16 protocol = word(m_in, 2);
        const int length = word(m_in, 4);
        // The length counts the unit id and PDU: below 2 there is no function byte, and above 254
        // it exceeds the largest reply.
        if (protocol != 0 || length < 2 || length > kMaxLength) {
            m_lost = true;
            out.reply.append(std::exchange(m_in, {}));
            continue;
        }
        // The unit id, the header's last byte, is already counted, so length 6 leaves 5 body
        // bytes.
        m_left = length - 1;
        if (m_awaiting && id == m_id) {
            m_current = true;
            m_body = m_in.right(1); // the unit id stands where the slave address does
            out.reply.append(m_body);
        } else {
            m_current = false;
            ++m_staleReplies;
            out.stale.append(m_in);
        }
        m_in.clear();
    }
    return out;
}

} // namespace qdx
