// qdxsim: a QDX7200 controller on a pseudo-terminal or a TCP port, with a console
// on standard input.

#include "core/link/frame.h"
#include "core/version/build_version.h"
#include "sim/lib/console.h"
#include "sim/lib/controller.h"
#include "sim/lib/monotonic.h"
#include "sim/lib/pty_server.h"
#include "sim/lib/tcp_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <deque>
#include <functional>
#include <vector>
#include <cstdio>
#include <cstring>
#include <optional>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

using namespace qdx::sim;

namespace {

// The self-pipe between the signal handler and the event loop: onSignal writes into end [1] and
// the loop watches end [0]; both stay -1 until handleSignals() creates them.
int g_signalPipe[2] = {-1, -1};

// Runs as a signal handler, so it only calls write(), one of the calls POSIX allows there, and
// puts errno back for the interrupted code. The pipe is non-blocking, so when it is full the byte
// is dropped and the handler returns; one waiting byte is enough to wake the loop.
void onSignal(int)
{
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
    errno = saved;
}

void printLine(const QString &text)
{
    // Flushed after every line, so a script that reads this process's output through a pipe gets
    // the device path at once rather than when a buffer fills.
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printError(const QString &text)
{
    std::fprintf(stderr, "qdxsim: %s\n", text.toLocal8Bit().constData());
}

// Reads console lines from standard input. End of input only stops the reading:
// scripts run the simulator with </dev/null and it keeps serving.
class StdinReader : public QObject
{
public:
    using Run = std::function<QString(const QString &)>;
    StdinReader(Run run, QObject *parent)
        : QObject(parent)
        , m_run(std::move(run))
    {
        // When standard input is no open descriptor (F_GETFD fails), no notifier is made and the
        // reader stays idle for the whole run.
        if (::fcntl(STDIN_FILENO, F_GETFD) < 0)
            return;
        m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
    }

private:
    void onReadable()
    {
        char buf[1024];
        // At most 1024 bytes per wakeup; the rest stays for the next one.
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // A read that would block or was interrupted is simply tried again at the next wakeup.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // End of input or any other read error: the notifier is disabled so a closed input does
        // not wake the loop again and again, and a last line without a newline still runs.
        if (n <= 0) {
            m_notifier->setEnabled(false);
            if (!m_line.isEmpty())
                runLine(std::exchange(m_line, {}));
            return;
        }
        m_line.append(buf, n);
        qsizetype nl;
        // Every complete line runs in the order it came; a partial line waits in m_line for its
        // newline.
        while ((nl = m_line.indexOf('\n')) >= 0) {
            const QByteArray line = m_line.left(nl);
            m_line.remove(0, nl + 1);
            runLine(line);
        }
        // Example: 5000 bytes without a newline are thrown away, and whatever follows starts a
        // fresh line.
        if (m_line.size() > 4096) // no line is that long: drop it
            m_line.clear();
    }

    void runLine(const QByteArray &line)
    {
        // Lines are trimmed before they run; an empty answer prints nothing.
        const QString answer = m_run(QString::fromLocal8Bit(line).trimmed());
        if (!answer.isEmpty())
            printLine(answer);
    }

    Run m_run;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_line;
};

// Upper bound for --sets, each set being a line of its own.
constexpr int kMaxSets = 1000;
// Upper bound for the module addresses on one line.
constexpr int kMaxModules = 32;

// What the command line asks for.
struct Arguments
{
    Options options;               // the first module's; the others differ by address
    QList<quint8> addresses;       // the modules on each line, the first echoes writes to slave 0
    bool quiet = false;
    bool listen = false;
    QHostAddress listenHost;
    // Port 0 lets the system pick; with several sets each then gets its own free port.
    quint16 listenPort = 0;
    LineServer::Framing framing = LineServer::Framing::Rtu;
    // How many lines to build, each with its own modules and TCP port.
    int sets = 1;
    QString link;                  // --link PATH
    QString log;                   // --log FILE
};

// "1", "1,2,5": the module addresses of a line, each once.
bool parseAddresses(const QString &text, QList<quint8> *addresses)
{
    // Example: "1,,2" gives 1 and 2, since empty items are skipped; "1,1", "0", "255" and "" are
    // all refused. After a refusal the list may hold the items read up to that point.
    addresses->clear();
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int a = item.trimmed().toInt(&ok);
        if (!ok || a < 1 || a > 254 || addresses->contains(quint8(a)))
            return false;
        addresses->append(quint8(a));
    }
    return !addresses->isEmpty() && addresses->size() <= kMaxModules;
}

// Reads the command line; prints what is wrong and returns the exit status
// in *status when the program should end (help and version included).
std::optional<Arguments> parseArguments(QCoreApplication &app, int *status)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A QDX7200 generator-set controller on a pseudo-terminal (Modbus RTU, 9600 baud 8N2),\n"
        "or behind a simulated network gateway with --listen.\n"
        "Prints the device path (or the port's network address), then reads console commands\n"
        "on standard input (type help)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption modelOpt(QStringLiteral("model"), QStringLiteral("Controller model: K or UE (default K)."),
                                      QStringLiteral("K|UE"), QStringLiteral("K"));
    const QCommandLineOption autoOpt(QStringLiteral("auto-start"),
                                     QStringLiteral("Auto Start Module instead of AMF Module."));
    const QCommandLineOption addressOpt(
        QStringLiteral("address"),
        QStringLiteral("Module address 1..254 (default 1). Several, separated by commas (1,2,5), put that many "
                       "modules on one line: each answers at its own address, all take writes to slave 0, and "
                       "only the first echoes them. A console line '#A COMMAND' goes to the module at address A."),
        QStringLiteral("N[,N...]"), QStringLiteral("1"));
    const QCommandLineOption versionOpt(QStringLiteral("software-version"),
                                        QStringLiteral("Software version in register 50 (default 4.5). The older "
                                                       "spelling --version X.Y still sets it; --version alone "
                                                       "prints the version of qdxsim."),
                                        QStringLiteral("X.Y"), QStringLiteral("4.5"));
    const QCommandLineOption paceOpt(QStringLiteral("pace"),
                                     QStringLiteral("Send replies at the real speed of 9600 baud 8N2."));
    const QCommandLineOption linkOpt(QStringLiteral("link"),
                                     QStringLiteral("Keep a symbolic link PATH to the device while running."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption logOpt(QStringLiteral("log"), QStringLiteral("Write one line per request to FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("Print only the device path and link."));
    const QCommandLineOption listenOpt(
        QStringLiteral("listen"),
        QStringLiteral("Serve on a TCP port instead of a pseudo-terminal, as a gateway would: HOST "
                       "127.0.0.1 unless given, PORT 0 for any free one. One client at a time; a "
                       "second connection is closed at once."),
        QStringLiteral("[HOST:]PORT"));
    const QCommandLineOption framingOpt(
        QStringLiteral("framing"),
        QStringLiteral("With --listen: rtu (the serial frames as they are, as ser2net passes them; "
                       "the default) or modbus-tcp."),
        QStringLiteral("rtu|modbus-tcp"), QStringLiteral("rtu"));
    const QCommandLineOption setsOpt(
        QStringLiteral("sets"),
        QStringLiteral("With --listen: serve N sets, each its own controller and engine, on N consecutive "
                       "ports from PORT (each on a free port of its own with PORT 0). Prints one address "
                       "a line; a console line '@K COMMAND' goes to set K (1..N), '@* COMMAND' to every "
                       "set, a line without '@' to set 1."),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({modelOpt, autoOpt, addressOpt, versionOpt, paceOpt, linkOpt, logOpt, quietOpt, listenOpt,
                       framingOpt, setsOpt});
    // Register 50's option was once called --version; followed by a value it
    // still means that. Alone it tells the build's version, as everywhere.
    QStringList arguments = QCoreApplication::arguments();
    // Example: "--version=4.6" becomes "--software-version=4.6", and "--version 4.6" becomes
    // "--software-version 4.6"; "--version" at the end or before another option is left alone, and
    // process() then prints the build's version and ends the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1String("--version=")))
            arguments[i].replace(0, int(qstrlen("--version")), QStringLiteral("--software-version"));
        else if (arguments[i] == QLatin1String("--version") && i + 1 < arguments.size()
                 && !arguments[i + 1].startsWith(u'-'))
            arguments[i] = QStringLiteral("--software-version");
    }
    parser.process(arguments);
    Q_UNUSED(app);
    *status = 2;
    // From here each error return leaves *status at 2; only the success path at the end sets it to
    // 0.
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
        return std::nullopt;
    }

    Arguments a;
    // The model is matched without regard to case, so "ue", "u/e", "u" and "e" all choose model 1.
    const QString model = parser.value(modelOpt).toUpper();
    if (model == QLatin1String("K"))
        a.options.model = 0;
    else if (model == QLatin1String("UE") || model == QLatin1String("U/E") || model == QLatin1String("U")
             || model == QLatin1String("E"))
        a.options.model = 1;
    else {
        printError(QStringLiteral("--model takes K or UE"));
        return std::nullopt;
    }
    a.options.autoStart = parser.isSet(autoOpt);
    if (!parseAddresses(parser.value(addressOpt), &a.addresses)) {
        printError(QStringLiteral("--address takes 1..254, or up to %1 different ones separated by commas")
                       .arg(kMaxModules));
        return std::nullopt;
    }
    // The first address on the line is the first module's; the others differ from it only in
    // address.
    a.options.address = a.addresses.first();
    bool ok = false;
    const double version = parser.value(versionOpt).toDouble(&ok);
    // The upper bound keeps the value in tenths within quint16: 6553.5 x 10 = 65535. Example: 4.5
    // is stored as 45.
    if (!ok || version < 0 || version > 6553.5) {
        printError(QStringLiteral("--software-version takes a number such as 4.5"));
        return std::nullopt;
    }
    a.options.version = quint16(qRound(version * 10));
    a.options.pace = parser.isSet(paceOpt);
    a.quiet = parser.isSet(quietOpt);
    a.listen = parser.isSet(listenOpt);
    // --link and --listen exclude each other, and --framing goes only with --listen.
    if (a.listen) {
        QString why;
        if (!parseListenAddress(parser.value(listenOpt), &a.listenHost, &a.listenPort, &why)) {
            printError(why);
            return std::nullopt;
        }
        if (parser.isSet(linkOpt)) {
            printError(QStringLiteral("--link names a pseudo-terminal; with --listen there is none"));
            return std::nullopt;
        }
    } else if (parser.isSet(framingOpt)) {
        printError(QStringLiteral("--framing goes with --listen; the pseudo-terminal carries RTU frames"));
        return std::nullopt;
    }
    // The framing text is checked even when the option is not set; its default "rtu" passes.
    const QString framingText = parser.value(framingOpt).toLower();
    if (framingText != QLatin1String("rtu") && framingText != QLatin1String("modbus-tcp")) {
        printError(QStringLiteral("--framing takes rtu or modbus-tcp"));
        return std::nullopt;
    }
    a.framing = framingText == QLatin1String("rtu") ? LineServer::Framing::Rtu : LineServer::Framing::ModbusTcp;
    // A non-number, 0 or more than kMaxSets is refused.
    a.sets = parser.value(setsOpt).toInt(&ok);
    if (!ok || a.sets < 1 || a.sets > kMaxSets) {
        printError(QStringLiteral("--sets takes 1..%1").arg(kMaxSets));
        return std::nullopt;
    }
    if (a.sets > 1 && !a.listen) {
        printError(QStringLiteral("--sets goes with --listen: each set has a TCP port of its own"));
        return std::nullopt;
    }
    if (a.sets > 1 && parser.isSet(logOpt)) {
        printError(QStringLiteral("--log records one set; leave it out with --sets"));
        return std::nullopt;
    }
    a.link = parser.value(linkOpt);
    a.log = parser.value(logOpt);
    *status = 0;
    return a;
}

// SIGTERM, SIGINT and SIGHUP end the event loop through a pipe, so that the
// link and the pseudo-terminal are cleaned up on the way out.
bool handleSignals(QCoreApplication &app, QSocketNotifier **notifier)
{
    // Non-blocking ends: the handler's write never waits, and the draining read loop stops once
    // the pipe is empty.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        printError(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // With SA_RESTART, system calls cut short by these signals are restarted instead of failing
    // with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Ignoring SIGPIPE makes a write to a socket whose client is gone fail with an error rather
    // than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background of an interactive shell, a read of the terminal
    // fails instead of stopping the process; the console then just goes quiet.
    std::signal(SIGTTIN, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
    *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    // Every waiting byte is read, so several signals in a row end in a single quit; the cleanup
    // after app.exec() in main() then runs.
    QObject::connect(*notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        while (::read(g_signalPipe[0], &c, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    return true;
}

// One line: its modules, the server that carries its bytes, a console for each module.
struct Line
{
    // In the order of the --address list; consoles holds one console for each module at the same
    // index.
    std::vector<std::unique_ptr<Controller>> modules;
    std::unique_ptr<LineServer> server;
    std::vector<std::unique_ptr<Console>> consoles;

    // There is at least one module on any line buildLine() returns.
    Controller &first() const { return *modules.front(); }

    // close() is called through the concrete server type, PtyServer or TcpServer, whichever this
    // line holds.
    void close()
    {
        if (auto *pty = qobject_cast<PtyServer *>(server.get()))
            pty->close();
        else if (auto *tcp = qobject_cast<TcpServer *>(server.get()))
            tcp->close();
    }

    // The console of the module at `address`; null when the line has none.
    Console *console(int address) const
    {
        // The address is looked up in modules, and the console at the same index is returned.
        for (std::size_t i = 0; i < modules.size(); ++i)
            if (modules[i]->address() == address)
                return consoles[i].get();
        return nullptr;
    }
};

// The modules of one line and their server: a pseudo-terminal, or a TCP port
// (`port`, 0 for any free one). Prints why and returns null when it cannot.
std::unique_ptr<Line> buildLine(const Arguments &a, quint16 port, const QString &label)
{
    // Every module gets the shared options with its own address; all lines are built from the same
    // address list.
    auto line = std::make_unique<Line>();
    for (const quint8 address : a.addresses) {
        Options options = a.options;
        options.address = address;
        line->modules.push_back(std::make_unique<Controller>(options));
        // Only the first module of a line echoes what every module takes.
        line->modules.back()->setEchoBroadcasts(line->modules.size() == 1);
    }
    QString error;
    if (a.listen) {
        // The server is built around the first module; the others are added below, so the first
        // stays first on the line.
        auto tcp = std::make_unique<TcpServer>(&line->first(), a.framing);
        if (!tcp->listen(a.listenHost, port, &error)) {
            // With several sets the error names the set, such as "set 3: ...".
            printError(label.isEmpty() ? error : QStringLiteral("%1: %2").arg(label, error));
            return nullptr;
        }
        line->server = std::move(tcp);
    } else {
        auto pty = std::make_unique<PtyServer>(&line->first());
        if (!pty->open(&error)) {
            printError(error);
            return nullptr;
        }
        line->server = std::move(pty);
    }
    // Modules after the first join the line in address-list order, which is also the order their
    // replies follow the first's.
    for (std::size_t i = 1; i < line->modules.size(); ++i)
        line->server->addModule(line->modules[i].get());
    for (const auto &module : line->modules) {
        // Each console gets its own module and the line's shared server; with --quiet they are
        // made without events.
        line->consoles.push_back(std::make_unique<Console>(module.get(), line->server.get()));
        line->consoles.back()->setEvents(!a.quiet);
    }
    return line;
}

// Every request gets its log line, in the order the requests came: an answered
// one when the last byte of its reply has gone out, with that time (the replies
// leave in the order they were made); one without a reply as soon as
// everything before it is written.
class RequestLog : public QObject
{
public:
    RequestLog(QFile *file, LineServer *server, LineServer::Framing framing)
        : m_file(file)
    {
        connect(server, &LineServer::requestHandled, this, [this](const LoggedRequest &r) {
            // An unanswered request is done at once; an answered one waits for its replySent to
            // supply the last-byte time.
            m_queue.push_back({r, 0, !r.answered});
            drain();
        });
        // A request dropped from the full queue never reached the controller, so its fields are
        // read from the frame here.
        connect(server, &LineServer::requestDropped, this, [this, framing](const QByteArray &frame) {
            LoggedRequest r;
            r.monotonicNs = monotonicNs();
            r.frame = frame;
            r.dropped = true;
            // In Modbus TCP framing the unit id is byte 6, the function byte 7, and start and
            // value big-endian in bytes 8-9 and 10-11; at least 12 bytes are needed to reach byte
            // 11.
            if (framing == LineServer::Framing::ModbusTcp && frame.size() >= 12) {
                r.address = quint8(frame[6]);
                r.function = quint8(frame[7]);
                r.start = quint16(quint8(frame[8]) << 8 | quint8(frame[9]));
                r.value = quint16(quint8(frame[10]) << 8 | quint8(frame[11]));
            } else if (const auto request = qdx::Request::parse(frame)) {
                r.address = request->address;
                r.function = request->function;
                r.start = request->start;
                r.value = request->countOrValue;
            }
            m_queue.push_back({r, 0, true});
            drain();
        });
        // Unanswered and dropped entries are done already, so the first entry not done is the
        // oldest answered request, and replies leave in the order they were made. Example: with A
        // answered, B unanswered and C answered, the first replySent completes A and drain writes
        // A and B; the next completes C.
        connect(server, &LineServer::replySent, this, [this](qint64 ns) {
            for (Entry &e : m_queue) {
                if (!e.done) {
                    e.lastByteNs = ns;
                    e.done = true;
                    break;
                }
            }
            drain();
        });
    }

    // Writes what is still waiting, as it is.
    void finish()
    {
        // Entries still waiting for a reply are written without a last-byte time, since lastByteNs
        // stays 0.
        for (Entry &e : m_queue)
            e.done = true;
        drain();
    }

private:
    struct Entry
    {
        LoggedRequest request;
        qint64 lastByteNs = 0;
        bool done = false;
    };

    void drain()
    {
        // Writing stops at the first entry not yet done, so the file keeps the order the requests
        // came in even when later ones are ready.
        while (!m_queue.empty() && m_queue.front().done) {
            const Entry &e = m_queue.front();
            QByteArray line = formatLogLine(e.request).toUtf8();
            if (e.lastByteNs)
                line += ", last byte " + QByteArray::number(e.lastByteNs);
            m_file->write(line + '\n');
            // Flushed line by line, so the file holds every line written so far even if the
            // process is killed.
            m_file->flush();
            m_queue.pop_front();
        }
    }

    QFile *m_file;
    std::deque<Entry> m_queue;
};

// A console line's target: "@K " picks set K ("@* " every set), "#A " the module
// at address A (else each set's first). Returns the answer text.
QString runConsoleLine(const std::vector<std::unique_ptr<Line>> &lines, const QString &line)
{
    const int count = int(lines.size());
    QString rest = line;
    // Example: "@2 status" runs "status" on set 2, "@* #3 status" runs it on module 3 of every
    // set, and "status" alone goes to set 1.
    int target = 1; // 0: every set
    if (rest.startsWith(u'@')) {
        const qsizetype blank = rest.indexOf(u' ');
        // Without a blank, mid(1, -1) takes everything after the '@' and nothing is left to run.
        const QString which = rest.mid(1, blank < 0 ? -1 : blank - 1);
        rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
        bool ok = false;
        target = which == QLatin1String("*") ? 0 : which.toInt(&ok);
        // An unknown set such as "@0" or "@x" is answered with the valid range and nothing runs.
        if (which != QLatin1String("*") && (!ok || target < 1 || target > count))
            return QStringLiteral("no set '%1': sets are @1 to @%2, or @* for all").arg(which).arg(count);
    }
    int module = -1; // the first of each line
    if (rest.startsWith(u'#')) {
        const qsizetype blank = rest.indexOf(u' ');
        const QString which = rest.mid(1, blank < 0 ? -1 : blank - 1);
        rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
        bool ok = false;
        module = which.toInt(&ok);
        // The address is checked against the first line only; since every line is built from the
        // same address list, it holds for the others too.
        if (!ok || !lines.front()->console(module)) {
            QStringList known;
            for (const auto &m : lines.front()->modules)
                known << QString::number(m->address());
            return QStringLiteral("no module '%1': the line holds %2").arg(which, known.join(QStringLiteral(", ")));
        }
    }
    QStringList answers;
    for (int i = 0; i < count; ++i) {
        if (target != 0 && target != i + 1)
            continue;
        const Line &l = *lines[std::size_t(i)];
        // Without "#A" each set's first module runs the command.
        Console *console = module < 0 ? l.consoles.front().get() : l.console(module);
        const QString answer = console->execute(rest);
        if (!answer.isEmpty())
            answers << (count > 1 ? QStringLiteral("@%1 ").arg(i + 1) : QString()) + answer;
    }
    return answers.join(u'\n');
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qdxsim"));
    QCoreApplication::setApplicationVersion(qdx::buildVersion());

    int status = 0;
    const std::optional<Arguments> args = parseArguments(app, &status);
    // Help and version have already ended the program inside the parser; here status is 2 for a
    // rejected command line.
    if (!args)
        return status;
    const Arguments &a = *args;

    QFile logFile;
    if (!a.log.isEmpty()) {
        logFile.setFileName(a.log);
        // An existing log is truncated, and the program ends before any server is built if it
        // cannot be written.
        if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            printError(QStringLiteral("cannot write %1: %2").arg(logFile.fileName(), logFile.errorString()));
            return 1;
        }
    }
    QSocketNotifier *signalNotifier = nullptr;
    if (!handleSignals(app, &signalNotifier))
        return 1;

    // Build: one line, or one a set, each on its own port.
    std::vector<std::unique_ptr<Line>> lines;
    lines.reserve(std::size_t(a.sets));
    for (int i = 0; i < a.sets; ++i) {
        // Example: PORT 65534 with 3 sets gives set 3 the port 65536, so the program stops before
        // building it. With PORT 0 each set takes its own free port and this check does not apply.
        if (a.listenPort != 0 && a.listenPort + i > 65535) {
            printError(QStringLiteral("set %1: no port left").arg(i + 1));
            return 1;
        }
        const quint16 port = a.listenPort == 0 ? 0 : quint16(a.listenPort + i);
        auto line = buildLine(a, port, a.sets > 1 ? QStringLiteral("set %1").arg(i + 1) : QString());
        if (!line)
            return 1;
        lines.push_back(std::move(line));
    }
    // The first line's server is the one whose device path, link and client events are printed and
    // whose requests are logged.
    Line &first = *lines.front();

    // Tell where they are.
    if (auto *pty = qobject_cast<PtyServer *>(first.server.get())) {
        printLine(pty->devicePath());
        if (!a.link.isEmpty()) {
            QString error;
            if (!pty->createLink(a.link, &error)) {
                printError(error);
                return 1;
            }
            printLine(QStringLiteral("link %1").arg(pty->linkPath()));
        }
    } else {
        // Without a pseudo-terminal every server was built as a TcpServer, so the cast holds; one
        // address is printed per set.
        for (const auto &line : lines)
            printLine(static_cast<TcpServer *>(line->server.get())->portName());
    }
    std::unique_ptr<RequestLog> requestLog;
    // Only the first line is logged; --log together with several sets was refused earlier.
    if (logFile.isOpen())
        requestLog = std::make_unique<RequestLog>(&logFile, first.server.get(), a.framing);

    // Run: the consoles and the network clients' comings and goings.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString tag = a.sets > 1 ? QStringLiteral("@%1 ").arg(i + 1) : QString();
        for (std::size_t m = 0; m < lines[i]->consoles.size(); ++m) {
            Console *console = lines[i]->consoles[m].get();
            const QString moduleTag = lines[i]->modules.size() > 1
                                          ? QStringLiteral("#%1 ").arg(lines[i]->modules[m]->address())
                                          : QString();
            // Queued, so the event loop ends only after the console's current command has
            // returned.
            QObject::connect(console, &Console::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
            QObject::connect(console, &Console::output, &app,
                             [tag, moduleTag](const QString &text) { printLine(tag + moduleTag + text); });
        }
    }
    // Client events are printed only for a single set, and not with --quiet.
    if (auto *tcp = qobject_cast<TcpServer *>(first.server.get()); tcp && a.sets == 1 && !a.quiet) {
        QObject::connect(tcp, &TcpServer::clientConnected, &app,
                         [](const QString &peer) { printLine(QStringLiteral("client %1 connected").arg(peer)); });
        QObject::connect(tcp, &TcpServer::clientGone, &app,
                         [](const QString &peer) { printLine(QStringLiteral("client %1 gone").arg(peer)); });
        QObject::connect(tcp, &TcpServer::clientRefused, &app, [](const QString &peer) {
            printLine(QStringLiteral("client %1 refused: one client at a time").arg(peer));
        });
    }
    // The reader captures `lines` by reference; `lines` lives until main() returns, beyond the
    // event loop.
    StdinReader reader([&lines](const QString &line) { return runConsoleLine(lines, line); }, &app);

    if (!a.quiet) {
        QStringList addresses;
        for (const quint8 address : a.addresses)
            addresses << QString::number(address);
        if (a.sets > 1)
            printLine(QStringLiteral("%1 sets; '@K COMMAND' for set K, '@* COMMAND' for all; type help").arg(a.sets));
        else
            printLine(QStringLiteral("QDX7200%1 %2, %3 %4, version %5%6; type help for commands")
                          .arg(a.options.model == 1 ? QStringLiteral("U/E") : QStringLiteral("K"),
                               a.options.autoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"),
                               addresses.size() > 1 ? QStringLiteral("addresses") : QStringLiteral("address"),
                               addresses.join(QStringLiteral(", ")),
                               QString::number(a.options.version / 10.0, 'f', 1),
                               a.options.pace ? QStringLiteral(", paced") : QString()));
        // With several modules the help line names the one that echoes writes to slave 0, the
        // first address given.
        if (a.addresses.size() > 1)
            printLine(QStringLiteral("'#A COMMAND' for the module at address A; module %1 echoes writes to slave 0")
                          .arg(a.addresses.first()));
    }

    const int rc = app.exec();
    // Closing the lines after the loop removes the pseudo-terminal's link and drops any TCP client
    // before the program exits.
    for (const auto &line : lines)
        line->close();
    // The log is finished after the servers close, so whatever they reported while closing is
    // already in its queue.
    if (requestLog)
        requestLog->finish();
    logFile.close();
    return rc;
}
