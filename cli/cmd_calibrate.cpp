// qdxctl calibrate and coefficients: the Adjust page's calibration on the
// command line, for benches where a script reads the reference meter.
#include "cli/cli.h"

#include "core/calibration/calibration_cycle.h"
#include "core/config/module_type.h"
#include "core/config/number_text.h"
#include "core/link/frame.h"

namespace qdx::cli {

namespace {

// accessLevel must return exactly this value for calibration to go ahead.
constexpr int kCalibrationLevel = 5;

// Any model other than 1 is named as the K.
QString modelName(int model)
{
    return model == 1 ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K");
}

QString channelKeys()
{
    QStringList keys;
    for (const CalibrationChannel &c : Calibration::channels())
        keys << QString::fromLatin1(c.key);
    return keys.join(QStringLiteral(", "));
}

// One line per channel: its key and the unit its true value is typed in.
QString channelUnits()
{
    // Keys are padded to 13 columns so the unit words line up in the help text.
    QString lines;
    for (const CalibrationChannel &c : Calibration::channels())
        lines += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(c.key).leftJustified(13), Calibration::entryUnitWords(c.index));
    return lines;
}

QString groupKeys()
{
    QStringList keys;
    // Groups are numbered from 0 to kGroups - 1; these keys are what --group and --default accept.
    for (int g = 0; g < Calibration::kGroups; ++g)
        keys << QString::fromLatin1(Calibration::group(g).key);
    return keys.join(QStringLiteral(", "));
}

// Opens the port and checks that the controller is of the model named by
// --model (its module type code, register 151, is model x 10 + type). Returns Ok
// or the exit status, having said why.
int openAndCheckModel(Link &link, const LinkOptions &options)
{
    // Each failure returns before any coefficient is written, which is why the messages say
    // "nothing written".
    if (!openLink(link, options))
        return CommunicationFailure;
    if (link.TypeCom_Normal(quint8(options.address)) != kSuccess)
        return fail(CommunicationFailure, QStringLiteral("%1 (the probe, register 151); nothing written")
                                              .arg(exchangeFailure(link, options, options.address)));
    // The type code is only read after the probe succeeded; belongsToModel then compares it with
    // the model index from --model.
    const quint8 code = link.lastModuleTypeCode();
    if (!ModuleType::belongsToModel(code, options.model))
        return fail(ModelMismatch, QStringLiteral("module %1 on %2 reports module type code %3, not a controller of "
                                                  "the %4; nothing written")
                                       .arg(options.address)
                                       .arg(options.port)
                                       .arg(int(code))
                                       .arg(modelName(options.model)));
    return Ok;
}

// Why a channel's coefficient was not written.
QString refusal(const ChannelReport &r, const QString &entry, bool zeroTestForOffset)
{
    // This only decides which window the OutsideMargin message quotes: -199..199 for offset
    // channels, 701..1299 for gains.
    const bool offset = Calibration::channel(r.channel).kind == CalibrationKind::Offset;
    switch (r.outcome) {
    case CoefficientOutcome::Accepted:
        return {};
    case CoefficientOutcome::ZeroMeasured:
        return QStringLiteral("refused: the channel measures 0, there is nothing to scale");
    case CoefficientOutcome::OutsideMargin: {
        QString why = QStringLiteral("refused: %1 lies outside %2, the error is too big")
                          .arg(r.value)
                          .arg(offset ? QStringLiteral("-199..199") : QStringLiteral("701..1299"));
        // When tenfoldEntry offers an alternative entry, it is suggested together with the
        // channel's unit words.
        if (const auto tenfold = tenfoldEntry(r.channel, r.measured, r.old, entry, zeroTestForOffset))
            why += QStringLiteral("; did you mean %1 (%2)?").arg(*tenfold, Calibration::entryUnitWords(r.channel));
        return why;
    }
    case CoefficientOutcome::NotANumber:
        return QStringLiteral("refused: the true value '%1' is not a number").arg(entry);
    case CoefficientOutcome::TooLarge:
        return QStringLiteral("refused: the true value '%1' is too large").arg(entry);
    }
    return {};
}

// Fixed column widths (12, 8, 5, 5), with two blanks between columns. trimmed() drops the trailing
// blanks left when the result text is short.
QString row(const QString &channel, const QString &measured, const QString &old, const QString &fresh,
            const QString &result)
{
    return QStringLiteral("%1  %2  %3  %4  %5")
        .arg(channel.leftJustified(12))
        .arg(measured.rightJustified(8))
        .arg(old.rightJustified(5))
        .arg(fresh.rightJustified(5))
        .arg(result)
        .trimmed();
}

// The command the options name, with the entries it uses; nothing (with the
// exit status set) when they name none or more than one.
struct Choice
{
    // kNone stays only if readChoice returns nothing; every returned choice sets a command.
    quint8 command = AdjustCommand::kNone;
    QList<std::pair<int, QString>> entries; // channel, true value
};

std::optional<Choice> readChoice(const QCommandLineParser &parser, int *exitCode)
{
    // Exactly one of the three must be set. For example, --channel together with --group counts 2
    // and is refused.
    const int named = int(parser.isSet("channel")) + int(parser.isSet("group")) + int(parser.isSet("default"));
    if (named != 1) {
        *exitCode = fail(Usage, "name exactly one of --channel, --group and --default");
        return std::nullopt;
    }
    Choice choice;
    // --default needs no true values, so its entries list stays empty.
    if (parser.isSet("default")) {
        if (parser.isSet("true")) {
            *exitCode = fail(Usage, "--default writes the neutral values and takes no --true");
            return std::nullopt;
        }
        const auto g = Calibration::groupByKey(parser.value("default").trimmed());
        if (!g) {
            *exitCode = fail(Usage, QStringLiteral("--default takes a group: %1").arg(groupKeys()));
            return std::nullopt;
        }
        choice.command = AdjustCommand::neutral(*g);
        return choice;
    }
    if (!parser.isSet("true")) {
        *exitCode = fail(Usage, "--true is required: the value the reference meter shows");
        return std::nullopt;
    }
    if (parser.isSet("channel")) {
        const auto k = Calibration::channelByKey(parser.value("channel").trimmed());
        if (!k) {
            *exitCode = fail(Usage, QStringLiteral("--channel takes one of: %1").arg(channelKeys()));
            return std::nullopt;
        }
        choice.command = AdjustCommand::setChannel(*k);
        choice.entries << std::pair{*k, parser.value("true")};
        return choice;
    }
    const auto g = Calibration::groupByKey(parser.value("group").trimmed());
    if (!g) {
        *exitCode = fail(Usage, QStringLiteral("--group takes one of: %1").arg(groupKeys()));
        return std::nullopt;
    }
    const CalibrationGroup &group = Calibration::group(*g);
    // Values are split on commas and counted against group.size(). For a group of three,
    // "230,231,229" gives three entries; the i-th value goes to channel group.first + i.
    const QStringList values = parser.value("true").split(QLatin1Char(','));
    if (values.size() != group.size()) {
        QStringList names;
        for (int k = group.first; k <= group.last; ++k)
            names << QString::fromLatin1(Calibration::channel(k).key);
        *exitCode = fail(Usage, QStringLiteral("--group %1 takes %2 true values, in the order %3")
                                    .arg(QString::fromLatin1(group.key))
                                    .arg(group.size())
                                    .arg(names.join(QLatin1Char(','))));
        return std::nullopt;
    }
    choice.command = AdjustCommand::setAll(*g);
    for (int i = 0; i < values.size(); ++i)
        choice.entries << std::pair{group.first + i, values[i]};
    return choice;
}

} // namespace

