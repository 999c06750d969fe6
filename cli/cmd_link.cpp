// qdxctl ports, probe and registers.
#include "cli/cli.h"

#include "core/config/module_type.h"
#include "core/link/frame.h"
#include "core/link/link_settings.h"
#include "core/link/network_port_check.h"
#include "core/link/port_address.h"
#include "core/link/port_table.h"

#include <cmath>

namespace qdx::cli {

// Returns Usage for stray arguments or a bad timeout, otherwise Ok, even when no port is found. A
// gateway is only connected to and released; a local device's state comes from testOpen. The
// status printed after "->" is portStateText's and the reason in parentheses is
// describePortError's.
int cmdPorts(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Lists the serial ports as the tool names them, COM1 to COM16, with the device\n"
        "each one maps to and its state: free, busy (held by another program), no\n"
        "permission, missing. Ports come from QDXTOOL_PORTS (COM1=/dev/pts/7;COM3=/dev/ttyUSB1),\n"
        "the [ports] group of qdxtool.ini, then the system's serial devices by name;\n"
        "a port named in the first two is always listed. A port mapped to a gateway\n"
        "(COM2=rtu-tcp://HOST:PORT, COM3=modbus-tcp://HOST[:PORT]) is tried with a\n"
        "connection that is closed at once: reachable, refused, unreachable.");
    parser.addOption({"all", "Also list the system's devices that cannot be used."});
    parser.addOption({"connect-timeout",
                      "Seconds a gateway may take to accept the connection, 0.1 to 60 (default: [link] "
                      "connect-timeout of qdxtool.ini, else 3).",
                      "S"});
    int code = Ok;
    // When parseCommand returns false, the status it left in `code` is the command's result.
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "ports takes no arguments");
    double connectTimeout = 0;
    // An explicit --connect-timeout wins over the settings value. LinkSettings::connectTimeout
    // gives no value for text it rejects, which becomes a usage error that quotes the text.
    if (parser.isSet("connect-timeout")) {
        const auto seconds = LinkSettings::connectTimeout(parser.value("connect-timeout"));
        if (!seconds)
            return fail(Usage, QStringLiteral("--connect-timeout must be a number of seconds from 0.1 to 60, not '%1'")
                                   .arg(parser.value("connect-timeout")));
        connectTimeout = *seconds;
    } else {
        connectTimeout = settingsConnectTimeout();
    }
    const PortTable table = portTable(true);
    // The gateways are tried all at once.
    const QMap<QString, PortStatus> network
        = checkNetworkPorts(table.devices().values(), int(std::lround(connectTimeout * 1000)));
    int listed = 0;
    // Each COM number from kFirst to kLast is printed at most once. An entry that cannot be used
    // is printed with its reason before any check of whether the table has a device for it.
    for (int n = PortTable::kFirst; n <= PortTable::kLast; ++n) {
        if (const QString why = table.unusable(n); !why.isEmpty()) {
            // Named, but not so that it can be used: listed with the reason.
            out() << PortTable::entryText(n).leftJustified(6) << " -> " << table.unusableEntry(n)
                  << "  cannot be used (" << why << ")" << Qt::endl;
            ++listed;
            continue;
        }
        if (!table.has(n))
            continue;
        const QString device = table.device(n);
        const bool isNetwork = PortAddress::isNetworkName(device);
        // A gateway the check left out of the map reads as NotChecked. A local device is opened on
        // the spot by testOpen.
        const PortStatus status = isNetwork ? network.value(device, PortStatus(PortError::NotChecked)) : testOpen(device);
        // A busy port exists and can be used once its holder lets go, so it counts as usable.
        const bool usable = status.error == PortError::None || status.error == PortError::Busy;
        // A port that cannot be used is shown only if it was named in QDXTOOL_PORTS or
        // qdxtool.ini, or with --all.
        if (!usable && !table.isNamed(n) && !parser.isSet("all"))
            continue;
        out() << PortTable::entryText(n).leftJustified(6) << " -> " << device << "  "
              << portStateText(device, status);
        if (!usable)
            out() << " (" << describePortError(PortTable::entryText(n), device, status) << ")";
        out() << Qt::endl;
        ++listed;
    }
    // `listed` counts both kinds of lines, so this hint appears only when nothing at all was
    // printed.
    if (listed == 0)
        out() << "no serial ports found; name one with QDXTOOL_PORTS=COM1=/dev/..." << Qt::endl;
    return Ok;
}

