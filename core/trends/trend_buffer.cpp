/*
 * Keeps a ring of the newest polls and answers the plots' questions about them quickly. Samples
 * carry an index that only grows: m_first and m_end bound those held, and slot() places an index
 * in the ring's time, flag and per-channel value arrays. Each level keeps the minimum, maximum and
 * ORed flags of aligned blocks of 2^shift samples, updated by add(), so decimate() can draw a long
 * span from a few blocks through cover(), rangeOf() and flagsOf(). Columns already drawn are kept
 * in m_kept between calls until the width or the view jumps. Samples stay in time order because
 * add() clamps each new time to the last.
 */
#include "core/trends/trend_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qdx {

namespace {

// Indices into liveReadings() of the readings a trend shows.
const std::vector<int> &channelReadings()
{
    // Every live reading except the one keyed "version" becomes a channel, in the order of
    // liveReadings().
    static const std::vector<int> list = [] {
        std::vector<int> v;
        const auto all = liveReadings();
        for (int i = 0; i < int(all.size()); ++i)
            if (qstrcmp(all[std::size_t(i)].key, "version") != 0)
                v.push_back(i);
        return v;
    }();
    return list;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

int TrendBuffer::channelCount()
{
    return int(channelReadings().size());
}

const LiveReading &TrendBuffer::channel(int c)
{
    // Channel numbers count only the readings kept, so `c` is mapped through channelReadings(); it
    // must be below channelCount().
    return liveReadings()[std::size_t(channelReadings()[std::size_t(c)])];
}

int TrendBuffer::channelOf(QStringView key)
{
    for (int c = 0; c < channelCount(); ++c)
        if (key == QLatin1String(channel(c).key))
            return c;
    return -1;
}

TrendBuffer::TrendBuffer(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(capacity, 1))
{
    m_times.resize(std::size_t(m_capacity));
    m_flags.resize(std::size_t(m_capacity));
    // Values are stored channel by channel: channel c at slot s is at c × capacity + s.
    m_values.resize(std::size_t(channelCount()) * std::size_t(m_capacity));
    buildLevels();
}

void TrendBuffer::buildLevels()
{
    m_levels.clear();
    // A level exists for each multiple of kLevelShift whose block size still fits the ring; a ring
    // of 1000 with blocks of 64 gets 1000 / 64 + 2 = 17 slots, and a ring smaller than the first
    // block has no level.
    for (int shift = kLevelShift; (qint64(1) << shift) <= m_capacity; shift += kLevelShift) {
        Level level;
        level.shift = shift;
        // Two spare blocks: the one being filled and the oldest, partly
        // overwritten, never share a slot with a block still in use.
        level.slots = m_capacity / (qint64(1) << shift) + 2;
        level.flags.assign(std::size_t(level.slots), 0);
        // An empty block has lo at kMissing and hi at 0, so its first sample replaces both.
        level.lo.assign(std::size_t(level.slots) * std::size_t(channelCount()), kMissing);
        level.hi.assign(std::size_t(level.slots) * std::size_t(channelCount()), 0);
        m_levels.push_back(std::move(level));
    }
}

qint64 TrendBuffer::firstTimeMs() const
{
    return isEmpty() ? 0 : timeOf(m_first);
}

qint64 TrendBuffer::lastTimeMs() const
{
    return isEmpty() ? 0 : timeOf(m_end - 1);
}

void TrendBuffer::addPoll(qint64 timeMs, const LiveBlock &block)
{
    // No reading has more than one register of its own.
    std::array<quint32, LiveBlock::kRegisters> values{};
    for (int c = 0; c < channelCount(); ++c) {
        const LiveReading &r = channel(c);
        values[std::size_t(c)] = r.splitCounter ? block.splitCounter(r.reg) : block.reg(r.reg);
    }
    add(timeMs, values.data(), 0);
}

void TrendBuffer::addReadings(qint64 timeMs, std::span<const quint32> values)
{
    std::array<quint32, LiveBlock::kRegisters> all;
    all.fill(kMissing);
    // Values beyond channelCount() are ignored; channels without one stay kMissing.
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), std::size_t(channelCount())), all.begin());
    add(timeMs, all.data(), 0);
}

void TrendBuffer::addFailure(qint64 timeMs)
{
    add(timeMs, nullptr, Failed);
}

