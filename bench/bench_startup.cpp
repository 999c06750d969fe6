// Start-up figures of qdxtool: process start to the login dialog shown, "&OK" to
// the main window shown with its first page entered (port scan included), and the
// resident memory of the main window. Each figure is the median of several runs
// of a fresh process that goes through the tool's own start routine.
//
//   bench_startup [runs]        (default 9 runs per scenario)
//
// The controller is played on a pseudo-terminal mapped to COM1; it answers the
// module probe and the caption read at once.

#include "bench/median.h"
#include "bench/process_figures.h"
#include "core/access/access_store.h"
#include "core/messages/message.h"
#include "tests/support/pty_peer.h"
#include "ui/access/frm_access.h"
#include "ui/main/frm_main.h"
#include "ui/main/tool_session.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using qdx::bench::median;
using qdx::bench::nowNs;
using qdx::bench::residentKb;

namespace {

class Quiet : public qdx::MessagePresenter
{
public:
    qdx::MsgAnswer show(const qdx::Message &message) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return qdx::MsgAnswer::Ok;
    }
};

// One run of the tool, driven from inside: the login is answered as soon as it
// has been shown and painted.
int child(int argc, char **argv, const QString &password)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qdxtool"));
    QApplication::setQuitOnLastWindowClosed(false);
    Quiet presenter;
    qdx::ToolSession session(qdx::ProgramFolder::resolve(), &presenter);
    qint64 okAt = 0;
    QObject::connect(&session, &qdx::ToolSession::loginShown, &app, [&] {
        // Stamped once the event loop has handled the showing.
        QTimer::singleShot(0, &app, [&] {
            std::printf("login %lld\n", static_cast<long long>(nowNs()));
            qdx::FrmAccess *login = session.loginDialog();
            login->passwordBox()->setText(password);
            okAt = nowNs();
            login->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
    });
    QObject::connect(&session, &qdx::ToolSession::mainWindowReady, &app, [&] {
        const qint64 readyAt = nowNs();
        std::printf("main %lld %lld\n", static_cast<long long>(okAt), static_cast<long long>(readyAt));
        std::printf("page %d\n", session.mainWindow()->currentPage());
        std::printf("rss %ld\n", residentKb());
        std::fflush(stdout);
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    });
    session.start();
    return app.exec();
}

struct Scenario
{
    const char *name;
    QString password;
    int storedLine; // 0: fresh program folder
};

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 9;
    qdx::test::PtyPeer controller;
    if (!controller.isValid()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    controller.answerWithModuleCode(0);

    const Scenario scenarios[] = {
        {"engineer, first start (page 0)", QString(), 0},
        {"operator (page 2: probe and captions)", QStringLiteral("op"), 1},
        {"superuser BRIMTO (page 0, hashed check)", QStringLiteral("BRIMTO"), 0},
    };
    std::printf("qdxtool start-up, median of %d runs each\n", runs);
    std::printf("%-42s %12s %12s %10s\n", "scenario", "start->login", "OK->main", "RSS");
    for (const Scenario &scenario : scenarios) {
        std::vector<double> loginMs, mainMs, rssMb;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir home;
            if (scenario.storedLine > 0)
                qdx::AccessStore(home.path()).changePassword(scenario.storedLine, scenario.password);
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QDXTOOL_HOME"), home.path());
            env.insert(QStringLiteral("QDXTOOL_PORTS"),
                       QStringLiteral("COM1=%1;COM2=/nonexistent/qdx").arg(controller.device()));
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QEventLoop loop;
            QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            const qint64 startedAt = nowNs();
            process.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--child"), scenario.password});
            loop.exec(); // the controller answers meanwhile
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished();
                std::fprintf(stderr, "run %d of \"%s\" did not finish\n", run, scenario.name);
                continue;
            }
            for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f[0] == "login" && f.size() == 2)
                    loginMs.push_back((f[1].toLongLong() - startedAt) / 1e6);
                else if (f[0] == "main" && f.size() == 3)
                    mainMs.push_back((f[2].toLongLong() - f[1].toLongLong()) / 1e6);
                else if (f[0] == "rss" && f.size() == 2)
                    rssMb.push_back(f[1].toLong() / 1024.0);
            }
        }
        std::printf("%-42s %9.1f ms %9.1f ms %7.1f MB\n", scenario.name, median(loginMs), median(mainMs),
                    median(rssMb));
    }
    return 0;
}
