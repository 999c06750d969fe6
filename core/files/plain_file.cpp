/*
 * Does the program's file reading and writing with POSIX calls. kind() sorts a path into a regular
 * file, a folder, a dangling link, some other kind of file, missing, or unknown. Reading and
 * appending open only regular files and check the kind again on the descriptor. replace() writes a
 * complete new file under a random hidden name beside the target and renames it over the target.
 * The Descriptor guard closes descriptors on early returns, writeAll() loops until all bytes are
 * out, and failures are reported as reason texts through systemReason().
 */
#include "core/files/plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdx {

namespace {

// The system's reason, in the interface language: the reasons a user meets
// with files have their Chinese texts; the English ones are the system's own
// words. The rare rest stays in the system's words.
QString systemReason(int error)
{
    const char *reason = nullptr;
    switch (error) {
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup happens in
    // translate() below, at call time.
    case EACCES: reason = QT_TRANSLATE_NOOP("PlainFile", "Permission denied"); break;
    case EPERM: reason = QT_TRANSLATE_NOOP("PlainFile", "Operation not permitted"); break;
    case ENOENT: reason = QT_TRANSLATE_NOOP("PlainFile", "No such file or directory"); break;
    case ENOTDIR: reason = QT_TRANSLATE_NOOP("PlainFile", "Not a directory"); break;
    case EISDIR: reason = QT_TRANSLATE_NOOP("PlainFile", "Is a directory"); break;
    case ENOSPC: reason = QT_TRANSLATE_NOOP("PlainFile", "No space left on device"); break;
    case EDQUOT: reason = QT_TRANSLATE_NOOP("PlainFile", "Disk quota exceeded"); break;
    case EROFS: reason = QT_TRANSLATE_NOOP("PlainFile", "Read-only file system"); break;
    case EEXIST: reason = QT_TRANSLATE_NOOP("PlainFile", "File exists"); break;
    case ENAMETOOLONG: reason = QT_TRANSLATE_NOOP("PlainFile", "File name too long"); break;
    case ELOOP: reason = QT_TRANSLATE_NOOP("PlainFile", "Too many levels of symbolic links"); break;
    case EMFILE: reason = QT_TRANSLATE_NOOP("PlainFile", "Too many open files"); break;
    case ENFILE: reason = QT_TRANSLATE_NOOP("PlainFile", "Too many open files in system"); break;
    case EIO: reason = QT_TRANSLATE_NOOP("PlainFile", "Input/output error"); break;
    case EBUSY: reason = QT_TRANSLATE_NOOP("PlainFile", "Device or resource busy"); break;
    case ETXTBSY: reason = QT_TRANSLATE_NOOP("PlainFile", "Text file busy"); break;
    // Errors not listed go straight to Qt's system message, untranslated.
    default: return qt_error_string(error);
    }
    return QCoreApplication::translate("PlainFile", reason);
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes a descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        // A guard that holds -1 closes nothing.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports the close's own failure (a delayed write error).
    bool close(int *error)
    {
        // The descriptor is cleared before closing, so the destructor does not close it again even
        // when this close fails.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            *error = errno;
            return false;
        }
        return true;
    }

private:
    int m_fd;
};

// Writes everything, going on after short writes and interruptions.
bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            // An interrupted write is repeated as it was; a short write carries on past the bytes
            // already taken.
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        // A write that takes no bytes would loop forever, so it is reported as a full disk.
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Opens a file for reading without waiting on a pipe and without making a
// terminal the controlling one, and checks that what was opened is a regular file.
int openRegular(const QString &path, QString *error)
{
    // The kind is checked before opening, so a folder or a missing file gets its own reason.
    // Unknown keeps the reason kind() has already put in *error.
    const PlainFile::Kind kind = PlainFile::kind(path, error);
    if (kind == PlainFile::Kind::Missing) {
        *error = systemReason(ENOENT);
        return -1;
    }
    if (kind != PlainFile::Kind::Regular) {
        if (kind != PlainFile::Kind::Unknown)
            *error = PlainFile::refusal(kind);
        return -1;
    }
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = systemReason(errno);
        return -1;
    }
    struct stat st {};
    // The kind is checked again on the opened descriptor, because the path may name something else
    // by the time open runs.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = PlainFile::refusal(PlainFile::Kind::Other);
        return -1;
    }
    return fd;
}

void syncFolder(const QString &folder)
{
    // Syncing the folder makes the rename itself durable. A folder that cannot be opened is passed
    // over.
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // some file systems cannot; the rename has happened either way
        ::close(fd);
    }
}

} // namespace

