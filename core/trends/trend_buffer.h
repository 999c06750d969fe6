#pragma once

#include "core/supervision/live_block.h"
#include "core/supervision/supervision_display.h"

#include <QtGlobal>

#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace qdx {

// The readings of the last polls, for plotting over time: a ring of samples
// (default a day at one poll a second) with every plottable reading of each
// poll, and a failed poll as a sample of its own. Adding a sample costs the same
// whether the ring is empty or full, and so does drawing a time range: besides
// the samples the ring keeps their minimum and maximum per block of 8, 64, 512,
// ... samples, so a column of pixels that covers thousands of samples is read
// from a handful of blocks. Columns start at whole multiples of their width in
// time, so a view that follows the newest sample keeps its columns from one
// poll to the next: the ring remembers the columns no new sample can change,
// and a redraw works out only the newest one or two.
class TrendBuffer
{
public:
    static constexpr qsizetype kDefaultCapacity = 24 * 3600;
    // Polls further apart than this are not joined by a line.
    static constexpr qint64 kGapMs = 5000;

    // A point to draw: seconds since the epoch and the reading; a NaN reading
    // breaks the line there.
    struct Point
    {
        double t;
        double v;
    };

    explicit TrendBuffer(qsizetype capacity = kDefaultCapacity);

    // --- channels -----------------------------------------------------------
    // The readings a trend can show: every reading of the live block but the
    // software version, in register order.
    static int channelCount();
    static const LiveReading &channel(int c);
    // The channel of a reading's key ("gens_l1_n"); -1 when there is none.
    static int channelOf(QStringView key);

    // --- samples --------------------------------------------------------------
    // A good register read at `timeMs` (milliseconds since the epoch).
    void addPoll(qint64 timeMs, const LiveBlock &block);
    // A poll that brought no readings.
    void addFailure(qint64 timeMs);
    // A reading a poll did not bring.
    static constexpr quint32 kNoReading = 0xFFFFFFFFu;
    // A poll's readings as the registers hold them (a reading with decimals
    // scaled by 10, 100; a split counter summed), one for each channel, in
    // channel order; kNoReading for one the poll did not bring. A recording
    // read back comes in this way.
    void addReadings(qint64 timeMs, std::span<const quint32> values);
    void clear();

    qsizetype capacity() const { return m_capacity; }
    // Keeps the newest samples that fit.
    void setCapacity(qsizetype capacity);
    qsizetype size() const { return qsizetype(m_end - m_first); }
    bool isEmpty() const { return m_end == m_first; }
    // Times of the oldest and newest sample; 0 when empty.
    qint64 firstTimeMs() const;
    qint64 lastTimeMs() const;

    // --- reading back -------------------------------------------------------
    // The points that draw `channels` between `fromMs` and `toMs` on `columns`
    // pixels, one list per channel: every sample when there are few enough,
    // otherwise each column's lowest and highest reading, a column being
    // ceil((toMs - fromMs + 1) / columns) milliseconds from a whole multiple of
    // that (the first and last column may reach past the range). A failed
    // poll, or a pause longer than kGapMs, is a NaN point. The sample just
    // outside each end is included, so lines run to the edges.
    void decimate(std::span<const int> channels, qint64 fromMs, qint64 toMs, int columns,
                  std::vector<std::vector<Point>> &out) const;
    // The reading of the sample nearest to `timeMs`, if one lies within half of
    // kGapMs and brought readings.
    std::optional<double> valueAt(int channel, qint64 timeMs) const;
    // The time of the sample nearest to `timeMs`.
    std::optional<qint64> nearestTimeMs(qint64 timeMs) const;

private:
    enum Flag : quint8 { Failed = 1, BreakBefore = 2 };
    static constexpr quint32 kMissing = kNoReading;
    static constexpr int kLevelShift = 3; // blocks grow eightfold

    struct Level
    {
        int shift = 0; // log2 of the block size
        qint64 slots = 0;
        std::vector<quint8> flags;   // [slot]
        std::vector<quint32> lo, hi; // [channel * slots + slot]
    };
    // A stretch of samples that one block or one sample covers.
    struct Piece
    {
        int level; // -1: the sample itself
        qint64 index;
    };
    // A column of the last decimation that no new sample can change.
    struct KeptColumn
    {
        bool known = false;
        qint64 t0 = 0, t1 = 0; // its first and last sample; t0 > t1: none
        quint8 flags = 0;
    };
    struct KeptValues
    {
        bool known = false;
        quint32 lo = kMissing, hi = 0;
    };
    // The columns kept, by number: column `base + i` is entry i.
    struct ColumnMemory
    {
        qint64 width = 0;
        qint64 base = 0;
        std::deque<KeptColumn> columns;
        std::vector<std::deque<KeptValues>> values; // [channel], as columns
    };

    void add(qint64 timeMs, const quint32 *values, quint8 flags);
    // Each column's lowest and highest reading, from the kept columns where
    // they still hold.
    void decimateColumns(std::span<const int> channels, qint64 fromMs, qint64 toMs, int columns,
                         std::vector<std::vector<Point>> &out) const;
    // The pieces' flags together, and each channel's lowest and highest reading.
    quint8 flagsOf(const std::vector<Piece> &pieces) const;
    void rangeOf(int channel, const std::vector<Piece> &pieces, quint32 &lo, quint32 &hi) const;
    void forgetColumns() const;
    // Sample `i` as a point of each channel, after a NaN when a pause comes before it.
    void rawPoint(std::span<const int> channels, qint64 i, std::vector<std::vector<Point>> &out) const;
    void buildLevels();
    std::size_t slot(qint64 index) const { return std::size_t(index % m_capacity); }
    qint64 timeOf(qint64 index) const { return m_times[slot(index)]; }
    quint32 valueOf(int channel, qint64 index) const
    {
        return m_values[std::size_t(channel) * std::size_t(m_capacity) + slot(index)];
    }
    // The first sample at or after `timeMs`.
    qint64 lowerBound(qint64 timeMs) const;
    // The same among the samples [lo, hi).
    qint64 lowerBound(qint64 timeMs, qint64 lo, qint64 hi) const;
    // The fewest blocks and samples that cover [from, to).
    void cover(qint64 from, qint64 to, std::vector<Piece> &pieces) const;
    double scaled(int channel, quint32 raw) const;

    qsizetype m_capacity;
    qint64 m_first = 0; // index of the oldest sample; indices count every sample added
    qint64 m_end = 0;
    std::vector<qint64> m_times;
    std::vector<quint8> m_flags;
    std::vector<quint32> m_values; // [channel * capacity + slot]
    std::vector<Level> m_levels;
    mutable std::vector<Piece> m_pieces;
    mutable ColumnMemory m_kept;
};

} // namespace qdx
