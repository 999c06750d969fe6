// qdxctl read, write, show and diff: configurations from and to a controller and
// configuration files, with the window's procedures and the login's access check.
#include "cli/cli.h"

#include "core/access/app_state.h"
#include "core/access/password_file.h"
#include "core/config/config_file.h"
#include "core/config/config_read.h"
#include "core/editor/config_text.h"
#include "core/config/config_write.h"
#include "core/config/module_identity.h"
#include "core/config/module_type.h"
#include "core/config/parameter_table.h"
#include "core/config/raw_config.h"
#include "core/curves/sender_curves.h"
#include "core/editor/editor_model.h"
#include "core/editor/value_changes.h"
#include "core/i18n/language.h"
#include "core/link/module_address.h"


#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace qdx::cli {

namespace {

// The lowest access level whose main window shows page 0, the configuration manager.
constexpr int kPageZeroLevel = 2;

// Set only by onInterrupt and read by CliFeedback. The handler is installed only while ConfigWrite
// runs, and cmdWrite clears the flag before each run, so a Ctrl-C from an earlier moment cannot
// cancel a later write.
volatile std::sig_atomic_t g_interrupted = 0;

// Only raises the flag. The write sees it at its next parameterWritten or progress call, so the
// parameter in progress still finishes, as the write's help text promises.
void onInterrupt(int)
{
    g_interrupted = 1;
}

// Only 1 gives the U/E name; every other value, 0 included, gives the K name. readAnyModel passes
// it code / 10 only when that is 0 or 1.
QString modelName(int model)
{
    return model == 1 ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K");
}

// Collapses line breaks and runs of whitespace into single spaces, so a message written for a box
// fits on one line of standard error.
QString oneLine(const QString &text)
{
    return text.simplified();
}

// ---------------------------------------------------------------------------
// Access

void addAccessOptions(QCommandLineParser &parser)
{
    // The option is a plain flag with no value, so the password itself never stands on the command
    // line; readPassword reads it from the first line of standard input.
    parser.addOption({"password-stdin",
                      "Read the password from the first line of standard input (otherwise it is "
                      "asked for on the terminal, without echo). Level 2 or above is needed."});
}

// Asks for the password and checks that its level shows page 0. Returns the
// level, or 0 with *exitCode set.
int requirePageZero(const QCommandLineParser &parser, int *exitCode)
{
    // When readPassword returns nothing it has already set *exitCode, so this path only passes 0
    // back.
    const std::optional<QString> password = readPassword(parser.isSet("password-stdin"), exitCode, "Password: ");
    if (!password)
        return 0;
    // A level of 0 or below means the password matched no level. For example, level 1 passes this
    // check but fails the next one with "level 1 ... level 2 or above", while level 2 passes both.
    const int level = accessLevel(*password);
    if (level <= 0) {
        *exitCode = fail(AccessDenied, "access denied: the password matches no access level");
        return 0;
    }
    if (level < kPageZeroLevel) {
        *exitCode = fail(AccessDenied,
                         QStringLiteral("access denied: level %1 has no configuration manager; level %2 or above "
                                        "reads and writes configurations")
                             .arg(level)
                             .arg(kPageZeroLevel));
        return 0;
    }
    // Callers use the result as a flag (nonzero means go on), then pass it to Editor and, for a
    // write, to ConfigWrite::writeOrder.
    return level;
}

// ---------------------------------------------------------------------------
// Messages and progress

// Retry/Cancel boxes are answered from --retries; the other messages are kept
// for the command's own summary.
// Progress on standard error: a running line on a terminal, a line every 10 %
// otherwise. Ctrl-C cancels as the progress dialog's Cancel does.
class CliFeedback : public WriteFeedback
{
public:
    // Whether standard error is a terminal is decided once, here. The holder is referenced, not
    // owned: in cmdWrite it is declared before the feedback and so outlives it.
    CliFeedback(AppState &state, const ConfigHolder &holder)
        : m_state(state)
        , m_holder(holder)
        , m_tty(::isatty(STDERR_FILENO))
    {}

    void started() override
    {
        // The notice comes before the first progress line, so on a terminal it does not break into
        // the running line.
        if (m_holder.moduleType().isAutoStart())
            err() << "qdxctl: parameters 0 to 3 (the mains settings) are not written: an Auto Start Module has no "
                     "mains side"
                  << Qt::endl;
        // Draws 0 % before any parameter is known; m_parameter is still -1, so no parameter column
        // appears.
        show(0);
    }

