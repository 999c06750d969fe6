#pragma once

#include <QByteArray>
#include <QString>

namespace qdx {

// Watches the bytes that cross the line: the traffic log and the link
// statistics. A link without an observer pays one null test per event. The
// transactions' beginnings and ends are the link's own signals.
class LinkObserver
{
public:
    // The port has been opened on `device`.
    virtual void portOpened(const QString &device) = 0;
    // A request frame has been written to the port.
    virtual void frameSent(const QByteArray &frame) = 0;
    // Bytes have come in. `awaited` is false for bytes that nobody waits for:
    // they arrive between transactions or are found stale before a request,
    // and are thrown away.
    virtual void bytesReceived(const QByteArray &bytes, bool awaited) = 0;
    // The response timer ended a wait.
    virtual void timedOut() = 0;

protected:
    ~LinkObserver() = default;
};

} // namespace qdx
