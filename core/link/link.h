#pragma once

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "core/link/line_writes.h"
#include "core/link/port_address.h"
#include "core/link/port_table.h"
#include "core/link/reply_check.h"
#include "core/link/serial_transport.h"
#include "core/link/tcp_transport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QEventLoop;

namespace qdx {

class LinkObserver;
class MessagePresenter;

// Results of the program's own operations: -1 success, 0 failure.
constexpr qint16 kSuccess = -1;
constexpr qint16 kFailure = 0;

// The one link to the controller: the port, the CRC register, the receive
// buffer, the response timer and the three transactions. The port is a serial
// device or a gateway on the network (PortAddress); its Transport carries the
// frames, and everything else here is the same for both. A transaction sends one
// frame and waits in a nested event loop until the expected number of bytes has
// arrived or the response timer fires; the window stays live meanwhile. Only one
// transaction runs at a time: a call made while one waits fails at once and sends
// nothing.
//
// A reply belongs to its request: whatever waits in the port is thrown away
// before a request goes out, and the bytes that come back count only when
// checkReply() finds that they answer it (slave, function, byte count or echo).
// An exception reply ends the wait at once. After a failure lastFailure() says
// what came back.
//
// Connecting is not answering: a network port is connected when it is opened
// and, after the connection dropped, again before the next transaction, each
// time waiting at most the connect time-out; a refused or unreachable gateway
// fails the transaction at once and says so.
class Link : public QObject
{
    Q_OBJECT

public:
    explicit Link(QObject *parent = nullptr);
    ~Link() override;

    // --- port ---------------------------------------------------------------
    // Opens `device` at 9600 baud, no parity, 8 data bits, 2 stop bits, with an
    // empty receive buffer; or, for rtu-tcp:// and modbus-tcp:// addresses,
    // connects to the gateway. An open port is closed first.
    PortStatus open(const QString &device);
    void close();
    // True while a port is open; a network port stays open while its
    // connection is down and waits to be made again.
    bool isOpen() const;
    QString device() const { return m_device; }
    // The port as the user named it ("COM2"), for messages; the device when
    // nobody said.
    void setPortName(const QString &name) { m_portName = name; }
    QString portName() const { return m_portName.isEmpty() ? m_device : m_portName; }
    // Whether the open port is a network port, and its address.
    bool isNetwork() const { return m_transport == &m_tcp; }
    const PortAddress &address() const { return m_address; }
    // Throws away whatever the line has sent that nobody asked for: the bytes
    // waiting in the port and a reply in progress.
    void discardInput();
    // The bytes waiting in the port, unread.
    qint64 bytesWaiting() const { return m_transport->bytesAvailable(); }

    // --- network ------------------------------------------------------------
    static constexpr double kDefaultConnectTimeoutSeconds = 3;
    static constexpr double kMinConnectTimeoutSeconds = 0.1;
    static constexpr double kMaxConnectTimeoutSeconds = 60;
    // How long a connection to a gateway may take to be made.
    void setConnectTimeoutSeconds(double seconds);
    double connectTimeoutSeconds() const { return m_connectTimeoutSeconds; }
    // Connection attempts to the gateway since the port was opened.
    int connectAttempts() const { return m_tcp.attempts(); }

    // --- time-out -------------------------------------------------------------
    // The time-outs a user may choose, in seconds, decimals allowed.
    static constexpr double kMinTimeoutSeconds = 1;
    static constexpr double kMaxTimeoutSeconds = 60;
    // The response time-out in seconds; transactions start the timer with
    // seconds x 1000 rounded to whole milliseconds.
    void setTimeoutSeconds(double seconds);
    double timeoutSeconds() const { return m_timeoutSeconds; }
    int timeoutMs() const;

    // --- transactions --------------------------------------------------------
    // Sends the request and succeeds (-1) only on exactly ComCount bytes with a
    // good check code that answer the request (a function 5 or 6 request is
    // answered by its own echo); the receive buffer then holds them. Fails (0)
    // silently.
    qint16 Read(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count, quint8 ComCount);

    // Writes one register (or coil) and succeeds (-1) when its own echo comes back.
    // On every failure asks the presenter Retry/Cancel: Retry sends again, Cancel
    // returns 0. A value outside 0..65535 or a closed port fails before anything
    // is sent; a Retry then cannot help, and the call returns 0 with
    // lastWriteAborted() true, which ends the caller's operation.
    qint16 WriteConfig_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count);
    bool lastWriteAborted() const { return m_writeAborted; }

