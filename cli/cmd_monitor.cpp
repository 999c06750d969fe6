// qdxctl monitor: the supervision page's polling cycle without a window.
#include "cli/cli.h"

#include "core/config/module_identity.h"
#include "core/i18n/language.h"
#include "core/link/link_messages.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "core/traffic/link_tap.h"
#include "core/trends/poll_record.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace qdx::cli {

namespace {

enum class Format { Text, Csv, Json };

class Printer
{
public:
    Printer(Format format, bool maintenance)
        : m_format(format)
        , m_maintenance(maintenance)
        , m_csv(maintenance)
    {}

    void header()
    {
        if (m_format == Format::Csv)
            out() << m_csv.header() << Qt::endl;
    }

    // `note` tells what happened besides a good poll: the port that went away
    // is back.
    void print(const PollRecord &r, const QString &note)
    {
        switch (m_format) {
        case Format::Text: printText(r, note); break;
        case Format::Csv: printCsv(r, note); break;
        case Format::Json: printJson(r, note); break;
        }
    }

private:
    void printText(const PollRecord &r, const QString &note)
    {
        out() << recordTimeText(r.time) << "  "
              << (r.ok ? QStringLiteral("ok") + (note.isEmpty() ? QString() : QStringLiteral("; ") + note)
                       : QStringLiteral("failed: ") + r.error)
              << '\n';
        const SupervisionDisplay &d = *r.display;
        const auto line = [](const QString &caption, const QString &value) {
            out() << "  " << padded(caption, 28) << ' ' << value << '\n';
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
                line(SupervisionTexts::listTitle(l), entries.isEmpty() ? QStringLiteral("-") : entries.join(QStringLiteral(", ")));
            }
        }
        out().flush();
    }

    // A good poll's note stands in its error column.
    void printCsv(const PollRecord &r, const QString &note)
    {
        if (!r.ok || note.isEmpty()) {
            out() << m_csv.row(r) << Qt::endl;
            return;
        }
        PollRecord noted = r;
        noted.error = note;
        out() << m_csv.row(noted) << Qt::endl;
    }

    void printJson(const PollRecord &r, const QString &note)
    {
        QJsonObject o;
        o.insert(QStringLiteral("time"), recordTimeText(r.time));
        o.insert(QStringLiteral("ok"), r.ok);
        if (!r.ok)
            o.insert(QStringLiteral("error"), r.error);
        else if (!note.isEmpty())
            o.insert(QStringLiteral("note"), note);
        const SupervisionDisplay &d = *r.display;
        if (r.haveReadings) {
            const LiveBlock &b = *d.live();
            QJsonObject readings;
            for (const LiveReading &reading : liveReadings()) {
                QJsonObject v;
                if (reading.splitCounter)
                    v.insert(QStringLiteral("value"), double(b.splitCounter(reading.reg)));
                else
                    v.insert(QStringLiteral("value"), b.reg(reading.reg) / std::pow(10.0, reading.decimals));
                v.insert(QStringLiteral("text"), readingText(b, reading));
                v.insert(QStringLiteral("unit"), QString::fromUtf8(reading.unit));
                readings.insert(QLatin1String(reading.key), v);
            }
            o.insert(QStringLiteral("readings"), readings);
            o.insert(QStringLiteral("run_time"), runTimeText(b));
            if (m_maintenance)
                o.insert(QStringLiteral("maintenance_time"), maintenanceText(b));
            o.insert(QStringLiteral("state"), d.text(SupervisionDisplay::StateDelay));
        }
        if (r.haveStatus) {
            for (StatusList l : recordLists())
                o.insert(QLatin1String(recordListKey(l)), QJsonArray::fromStringList(d.lists().list(l)));
        }
        out() << QJsonDocument(o).toJson(QJsonDocument::Compact) << Qt::endl;
    }

    Format m_format;
    bool m_maintenance;
    PollCsv m_csv;
};

// Ctrl-C and SIGTERM end the monitor between (or in the middle of) polls: the
// handler only writes a byte that the event loop picks up.
int g_signalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

