/*
 * Turns each set's newest poll into Prometheus text. take() files a poll under its set's index.
 * text() walks the sets in order and adds each series to its family's own buffer, then writes the
 * families in kFamilies' order, each under one HELP and TYPE header. Two constant tables drive the
 * output: kFamilies gives each family's name, help and type, and kReadingMetrics ties a live
 * reading's key to its family, base-unit factor and phase label; readingFamilies() matches them to
 * liveReadings() once. Freshness per set comes from the constructor's interval and time-out, and
 * it decides whether readings, lamps and alarms are written at all.
 */
#include "core/metrics/fleet_metrics.h"

#include "core/fleet/record_formats.h"
#include "core/version/build_version.h"

#include <QHash>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace qdx {

namespace {

// Chooses the word on the family's TYPE line, counter or gauge.
enum class MetricType { Gauge, Counter };

// A reading and the metric it goes to: its name, the factor to base units and
// its phase label, if any.
struct ReadingMetric
{
    // Matched against a live reading's key with qstrcmp() in readingFamilies().
    const char *key;
    const char *metric;
    // Multiplies the value readingValue() gives: engine_speed's 1.0 / 60 turns 1500 rpm into 25
    // Hz, and fuel_level's 0.01 turns 75 into 0.75.
    double factor;
    // nullptr writes the series with no phase label; rows that share one metric differ only here,
    // so each phase becomes its own series of that family.
    const char *phase;
};

// Every metric named here is also a family in kFamilies; the six mains voltages, for one, all go
// to qdx_mains_voltage_volts and are told apart by phase.
constexpr ReadingMetric kReadingMetrics[] = {
    {"mains_l1_n", "qdx_mains_voltage_volts", 1, "L1-N"},
    {"mains_l2_n", "qdx_mains_voltage_volts", 1, "L2-N"},
    {"mains_l3_n", "qdx_mains_voltage_volts", 1, "L3-N"},
    {"mains_l1_l2", "qdx_mains_voltage_volts", 1, "L1-L2"},
    {"mains_l2_l3", "qdx_mains_voltage_volts", 1, "L2-L3"},
    {"mains_l3_l1", "qdx_mains_voltage_volts", 1, "L3-L1"},
    {"mains_frequency", "qdx_mains_frequency_hertz", 1, nullptr},
    {"gens_l1_n", "qdx_generator_voltage_volts", 1, "L1-N"},
    {"gens_l2_n", "qdx_generator_voltage_volts", 1, "L2-N"},
    {"gens_l3_n", "qdx_generator_voltage_volts", 1, "L3-N"},
    {"gens_l1_l2", "qdx_generator_voltage_volts", 1, "L1-L2"},
    {"gens_l2_l3", "qdx_generator_voltage_volts", 1, "L2-L3"},
    {"gens_l3_l1", "qdx_generator_voltage_volts", 1, "L3-L1"},
    {"gens_frequency", "qdx_generator_frequency_hertz", 1, nullptr},
    {"load_l1", "qdx_load_current_amperes", 1, "L1"},
    {"load_l2", "qdx_load_current_amperes", 1, "L2"},
    {"load_l3", "qdx_load_current_amperes", 1, "L3"},
    {"engine_temperature", "qdx_engine_temperature_celsius", 1, nullptr},
    {"oil_pressure", "qdx_oil_pressure_pascals", 1000, nullptr},
    {"fuel_level", "qdx_fuel_level_ratio", 0.01, nullptr},
    {"engine_speed", "qdx_engine_speed_hertz", 1.0 / 60, nullptr},
    {"battery_voltage", "qdx_battery_voltage_volts", 1, nullptr},
    {"charge_voltage", "qdx_charge_alternator_voltage_volts", 1, nullptr},
    {"active_power", "qdx_active_power_watts", 1000, nullptr},
    {"reactive_power", "qdx_reactive_power_volt_amperes_reactive", 1000, nullptr},
    {"apparent_power", "qdx_apparent_power_volt_amperes", 1000, nullptr},
    {"power_factor", "qdx_power_factor_ratio", 1, nullptr},
    {"starts", "qdx_starts_total", 1, nullptr},
    {"energy", "qdx_generator_energy_joules_total", 3.6e6, nullptr},
};

struct FamilyInfo
{
    const char *name;
    // Written after the name on the family's # HELP line.
    const char *help;
    MetricType type;
};

// The order here is the order of families in the scrape; a family with no series at a scrape is
// left out, HELP and TYPE lines included.
constexpr FamilyInfo kFamilies[] = {
    {"qdx_monitor_info", "The monitor's version; always 1.", MetricType::Gauge},
    {"qdx_up", "1 when the last poll of the set brought its readings and status and is recent, else 0.",
     MetricType::Gauge},
    {"qdx_info", "The set's port, module address and model; always 1.", MetricType::Gauge},
    {"qdx_polls_total", "Polls of the set by result.", MetricType::Counter},
    {"qdx_poll_duration_seconds", "How long the last poll of the set took.", MetricType::Gauge},
    {"qdx_last_poll_timestamp_seconds", "When the last poll of the set began.", MetricType::Gauge},
    {"qdx_last_success_timestamp_seconds", "When the last poll of the set that brought its readings began.",
     MetricType::Gauge},
    {"qdx_link_transactions_total", "Exchanges with the set's module by result.", MetricType::Counter},
    {"qdx_link_failures_total", "Failed exchanges with the set's module by reason.", MetricType::Counter},
    {"qdx_mains_voltage_volts", "Mains voltage by phase.", MetricType::Gauge},
    {"qdx_mains_frequency_hertz", "Mains frequency.", MetricType::Gauge},
    {"qdx_generator_voltage_volts", "Generator voltage by phase.", MetricType::Gauge},
    {"qdx_generator_frequency_hertz", "Generator frequency.", MetricType::Gauge},
    {"qdx_load_current_amperes", "Load current by phase.", MetricType::Gauge},
    {"qdx_engine_temperature_celsius", "Engine temperature.", MetricType::Gauge},
    {"qdx_oil_pressure_pascals", "Oil pressure.", MetricType::Gauge},
    {"qdx_fuel_level_ratio", "Fuel level, 0 to 1.", MetricType::Gauge},
    {"qdx_engine_speed_hertz", "Engine speed in revolutions a second (rpm / 60).", MetricType::Gauge},
    {"qdx_battery_voltage_volts", "Battery voltage.", MetricType::Gauge},
    {"qdx_charge_alternator_voltage_volts", "Charge alternator voltage.", MetricType::Gauge},
    {"qdx_active_power_watts", "Active power.", MetricType::Gauge},
    {"qdx_reactive_power_volt_amperes_reactive", "Reactive power.", MetricType::Gauge},
    {"qdx_apparent_power_volt_amperes", "Apparent power.", MetricType::Gauge},
    {"qdx_power_factor_ratio", "Power factor.", MetricType::Gauge},
    {"qdx_starts_total", "Number of starts, as the controller counts them.", MetricType::Counter},
    {"qdx_generator_energy_joules_total", "Generator energy, as the controller counts it.", MetricType::Counter},
    {"qdx_run_time_seconds_total", "Time run in seconds, as the controller counts it.", MetricType::Counter},
    {"qdx_mains_normal", "1 while the mains are normal.", MetricType::Gauge},
    {"qdx_mains_on_load", "1 while the mains supply the load.", MetricType::Gauge},
    {"qdx_generator_normal", "1 while the generator is normal.", MetricType::Gauge},
    {"qdx_generator_on_load", "1 while the generator supplies the load.", MetricType::Gauge},
    {"qdx_alarm_active", "1 while the alarm is active, else 0; one series for each warning and shutdown.",
     MetricType::Gauge},
    {"qdx_warnings_active", "How many warnings are active.", MetricType::Gauge},
    {"qdx_shutdowns_active", "How many shutdown alarms are active.", MetricType::Gauge},
    {"qdx_mqtt_connected", "1 while the set's connection to the MQTT broker is up, else 0.", MetricType::Gauge},
    {"qdx_mqtt_published_total", "The set's MQTT messages the broker acknowledged.", MetricType::Counter},
    {"qdx_mqtt_publish_failures_total",
     "The set's MQTT messages that never reached the broker (it was away, or the connection broke first).",
     MetricType::Counter},
    {"qdx_output_records_dropped_total",
     "Records standard output had no room for while its reader did not keep up.", MetricType::Counter},
};

// The place of a family in kFamilies, found while compiling.
consteval std::size_t familyOf(std::string_view name)
{
    // Runs only while compiling, being consteval: every familyOf("...") in text() becomes a
    // constant index, and a name missing from kFamilies reaches the throw below and stops the
    // build instead of failing at a scrape.
    for (std::size_t i = 0; i < std::size(kFamilies); ++i) {
        if (std::string_view(kFamilies[i].name) == name)
            return i;
    }
    throw "no such family";
}

// For each live reading (in liveReadings()' order), its metric and family; a
// reading without a metric has none.
struct ReadingFamily
{
    // nullptr for a live reading that no row of kReadingMetrics names; text() skips such readings.
    const ReadingMetric *metric = nullptr;
    // Index into kFamilies, found by the metric's name.
    std::size_t family = 0;
};
const std::vector<ReadingFamily> &readingFamilies()
{
    // Built on first use and kept, so liveReadings() and both tables are matched once rather than
    // at every scrape.
    static const std::vector<ReadingFamily> families = [] {
        std::vector<ReadingFamily> list;
        for (const LiveReading &reading : liveReadings()) {
            ReadingFamily f;
            for (const ReadingMetric &m : kReadingMetrics) {
                if (qstrcmp(m.key, reading.key) != 0)
                    continue;
                f.metric = &m;
                for (std::size_t i = 0; i < std::size(kFamilies); ++i) {
                    if (qstrcmp(kFamilies[i].name, m.metric) == 0)
                        f.family = i;
                }
            }
            // Pushed even when no metric matched, which keeps exactly one entry per live reading,
            // so text() can index this list by a reading's position.
            list.push_back(f);
        }
        return list;
    }();
    return families;
}

// An alarm's key as the label takes it, made once.
QByteArrayView alarmKey(const AlarmBit &a)
{
    // Each alarm bit's key is converted to UTF-8 once here, keyed by its bit number, instead of at
    // every scrape.
    static const QHash<int, QByteArray> keys = [] {
        QHash<int, QByteArray> k;
        for (const AlarmBit &bit : alarmBits())
            k.insert(bit.bit, bit.key.toUtf8());
        return k;
    }();
    // The returned view points into the static table, so it stays valid after the call.
    return *keys.constFind(a.bit);
}

} // namespace

