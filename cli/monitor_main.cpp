// qdxctl-monitor: `qdxctl monitor`, which qdxctl hands the process over to.
// A program of its own so that only the monitor loads the broker's and the
// metrics endpoint's libraries.
#include "cli/cli.h"

#include <QCoreApplication>

using namespace qdx::cli;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    startProgram();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.prepend(QStringLiteral("qdxctl monitor"));
    return finishOutput(cmdMonitor(arguments));
}
