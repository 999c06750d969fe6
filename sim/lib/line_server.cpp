#include "sim/lib/line_server.h"

#include "core/link/crc16.h"
#include "sim/lib/controller.h"
#include "sim/lib/monotonic.h"

#include <QSocketNotifier>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <utility>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qdx::sim {

namespace {

constexpr int kFrameSize = 8;
constexpr int kTcpHeaderSize = 7;

quint16 word(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

// The bytes a frame of this framing takes on the serial line behind a gateway:
// a Modbus TCP frame loses its 7-byte header and gains the slave address and
// two check bytes.
qint64 serialBytes(LineServer::Framing framing, qsizetype size)
{
    return framing == LineServer::Framing::ModbusTcp ? std::max<qint64>(0, size - kTcpHeaderSize + 3) : size;
}

} // namespace

LineServer::LineServer(Controller *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_modules{controller}
{
    m_silenceTimer.setSingleShot(true);
    m_silenceTimer.setInterval(kSilenceMs);
    connect(&m_silenceTimer, &QTimer::timeout, this, &LineServer::onSilence);
    m_sendTimerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_sendTimerFd >= 0) {
        m_sendNotifier = new QSocketNotifier(m_sendTimerFd, QSocketNotifier::Read, this);
        connect(m_sendNotifier, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            while (::read(m_sendTimerFd, &expirations, sizeof expirations) > 0) {
            }
            onSendTimer();
        });
    } else {
        // Without a timerfd the sender falls back to a precise QTimer.
        m_sendFallback.setSingleShot(true);
        m_sendFallback.setTimerType(Qt::PreciseTimer);
        connect(&m_sendFallback, &QTimer::timeout, this, &LineServer::onSendTimer);
    }
    connect(&m_noiseTimer, &QTimer::timeout, this, &LineServer::onNoise);
    connect(m_controller, &Controller::faultsChanged, this, &LineServer::updateNoiseTimer);
    setPace(controller->options().pace);
}

LineServer::~LineServer()
{
    detachStream();
    delete m_sendNotifier;
    if (m_sendTimerFd >= 0)
        ::close(m_sendTimerFd);
}

void LineServer::addModule(Controller *controller)
{
    if (!controller || m_modules.contains(controller))
        return;
    m_modules.append(controller);
}

QByteArray LineServer::respondLine(const QByteArray &frame, bool tcp, Controller **timing)
{
    QByteArray replies;
    *timing = m_controller;
    std::optional<LoggedRequest> seen;
    // Each module logs the request as it handles it; the first entry stands
    // for the line.
    const QMetaObject::Connection logged = connect(m_controller, &Controller::requestHandled, this,
                                                   [&seen](const LoggedRequest &r) { seen = r; });
    for (Controller *c : std::as_const(m_modules)) {
        const QByteArray reply = tcp ? c->respondTcp(frame) : c->respond(frame);
        if (replies.isEmpty() && !reply.isEmpty())
            *timing = c;
        replies += reply;
    }
    disconnect(logged);
    if (seen) {
        seen->reply = replies;
        seen->answered = !replies.isEmpty();
        Q_EMIT requestHandled(*seen);
    }
    return replies;
}

void LineServer::setPace(bool on)
{
    m_pace = on;
    m_silenceTimer.setInterval(on ? kPaceSilenceMs : kSilenceMs);
}

void LineServer::attachStream(int fd)
{
    detachStream();
    m_fd = fd;
    m_rx.clear();
    m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &LineServer::onReadable);
    m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &LineServer::onWritable);
    updateNoiseTimer();
}

void LineServer::detachStream()
{
    m_silenceTimer.stop();
    disarmSendTimer();
    m_noiseTimer.stop();
    // The notifiers may be the ones whose signal is being handled.
    for (QSocketNotifier *n : {m_readNotifier, m_writeNotifier}) {
        if (n) {
            n->setEnabled(false);
            n->deleteLater();
        }
    }
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    m_fd = -1;
    m_rx.clear();
    const QList<Pending> unanswered = std::exchange(m_queue, {});
    for (const Pending &p : unanswered)
        Q_EMIT requestDropped(p.frame);
    m_tx.clear();
    m_reply.clear();
    if (m_busy)
        m_replyEnds.push_back(m_txQueued);
    m_busy = false;
    // Replies that were still on their way count as sent, so that whoever
    // waits for them is not left waiting.
    replyBytesGone(m_txQueued - m_txGone);
}

