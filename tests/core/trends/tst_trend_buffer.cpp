// The trend's ring: what it hands out for drawing is checked against a plain
// scan of the samples it was given, after the ring has wrapped several times.
#include "core/trends/trend_buffer.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <deque>

using namespace qdx;

namespace {

using Points = std::vector<TrendBuffer::Point>;

// What the test fed the buffer, kept the simple way.
struct Sample
{
    qint64 t;
    bool failed;
    bool breakBefore;
    LiveBlock block;
};

double value(const Sample &s, int channel)
{
    const LiveReading &r = TrendBuffer::channel(channel);
    const double raw = r.splitCounter ? double(s.block.splitCounter(r.reg)) : double(s.block.reg(r.reg));
    return r.splitCounter || r.decimals == 0 ? raw : raw / std::pow(10.0, r.decimals);
}

class Feed
{
public:
    explicit Feed(qsizetype capacity)
        : buffer(capacity)
        , m_capacity(capacity)
    {}

    void poll(qint64 t, const LiveBlock &block) { add(t, false, block); }
    void fail(qint64 t) { add(t, true, {}); }
    // The buffer was made to hold `capacity` samples.
    void setCapacity(qsizetype capacity) { m_capacity = capacity; }

    // The points of one channel, found by scanning every sample.
    Points expected(int channel, qint64 from, qint64 to, int columns) const
    {
        Points out;
        const qsizetype n = qsizetype(samples.size());
        const auto firstAt = [&](qint64 t) {
            qsizetype i = 0;
            while (i < n && samples[std::size_t(i)].t < t)
                ++i;
            return i;
        };
        const auto raw = [&](qsizetype i) {
            const Sample &s = samples[std::size_t(i)];
            if (s.breakBefore)
                out.push_back({s.t / 1000.0, NAN});
            out.push_back({s.t / 1000.0, s.failed ? NAN : value(s, channel)});
        };
        qsizetype i0 = firstAt(from), i1 = firstAt(to + 1);
        if (i1 - i0 <= 2 * columns) {
            if (i0 > 0)
                raw(i0 - 1);
            for (qsizetype i = i0; i < i1; ++i)
                raw(i);
        } else {
            // Columns of a whole number of milliseconds, from a multiple of it.
            const qint64 width = (to - from + columns) / columns;
            const qint64 c0 = qint64(std::floor(double(from) / double(width)));
            const qint64 c1 = qint64(std::floor(double(to) / double(width)));
            i0 = firstAt(c0 * width);
            i1 = firstAt((c1 + 1) * width);
            if (i0 > 0)
                raw(i0 - 1);
            for (qint64 col = c0; col <= c1; ++col) {
                const qsizetype at = firstAt(col * width), next = firstAt((col + 1) * width);
                if (next == at)
                    continue;
                bool gap = false;
                double lo = INFINITY, hi = -INFINITY;
                for (qsizetype i = at; i < next; ++i) {
                    const Sample &s = samples[std::size_t(i)];
                    gap = gap || s.failed || s.breakBefore;
                    if (!s.failed) {
                        lo = std::min(lo, value(s, channel));
                        hi = std::max(hi, value(s, channel));
                    }
                }
                const double t0 = samples[std::size_t(at)].t / 1000.0, t1 = samples[std::size_t(next - 1)].t / 1000.0;
                if (gap)
                    out.push_back({t0, NAN});
                if (lo <= hi) {
                    out.push_back({t0, lo});
                    out.push_back({t1, hi});
                }
            }
        }
        if (i1 < n)
            raw(i1);
        return out;
    }

    TrendBuffer buffer;
    std::deque<Sample> samples;

private:
    void add(qint64 t, bool failed, const LiveBlock &block)
    {
        if (failed)
            buffer.addFailure(t);
        else
            buffer.addPoll(t, block);
        const qint64 last = samples.empty() ? t : samples.back().t;
        t = std::max(t, last);
        samples.push_back({t, failed, !samples.empty() && t - last > TrendBuffer::kGapMs, block});
        if (qsizetype(samples.size()) > m_capacity)
            samples.pop_front();
    }

    qsizetype m_capacity;
};

bool samePoints(const Points &a, const Points &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].t != b[i].t)
            return false;
        if (std::isnan(a[i].v) != std::isnan(b[i].v) || (!std::isnan(a[i].v) && a[i].v != b[i].v))
            return false;
    }
    return true;
}