void TrendBuffer::add(qint64 timeMs, const quint32 *values, quint8 flags)
{
    if (!isEmpty()) {
        // A clock set back must not unsort the samples: the new one takes the
        // time of the last.
        const qint64 last = lastTimeMs();
        timeMs = std::max(timeMs, last);
        // A pause longer than kGapMs marks the new sample with BreakBefore, so the plot breaks its
        // line there.
        if (timeMs - last > kGapMs)
            flags |= BreakBefore;
    }
    // With the ring full the oldest sample is given up for the new one.
    if (m_end - m_first == m_capacity)
        ++m_first;
    const qint64 index = m_end++;
    const std::size_t s = slot(index);
    const int channels = channelCount();
    m_times[s] = timeMs;
    m_flags[s] = flags;
    for (int c = 0; c < channels; ++c)
        m_values[std::size_t(c) * std::size_t(m_capacity) + s] = values ? values[c] : kMissing;

    for (Level &level : m_levels) {
        const qint64 blockSize = qint64(1) << level.shift;
        // The block number is index >> shift taken over the slots: with blocks of 64, samples 128
        // to 191 form block 2.
        const std::size_t b = std::size_t((index >> level.shift) % level.slots);
        // The first sample of a block empties its slot, which last held a block `slots` blocks
        // older.
        if ((index & (blockSize - 1)) == 0) {
            level.flags[b] = 0;
            for (int c = 0; c < channels; ++c) {
                level.lo[std::size_t(c) * std::size_t(level.slots) + b] = kMissing;
                level.hi[std::size_t(c) * std::size_t(level.slots) + b] = 0;
            }
        }
        level.flags[b] |= flags;
        // A failure adds only its flags; it has no values for the range.
        if (!values)
            continue;
        for (int c = 0; c < channels; ++c) {
            const std::size_t at = std::size_t(c) * std::size_t(level.slots) + b;
            level.lo[at] = std::min(level.lo[at], values[c]);
            level.hi[at] = std::max(level.hi[at], values[c]);
        }
    }
}

void TrendBuffer::clear()
{
    // Indices keep counting, so the levels' block alignment is unchanged; the kept columns are
    // stale and forgotten.
    m_first = m_end;
    forgetColumns();
}

void TrendBuffer::setCapacity(qsizetype capacity)
{
    capacity = std::max<qsizetype>(capacity, 1);
    if (capacity == m_capacity)
        return;
    // Rebuilt from the samples that fit; this happens when the user asks.
    const qint64 keepFrom = std::max(m_first, m_end - qint64(capacity));
    const int channels = channelCount();
    std::vector<qint64> times;
    std::vector<quint8> flags;
    std::vector<quint32> values;
    for (qint64 i = keepFrom; i < m_end; ++i) {
        times.push_back(timeOf(i));
        // Only Failed is carried over; add() sets BreakBefore again from the times.
        flags.push_back(m_flags[slot(i)] & Failed);
        for (int c = 0; c < channels; ++c)
            values.push_back(valueOf(c, i));
    }
    m_capacity = capacity;
    m_first = m_end = 0;
    m_times.assign(std::size_t(capacity), 0);
    m_flags.assign(std::size_t(capacity), 0);
    m_values.assign(std::size_t(channels) * std::size_t(capacity), kMissing);
    m_values.shrink_to_fit();
    m_times.shrink_to_fit();
    m_flags.shrink_to_fit();
    buildLevels();
    forgetColumns();
    // Failed samples go back without values, so the levels are rebuilt as add() first built them.
    for (std::size_t i = 0; i < times.size(); ++i)
        add(times[i], flags[i] & Failed ? nullptr : values.data() + i * std::size_t(channels), flags[i]);
}

qint64 TrendBuffer::lowerBound(qint64 timeMs) const
{
    return lowerBound(timeMs, m_first, m_end);
}