void LineServer::onReadable()
{
    char buf[512];
    int total = 0;
    // A bounded amount per wake-up, so a flooding peer cannot starve the loop.
    while (total < 4 * int(sizeof buf) && m_fd >= 0) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            streamEnded();
            return;
        }
        if (n < 0)
            break;
        total += int(n);
        m_rx.append(buf, n);
        // Frames first: the bound is for bytes that make no frame, and must
        // never cut the start of a request that the next read completes.
        extractFrames();
        if (m_rx.size() > kMaxReceive) {
            const int excess = int(m_rx.size()) - kMaxReceive;
            m_rx.remove(0, excess);
            Q_EMIT bytesDiscarded(excess);
        }
    }
    if (m_rx.isEmpty() || m_framing == Framing::ModbusTcp)
        m_silenceTimer.stop();
    else
        m_silenceTimer.start();
}

void LineServer::extractFrames()
{
    if (m_framing == Framing::ModbusTcp)
        extractTcpFrames();
    else
        extractRtuFrames();
}

// A request is eight bytes whose last two are the check code of the first six.
// Bytes in front of the first such window are noise or the rest of a broken
// frame; they stay until a frame is found behind them or the line falls silent.
void LineServer::extractRtuFrames()
{
    for (;;) {
        int found = -1;
        for (int i = 0; i + kFrameSize <= m_rx.size(); ++i) {
            if (Crc16::check(QByteArrayView(m_rx).sliced(i, kFrameSize))) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return;
        if (found > 0)
            Q_EMIT bytesDiscarded(found);
        const QByteArray frame = m_rx.mid(found, kFrameSize);
        m_rx.remove(0, found + kFrameSize);
        enqueue(frame, monotonicNs());
    }
}

// A Modbus TCP request is as long as its header says. A header that cannot be
// one (protocol not 0, a length no request has) leaves the stream without
// bearings: everything received is dropped.
void LineServer::extractTcpFrames()
{
    while (m_rx.size() >= kTcpHeaderSize) {
        const int length = word(m_rx, 4);
        if (word(m_rx, 2) != 0 || length < 2 || length > 254) {
            Q_EMIT bytesDiscarded(int(m_rx.size()));
            m_rx.clear();
            return;
        }
        const int size = kTcpHeaderSize - 1 + length;
        if (m_rx.size() < size)
            return;
        const QByteArray frame = m_rx.left(size);
        m_rx.remove(0, size);
        enqueue(frame, monotonicNs());
    }
}

// After a silence the buffer holds either one frame of another length (answered,
// e.g. with an exception for an unknown function) or garbage (dropped).
void LineServer::onSilence()
{
    if (m_rx.size() >= 4 && Crc16::check(m_rx))
        enqueue(m_rx, monotonicNs());
    else if (!m_rx.isEmpty())
        Q_EMIT bytesDiscarded(int(m_rx.size()));
    m_rx.clear();
}

void LineServer::enqueue(const QByteArray &frame, qint64 arrivalNs)
{
    if (m_queue.size() >= kMaxQueued) {
        const QByteArray dropped = m_queue.takeFirst().frame;
        Q_EMIT bytesDiscarded(int(dropped.size()));
        Q_EMIT requestDropped(dropped);
    }
    m_queue.append({frame, arrivalNs});
    startNext();
}

void LineServer::startNext()
{
    while (!m_busy && !m_queue.isEmpty() && hasStream()) {
        const Pending next = m_queue.takeFirst();
        const bool tcp = m_framing == Framing::ModbusTcp;
        Controller *timing = nullptr;
        const QByteArray reply = respondLine(next.frame, tcp, &timing);
        if (reply.isEmpty())
            continue;

        const Faults &f = timing->faults();
        const qint64 now = monotonicNs();
        qint64 base = now;
        if (m_pace) {
            // The request took its own time on the wire before the controller
            // could see its end; then the line stays quiet for 3.5 characters.
            base = std::max(next.arrivalNs + serialBytes(m_framing, next.frame.size()) * kByteNs, now)
                   + kTurnaroundNs;
        }
        base += qint64(f.delayMs) * 1'000'000;
        m_reply = reply;
        m_due.resize(size_t(reply.size()));
        const qint64 replyWireNs = serialBytes(m_framing, reply.size()) * kByteNs;
        for (int i = 0; i < reply.size(); ++i) {
            qint64 due = base;
            if (m_pace) // a byte is out once its last stop bit is; a gateway sends the reply whole
                due += tcp ? replyWireNs : (i + 1) * kByteNs;
            if (f.chunkSize > 0)
                due += qint64(i / f.chunkSize) * f.chunkGapMs * 1'000'000;
            m_due[size_t(i)] = due;
        }
        m_sent = 0;
        m_hangUpAt = f.hangUpAfter >= 0 ? std::min<int>(f.hangUpAfter, int(reply.size())) : -1;
        m_busy = true;
        onSendTimer();
    }
}

void LineServer::onSendTimer()
{
    if (!m_busy)
        return;
    const qint64 now = monotonicNs();
    int n = m_sent;
    const int end = m_hangUpAt >= 0 ? m_hangUpAt : int(m_reply.size());
    while (n < end && m_due[size_t(n)] <= now)
        ++n;
    if (n > m_sent) {
        writeOut(m_reply.mid(m_sent, n - m_sent));
        m_sent = n;
    }
    if (m_hangUpAt >= 0 && m_sent >= m_hangUpAt) {
        // The connection goes in the middle of the reply, and the reply with it.
        m_hangUpAt = -1;
        hangUp();
        if (!m_busy)
            return;
        // A line that cannot hang up sends the rest.
    }
    if (m_sent >= m_reply.size())
        finishReply();
    else
        armSendTimer();
}

void LineServer::armSendTimer()
{
    const qint64 due = m_due[size_t(m_sent)];
    if (m_sendTimerFd >= 0) {
        itimerspec spec{};
        // An absolute time already past fires at once; zero would disarm.
        const qint64 at = qMax<qint64>(due, 1);
        spec.it_value.tv_sec = time_t(at / 1'000'000'000);
        spec.it_value.tv_nsec = long(at % 1'000'000'000);
        ::timerfd_settime(m_sendTimerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        return;
    }
    const qint64 wait = due - monotonicNs();
    // Never early: a wake-up before the due time would only sleep again.
    m_sendFallback.start(wait <= 0 ? 0 : int((wait + 999'999) / 1'000'000));
}

void LineServer::disarmSendTimer()
{
    if (m_sendTimerFd >= 0) {
        const itimerspec off{};
        ::timerfd_settime(m_sendTimerFd, 0, &off, nullptr);
    }
    m_sendFallback.stop();
}

void LineServer::finishReply()
{
    m_busy = false;
    m_reply.clear();
    m_replyEnds.push_back(m_txQueued);
    replyBytesGone(0);
    startNext();
}

void LineServer::replyBytesGone(qint64 count)
{
    m_txGone += count;
    while (!m_replyEnds.empty() && m_replyEnds.front() <= m_txGone) {
        m_replyEnds.pop_front();
        Q_EMIT replySent(monotonicNs());
    }
}

void LineServer::writeOut(const QByteArray &bytes)
{
    m_tx.append(bytes);
    m_txQueued += bytes.size();
    if (m_tx.size() > kMaxSend) {
        const int excess = int(m_tx.size()) - kMaxSend;
        m_tx.remove(0, excess);
        Q_EMIT bytesDiscarded(excess);
        replyBytesGone(excess);
    }
    flush();
}

void LineServer::flush()
{
    while (!m_tx.isEmpty() && m_fd >= 0) {
        const ssize_t n = ::write(m_fd, m_tx.constData(), size_t(m_tx.size()));
        if (n > 0) {
            m_tx.remove(0, n);
            replyBytesGone(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (m_writeNotifier)
                m_writeNotifier->setEnabled(true);
            return;
        }
        const qint64 lost = m_tx.size();
        m_tx.clear();
        replyBytesGone(lost);
    }
    if (m_tx.size() > 0 && m_fd < 0) {
        const qint64 lost = m_tx.size();
        m_tx.clear();
        replyBytesGone(lost);
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

void LineServer::onWritable()
{
    flush();
}

void LineServer::updateNoiseTimer()
{
    const Faults &f = m_controller->faults();
    if (f.noiseEveryMs > 0 && hasStream()) {
        if (m_noiseTimer.interval() != f.noiseEveryMs || !m_noiseTimer.isActive())
            m_noiseTimer.start(f.noiseEveryMs);
    } else {
        m_noiseTimer.stop();
    }
}

void LineServer::onNoise()
{
    if (!m_busy)
        writeOut(m_controller->randomBytes(m_controller->faults().noiseBurst));
}

} // namespace qdx::sim