    void parameterWritten(int n, quint16 value) override
    {
        // Remembered so that the next progress line names the parameter just written.
        m_parameter = n;
        // The write's own rule: old controller software takes only the first
        // four module languages.
        const std::optional<quint16> held = m_holder.parameterValue(n);
        // Compares the value actually sent with the one the holder keeps. A parameter the holder
        // does not report is skipped.
        if (held && *held != value) {
            // Ends the running progress line first, so the warning starts on its own line.
            endLine();
            err() << "qdxctl: warning: parameter " << n << " (" << ConfigText::caption(n) << "): the controller gets "
                  << value << " instead of " << *held
                  << " (its software, register 50 below 30, takes only the first four module languages)"
                  << Qt::endl;
        }
        // editor.state is the same AppState that CliTransfer's context holds, so setting
        // WriteCancelled here is how Ctrl-C reaches the write procedure.
        if (g_interrupted)
            m_state.WriteCancelled = -1;
    }

    void progress(int percent) override
    {
        // The flag is checked here as well, so Ctrl-C is also noticed between parameterWritten
        // calls.
        if (g_interrupted)
            m_state.WriteCancelled = -1;
        // 100 % is not drawn; cmdWrite's summary line follows endLine instead.
        if (percent < 100)
            show(percent);
    }

    void pause(int ms) override
    {
        endLine();
        // The figure is whole seconds from integer division: 6000 ms prints "6 s", while anything
        // under 1000 ms prints "0 s".
        err() << "closing write done; waiting " << ms / 1000 << " s for the controller" << Qt::endl;
        // A local event loop, not a sleep, keeps Qt's timers and other events running for the
        // whole pause.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void reminder() override
    {
        endLine();
        err() << "Write the config successfully!" << Qt::endl;
    }

    // Only the terminal mode leaves an unfinished line. Clearing m_open makes repeated calls
    // harmless: cmdWrite calls this once more after run, so its summary starts on a fresh line.
    void endLine()
    {
        if (m_tty && m_open)
            err() << Qt::endl;
        m_open = false;
    }

private:
    void show(int percent)
    {
        if (m_tty) {
            // The leading \r redraws the same line. The trailing spaces after the parameter number
            // overwrite digits left by a longer earlier number.
            err() << "\rwriting: " << QString::number(percent).rightJustified(3) << "%";
            if (m_parameter >= 0)
                err() << "  parameter " << m_parameter << "   ";
            err().flush();
            m_open = true;
        } else if (percent / 10 != m_lastTenth) {
            m_lastTenth = percent / 10;
            err() << "writing: " << percent << "%" << Qt::endl;
        }
    }

    AppState &m_state;
    const ConfigHolder &m_holder;
    bool m_tty;
    // True while a terminal progress line has no line end yet.
    bool m_open = false;
    int m_parameter = -1;
    // Starts at -1 so the first call, with 0, always prints.
    int m_lastTenth = -1;
};

// ---------------------------------------------------------------------------
// Files

// Exit status and line for a file that was refused (for `model`) or not written.
int fileFailure(const ConfigFile::Result &r, const QString &path, int model)
{
    QString text = oneLine(ConfigFile::message(r, path).text);
    // A header refused for the requested model is read again as the other model (1 - model assumes
    // models 0 and 1). If that read gets past the header, the file belongs to the other model.
    if (r.status == ConfigFile::Status::WrongHeader) {
        // A file of the other model is a model mismatch; anything else is no configuration file.
        if (ConfigFile::read(path, 1 - model).status != ConfigFile::Status::WrongHeader)
            return fail(ModelMismatch, QStringLiteral("%1: a configuration file of the other model, not of the %2 (%3)")
                                           .arg(path, modelName(model), text));
        return fail(FileError, QStringLiteral("%1: not a configuration file (%2)").arg(path, text));
    }
    // Messages with these two statuses are used as they stand; every other message gets the path
    // in front.
    if (r.status != ConfigFile::Status::Unreadable && r.status != ConfigFile::Status::WriteFailed)
        text = QStringLiteral("%1: %2").arg(path, text);
    // OtherModel, a header of this model but parameter 99 of another, also counts as a model
    // mismatch.
    return fail(r.status == ConfigFile::Status::OtherModel ? ModelMismatch : FileError, text);
}

// A file as the tool of either model would load it.
struct LoadedFile
{
    // The result of the read as `model`, the model whose read this is.
    ConfigFile::Result result;
    int model = 0;
    // The header names one model and parameter 99 the other (or none): neither
    // program loads it, but its values can still be shown.
    bool modelsDisagree = false;

