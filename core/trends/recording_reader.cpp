/*
 * Turns the bytes of a CSV recording into a TrendBuffer. parse() skips a byte order mark and
 * leading blank lines, and maps the header's names to the time column and to trend channels
 * through channelColumns(). It then reads each later record with nextRecord(), its time with
 * parseTime() and its cells with parseRaw(), and adds one readings sample or one failure sample
 * per row. read() loads the file within kMaxBytes and puts the file's name before parse()'s error.
 * The trend is sized from the count of line breaks, so a small file gets a small ring.
 */
#include "core/trends/recording_reader.h"

#include "core/files/plain_file.h"
#include "core/trends/poll_record.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace qdx {

namespace {

// The fields of the record at `p`, to the end of its line (a quoted field may
// hold line breaks); `p` moves past it. Quoted fields keep their doubled quotes:
// the columns read back here never have any.
bool nextRecord(const char *&p, const char *end, std::vector<std::string_view> &fields)
{
    // Cleared first, so a false return at the end of the text leaves no fields; parse() then sees
    // a header of width zero and reports it.
    fields.clear();
    if (p >= end)
        return false;
    for (;;) {
        if (*p == '"') {
            const char *start = ++p;
            // Stops at the closing quote or at the end; a doubled quote is stepped over whole, so
            // `stop` ends up on the closing quote and the field is what lies between the quotes.
            while (p < end && (*p != '"' || (p + 1 < end && p[1] == '"')))
                p += *p == '"' ? 2 : 1;
            const char *stop = std::min(p, end);
            // Whatever follows a closing quote up to the comma is no part of a
            // well-formed field; it is passed over.
            while (p < end && *p != ',' && *p != '\n' && *p != '\r')
                ++p;
            fields.emplace_back(start, std::size_t(stop - start));
        } else {
            const char *start = p;
            while (p < end && *p != ',' && *p != '\n' && *p != '\r')
                ++p;
            fields.emplace_back(start, std::size_t(p - start));
        }
        if (p >= end)
            return true;
        if (*p == ',') {
            ++p;
            // A comma at the very end of the text still opens a field: `a,` has two fields, as it
            // would before a line break.
            if (p == end)
                fields.emplace_back();
            if (p == end)
                return true;
            continue;
        }
        // A lone CR also ends the record, and CR LF counts as one break.
        if (*p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
        return true;
    }
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// `count` digits at `at`, or -1.
int digits(std::string_view s, std::size_t at, int count)
{
    if (at + std::size_t(count) > s.size())
        return -1;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[at + std::size_t(i)];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Days since 1970-01-01 of a date of the Gregorian calendar.
qint64 daysFromCivil(int y, int m, int d)
{
    // Counting the year from March puts the leap day at its end: January and February belong to
    // the year before, and `doy` counts from March 1. Traced for 1970-01-01: y becomes 1969, era
    // 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Milliseconds since the epoch of a record's time, as recordTimeText() writes
// it ("2024-05-01T14:02:11.123+02:00"); also with "Z", a blank for the "T", any
// number of decimals or none. Without an offset the time is local.
std::optional<qint64> parseTime(std::string_view s)
{
    s = trimmed(s);
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    const int h = digits(s, 11, 2), mi = digits(s, 14, 2), sec = digits(s, 17, 2);
    // The digit results are tested first, so the text holds at least 19 characters before s[4] to
    // s[16] are read; a second of 60 rolls into the next minute.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0
        || sec > 60 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    std::size_t at = 19;
    int ms = 0;
    if (at < s.size() && (s[at] == '.' || s[at] == ',')) {
        ++at;
        // Each decimal weighs a tenth of the one before: ".5" gives 500 ms and ".123456" gives
        // 123, since the fourth and later digits weigh nothing.
        int scale = 100;
        const std::size_t first = at;
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) {
            ms += (s[at] - '0') * scale;
            scale /= 10;
        }
        if (at == first)
            return std::nullopt;
    }
    // The wall time counted as if it were UTC; a "Z" keeps it, an offset corrects it.
    const qint64 local = ((daysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60'000 + qint64(sec) * 1000 + ms;
    if (at == s.size()) {
        // A text that QDateTime rejects makes the row unreadable.
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(s.data(), qsizetype(s.size())), Qt::ISODateWithMs);
        if (!t.isValid())
            return std::nullopt;
        return t.toMSecsSinceEpoch();
    }
    if (s[at] == 'Z' && at + 1 == s.size())
        return local;
    if (s[at] != '+' && s[at] != '-')
        return std::nullopt;
    const int sign = s[at] == '-' ? -1 : 1;
    const int oh = digits(s, at + 1, 2);
    // The offset may be written "+02:00" or "+0200", and nothing may follow it.
    const bool colon = at + 3 < s.size() && s[at + 3] == ':';
    const int om = digits(s, at + (colon ? 4 : 3), 2);
    if (oh < 0 || oh > 23 || om < 0 || om > 59 || at + (colon ? 6 : 5) != s.size())
        return std::nullopt;
    // Local time minus its offset: 14:02 at +02:00 is 12:02 UTC, and at -05:00 it is 19:02 UTC.
    return local - sign * (qint64(oh) * 60 + om) * 60'000;
}

// A reading's text as the register holds it: "230.5" with one decimal is 2305.
std::optional<quint32> parseRaw(std::string_view s, int decimals)
{
    s = trimmed(s);
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    static constexpr double kScale[] = {1, 10, 100, 1000};
    // Rounding removes the binary error of the decimal, so "230.5" with one decimal gives exactly
    // 2305; decimals are clamped to three, as TrendBuffer::scaled() divides by at most 1000.
    const double raw = std::round(v * kScale[std::clamp(decimals, 0, 3)]);
    // Negative values and those at or above kNoReading are refused, so no reading can be taken for
    // the mark of a missing one.
    if (raw < 0 || raw >= double(TrendBuffer::kNoReading))
        return std::nullopt;
    return quint32(raw);
}

// The channel of each reading column, by the column's name.
const QHash<QByteArray, int> &channelColumns()
{
    // Built once, on first use, from each channel's column name as PollCsv writes it.
    static const QHash<QByteArray, int> columns = [] {
        QHash<QByteArray, int> h;
        for (int c = 0; c < TrendBuffer::channelCount(); ++c)
            h.insert(PollCsv::columnName(TrendBuffer::channel(c)).toLatin1(), c);
        return h;
    }();
    return columns;
}

} // namespace

RecordingReader::Result RecordingReader::parse(const QByteArray &text)
{
    Result r;
    const char *p = text.constData();
    const char *const end = p + text.size();
    if (text.startsWith("\xEF\xBB\xBF"))
        p += 3; // a byte order mark that a spreadsheet may have added

    std::vector<std::string_view> fields;
    // Leaves the header's fields in `fields`, or none when the text holds only blank lines.
    while (nextRecord(p, end, fields) && fields.size() == 1 && trimmed(fields[0]).empty()) {
    }
    int timeColumn = -1;
    struct Column
    {
        std::size_t field;
        int channel;
        int decimals;
    };
    std::vector<Column> columns;
    const std::size_t width = fields.size();
    for (std::size_t i = 0; i < width; ++i) {
        const std::string_view name = trimmed(fields[i]);
        // Names are compared trimmed; a column naming neither "time" nor a channel is ignored, and
        // a later "time" column replaces an earlier one.
        if (name == "time") {
            timeColumn = int(i);
            continue;
        }
        const int c = channelColumns().value(QByteArray(name.data(), qsizetype(name.size())), -1);
        if (c >= 0) {
            const LiveReading &reading = TrendBuffer::channel(c);
            // A split counter is read as a whole number, as scaled() shows it unscaled.
            columns.push_back({i, c, reading.splitCounter ? 0 : reading.decimals});
        }
    }
    if (timeColumn < 0 || columns.empty()) {
        r.error = tr("its first line does not name the time and reading columns of a recording of polls");
        return r;
    }

    // The rows are never more than the line breaks plus one, so the ring gets no more slots than
    // the file can fill, and at most kMaxRows.
    const qsizetype lines = qsizetype(std::count(p, end, '\n')) + 1;
    const qsizetype capacity = std::clamp<qsizetype>(lines, 1, kMaxRows);
    r.trend = std::make_unique<TrendBuffer>(capacity);
    std::vector<quint32> values(std::size_t(TrendBuffer::channelCount()));
    while (nextRecord(p, end, fields)) {
        if (fields.size() == 1 && trimmed(fields[0]).empty())
            continue; // a blank line
        // Only a row with exactly the header's number of fields is read, as each column's position
        // comes from the header.
        if (fields.size() != width) {
            ++r.unreadable;
            continue;
        }
        const std::optional<qint64> time = parseTime(fields[std::size_t(timeColumn)]);
        if (!time) {
            ++r.unreadable;
            continue;
        }
        // Channels without a column, with an empty cell or with a cell that is no number stay
        // missing; such a cell does not make the row unreadable.
        std::fill(values.begin(), values.end(), TrendBuffer::kNoReading);
        bool any = false;
        for (const Column &column : columns) {
            const std::string_view cell = fields[column.field];
            if (cell.empty())
                continue;
            if (const auto raw = parseRaw(cell, column.decimals)) {
                values[std::size_t(column.channel)] = *raw;
                any = true;
            }
        }
        // A row whose every reading cell is empty or no number counts as a failed poll.
        if (any) {
            r.trend->addReadings(*time, values);
            ++r.polls;
        } else {
            r.trend->addFailure(*time);
            ++r.failures;
        }
    }
    if (r.polls + r.failures == 0) {
        r.trend.reset();
        r.error = r.unreadable ? tr("none of its rows can be read") : tr("it holds no polls");
        return r;
    }
    // The ring keeps the newest samples: a file of kMaxRows + 10 readable rows loses its oldest
    // 10, reported here as dropped.
    r.dropped = std::max<qsizetype>(0, r.polls + r.failures - r.trend->size());
    r.ok = true;
    return r;
}

RecordingReader::Result RecordingReader::read(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    const PlainFile::ReadResult file = PlainFile::read(path, kMaxBytes);
    Result r;
    if (!file.ok) {
        r.error = tr("%1 could not be read: %2").arg(name, file.error);
        return r;
    }
    // A read cut short at kMaxBytes is refused rather than parsed in part; the message gives the
    // limit as 256 MB.
    if (file.cut) {
        r.error = tr("%1 is larger than %2 MB, more than a trend holds").arg(name).arg(kMaxBytes / (1024 * 1024));
        return r;
    }
    r = parse(file.bytes);
    if (!r.ok)
        r.error = tr("%1 is no recording of polls: %2").arg(name, r.error);
    return r;
}

} // namespace qdx
