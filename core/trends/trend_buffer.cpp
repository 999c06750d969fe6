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
    m_values.resize(std::size_t(channelCount()) * std::size_t(m_capacity));
    buildLevels();
}

void TrendBuffer::buildLevels()
{
    m_levels.clear();
    for (int shift = kLevelShift; (qint64(1) << shift) <= m_capacity; shift += kLevelShift) {
        Level level;
        level.shift = shift;
        // Two spare blocks: the one being filled and the oldest, partly
        // overwritten, never share a slot with a block still in use.
        level.slots = m_capacity / (qint64(1) << shift) + 2;
        level.flags.assign(std::size_t(level.slots), 0);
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
        if (timeMs - last > kGapMs)
            flags |= BreakBefore;
    }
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
        const std::size_t b = std::size_t((index >> level.shift) % level.slots);
        if ((index & (blockSize - 1)) == 0) {
            level.flags[b] = 0;
            for (int c = 0; c < channels; ++c) {
                level.lo[std::size_t(c) * std::size_t(level.slots) + b] = kMissing;
                level.hi[std::size_t(c) * std::size_t(level.slots) + b] = 0;
            }
        }
        level.flags[b] |= flags;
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
    m_first = m_end;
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
    for (std::size_t i = 0; i < times.size(); ++i)
        add(times[i], flags[i] & Failed ? nullptr : values.data() + i * std::size_t(channels), flags[i]);
}

qint64 TrendBuffer::lowerBound(qint64 timeMs) const
{
    return lowerBound(timeMs, m_first, m_end);
}

qint64 TrendBuffer::lowerBound(qint64 timeMs, qint64 lo, qint64 hi) const
{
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
    const LiveReading &r = TrendBuffer::channel(channel);
    if (r.splitCounter || r.decimals == 0)
        return double(raw);
    return double(raw) / std::pow(10.0, r.decimals);
}

void TrendBuffer::decimate(std::span<const int> channels, qint64 fromMs, qint64 toMs, int columns,
                           std::vector<std::vector<Point>> &out) const
{
    out.resize(channels.size());
    for (auto &points : out)
        points.clear();
    if (isEmpty() || columns <= 0 || toMs < fromMs)
        return;

    const qint64 i0 = lowerBound(fromMs);
    const qint64 i1 = lowerBound(toMs + 1); // the samples from fromMs to toMs
    const auto raw = [&](qint64 i) {
        const std::size_t s = slot(i);
        const double t = double(m_times[s]) / 1000.0;
        const quint8 f = m_flags[s];
        for (std::size_t k = 0; k < channels.size(); ++k) {
            auto &points = out[k];
            if (f & BreakBefore)
                points.push_back({t, kNaN});
            const quint32 v = valueOf(channels[k], i);
            points.push_back({t, (f & Failed) || v == kMissing ? kNaN : scaled(channels[k], v)});
        }
    };

    if (i0 > m_first)
        raw(i0 - 1);
    if (i1 - i0 <= 2 * qint64(columns)) {
        for (qint64 i = i0; i < i1; ++i)
            raw(i);
    } else {
        const double span = double(toMs - fromMs + 1) / columns;
        qint64 at = i0;
        for (int col = 0; col < columns && at < i1; ++col) {
            // The first sample of the next column, searched from here on.
            const qint64 next = col + 1 < columns
                                    ? lowerBound(fromMs + qint64(std::ceil((col + 1) * span)), at, i1)
                                    : i1;
            if (next <= at)
                continue;
            cover(at, next, m_pieces);
            quint8 flags = 0;
            for (const Piece &p : m_pieces)
                flags |= p.level < 0 ? m_flags[slot(p.index)]
                                     : m_levels[std::size_t(p.level)].flags[std::size_t(
                                         (p.index >> m_levels[std::size_t(p.level)].shift)
                                         % m_levels[std::size_t(p.level)].slots)];
            const double t0 = double(timeOf(at)) / 1000.0;
            const double t1 = double(timeOf(next - 1)) / 1000.0;
            for (std::size_t k = 0; k < channels.size(); ++k) {
                const int c = channels[k];
                quint32 lo = kMissing, hi = 0;
                for (const Piece &p : m_pieces) {
                    if (p.level < 0) {
                        const quint32 v = valueOf(c, p.index);
                        if (v != kMissing) {
                            lo = std::min(lo, v);
                            hi = std::max(hi, v);
                        }
                        continue;
                    }
                    const Level &level = m_levels[std::size_t(p.level)];
                    const std::size_t b = std::size_t(c) * std::size_t(level.slots)
                                          + std::size_t((p.index >> level.shift) % level.slots);
                    lo = std::min(lo, level.lo[b]);
                    hi = std::max(hi, level.hi[b]);
                }
                auto &points = out[k];
                if (flags & (Failed | BreakBefore))
                    points.push_back({t0, kNaN});
                if (lo != kMissing) {
                    points.push_back({t0, scaled(c, lo)});
                    points.push_back({t1, scaled(c, hi)});
                }
            }
            at = next;
        }
    }
    if (i1 < m_end)
        raw(i1);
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
    return after - timeMs < timeMs - before ? after : before;
}

std::optional<double> TrendBuffer::valueAt(int channel, qint64 timeMs) const
{
    const auto t = nearestTimeMs(timeMs);
    if (!t || std::llabs(*t - timeMs) > kGapMs / 2)
        return std::nullopt;
    // The newest sample of that time.
    const qint64 i = lowerBound(*t + 1) - 1;
    const quint32 v = valueOf(channel, i);
    if ((m_flags[slot(i)] & Failed) || v == kMissing)
        return std::nullopt;
    return scaled(channel, v);
}

} // namespace qdx
