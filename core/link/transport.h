#pragma once

#include "core/link/frame.h"
#include "core/link/port_table.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace qdx {

// How the link's frames reach the controller: a serial device, or a TCP
// connection to a gateway. A transport only frames, sends and reassembles; what
// a reply means (whether it answers its request, why not) is the link's
// business, one and the same for every transport. Replies are handed on as a
// serial line carries them, check bytes included, in pieces as they come.
class Transport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the way to the controller: the device, or the connection to the
    // gateway (waiting for it in a nested event loop, up to the connect
    // time-out). Fails with the reason; nothing stays open then.
    virtual PortStatus open() = 0;
    virtual void close() = 0;
    // True from a successful open() to close(), also while a network
    // connection is down and waits to be opened again.
    virtual bool isOpen() const = 0;
    // Called before every request: a network transport opens a connection that
    // has dropped here (unless its pause after failed attempts still runs).
    virtual PortStatus prepare() { return {}; }
    // Writes one request, given as its serial frame; false when it could not be
    // written (errorString() says why).
    virtual bool send(const Request &request, const QByteArray &frame) = 0;
    // Hands on at once whatever has arrived and is still unread, also what a
    // transport held back after awaiting().
    virtual void drain() = 0;
    // The link decides nothing before `bytes` more bytes of the reply have
    // come (where a refusal could end it, or the whole reply): a transport may
    // sleep until then instead of waking for every byte that trickles in.
    // 0: nothing is awaited.
    virtual void awaiting(int bytes) { Q_UNUSED(bytes); }
    // Bytes that have come but are held back below that mark, not handed on
    // by drain(): they reach the link once the mark is lowered and the event
    // loop sees them.
    virtual qint64 heldBack() const { return 0; }
    virtual qint64 bytesAvailable() const = 0;
    // Throws away the bytes waiting to be read and a reply in progress, and
    // returns them.
    virtual QByteArray clearInput() = 0;
    virtual QString errorString() const = 0;

Q_SIGNALS:
    // Bytes of the reply to the request last sent (or, on a serial line,
    // whatever the line brought).
    void received(const QByteArray &bytes);
    // Bytes thrown away as they came: a reply to an earlier request.
    void discarded(const QByteArray &bytes);
    // The device went away (the transport is closed now), or the connection
    // was closed by the other side or failed (the transport stays open and
    // connects again before the next request).
    void lost(const QString &reason);
};

} // namespace qdx
