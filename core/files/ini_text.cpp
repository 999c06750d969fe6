/*
 * Reads and edits INI text line by line, keeping each line's own ending, so lines that are not
 * touched come back byte for byte. splitLines() keeps each terminator, kindOf() classifies a line,
 * and parse() tags every line with the group it falls in. The public functions filter that list.
 * withValue() and withoutKey() rebuild the text from the kept lines. Values are read through
 * unquote() and written through quoted(), both with backslash escapes.
 */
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
        // A line ends at the first CR or LF. "\r\n" counts as one ending, while "\n\r" ends one
        // line and then an empty line ended by "\r".
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        Line line{text.mid(pos, end - pos), {}};
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        // The ending is exactly the bytes skipped, so content plus ending gives the input back. A
        // last line without a break has an empty ending, and an empty text gives no lines at all.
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
        // "[name" without a closing bracket is neither a group nor a key, so the readers treat it
        // as malformed.
        if (!t.endsWith(']'))
            return LineKind::Other;
        *group = QString::fromUtf8(t.mid(1, t.size() - 2)).trimmed();
        return LineKind::Group;
    }
    const qsizetype eq = t.indexOf('=');
    // eq <= 0 covers both a line with no '=' (-1) and a line starting with '=' (0), which has no
    // key name.
    if (eq <= 0)
        return LineKind::Other;
    *key = QString::fromUtf8(t.left(eq)).trimmed();
    *rawValue = t.mid(eq + 1).trimmed();
    return LineKind::Key;
}

// A line with what it is and the group it stands in (a group line: its own).
struct Parsed
{
    Line line;
    LineKind kind = LineKind::Blank;
    QString group;
    QString key;    // of a key line
    QByteArray raw; // a key line's value as written
};

QList<Parsed> parse(const QByteArray &text)
{
    QList<Parsed> parsed;
    QString current;
    for (const Line &line : splitLines(text)) {
        Parsed p;
        p.line = line;
        QString name;
        p.kind = kindOf(line.content, &name, &p.key, &p.raw);
        if (p.kind == LineKind::Group)
            current = name;
        // Lines before the first group header carry an empty group name.
        p.group = current;
        parsed.append(p);
    }
    return parsed;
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
            // The closing quote must be the last byte of the trimmed value: "a"b is refused rather
            // than cut short.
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
    // Escaping works on UTF-8 bytes. Multi-byte characters never contain the bytes '"' or '\', so
    // they pass through whole.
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
    int number = 0;
    for (const Parsed &p : parse(text)) {
        ++number;
        // The group's header lines are skipped as well; only the lines inside the group are
        // checked.
        if (p.kind == LineKind::Group || p.group != group)
            continue;
        // A single malformed line anywhere in the group fails the lookup, even one that comes
        // after the key.
        if (p.kind == LineKind::Other) {
            *error = tr("line %1 is neither a key nor a comment").arg(number);
            return std::nullopt;
        }
        if (p.kind != LineKind::Key || p.key != key)
            continue;
        // A later occurrence of the key overwrites found, so the last one wins.
        found = unquote(p.raw);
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
    for (const Parsed &p : parse(text)) {
        if (p.kind == LineKind::Group || p.group != group)
            continue;
        if (p.kind == LineKind::Other) {
            // Where value() gives up, this collects malformed lines and lines with unclosed quotes
            // and goes on reading.
            found.malformed.append(QString::fromUtf8(p.line.content.trimmed()));
        } else if (p.kind == LineKind::Key) {
            const std::optional<QString> value = unquote(p.raw);
            if (value)
                found.keys.append({p.key, *value});
            else
                found.malformed.append(QString::fromUtf8(p.line.content.trimmed()));
        }
    }
    return found;
}

QStringList IniText::groups(const QByteArray &text)
{
    QStringList names;
    for (const Parsed &p : parse(text)) {
        // A group that appears twice is named once, at its first place.
        if (p.kind == LineKind::Group && !names.contains(p.group))
            names.append(p.group);
    }
    return names;
}

QByteArray IniText::withValue(const QByteArray &text, const QString &group, const QString &key,
                              const QString &value)
{
    const QList<Parsed> parsed = parse(text);
    QList<Line> lines;
    lines.reserve(parsed.size());
    // The new value is always written quoted, whatever the old line looked like: key a with value
    // x"y gives a="x\"y".
    const QByteArray newLine = key.toUtf8() + '=' + quoted(value);
    qsizetype keyLine = -1;
    qsizetype lastInGroup = -1; // the group's header or its last key
    // keyLine keeps the key's last occurrence, which is the one value() reads, so only that line
    // is replaced. lastInGroup ends at the last header or key of the group's last part, so a new
    // key goes after it rather than after trailing comments or blanks.
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const Parsed &p = parsed[i];
        lines.append(p.line);
        if (p.group != group)
            continue;
        if (p.kind == LineKind::Group) {
            lastInGroup = i;
        } else if (p.kind == LineKind::Key) {
            lastInGroup = i;
            if (p.key == key)
                keyLine = i;
        }
    }
    // New lines copy the first line's ending, so a CRLF file stays CRLF. An empty text, or a first
    // line without an ending, falls back to "\n".
    const QByteArray eol = lines.isEmpty() || lines.first().end.isEmpty() ? QByteArray("\n") : lines.first().end;
    if (keyLine >= 0) {
        lines[keyLine].content = newLine;
    } else if (lastInGroup >= 0) {
        // A last line without an ending gets one first, or the new key would run onto it.
        if (lines[lastInGroup].end.isEmpty())
            lines[lastInGroup].end = eol;
        lines.insert(lastInGroup + 1, Line{newLine, eol});
    } else {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = eol;
        // A blank line separates the new group from the text before it unless that text already
        // ends blank; an empty text gets no blank line.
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
    for (const Parsed &p : parse(text)) {
        // Every occurrence of the key, in every part of the group, is dropped. The group header
        // stays even when the group is left empty.
        if (p.kind == LineKind::Key && p.group == group && p.key == key)
            continue;
        out += p.line.content + p.line.end;
    }
    return out;
}

} // namespace qdx
