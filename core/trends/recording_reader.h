#pragma once

#include "core/trends/trend_buffer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>

namespace qdx {

// A recording of polls read back into a trend, to look at it again: a CSV file
// as a recording or qdxctl monitor --format csv writes it (PollCsv). Columns
// are found by their names in the header, so files of either model and of
// older or newer versions with more columns read alike; the columns of the
// readings become the trend's channels. A row without readings (a failed
// poll) is a failure sample and a pause between rows longer than
// TrendBuffer::kGapMs a gap, both drawn as gaps. Rows that cannot be read (a
// wrong number of fields, no time) are counted and left out, the rest is
// shown; the newest rows are kept when there are more than a trend holds.
class RecordingReader
{
    Q_DECLARE_TR_FUNCTIONS(RecordingReader)

public:
    // The longest trend the tool keeps: three days at one poll a second.
    static constexpr qsizetype kMaxRows = 72 * 3600;
    // A file larger than this is no recording of those.
    static constexpr qint64 kMaxBytes = 256 * 1024 * 1024;

    struct Result
    {
        bool ok = false;
        QString error;                      // why nothing was read
        std::unique_ptr<TrendBuffer> trend; // the samples, when ok
        qsizetype polls = 0;                // rows with readings
        qsizetype failures = 0;             // rows without
        qsizetype unreadable = 0;           // rows left out
        qsizetype dropped = 0;              // oldest rows beyond kMaxRows
    };

    // Reads the file at `path`; the error names it.
    static Result read(const QString &path);
    // Reads the text of a recording.
    static Result parse(const QByteArray &text);
};

} // namespace qdx
