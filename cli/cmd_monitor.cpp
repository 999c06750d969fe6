// qdxctl monitor: the supervision page's polling cycle without a window.
#include "cli/cli.h"
#include "cli/record_output.h"

#include "core/config/module_identity.h"
#include "core/fleet/fleet_file.h"
#include "core/fleet/fleet_monitor.h"
#include "core/fleet/record_formats.h"
#include "core/metrics/metrics_endpoint.h"
#include "core/mqtt/mqtt_publisher.h"
#include "core/i18n/language.h"
#include "core/link/link_messages.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "core/traffic/link_tap.h"
#include "core/trends/poll_record.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <csignal>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace qdx::cli {

namespace {

// Text, Csv and Json are written by Printer. Influx lines are written by runFleet itself. None
// writes no records.
enum class Format { Text, Csv, Json, Influx, None };

// Prints the records of one set, or of a fleet (`named`): then each record
// names its set.
class Printer
{
public:
    // The CSV writer gets the maintenance flag so that its header and its rows carry the same
    // columns.
    Printer(Format format, bool maintenance, bool named = false)
        : m_format(format)
        , m_maintenance(maintenance)
        , m_named(named)
        , m_csv(maintenance)
    {}

    // Prints into `stream` instead of standard output.
    void setStream(QTextStream *stream) { m_out = stream; }

    // Only CSV has a header line. In a fleet it gains a leading "set" column to match the rows.
    void header()
    {
        if (m_format == Format::Csv)
            *m_out << (m_named ? QStringLiteral("set,") : QString()) << m_csv.header() << Qt::endl;
    }