    // The closing write of a calibration: the same frame as WriteConfig_Value, a
    // wait for its echo, no question and no retry.
    qint16 WriteCalibrate_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count);
    // One write as WriteCalibrate_Value makes it, for callers that ask their own
    // question when it fails (lastFailure() says why).
    qint16 writeOnce(quint8 address, quint8 function, qint16 start, qint32 value);

    // The module probe: one Read of register 151 at `moduleAddress`. On success
    // the module type code (the low byte) is kept and -1 returned; what it means
    // is for the caller to read (ModuleType::ofProbe).
    qint16 TypeCom_Normal(quint8 moduleAddress);
    quint8 lastModuleTypeCode() const { return m_moduleTypeCode; }

    // --- where writes go ---------------------------------------------------------
    // Where the port's function-6 writes go and which modules share its line.
    // The callers send every such write to writeSlave(module); the link itself
    // refuses a write to slave 0 on a line known to hold several modules, and
    // after a write to slave 0 drew more than one echo.
    void setLineWrites(const LineWrites &writes) { m_writes = writes; }
    const LineWrites &lineWrites() const { return m_writes; }
    quint8 writeSlave(int module) const { return m_writes.slaveFor(module); }
    // True once more than one controller echoed a write to slave 0 on this port
    // (until it is opened again): every further write to slave 0 is refused.
    bool severalEchoesSeen() const { return m_severalEchoes; }
    // True when the last write failed in a way that a Retry cannot mend and must
    // not repeat: it was refused before it was sent, or more than one controller
    // took it. No Retry/Cancel question is asked then.
    bool lastWriteStopped() const { return m_writeStopped; }

    // The bytes of the last successful Read.
    const QByteArray &buffer() const { return m_buffer; }

    // True while a transaction waits for its reply.
    bool busy() const { return m_busy; }

    // Why the last transaction failed, in one phrase for the user: "no answer
    // within 5 s", "3 of 7 bytes came back", "exception 02, illegal data
    // address", "the port went away: ..."; empty after a success.
    QString lastFailure() const { return m_lastFailure; }
    // The verdict on the bytes of the last transaction's reply.
    ReplyCheck lastReply() const { return m_lastReply; }

    // Asked on write failures; without one a failed write returns 0 at once.
    void setPresenter(MessagePresenter *presenter) { m_presenter = presenter; }
    MessagePresenter *presenter() const { return m_presenter; }
    // Told of every frame, byte and time-out; none by default.
    void setObserver(LinkObserver *observer) { m_observer = observer; }

    // The CRC register and the time-out flag, as the link keeps them.
    Crc16 crc;
    qint16 TimedOut = 0;

    // Counters for diagnostics: bytes that arrived beyond the expected reply and
    // were thrown away.
    qint64 discardedBytes() const { return m_discarded; }

Q_SIGNALS:
    void transactionStarted();
    void transactionFinished(bool ok);
    // The port went away (device removed, peer closed); it has been closed.
    void portLost(const QString &reason);
    // The connection to a network port's gateway dropped; the port stays open
    // and the next transaction connects again.
    void connectionLost(const QString &reason);

private:
    enum class WaitEnd { Count = 1, Timeout, PortLost, Exception };
    QByteArray requestFrame(quint8 address, quint8 function, qint16 start, quint16 countOrValue);
    bool sendFrame(const Request &request, const QByteArray &frame);
    // Sends `request` and waits for a reply of `length` bytes; true when it
    // answers the request. Either way lastFailure() and lastReply() are set.
    bool transact(const Request &request, int length);
    WaitEnd waitFor(int count);
    void awaitNextDecision();
    // What the bytes received so far make of the reply to `request`.
    ReplyCheck verdict(const Request &request, int length) const;
    void setFailure(const QString &text, const ReplyCheck &reply = {});
    void onReceived(const QByteArray &chunk);
    void onDiscarded(const QByteArray &bytes);
    void onTransportLost(const QString &reason);
    // Makes sure the transport can take a request; false with the failure set.
    bool prepareTransport();
    QString connectFailure(const PortStatus &status) const;

    // Both transports live as long as the link, so that neither goes while one
    // of its nested waits runs.
    SerialTransport m_serial;
    TcpTransport m_tcp;
    Transport *m_transport = &m_serial;
    PortAddress m_address;
    double m_connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    QString m_device;
    QString m_portName;
    QTimer m_responseTimer; // Rxd_Timer
    double m_timeoutSeconds = 5.0;
    QByteArray m_rx;        // bytes of the reply in progress, at most the expected count
    Request m_request;      // the request whose reply is awaited
    int m_expected = 0;
    // After the time-out, a moment for bytes a transport held back to come in.
    static constexpr int kCollectMs = 20;
    bool m_collecting = false;
    qint64 m_received = 0;  // every byte of the reply in progress, kept or not
    bool m_overflow = false;
    QByteArray m_buffer;    // receive buffer of the last good Read
    QEventLoop *m_loop = nullptr;
    bool m_busy = false;
    bool m_writeAborted = false;
    bool m_portLost = false;
    bool m_connectionLost = false;
    quint8 m_moduleTypeCode = 0;
    QString m_lastFailure;
    ReplyCheck m_lastReply;
    QString m_lostReason;
    qint64 m_discarded = 0;
    LineWrites m_writes;
    // The echo of the last write to slave 0 that succeeded, and the bytes that
    // came after it unasked (a second controller's echo shows there).
    QByteArray m_broadcastEcho;
    QByteArray m_afterBroadcast;
    QByteArray m_beyondReply; // the first bytes beyond the expected reply
    bool m_severalEchoes = false;
    bool m_writeStopped = false;
    // Whether stray bytes hold a second echo of the last write to slave 0.
    void checkForSecondEcho(const QByteArray &stray);
    // True when the reply in progress to a write to slave 0 is its echo and
    // the start of another one.
    bool isSecondEcho() const;
    // Why a write to slave 0 may not go out now; empty when it may.
    QString broadcastRefusal() const;
    MessagePresenter *m_presenter = nullptr;
    LinkObserver *m_observer = nullptr;
};

} // namespace qdx
