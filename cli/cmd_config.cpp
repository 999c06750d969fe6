// qdxctl read, write, show and diff: configurations from and to a controller and
// configuration files, with the window's procedures and the login's access check.
#include "cli/cli.h"

#include "core/access/app_state.h"
#include "core/access/password_file.h"
#include "core/config/config_file.h"
#include "core/config/config_read.h"
#include "core/editor/config_text.h"
#include "core/config/config_write.h"
#include "core/config/module_type.h"
#include "core/config/parameter_table.h"
#include "core/curves/sender_curves.h"
#include "core/editor/editor_model.h"
#include "core/i18n/language.h"
#include "core/link/module_address.h"


#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace qdx::cli {

namespace {

// The lowest access level whose main window shows page 0, the configuration manager.
constexpr int kPageZeroLevel = 2;

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}

QString modelName(int model)
{
    return model == 1 ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K");
}

QString oneLine(const QString &text)
{
    return text.simplified();
}

// ---------------------------------------------------------------------------
// Access

void addAccessOptions(QCommandLineParser &parser)
{
    parser.addOption({"password-stdin",
                      "Read the password from the first line of standard input (otherwise it is "
                      "asked for on the terminal, without echo). Level 2 or above is needed."});
}

// Asks for the password and checks that its level shows page 0. Returns the
// level, or 0 with *exitCode set.
int requirePageZero(const QCommandLineParser &parser, int *exitCode)
{
    const std::optional<QString> password = readPassword(parser.isSet("password-stdin"), exitCode, "Password: ");
    if (!password)
        return 0;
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
    explicit CliFeedback(AppState &state)
        : m_state(state)
        , m_tty(::isatty(STDERR_FILENO))
    {}

    void started() override { show(0); }

    void parameterWritten(int n, quint16) override
    {
        m_parameter = n;
        if (g_interrupted)
            m_state.WriteCancelled = -1;
    }

    void progress(int percent) override
    {
        if (g_interrupted)
            m_state.WriteCancelled = -1;
        if (percent < 100)
            show(percent);
    }

    void pause(int ms) override
    {
        endLine();
        err() << "closing write done; waiting " << ms / 1000 << " s for the controller" << Qt::endl;
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void reminder() override
    {
        endLine();
        err() << "Write the config successfully!" << Qt::endl;
    }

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
    bool m_tty;
    bool m_open = false;
    int m_parameter = -1;
    int m_lastTenth = -1;
};

// ---------------------------------------------------------------------------
// Files

// Exit status and line for a file that was refused (for `model`) or not written.
int fileFailure(const ConfigFile::Result &r, const QString &path, int model)
{
    QString text = oneLine(ConfigFile::message(r, path).text);
    if (r.status == ConfigFile::Status::WrongHeader) {
        // A file of the other model is a model mismatch; anything else is no configuration file.
        if (ConfigFile::read(path, 1 - model).status != ConfigFile::Status::WrongHeader)
            return fail(ModelMismatch, QStringLiteral("%1: a configuration file of the other model, not of the %2 (%3)")
                                           .arg(path, modelName(model), text));
        return fail(FileError, QStringLiteral("%1: not a configuration file (%2)").arg(path, text));
    }
    if (r.status != ConfigFile::Status::Unreadable && r.status != ConfigFile::Status::WriteFailed)
        text = QStringLiteral("%1: %2").arg(path, text);
    return fail(r.status == ConfigFile::Status::OtherModel ? ModelMismatch : FileError, text);
}

// A file as the tool of either model would load it.
struct LoadedFile
{
    ConfigFile::Result result;
    int model = 0;
};

// The line for a file that show or diff cannot read.
QString unreadableLine(const ConfigFile::Result &r, const QString &path)
{
    const QString text = oneLine(ConfigFile::message(r, path).text);
    if (r.status == ConfigFile::Status::Unreadable)
        return text;
    if (r.status == ConfigFile::Status::WrongHeader)
        return QStringLiteral("%1: not a configuration file (%2)").arg(path, text);
    return QStringLiteral("%1: %2").arg(path, text);
}

LoadedFile readAnyModel(const QString &path)
{
    LoadedFile k{ConfigFile::read(path, 0), 0};
    if (k.result.ok())
        return k;
    LoadedFile ue{ConfigFile::read(path, 1), 1};
    if (ue.result.ok() || k.result.status == ConfigFile::Status::WrongHeader)
        return ue;
    return k;
}

// ---------------------------------------------------------------------------
// The editor the commands work through, as the main window sets it up.

struct Editor
{
    explicit Editor(int model, int level)
    {
        state.ModuleModel = quint8(model);
        state.AccessLevel = qint16(level);
        state.InterfaceLanguage = currentInterfaceLanguage();
        model_ = std::make_unique<EditorModel>(state, &address);
        model_->startUp();
    }
    EditorModel &model() { return *model_; }

    AppState state;
    ModuleAddress address;
    std::unique_ptr<EditorModel> model_;
};

// The link of a read or write: the port opened on first use (remembering whether
// that failed, so the command can tell a port failure from a silent controller),
// write retries answered from --retries, and the context the procedures run in.
struct CliTransfer
{
    CliTransfer(Editor &editor, const LinkOptions &options, int address)
        : options(options)
        , address(address)
        , presenter(options.retries)
        , context{editor.state, link, editor.model(), presenter,
                  [this] {
                      if (link.isOpen())
                          return true;
                      portFailed = !openLink(link, this->options);
                      return !portFailed;
                  },
                  [this] { return this->address; }}
    {
        link.setPresenter(&presenter);
        presenter.setLink(&link);
    }

    LinkOptions options;
    int address;
    Link link;
    CliPresenter presenter;
    bool portFailed = false;
    TransferContext context;
};

} // namespace