// Runs one exchange. It returns CommunicationFailure when the link cannot be opened or the
// exchange fails, ModelMismatch when the code does not belong to --model, and Ok after printing
// the module type.
int cmdProbe(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Asks the controller for its module type (register 151) and prints\n"
        "\"AMF Module\" or \"Auto Start Module\" with the code and what it means.\n"
        "A code that controllers of the --model never report (of the other model,\n"
        "or of none) is no answer for that model: exit status 4.");
    addLinkOptions(parser, true, false);
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    LinkOptions options;
    if (!readLinkOptions(parser, true, false, options, &code))
        return code;
    Link link;
    if (!openLink(link, options))
        return CommunicationFailure;
    if (link.TypeCom_Normal(quint8(options.address)) != kSuccess)
        return fail(CommunicationFailure, exchangeFailure(link, options, options.address));
    // The code is read from the link only after a successful exchange, so it belongs to this
    // reply.
    const quint8 typeCode = link.lastModuleTypeCode();
    // isCodeOf checks the code against the chosen model. foreignCode puts into words a code of the
    // other model or of none.
    if (!ModuleType::isCodeOf(typeCode, options.model))
        return fail(ModelMismatch, QStringLiteral("module %1 on %2 reports %3")
                                       .arg(QString::number(options.address), portName(options),
                                            ModuleType::foreignCode(typeCode, options.model)));
    out() << ModuleType::ofProbe(typeCode, options.model).text() << " (module type code " << typeCode << ")"
          << Qt::endl;
    return Ok;
}

// Validates every option before the link is opened, so a usage error never touches the port. It
// then makes one read exchange and prints the reply.
int cmdRegisters(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads registers (function 3) or status bits (function 1) and prints them,\n"
        "one per line: register, decimal, hex (bits: number and 0/1).");
    addLinkOptions(parser, false, false);
    parser.addOption({"start", "First register or bit, 0 to 32767.", "R"});
    parser.addOption({"count", "Number of registers (1 to 125) or bits (1 to 2000).", "N"});
    parser.addOption({"function", "3 (holding registers, default) or 1 (status bits).", "3|1", "3"});
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    LinkOptions options;
    if (!readLinkOptions(parser, false, false, options, &code))
        return code;
    bool ok = false;
    // --function has the default "3", so without the option holding registers are read.
    const int function = parser.value("function").toInt(&ok);
    if (!ok || (function != 1 && function != 3))
        return fail(Usage, "--function must be 3 or 1");
    if (!parser.isSet("start") || !parser.isSet("count"))
        return fail(Usage, "--start and --count are required");
    const int start = parser.value("start").toInt(&ok);
    if (!ok || start < 0 || start > 32767)
        return fail(Usage, "--start must be a whole number from 0 to 32767");
    // The count limit depends on the function: at most 125 registers or 2000 bits in one read.
    const int maxCount = function == 3 ? 125 : 2000;
    const int count = parser.value("count").toInt(&ok);
    if (!ok || count < 1 || count > maxCount)
        return fail(Usage, QStringLiteral("--count must be a whole number from 1 to %1").arg(maxCount));

    Link link;
    if (!openLink(link, options))
        return CommunicationFailure;
    // The expected reply length comes from the count and the function, and it is handed to Read as
    // a byte.
    const int replyLength = function == 3 ? registerReplyLength(count) : bitReplyLength(count);
    // The start goes through qint16. The check above keeps it within 0 to 32767, which fits
    // without turning negative.
    if (link.Read(quint8(options.address), quint8(function), qint16(start), count, quint8(replyLength)) != kSuccess)
        return fail(CommunicationFailure, exchangeFailure(link, options, options.address));
    const QByteArray &reply = link.buffer();
    // Each line is numbered from `start`. A register 255 prints as "  255  0x00FF": arg pads the
    // hex "ff" to four digits with zeros and toUpper makes it "00FF".
    for (int i = 0; i < count; ++i) {
        if (function == 3) {
            const quint16 v = replyRegister(reply, i);
            out() << QString::number(start + i).rightJustified(5) << "  " << QString::number(v).rightJustified(5)
                  << "  0x" << QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper() << '\n';
        } else {
            out() << QString::number(start + i).rightJustified(5) << "  " << (replyBit(reply, i) ? 1 : 0) << '\n';
        }
    }
    // The lines end in '\n' and not Qt::endl, so one flush at the end pushes them all out.
    out().flush();
    return Ok;
}

} // namespace qdx::cli
