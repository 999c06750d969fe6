#pragma once

#include "sim/lib/controller.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <vector>

class QSocketNotifier;

namespace qdx::sim {

class Controller;

// The controller's end of a byte stream: a pseudo-terminal's master side
// (PtyServer) or a TCP connection (TcpServer). It cuts what comes in into
// requests, has the controller answer them one at a time, and sends the
// replies with the delays, chunks, noise and hang-ups that the controller's
// faults ask for, or at the serial line's real speed.
//
// Framing: Rtu, the serial frames with their check bytes; ModbusTcp, a 7-byte
// header (transaction id, protocol, length, unit id) and the request's
// function and data, answered in the same framing with the same transaction id.
class LineServer : public QObject
{
    Q_OBJECT

public:
    enum class Framing { Rtu, ModbusTcp };

    // Receive buffer and queue limits: a peer that floods the line never makes
    // them grow.
    static constexpr int kMaxReceive = 512;
    static constexpr int kMaxQueued = 16;
    static constexpr int kMaxSend = 8192;
    // A partial serial frame is dropped after this much silence.
    static constexpr int kSilenceMs = 50;
    static constexpr int kPaceSilenceMs = 10;

    explicit LineServer(Controller *controller, QObject *parent = nullptr);
    ~LineServer() override;

    // Pace mode: the request is charged its own wire time at 9600 baud 8N2,
    // then the 3.5-character turnaround passes, then the reply goes out as the
    // line would carry it: byte by byte in RTU framing; in Modbus TCP framing
    // whole, when its last byte would have come off the line (a gateway
    // answering at the serial line's speed).
    void setPace(bool on);
    bool pace() const { return m_pace; }
    Framing framing() const { return m_framing; }

    Controller *controller() const { return m_controller; }
    // Further controllers on the same line, each at its own module address:
    // every request reaches all of them, and their replies go out one after
    // the other, the first controller's first. They are not owned.
    void addModule(Controller *controller);
    const QList<Controller *> &modules() const { return m_modules; }

Q_SIGNALS:
    // A request as the line saw it: the first module's log entry, answered
    // when any module answered, with every module's reply.
    void requestHandled(const qdx::sim::LoggedRequest &request);
    // The last byte of a reply has been handed to the line (monotonic ns). Every
    // reply gets its own signal, in the order the replies were made, also when
    // the line was full and its bytes were dropped.
    void replySent(qint64 lastByteMonotonicNs);
    // Bytes that made no request (noise, partial or corrupt frames) were dropped.
    void bytesDiscarded(int count);
    // A request that waited while the queue was full was dropped unanswered.
    void requestDropped(const QByteArray &frame);

protected:
    void setFraming(Framing framing) { m_framing = framing; }
    // Serves the non-blocking stream `fd` until detachStream(); the caller
    // keeps owning it.
    void attachStream(int fd);
    // Stops serving the stream: requests still waiting are dropped, and a reply
    // on its way counts as sent. The descriptor is not closed.
    void detachStream();
    bool hasStream() const { return m_fd >= 0; }
    // The other side ended the stream (end of file or a failed read).
    virtual void streamEnded() {}
    // The hang-up fault: the stream is to be closed now, in the middle of a
    // reply. Only a network server can; the default does nothing.
    virtual void hangUp() {}

private:
    struct Pending
    {
        QByteArray frame;
        qint64 arrivalNs;
    };

    void onReadable();
    void onWritable();
    void onSilence();
    void extractFrames();
    void extractRtuFrames();
    void extractTcpFrames();
    void enqueue(const QByteArray &frame, qint64 arrivalNs);
    void startNext();
    void onSendTimer();
    void armSendTimer();
    void disarmSendTimer();
    void writeOut(const QByteArray &bytes);
    void flush();
    void finishReply();
    void onNoise();
    void updateNoiseTimer();
    void replyBytesGone(qint64 count);

    // Every controller's reply to `frame`, one after the other; `timing` is
    // the controller whose faults time them (the first that answered).
    QByteArray respondLine(const QByteArray &frame, bool tcp, Controller **timing);

    Controller *m_controller;
    QList<Controller *> m_modules; // m_controller first
    Framing m_framing = Framing::Rtu;
    int m_fd = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    bool m_pace = false;

    QByteArray m_rx;
    QList<Pending> m_queue;
    QTimer m_silenceTimer;

    // The reply on its way out: byte i is due at m_due[i] (monotonic ns).
    bool m_busy = false;
    QByteArray m_reply;
    std::vector<qint64> m_due;
    int m_sent = 0;
    int m_hangUpAt = -1; // the byte of the reply before which the stream is closed
    // Wakes the sender at a byte's due time to the microsecond (a timerfd on the
    // monotonic clock); a millisecond timer would make every reply late.
    int m_sendTimerFd = -1;
    QSocketNotifier *m_sendNotifier = nullptr;
    QTimer m_sendFallback;
    QByteArray m_tx; // bytes the line did not take yet
    // Where each reply still in m_tx ends, counted in bytes since the start,
    // and how many bytes have left m_tx (written or dropped) since the start.
    std::deque<qint64> m_replyEnds;
    qint64 m_txQueued = 0;
    qint64 m_txGone = 0;

    QTimer m_noiseTimer;
};

} // namespace qdx::sim
