/*
 * Opens a pseudo-terminal pair and hands its master side to the LineServer base, which serves the
 * RTU requests a tool writes to the slave device. open() must succeed before createLink() can
 * work, and close() undoes both in reverse: it detaches the stream, closes the two descriptors and
 * removes the link it made. The object keeps its own descriptor on the slave next to the tool's,
 * and sets that slave's line discipline raw at 9600 baud with two stop bits. Each failure reports
 * through the optional error string and closes the master it had opened.
 */
#include "sim/lib/pty_server.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace qdx::sim {

namespace {

// Reads errno itself, so it must be called straight after the failing system call, before anything
// else can change errno.
QString systemError(const QString &what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyServer::PtyServer(Controller *controller, QObject *parent)
    : LineServer(controller, parent)
{
}

PtyServer::~PtyServer()
{
    close();
}

bool PtyServer::open(QString *error)
{
    // A second open() while open returns true and keeps the existing pair and device path.
    if (isOpen())
        return true;
    // Writes `message` to *error when a pointer was given and closes `fd` when it is a real
    // descriptor, so the early returns below do not leave the master open.
    auto fail = [&](const QString &message, int fd) {
        if (error)
            *error = message;
        if (fd >= 0)
            ::close(fd);
        return false;
    };
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal;
    // O_CLOEXEC keeps it out of child processes.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return fail(systemError(QStringLiteral("posix_openpt")), -1);
    // The slave can only be opened by name once both grantpt and unlockpt have succeeded on the
    // master.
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
    // The line settings are applied only when tcgetattr succeeds; if it fails the slave keeps the
    // system's settings and open() still succeeds.
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        // CSTOPB gives the two stop bits of 8N2, CLOCAL ignores modem control lines, CREAD turns
        // the receiver on.
        t.c_cflag |= CSTOPB | CLOCAL | CREAD;
        ::tcsetattr(slave, TCSANOW, &t);
    }

    m_master = master;
    m_slave = slave;
    m_devicePath = QString::fromLocal8Bit(name);
    // Both descriptors and the path are stored before serving starts, so isOpen() and devicePath()
    // are already valid when the first bytes arrive.
    attachStream(m_master);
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
    // A symbolic link at `path` is removed whatever it points to; any other existing file stops
    // the call and stays as it is.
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

void PtyServer::close()
{
    // The stream is detached before its descriptor is closed, so nothing is left watching a closed
    // descriptor.
    detachStream();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // Resetting both to -1 makes isOpen() false, and a later close() closes no descriptor a second
    // time.
    m_master = m_slave = -1;
    if (!m_linkPath.isEmpty()) {
        // Only our own link goes; one that meanwhile points elsewhere stays.
        if (QFileInfo(m_linkPath).isSymLink() && QFile::symLinkTarget(m_linkPath) == m_devicePath)
            QFile::remove(m_linkPath);
        m_linkPath.clear();
    }
}

} // namespace qdx::sim