    // Accepts a file refused only for the header/parameter 99 disagreement, so show and diff can
    // still print its values.
    bool ok() const { return result.ok() || modelsDisagree; }
};

// The line for a file that show or diff cannot read.
QString unreadableLine(const ConfigFile::Result &r, const QString &path)
{
    // Same wording as fileFailure but without the model-mismatch branch, since readAnyModel has
    // already tried both models.
    const QString text = oneLine(ConfigFile::message(r, path).text);
    if (r.status == ConfigFile::Status::Unreadable)
        return text;
    if (r.status == ConfigFile::Status::WrongHeader)
        return QStringLiteral("%1: not a configuration file (%2)").arg(path, text);
    return QStringLiteral("%1: %2").arg(path, text);
}

// Tries model 0, then model 1, and the first clean read wins. Failing that, a disagreement between
// header and parameter 99 is accepted with a warning, model 0's result checked first.
LoadedFile readAnyModel(const QString &path)
{
    LoadedFile k{ConfigFile::read(path, 0), 0};
    if (k.result.ok())
        return k;
    LoadedFile ue{ConfigFile::read(path, 1), 1};
    if (ue.result.ok())
        return ue;
    for (LoadedFile *f : {&k, &ue}) {
        if (f->result.status == ConfigFile::Status::OtherModel) {
            f->modelsDisagree = true;
            const int code = f->result.moduleTypeCode;
            // The tens of the module type code pick the model in the warning. For example, code 12
            // gives 1, "of the QDX7200U/E", and code 25 gives 2, "of no model".
            const QString codeModel = code / 10 <= 1 ? QStringLiteral("of the %1").arg(modelName(code / 10))
                                                     : QStringLiteral("of no model");
            err() << "qdxctl: warning: " << path << ": the header is of the " << modelName(f->model)
                  << " but parameter 99 holds module type code " << code << ", " << codeModel
                  << "; \"Load from disk\" refuses this file" << Qt::endl;
            return *f;
        }
    }
    // When neither read succeeded, model 1's result is reported only if model 0 could not even
    // match the header; otherwise model 0's failure is reported.
    return k.result.status == ConfigFile::Status::WrongHeader ? ue : k;
}

// ---------------------------------------------------------------------------
// The editor the commands work through, as the main window sets it up.

struct Editor
{
    // model_ is created in the body, after identity and address exist, and gets both. Being the
    // last member, it is destroyed first, so its pointer to address never outlives address.
    explicit Editor(int model, int level)
        : identity(model)
    {
        // The procedures read the model, access level and interface language from this state.
        state.ModuleModel = quint8(model);
        state.AccessLevel = qint16(level);
        state.InterfaceLanguage = currentInterfaceLanguage();
        model_ = std::make_unique<EditorModel>(identity, &address);
        // Sets up the editor as the main window does, before any load, read or save goes through
        // it.
        model_->startUp();
    }
    EditorModel &model() { return *model_; }

    AppState state;
    ModuleIdentity identity;
    ModuleAddress address;
    std::unique_ptr<EditorModel> model_;
};

// The link of a read or write: the port opened on first use (remembering whether
// that failed, so the command can tell a port failure from a silent controller),
// write retries answered from --retries, and the context the procedures run in.
struct CliTransfer
{
    // The members are built in declaration order, so link, presenter and the caller's holder exist
    // before context takes references to them. The lambdas capture this, which ties the context to
    // this object.
    CliTransfer(AppState &state, ConfigHolder &holder, const LinkOptions &options, int address)
        : options(options)
        , address(address)
        , presenter(options.retries)
        , context{state, link, holder, presenter,
                  [this] {
                      if (link.isOpen())
                          return true;
                      // this-> picks the member copies: the constructor parameters of the same
                      // names are not captured and end with the constructor. The port is opened
                      // only on first use, and a failure is remembered.
                      portFailed = !openLink(link, this->options);
                      return !portFailed;
                  },
                  [this] { return this->address; }}
    {
        // Link and presenter point at each other. Both are wired only after both are built, so the
        // presenter can answer write retries on this link.
        link.setPresenter(&presenter);
        presenter.setLink(&link);
    }

