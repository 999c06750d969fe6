/*
 * Shared groundwork for the qdxctl commands: it parses and checks the options every controller
 * command takes, turns a port name into a device and its line-write rules, opens the link, checks
 * a password's access level, and answers failed register writes with a bounded number of retries.
 * A command calls parseCommand first, then readLinkOptions, which fills the port, device, address,
 * times and writes. A writing command then calls readWriteOptions, and checkWriteTarget before it
 * writes. openLink opens the port last. Each failure is printed through fail() on standard error
 * and handed back as an Exit code in *exitCode, so the command only has to return it. The program
 * folder's settings file is read again at each place that needs it: the port table, the connect
 * time-out and the access check.
 */
#include "cli/cli.h"

#include "core/access/access_messages.h"
#include "core/access/access_store.h"
#include "core/fleet/fleet_file.h"
#include "core/link/link_settings.h"
#include "core/link/module_address.h"
#include "core/link/port_address.h"
#include "core/link/port_table.h"
#include "core/version/build_version.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>

namespace qdx::cli {

void startProgram()
{
    QCoreApplication::setApplicationName("qdxctl");
    QCoreApplication::setApplicationVersion(qdx::buildVersion());
    // A reader that goes away is an output failure the command handles (it
    // stops at once, quietly), not a signal that kills it mid-operation.
    std::signal(SIGPIPE, SIG_IGN);
}

// Standard output is flushed before the error line is written, so output already produced comes
// out ahead of the error when both streams reach the same terminal or file.
int fail(int code, const QString &text)
{
    out().flush();
    err() << "qdxctl: " << text << Qt::endl;
    return code;
}

// Only --address ("1") and --timeout ("5") carry defaults. --port, --model and --connect-timeout
// have none, so readLinkOptions sees them as an empty value or as not set and can call them
// required or fall back to the settings.
void addLinkOptions(QCommandLineParser &parser, bool withModel, bool withRetries, const char *addressHelp)
{
    parser.addOption({"port",
                      "Port: COM1..COM16 (see 'qdxctl ports'), a device path, or a gateway on the network: "
                      "rtu-tcp://HOST:PORT (serial frames over TCP, e.g. ser2net) or modbus-tcp://HOST[:PORT] "
                      "(Modbus TCP, port 502 by default).",
                      "PORT"});
    if (withModel)
        parser.addOption({"model", "Controller model: K (QDX7200K) or UE (QDX7200U/E).", "K|UE"});
    parser.addOption({"address", addressHelp ? addressHelp : "Module address, 1 to 254 (default 1).", "N", "1"});
    parser.addOption({"timeout", "Response time-out in seconds, 1 to 60, decimals allowed (default 5).", "S", "5"});
    parser.addOption({"connect-timeout",
                      "Seconds a connection to a network gateway may take, 0.1 to 60 (default: [link] "
                      "connect-timeout of qdxtool.ini, else 3). The response time-out runs after it.",
                      "S"});
    if (withRetries)
        parser.addOption({"retries", "How often a register write without reply is repeated (default 0).", "N", "0"});
}

// The checks run in a fixed order: port syntax, the COMn range, model, address, times, retries,
// and then the port table's verdict. The first failure prints its message and stops. *exitCode is
// set to Usage before anything else, so every early return carries that code unless a step sets
// its own; a missing device sets CommunicationFailure. Ok is set only at the end.
bool readLinkOptions(const QCommandLineParser &parser, bool withModel, bool withRetries,
                     LinkOptions &options, int *exitCode)
{
    *exitCode = Usage;
    options.port = parser.value("port").trimmed();
    if (options.port.isEmpty()) {
        fail(Usage, "--port is required (COMn, a device path, rtu-tcp://HOST:PORT or modbus-tcp://HOST[:PORT])");
        return false;
    }
    if (QString why; !PortAddress::parse(options.port, &why)) {
        fail(Usage, QStringLiteral("--port %1").arg(why));
        return false;
    }
    // This range check comes on top of PortAddress::parse and ignores case. For example, COM0 and
    // COM17 are refused here by their number, while com4 and COM4 pass.
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch com = comName.match(options.port);
    if (com.hasMatch()) {
        const int n = com.captured(1).toInt();
        if (n < 1 || n > 16) {
            fail(Usage, QStringLiteral("--port %1: the ports are COM1 to COM16 (or give a device path)").arg(options.port));
            return false;
        }
    }
    if (withModel) {
        const QString model = parser.value("model").trimmed().toUpper();
        // The value is upper-cased first, so "k" and "ue" are accepted too. K and QDX7200K give
        // model 0; UE, U/E, U and QDX7200U/E give 1. An absent --model reaches the else branch as
        // an empty string and is reported as required.
        if (model == "K" || model == "QDX7200K") {
            options.model = 0;
        } else if (model == "UE" || model == "U/E" || model == "U" || model == "QDX7200U/E") {
            options.model = 1;
        } else {
            fail(Usage, model.isEmpty() ? QStringLiteral("--model is required (K or UE)")
                                        : QStringLiteral("--model must be K or UE, not '%1'").arg(model));
            return false;
        }
    }
    bool ok = false;
    // toInt fails on "1.5" or "abc", so those get the same message as values outside
    // ModuleAddress's limits. The message quotes the raw option text, not the trimmed text.
    const int address = parser.value("address").trimmed().toInt(&ok);
    if (!ok || address < ModuleAddress::kMin || address > ModuleAddress::kMax) {
        fail(Usage, QStringLiteral("--address must be a whole number from 1 to 254, not '%1'")
                        .arg(parser.value("address")));
        return false;
    }
    options.address = address;
    if (!readLinkTimes(parser, options))
        return false;
    if (withRetries) {
        const int retries = parser.value("retries").trimmed().toInt(&ok);
        if (!ok || retries < 0 || retries > 1000) {
            fail(Usage, QStringLiteral("--retries must be a whole number from 0 to 1000"));
            return false;
        }
        options.retries = retries;
    }
    // A device path opens as it stands; only a COMn needs the table.
    const int number = PortTable::comNumber(options.port);
    // comNumber gives 0 for anything that is not a COMn, and that takes the else branch, where the
    // port string itself is the device.
    if (number) {
        // portTable adds the system devices only when the named table lacks this COMn. It also
        // skips printing the problem that unusable() reports for this port, so that problem is
        // told once, in the message below.
        const PortTable table = portTable(false, number);
        if (const QString why = table.unusable(number); !why.isEmpty()) {
            // Never another device in its place.
            *exitCode = fail(Usage, QStringLiteral("--port %1 cannot be used: %2").arg(options.port.toUpper(), why));
            return false;
        }
        // Both the device and the line-write rules come from the table entry for this COMn;
        // readWriteOptions may later change the writes.
        options.device = table.resolve(options.port);
        options.writes = table.lineWrites(number);
    } else {
        options.device = options.port;
        // What the table says of the device, if it maps it; its problems are
        // told where a COMn is used.
        const SettingsFile settings = ProgramFolder::resolve().settings();
        options.writes = PortTable::named(&settings).lineWritesOf(options.device);
    }
    // An empty device is reported as a missing port with CommunicationFailure rather than Usage.
    // The port is upper-cased in that message.
    if (options.device.isEmpty()) {
        *exitCode = fail(CommunicationFailure,
                         describePortError(options.port.toUpper(), QString(), {PortError::Missing, {}}));
        return false;
    }
    *exitCode = Ok;
    return true;
}

void addWriteOptions(QCommandLineParser &parser)
{
    parser.addOption({"writes",
                      "Where the writes go: broadcast (slave 0, which every controller on the line takes, as the "
                      "controllers expect) or module (the module address alone, echoed from there). Default: the "
                      "port's COMn.writes in [ports] of qdxtool.ini, else broadcast.",
                      "broadcast|module"});
    parser.addOption({"fleet",
                      "A fleet or site file: the modules it lists on the same port share the line (a write to "
                      "slave 0 is then refused), and its writes key says where writes go.",
                      "FILE"});
}

// --fleet is applied before --writes. An explicit --writes therefore overrides the file's writes
// key, which in turn overrides the target the port table gave in readLinkOptions. This needs
// options.port and options.device to be filled already.
bool readWriteOptions(const QCommandLineParser &parser, LinkOptions &options, int *exitCode)
{
    *exitCode = Usage;
    if (parser.isSet("fleet")) {
        const QString path = parser.value("fleet");
        QStringList problems;
        const auto sets = FleetFile::read(path, &problems);
        if (!sets) {
            for (const QString &problem : problems)
                err() << "qdxctl: " << problem << Qt::endl;
            fail(Usage, QStringLiteral("--fleet: the file cannot be used; nothing written"));
            return false;
        }
        // The port as the file may name it: its COMn or its device.
        LineWrites fromFile = FleetFile::lineWrites(*sets, options.port, path);
        // The file's modules are looked up first by the port as typed and then by the resolved
        // device, so a file that names the device still matches a COMn that resolves to it.
        if (fromFile.modules.isEmpty())
            fromFile = FleetFile::lineWrites(*sets, options.device, path);
        options.writes.addModules(fromFile.modules, path);
        // Each set for this port that gives writes replaces the target in turn, so the last such
        // set in the file decides.
        for (const FleetSet &set : *sets)
            if (set.writesGiven && (FleetFile::portIdentity(set.port) == FleetFile::portIdentity(options.port)
                                    || FleetFile::portIdentity(set.port) == FleetFile::portIdentity(options.device)))
                options.writes.target = set.writes;
    }
    if (parser.isSet("writes")) {
        const auto target = LineWrites::parseTarget(parser.value("writes"));
        if (!target) {
            fail(Usage, QStringLiteral("--writes must be broadcast or module, not '%1'").arg(parser.value("writes")));
            return false;
        }
        options.writes.target = *target;
    }
    *exitCode = Ok;
    return true;
}

// A refusal stops the write with Usage. The broadcast case is only a warning: the command goes on,
// and module 1 never triggers it.
bool checkWriteTarget(const LinkOptions &options, int module, int *exitCode)
{
    if (options.writes.refuses(module)) {
        *exitCode = fail(Usage, options.writes.refusal(portName(options), module)
                                    + QStringLiteral(" (--writes module, or COMn.writes=module in [ports])"));
        return false;
    }
    if (options.writes.target == LineWrites::Target::Broadcast && module != 1)
        err() << "qdxctl: warning: " << LineWrites::broadcastWarning(portName(options), module) << Qt::endl;
    *exitCode = Ok;
    return true;
}

// A given --connect-timeout is parsed by the same LinkSettings rule as the file's value. Without
// the option, the value comes from qdxtool.ini through settingsConnectTimeout, which may print its
// own problems.
bool readLinkTimes(const QCommandLineParser &parser, LinkOptions &options)
{
    bool ok = false;
    const double timeout = parser.value("timeout").trimmed().toDouble(&ok);
    if (!ok || timeout < Link::kMinTimeoutSeconds || timeout > Link::kMaxTimeoutSeconds) {
        fail(Usage, QStringLiteral("--timeout must be a number of seconds from 1 to 60, not '%1'")
                        .arg(parser.value("timeout")));
        return false;
    }
    options.timeout = timeout;
    if (parser.isSet("connect-timeout")) {
        const auto seconds = LinkSettings::connectTimeout(parser.value("connect-timeout"));
        if (!seconds) {
            fail(Usage, QStringLiteral("--connect-timeout must be a number of seconds from 0.1 to 60, not '%1'")
                            .arg(parser.value("connect-timeout")));
            return false;
        }
        options.connectTimeout = *seconds;
    } else {
        options.connectTimeout = settingsConnectTimeout();
    }
    return true;
}

PortTable portTable(bool withSystem, int needed)
{
    const SettingsFile settings = ProgramFolder::resolve().settings();
    PortTable table = PortTable::named(&settings);
    for (const QString &problem : table.problems()) {
        // The port the command needs is refused with this reason: once is enough.
        if (needed && problem == table.unusable(needed))
            continue;
        err() << "qdxctl: " << problem << Qt::endl;
    }
    // System devices are added when the caller asks for them, or when the needed COMn is missing
    // from the named table, so a COMn the settings do not name may still be found among them.
    if (withSystem || (needed && !table.has(needed)))
        table.addSystemDevices();
    return table;
}

double settingsConnectTimeout()
{
    const SettingsFile settings = ProgramFolder::resolve().settings();
    const LinkSettings link = LinkSettings::read(&settings);
    for (const QString &problem : link.problems)
        err() << "qdxctl: " << problem << Qt::endl;
    return link.connectTimeoutSeconds;
}

// Only a "COM" prefix is tested, not the full COMn pattern. Device paths and network addresses are
// named by their device.
QString portName(const LinkOptions &options)
{
    return options.port.startsWith("COM", Qt::CaseInsensitive) ? options.port.toUpper() : options.device;
}

bool openLink(Link &link, const LinkOptions &options)
{
    link.setPortName(portName(options));
    link.setLineWrites(options.writes);
    link.setTimeoutSeconds(options.timeout);
    link.setConnectTimeoutSeconds(options.connectTimeout);
    const PortStatus status = link.open(options.device);
    if (status.error == PortError::None)
        return true;
    fail(CommunicationFailure, describePortError(portName(options), options.device, status));
    return false;
}

QString exchangeFailure(const Link &link, const LinkOptions &options, int address)
{
    return QStringLiteral("module %1 on %2: %3").arg(address).arg(options.port, link.lastFailure());
}

// Every issue the store reports is printed. Only a SettingsUnreadable issue fills
// *superuserRefusal, and when there are several, the last one is kept.
int accessLevel(const QString &password, QString *superuserRefusal)
{
    const AccessStore store(ProgramFolder::resolve());
    const AccessResult result = store.checkAccess(password);
    for (const AccessIssue &issue : result.issues) {
        err() << "qdxctl: " << AccessMessages::issue(issue).text.simplified() << Qt::endl;
        if (superuserRefusal && issue.kind == AccessIssueKind::SettingsUnreadable)
            *superuserRefusal = QStringLiteral("%1: %2").arg(issue.path, issue.detail);
    }
    return result.level;
}

// The lambda connected in setLink captures this; disconnecting keeps the link from calling into a
// destroyed presenter.
CliPresenter::~CliPresenter()
{
    QObject::disconnect(m_succeeded);
}

// Any earlier connection is dropped first, so only one link refills the allowance at a time. A
// null link just leaves the presenter disconnected.
void CliPresenter::setLink(const Link *link)
{
    QObject::disconnect(m_succeeded);
    m_link = link;
    if (link)
        m_succeeded = QObject::connect(link, &Link::transactionFinished, [this](bool ok) {
            if (ok)
                m_left = m_retries;
        });
}

MsgAnswer CliPresenter::show(const Message &message)
{
    // The command reports how its operation ended; here only the retries are told.
    if (message.buttons != MsgButtons::RetryCancel)
        return MsgAnswer::Ok;
    // When m_left is 0, because retries is 0 or the allowance is used up, the answer is Cancel and
    // nothing is printed here.
    if (m_left > 0) {
        --m_left;
        err() << "qdxctl: " << message.text.simplified() << " (" << message.title << ")";
        if (m_link && !m_link->lastFailure().isEmpty())
            err() << ": " << m_link->lastFailure();
        err() << ", retrying" << Qt::endl;
        return MsgAnswer::Retry;
    }
    return MsgAnswer::Cancel;
}

bool parseCommand(QCommandLineParser &parser, const QStringList &arguments, int *exitCode)
{
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    parser.addOption(help);
    if (!parser.parse(arguments)) {
        *exitCode = fail(Usage, parser.errorText() + " (see --help)");
        return false;
    }
    // A second value of an option would silently replace the first.
    const QStringList names = parser.optionNames();
    // optionNames lists an option once for each time it is given, so "--port A --port B" yields
    // "port" twice. Searching from i + 1 finds a later copy, and any index found is positive.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.indexOf(names[i], i + 1) > 0) {
            // A one-letter name is shown with one dash (-h), a longer one with two.
            const QString option = (names[i].size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + names[i];
            *exitCode = fail(Usage, QStringLiteral("%1 is given more than once; give it once (see --help)").arg(option));
            return false;
        }
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        const int eol = int(text.indexOf(QLatin1Char('\n')));
        // Qt's first help line is replaced by "Usage: <program as invoked> [options]". Returning
        // false with Ok makes the command end with status 0 after printing the help.
        text.replace(0, eol, QStringLiteral("Usage: %1 [options]").arg(arguments.value(0)));
        out() << text;
        out().flush();
        *exitCode = Ok;
        return false;
    }
    return true;
}

} // namespace qdx::cli
