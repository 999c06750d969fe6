#include "core/metrics/metrics_endpoint.h"

#include "core/fleet/record_formats.h"

#include <prometheus/collectable.h>
#include <prometheus/exposer.h>
#include <prometheus/metric_family.h>
#include <prometheus/text_serializer.h>

#include <QRegularExpression>

#include <map>
#include <mutex>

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
    {"qdx_up", "1 when the last poll of the set brought its readings and status, else 0.", MetricType::Gauge},
    {"qdx_info", "The set's port, module address and model; always 1.", MetricType::Gauge},
    {"qdx_polls_total", "Polls of the set by result.", MetricType::Counter},
    {"qdx_poll_duration_seconds", "How long the last poll of the set took.", MetricType::Gauge},
    {"qdx_last_poll_timestamp_seconds", "When the last poll of the set began.", MetricType::Gauge},
    {"qdx_last_good_poll_timestamp_seconds", "When the last good poll of the set began.", MetricType::Gauge},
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
    {"qdx_run_time_seconds_total", "Hours run, as the controller counts them.", MetricType::Counter},
    {"qdx_mains_normal", "1 while the mains are normal.", MetricType::Gauge},
    {"qdx_mains_on_load", "1 while the mains supply the load.", MetricType::Gauge},
    {"qdx_generator_normal", "1 while the generator is normal.", MetricType::Gauge},
    {"qdx_generator_on_load", "1 while the generator supplies the load.", MetricType::Gauge},
    {"qdx_alarm_active", "1 while the alarm is active, else 0; one series for each warning and shutdown.",
     MetricType::Gauge},
    {"qdx_alarms_active", "Active alarms by severity.", MetricType::Gauge},
};

} // namespace

// Builds the metric families from the newest poll of each set at scrape time.
class FleetCollectable : public prometheus::Collectable
{
public:
    explicit FleetCollectable(const QStringList &sets)
    {
        for (const QString &s : sets)
            m_names.push_back(s.toStdString());
        m_polls.resize(m_names.size());
    }

    void take(const SetPollPtr &poll)
    {
        if (poll->index < 0 || std::size_t(poll->index) >= m_polls.size())
            return;
        std::lock_guard lock(m_mutex);
        auto &slot = m_polls[std::size_t(poll->index)];
        // Readings and status stay those of the last poll that brought them.
        if (poll->record.haveReadings)
            slot.readings = poll;
        if (poll->record.haveStatus)
            slot.status = poll;
        slot.poll = poll;
    }

