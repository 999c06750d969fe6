#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qdx {

// One key of an INI settings file, read and changed in the file's own text, so
// that a change keeps every other line, comment and blank as it stands.
// Groups are "[name]" lines; a key line is "key=value", the value bare or in
// double quotes (with \" and \\ inside); lines that begin with ';' or '#' are
// comments.
class IniText
{
    Q_DECLARE_TR_FUNCTIONS(IniText)

public:
    // The value of `key` in `group`, the last one when it appears more than
    // once; nothing when the group or the key is absent. A line inside the group
    // that is neither a key, a comment nor blank makes the group unreadable:
    // nothing, with the line's number and why in *error.
    static std::optional<QString> value(const QByteArray &text, const QString &group, const QString &key,
                                        QString *error);

    struct Group
    {
        QList<std::pair<QString, QString>> keys; // in the file's order, repeated keys included
        QStringList malformed;                   // lines that are no key, comment or blank (and unclosed quotes)
    };
    // Every key of `group`, in every part of the file where the group appears.
    static Group group(const QByteArray &text, const QString &group);

    // The names of the groups, in the file's order, each once.
    static QStringList groups(const QByteArray &text);

    // The text with `key` in `group` set to `value`: the key's line replaced,
    // or a new line after the group's last key, or a new group at the end.
    static QByteArray withValue(const QByteArray &text, const QString &group, const QString &key,
                                const QString &value);
    // The text without any line of `key` in `group`; the rest stays as it is.
    static QByteArray withoutKey(const QByteArray &text, const QString &group, const QString &key);
};

} // namespace qdx
