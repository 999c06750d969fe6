// qdxctl: the tool's core on the command line.
#include "cli/cli.h"

#include "core/access/access_store.h"
#include "core/files/plain_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>
#include <vector>

using namespace qdx::cli;

namespace {

// Printed by run() when no command is given or a help word is; the commands listed here should
// follow the dispatch in run() below.
const char *const kUsage =
    "Usage: qdxctl COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  ports        list COM1..COM16 with their devices and their states\n"
    "  probe        ask a controller for its module type\n"
    "  registers    dump registers or status bits of a controller\n"
    "  read         read a controller's configuration into a file (.Qdx)\n"
    "  write        write a configuration file to a controller\n"
    "  show         print every parameter of a configuration file\n"
    "  diff         print the parameters in which two configuration files differ\n"
    "  monitor      poll a controller once a second and print its readings and states\n"
    "  superuser-password  set the password of access level 4 or 5\n"
    "  calibrate    calibrate measuring channels against a reference meter\n"
    "  coefficients print the fourteen calibration coefficients of a controller\n"
    "\n"
    "'qdxctl COMMAND --help' describes a command.\n"
    "Exit status: 0 success, 1 communication failure, 2 usage, 3 access denied,\n"
    "4 model or module type mismatch, 5 file error, 6 calibration refused,\n"
    "7 the output could not be written (a full disk; a closed pipe ends it quietly).\n";

// The monitor is a program of its own (it alone loads the broker's and the
// metrics endpoint's libraries): it takes this process over, with the
// arguments that follow "monitor". Beside qdxctl in a build folder; installed,
// in the program library folder.
int handOverToMonitor(const QStringList &args)
{
    // The monitor is looked for beside this executable first; only if no executable file stands
    // there is the path built from QDXCTL_MONITOR_FROM_BIN relative to the same folder, with
    // cleanPath folding any "..".
    const QString dir = QCoreApplication::applicationDirPath();
    QString program = dir + QStringLiteral("/qdxctl-monitor");
    if (!QFileInfo(program).isExecutable())
        program = QDir::cleanPath(dir + QStringLiteral("/" QDXCTL_MONITOR_FROM_BIN));
    // args.mid(2) drops qdxctl's own path and "monitor", so "qdxctl monitor --port COM3" execs the
    // monitor with "--port COM3"; the monitor's main puts "qdxctl monitor" back in front.
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString &arg : args.mid(2))
        words << arg.toLocal8Bit();
    // argv holds pointers into the QByteArrays of words, so words must stay alive and unchanged
    // until execv.
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Anything still buffered in out() would be lost when execv replaces the process image, so it
    // is flushed first.
    out().flush();
    ::execv(argv[0], argv.data());
    // execv returns only when it failed, so errno here is the reason the monitor could not start.
    return fail(FileError, QStringLiteral("cannot start the monitor %1: %2")
                               .arg(QDir::toNativeSeparators(program), qdx::PlainFile::systemWords(errno)));
}

int run(const QStringList &args)
{
    // A bare "qdxctl" is a usage error, while an explicit help request succeeds; both print the
    // program folder that is in use.
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
        out() << kUsage << "\nProgram folder (pw.dat, qdxtool.ini): "
              << QDir::toNativeSeparators(qdx::ProgramFolder::inUse()) << "\n";
        return args.size() < 2 ? Usage : Ok;
    }
    if (args[1] == "--version" || args[1] == "-v") {
        out() << "qdxctl " << QCoreApplication::applicationVersion() << "\n";
        return Ok;
    }
    const QString command = args[1];
    // Each command gets an argument list shaped like argv, whose first element names the command,
    // e.g. "qdxctl read X" gives ["qdxctl read", "X"].
    QStringList rest = args.mid(2);
    rest.prepend(QStringLiteral("qdxctl ") + command);
    if (command == "ports")
        return cmdPorts(rest);
    if (command == "probe")
        return cmdProbe(rest);
    if (command == "registers")
        return cmdRegisters(rest);
    if (command == "read")
        return cmdRead(rest);
    if (command == "write")
        return cmdWrite(rest);
    if (command == "show")
        return cmdShow(rest);
    if (command == "diff")
        return cmdDiff(rest);
    // The monitor takes the full args, not rest, because handOverToMonitor strips the first two
    // words itself.
    if (command == "monitor")
        return handOverToMonitor(args);
    if (command == "superuser-password")
        return cmdSuperuserPassword(rest);
    if (command == "calibrate")
        return cmdCalibrate(rest);
    if (command == "coefficients")
        return cmdCoefficients(rest);
    return fail(Usage, QStringLiteral("unknown command '%1' (see qdxctl --help)").arg(command));
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before arguments() and applicationDirPath() are used.
    QCoreApplication app(argc, argv);
    startProgram();
    // finishOutput can replace the command's status with OutputFailure when writing standard
    // output failed.
    return finishOutput(run(QCoreApplication::arguments()));
}
