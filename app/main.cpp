/*
 * Starts the desktop tool. It answers --version and --help, rejects a bad --palette and refuses to
 * start with no display configured, all before any graphical application object exists, so these
 * work on a bare terminal. It then builds the QApplication while Qt's start-up messages are held
 * back, checks what is left of the command line for at most one file, and hands the palette and
 * file to a ToolSession whose finished signal ends the event loop. Usage errors exit with status
 * 2, a missing display with 1.
 */
#include "app/app_icon.h"
#include "core/files/palette_choice.h"
#include "core/files/program_folder.h"
#include "core/version/build_version.h"
#include "ui/main/tool_session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Printed by --help with the program folder in use appended on a line of its own.
const char *const kHelp =
    "Usage: qdxtool [--help] [--version] [--palette light|dark|system] [FILE.Qdx]\n"
    "\n"
    "The desktop tool for QDX7200K and QDX7200U/E generator-set controllers: login,\n"
    "configuration manager, settings editor, remote supervision, setup and\n"
    "calibration, in English and Chinese. It needs a graphical display; on a\n"
    "terminal, qdxctl does the configuration work (qdxctl --help).\n"
    "\n"
    "Options:\n"
    "  --help          describe the program and its environment, and exit\n"
    "  --version       show the version and exit\n"
    "  --palette light|dark|system\n"
    "                  the colours of the windows for this run: the tool's light or\n"
    "                  dark palette, or the desktop's own; without it, the palette\n"
    "                  chosen on the Setup page (kept in qdxtool.ini)\n"
    "\n"
    "A configuration file named on the command line is loaded into the editor\n"
    "after the login, as \"Load from disk\" would load it.\n"
    "\n"
    "Environment:\n"
    "  QDXTOOL_HOME    the program folder (pw.dat, ST6UNST.LOG, qdxtool.ini)\n"
    "  QDXTOOL_PORTS   the port table, e.g. COM1=/dev/pts/7;COM3=/dev/ttyUSB1\n";

const char *const kNoDisplay =
    "qdxtool: needs a graphical display and found none; on a terminal use qdxctl (qdxctl --help)\n";

// Only exact matches count, so "--version=1" is not --version; argv[0] is skipped.
bool hasArgument(int argc, char **argv, const char *a, const char *b = nullptr)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], a) == 0 || (b && std::strcmp(argv[i], b) == 0))
            return true;
    return false;
}

// The value of --palette (as "--palette NAME" or "--palette=NAME"); nothing
// when it is not given. False when it is given without a known name.
bool paletteArgument(int argc, char **argv, std::optional<qdx::PaletteChoice> *choice)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        QByteArray value;
        if (a == "--palette") {
            // "--palette" as the last argument has no value and fails the whole check.
            if (i + 1 >= argc)
                return false;
            value = argv[++i];
        } else if (a.startsWith("--palette=")) {
            // "--palette=dark" leaves "dark"; the name is then judged by paletteChoiceOf like a
            // separate value.
            value = a.mid(int(std::strlen("--palette=")));
        } else {
            continue;
        }
        *choice = qdx::paletteChoiceOf(QString::fromLocal8Bit(value));
        // Every occurrence is checked and each overwrites the last, so "--palette light --palette
        // dark" ends as dark.
        if (!*choice)
            return false;
    }
    // With no --palette at all, choice is left untouched (empty) and the answer is true.
    return true;
}

// While the application object is made, the windowing system's complaints are
// held back: if it cannot start, the user reads one line instead of Qt's abort.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

// A fatal message ends the process at once with the one-line notice and status 1; std::_Exit skips
// destructors and atexit handlers. Any other message is kept with its category for replay.
void holdStartMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    g_held.append({type, context.category, text});
}

// The previous handler goes back first, so replayed messages and every later one reach it rather
// than this holder.
void replayStartMessages()
{
    qInstallMessageHandler(g_previous);
    for (const HeldMessage &m : std::as_const(g_held)) {
        // The context borrows the category's bytes from g_held, which stays intact until the loop
        // has finished.
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        if (g_previous)
            g_previous(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
    }
    g_held.clear();
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before --help, so "--help --version" prints only the version.
    if (hasArgument(argc, argv, "--version", "-v")) {
        std::printf("qdxtool %s\n", qPrintable(qdx::buildVersion()));
        return 0;
    }
    if (hasArgument(argc, argv, "--help", "-h")) {
        // A QCoreApplication, which needs no display, exists while the program folder in use is
        // looked up.
        QCoreApplication core(argc, argv);
        std::printf("%s\nProgram folder (pw.dat, qdxtool.ini): %s\n", kHelp,
                    qPrintable(QDir::toNativeSeparators(qdx::ProgramFolder::inUse())));
        return 0;
    }
    std::optional<qdx::PaletteChoice> palette;
    if (!paletteArgument(argc, argv, &palette)) {
        std::fputs("qdxtool: --palette takes light, dark or system\n", stderr);
        return 2;
    }
    // Without a display the platform plugin would abort the program.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasArgument(argc, argv, "-platform")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // The same line holdStartMessages prints, so both ways of lacking a display read alike.
        std::fputs(kNoDisplay, stderr);
        return 1;
    }

    // Installed just before the QApplication so that a platform plugin failing inside its
    // construction ends in the one-line notice; replay follows at once.
    g_previous = qInstallMessageHandler(holdStartMessages);
    QApplication app(argc, argv);
    replayStartMessages();
    QApplication::setApplicationName(QStringLiteral("qdxtool"));
    QApplication::setApplicationVersion(qdx::buildVersion());
    QApplication::setWindowIcon(qdx::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(QDX_APP_ID));
    // The run ends by "&EXIT" or the exit question, not by the login dialog
    // closing on its way to the main window.
    QApplication::setQuitOnLastWindowClosed(false);

    // What Qt leaves of the command line: at most one configuration file.
    QStringList files = QCoreApplication::arguments().mid(1);
    // --palette and its value were read above.
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Qt leaves --palette in arguments(). The bare form drops its value too (only itself if
        // last), and --i revisits the slot: ["--palette","dark","a.Qdx"] removes two at 0, and the
        // next pass finds "a.Qdx" at 0.
        if (files[i] == QLatin1String("--palette"))
            files.remove(i, qMin<qsizetype>(2, files.size() - i)), --i;
        else if (files[i].startsWith(QLatin1String("--palette=")))
            files.remove(i--);
    }
    for (const QString &argument : std::as_const(files)) {
        // Whatever still starts with '-' is an option neither Qt nor this program took; a file
        // whose name starts with '-' is refused as well.
        if (argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "qdxtool: unknown option %s (qdxtool --help)\n", qPrintable(argument));
            return 2;
        }
    }
    if (files.size() > 1) {
        std::fprintf(stderr, "qdxtool: opens one configuration file, not %d (qdxtool --help)\n", int(files.size()));
        return 2;
    }

    qdx::ToolSession session(qdx::ProgramFolder::resolve());
    if (palette)
        session.setPalette(*palette);
    // Made absolute now, against the directory the program was started in.
    if (!files.isEmpty())
        session.setFileToOpen(QFileInfo(files.first()).absoluteFilePath());
    // Queued, so the exit runs inside the event loop started by exec below, even if finished is
    // emitted during start().
    QObject::connect(
        &session, &qdx::ToolSession::finished, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    session.start();
    return app.exec();
}
