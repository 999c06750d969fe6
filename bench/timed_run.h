#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qdx::bench {

// Milliseconds from start to end of one run of a whole program, -1 when it
// failed or printed fewer than `expectLines` lines.
inline double timedRun(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                       int expectLines)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    const QByteArray out = p.readAllStandardOutput();
    if (out.count('\n') < expectLines)
        return -1;
    return ms;
}

} // namespace qdx::bench
