#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDevice>
#include <QString>

#include <functional>

namespace qdx {

// The program's own files (configuration files, pw.dat, qdxtool.ini and the setup
// log) are read and written only here. Only a regular file, or a link to one, is
// read or written under such a name: a folder, a pipe, a device or a link to
// nothing is refused with its reason, and nothing ever waits on a pipe. A save
// that reports success has saved: every write and the flush to disk are checked
// before the new file takes the old one's place, and on any failure the old file
// stays whole.
class PlainFile
{
    Q_DECLARE_TR_FUNCTIONS(PlainFile)

public:
    // What stands under a name.
    enum class Kind {
        Missing,  // nothing at all
        Regular,  // a regular file, or a link to one
        Folder,
        Dangling, // a link to nothing
        Other,    // a pipe, a device, a socket
        Unknown,  // cannot be looked at (for example no permission on the folder)
    };

    struct Result
    {
        bool ok = false;
        QString error; // why not, in words the user can act on

        explicit operator bool() const { return ok; }
    };

    struct ReadResult
    {
        bool ok = false;
        bool missing = false; // there is no file of that name (not an error for every caller)
        QByteArray bytes;
        bool cut = false;     // the file goes on beyond what was read
        QString error;
    };

    static Kind kind(const QString &path, QString *error = nullptr);
    // Why a name of this kind cannot be read or written as a file; empty for
    // Missing and Regular.
    static QString refusal(Kind kind);
    // Why `path` cannot be written as a file, naming it ("... is not a regular
    // file."); empty when it is a regular file or nothing stands there. Files
    // written as a stream (a recording, the alarm history) ask this before they
    // open.
    static QString refusalOf(const QString &path);
    // The system's own words for a failure (as qt_error_string or Qt's device
    // classes give them) in the interface language, where the tool has them.
    static QString systemWords(const QString &words);
    // The same for a system error number (errno): "No space left on device".
    static QString systemWords(int error);

    // Reads at most `maxBytes` of a regular file; `cut` tells whether it has more.
    // A missing file is not ok and has `missing` set.
    static ReadResult read(const QString &path, qint64 maxBytes);
    // Reads from the start in small steps until `enough` says the bytes so far
    // hold what is wanted, the file ends, or `maxBytes` have been read.
    static ReadResult readUntil(const QString &path, qint64 maxBytes,
                                const std::function<bool(const QByteArray &)> &enough);

    // Replaces the file with `contents`: they go to a new file in the same folder,
    // each write checked, flushed to disk and closed; only then does the new file
    // take the name. A link is followed and stays a link. A new file gets
    // `permissions` (such as 0600) when given, else the ordinary ones; a replaced
    // file keeps its own unless `permissions` is given.
    static Result replace(const QString &path, const QByteArray &contents, int permissions = -1);

    // Adds `line` and CR LF at the end of an existing regular file, on a line of
    // its own (after a CR LF when the file's last line has no line end), and
    // flushes it to disk. The file is never read whole. On failure it is cut back
    // to its old length.
    static Result appendLine(const QString &path, const QByteArray &line);

    // Creates an empty file that must not exist yet.
    static Result createEmpty(const QString &path, int permissions);

    // Whether a regular file (or the file a link names) lets its group or
    // everyone read or change it.
    static bool openToOthers(const QString &path);
    // Takes every permission of the group and of everyone away from it.
    static Result makeOwnerOnly(const QString &path);

    // Writes all of `bytes` to an open file that is written as a stream (a
    // recording, the alarm history), going on after a short write: a disk that
    // fills part-way through gives the system's reason ("No space left on
    // device"), in the interface language, not an unknown error.
    static Result writeWhole(QFileDevice &file, const QByteArray &bytes);
};

} // namespace qdx