std::optional<double> positiveNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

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
        "written ends it with status 7; a reader that goes away, quietly.");
    addLinkOptions(parser, true, false);
    parser.addOption({"interval", "Seconds between polls, 0.2 to 3600 (default 1).", "S", "1"});
    parser.addOption({"count", "Stop after N records (default: run until Ctrl-C).", "N", "0"});
    parser.addOption({"format", "text (default), csv (with a header line) or json (one object per line).",
                      "text|csv|json", "text"});
    parser.addOption({"lang", "Language of the lists and the running state: en or zh (default en).", "en|zh", "en"});
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "monitor takes no arguments");
    LinkOptions options;
    if (!readLinkOptions(parser, true, false, options, &code))
        return code;
    const auto interval = positiveNumber(parser.value("interval"));
    if (!interval || *interval < 0.2 || *interval > 3600)
        return fail(Usage, QStringLiteral("--interval must be a number of seconds from 0.2 to 3600, not '%1'")
                               .arg(parser.value("interval")));
    bool ok = false;
    const int count = parser.value("count").trimmed().toInt(&ok);
    if (!ok || count < 0)
        return fail(Usage, QStringLiteral("--count must be a whole number from 0 up, not '%1'").arg(parser.value("count")));
    const QString formatName = parser.value("format").trimmed().toLower();
    Format format = Format::Text;
    if (formatName == "csv")
        format = Format::Csv;
    else if (formatName == "json")
        format = Format::Json;
    else if (formatName != "text")
        return fail(Usage, QStringLiteral("--format must be text, csv or json, not '%1'").arg(formatName));
    const QString lang = parser.value("lang").trimmed().toLower();
    if (lang != "en" && lang != "zh")
        return fail(Usage, QStringLiteral("--lang must be en or zh, not '%1'").arg(lang));
    applyInterfaceLanguage(lang == "zh" ? kChinese : kEnglish);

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
    // The maintenance time is shown for the U/E model only.
    Printer printer(format, identity.ueModel());
    printer.header();

    QEventLoop loop;
    int records = 0;
    int good = 0;
    bool stopped = false;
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
    const auto poll = [&] {
        if (stopped || link.busy())
            return;
        // Nobody reads any more: no further poll.
        if (outputClosed())
            return finish(OutputFailure);
        std::optional<PollRecord> rec;
        if (!link.isOpen()) {
            const qint64 started = QDateTime::currentMSecsSinceEpoch();
            const PortStatus status = link.open(options.device);
            if (status.error != PortError::None) {
                rec = PollRecord{};
                rec->time = QDateTime::fromMSecsSinceEpoch(started);
                rec->display = &cycle.display();
                rec->error = PollRecordTexts::portAway(
                    where, lost.isEmpty() ? LinkMessages::portWentAway(QString()) : lost,
                    describePortError(portName(options), options.device, status));
            }
        }
        QString note;
        if (!rec) {
            PollingCycle::Tick t = cycle.tick();
            if (t.kind == PollingCycle::Tick::Skipped)
                return;
            // A poll after a good entry comes at once, so every record holds readings.
            if (t.kind == PollingCycle::Tick::Entered && t.entryOk && !stopped)
                t = cycle.tick();
            if (stopped)
                return;
            rec = PollRecord::ofTick(t, cycle.display(), where);
            if (!rec)
                return;
            if (rec->ok && !lost.isEmpty()) {
                note = connectionLost ? PollRecordTexts::connectionBack(lost) : PollRecordTexts::portBack(lost);
                lost.clear();
            }
        }
        tap.countPoll(rec->ok);
        printer.print(*rec, note);
        if (outputFailed())
            return finish(OutputFailure);
        ++records;
        if (rec->ok)
            ++good;
        if (count > 0 && records >= count)
            finish(good > 0 ? Ok : CommunicationFailure);
    };

    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(CommunicationFailure, "cannot set up the Ctrl-C handler");
    QSocketNotifier stopNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &loop, [&] {
        char buf[16];
        while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
        }
        stopped = true;
        link.close(); // ends a wait for a reply at once
        loop.exit(Ok);
    });
    const auto previousInt = std::signal(SIGINT, onStopSignal);
    const auto previousTerm = std::signal(SIGTERM, onStopSignal);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(int(std::lround(*interval * 1000)));
    QObject::connect(&timer, &QTimer::timeout, &loop, poll);
    timer.start();
    QTimer::singleShot(0, &loop, poll);
    const int status = loop.exec();

    timer.stop();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
    out().flush();
    // A reader that has gone ends the monitor without a word.
    if (!outputClosed()) {
        err() << tap.statistics().report(options.port);
        err().flush();
    }
    return status;
}

} // namespace qdx::cli