PlainFile::Kind PlainFile::kind(const QString &path, QString *error)
{
    const QByteArray name = native(path);
    struct stat st {};
    // stat follows links, so a link to a regular file counts as Regular.
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISREG(st.st_mode))
            return Kind::Regular;
        return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
    }
    const int statError = errno;
    // ENOENT from stat while lstat finds the name means a link to nothing. Any other stat error,
    // or an lstat that fails for another reason, is Unknown with the stat error's reason.
    if (statError == ENOENT) {
        if (::lstat(name.constData(), &st) == 0)
            return Kind::Dangling;
        if (errno == ENOENT)
            return Kind::Missing;
    }
    if (error)
        *error = systemReason(statError);
    return Kind::Unknown;
}

QString PlainFile::systemWords(const QString &words)
{
    // The text is looked up in the PlainFile context; a text with no translation comes back as
    // given.
    return QCoreApplication::translate("PlainFile", words.toUtf8().constData());
}

QString PlainFile::systemWords(int error)
{
    return systemReason(error);
}

QString PlainFile::refusal(Kind kind)
{
    switch (kind) {
    case Kind::Missing:
    case Kind::Regular:
        // Missing and Regular are not refused, so their text is empty.
        return {};
    case Kind::Folder:
        return tr("it is a folder");
    case Kind::Dangling:
        return tr("it is a link to a file that does not exist");
    case Kind::Other:
        return tr("it is not a regular file (a pipe, a device or a socket)");
    case Kind::Unknown:
        return tr("it cannot be looked at");
    }
    return {};
}

