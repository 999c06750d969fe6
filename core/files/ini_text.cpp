#include "core/files/ini_text.h"

#include <QList>

namespace qdx {

namespace {

struct Line
{
    QByteArray content; // without its line end
    QByteArray end;     // "\n", "\r\n", "\r" or "" for a last line without one
};

QList<Line> splitLines(const QByteArray &text)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        Line line{text.mid(pos, end - pos), {}};
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        line.end = text.mid(end, pos - end);
        lines.append(line);
    }
    return lines;
}

enum class LineKind { Blank, Comment, Group, Key, Other };

LineKind kindOf(const QByteArray &content, QString *group, QString *key, QByteArray *rawValue)
{
    const QByteArray t = content.trimmed();
    if (t.isEmpty())
        return LineKind::Blank;
    if (t.startsWith(';') || t.startsWith('#'))
        return LineKind::Comment;
    if (t.startsWith('[')) {
        if (!t.endsWith(']'))
            return LineKind::Other;
        *group = QString::fromUtf8(t.mid(1, t.size() - 2)).trimmed();
        return LineKind::Group;
    }
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return LineKind::Other;
    *key = QString::fromUtf8(t.left(eq)).trimmed();
    *rawValue = t.mid(eq + 1).trimmed();
    return LineKind::Key;
}

// A value as written: bare, or quoted with backslash escapes. Nothing for an
// unfinished quote.
std::optional<QString> unquote(const QByteArray &raw)
{
    if (!raw.startsWith('"'))
        return QString::fromUtf8(raw);
    QByteArray out;
    for (qsizetype i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            out.append(raw[++i]);
        } else if (c == '"') {
            if (i != raw.size() - 1)
                return std::nullopt;
            return QString::fromUtf8(out);
        } else {
            out.append(c);
        }
    }
    return std::nullopt;
}

QByteArray quoted(const QString &value)
{
    QByteArray out = "\"";
    for (const char c : value.toUtf8()) {
        if (c == '"' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    out.append('"');
    return out;
}

} // namespace

std::optional<QString> IniText::value(const QByteArray &text, const QString &group, const QString &key,
                                      QString *error)
{
    std::optional<QString> found;
    QString current;
    int number = 0;
    for (const Line &line : splitLines(text)) {
        ++number;
        QString name;
        QString lineKey;
        QByteArray raw;
        const LineKind kind = kindOf(line.content, &name, &lineKey, &raw);
        if (kind == LineKind::Group) {
            current = name;
            continue;
        }
        if (current != group)
            continue;
        if (kind == LineKind::Other) {
            *error = tr("line %1 is neither a key nor a comment").arg(number);
            return std::nullopt;
        }
        if (kind != LineKind::Key || lineKey != key)
            continue;
        found = unquote(raw);
        if (!found) {
            *error = tr("line %1 has a quote that is not closed").arg(number);
            return std::nullopt;
        }
    }
    return found;
}

IniText::Group IniText::group(const QByteArray &text, const QString &group)
{
    Group found;
    QString current;
    for (const Line &line : splitLines(text)) {
        QString name;
        QString lineKey;
        QByteArray raw;
        const LineKind kind = kindOf(line.content, &name, &lineKey, &raw);
        if (kind == LineKind::Group) {
            current = name;
            continue;
        }
        if (current != group)
            continue;
        if (kind == LineKind::Other) {
            found.malformed.append(QString::fromUtf8(line.content.trimmed()));
        } else if (kind == LineKind::Key) {
            const std::optional<QString> value = unquote(raw);
            if (value)
                found.keys.append({lineKey, *value});
            else
                found.malformed.append(QString::fromUtf8(line.content.trimmed()));
        }
    }
    return found;
}

QStringList IniText::groups(const QByteArray &text)
{
    QStringList names;
    for (const Line &line : splitLines(text)) {
        QString name;
        QString key;
        QByteArray raw;
        if (kindOf(line.content, &name, &key, &raw) == LineKind::Group && !names.contains(name))
            names.append(name);
    }
    return names;
}

QByteArray IniText::withValue(const QByteArray &text, const QString &group, const QString &key,
                              const QString &value)
{
    QList<Line> lines = splitLines(text);
    const QByteArray newLine = key.toUtf8() + '=' + quoted(value);
    qsizetype keyLine = -1;
    qsizetype lastInGroup = -1; // the group's header or its last key
    QString current;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        QString lineKey;
        QByteArray raw;
        const LineKind kind = kindOf(lines[i].content, &name, &lineKey, &raw);
        if (kind == LineKind::Group) {
            current = name;
            if (current == group)
                lastInGroup = i;
        } else if (current == group && kind == LineKind::Key) {
            lastInGroup = i;
            if (lineKey == key)
                keyLine = i;
        }
    }
    const QByteArray eol = lines.isEmpty() || lines.first().end.isEmpty() ? QByteArray("\n") : lines.first().end;
    if (keyLine >= 0) {
        lines[keyLine].content = newLine;
    } else if (lastInGroup >= 0) {
        if (lines[lastInGroup].end.isEmpty())
            lines[lastInGroup].end = eol;
        lines.insert(lastInGroup + 1, Line{newLine, eol});
    } else {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = eol;
        if (!lines.isEmpty() && !lines.last().content.trimmed().isEmpty())
            lines.append(Line{{}, eol});
        lines.append(Line{'[' + group.toUtf8() + ']', eol});
        lines.append(Line{newLine, eol});
    }
    QByteArray out;
    for (const Line &line : lines)
        out += line.content + line.end;
    return out;
}

QByteArray IniText::withoutKey(const QByteArray &text, const QString &group, const QString &key)
{
    QByteArray out;
    QString current;
    for (const Line &line : splitLines(text)) {
        QString name;
        QString lineKey;
        QByteArray raw;
        const LineKind kind = kindOf(line.content, &name, &lineKey, &raw);
        if (kind == LineKind::Group)
            current = name;
        else if (kind == LineKind::Key && current == group && lineKey == key)
            continue;
        out += line.content + line.end;
    }
    return out;
}

} // namespace qdx
