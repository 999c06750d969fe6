/*
 * Encodes and decodes pw.dat: each password character is raised by kScrambleOffset, the file is
 * split into its first three lines, and a new file is built from three lines and random filler.
 */
#include "core/access/password_file.h"

#include <QRandomGenerator>

#include <cmath>

namespace qdx::PasswordFile {

bool isStorable(const QString &password)
{
    if (password.size() > kMaxPasswordLength)
        return false;
    for (QChar c : password)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

std::optional<QByteArray> ScrambledForm(const QString &password)
{
    QByteArray out;
    out.reserve(password.size());
    for (QChar c : password) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return std::nullopt;
        // 32 becomes 161 and 126 becomes 255, so each result fits a byte and is never CR or LF; an
        // empty password gives an empty line.
        out.append(char(c.unicode() + kScrambleOffset));
    }
    return out;
}

Lines parse(const QByteArray &contents)
{
    Lines lines;
    qsizetype pos = 0;
    for (QByteArray &line : lines) {
        if (pos >= contents.size())
            break;
        qsizetype end = pos;
        while (end < contents.size() && contents[end] != '\r' && contents[end] != '\n')
            ++end;
        line = contents.mid(pos, end - pos);
        pos = end;
        if (pos < contents.size() && contents[pos] == '\r')
            ++pos;
        // An LF is skipped only when it ends the line alone or follows the CR just skipped, so CR
        // LF counts as one line end.
        if (pos < contents.size() && contents[pos] == '\n' && (pos == end || contents[pos - 1] == '\r'))
            ++pos;
    }
    return lines;
}

bool holdsThreeLines(const QByteArray &start)
{
    // A CR could still be followed by its LF; that LF belongs to the third line.
    int ends = 0;
    for (qsizetype i = 0; i < start.size(); ++i) {
        // A CR at the very end of start is not counted yet: "a\r\nb\r\nc\r" holds two ends, so
        // this returns false and more is read.
        if (start[i] == '\n' || (start[i] == '\r' && (i + 1 >= start.size() || start[i + 1] != '\n'))) {
            if (++ends == 3)
                return i + 1 < start.size() || start[i] == '\n';
        }
    }
    return false;
}

QByteArray compose(const Lines &lines, const QByteArray &filler)
{
    QByteArray out;
    for (const QByteArray &line : lines) {
        out.append(line);
        out.append("\r\n");
    }
    out.append(filler);
    out.append("\r\n");
    return out;
}

QByteArray randomFiller()
{
    QByteArray filler(kFillerLength, '\0');
    auto *random = QRandomGenerator::global();
    for (char &c : filler)
        c = char(std::lround(128.0 * random->generateDouble()));
    return filler;
}

} // namespace qdx::PasswordFile