// Every check that needs no controller runs before the port is opened: the choice, the link and
// write options, the write target and the password. A usage or access error therefore never
// touches the line.
int cmdCalibrate(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Calibrates measuring channels as the Adjust page does: reads the live values\n"
        "and the coefficients, computes each new coefficient from the old one, the true\n"
        "value and the measured value, writes those within their window and closes\n"
        "with register 154 := 0. True values are in the page's units: volts and\n"
        "amperes for mains, gens and load; tenths for the engine channels (3000 for a\n"
        "shown 300.0, 276 for 27.6 V).\n"
        "\n"
        "Channels: " + channelKeys() + ".\n"
        "Groups: " + groupKeys() + ".\n"
        "\n"
        "The unit of each channel's true value:\n" + channelUnits() +
        "\n"
        "Prints one line per channel: measured value, old and new coefficient, and\n"
        "whether it was written or why it was refused. Needs the level 5 password.\n"
        "Exit status 6 when a channel was refused.");
    addLinkOptions(parser, true, false);
    addWriteOptions(parser);
    parser.addOption({"channel", "Calibrate one channel.", "NAME"});
    parser.addOption({"group", "Calibrate every channel of a group (\"Set All\").", "NAME"});
    parser.addOption({"true", "The true value; for --group one per channel, separated by commas.", "VALUE"});
    parser.addOption({"default", "Write the neutral coefficients of a group (\"Default\").", "GROUP"});
    parser.addOption({"password-stdin",
                      "Read the level 5 password from the first line of standard input (otherwise it is "
                      "asked for on the terminal, without echo)."});
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "calibrate takes no arguments");
    const std::optional<Choice> choice = readChoice(parser, &code);
    if (!choice)
        return code;
    LinkOptions options;
    if (!readLinkOptions(parser, true, false, options, &code) || !readWriteOptions(parser, options, &code)
        || !checkWriteTarget(options, options.address, &code))
        return code;
    const std::optional<QString> password =
        readPassword(parser.isSet("password-stdin"), &code, "Level 5 password: ");
    if (!password)
        return code;
    QString superuserRefused;
    if (accessLevel(*password, &superuserRefused) != kCalibrationLevel)
        return fail(AccessDenied, superuserRefused.isEmpty() ? QStringLiteral("access denied: calibration needs the level 5 password")
                                                    : QStringLiteral("access denied: the superuser passwords are "
                                                                     "refused (%1)")
                                                          .arg(superuserRefused));

    Link link;
    // With an allowance of 0, every failed write is answered with Cancel at once.
    CliPresenter presenter(0);
    link.setPresenter(&presenter);
    code = openAndCheckModel(link, options);
    if (code != Ok)
        return code;
    // The address is taken from options through the lambda each time it is needed; options
    // outlives the cycle.
    CalibrationCycle cycle(link, presenter, [&options] { return options.address; });
    for (const auto &[k, entry] : choice->entries)
        // The window reads a field's leading number ("220 V" is 220); a true
        // value given here is a number and nothing else, so that a mistyped
        // "240abc" is refused as "abc" is, and nothing is written for it.
        cycle.setEntry(k, wholeNumber(entry) ? entry : QString());
    // The entries are set first, then the command; a single tick() then carries the whole
    // exchange.
    cycle.setAdjustCmd(choice->command);
    const CalibrationTick tick = cycle.tick();
    // A Refused tick is reported as a usage error with the cycle's own text.
    if (tick.result == CalibrationTick::Result::Refused)
        return fail(Usage, tick.failure);
    // Any other result except Carried is a failed read. The result says whether it was the
    // coefficient read or the live-value read.
    if (tick.result != CalibrationTick::Result::Carried)
        return fail(CommunicationFailure,
                    QStringLiteral("module %1 on %2: %3 (the %4 read); nothing written")
                        .arg(options.address)
                        .arg(options.port, tick.failure,
                             tick.result == CalibrationTick::Result::CoefficientReadFailed
                                 ? QStringLiteral("coefficient")
                                 : QStringLiteral("live value")));

    // Only "Set All" tests the offset channels for 0, here as on the page.
    const auto command = AdjustCommand::decode(choice->command);
    // A command that does not decode counts as not SetAll.
    const bool setAll = command && command->kind == AdjustCommand::Kind::SetAll;
    bool refused = false;
    // The flag starts from the closing write and also becomes true for each accepted coefficient
    // whose write was not acknowledged.
    bool unanswered = !tick.closingAcknowledged;
    out() << row("channel", "measured", "old", "new", "result") << Qt::endl;
    for (const ChannelReport &r : tick.channels) {
        // The true value as the user gave it: one that is not a number is named
        // as typed.
        QString entry;
        // When a channel appears more than once, the last match wins. Channels without an entry,
        // as with --default, keep an empty entry.
        for (const auto &[k, text] : choice->entries)
            if (k == r.channel)
                entry = text;
        const QString why = refusal(r, entry, setAll);
        // Only Accepted and OutsideMargin have a computed coefficient to show; the other outcomes
        // print "-".
        const bool computed = r.outcome == CoefficientOutcome::Accepted || r.outcome == CoefficientOutcome::OutsideMargin;
        QString result = why;
        if (why.isEmpty())
            result = r.acknowledged ? QStringLiteral("written") : QStringLiteral("not acknowledged: ") + r.failure;
        refused = refused || !why.isEmpty();
        unanswered = unanswered || (why.isEmpty() && !r.acknowledged);
        out() << row(QString::fromLatin1(Calibration::channel(r.channel).key), cycle.measuredText(r.channel),
                     QString::number(r.old), computed ? QString::number(r.value) : QStringLiteral("-"), result)
              << Qt::endl;
    }
    // Exit codes have a priority: a lost closing write first, then an unacknowledged coefficient,
    // then a refusal. So one refused channel plus a lost closing write ends with
    // CommunicationFailure, not Refused.
    if (!tick.closingAcknowledged)
        return fail(CommunicationFailure, QStringLiteral("module %1 on %2: %3 (the closing write, register 154 := 0)")
                                              .arg(options.address)
                                              .arg(options.port, tick.failure));
    if (unanswered)
        return fail(CommunicationFailure, "a coefficient write was not acknowledged; 'qdxctl coefficients' shows "
                                          "what the controller holds");
    if (refused)
        return fail(Refused, "not every channel was calibrated; see the lines above");
    return Ok;
}

