#pragma once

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

// A Controller on a pseudo-terminal. The tool opens the slave side (devicePath())
// like any serial port; this object holds the master side, cuts the byte stream
// into request frames, and sends the controller's replies with the delays, chunks
// and noise that the controller's faults ask for, or at the line's real speed.
class PtyServer : public QObject
{
    Q_OBJECT

public:
    // Receive buffer and queue limits: a peer that floods the line never makes
    // them grow.
    static constexpr int kMaxReceive = 512;
    static constexpr int kMaxQueued = 16;
    static constexpr int kMaxSend = 8192;
    // A partial frame is dropped after this much silence.
    static constexpr int kSilenceMs = 50;
    static constexpr int kPaceSilenceMs = 10;

    explicit PtyServer(Controller *controller, QObject *parent = nullptr);
    ~PtyServer() override;

    bool open(QString *error = nullptr);
    bool isOpen() const { return m_master >= 0; }
    // The slave device, /dev/pts/N.
    QString devicePath() const { return m_devicePath; }
    // A symbolic link to the device; a stale link at `path` is replaced. Removed
    // again by close().
    bool createLink(const QString &path, QString *error = nullptr);
    QString linkPath() const { return m_linkPath; }

    // Pace mode: the request is charged its own wire time, then the 3.5-character
    // turnaround passes, then the reply goes out byte by byte at 9600 baud 8N2.
    void setPace(bool on);
    bool pace() const { return m_pace; }

    // Closes the master side: a tool holding the slave open sees the port vanish.
    void close();

    Controller *controller() const { return m_controller; }

Q_SIGNALS:
    // The last byte of a reply has been handed to the line (monotonic ns). Every
    // reply gets its own signal, in the order the replies were made, also when
    // the line was full and its bytes were dropped.
    void replySent(qint64 lastByteMonotonicNs);
    // Bytes that made no request (noise, partial or corrupt frames) were dropped.
    void bytesDiscarded(int count);
    // A request that waited while the queue was full was dropped unanswered.
    void requestDropped(const QByteArray &frame);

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

    Controller *m_controller;
    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    QString m_linkPath;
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
    void replyBytesGone(qint64 count);

    QTimer m_noiseTimer;
};

} // namespace qdx::sim