qint64 TrendBuffer::lowerBound(qint64 timeMs, qint64 lo, qint64 hi) const
{
    // The first index in [lo, hi) whose time is not before timeMs, or hi when none is; it depends
    // on times being in order.
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (timeOf(mid) < timeMs)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TrendBuffer::cover(qint64 from, qint64 to, std::vector<Piece> &pieces) const
{
    pieces.clear();
    const int levels = int(m_levels.size());
    qint64 at = from;
    while (at < to) {
        // The largest block that starts here and ends in time.
        int k = -1;
        // Block sizes grow by whole factors, so a start aligned to a larger block is aligned to
        // each smaller one. Traced with blocks of 64 and 4096 over samples 60 to 200: 60 to 63 one
        // by one (k = −1), 64 to 127 and 128 to 191 as blocks, then 192 to 199 one by one.
        while (k + 1 < levels) {
            const qint64 size = qint64(1) << m_levels[std::size_t(k + 1)].shift;
            if ((at & (size - 1)) != 0 || at + size > to)
                break;
            ++k;
        }
        pieces.push_back({k, at});
        at += k < 0 ? 1 : qint64(1) << m_levels[std::size_t(k)].shift;
    }
}

double TrendBuffer::scaled(int channel, quint32 raw) const
{
    static constexpr double kDivisor[] = {1, 10, 100, 1000};
    const LiveReading &r = TrendBuffer::channel(channel);
    // 2305 with one decimal is shown as 230.5.
    if (r.splitCounter || r.decimals <= 0)
        return double(raw);
    return double(raw) / kDivisor[std::min(r.decimals, 3)];
}

void TrendBuffer::decimate(std::span<const int> channels, qint64 fromMs, qint64 toMs, int columns,
                           std::vector<std::vector<Point>> &out) const
{
    out.resize(channels.size());
    for (auto &points : out)
        points.clear();
    // `out` still holds one empty list for each requested channel.
    if (isEmpty() || columns <= 0 || toMs < fromMs)
        return;
    const qint64 i0 = lowerBound(fromMs);
    const qint64 i1 = lowerBound(toMs + 1); // the samples from fromMs to toMs
    // More than two samples a column are drawn as one range per column; fewer are drawn one by
    // one, with the samples just outside the span so the line reaches both edges.
    if (i1 - i0 > 2 * qint64(columns)) {
        decimateColumns(channels, fromMs, toMs, columns, out);
        return;
    }
    if (i0 > m_first)
        rawPoint(channels, i0 - 1, out);
    for (qint64 i = i0; i < i1; ++i)
        rawPoint(channels, i, out);
    if (i1 < m_end)
        rawPoint(channels, i1, out);
}

void TrendBuffer::rawPoint(std::span<const int> channels, qint64 i, std::vector<std::vector<Point>> &out) const
{
    const std::size_t s = slot(i);
    const double t = double(m_times[s]) / 1000.0;
    const quint8 f = m_flags[s];
    for (std::size_t k = 0; k < channels.size(); ++k) {
        auto &points = out[k];
        // A NaN point ahead of the sample breaks the line; a failed or missing value is NaN
        // itself.
        if (f & BreakBefore)
            points.push_back({t, kNaN});
        const quint32 v = valueOf(channels[k], i);
        points.push_back({t, (f & Failed) || v == kMissing ? kNaN : scaled(channels[k], v)});
    }
}

void TrendBuffer::decimateColumns(std::span<const int> channels, qint64 fromMs, qint64 toMs, int columns,
                                  std::vector<std::vector<Point>> &out) const
{
    // A span of 0 to 9999 ms over 100 columns gives (9999 + 100) / 100 = 100 ms, columns 0 to 99.
    const qint64 width = std::max<qint64>(1, (toMs - fromMs + qint64(columns)) / qint64(columns));
    // Floor division also before the epoch (−1 ms is column −1), so columns sit on fixed multiples
    // of the width and stay the same columns as the view scrolls.
    const auto columnOf = [width](qint64 ms) { return ms >= 0 ? ms / width : -((-ms + width - 1) / width); };
    const qint64 c0 = columnOf(fromMs), c1 = columnOf(toMs);

    // What was kept for another width, or for columns before these, is of no
    // use; the columns still shown stay.
    ColumnMemory &kept = m_kept;
    // Starts again when the view moved back or past every kept column; moving forward within them
    // keeps the overlap.
    if (kept.width != width || c0 < kept.base || c0 - kept.base > qint64(kept.columns.size())) {
        forgetColumns();
        kept.width = width;
        kept.base = c0;
    }
    // Channels not asked for last time may hold fewer values than columns, hence the bound on what
    // is erased.
    const std::size_t drop = std::size_t(c0 - kept.base);
    kept.columns.erase(kept.columns.begin(), kept.columns.begin() + qsizetype(drop));
    for (auto &values : kept.values)
        values.erase(values.begin(), values.begin() + qsizetype(std::min(drop, values.size())));
    kept.base = c0;
    const std::size_t count = std::size_t(c1 - c0 + 1);
    kept.columns.resize(count);
    kept.values.resize(std::size_t(channelCount()));
    for (int c : channels)
        kept.values[std::size_t(c)].resize(count);

    // A column can be kept once a sample after it has come (none can join it
    // then), for as long as the ring holds every sample before its start.
    const qint64 firstMs = firstTimeMs(), lastMs = lastTimeMs();
    const qint64 lo0 = lowerBound(c0 * width);
    const qint64 hi1 = lowerBound((c1 + 1) * width);
    if (lo0 > m_first)
        rawPoint(channels, lo0 - 1, out);
    qint64 at = -1; // the first sample of the column, when known
    for (qint64 col = c0; col <= c1; ++col) {
        const std::size_t e = std::size_t(col - c0);
        const qint64 startMs = col * width, endMs = startMs + width;
        // `stays` needs a sample after the column's end and the oldest held sample before its
        // start; only then is a column marked known.
        const bool stays = firstMs < startMs && lastMs >= endMs;
        KeptColumn &column = kept.columns[e];
        bool allKept = column.known && stays;
        for (int c : channels)
            allKept = allKept && kept.values[std::size_t(c)][e].known;
        // Reused only when its times and each requested channel's values are known; otherwise
        // worked out from the blocks covering its samples.
        if (!allKept) {
            if (at < 0)
                at = lowerBound(startMs, lo0, hi1);
            const qint64 next = lowerBound(endMs, at, hi1);
            cover(at, next, m_pieces);
            // An empty column gets t0 = 1 and t1 = 0, which the test below takes for no sample.
            column.t0 = at < next ? timeOf(at) : 1;
            column.t1 = at < next ? timeOf(next - 1) : 0;
            column.flags = flagsOf(m_pieces);
            column.known = stays;
            for (int c : channels) {
                KeptValues &v = kept.values[std::size_t(c)][e];
                rangeOf(c, m_pieces, v.lo, v.hi);
                v.known = stays;
            }
            at = next;
        } else {
            at = -1;
        }
        if (column.t0 > column.t1)
            continue; // no sample in this column
        const double t0 = double(column.t0) / 1000.0, t1 = double(column.t1) / 1000.0;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const int c = channels[k];
            const KeptValues &v = kept.values[std::size_t(c)][e];
            auto &points = out[k];
            // Each channel gets its minimum at the column's first sample time and its maximum at
            // its last.
            if (column.flags & (Failed | BreakBefore))
                points.push_back({t0, kNaN});
            if (v.lo != kMissing) {
                points.push_back({t0, scaled(c, v.lo)});
                points.push_back({t1, scaled(c, v.hi)});
            }
        }
    }
    // The first sample after the last column is drawn raw, carrying the line to the right edge.
    if (hi1 < m_end)
        rawPoint(channels, hi1, out);
}

