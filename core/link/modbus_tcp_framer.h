#pragma once

#include "core/link/frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace qdx {

// Modbus TCP framing. A request goes out as a 7-byte header (transaction id,
// protocol 0, length, unit id) and the request's function and data, without
// check bytes; the unit id is the request's slave address (0 for a write to
// slave 0). What comes back is cut into replies by the header's length field,
// however the connection splits or joins them. A reply belongs to the request
// last sent only if it carries that request's transaction id: it is handed on
// as the serial line would carry it (slave, function, data, check bytes made
// here), byte by byte as it comes; any other reply is thrown away whole.
//
// Bytes that make no Modbus TCP header (protocol not 0, a length no reply can
// have) leave the stream without bearings: they and whatever follows are
// handed on as they stand, so that the link can say what came back, and
// lostTrack() asks for a fresh connection.
class ModbusTcpFramer
{
public:
    static constexpr int kHeaderSize = 7;
    // The largest reply: unit id and a 253-byte PDU.
    static constexpr int kMaxLength = 254;

    struct Fed
    {
        QByteArray reply; // bytes of the awaited reply, in serial form
        QByteArray stale; // bytes of other replies, thrown away
    };

    // The request's header and PDU, with the next transaction id. From now on a
    // reply carrying that id is awaited.
    QByteArray request(const Request &request);
    quint16 transactionId() const { return m_id; }

    // Takes the bytes that have come in and sorts them.
    Fed feed(QByteArrayView bytes);
    // Nothing is awaited any more: the rest of a reply in progress is thrown
    // away as it comes.
    void forgetRequest();
    // Starts over on a new connection.
    void reset();

    bool lostTrack() const { return m_lost; }
    // Replies to other requests thrown away since the last request.
    int staleReplies() const { return m_staleReplies; }
    // Bytes waiting for the rest of a header.
    qsizetype pending() const { return m_in.size(); }
    // How many more bytes must come before feed() can hand anything on: the
    // rest of a reply in progress, or of the shortest header with a body.
    int bytesWanted() const;

private:
    quint16 m_id = 0;
    bool m_awaiting = false;
    QByteArray m_in;   // the start of a header
    int m_left = 0;    // body bytes of the current reply still to come
    bool m_current = false; // the reply in progress is the awaited one
    QByteArray m_body; // the awaited reply so far: unit id and PDU
    bool m_lost = false;
    int m_staleReplies = 0;
};

} // namespace qdx
