#include "sim/lib/pty_server.h"

#include "core/link/crc16.h"
#include "sim/lib/controller.h"
#include "sim/lib/monotonic.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

namespace qdx::sim {

namespace {

constexpr int kFrameSize = 8;

QString systemError(const QString &what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyServer::PtyServer(Controller *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    m_silenceTimer.setSingleShot(true);
    m_silenceTimer.setInterval(kSilenceMs);
    connect(&m_silenceTimer, &QTimer::timeout, this, &PtyServer::onSilence);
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
        connect(&m_sendFallback, &QTimer::timeout, this, &PtyServer::onSendTimer);
    }
    connect(&m_noiseTimer, &QTimer::timeout, this, &PtyServer::onNoise);
    connect(m_controller, &Controller::faultsChanged, this, &PtyServer::updateNoiseTimer);
    setPace(controller->options().pace);
}

PtyServer::~PtyServer()
{
    close();
    delete m_sendNotifier;
    if (m_sendTimerFd >= 0)
        ::close(m_sendTimerFd);
}

bool PtyServer::open(QString *error)
{
    if (isOpen())
        return true;
    auto fail = [&](const QString &message, int fd) {
        if (error)
            *error = message;
        if (fd >= 0)
            ::close(fd);
        return false;
    };
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return fail(systemError(QStringLiteral("posix_openpt")), -1);
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return fail(systemError(QStringLiteral("grantpt/unlockpt")), master);
    char name[128];
    if (::ptsname_r(master, name, sizeof name) != 0)
        return fail(systemError(QStringLiteral("ptsname")), master);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    // Our own handle on the slave keeps the master from seeing a hang-up whenever
    // the tool closes its side, and a raw line discipline echoes nothing.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave < 0)
        return fail(systemError(QStringLiteral("open %1").arg(QString::fromLocal8Bit(name))), master);
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        t.c_cflag |= CSTOPB | CLOCAL | CREAD;
        ::tcsetattr(slave, TCSANOW, &t);
    }

    m_master = master;
    m_slave = slave;
    m_devicePath = QString::fromLocal8Bit(name);
    m_rx.clear();
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyServer::onReadable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyServer::onWritable);
    updateNoiseTimer();
    return true;
}

bool PtyServer::createLink(const QString &path, QString *error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("the pseudo-terminal is not open");
        return false;
    }
    const QFileInfo info(path);
    if (info.isSymLink()) {
        QFile::remove(path);
    } else if (info.exists()) {
        if (error)
            *error = QStringLiteral("%1 exists and is not a symbolic link").arg(path);
        return false;
    }
    if (::symlink(QFile::encodeName(m_devicePath).constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = systemError(QStringLiteral("symlink %1").arg(path));
        return false;
    }
    m_linkPath = path;
    return true;
}

void PtyServer::setPace(bool on)
{
    m_pace = on;
    m_silenceTimer.setInterval(on ? kPaceSilenceMs : kSilenceMs);
}

void PtyServer::close()
{
    m_silenceTimer.stop();
    disarmSendTimer();
    m_noiseTimer.stop();
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_linkPath.isEmpty()) {
        // Only our own link goes; one that meanwhile points elsewhere stays.
        if (QFileInfo(m_linkPath).isSymLink() && QFile::symLinkTarget(m_linkPath) == m_devicePath)
            QFile::remove(m_linkPath);
        m_linkPath.clear();
    }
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

void PtyServer::onReadable()
{
    char buf[512];
    int total = 0;
    // A bounded amount per wake-up, so a flooding peer cannot starve the loop.
    while (total < 4 * int(sizeof buf)) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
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
    if (m_rx.isEmpty())
        m_silenceTimer.stop();
    else
        m_silenceTimer.start();
}

// A request is eight bytes whose last two are the check code of the first six.
// Bytes in front of the first such window are noise or the rest of a broken
// frame; they stay until a frame is found behind them or the line falls silent.
void PtyServer::extractFrames()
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