    // `note` tells what happened besides a good poll: the port that went away
    // is back. A fleet's records name their `set`.
    void print(const PollRecord &r, const QString &note, const QString &set = {})
    {
        // Influx and None print nothing here. runFleet writes Influx lines straight to its stream.
        switch (m_format) {
        case Format::Text: printText(r, note, set); break;
        case Format::Csv: printCsv(r, note, set); break;
        case Format::Json: printJson(r, note, set); break;
        case Format::Influx: // a fleet's; see runFleet
        case Format::None: break;
        }
    }

private:
    // Writes the time, the set (for a fleet) and "ok" or "failed: why", then indented
    // caption/value lines. Readings and lists appear only when the record has them, read from the
    // display that `r.display` points to.
    void printText(const PollRecord &r, const QString &note, const QString &set)
    {
        *m_out << recordTimeText(r.time) << "  " << (m_named ? set + QStringLiteral("  ") : QString())
              << (r.ok ? QStringLiteral("ok") + (note.isEmpty() ? QString() : QStringLiteral("; ") + note)
                       : QStringLiteral("failed: ") + r.error)
              << '\n';
        const SupervisionDisplay &d = *r.display;
        // Captions are padded to 28 columns so the values line up under one another.
        const auto line = [this](const QString &caption, const QString &value) {
            *m_out << "  " << padded(caption, 28) << ' ' << value << '\n';
        };
        if (r.haveReadings) {
            const LiveBlock &b = *d.live();
            for (const LiveReading &reading : liveReadings()) {
                const QString unit = QString::fromUtf8(reading.unit);
                line(SupervisionTexts::text(reading.caption),
                     readingText(b, reading) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
            }
            line(SupervisionTexts::runTime(), runTimeText(b));
            if (m_maintenance)
                line(SupervisionTexts::maintenanceTime(), maintenanceText(b));
            line(SupervisionTexts::runningState(), QLatin1Char('"') + d.text(SupervisionDisplay::StateDelay)
                                                      + QLatin1Char('"'));
        }
        if (r.haveStatus) {
            for (StatusList l : recordLists()) {
                const QStringList &entries = d.lists().list(l);
                // An empty list prints "-" so that every list keeps its line.
                line(SupervisionTexts::listTitle(l), entries.isEmpty() ? QStringLiteral("-") : entries.join(QStringLiteral(", ")));
            }
        }
        // Flushed after every record so that a reader sees each poll as soon as it is printed.
        m_out->flush();
    }

    // A good poll's note stands in its error column.
    void printCsv(const PollRecord &r, const QString &note, const QString &set)
    {
        // The record is copied, so the caller's record keeps its empty error while the CSV row
        // carries the note.
        PollRecord noted = r;
        if (r.ok && !note.isEmpty())
            noted.error = note;
        *m_out << (m_named ? csvField(set) + QLatin1Char(',') : QString()) << m_csv.row(noted) << Qt::endl;
    }

    void printJson(const PollRecord &r, const QString &note, const QString &set)
    {
        // The note goes in only for a good poll. A failed poll's reason is already in the record.
        QJsonObject o = pollJson(r, m_maintenance);
        if (r.ok && !note.isEmpty())
            o.insert(QStringLiteral("note"), note);
        if (m_named)
            o.insert(QStringLiteral("set"), set);
        *m_out << QJsonDocument(o).toJson(QJsonDocument::Compact) << Qt::endl;
    }

    // Standard output until setStream gives another stream.
    QTextStream *m_out = &out();
    Format m_format;
    bool m_maintenance;
    bool m_named;
    PollCsv m_csv;
};

// Ctrl-C and SIGTERM end the monitor between (or in the middle of) polls: the
// handler only writes a byte that the event loop picks up.
int g_signalPipe[2] = {-1, -1};

// Only a write(2) to the pipe is done here, one byte per signal. The result is ignored: the write
// end is non-blocking, so a full pipe only loses a byte and never blocks the handler.
void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// While it lives, Ctrl-C and SIGTERM call `stop` from the event loop; the
// earlier handlers come back when it goes.
class StopSignals
{
public:
    // If pipe2 fails, m_notifier stays null. ok() then reports false, and the destructor changes
    // nothing.
    explicit StopSignals(std::function<void()> stop)
    {
        if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        // Each activation reads every byte waiting in the pipe, so several signals that arrive
        // together lead to one stop() call.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [stop = std::move(stop)] {
            char buf[16];
            while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
            }
            stop();
        });
        // The previous handlers are saved so the destructor can put them back.
        m_previousInt = std::signal(SIGINT, onStopSignal);
        m_previousTerm = std::signal(SIGTERM, onStopSignal);
    }
    // The handlers are restored before the pipe is closed, so no signal can write to a closed
    // descriptor. The notifier goes before the descriptor it watches.
    ~StopSignals()
    {
        if (!m_notifier)
            return;
        std::signal(SIGINT, m_previousInt);
        std::signal(SIGTERM, m_previousTerm);
        m_notifier.reset();
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        // Set back to -1 so that the next StopSignals starts from the same state.
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // False when the handler could not be set up.
    bool ok() const { return m_notifier != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    void (*m_previousInt)(int) = SIG_DFL;
    void (*m_previousTerm)(int) = SIG_DFL;
};

// Accepts any finite number after trimming, including zero and negative ones, and leaves the range
// to the caller. Text that is empty, not a number, infinite or NaN gives no value.
std::optional<double> positiveNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// What the fleet monitor publishes besides standard output.
struct FleetOutputs
{
    // Present only with --mqtt.
    std::optional<MqttSettings> mqtt;
    QString metrics; // [HOST:]PORT; empty for none
    // The TLS and authentication file of --metrics; absent when none was given.
    std::optional<WebConfig> metricsConfig;
};

// How long the end of a run waits for the broker: a run that counts its
// records waits for every message's acknowledgement, one that was stopped
// only for "offline" where a connection is up.
constexpr int kDeliveryWaitMs = 10000;
// The wait after a stop by Ctrl-C, SIGTERM or failed output.
constexpr int kStopWaitMs = 1500;

// "gen-a: why; gen-b: why" of at most five sets, and how many more.
QString someSets(const QStringList &sets)
{
    // Of seven entries the first five are joined and "; and 2 more sets" follows.
    QString text = sets.mid(0, 5).join(QStringLiteral("; "));
    if (sets.size() > 5)
        text += QStringLiteral("; and %1 more sets").arg(sets.size() - 5);
    return text;
}

// Polls every set of the fleet and hands each poll to standard output, the
// broker and the metrics endpoint. Ends on Ctrl-C or SIGTERM (status 0), or
// once every set has `count` records (status 0 when every set had a good poll
// and, with MQTT, the broker acknowledged every message, else 1). Standard
// output never holds up the rest: records its reader does not take in time
// are dropped and counted.
int runFleet(const QList<FleetSet> &sets, const QHash<QString, QString> &devices, const LinkOptions &link,
             Format format, int count, const FleetOutputs &outputs)
{
    // Names keep the order of `sets`, and the MQTT publisher's set indexes follow it. If any set
    // has model 1, every record carries the maintenance time, so all rows have the same columns.
    QStringList names;
    bool maintenance = false;
    for (const FleetSet &set : sets) {
        names << set.name;
        maintenance = maintenance || set.model == 1;
    }
    FleetMonitor monitor(FleetMonitor::plan(sets, devices, link.timeout, link.connectTimeout));
    RecordOutput output;

    // Both are declared before the status source is set. The lambda captures them by reference and
    // finds `mqtt` null until it is created, and again after the reset at the end.
    std::unique_ptr<MetricsEndpoint> metrics;
    std::unique_ptr<MqttPublisher> mqtt;
    if (!outputs.metrics.isEmpty()) {
        metrics = std::make_unique<MetricsEndpoint>(sets, link.timeout);
        if (QString why; !metrics->start(outputs.metrics, outputs.metricsConfig, &why))
            return fail(Usage, why);
        metrics->setStatusSource([&] {
            MonitorStatus status;
            status.mqtt = mqtt != nullptr;
            // With no MQTT the per-set list stays empty, and only `mqtt = false` and the
            // dropped-record count are reported.
            for (qsizetype i = 0; mqtt && i < sets.size(); ++i) {
                const MqttPublisher::SetStatus s = mqtt->status(int(i));
                status.sets << MonitorStatus::SetOutputs{s.connected, s.acknowledged, s.failed};
            }
            status.recordsDropped = output.dropped();
            return status;
        });
        err() << "qdxctl: metrics on port " << metrics->port() << " at /metrics (" << metrics->scheme() << ")"
              << Qt::endl;
    }
    if (outputs.mqtt) {
        mqtt = std::make_unique<MqttPublisher>(*outputs.mqtt, names);
        // Told once when every set's connection is up and once when the
        // broker goes, not for each set.
        const QString broker = outputs.mqtt->brokerText();
        MqttPublisher *publisher = mqtt.get();
        const int setCount = int(names.size());
        // `allUp` and `toldDown` live in the lambda and keep their values between calls. With
        // three sets, the first two connections print nothing and the third prints "connected (3
        // sets)". The first loss after that prints one line, and further losses stay quiet until
        // all three are up again.
        QObject::connect(mqtt.get(), &MqttPublisher::connectionChanged, mqtt.get(),
                         [publisher, setCount, broker, allUp = false, toldDown = false](const QString &set, bool up,
                                                                                       const QString &why) mutable {
                             const int n = publisher->connected();
                             if (up && n == setCount && !allUp) {
                                 allUp = true;
                                 toldDown = false;
                                 err() << "qdxctl: mqtt: connected to " << broker << " (" << n << " sets)" << Qt::endl;
                             } else if (!up && !toldDown) {
                                 allUp = false;
                                 toldDown = true;
                                 err() << "qdxctl: mqtt: " << broker << " (" << set << "): " << why
                                       << "; connecting again after a growing pause" << Qt::endl;
                             }
                         });
        // A publisher that cannot start ends the command with a usage error before any poll.
        if (QString why; !mqtt->start(&why))
            return fail(Usage, why);
    }
    // RecordOutput passes on the running total each time it reports dropping.
    QObject::connect(&output, &RecordOutput::dropping, &output, [](qint64 dropped) {
        err() << "qdxctl: standard output is not read fast enough: " << dropped
              << " records dropped so far (polling and the other outputs go on)" << Qt::endl;
    });

    // Records are first formatted into `buffer` and then handed to RecordOutput, which may drop
    // them. Standard output is never written directly, so a slow reader cannot stall polling.
    QByteArray buffer;
    QTextStream stream(&buffer, QIODevice::WriteOnly);
    Printer printer(format, maintenance, true);
    printer.setStream(&stream);
    // Flushing moves the stream's text into `buffer`. Clearing it and seeking to 0 make the next
    // record start at the front rather than after the old bytes.
    const auto emitRecord = [&] {
        stream.flush();
        output.write(buffer);
        buffer.clear();
        stream.seek(0);
    };
    printer.header();
    emitRecord();

    QEventLoop loop;
    // Per-set counters, indexed by the poll's `index`, in the order of `sets`.
    QList<int> records(sets.size(), 0);
    QList<bool> good(sets.size(), false);
    QList<LinkCounts> counts(sets.size());
    bool ending = false;
    bool delivering = false;
    int status = Ok;
    // Polling stops at once; the broker's connections end as `how` says, and
    // the run with them.
    const auto end = [&](int endStatus, MqttPublisher::Ending how) {
        if (ending) {
            loop.exit(status); // asked twice: at once
            return;
        }
        ending = true;
        status = endStatus;
        monitor.stop();
        if (!mqtt)
            return loop.exit(status);
        delivering = how == MqttPublisher::Ending::Delivered;
        QObject::connect(mqtt.get(), &MqttPublisher::finished, &loop, [&] { loop.exit(status); });
        // With Delivered, waits up to 10 s for every acknowledgement; with Quickly, 1.5 s.
        mqtt->finish(how, delivering ? kDeliveryWaitMs : kStopWaitMs);
    };
    // Ends with OutputFailure and only a short wait for the broker.
    QObject::connect(&output, &RecordOutput::failedWriting, &loop, [&](int) {
        // Nobody reads any more, or the output cannot be written.
        end(OutputFailure, MqttPublisher::Ending::Quickly);
    });
    QObject::connect(&monitor, &FleetMonitor::polled, &loop, [&](const SetPollPtr &poll) {
        // Polls that report after the end began are dropped, so they change neither the output nor
        // the counts.
        if (ending)
            return;
        const SetPoll &p = *poll;
        if (format == Format::Influx)
            stream << influxLine(p) << '\n';
        else if (format != Format::None)
            printer.print(p.record, QString(), p.name);
        emitRecord();
        if (metrics)
            metrics->take(poll);
        if (mqtt)
            mqtt->take(p);
        const auto i = std::size_t(p.index);
        ++records[i];
        good[i] = good[i] || p.record.ok;
        counts[i] = p.counts;
        // With a count, the run ends only when every set has that many records. With count 2, set
        // A at 5 records and set B at 1 keep it running. The status is Ok only if every set had at
        // least one good poll.
        if (count > 0 && std::all_of(records.cbegin(), records.cend(), [&](int n) { return n >= count; }))
            end(std::all_of(good.cbegin(), good.cend(), [](bool g) { return g; }) ? Ok : CommunicationFailure,
                MqttPublisher::Ending::Delivered);
    });

    // Ctrl-C and SIGTERM end the run with Ok and only a short wait for the broker. Handlers that
    // cannot be set up stop the run before any poll.
    const StopSignals signals([&] { end(Ok, MqttPublisher::Ending::Quickly); });
    if (!signals.ok())
        return fail(CommunicationFailure, "cannot set up the Ctrl-C handler");
    monitor.start();
    loop.exec();
    monitor.stop();
    // Only an end by count waits for acknowledgements. Lost messages then turn Ok into
    // CommunicationFailure, and a status that was already a failure stays as it is.
    if (delivering) {
        if (const QStringList lost = mqtt->undelivered(); !lost.isEmpty()) {
            err() << "qdxctl: mqtt: " << outputs.mqtt->brokerText() << ": not every message reached the broker: "
                  << someSets(lost) << Qt::endl;
            if (status == Ok)
                status = CommunicationFailure;
        }
    }
    // The publisher goes before the output is drained, and the metrics status source sees no MQTT
    // from here on.
    mqtt.reset();
    // Whatever still waits gets a moment; a reader that takes nothing does not
    // hold up the end.
    output.drain(ending && !delivering ? 300 : 2000);
    if (output.dropped() > 0)
        err() << "qdxctl: " << output.dropped() << " records were dropped: standard output was not read fast enough"
              << Qt::endl;
    // Each set's exchange summary comes from the counts of its last poll.
    for (qsizetype i = 0; i < sets.size(); ++i)
        err() << sets[i].name << ": " << LinkStatistics::summary(counts[i]) << '\n';
    err().flush();
    return status;
}

// --mqtt-keepalive and --mqtt-refresh have default values, so monitorFleet can always read and
// range-check them.
void addFleetOptions(QCommandLineParser &parser)
{
    parser.addOption({"fleet", "Watch the sets of FILE instead of one --port (see 'man qdxctl').", "FILE"});
    parser.addOption({"name", "The set's name in the outputs of one --port (default: made of the port).", "NAME"});
    parser.addOption({"mqtt",
                      "Publish every set's state, availability, alarms and events to an MQTT broker: "
                      "mqtt://HOST[:PORT]/PREFIX, or mqtts:// for TLS.",
                      "URL"});
    parser.addOption({"mqtt-credentials", "The broker's user and password: lines 'user = NAME' and "
                                          "'password = SECRET' of FILE, which others may not read.",
                      "FILE"});
    parser.addOption({"mqtt-ca", "TLS: the CA certificates (PEM) that vouch for the broker (default: the system's).",
                      "FILE"});
    parser.addOption({"mqtt-cert", "TLS: this monitor's client certificate (PEM), for a broker that asks for one; "
                                   "with --mqtt-key.",
                      "FILE"});
    parser.addOption({"mqtt-key", "TLS: the private key (PEM, not encrypted) of --mqtt-cert.", "FILE"});
    parser.addOption({"mqtt-keepalive",
                      "Ask the broker after S seconds without a word from it; without an answer for as long "
                      "again, connect anew (5 to 3600, default 30).",
                      "S", QString::number(MqttSettings::kDefaultKeepAliveSeconds)});
    parser.addOption({"mqtt-refresh", "Publish the retained topics at least every S seconds (default 60).", "S",
                      QString::number(MqttSettings::kDefaultRefreshSeconds)});
    parser.addOption({"mqtt-discovery",
                      "Publish Home Assistant discovery under PREFIX (usually homeassistant).", "PREFIX"});
    parser.addOption({"metrics", "Serve Prometheus metrics at http://[HOST:]PORT/metrics (all addresses, IPv6 and "
                                 "IPv4, unless HOST).",
                      "[HOST:]PORT"});
    parser.addOption({"metrics-config",
                      "TLS and basic authentication of --metrics, in the web configuration file that Prometheus' "
                      "exporters share (tls_server_config, basic_auth_users).",
                      "FILE"});
}

// A set's name made of a port: "/dev/ttyUSB0" -> "dev-ttyUSB0",
// "rtu-tcp://10.0.0.7:4001" -> "10-0-0-7-4001".
QString nameOfPort(const QString &port)
{
    // Works only on the part after "://". Each ASCII letter or digit is kept, and each run of
    // other characters, including non-ASCII letters, becomes a single '-'. For "/dev/ttyUSB0" the
    // leading '/' gives "-", which is stripped below, so the result is "dev-ttyUSB0". A port with
    // no ASCII letter or digit gives "set".
    QString name;
    const QString rest = port.contains(QStringLiteral("://")) ? port.section(QStringLiteral("://"), 1) : port;
    for (const QChar c : rest) {
        const bool keep = c.isLetterOrNumber() && c.unicode() < 128;
        if (keep || !name.endsWith(QLatin1Char('-')))
            name += keep ? c : QLatin1Char('-');
    }
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("set") : name;
}

// Builds the set list from the fleet file or from the single-port options, checks every publishing
// option, then hands everything to runFleet. Each problem found before that returns Usage or
// CommunicationFailure.
int monitorFleet(const QCommandLineParser &parser, double interval, int count, Format format)
{
    LinkOptions link;
    QList<FleetSet> sets;
    QHash<QString, QString> devices;
    if (parser.isSet("fleet")) {
        // These options belong to each set in the file, so giving one alongside --fleet is a usage
        // error rather than an override.
        for (const char *option : {"port", "address", "model", "interval", "name"}) {
            if (parser.isSet(option))
                return fail(Usage, QStringLiteral("--%1 goes in the fleet file with --fleet").arg(QLatin1String(option)));
        }
        // With --fleet only the link timings come from the command line. A false result gives
        // Usage.
        if (!readLinkTimes(parser, link))
            return Usage;
        QStringList problems;
        const auto read = FleetFile::read(parser.value("fleet"), &problems);
        if (!read) {
            // Every problem the file reader gathered is printed, not just the first.
            for (const QString &p : problems)
                err() << "qdxctl: " << p << '\n';
            err().flush();
            return Usage;
        }
        sets = *read;
        for (const FleetSet &set : sets) {
            // A port that is not a COM name gets no entry here. Each COM name is resolved once,
            // however many sets share it.
            const int number = PortTable::comNumber(set.port);
            if (!number || devices.contains(set.port))
                continue;
            const QString device = portTable(false, number).resolve(set.port);
            // A COM name with no device ends the command before any poll, with the port named in
            // capitals.
            if (device.isEmpty())
                return fail(CommunicationFailure,
                            QStringLiteral("set %1: ").arg(set.name)
                                + describePortError(set.port.toUpper(), QString(), {PortError::Missing, {}}));
            devices.insert(set.port, device);
        }
    } else {
        int code = Ok;
        if (!readLinkOptions(parser, true, false, link, &code))
            return code;
        FleetSet set;
        // Without --name the set is named from its port. Either way the name must pass the same
        // check as a fleet file's names.
        set.name = parser.isSet("name") ? parser.value("name").trimmed() : nameOfPort(link.port);
        if (!FleetFile::validName(set.name))
            return fail(Usage, QStringLiteral("--name takes letters, digits, - and _, not '%1'").arg(set.name));
        set.port = link.port;
        set.address = link.address;
        set.model = link.model;
        set.interval = interval;
        // The single set's port maps to the device that readLinkOptions already resolved.
        devices.insert(set.port, link.device);
        sets << set;
    }

    FleetOutputs outputs;
    if (parser.isSet("mqtt")) {
        QString why;
        bool ok = false;
        outputs.mqtt = MqttSettings::fromUrl(parser.value("mqtt").trimmed(), &why);
        if (!outputs.mqtt)
            return fail(Usage, why);
        if (parser.isSet("mqtt-credentials") && !outputs.mqtt->readCredentials(parser.value("mqtt-credentials"), &why))
            return fail(Usage, QStringLiteral("--mqtt-credentials ") + why);
        if (parser.isSet("mqtt-ca")) {
            outputs.mqtt->caFile = parser.value("mqtt-ca");
            outputs.mqtt->tls = true;
            if (!QFileInfo(outputs.mqtt->caFile).isReadable())
                return fail(Usage, QStringLiteral("--mqtt-ca %1: cannot read it").arg(outputs.mqtt->caFile));
        }
        // A certificate without its key, or a key without its certificate, is refused.
        if (parser.isSet("mqtt-cert") != parser.isSet("mqtt-key"))
            return fail(Usage, QStringLiteral("--mqtt-cert and --mqtt-key go together"));
        if (parser.isSet("mqtt-cert")) {
            outputs.mqtt->certFile = parser.value("mqtt-cert");
            outputs.mqtt->keyFile = parser.value("mqtt-key");
            outputs.mqtt->tls = true;
        }
        const int keepAlive = parser.value("mqtt-keepalive").trimmed().toInt(&ok);
        if (!ok || keepAlive < 5 || keepAlive > 3600)
            return fail(Usage, QStringLiteral("--mqtt-keepalive must be whole seconds from 5 to 3600, not '%1'")
                                   .arg(parser.value("mqtt-keepalive")));
        outputs.mqtt->keepAliveSeconds = keepAlive;
        const int refresh = parser.value("mqtt-refresh").trimmed().toInt(&ok);
        if (!ok || refresh < 1 || refresh > 86400)
            return fail(Usage, QStringLiteral("--mqtt-refresh must be whole seconds from 1 to 86400, not '%1'")
                                   .arg(parser.value("mqtt-refresh")));
        outputs.mqtt->refreshSeconds = refresh;
        if (parser.isSet("mqtt-discovery")) {
            const QString prefix = parser.value("mqtt-discovery").trimmed();
            // '+' and '#' are MQTT wildcards and cannot be part of a topic that is published to.
            if (prefix.isEmpty() || prefix.contains(QLatin1Char('+')) || prefix.contains(QLatin1Char('#')))
                return fail(Usage, QStringLiteral("--mqtt-discovery takes a topic prefix such as homeassistant"));
            outputs.mqtt->discoveryPrefix = prefix;
        }
    } else {
        // Options that only make sense for MQTT are refused without --mqtt, so a mistyped command
        // does not quietly ignore them.
        for (const char *option : {"mqtt-credentials", "mqtt-ca", "mqtt-discovery", "mqtt-cert", "mqtt-key"}) {
            if (parser.isSet(option))
                return fail(Usage, QStringLiteral("--%1 goes with --mqtt").arg(QLatin1String(option)));
        }
    }
    if (parser.isSet("metrics")) {
        outputs.metrics = parser.value("metrics").trimmed();
        QString host, why;
        int port = 0;
        // The address is checked here so a bad one is a usage error before anything starts. The
        // parsed host and port are not kept.
        if (!MetricsEndpoint::parseAddress(outputs.metrics, &host, &port, &why))
            return fail(Usage, why);
        if (parser.isSet("metrics-config")) {
            // A config file that cannot be read or parsed gives a usage error that starts with the
            // option's name.
            outputs.metricsConfig = WebConfig::read(parser.value("metrics-config"), &why);
            if (!outputs.metricsConfig)
                return fail(Usage, QStringLiteral("--metrics-config ") + why);
        }
    } else if (parser.isSet("metrics-config")) {
        return fail(Usage, QStringLiteral("--metrics-config goes with --metrics"));
    }
    return runFleet(sets, devices, link, format, count, outputs);
}

} // namespace