    LinkOptions options;
    int address;
    Link link;
    CliPresenter presenter;
    // Set only by the opener lambda. The commands use it to return a communication failure without
    // adding exchangeFailure's text about the controller.
    bool portFailed = false;
    TransferContext context;
};

// Rising numbers as ranges: "84 to 92, 96, 97".
QString numberRanges(const QList<int> &numbers)
{
    // Rising runs of three or more become "a to b"; runs of one or two are listed singly. For
    // example, [84..92, 96, 97] gives i=0, j=8, so "84 to 92", then j-i=1 for 96 and 97, so "96,
    // 97". An empty list gives an empty string.
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        // Only strictly consecutive numbers extend a run, so a repeated number starts a new entry.
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (j - i >= 2)
            parts << QStringLiteral("%1 to %2").arg(numbers[i]).arg(numbers[j]);
        else
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(numbers[k]);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// One line on standard error for a value that does not come through unchanged.
// `from` and `to` name where it came from and where it goes.
void warnChange(const ValueChange &c, const char *from, const char *to)
{
    // An empty c.out means the value does not reach the destination at all, written as "nothing".
    const QString out = c.out ? QString::number(*c.out) : QStringLiteral("nothing");
    err() << "qdxctl: warning: parameter " << c.parameter << " (" << ConfigText::caption(c.parameter) << "): " << from
          << " holds " << c.in << ", " << to << " gets " << out << " (" << ValueChanges::why(c.why) << ")" << Qt::endl;
}

// The terminal's settings while a password is typed without echo: a signal
// that ends the program meanwhile (Ctrl-C) gives the terminal its echo back
// first.
termios g_typingTerminal{};
// Set just before echo is turned off and cleared just after it is restored, so the handler
// restores the terminal only while echo is really off.
volatile std::sig_atomic_t g_echoOff = 0;
// The signals that could end the program while the prompt waits for input.
constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Restores echo, writes the line break that the unechoed Enter never printed (using write, which a
// handler may call where stdio may not), then ends the program through the signal's default
// action, so the exit status shows the signal.
void restoreEchoAndEnd(int signal)
{
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_typingTerminal);
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, "\n", 1);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

// The password as the login's box would hold it, or nothing (with *exitCode set).
std::optional<QString> readPassword(bool fromStdin, int *exitCode, const char *prompt)
{
    std::string line;
    if (fromStdin) {
        // Fails only when nothing was read at all. A last line without a line end still counts,
        // and an empty line gives an empty password, which accessLevel then judges.
        if (!std::getline(std::cin, line) && line.empty()) {
            *exitCode = fail(Usage, "--password-stdin: standard input holds no password line");
            return std::nullopt;
        }
    } else if (::isatty(STDIN_FILENO)) {
        // The prompt goes to standard error, so standard output stays free for the command's own
        // output.
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        // If the terminal settings cannot be read, the password is still read, but with echo left
        // on and no handlers installed.
        const bool haveTerminal = ::tcgetattr(STDIN_FILENO, &g_typingTerminal) == 0;
        // Each signal's previous action, kept so that it can be put back after the prompt.
        struct sigaction previous[std::size(kPromptSignals)] {};
        if (haveTerminal) {
            struct sigaction restore {};
            restore.sa_handler = restoreEchoAndEnd;
            sigemptyset(&restore.sa_mask);
            for (std::size_t i = 0; i < std::size(kPromptSignals); ++i) {
                // A signal the caller ignores stays ignored.
                ::sigaction(kPromptSignals[i], nullptr, &previous[i]);
                // Only signals that are not ignored get the restoring handler, so ignored signals
                // stay ignored for the whole prompt.
                if (previous[i].sa_handler != SIG_IGN)
                    ::sigaction(kPromptSignals[i], &restore, nullptr);
            }
            termios quiet = g_typingTerminal;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // The flag is set before echo goes off. A signal between the two steps then restores
            // the settings that are still in force, which changes nothing.
            g_echoOff = 1;
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        std::getline(std::cin, line);
        if (haveTerminal) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_typingTerminal);
            g_echoOff = 0;
            for (std::size_t i = 0; i < std::size(kPromptSignals); ++i)
                ::sigaction(kPromptSignals[i], &previous[i], nullptr);
        }
        // Echo was off, so the typed Enter left the cursor on the prompt line.
        std::fputs("\n", stderr);
    } else {
        *exitCode = fail(Usage, "a password is needed: give it with --password-stdin, or run on a terminal");
        return std::nullopt;
    }
    // Strips a trailing CR as well, so a password piped with CRLF line ends matches.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Cut to the length that the login's box accepts, so a longer input is judged by its first
    // kMaxPasswordLength characters.
    return QString::fromStdString(line).left(PasswordFile::kMaxPasswordLength);
}


// ---------------------------------------------------------------------------

int cmdRead(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads the configuration from a controller as \"Read from controller\" does and\n"
        "saves it as \"Save to disk\" would: one line, header and 154 five-digit fields.\n"
        "Every value that does not come through the editor unchanged is named on\n"
        "standard error (refused by the editor, or changed by design); --raw keeps\n"
        "them all. The file is replaced only when everything has been read and written.");
    addLinkOptions(parser, true, true);
    parser.addOption({"out", "The configuration file to write (.Qdx).", "FILE"});
    parser.addOption({"raw", "Save the 154 values exactly as the controller holds them (a true backup)."});
    addAccessOptions(parser);
    // Filled in by the helpers whenever they return false.
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage, "read takes no arguments; the file goes with --out");
    const QString out = parser.value("out");
    if (out.isEmpty())
        return fail(Usage, "--out FILE is required");
    LinkOptions options;
    if (!readLinkOptions(parser, true, true, options, &code))
        return code;
    // The password is asked for only after every usage check, so a mistyped command fails without
    // a prompt.
    const int level = requirePageZero(parser, &code);
    if (!level)
        return code;