// The password as the login's box would hold it, or nothing (with *exitCode set).
std::optional<QString> readPassword(bool fromStdin, int *exitCode, const char *prompt)
{
    std::string line;
    if (fromStdin) {
        if (!std::getline(std::cin, line) && line.empty()) {
            *exitCode = fail(Usage, "--password-stdin: standard input holds no password line");
            return std::nullopt;
        }
    } else if (::isatty(STDIN_FILENO)) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        termios saved{};
        const bool haveTerminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
        if (haveTerminal) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        std::getline(std::cin, line);
        if (haveTerminal)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    } else {
        *exitCode = fail(Usage, "a password is needed: give it with --password-stdin, or run on a terminal");
        return std::nullopt;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return QString::fromStdString(line).left(PasswordFile::kMaxPasswordLength);
}


// ---------------------------------------------------------------------------

int cmdRead(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads the configuration from a controller as \"Read from controller\" does and\n"
        "saves it as \"Save to disk\" would: one line, header and 154 five-digit fields.\n"
        "The file is replaced only when everything has been read and written.");
    addLinkOptions(parser, true, true);
    parser.addOption({"out", "The configuration file to write (.Qdx).", "FILE"});
    addAccessOptions(parser);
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
    const int level = requirePageZero(parser, &code);
    if (!level)
        return code;

    Editor editor(options.model, level);
    CliTransfer transfer(editor, options, options.address);
    const ConfigRead::Result r = ConfigRead(transfer.context).run();
    switch (r.outcome) {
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
        if (transfer.portFailed)
            return CommunicationFailure;
        return fail(CommunicationFailure,
                    exchangeFailure(transfer.link, options, options.address) + QStringLiteral("; nothing saved"));
    }
    const ConfigFile::Result saved = ConfigFile::save(out, editor.model());
    if (!saved.ok())
        return fileFailure(saved, out, options.model);
    err() << "read the configuration of module " << options.address << " (" << editor.model().moduleType().text()
          << ") into " << out << Qt::endl;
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
        "Without --address the file's module address is used, as after a load.");
    parser.addPositionalArgument("FILE", "The configuration file (.Qdx).");
    addLinkOptions(parser, true, true);
    addAccessOptions(parser);
    int code = Ok;
    if (!parseCommand(parser, arguments, &code))
        return code;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return fail(Usage, "write takes exactly one FILE");
    const QString path = files.first();
    LinkOptions options;
    if (!readLinkOptions(parser, true, true, options, &code))
        return code;
    const int level = requirePageZero(parser, &code);
    if (!level)
        return code;

    Editor editor(options.model, level);
    const ConfigFile::Result loaded = ConfigFile::load(path, editor.model());
    if (!loaded.ok())
        return fileFailure(loaded, path, options.model);
    const int address = parser.isSet("address") ? options.address : editor.address.value();

    CliTransfer transfer(editor, options, address);
    CliFeedback feedback(editor.state);
    g_interrupted = 0;
    const auto previous = std::signal(SIGINT, onInterrupt);
    const ConfigWrite::Result r = ConfigWrite(transfer.context, feedback).run();
    std::signal(SIGINT, previous);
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
                        .arg(editor.model().chosenModuleType().text()));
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
                        .arg(r.parameter)
                        .arg(options.port)
                        .arg(r.written));
    }
    return CommunicationFailure;
}