quint8 TrendBuffer::flagsOf(const std::vector<Piece> &pieces) const
{
    quint8 flags = 0;
    for (const Piece &p : pieces) {
        // A single sample gives its own flags; a block gives the ORed flags of all its samples.
        if (p.level < 0) {
            flags |= m_flags[slot(p.index)];
            continue;
        }
        const Level &level = m_levels[std::size_t(p.level)];
        flags |= level.flags[std::size_t((p.index >> level.shift) % level.slots)];
    }
    return flags;
}

void TrendBuffer::rangeOf(int channel, const std::vector<Piece> &pieces, quint32 &lo, quint32 &hi) const
{
    lo = kMissing;
    hi = 0;
    for (const Piece &p : pieces) {
        // Single samples without a value are skipped.
        if (p.level < 0) {
            const quint32 v = valueOf(channel, p.index);
            if (v != kMissing) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            continue;
        }
        const Level &level = m_levels[std::size_t(p.level)];
        const std::size_t b =
            std::size_t(channel) * std::size_t(level.slots) + std::size_t((p.index >> level.shift) % level.slots);
        lo = std::min(lo, level.lo[b]);
        hi = std::max(hi, level.hi[b]);
    }
}

void TrendBuffer::forgetColumns() const
{
    m_kept.columns.clear();
    for (auto &values : m_kept.values)
        values.clear();
    // A width of 0 matches no computed width, which is at least 1, so the next decimateColumns()
    // starts afresh.
    m_kept.width = 0;
}

std::optional<qint64> TrendBuffer::nearestTimeMs(qint64 timeMs) const
{
    if (isEmpty())
        return std::nullopt;
    const qint64 i = lowerBound(timeMs);
    if (i == m_end)
        return timeOf(m_end - 1);
    if (i == m_first)
        return timeOf(i);
    const qint64 after = timeOf(i), before = timeOf(i - 1);
    // The earlier one wins a tie: with samples at 1000 and 2000 ms, 1500 gives 1000.
    return after - timeMs < timeMs - before ? after : before;
}

std::optional<double> TrendBuffer::valueAt(int channel, qint64 timeMs) const
{
    const auto t = nearestTimeMs(timeMs);
    if (!t || std::llabs(*t - timeMs) > kGapMs / 2)
        return std::nullopt;
    // The newest sample of that time.
    const qint64 i = lowerBound(*t + 1) - 1;
    // Times repeat when add() clamped a clock set back; lowerBound(t + 1) − 1 is the last of them.
    const quint32 v = valueOf(channel, i);
    if ((m_flags[slot(i)] & Failed) || v == kMissing)
        return std::nullopt;
    return scaled(channel, v);
}

} // namespace qdx