int cmdCoefficients(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the fourteen calibration coefficients the controller holds (registers\n"
        "136 to 149), one per line: channel, caption, the register it is written to and\n"
        "the coefficient. Gains are in thousandths (1000 = unity), the engine sender\n"
        "offsets in tenths of the shown value.");
    addLinkOptions(parser, true, false);
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "coefficients takes no arguments");
    LinkOptions options;
    if (!readLinkOptions(parser, true, false, options, &code))
        return code;
    Link link;
    code = openAndCheckModel(link, options);
    if (code != Ok)
        return code;
    // A single read covers the coefficient block. coefficientsFromReply may still reject the
    // reply, and that is reported in the same way as a failed read.
    const bool read = link.Read(quint8(options.address), ReadHoldingRegisters, Calibration::kCoefficientStart,
                                Calibration::kCoefficientRegisters, Calibration::kCoefficientReplySize)
                      == kSuccess;
    const auto coefficients = read ? coefficientsFromReply(link.buffer()) : std::nullopt;
    if (!coefficients)
        return fail(CommunicationFailure, QStringLiteral("%1 (the coefficient read, registers 136..150)")
                                              .arg(exchangeFailure(link, options, options.address)));
    // Lines follow the order of Calibration::channels(). Each coefficient is picked by its channel
    // index and right-aligned in 6 columns.
    for (const CalibrationChannel &c : Calibration::channels())
        out() << QStringLiteral("%1  %2  %3  %4")
                     .arg(QString::fromLatin1(c.key).leftJustified(12))
                     .arg(Calibration::fullCaption(c.index).leftJustified(25))
                     .arg(c.writeRegister)
                     .arg((*coefficients)[std::size_t(c.index)], 6)
              << Qt::endl;
    return Ok;
}

} // namespace qdx::cli
