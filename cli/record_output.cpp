// Standard output that never blocks the fleet monitor's event loop.
#include "cli/record_output.h"

#include "cli/cli.h"

#include <QDateTime>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qdx::cli {

RecordOutput::RecordOutput(qint64 limit, QObject *parent)
    : QObject(parent)
    , m_limit(limit)
{
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0)
        return; // out() reports what fails
    // Character device 1:3 is /dev/null; regular files and /dev/null never block, so m_fd is left
    // unset and write() goes through out().
    const bool devNull = S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && minor(st.st_rdev) == 3;
    if (S_ISREG(st.st_mode) || devNull)
        return;
    if (S_ISSOCK(st.st_mode)) {
        // A socket keeps the shared descriptor, because send() with MSG_DONTWAIT makes each call
        // non-blocking without changing the descriptor's flags.
        m_fd = STDOUT_FILENO;
        m_socket = true;
    } else {
        // A description of its own, so that the shell's terminal or the
        // parent's pipe keeps its blocking writes.
        m_fd = ::open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        m_ownFd = m_fd >= 0;
        if (!m_ownFd)
            return; // writes through out(), which may wait
    }
    // The notifier starts disabled; writeSome() enables it only while bytes wait, since a writable
    // descriptor would otherwise fire on every loop pass.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &RecordOutput::writeSome);
}

RecordOutput::~RecordOutput()
{
    // The notifier goes before the descriptor is closed, so it never watches a closed descriptor.
    m_notifier.reset();
    if (m_ownFd)
        ::close(m_fd);
}

void RecordOutput::write(const QByteArray &record)
{
    // After a failure, later records are discarded silently; failedWriting has already been
    // emitted.
    if (m_error || record.isEmpty())
        return;
    if (m_fd < 0) {
        out() << record;
        out().flush();
        // The blocking fallback's failure is recorded as EIO through fail(), so it is reported
        // like the queued path's.
        if (outputFailed())
            fail(EIO);
        return;
    }
    m_queue.push_back(record);
    // m_waiting counts unsent bytes only: writeSome() subtracts each partial send.
    m_waiting += record.size();
    // The oldest records that have not begun to go out make room.
    while (m_waiting > m_limit && m_queue.size() > 1) {
        // A partly sent front record is skipped, since dropping it would cut a record in the
        // stream. The newest record is never dropped. With limit 100 and a queue of A (60, offset
        // 30), B 50 and C 40, m_waiting is 120, so B goes and 70 remain.
        auto victim = m_queue.begin() + (m_offset > 0 ? 1 : 0);
        if (victim == m_queue.end() - 1)
            break;
        m_waiting -= victim->size();
        m_queue.erase(victim);
        ++m_dropped;
    }
    if (m_dropped > m_toldDropped) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The dropping signal carries the running total and is emitted at most once a minute.
        if (m_toldAtMs < 0 || now - m_toldAtMs >= 60000) {
            m_toldAtMs = now;
            m_toldDropped = m_dropped;
            Q_EMIT dropping(m_dropped);
        }
    }
    writeSome();
}

qint64 RecordOutput::send(const char *data, qint64 length)
{
    for (;;) {
        // MSG_NOSIGNAL keeps a closed socket from raising SIGPIPE; EINTR is retried.
        const ssize_t n = m_socket ? ::send(m_fd, data, std::size_t(length), MSG_DONTWAIT | MSG_NOSIGNAL)
                                   : ::write(m_fd, data, std::size_t(length));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

void RecordOutput::writeSome()
{
    while (!m_queue.empty() && !m_error) {
        const QByteArray &front = m_queue.front();
        const qint64 n = send(front.constData() + m_offset, front.size() - m_offset);
        if (n < 0) {
            // A full buffer ends this pass; the notifier resumes it when the descriptor can take
            // more.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            fail(errno);
            return;
        }
        m_offset += n;
        m_waiting -= n;
        if (m_offset == front.size()) {
            m_queue.pop_front();
            m_offset = 0;
        }
    }
    if (m_notifier)
        m_notifier->setEnabled(!m_queue.empty() && !m_error);
}

void RecordOutput::fail(int error)
{
    if (m_error)
        return;
    m_error = error;
    // This makes finishOutput report the failure; in fallback mode out() has recorded it already.
    if (m_fd >= 0)
        noteOutputError(error);
    m_queue.clear();
    m_waiting = 0;
    if (m_notifier)
        m_notifier->setEnabled(false);
    Q_EMIT failedWriting(error);
}

// Sends until the queue is empty, a write fails or msecs pass, waiting in poll() between attempts,
// and returns whether everything went out.
bool RecordOutput::drain(int msecs)
{
    if (m_fd < 0)
        return true;
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + msecs;
    while (!m_queue.empty() && !m_error) {
        writeSome();
        const qint64 left = end - QDateTime::currentMSecsSinceEpoch();
        if (m_queue.empty() || m_error || left <= 0)
            break;
        pollfd p{m_fd, POLLOUT, 0};
        ::poll(&p, 1, int(left));
    }
    return m_queue.empty();
}

} // namespace qdx::cli