    std::vector<MetricFamily> Collect() const override
    {
        std::vector<Slot> polls;
        {
            std::lock_guard lock(m_mutex);
            polls = m_polls;
        }
        std::map<std::string, MetricFamily> families;
        for (const FamilyInfo &f : kFamilies)
            families[f.name] = MetricFamily{f.name, f.help, f.type, {}};
        const auto add = [&](const char *family, const std::string &set, double value,
                             std::vector<ClientMetric::Label> labels = {}) {
            MetricFamily &f = families[family];
            ClientMetric m;
            m.label.push_back({"set", set});
            m.label.insert(m.label.end(), labels.begin(), labels.end());
            if (f.type == MetricType::Counter)
                m.counter.value = value;
            else
                m.gauge.value = value;
            f.metric.push_back(std::move(m));
        };
        for (std::size_t i = 0; i < polls.size(); ++i) {
            const std::string &set = m_names[i];
            const Slot &slot = polls[i];
            if (!slot.poll) {
                add("qdx_up", set, 0);
                continue;
            }
            const SetPoll &p = *slot.poll;
            add("qdx_up", set, p.record.ok ? 1 : 0);
            add("qdx_info", set, 1,
                {{"port", p.port.toStdString()},
                 {"address", std::to_string(p.address)},
                 {"model", p.ueModel ? "U/E" : "K"}});
            add("qdx_polls_total", set, double(p.counts.goodPolls), {{"result", "ok"}});
            add("qdx_polls_total", set, double(p.counts.failedPolls), {{"result", "failed"}});
            add("qdx_poll_duration_seconds", set, p.durationMs / 1000.0);
            add("qdx_last_poll_timestamp_seconds", set, p.record.time.toMSecsSinceEpoch() / 1000.0);
            if (p.lastGoodMs > 0)
                add("qdx_last_good_poll_timestamp_seconds", set, p.lastGoodMs / 1000.0);
            add("qdx_link_transactions_total", set, double(p.counts.goodTransactions), {{"result", "ok"}});
            add("qdx_link_transactions_total", set, double(p.counts.failedTransactions), {{"result", "failed"}});
            const std::pair<const char *, qint64> reasons[] = {
                {"timeout", p.counts.timeouts},          {"check", p.counts.checkErrors},
                {"length", p.counts.wrongLengths},       {"exception", p.counts.exceptions},
                {"foreign", p.counts.foreignReplies},    {"not_sent", p.counts.notSent},
            };
            for (const auto &[reason, count] : reasons)
                add("qdx_link_failures_total", set, double(count), {{"reason", reason}});

            if (slot.readings) {
                const LiveBlock &b = *slot.readings->display.live();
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
            }
            if (slot.status) {
                const SupervisionDisplay &d = slot.status->display;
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
                add("qdx_alarms_active", set, warnings, {{"severity", "warning"}});
                add("qdx_alarms_active", set, shutdowns, {{"severity", "shutdown"}});
            }
        }
        std::vector<MetricFamily> out;
        for (const FamilyInfo &f : kFamilies) {
            MetricFamily &family = families[f.name];
            if (!family.metric.empty())
                out.push_back(std::move(family));
        }
        return out;
    }

private:
    struct Slot
    {
        SetPollPtr poll;     // the newest
        SetPollPtr readings; // the newest with readings
        SetPollPtr status;   // the newest with status bits
    };
    std::vector<std::string> m_names;
    mutable std::mutex m_mutex;
    std::vector<Slot> m_polls;
};

MetricsEndpoint::MetricsEndpoint(const QStringList &sets)
    : m_collectable(std::make_shared<FleetCollectable>(sets))
{}

MetricsEndpoint::~MetricsEndpoint() = default;

bool MetricsEndpoint::parseAddress(const QString &text, QString *host, int *port, QString *why)
{
    static const QRegularExpression form(QStringLiteral("^(?:(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9.-]+):)?(\\d{1,5})$"));
    const auto m = form.match(text.trimmed());
    bool ok = false;
    const int p = m.hasMatch() ? m.captured(2).toInt(&ok) : -1;
    if (!m.hasMatch() || !ok || p < 0 || p > 65535) {
        *why = QStringLiteral("--metrics takes [HOST:]PORT (PORT 0 to 65535; an IPv6 HOST in brackets), not '%1'")
                   .arg(text);
        return false;
    }
    *host = m.captured(1);
    *port = p;
    return true;
}

bool MetricsEndpoint::start(const QString &address, QString *why)
{
    QString host;
    int port = 0;
    if (!parseAddress(address, &host, &port, why))
        return false;
    const std::string bind = (host.isEmpty() ? QString::number(port) : host + QLatin1Char(':') + QString::number(port))
                                 .toStdString();
    try {
        m_exposer = std::make_unique<prometheus::Exposer>(bind, 2);
        m_exposer->RegisterCollectable(m_collectable, "/metrics");
    } catch (const std::exception &e) {
        m_exposer.reset();
        *why = QStringLiteral("--metrics %1: cannot listen there (%2)").arg(address, QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

int MetricsEndpoint::port() const
{
    if (!m_exposer)
        return 0;
    const auto ports = m_exposer->GetListeningPorts();
    return ports.empty() ? 0 : ports.front();
}

void MetricsEndpoint::take(const SetPollPtr &poll)
{
    m_collectable->take(poll);
}

QByteArray MetricsEndpoint::text() const
{
    const prometheus::TextSerializer serializer;
    return QByteArray::fromStdString(serializer.Serialize(m_collectable->Collect()));
}

} // namespace qdx