    const bool raw = parser.isSet("raw");
    Editor editor(options.model, level);
    RawConfig rawConfig(options.model);
    // With --raw the read fills a RawConfig, bypassing the editor's rules; otherwise it fills the
    // editor, as "Read from controller" does.
    ConfigHolder &holder = raw ? static_cast<ConfigHolder &>(rawConfig) : editor.model();
    CliTransfer transfer(editor.state, holder, options, options.address);
    const ConfigRead::Result r = ConfigRead(transfer.context).run();
    switch (r.outcome) {
    // A read that came through; saving follows.
    case ConfigRead::Outcome::Shown:
        break;
    case ConfigRead::Outcome::ModelMismatch:
        return fail(ModelMismatch, QStringLiteral("module %1 on %2 holds a configuration of module type code %3, "
                                                  "not of the %4; nothing saved")
                                       .arg(options.address)
                                       .arg(options.port)
                                       .arg(r.image.moduleTypeCode())
                                       .arg(modelName(options.model)));
    case ConfigRead::Outcome::Failed:
        // A port that would not open takes no second message about the controller.
        if (transfer.portFailed)
            return CommunicationFailure;
        return fail(CommunicationFailure,
                    exchangeFailure(transfer.link, options, options.address) + QStringLiteral("; nothing saved"));
    }
    // The file is touched only here, after a successful read, so a failed read leaves any existing
    // file as it was.
    ConfigFile::Result saved;
    if (raw) {
        saved = ConfigFile::write(out, ConfigFile::text(rawConfig.image().values(), options.model));
    } else {
        // Calibration coefficients and spare registers are no part of any
        // configuration: one line names them all.
        QList<int> notKept;
        // Compares what the controller sent with what the editor kept after taking it in.
        for (const ValueChange &c : ValueChanges::of(r.image, editor.model())) {
            if (c.why == ValueChange::Why::NotKept)
                notKept.append(c.parameter);
            else
                warnChange(c, "the controller", "the file");
        }
        if (!notKept.isEmpty())
            err() << "qdxctl: warning: parameters " << numberRanges(notKept)
                  << " (calibration coefficients or spare registers) hold values that a configuration does not "
                     "carry; the file gets 0 for them (--raw keeps them)"
                  << Qt::endl;
        // Saves from the editor model, so the file holds the editor's values, with 0 for those it
        // does not keep.
        saved = ConfigFile::save(out, editor.model());
    }
    if (!saved.ok())
        return fileFailure(saved, out, options.model);
    // holder.moduleType() is that of the configuration just read, raw or through the editor.
    err() << "read the configuration of module " << options.address << " (" << holder.moduleType().text()
          << ") into " << out << (raw ? " as the controller holds it" : "") << Qt::endl;
    return Ok;
}