// Checks the shared options, then takes one of two paths. A fleet, a publishing output, influx or
// none goes through monitorFleet. A single port printing text, csv or json is polled below on a
// timer.
int cmdMonitor(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Polls a controller as the \"Remote supervision\" page does and prints one\n"
        "record per poll: every reading in its unit, the running state and the lists\n"
        "of mains and generator states, warnings and shutdowns. A poll that fails\n"
        "prints a record that says why. A port that goes away is opened again\n"
        "before each poll; the first good record after it says so. Read-only: it\n"
        "sends no commands.\n"
        "Ctrl-C ends it with status 0; with --count it ends after N records with\n"
        "status 0 when at least one poll succeeded, else 1. Output that cannot be\n"
        "written ends it with status 7; a reader that goes away, quietly.\n"
        "\n"
        "With --fleet FILE it watches many sets: one group per set in FILE, its name\n"
        "the set's name, with the keys port, address, model and interval. Sets on one\n"
        "port are polled one after another, different ports at the same time. Each\n"
        "record names its set; --count N then stops after N records of every set,\n"
        "and the status is 0 when every set had a good poll. --mqtt and --metrics\n"
        "publish the sets' state (also for one set with --port); with --mqtt, --count\n"
        "ends only once the broker acknowledged every message (10 s at most; status 1\n"
        "when it did not). Standard output never holds up polling: records its reader\n"
        "does not take in time are dropped and counted. Nothing received reaches a\n"
        "controller. QT_LOGGING_RULES=\"qdx.mqtt.debug=true;qdx.metrics.debug=true\"\n"
        "shows the broker's and the metrics endpoint's exchanges on standard error.");
    addLinkOptions(parser, true, false);
    parser.addOption({"interval", "Seconds between polls, 0.2 to 3600 (default 1).", "S", "1"});
    parser.addOption({"count", "Stop after N records (default: run until Ctrl-C).", "N", "0"});
    parser.addOption({"format",
                      "text (default), csv (with a header line), json (one object per line), influx "
                      "(InfluxDB line protocol, for Telegraf's execd input) or none (no records; with --mqtt "
                      "or --metrics).",
                      "text|csv|json|influx|none", "text"});
    parser.addOption({"lang", "Language of the lists and the running state: en or zh (default en).", "en|zh", "en"});
    addFleetOptions(parser);
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "monitor takes no arguments");
    const auto interval = positiveNumber(parser.value("interval"));
    // 0.2 s is the shortest interval and 3600 s the longest; anything else, including a negative
    // value, is a usage error.
    if (!interval || *interval < 0.2 || *interval > 3600)
        return fail(Usage, QStringLiteral("--interval must be a number of seconds from 0.2 to 3600, not '%1'")
                               .arg(parser.value("interval")));
    bool ok = false;
    const int count = parser.value("count").trimmed().toInt(&ok);
    // 0, the default, means run until Ctrl-C or SIGTERM.
    if (!ok || count < 0)
        return fail(Usage, QStringLiteral("--count must be a whole number from 0 up, not '%1'").arg(parser.value("count")));
    // The format name is trimmed and lower-cased, so "CSV" is accepted.
    const QString formatName = parser.value("format").trimmed().toLower();
    Format format = Format::Text;
    if (formatName == "csv")
        format = Format::Csv;
    else if (formatName == "json")
        format = Format::Json;
    else if (formatName == "influx")
        format = Format::Influx;
    else if (formatName == "none")
        format = Format::None;
    else if (formatName != "text")
        return fail(Usage, QStringLiteral("--format must be text, csv, json, influx or none, not '%1'").arg(formatName));
    if (format == Format::None && !parser.isSet("mqtt") && !parser.isSet("metrics"))
        return fail(Usage, QStringLiteral("--format none prints no records: it goes with --mqtt or --metrics"));
    const QString lang = parser.value("lang").trimmed().toLower();
    if (lang != "en" && lang != "zh")
        return fail(Usage, QStringLiteral("--lang must be en or zh, not '%1'").arg(lang));
    // The language is set before any list or state text is produced.
    applyInterfaceLanguage(lang == "zh" ? kChinese : kEnglish);
    if (parser.isSet("fleet") || parser.isSet("mqtt") || parser.isSet("metrics") || format == Format::Influx
        || format == Format::None)
        return monitorFleet(parser, *interval, count, format);

    LinkOptions options;
    if (!readLinkOptions(parser, true, false, options, &code))
        return code;

    Link link;
    // Counts every exchange; the counts go to standard error at the end.
    LinkTap tap(&link);
    if (!openLink(link, options))
        return CommunicationFailure;
    ModuleAddress address;
    address.setValue(options.address);
    // The model of the options; the probe of each entry sets the module type.
    ModuleIdentity identity(options.model);
    PollingCycle cycle(&link, &address, identity);
    // A controller of the other model does not pass for one of this model.
    cycle.setRefuseForeignModuleType(true);
    // The maintenance time is shown for the U/E model only.
    Printer printer(format, identity.ueModel());
    printer.header();

    QEventLoop loop;
    int records = 0;
    int good = 0;
    bool stopped = false;
    // Sets `stopped` first, so a poll that is still running returns without printing.
    const auto finish = [&](int status) {
        stopped = true;
        loop.exit(status);
    };
    // What went away, told with the first good poll after it: the port (it is
    // opened again before each poll until it is back) or the connection to a
    // gateway (which the link makes again itself).
    QString lost;
    bool connectionLost = false;
    QObject::connect(&link, &Link::portLost, &loop, [&](const QString &reason) {
        lost = LinkMessages::portWentAway(reason);
        connectionLost = false;
    });
    QObject::connect(&link, &Link::connectionLost, &loop, [&](const QString &reason) {
        lost = reason;
        connectionLost = true;
    });
    const QString where = PollRecordTexts::moduleOnPort(options.address, options.port);
    // Runs on every timer tick. If the previous exchange is still busy, this tick is skipped
    // rather than queued.
    const auto poll = [&] {
        if (stopped || link.busy())
            return;
        // Nobody reads any more: no further poll.
        if (outputClosed())
            return finish(OutputFailure);
        std::optional<PollRecord> rec;
        // A port that went away is opened again here. When that fails, the record is a failed poll
        // stamped with the time the attempt began.
        if (!link.isOpen()) {
            const qint64 started = QDateTime::currentMSecsSinceEpoch();
            const PortStatus status = link.open(options.device);
            if (status.error != PortError::None) {
                rec = PollRecord{};
                rec->time = QDateTime::fromMSecsSinceEpoch(started);
                rec->display = &cycle.display();
                // Gives the reason recorded when the port was lost, or a general "went away" text
                // when none was recorded.
                rec->error = PollRecordTexts::portAway(
                    where, lost.isEmpty() ? LinkMessages::portWentAway(QString()) : lost,
                    describePortError(portName(options), options.device, status));
            }
        }
        QString note;
        if (!rec) {
            PollingCycle::Tick t = cycle.tick();
            // A skipped tick prints nothing and does not count towards --count.
            if (t.kind == PollingCycle::Tick::Skipped)
                return;
            // A poll after a good entry comes at once, so every record holds readings.
            if (t.kind == PollingCycle::Tick::Entered && t.entryOk && !stopped)
                t = cycle.tick();
            // Ctrl-C can come while a tick waits for a reply. The stop handler closes the link,
            // and no record is printed for that tick.
            if (stopped)
                return;
            rec = PollRecord::ofTick(t, cycle.display(), where);
            // When ofTick gives no record, nothing is printed or counted.
            if (!rec)
                return;
            if (rec->ok && !lost.isEmpty()) {
                // Only the first good record after a loss carries the note, because `lost` is
                // cleared here.
                note = connectionLost ? PollRecordTexts::connectionBack(lost) : PollRecordTexts::portBack(lost);
                lost.clear();
            }
        }
        tap.countPoll(rec->ok);
        printer.print(*rec, note);
        // Checked after printing, so the record that failed to reach the output is not counted.
        if (outputFailed())
            return finish(OutputFailure);
        ++records;
        if (rec->ok)
            ++good;
        // The status is Ok if at least one of the records was good, not necessarily all of them.
        if (count > 0 && records >= count)
            finish(good > 0 ? Ok : CommunicationFailure);
    };

    const StopSignals signals([&] {
        stopped = true;
        // Closing the link ends any wait for a reply at once, so Ctrl-C takes effect in the middle
        // of a poll.
        link.close(); // ends a wait for a reply at once
        loop.exit(Ok);
    });
    if (!signals.ok())
        return fail(CommunicationFailure, "cannot set up the Ctrl-C handler");

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    // The interval in whole milliseconds: 0.25 s gives 250.
    timer.setInterval(int(std::lround(*interval * 1000)));
    QObject::connect(&timer, &QTimer::timeout, &loop, poll);
    timer.start();
    // The first poll runs as soon as the loop starts instead of one interval later.
    QTimer::singleShot(0, &loop, poll);
    // The status comes from `finish` or, for Ctrl-C and SIGTERM, is Ok.
    const int status = loop.exec();

    timer.stop();
    out().flush();
    // A reader that has gone ends the monitor without a word.
    if (!outputClosed()) {
        // The exchange statistics go to standard error, labelled with the port.
        err() << tap.statistics().report(options.port);
        err().flush();
    }
    return status;
}

} // namespace qdx::cli
