#include "app/app_icon.h"
#include "core/access/access_store.h"
#include "ui/main/tool_session.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qdxtool"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(QDXTOOL_VERSION_MAJOR).arg(QDXTOOL_VERSION_MINOR));
    QApplication::setWindowIcon(qdx::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(QDX_APP_ID));
    // The run ends by "&EXIT" or the exit question, not by the login dialog
    // closing on its way to the main window.
    QApplication::setQuitOnLastWindowClosed(false);

    qdx::ToolSession session(qdx::AccessStore::resolveProgramFolder());
    QObject::connect(
        &session, &qdx::ToolSession::finished, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    session.start();
    return app.exec();
}