int cmdWrite(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Loads a configuration file as \"Load from disk\" does and writes it to the\n"
        "controller as \"Write to controller\" does: register 50, the module type check\n"
        "(below level 4), every parameter in the controller's order, the closing write\n"
        "to register 154 and the six-second pause. Progress goes to standard error;\n"
        "Ctrl-C stops after the parameter in progress, without the closing write.\n"
        "Every value that does not go out as the file holds it is named on standard\n"
        "error. A file with values the editor refuses is not written unless --force\n"
        "(which sends what the window would send) or --raw is given.");
    parser.addPositionalArgument("FILE", "The configuration file (.Qdx).");
    addLinkOptions(parser, true, true, "Module address, 1 to 254 (default: the file's, parameter 71, as after a load).");
    parser.addOption({"force", "Write although the editor refuses some of the file's values: each goes out as the "
                               "window would send it, as named on standard error."});
    parser.addOption({"raw", "Send the file's values exactly as they stand, with the window's rules of which "
                             "parameters are written (access level, model, module type, register 50)."});
    addWriteOptions(parser);
    addAccessOptions(parser);
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return fail(Usage, "write takes exactly one FILE");
    const QString path = files.first();
    const bool raw = parser.isSet("raw");
    if (raw && parser.isSet("force"))
        return fail(Usage, "--raw and --force do not go together: --raw sends the file as it stands");
    LinkOptions options;
    if (!readLinkOptions(parser, true, true, options, &code) || !readWriteOptions(parser, options, &code))
        return code;
    const int level = requirePageZero(parser, &code);
    if (!level)
        return code;

    Editor editor(options.model, level);
    RawConfig rawConfig(options.model);
    // --raw only parses the file for the chosen model. Otherwise the editor loads it under its own
    // rules.
    const ConfigFile::Result loaded = raw ? ConfigFile::read(path, options.model) : ConfigFile::load(path, editor.model());
    if (!loaded.ok())
        return fileFailure(loaded, path, options.model);
    ConfigHolder &holder = raw ? static_cast<ConfigHolder &>(rawConfig) : editor.model();
    // Puts the file's values into RawConfig unchanged, so they go out as they stand.
    if (raw)
        rawConfig.EditConfig_Value(loaded.image);
    // Computed before the value check, so only parameters this level, model and module type
    // actually write are refused or warned about.
    const QList<int> order = ConfigWrite::writeOrder(options.model, holder.moduleType(), level);
    if (!raw) {
        QList<ValueChange> refused;
        for (const ValueChange &c : ValueChanges::of(loaded.image, editor.model())) {
            if (!order.contains(c.parameter))
                continue;
            // A refused value stops the write unless --force; with --force it is only named, like
            // any other change.
            if (c.refused() && !parser.isSet("force"))
                refused.append(c);
            else
                warnChange(c, "the file", "the controller");
        }
        if (!refused.isEmpty()) {
            for (const ValueChange &c : refused)
                err() << "qdxctl: parameter " << c.parameter << " (" << ConfigText::caption(c.parameter)
                      << "): the file holds " << c.in << ", which the editor refuses" << Qt::endl;
            // Nothing has been sent yet: the port opens only when the transfer first needs it.
            return fail(FileError, QStringLiteral("%1: nothing written: the editor refuses %2 of its values; --force "
                                                  "sends what the window would send, --raw the file as it stands")
                                       .arg(path)
                                       .arg(refused.size()));
        }
    }
    // With --raw the file's address parameter is clamped into the valid range (a value above kMax
    // becomes kMax). Otherwise it is the address the editor took over from the load.
    const int fileAddress = raw ? qBound(ModuleAddress::kMin, int(loaded.image.value(ParameterTable::kAddressParameter)),
                                         ModuleAddress::kMax)
                                : editor.address.value();
    // --address overrides the file's address.
    const int address = parser.isSet("address") ? options.address : fileAddress;
    if (!checkWriteTarget(options, address, &code))
        return code;

    CliTransfer transfer(editor.state, holder, options, address);
    CliFeedback feedback(editor.state, holder);
    g_interrupted = 0;
    // The handler is installed only for the run, and the previous one is put back right after.
    const auto previous = std::signal(SIGINT, onInterrupt);
    const ConfigWrite::Result r = ConfigWrite(transfer.context, feedback).run();
    std::signal(SIGINT, previous);
    // Ends the terminal progress line before any summary or error line.
    feedback.endLine();

    const QString where = QStringLiteral("module %1 on %2").arg(address).arg(options.port);
    switch (r.outcome) {
    case ConfigWrite::Outcome::Success:
        err() << "wrote " << r.written << " parameters and the closing write to " << where << Qt::endl;
        return Ok;
    case ConfigWrite::Outcome::PortFailure:
        return CommunicationFailure; // openLink said why
    case ConfigWrite::Outcome::Register50Failure:
    case ConfigWrite::Outcome::ModuleTypeReadFailure:
        return fail(CommunicationFailure,
                    QStringLiteral("%1 (register %2); nothing written")
                        .arg(exchangeFailure(transfer.link, options, address))
                        .arg(r.outcome == ConfigWrite::Outcome::Register50Failure ? 50 : 151));
    case ConfigWrite::Outcome::ModuleTypeMismatch:
        return fail(ModelMismatch,
                    QStringLiteral("module type mismatch: %1 holds code %2 (%3), the file is for code %4 (%5); "
                                   "nothing written")
                        .arg(where)
                        .arg(r.controllerCode)
                        .arg(ModuleType::ofProbe(quint8(r.controllerCode), options.model).text())
                        .arg(r.expectedCode)
                        .arg(holder.chosenModuleType().text()));
    case ConfigWrite::Outcome::CancelledInProgress:
        return fail(CommunicationFailure,
                    QStringLiteral("interrupted after parameter %1 (%2 written); register 154 not written")
                        .arg(r.parameter)
                        .arg(r.written));
    case ConfigWrite::Outcome::CancelledInFailureBox:
        return fail(CommunicationFailure,
                    QStringLiteral("the write of %1 %2 failed, %3; %4 parameters written, register 154 not written")
                        .arg(r.parameter == ConfigWrite::kClosingRegister ? "register" : "parameter")
                        .arg(r.parameter)
                        .arg(exchangeFailure(transfer.link, options, address))
                        .arg(r.written));
    case ConfigWrite::Outcome::UnexpectedFailure:
        return fail(CommunicationFailure,
                    QStringLiteral("the write of parameter %1 could not be sent (port %2 lost); %3 parameters "
                                   "written, register 154 not written")
                        .arg(QString::number(r.parameter), options.port, QString::number(r.written)));
    case ConfigWrite::Outcome::SharedLine:
        // A negative parameter means the write stopped before any parameter, so the failure text
        // is reported as a usage error.
        if (r.parameter < 0)
            return fail(Usage, r.failure);
        return fail(CommunicationFailure,
                    QStringLiteral("%1: %2; stopped at %3 %4 (%5 parameters written%6)")
                        .arg(where, r.failure,
                             r.parameter == ConfigWrite::kClosingRegister ? QStringLiteral("register")
                                                                          : QStringLiteral("parameter"),
                             QString::number(r.parameter), QString::number(r.written),
                             r.closingWritten ? QStringLiteral(", register 154 written")
                                              : QStringLiteral(", register 154 not written")));
    case ConfigWrite::Outcome::NotConfirmed:
        return fail(CommunicationFailure, QStringLiteral("nothing written"));
    }
    // Reached only by an outcome value that none of the cases above covers.
    return CommunicationFailure;
}

