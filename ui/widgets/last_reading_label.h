#pragma once

#include <QLabel>
#include <QList>

#include <functional>

namespace qdx {

// Draws a reading's text pale while it is not live, in the palette's colour
// for text that stands in for a value (readable on dark palettes too), and in
// its own colour again when it is.
void dimReading(QWidget *label, bool dim);

// Says how old the values on show are while they are not live: "last reading
// 14:02:11, 40 s ago", in the warning colour; hidden while they are live. It
// can dim readings shown elsewhere along with it. Its size holds the longest
// text it can show, so the text changes every second without a new layout, and
// it keeps its place while hidden.
class LastReadingLabel : public QLabel
{
    Q_OBJECT

public:
    // The words for values read at `lastMs` seen at `nowMs` (0 for "no
    // reading yet"), and the time of the last good reading.
    using Words = std::function<QString(qint64 lastMs, qint64 nowMs)>;

    LastReadingLabel(const QString &name, Words words, std::function<qint64()> lastReadingMs,
                     QWidget *parent = nullptr);

    // These labels are drawn pale while the values are stale.
    void dimAlong(const QList<QWidget *> &readings) { m_readings = readings; }

    // Shows (with the text for now) or hides the label, and dims or undims the
    // readings.
    void setStale(bool stale);
    bool stale() const { return m_stale; }
    // The text for `nowMs`, while the label shows; once a second.
    void refresh(qint64 nowMs);

private:
    Words m_words;
    std::function<qint64()> m_lastReadingMs;
    QList<QWidget *> m_readings;
    bool m_stale = false;
};

} // namespace qdx
