// Standard output of every command: each write is checked, so that a full
// disk, a closed pipe or a file that cannot be written ends the command with a
// status of its own instead of a success with records lost.
#include "cli/cli.h"

#include "core/files/plain_file.h"

#include <QIODevice>

#include <cerrno>
#include <clocale>
#include <cwchar>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdx::cli {

namespace {

// File descriptor 1, written without a buffer of its own: QTextStream hands it
// one record (or one flush) at a time, and each is written whole or not at all.
class StandardOutput : public QIODevice
{
public:
    StandardOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    // errno of the first failed write; 0 while every write succeeded.
    int error() const { return m_error; }
    void setError(int error)
    {
        if (!m_error)
            m_error = error;
    }
    bool wroteAnything() const { return m_wrote; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_error)
            return -1; // nothing more after a failure: the output has a hole already
        // Where a regular file stood before this write: a write that a full disk
        // cuts short is taken back, so the file ends with whole records.
        const off_t before = regularFileEnd();
        const char *p = data;
        qint64 left = length;
        while (left > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                break;
            }
            if (n == 0) {
                m_error = ENOSPC;
                break;
            }
            m_wrote = true;
            p += n;
            left -= n;
        }
        if (!m_error)
            return length;
        if (before >= 0 && p != data) {
            [[maybe_unused]] const int cut = ::ftruncate(STDOUT_FILENO, before);
        }
        return -1;
    }

private:
    // The offset the next write starts at when standard output is a regular
    // file (its end when it was opened for appending); -1 otherwise.
    static off_t regularFileEnd()
    {
        struct stat st {};
        if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
            return -1;
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        if (flags >= 0 && (flags & O_APPEND))
            return st.st_size;
        return ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    }

    int m_error = 0;
    bool m_wrote = false;
};

StandardOutput &standardOutput()
{
    static StandardOutput device;
    return device;
}

} // namespace

QTextStream &out()
{
    static QTextStream s(&standardOutput());
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

bool outputFailed()
{
    return standardOutput().error() != 0;
}

bool outputClosed()
{
    if (standardOutput().error() == EPIPE)
        return true;
    // A pipe whose reader has gone shows an error to poll(), a terminal that
    // hung up a hang-up; a file or an open pipe shows neither.
    pollfd p{STDOUT_FILENO, 0, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP))) {
        standardOutput().setError(EPIPE);
        return true;
    }
    return false;
}

void noteOutputError(int error)
{
    standardOutput().setError(error);
}

int finishOutput(int status)
{
    out().flush();
    StandardOutput &device = standardOutput();
    // A delayed failure of the written data shows at the close.
    if (!device.error() && device.wroteAnything() && ::close(STDOUT_FILENO) != 0 && errno != EINTR)
        device.setError(errno);
    if (!device.error())
        return status;
    // A reader that has gone wants nothing more, not even a word why.
    if (device.error() != EPIPE)
        err() << "qdxctl: cannot write the output: " << PlainFile::systemWords(device.error()) << Qt::endl;
    return OutputFailure;
}

int displayWidth(const QString &text)
{
    // The C library's character widths, of the UTF-8 locale whatever the
    // user's locale is, for this thread only.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    const locale_t previous = utf8 ? ::uselocale(utf8) : locale_t(nullptr);
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const int w = ::wcwidth(wchar_t(c));
        width += w < 0 ? 1 : w;
    }
    if (utf8)
        ::uselocale(previous);
    return width;
}

QString padded(const QString &text, int columns)
{
    return text + QString(qMax(0, columns - displayWidth(text)), QLatin1Char(' '));
}

} // namespace qdx::cli