// Each set gets a slot at its place in `sets`; take() finds the slot by the poll's index, so a
// poll's index is its set's position in this list.
FleetMetrics::FleetMetrics(const QList<FleetSet> &sets, double timeoutSeconds)
{
    for (const FleetSet &s : sets) {
        Slot slot;
        slot.name = s.name.toUtf8();
        // A poll counts as fresh for two of the set's intervals plus one time-out, in ms: an
        // interval of 10 s and a time-out of 2 s give (2 × 10 + 2) × 1000 = 22000.
        slot.freshMs = std::llround((2 * s.interval + timeoutSeconds) * 1000);
        m_slots.push_back(std::move(slot));
    }
}

void FleetMetrics::take(const SetPollPtr &poll)
{
    // An index outside the slots is ignored; a poll taken for a slot replaces the one before,
    // whatever their times.
    if (poll->index >= 0 && std::size_t(poll->index) < m_slots.size())
        m_slots[std::size_t(poll->index)].poll = poll;
}

namespace {

// A family's series as they are written, one line each.
struct FamilyLines
{
    QByteArray lines;
};

// The text format's value: whole numbers as such, others in the shortest
// form that reads back the same.
void appendValue(QByteArray &out, double value)
{
    char buffer[32];
    // Whole numbers below 1e15 in size go through long long and print with no decimal point or
    // exponent, 230.0 as 230; the bound keeps the cast in range and the value exact.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        out.append(buffer, r.ptr - buffer);
        return;
    }
    // NaN and the infinities are spelled the way Prometheus' text format reads them.
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value > 0 ? "+Inf" : "-Inf");
        return;
    }
    // Anything else gets the shortest form that reads back to the same double, such as 0.75 or
    // 49.9.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr - buffer);
}

