#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <sys/resource.h>

#include <ctime>

namespace qdx::bench {

// The system's monotonic clock in nanoseconds, the same in every process.
inline qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// CPU time this process has used so far, user and system, in seconds.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident memory of process `pid` (this process when 0) in kB; -1 when the
// system does not say.
inline long residentKb(qint64 pid = 0)
{
    // /proc files report no size: read them whole rather than ask atEnd().
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace qdx::bench