namespace {

bool applyLanguageOption(const QCommandLineParser &parser, int *exitCode)
{
    // Trimmed and lowercased, so " ZH" is accepted. The option defaults to "en", so a missing
    // --lang passes.
    const QString lang = parser.value("lang").trimmed().toLower();
    if (lang != "en" && lang != "zh") {
        *exitCode = fail(Usage, QStringLiteral("--lang must be en or zh, not '%1'").arg(lang));
        return false;
    }
    applyInterfaceLanguage(lang == "zh" ? kChinese : kEnglish);
    return true;
}

QString row(int n, const QString &caption, const QString &value)
{
    constexpr int kCaptionColumns = 44;
    // The number is right-aligned in three columns and the caption is padded to 44, so values line
    // up in one column.
    return QStringLiteral("%1  %2  %3").arg(n, 3).arg(padded(caption, kCaptionColumns), value);
}

// The custom curve of each input whose sender is "User defined resistive
// type": a heading, then point, resistance and value, one point a line.
void printCustomCurves(const ParameterImage &image, int model)
{
    // The module type is taken from the file, and each value is formatted with it.
    const ModuleType moduleType = image.moduleType();
    for (SenderCurves::Input input :
         {SenderCurves::Input::Temperature, SenderCurves::Input::OilPressure, SenderCurves::Input::FuelLevel}) {
        const int sender = SenderCurves::senderTypeParameter(input);
        // Only inputs whose sender parameter holds kCustom get a curve.
        if (image.value(sender) != SenderCurves::kCustom)
            continue;
        out() << Qt::endl
              << ConfigText::caption(sender) << ": " << ConfigText::value(sender, image.value(sender), model, moduleType)
              << Qt::endl;
        const int res = SenderCurves::firstResistanceParameter(input);
        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            // For point i, the resistance is parameter res + i and its value is parameter res +
            // kPoints + i: all resistances come first, then all values.
            const int val = res + SenderCurves::kPoints + i;
            // Right-aligned in widths 12 and 9 so the points form columns.
            out() << QStringLiteral("  %1  %2  %3")
                         .arg(i)
                         .arg(ConfigText::value(res + i, image.value(res + i), model, moduleType), 12)
                         .arg(ConfigText::value(val, image.value(val), model, moduleType), 9)
                  << Qt::endl;
        }
    }
}

} // namespace

