#include "core/metrics/fleet_metrics.h"

#include "core/fleet/record_formats.h"
#include "core/version/build_version.h"

#include <prometheus/metric_family.h>
#include <prometheus/text_serializer.h>

#include <cmath>
#include <map>

namespace qdx {

namespace {

using prometheus::ClientMetric;
using prometheus::MetricFamily;
using prometheus::MetricType;

// A reading and the metric it goes to: its name, the factor to base units and
// its phase label, if any.
struct ReadingMetric
{
    const char *key;
    const char *metric;
    double factor;
    const char *phase;
};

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
    const char *help;
    MetricType type;
};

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

} // namespace

FleetMetrics::FleetMetrics(const QList<FleetSet> &sets, double timeoutSeconds)
{
    for (const FleetSet &s : sets) {
        Slot slot;
        slot.name = s.name.toStdString();
        slot.freshMs = std::llround((2 * s.interval + timeoutSeconds) * 1000);
        m_slots.push_back(std::move(slot));
    }
}

void FleetMetrics::take(const SetPollPtr &poll)
{
    if (poll->index >= 0 && std::size_t(poll->index) < m_slots.size())
        m_slots[std::size_t(poll->index)].poll = poll;
}

QByteArray FleetMetrics::text(qint64 nowMs, const MonitorStatus &status) const
{
    std::map<std::string, MetricFamily> families;
    for (const FamilyInfo &f : kFamilies)
        families[f.name] = MetricFamily{f.name, f.help, f.type, {}};
    const auto add = [&](const char *family, const std::string *set, double value,
                         std::vector<ClientMetric::Label> labels = {}) {
        MetricFamily &f = families[family];
        ClientMetric m;
        if (set)
            m.label.push_back({"set", *set});
        m.label.insert(m.label.end(), labels.begin(), labels.end());
        if (f.type == MetricType::Counter)
            m.counter.value = value;
        else
            m.gauge.value = value;
        f.metric.push_back(std::move(m));
    };
    add("qdx_monitor_info", nullptr, 1, {{"version", buildVersion().toStdString()}});
    add("qdx_output_records_dropped_total", nullptr, double(status.recordsDropped));
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const std::string *set = &m_slots[i].name;
        if (status.mqtt) {
            const MonitorStatus::SetOutputs o = status.sets.value(qsizetype(i));
            add("qdx_mqtt_connected", set, o.mqttConnected ? 1 : 0);
            add("qdx_mqtt_published_total", set, double(o.mqttAcknowledged));
            add("qdx_mqtt_publish_failures_total", set, double(o.mqttFailed));
        }
        const SetPollPtr &poll = m_slots[i].poll;
        if (!poll) {
            add("qdx_up", set, 0);
            continue;
        }
        const SetPoll &p = *poll;
        const bool fresh = nowMs - p.record.time.toMSecsSinceEpoch() <= m_slots[i].freshMs + p.durationMs;
        const bool up = p.record.ok && p.record.haveReadings && p.record.haveStatus && fresh;
        add("qdx_up", set, up ? 1 : 0);
        add("qdx_info", set, 1,
            {{"port", p.port.toStdString()}, {"address", std::to_string(p.address)}, {"model", p.ueModel ? "U/E" : "K"}});
        add("qdx_polls_total", set, double(p.counts.goodPolls), {{"result", "ok"}});
        add("qdx_polls_total", set, double(p.counts.failedPolls), {{"result", "failed"}});
        add("qdx_poll_duration_seconds", set, p.durationMs / 1000.0);
        add("qdx_last_poll_timestamp_seconds", set, p.record.time.toMSecsSinceEpoch() / 1000.0);
        if (p.lastGoodMs > 0)
            add("qdx_last_success_timestamp_seconds", set, p.lastGoodMs / 1000.0);
        add("qdx_link_transactions_total", set, double(p.counts.goodTransactions), {{"result", "ok"}});
        add("qdx_link_transactions_total", set, double(p.counts.failedTransactions), {{"result", "failed"}});
        const std::pair<const char *, qint64> reasons[] = {
            {"timeout", p.counts.timeouts},       {"check", p.counts.checkErrors},
            {"length", p.counts.wrongLengths},    {"exception", p.counts.exceptions},
            {"foreign", p.counts.foreignReplies}, {"not_sent", p.counts.notSent},
        };
        for (const auto &[reason, count] : reasons)
            add("qdx_link_failures_total", set, double(count), {{"reason", reason}});
        if (!up)
            continue;

        // What the set says of itself: only from a good, recent poll.
        const LiveBlock &b = *p.display.live();
        for (const LiveReading &reading : liveReadings()) {
            for (const ReadingMetric &m : kReadingMetrics) {
                if (qstrcmp(m.key, reading.key) != 0)
                    continue;
                const double value = readingValue(b, reading) * m.factor;
                if (m.phase)
                    add(m.metric, set, value, {{"phase", m.phase}});
                else
                    add(m.metric, set, value);
            }
        }
        add("qdx_run_time_seconds_total", set, double(runTimeSeconds(b)));
        const SupervisionDisplay &d = p.display;
        add("qdx_mains_normal", set, d.mimicLamp(0) ? 1 : 0);
        add("qdx_mains_on_load", set, d.mimicLamp(1) ? 1 : 0);
        add("qdx_generator_normal", set, d.mimicLamp(2) ? 1 : 0);
        add("qdx_generator_on_load", set, d.mimicLamp(3) ? 1 : 0);
        int warnings = 0;
        int shutdowns = 0;
        for (const AlarmBit &a : alarmBits()) {
            const bool on = d.bits()->bit(a.bit);
            if (on)
                ++(a.list == StatusList::Shutdowns ? shutdowns : warnings);
            add("qdx_alarm_active", set, on ? 1 : 0,
                {{"severity", alarmSeverity(a.list).toStdString()}, {"alarm", a.key.toStdString()}});
        }
        add("qdx_warnings_active", set, warnings);
        add("qdx_shutdowns_active", set, shutdowns);
    }
    std::vector<MetricFamily> out;
    for (const FamilyInfo &f : kFamilies) {
        MetricFamily &family = families[f.name];
        if (!family.metric.empty())
            out.push_back(std::move(family));
    }
    const prometheus::TextSerializer serializer;
    return QByteArray::fromStdString(serializer.Serialize(out));
}

} // namespace qdx