LiveBlock randomBlock(QRandomGenerator &random)
{
    std::array<quint16, LiveBlock::kRegisters> regs{};
    for (quint16 &r : regs)
        r = quint16(random.bounded(65536));
    regs[43] = quint16(random.bounded(10000)); // a split counter's low part stays below 10000
    return LiveBlock::fromRegisters(regs);
}

LiveBlock block(std::initializer_list<std::pair<int, quint16>> values)
{
    std::array<quint16, LiveBlock::kRegisters> regs{};
    for (const auto &[reg, v] : values)
        regs[std::size_t(reg)] = v;
    return LiveBlock::fromRegisters(regs);
}

} // namespace

class TstTrendBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelsAreTheLiveReadingsButTheVersion()
    {
        QCOMPARE(TrendBuffer::channelCount(), int(liveReadings().size()) - 1);
        QCOMPARE(TrendBuffer::channelOf(u"version"), -1);
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        QVERIFY(gens >= 0);
        QCOMPARE(TrendBuffer::channel(gens).reg, 7);
    }

    // The blocks of 8, 64 and 512 samples give each column the lowest and
    // highest reading a scan of its samples finds, across the ring's wrap,
    // with failures and pauses breaking the line.
    void decimationMatchesAScan_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("fromShare"); // of the time the ring holds
        QTest::addColumn<double>("toShare");
        QTest::newRow("all, one column") << 1 << -0.1 << 1.1;
        QTest::newRow("all, 7 columns") << 7 << 0.0 << 1.0;
        QTest::newRow("all, 333 columns") << 333 << 0.0 << 1.0;
        QTest::newRow("middle, 100 columns") << 100 << 0.23 << 0.81;
        QTest::newRow("few samples: raw") << 400 << 0.5 << 0.6;
        QTest::newRow("before the oldest") << 50 << -0.5 << 0.2;
        QTest::newRow("after the newest") << 50 << 1.1 << 1.5;
    }
    void decimationMatchesAScan()
    {
        QFETCH(int, columns);
        QFETCH(double, fromShare);
        QFETCH(double, toShare);
        QRandomGenerator random(1234);
        Feed feed(1000);
        qint64 t = 1'700'000'000'000;
        for (int i = 0; i < 3737; ++i) {
            t += random.bounded(100) < 2 ? 8000 : 1000 + random.bounded(40);
            if (random.bounded(100) < 3)
                feed.fail(t);
            else
                feed.poll(t, randomBlock(random));
        }
        QCOMPARE(feed.buffer.size(), 1000);
        const qint64 first = feed.buffer.firstTimeMs(), last = feed.buffer.lastTimeMs();
        QCOMPARE(first, feed.samples.front().t);
        const qint64 from = first + qint64(fromShare * double(last - first));
        const qint64 to = first + qint64(toShare * double(last - first));
        const std::vector<int> channels{0, TrendBuffer::channelOf(u"battery_voltage"),
                                        TrendBuffer::channelOf(u"power_factor"), TrendBuffer::channelOf(u"energy")};
        std::vector<Points> got;
        feed.buffer.decimate(channels, from, to, columns, got);
        QCOMPARE(got.size(), channels.size());
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const Points want = feed.expected(channels[k], from, to, columns);
            QVERIFY2(samePoints(got[k], want), qPrintable(QStringLiteral("channel %1: %2 points, %3 expected")
                                                             .arg(channels[k])
                                                             .arg(got[k].size())
                                                             .arg(want.size())));
            // However many samples the range holds, a few points a column.
            QVERIFY(got[k].size() <= std::size_t(4 * columns + 4));
        }
    }

    // A view that follows the newest sample, redrawn after every poll, draws
    // what a scan draws: the columns kept from one redraw to the next are
    // dropped when the ring overwrites their samples, and forgotten when the
    // width of a column, the channels, the ring's size or its samples change.
    void followingViewMatchesAScanAtEveryPoll()
    {
        QRandomGenerator random(77);
        Feed feed(600);
        qint64 t = 1'700'000'000'000;
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        const int battery = TrendBuffer::channelOf(u"battery_voltage");
        std::vector<Points> got;
        for (int i = 0; i < 2000; ++i) {
            t += random.bounded(100) < 2 ? 9000 : 1000 + random.bounded(30);
            if (random.bounded(100) < 3)
                feed.fail(t);
            else
                feed.poll(t, randomBlock(random));
            if (i == 1200) {
                // A smaller ring: its oldest samples go.
                feed.buffer.setCapacity(450);
                while (feed.samples.size() > 450)
                    feed.samples.pop_front();
                feed.setCapacity(450);
            }
            const qint64 last = feed.buffer.lastTimeMs();
            // Two panes of one plot, and now and then a narrower plot.
            const int columns = i % 97 == 0 ? 61 : 73;
            for (const std::vector<int> &channels : {std::vector<int>{gens, 0}, std::vector<int>{battery}}) {
                feed.buffer.decimate(channels, last - 500'000, last, columns, got);
                for (std::size_t k = 0; k < channels.size(); ++k)
                    if (!samePoints(got[k], feed.expected(channels[k], last - 500'000, last, columns)))
                        QFAIL(qPrintable(QStringLiteral("poll %1, channel %2").arg(i).arg(channels[k])));
            }
            if (i == 1500) {
                // Emptied, then fed again from an earlier time.
                feed.buffer.clear();
                feed.samples.clear();
                t -= 3'600'000;
            }
        }
    }

    void gapsBreakTheLine()
    {
        TrendBuffer b(100);
        const int gens = TrendBuffer::channelOf(u"gens_l1_n");
        b.addPoll(10'000, block({{7, 230}}));
        b.addPoll(11'000, block({{7, 231}}));
        b.addFailure(12'000);
        b.addPoll(13'000, block({{7, 229}}));
        b.addPoll(30'000, block({{7, 228}})); // after a pause of 17 s
        b.addPoll(25'000, block({{7, 227}})); // the clock went back: kept in order
        std::vector<Points> out;
        b.decimate(std::vector<int>{gens}, 0, 60'000, 500, out);
        const Points &p = out[0];
        QCOMPARE(p.size(), std::size_t(7));
        QCOMPARE(p[1].v, 231.0);
        QVERIFY(std::isnan(p[2].v)); // the failed poll
        QCOMPARE(p[3].v, 229.0);
        QVERIFY(std::isnan(p[4].v)); // the pause
        QCOMPARE(p[5].t, 30.0);
        QCOMPARE(p[6].t, 30.0);
        QCOMPARE(p[6].v, 227.0);
    }

    void valuesUnderTheCursor()
    {
        TrendBuffer b(100);
        b.addPoll(10'000, block({{24, 276}, {29, 85}, {48, 12}, {49, 3456}}));
        b.addFailure(11'000);
        b.addPoll(12'000, block({{24, 281}}));
        const int battery = TrendBuffer::channelOf(u"battery_voltage");
        QCOMPARE(b.valueAt(battery, 10'300), 27.6);
        QCOMPARE(b.valueAt(TrendBuffer::channelOf(u"power_factor"), 9'000), 0.85);
        QCOMPARE(b.valueAt(TrendBuffer::channelOf(u"energy"), 10'000), 123456.0);
        QVERIFY(!b.valueAt(battery, 11'100));                          // the failed poll
        QCOMPARE(b.valueAt(battery, 13'400), 28.1);                    // within half a gap
        QVERIFY(!b.valueAt(battery, 12'000 + TrendBuffer::kGapMs));     // beyond
        QCOMPARE(b.nearestTimeMs(11'600), 12'000);
        QVERIFY(!TrendBuffer(10).nearestTimeMs(0));
    }

    // The ring keeps the newest samples that fit, also when it is made smaller
    // or larger, and draws them as a scan would.
    void capacityKeepsTheNewest()
    {
        QRandomGenerator random(99);
        Feed feed(5000);
        qint64 t = 0;
        for (int i = 0; i < 4000; ++i)
            feed.poll(t += 1000, randomBlock(random));
        feed.buffer.setCapacity(700);
        QCOMPARE(feed.buffer.size(), 700);
        QCOMPARE(feed.buffer.firstTimeMs(), t - 699 * 1000);
        while (feed.samples.size() > 700)
            feed.samples.pop_front();
        for (int i = 0; i < 1000; ++i) {
            t += 1000;
            const LiveBlock b = randomBlock(random);
            feed.buffer.addPoll(t, b);
            feed.samples.push_back({t, false, false, b});
            feed.samples.pop_front();
        }
        std::vector<Points> out;
        feed.buffer.decimate(std::vector<int>{3}, 0, t, 37, out);
        QVERIFY(samePoints(out[0], feed.expected(3, 0, t, 37)));
        feed.buffer.clear();
        QVERIFY(feed.buffer.isEmpty());
        feed.buffer.decimate(std::vector<int>{3}, 0, t, 37, out);
        QVERIFY(out[0].empty());
    }
};

QTEST_APPLESS_MAIN(TstTrendBuffer)
#include "tst_trend_buffer.moc"