// A label's value in double quotes: backslash, quote and line feed escaped.
void appendLabelValue(QByteArray &out, QByteArrayView value)
{
    // Backslash and quote get a backslash before them and a line feed becomes backslash n, the
    // three escapes the text format asks of a label value; other bytes, UTF-8 included, pass as
    // they are.
    out.append('"');
    for (const char c : value) {
        if (c == '\\' || c == '"')
            out.append('\\').append(c);
        else if (c == '\n')
            out.append("\\n");
        else
            out.append(c);
    }
    out.append('"');
}

struct Label
{
    const char *name;
    // A view: what it points at has to live until add() has appended it, as the locals and
    // literals text() passes do.
    QByteArrayView value;
};

} // namespace

// Builds the whole scrape afresh from the slots; the method is const except for m_lastSizes, which
// only sizes buffers.
QByteArray FleetMetrics::text(qint64 nowMs, const MonitorStatus &status) const
{
    constexpr std::size_t kCount = std::size(kFamilies);
    // One buffer per family, so a family's series from every set end up together under its single
    // header, although the loop below walks set by set.
    std::array<QByteArray, kCount> lines;
    m_lastSizes.resize(kCount);
    for (std::size_t f = 0; f < kCount; ++f)
        lines[f].reserve(m_lastSizes[f] + 256);
    // Writes one series line: the family name, then set first and the other labels in the given
    // order inside braces, or no braces when there are neither; qdx_polls_total with set north,
    // value 3 and result ok gives qdx_polls_total{set="north",result="ok"} 3.
    const auto add = [&](std::size_t family, const QByteArray *set, double value,
                         std::initializer_list<Label> labels = {}) {
        QByteArray &out = lines[family];
        out.append(kFamilies[family].name);
        if (set || labels.size() > 0) {
            out.append('{');
            bool first = true;
            if (set) {
                out.append("set=");
                appendLabelValue(out, *set);
                first = false;
            }
            for (const Label &l : labels) {
                if (!first)
                    out.append(',');
                first = false;
                out.append(l.name).append('=');
                appendLabelValue(out, l.value);
            }
            out.append('}');
        }
        out.append(' ');
        appendValue(out, value);
        out.append('\n');
    };
    const QByteArray version = buildVersion().toUtf8();
    // These two carry no set label and are written even when there are no sets.
    add(familyOf("qdx_monitor_info"), nullptr, 1, {{"version", version}});
    add(familyOf("qdx_output_records_dropped_total"), nullptr, double(status.recordsDropped));
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const QByteArray *set = &m_slots[i].name;
        // MQTT series appear only while status says MQTT is in use; a set index past status.sets
        // gets QList::value()'s default-constructed SetOutputs.
        if (status.mqtt) {
            const MonitorStatus::SetOutputs o = status.sets.value(qsizetype(i));
            add(familyOf("qdx_mqtt_connected"), set, o.mqttConnected ? 1 : 0);
            add(familyOf("qdx_mqtt_published_total"), set, double(o.mqttAcknowledged));
            add(familyOf("qdx_mqtt_publish_failures_total"), set, double(o.mqttFailed));
        }
        const SetPollPtr &poll = m_slots[i].poll;
        // A set with no poll yet shows only qdx_up 0, besides its MQTT series.
        if (!poll) {
            add(familyOf("qdx_up"), set, 0);
            continue;
        }
        const SetPoll &p = *poll;
        // The age is measured from when the poll began, so its own duration is added to the
        // allowance: with freshMs 22000 and a poll that took 1500 ms, it stays fresh until 23500
        // ms after it began.
        const bool fresh = nowMs - p.record.time.toMSecsSinceEpoch() <= m_slots[i].freshMs + p.durationMs;
        // qdx_up needs all four at once: a poll that worked, readings, status, and freshness.
        const bool up = p.record.ok && p.record.haveReadings && p.record.haveStatus && fresh;
        add(familyOf("qdx_up"), set, up ? 1 : 0);
        const QByteArray port = p.port.toUtf8();
        const QByteArray address = QByteArray::number(p.address);
        // ueModel chooses the model label, U/E or K.
        add(familyOf("qdx_info"), set, 1, {{"port", port}, {"address", address}, {"model", p.ueModel ? "U/E" : "K"}});
        add(familyOf("qdx_polls_total"), set, double(p.counts.goodPolls), {{"result", "ok"}});
        add(familyOf("qdx_polls_total"), set, double(p.counts.failedPolls), {{"result", "failed"}});
        add(familyOf("qdx_poll_duration_seconds"), set, p.durationMs / 1000.0);
        add(familyOf("qdx_last_poll_timestamp_seconds"), set, p.record.time.toMSecsSinceEpoch() / 1000.0);
        // A lastGoodMs of 0 or less leaves the series out instead of writing the time 0.
        if (p.lastGoodMs > 0)
            add(familyOf("qdx_last_success_timestamp_seconds"), set, p.lastGoodMs / 1000.0);
        add(familyOf("qdx_link_transactions_total"), set, double(p.counts.goodTransactions), {{"result", "ok"}});
        add(familyOf("qdx_link_transactions_total"), set, double(p.counts.failedTransactions), {{"result", "failed"}});
        // Each reason is written even at 0, so all six series exist from a set's first poll on.
        const std::pair<const char *, qint64> reasons[] = {
            {"timeout", p.counts.timeouts},       {"check", p.counts.checkErrors},
            {"length", p.counts.wrongLengths},    {"exception", p.counts.exceptions},
            {"foreign", p.counts.foreignReplies}, {"not_sent", p.counts.notSent},
        };
        for (const auto &[reason, count] : reasons)
            add(familyOf("qdx_link_failures_total"), set, double(count), {{"reason", reason}});
        // Info, counters and times above are written for any poll; everything below only while the
        // set is up.
        if (!up)
            continue;

        // What the set says of itself: only from a good, recent poll.
        const LiveBlock &b = *p.display.live();
        const auto readings = liveReadings();
        const std::vector<ReadingFamily> &families = readingFamilies();
        // readings and families share positions, both coming from liveReadings()' order.
        for (std::size_t r = 0; r < readings.size(); ++r) {
            const ReadingMetric *m = families[r].metric;
            if (!m)
                continue;
            // The value as the controller gives it, times the factor to base units.
            const double value = readingValue(b, readings[r]) * m->factor;
            if (m->phase)
                add(families[r].family, set, value, {{"phase", m->phase}});
            else
                add(families[r].family, set, value);
        }
        add(familyOf("qdx_run_time_seconds_total"), set, double(runTimeSeconds(b)));
        const SupervisionDisplay &d = p.display;
        add(familyOf("qdx_mains_normal"), set, d.mimicLamp(0) ? 1 : 0);
        add(familyOf("qdx_mains_on_load"), set, d.mimicLamp(1) ? 1 : 0);
        add(familyOf("qdx_generator_normal"), set, d.mimicLamp(2) ? 1 : 0);
        add(familyOf("qdx_generator_on_load"), set, d.mimicLamp(3) ? 1 : 0);
        int warnings = 0;
        int shutdowns = 0;
        for (const AlarmBit &a : alarmBits()) {
            // Each alarm is written as 0 or 1, so a cleared alarm shows 0 instead of vanishing
            // from the scrape.
            const bool on = d.bits()->bit(a.bit);
            if (on)
                ++(a.list == StatusList::Shutdowns ? shutdowns : warnings);
            add(familyOf("qdx_alarm_active"), set, on ? 1 : 0,
                {{"severity", a.list == StatusList::Shutdowns ? "shutdown" : "warning"}, {"alarm", alarmKey(a)}});
        }
        add(familyOf("qdx_warnings_active"), set, warnings);
        add(familyOf("qdx_shutdowns_active"), set, shutdowns);
    }
    // Each family's size is kept for the next scrape's reserve, and the output gets room for all
    // lines plus 256 bytes a family for its two header lines.
    qsizetype size = 0;
    for (std::size_t f = 0; f < kCount; ++f) {
        m_lastSizes[f] = lines[f].size();
        size += lines[f].size() + 256;
    }
    QByteArray out;
    out.reserve(size);
    for (std::size_t f = 0; f < kCount; ++f) {
        // A family with no series, such as the MQTT ones while status.mqtt is false, gets no
        // header either.
        if (lines[f].isEmpty())
            continue;
        out.append("# HELP ").append(kFamilies[f].name).append(' ').append(kFamilies[f].help).append('\n');
        out.append("# TYPE ").append(kFamilies[f].name).append(kFamilies[f].type == MetricType::Counter
                                                                    ? " counter\n"
                                                                    : " gauge\n");
        out.append(lines[f]);
    }
    return out;
}

} // namespace qdx