int cmdShow(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints every parameter of a configuration file: number, caption and value in\n"
        "its unit, then the custom curve (point, resistance, value) of each sender that\n"
        "is \"User defined resistive type\". The file is read as \"Load from disk\" reads it.");
    parser.addPositionalArgument("FILE", "The configuration file (.Qdx).");
    parser.addOption({"lang", "Language of captions and list entries: en or zh (default en).", "en|zh", "en"});
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    if (parser.positionalArguments().size() != 1)
        return fail(Usage, "show takes exactly one FILE");
    if (!applyLanguageOption(parser, &code))
        return code;
    const QString path = parser.positionalArguments().first();
    // Accepts a file of either model, and one whose header and parameter 99 disagree, after a
    // warning on standard error.
    const LoadedFile f = readAnyModel(path);
    if (!f.ok())
        return fail(FileError, unreadableLine(f.result, path));
    const ParameterImage &image = f.result.image;
    // The heading gives the model whose read succeeded and parameter 99 as text.
    out() << path << ": " << modelName(f.model) << ", " << ConfigText::value(99, image.value(99), f.model, image.moduleType())
          << Qt::endl;
    for (int n = 0; n < ParameterImage::kParameters; ++n)
        out() << row(n, ConfigText::caption(n), ConfigText::value(n, image.value(n), f.model, image.moduleType()))
              << Qt::endl;
    printCustomCurves(image, f.model);
    return Ok;
}

int cmdDiff(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the parameters in which two configuration files differ: number,\n"
        "caption, the value in A and the value in B. Nothing is printed when they agree.\n"
        "Exit status as diff(1): 0 the files agree, 1 they differ, 2 usage, 5 a file\n"
        "cannot be read.");
    parser.addPositionalArgument("A", "The first configuration file.");
    parser.addPositionalArgument("B", "The second configuration file.");
    parser.addOption({"lang", "Language of captions and list entries: en or zh (default en).", "en|zh", "en"});
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return fail(Usage, "diff takes two files, A and B");
    if (!applyLanguageOption(parser, &code))
        return code;
    LoadedFile loaded[2];
    for (int i = 0; i < 2; ++i) {
        // Stops at the first file that cannot be read, with a file error before anything is
        // printed.
        loaded[i] = readAnyModel(files[i]);
        if (!loaded[i].ok())
            return fail(FileError, unreadableLine(loaded[i].result, files[i]));
    }
    const ParameterImage &a = loaded[0].result.image;
    const ParameterImage &b = loaded[1].result.image;
    // A different model alone makes the files differ, even when every value agrees.
    bool differ = loaded[0].model != loaded[1].model;
    if (differ)
        out() << "model: " << modelName(loaded[0].model) << " -> " << modelName(loaded[1].model) << Qt::endl;
    for (int n = 0; n < ParameterImage::kParameters; ++n) {
        // Compares stored numbers, not the formatted text; each side is then formatted with its
        // own model and module type.
        if (a.value(n) == b.value(n))
            continue;
        differ = true;
        const QString va = ConfigText::value(n, a.value(n), loaded[0].model, a.moduleType());
        const QString vb = ConfigText::value(n, b.value(n), loaded[1].model, b.moduleType());
        out() << row(n, ConfigText::caption(n), va + QStringLiteral("  ->  ") + vb) << Qt::endl;
    }
    // Matches diff(1): 0 when everything agrees, Different otherwise.
    return differ ? Different : Ok;
}

} // namespace qdx::cli
