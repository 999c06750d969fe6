#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qdx {

struct SettingsWriteResult
{
    bool ok = false;
    QString path;
    QString error;
    // Other users could read or change the file before; now only its owner can.
    bool madeOwnerOnly = false;
};

// The settings file qdxtool.ini, the only way the programs read or change it
// (the superuser hashes in [access], the port table's [ports], the window's
// memory in [window]). It is read through the checked reads of the program's
// files and changed one key at a time in its own text, so a change keeps every
// other line and comment; a change that cannot be saved leaves the file whole.
class SettingsFile
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFile)

public:
    // A settings file is a few lines; anything much larger is not one.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    explicit SettingsFile(const QString &path)
        : m_path(path)
    {}

    QString path() const { return m_path; }

    struct Text
    {
        bool ok = false;
        bool missing = false; // no file: nothing is set (ok stays false)
        QByteArray bytes;
        QString error;        // why it cannot be read, when it is there
    };
    // The whole file, or why it cannot be read.
    Text read() const;

    // The value of `key` in `group`; nothing when the file, the group or the
    // key is missing, or when the file or the group cannot be read.
    std::optional<QString> value(const QString &group, const QString &key) const;

    struct Entries
    {
        QList<std::pair<QString, QString>> keys; // in the file's order, repeated keys included
        QStringList malformed;                   // lines of the group that are no "key=value"
        QString error;                           // the file cannot be read
    };
    // Every key of `group`; empty when the file or the group is missing.
    Entries entries(const QString &group) const;

    // Sets keys of `group` in one save, keeping every other line of the file.
    // A file that cannot be read is not touched; one that cannot be written
    // stays as it was. A new file is readable by its owner only; with
    // `ownerOnly` (for secrets) the saved file is, whatever it was before.
    SettingsWriteResult setValues(const QString &group, const QList<std::pair<QString, QString>> &values,
                                  bool ownerOnly = false) const;
    // The same, after taking every line of the keys `removed` out of `group`.
    SettingsWriteResult changeKeys(const QString &group, const QStringList &removed,
                                   const QList<std::pair<QString, QString>> &values, bool ownerOnly = false) const;

    // Whether the file lets other users than its owner read or change it.
    bool openToOthers() const;
    // Takes the group's and everyone's permissions away from the file.
    SettingsWriteResult makeOwnerOnly() const;

private:
    QString m_path;
};

} // namespace qdx
