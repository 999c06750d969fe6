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
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

using namespace qdx::sim;

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
    errno = saved;
}

void printLine(const QString &text)
{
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
    StdinReader(Console *console, QObject *parent)
        : QObject(parent)
        , m_console(console)
    {
        if (::fcntl(STDIN_FILENO, F_GETFD) < 0)
            return;
        m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
    }

private:
    void onReadable()
    {
        char buf[1024];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            m_notifier->setEnabled(false);
            if (!m_line.isEmpty())
                runLine(std::exchange(m_line, {}));
            return;
        }
        m_line.append(buf, n);
        qsizetype nl;
        while ((nl = m_line.indexOf('\n')) >= 0) {
            const QByteArray line = m_line.left(nl);
            m_line.remove(0, nl + 1);
            runLine(line);
        }
        if (m_line.size() > 4096) // no line is that long: drop it
            m_line.clear();
    }

    void runLine(const QByteArray &line)
    {
        const QString answer = m_console->execute(QString::fromLocal8Bit(line).trimmed());
        if (!answer.isEmpty())
            printLine(answer);
    }

    Console *m_console;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_line;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qdxsim"));
    QCoreApplication::setApplicationVersion(qdx::buildVersion());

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
    const QCommandLineOption addressOpt(QStringLiteral("address"), QStringLiteral("Module address 1..254 (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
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
    parser.addOptions({modelOpt, autoOpt, addressOpt, versionOpt, paceOpt, linkOpt, logOpt, quietOpt, listenOpt,
                       framingOpt});
    // Register 50's option was once called --version; followed by a value it
    // still means that. Alone it tells the build's version, as everywhere.
    QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1String("--version=")))
            arguments[i].replace(0, int(qstrlen("--version")), QStringLiteral("--software-version"));
        else if (arguments[i] == QLatin1String("--version") && i + 1 < arguments.size()
                 && !arguments[i + 1].startsWith(u'-'))
            arguments[i] = QStringLiteral("--software-version");
    }
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
        return 2;
    }

    Options options;
    const QString model = parser.value(modelOpt).toUpper();
    if (model == QLatin1String("K"))
        options.model = 0;
    else if (model == QLatin1String("UE") || model == QLatin1String("U/E") || model == QLatin1String("U")
             || model == QLatin1String("E"))
        options.model = 1;
    else {
        printError(QStringLiteral("--model takes K or UE"));
        return 2;
    }
    options.autoStart = parser.isSet(autoOpt);
    bool ok = false;
    const int address = parser.value(addressOpt).toInt(&ok);
    if (!ok || address < 1 || address > 254) {
        printError(QStringLiteral("--address takes 1..254"));
        return 2;
    }
    options.address = quint8(address);
    const double version = parser.value(versionOpt).toDouble(&ok);
    if (!ok || version < 0 || version > 6553.5) {
        printError(QStringLiteral("--software-version takes a number such as 4.5"));
        return 2;
    }
    options.version = quint16(qRound(version * 10));
    options.pace = parser.isSet(paceOpt);
    const bool quiet = parser.isSet(quietOpt);
    const bool listen = parser.isSet(listenOpt);
    QHostAddress listenHost;
    quint16 listenPort = 0;
    if (listen) {
        QString why;
        if (!parseListenAddress(parser.value(listenOpt), &listenHost, &listenPort, &why)) {
            printError(why);
            return 2;
        }
        if (parser.isSet(linkOpt)) {
            printError(QStringLiteral("--link names a pseudo-terminal; with --listen there is none"));
            return 2;
        }
    } else if (parser.isSet(framingOpt)) {
        printError(QStringLiteral("--framing goes with --listen; the pseudo-terminal carries RTU frames"));
        return 2;
    }
    const QString framingText = parser.value(framingOpt).toLower();
    if (framingText != QLatin1String("rtu") && framingText != QLatin1String("modbus-tcp")) {
        printError(QStringLiteral("--framing takes rtu or modbus-tcp"));
        return 2;
    }
    const LineServer::Framing framing
        = framingText == QLatin1String("rtu") ? LineServer::Framing::Rtu : LineServer::Framing::ModbusTcp;

    QFile logFile;
    if (parser.isSet(logOpt)) {
        logFile.setFileName(parser.value(logOpt));
        if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            printError(QStringLiteral("cannot write %1: %2").arg(logFile.fileName(), logFile.errorString()));
            return 1;
        }
    }

    // SIGTERM, SIGINT and SIGHUP end the event loop through a pipe, so that the
    // link and the pseudo-terminal are cleaned up on the way out.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        printError(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background of an interactive shell, a read of the terminal
    // fails instead of stopping the process; the console then just goes quiet.
    std::signal(SIGTTIN, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char c;
        while (::read(g_signalPipe[0], &c, 1) > 0) {
        }
        QCoreApplication::quit();
    });

    Controller controller(options);
    std::unique_ptr<LineServer> serverHolder;
    QString error;
    if (listen) {
        auto tcp = std::make_unique<TcpServer>(&controller, framing);
        if (!tcp->listen(listenHost, listenPort, &error)) {
            printError(error);
            return 1;
        }
        printLine(tcp->portName());
        if (!quiet) {
            QObject::connect(tcp.get(), &TcpServer::clientConnected, &app,
                             [](const QString &peer) { printLine(QStringLiteral("client %1 connected").arg(peer)); });
            QObject::connect(tcp.get(), &TcpServer::clientGone, &app,
                             [](const QString &peer) { printLine(QStringLiteral("client %1 gone").arg(peer)); });
            QObject::connect(tcp.get(), &TcpServer::clientRefused, &app, [](const QString &peer) {
                printLine(QStringLiteral("client %1 refused: one client at a time").arg(peer));
            });
        }
        serverHolder = std::move(tcp);
    } else {
        auto pty = std::make_unique<PtyServer>(&controller);
        if (!pty->open(&error)) {
            printError(error);
            return 1;
        }
        printLine(pty->devicePath());
        if (parser.isSet(linkOpt)) {
            if (!pty->createLink(parser.value(linkOpt), &error)) {
                printError(error);
                return 1;
            }
            printLine(QStringLiteral("link %1").arg(pty->linkPath()));
        }
        serverHolder = std::move(pty);
    }
    LineServer &server = *serverHolder;

    // Every request gets its line, in the order the requests came: an answered
    // one when the last byte of its reply has gone out, with that time (the
    // replies leave in the order they were made); one without a reply as soon as
    // everything before it is written.
    struct LogEntry
    {
        LoggedRequest request;
        qint64 lastByteNs = 0;
        bool done = false;
    };
    std::deque<LogEntry> logQueue;
    auto writeLog = [&logFile](const LogEntry &e) {
        QByteArray line = formatLogLine(e.request).toUtf8();
        if (e.lastByteNs)
            line += ", last byte " + QByteArray::number(e.lastByteNs);
        logFile.write(line + '\n');
        logFile.flush();
    };
    auto drainLog = [&] {
        while (!logQueue.empty() && logQueue.front().done) {
            writeLog(logQueue.front());
            logQueue.pop_front();
        }
    };
    if (logFile.isOpen()) {
        QObject::connect(&controller, &Controller::requestHandled, &app, [&](const LoggedRequest &r) {
            logQueue.push_back({r, 0, !r.answered});
            drainLog();
        });
        QObject::connect(&server, &LineServer::requestDropped, &app, [&](const QByteArray &frame) {
            LoggedRequest r;
            r.monotonicNs = monotonicNs();
            r.frame = frame;
            r.dropped = true;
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
            logQueue.push_back({r, 0, true});
            drainLog();
        });
        QObject::connect(&server, &LineServer::replySent, &app, [&](qint64 ns) {
            for (LogEntry &e : logQueue) {
                if (!e.done) {
                    e.lastByteNs = ns;
                    e.done = true;
                    break;
                }
            }
            drainLog();
        });
    }

    Console console(&controller, &server);
    console.setEvents(!quiet);
    QObject::connect(&console, &Console::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&console, &Console::output, &app, [](const QString &text) { printLine(text); });
    StdinReader reader(&console, &app);

    if (!quiet) {
        printLine(QStringLiteral("QDX7200%1 %2, address %3, version %4%5; type help for commands")
                      .arg(options.model == 1 ? QStringLiteral("U/E") : QStringLiteral("K"),
                           options.autoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"))
                      .arg(options.address)
                      .arg(options.version / 10.0, 0, 'f', 1)
                      .arg(options.pace ? QStringLiteral(", paced") : QString()));
    }

    const int rc = app.exec();
    if (auto *pty = qobject_cast<PtyServer *>(&server))
        pty->close();
    else if (auto *tcp = qobject_cast<TcpServer *>(&server))
        tcp->close();
    for (LogEntry &e : logQueue)
        e.done = true;
    drainLog();
    logFile.close();
    return rc;
}
