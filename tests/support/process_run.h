#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qdx::test {

// What a finished command printed and returned; code -1 when it crashed or did
// not finish in time.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Runs `program` with `args`, feeds it `input` and waits for it to end.
inline Run runProcess(const QString &program, const QStringList &args, const QByteArray &input = {},
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                      int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// qdxctl as CTest names it in QDXCTL.
inline Run qdxctl(const QStringList &args, const QByteArray &input = {},
                  const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return runProcess(qEnvironmentVariable("QDXCTL"), args, input, env);
}

} // namespace qdx::test
