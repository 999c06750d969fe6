#pragma once

#include <QDateTime>
#include <QString>

namespace qdx {

// The plain-text forms that records (a recording, the alarm history, the
// command line's output) share.

// ISO 8601 with milliseconds and the offset from UTC: 2024-05-01T14:02:11.123+02:00.
inline QString recordTimeText(const QDateTime &t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// One field of a comma-separated line: as it stands, or in double quotes (with
// quotes doubled) when it holds a comma, a quote, a line break or blanks at
// either edge.
inline QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')) && text.trimmed() == text)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace qdx
