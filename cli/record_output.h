#pragma once

#include <QByteArray>
#include <QObject>

#include <deque>
#include <memory>

class QSocketNotifier;

namespace qdx::cli {

// Standard output of a program that must never wait for its reader (the fleet
// monitor): whole records wait in a queue of at most `limit` bytes and go out
// as the reader takes them, from the event loop, without ever blocking it.
// When the reader does not keep up, the oldest records that have not begun to
// go out are dropped and counted; the stream itself stays whole records.
//
// A regular file (or /dev/null) takes every write at once and is written
// through out(), whose checks it keeps. A pipe or terminal is written through
// a descriptor of its own opened without blocking, a socket with sends that do
// not wait; the description the program was given is left as it was.
class RecordOutput : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultLimit = 1024 * 1024;

    explicit RecordOutput(qint64 limit = kDefaultLimit, QObject *parent = nullptr);
    ~RecordOutput() override;

    // Queues one whole record (its line ends included).
    void write(const QByteArray &record);
    // Records dropped so far.
    qint64 dropped() const { return m_dropped; }
    // Bytes waiting.
    qint64 waiting() const { return m_waiting; }
    // True once a write failed (the reader went away: EPIPE); finishOutput()
    // then reports it.
    bool failed() const { return m_error != 0; }
    int error() const { return m_error; }
    // At the end: writes what waits for at most `msecs` ms. False when some
    // was left.
    bool drain(int msecs);

Q_SIGNALS:
    // A write failed; nothing more is written.
    void failedWriting(int error);
    // Records are being dropped (told when it starts, and at most once a
    // minute while it goes on).
    void dropping(qint64 droppedSoFar);

private:
    void writeSome();
    qint64 send(const char *data, qint64 length);
    void fail(int error);

    qint64 m_limit;
    int m_fd = -1;           // where non-blocking writes go; -1 for out()
    bool m_socket = false;
    bool m_ownFd = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::deque<QByteArray> m_queue;
    qint64 m_offset = 0;     // of the front record, already written
    qint64 m_waiting = 0;
    qint64 m_dropped = 0;
    qint64 m_toldDropped = 0;
    qint64 m_toldAtMs = -1;
    int m_error = 0;
};

} // namespace qdx::cli