// After a silence the buffer holds either one frame of another length (answered,
// e.g. with an exception for an unknown function) or garbage (dropped).
void PtyServer::onSilence()
{
    if (m_rx.size() >= 4 && Crc16::check(m_rx))
        enqueue(m_rx, monotonicNs());
    else if (!m_rx.isEmpty())
        Q_EMIT bytesDiscarded(int(m_rx.size()));
    m_rx.clear();
}

void PtyServer::enqueue(const QByteArray &frame, qint64 arrivalNs)
{
    if (m_queue.size() >= kMaxQueued) {
        const QByteArray dropped = m_queue.takeFirst().frame;
        Q_EMIT bytesDiscarded(int(dropped.size()));
        Q_EMIT requestDropped(dropped);
    }
    m_queue.append({frame, arrivalNs});
    startNext();
}

void PtyServer::startNext()
{
    while (!m_busy && !m_queue.isEmpty() && isOpen()) {
        const Pending next = m_queue.takeFirst();
        const QByteArray reply = m_controller->respond(next.frame);
        if (reply.isEmpty())
            continue;

        const Faults &f = m_controller->faults();
        const qint64 now = monotonicNs();
        qint64 base = now;
        if (m_pace) {
            // The request took its own time on the wire before the controller
            // could see its end; then the line stays quiet for 3.5 characters.
            base = std::max(next.arrivalNs + kFrameSize * kByteNs, now) + kTurnaroundNs;
        }
        base += qint64(f.delayMs) * 1'000'000;
        m_reply = reply;
        m_due.resize(size_t(reply.size()));
        for (int i = 0; i < reply.size(); ++i) {
            qint64 due = base;
            if (m_pace)
                due += (i + 1) * kByteNs; // a byte is out once its last stop bit is
            if (f.chunkSize > 0)
                due += qint64(i / f.chunkSize) * f.chunkGapMs * 1'000'000;
            m_due[size_t(i)] = due;
        }
        m_sent = 0;
        m_busy = true;
        onSendTimer();
    }
}

void PtyServer::onSendTimer()
{
    if (!m_busy)
        return;
    const qint64 now = monotonicNs();
    int n = m_sent;
    while (n < m_reply.size() && m_due[size_t(n)] <= now)
        ++n;
    if (n > m_sent) {
        writeOut(m_reply.mid(m_sent, n - m_sent));
        m_sent = n;
    }
    if (m_sent >= m_reply.size())
        finishReply();
    else
        armSendTimer();
}

void PtyServer::armSendTimer()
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

void PtyServer::disarmSendTimer()
{
    if (m_sendTimerFd >= 0) {
        const itimerspec off{};
        ::timerfd_settime(m_sendTimerFd, 0, &off, nullptr);
    }
    m_sendFallback.stop();
}

void PtyServer::finishReply()
{
    m_busy = false;
    m_reply.clear();
    m_replyEnds.push_back(m_txQueued);
    replyBytesGone(0);
    startNext();
}

void PtyServer::replyBytesGone(qint64 count)
{
    m_txGone += count;
    while (!m_replyEnds.empty() && m_replyEnds.front() <= m_txGone) {
        m_replyEnds.pop_front();
        Q_EMIT replySent(monotonicNs());
    }
}

void PtyServer::writeOut(const QByteArray &bytes)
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

void PtyServer::flush()
{
    while (!m_tx.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_tx.constData(), size_t(m_tx.size()));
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
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

void PtyServer::onWritable()
{
    flush();
}

void PtyServer::updateNoiseTimer()
{
    const Faults &f = m_controller->faults();
    if (f.noiseEveryMs > 0 && isOpen()) {
        if (m_noiseTimer.interval() != f.noiseEveryMs || !m_noiseTimer.isActive())
            m_noiseTimer.start(f.noiseEveryMs);
    } else {
        m_noiseTimer.stop();
    }
}

void PtyServer::onNoise()
{
    if (!m_busy)
        writeOut(m_controller->randomBytes(m_controller->faults().noiseBurst));
}

} // namespace qdx::sim