namespace {

bool applyLanguageOption(const QCommandLineParser &parser, int *exitCode)
{
    const QString lang = parser.value("lang").trimmed().toLower();
    if (lang != "en" && lang != "zh") {
        *exitCode = fail(Usage, QStringLiteral("--lang must be en or zh, not '%1'").arg(lang));
        return false;
    }
    applyInterfaceLanguage(lang == "zh" ? kChinese : kEnglish);
    return true;
}

// Columns a text takes on a terminal: East Asian wide characters take two.
int displayWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
                          || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
                          || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

QString row(int n, const QString &caption, const QString &value)
{
    constexpr int kCaptionColumns = 44;
    const QString padding(qMax(0, kCaptionColumns - displayWidth(caption)), QLatin1Char(' '));
    return QStringLiteral("%1  %2%3  %4").arg(n, 3).arg(caption, padding, value);
}

// The custom curve of each input whose sender is "User defined resistive
// type": a heading, then point, resistance and value, one point a line.
void printCustomCurves(const ParameterImage &image, int model)
{
    const bool autoStart = image.moduleType().isAutoStart();
    for (SenderCurves::Input input :
         {SenderCurves::Input::Temperature, SenderCurves::Input::OilPressure, SenderCurves::Input::FuelLevel}) {
        const int sender = SenderCurves::senderTypeParameter(input);
        if (image.value(sender) != SenderCurves::kCustom)
            continue;
        out() << Qt::endl
              << ConfigText::caption(sender) << ": " << ConfigText::value(sender, image.value(sender), model, autoStart)
              << Qt::endl;
        const int res = SenderCurves::firstResistanceParameter(input);
        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            const int val = res + SenderCurves::kPoints + i;
            out() << QStringLiteral("  %1  %2  %3")
                         .arg(i)
                         .arg(ConfigText::value(res + i, image.value(res + i), model, autoStart), 12)
                         .arg(ConfigText::value(val, image.value(val), model, autoStart), 9)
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
    const LoadedFile f = readAnyModel(path);
    if (!f.result.ok())
        return fail(FileError, unreadableLine(f.result, path));
    const ParameterImage &image = f.result.image;
    out() << path << ": " << modelName(f.model) << ", " << ConfigText::value(99, image.value(99), f.model, image.moduleType().isAutoStart())
          << Qt::endl;
    for (int n = 0; n < ParameterImage::kParameters; ++n)
        out() << row(n, ConfigText::caption(n), ConfigText::value(n, image.value(n), f.model, image.moduleType().isAutoStart()))
              << Qt::endl;
    printCustomCurves(image, f.model);
    return Ok;
}

int cmdDiff(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the parameters in which two configuration files differ: number,\n"
        "caption, the value in A and the value in B. Nothing is printed when they agree.");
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
        loaded[i] = readAnyModel(files[i]);
        if (!loaded[i].result.ok())
            return fail(FileError, unreadableLine(loaded[i].result, files[i]));
    }
    const ParameterImage &a = loaded[0].result.image;
    const ParameterImage &b = loaded[1].result.image;
    if (loaded[0].model != loaded[1].model)
        out() << "model: " << modelName(loaded[0].model) << " -> " << modelName(loaded[1].model) << Qt::endl;
    for (int n = 0; n < ParameterImage::kParameters; ++n) {
        if (a.value(n) == b.value(n))
            continue;
        const QString va = ConfigText::value(n, a.value(n), loaded[0].model, a.moduleType().isAutoStart());
        const QString vb = ConfigText::value(n, b.value(n), loaded[1].model, b.moduleType().isAutoStart());
        out() << row(n, ConfigText::caption(n), va + QStringLiteral("  ->  ") + vb) << Qt::endl;
    }
    return Ok;
}

} // namespace qdx::cli
