#pragma once

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace qdx::bench {

// Lets the event loop run for `ms` without waking up in between (QTest::qWait
// would wake every 10 ms and charge that to the figures).
inline void runFor(qint64 ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace qdx::bench