QString PlainFile::refusalOf(const QString &path)
{
    // Unknown counts as not regular here, so a path that cannot be looked at is reported too.
    const Kind k = kind(path);
    if (k == Kind::Missing || k == Kind::Regular)
        return QString();
    return tr("%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
}

PlainFile::ReadResult PlainFile::read(const QString &path, qint64 maxBytes)
{
    return readUntil(path, maxBytes, nullptr);
}

PlainFile::ReadResult PlainFile::readUntil(const QString &path, qint64 maxBytes,
                                          const std::function<bool(const QByteArray &)> &enough)
{
    ReadResult result;
    // The guard closes the file on every return after this, read errors included.
    const Descriptor fd(openRegular(path, &result.error));
    if (!fd.valid()) {
        // kind() is asked again to tell a missing file from one that exists but could not be
        // opened.
        result.missing = kind(path) == Kind::Missing;
        return result;
    }
    // Whole files are read in large steps; a reader that wants only the start
    // of a file takes small ones and stops as soon as it has it.
    const qint64 step = enough ? 512 : 64 * 1024;
    // The buffer fits the larger step; each read asks for no more than both the room left and the
    // step.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 room = maxBytes - result.bytes.size();
        // With maxBytes 10 and an 11-byte file, the first read takes 10 bytes, the probe then
        // reads one more, and cut is true while bytes holds 10. A maxBytes of 0 probes at once.
        if (room <= 0) {
            // One byte more tells whether the file goes on.
            char probe;
            ssize_t n;
            do {
                n = ::read(fd.get(), &probe, 1);
            } while (n < 0 && errno == EINTR);
            // A probe that fails counts as not cut.
            result.cut = n > 0;
            break;
        }
        const ssize_t n = ::read(fd.get(), buffer, size_t(qMin(room, step)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = systemReason(errno);
            return result;
        }
        if (n == 0)
            break;
        result.bytes.append(buffer, qsizetype(n));
        // enough() sees all the bytes so far after each read. When it says yes, cut marks the file
        // as not read to its end, even if nothing followed.
        if (enough && enough(result.bytes)) {
            result.cut = true;
            break;
        }
    }
    result.ok = true;
    return result;
}

PlainFile::Result PlainFile::replace(const QString &path, const QByteArray &contents, int permissions)
{
    Result result;
    // A missing path is written under its absolute name; a regular file is resolved through its
    // links below.
    QString target = QFileInfo(path).absoluteFilePath();
    const Kind k = kind(path, &result.error);
    // A negative permissions value keeps the replaced file's mode, or uses 0666, less the creation
    // mask, for a new file.
    int mode = permissions >= 0 ? permissions : 0666;
    bool keepMode = false;
    if (k == Kind::Regular) {
        // Write through a link to the file it names, so that the link stays.
        target = QFileInfo(path).canonicalFilePath();
        struct stat st {};
        if (::stat(native(target).constData(), &st) == 0 && permissions < 0) {
            mode = int(st.st_mode & 07777);
            keepMode = true;
        }
    } else if (k != Kind::Missing) {
        if (k != Kind::Unknown)
            result.error = refusal(k);
        return result;
    }

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    QString temporary;
    int fdNumber = -1;
    // The temporary file sits in the target's folder, so the rename stays on one file system.
    // O_EXCL turns a name clash into a retry with a new random name, up to 100 times. For log.txt
    // the name looks like .log.txt.0a1b2c3d.
    for (int attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
        temporary = QDir(folder).filePath(QStringLiteral(".%1.%2")
                                              .arg(targetInfo.fileName())
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        fdNumber = ::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          mode_t(mode));
        // Any error other than a name clash ends the attempt at once.
        if (fdNumber < 0 && errno != EEXIST) {
            result.error = systemReason(errno);
            return result;
        }
    }
    if (fdNumber < 0) {
        result.error = systemReason(EEXIST);
        return result;
    }
    Descriptor fd(fdNumber);
    // Each failure after creation removes the temporary file. The old file is untouched because
    // the rename has not happened yet.
    const auto fail = [&](int error) {
        ::unlink(native(temporary).constData());
        result.error = systemReason(error);
        return result;
    };
    int error = 0;
    // The creation mask may have taken bits that the replaced file had.
    if (keepMode && ::fchmod(fd.get(), mode_t(mode)) != 0)
        return fail(errno);
    if (!writeAll(fd.get(), contents, &error))
        return fail(error);
    // Syncing before the rename means the name never points at data that is not yet on disk.
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (!fd.close(&error))
        return fail(error);
    // rename swaps in the new file in one step: a reader sees either the old file or the new one.
    if (::rename(native(temporary).constData(), native(target).constData()) != 0)
        return fail(errno);
    syncFolder(folder);
    result.ok = true;
    return result;
}

PlainFile::Result PlainFile::appendLine(const QString &path, const QByteArray &line)
{
    Result result;
    const Kind k = kind(path, &result.error);
    if (k != Kind::Regular) {
        if (k == Kind::Missing)
            result.error = systemReason(ENOENT);
        else if (k != Kind::Unknown)
            result.error = refusal(k);
        return result;
    }
    // O_APPEND puts each write at the end, even if the file grew after the checks.
    Descriptor fd(::open(native(path).constData(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        result.error = systemReason(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = refusal(Kind::Other);
        return result;
    }
    QByteArray bytes = line + "\r\n";
    // A file that does not end on a line break gets one first, so the new line starts on its own:
    // a file ending in "abc" gets "\r\n", then the line, then "\r\n".
    if (st.st_size > 0) {
        char last = 0;
        if (::pread(fd.get(), &last, 1, st.st_size - 1) == 1 && last != '\n' && last != '\r')
            bytes.prepend("\r\n");
    }
    int error = 0;
    if (!writeAll(fd.get(), bytes, &error) || ::fsync(fd.get()) != 0) {
        // writeAll sets error itself. A failed fsync leaves error at 0, so errno is taken instead.
        if (error == 0)
            error = errno;
        // No half line stays behind.
        if (::ftruncate(fd.get(), st.st_size) == 0)
            ::fsync(fd.get());
        result.error = systemReason(error);
        return result;
    }
    if (!fd.close(&error)) {
        result.error = systemReason(error);
        return result;
    }
    result.ok = true;
    return result;
}

bool PlainFile::openToOthers(const QString &path)
{
    struct stat st {};
    // True only for a regular file with any group or other permission bit set. A path that cannot
    // be looked at gives false.
    return ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0;
}

PlainFile::Result PlainFile::makeOwnerOnly(const QString &path)
{
    Result result;
    struct stat st {};
    // The mask keeps the setuid, setgid, sticky and owner bits and clears every group and other
    // bit: mode 0644 becomes 0600. When stat fails, its errno is the reason given.
    if (::stat(native(path).constData(), &st) != 0 || ::chmod(native(path).constData(), st.st_mode & 07700) != 0) {
        result.error = systemReason(errno);
        return result;
    }
    result.ok = true;
    return result;
}

PlainFile::Result PlainFile::writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    Result result;
    qint64 done = 0;
    while (done < bytes.size()) {
        // A write that took part of the bytes has no error of its own; the
        // next one, which takes none, has the system's.
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        // A write that takes nothing counts as a failure too, so a device that accepts no bytes
        // cannot loop forever.
        if (n <= 0) {
            // errorString goes through systemWords, so known system texts get their translation.
            result.error = systemWords(file.errorString());
            return result;
        }
        done += n;
    }
    result.ok = true;
    return result;
}

PlainFile::Result PlainFile::createEmpty(const QString &path, int permissions)
{
    Result result;
    // O_EXCL fails with EEXIST when the name exists, so this never overwrites anything.
    // permissions is used as given, less the creation mask.
    Descriptor fd(::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                         mode_t(permissions)));
    if (!fd.valid()) {
        result.error = systemReason(errno);
        return result;
    }
    int error = 0;
    if (::fsync(fd.get()) != 0 || !fd.close(&error)) {
        // A failed fsync leaves error at 0, so errno is used; a failed close brings its own error.
        result.error = systemReason(error ? error : errno);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace qdx
