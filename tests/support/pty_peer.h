#pragma once

// A pseudo-terminal whose far end the test plays: the tool opens the slave
// device as its serial port, and every 8-byte request it sends is recorded and
// handed to `responder`, whose answer (if any) goes back down the line. An
// empty answer is a silent controller.

#include "tests/support/frames.h"

#include <QByteArray>
#include <QList>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdlib.h>
#include <unistd.h>

namespace qdx::test {

class PtyPeer
{
public:
    PtyPeer()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_device = QString::fromLocal8Bit(::ptsname(m_master));
        // Holding the slave open keeps the master readable while the tool has
        // the port closed.
        m_slave = ::open(m_device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readMaster(); });
    }

    ~PtyPeer()
    {
        m_notifier.reset();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }

    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    QString device() const { return m_device; }

    // Every request received so far, 8 bytes each.
    QList<QByteArray> frames;
    // The answer to a request; empty for none.
    std::function<QByteArray(const QByteArray &request)> responder;
    // How long the controller takes to answer.
    int replyDelayMs = 0;

    // Answers the module probe (register 151) with `code` and every other
    // function-3 read with zero registers.
    void answerWithModuleCode(quint8 code)
    {
        responder = [code](const QByteArray &request) {
            if (quint8(request[1]) != 3)
                return QByteArray();
            const int start = quint8(request[2]) << 8 | quint8(request[3]);
            const int count = quint8(request[4]) << 8 | quint8(request[5]);
            QByteArray data(2 * count, '\0');
            if (start == 151 && count == 1)
                data[1] = char(code);
            return replyFrame(quint8(request[0]), ReadHoldingRegisters, data);
        };
    }

    // Frames whose start register is `start` (function 3).
    int readsOf(int start) const
    {
        int n = 0;
        for (const QByteArray &f : frames)
            if (quint8(f[1]) == 3 && (quint8(f[2]) << 8 | quint8(f[3])) == start)
                ++n;
        return n;
    }

private:
    void send(const QByteArray &bytes)
    {
        if (::write(m_master, bytes.constData(), size_t(bytes.size())) != bytes.size())
            qWarning("pty peer: short write");
    }

    void readMaster()
    {
        char chunk[512];
        for (;;) {
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                break;
            m_pending.append(chunk, qsizetype(n));
        }
        while (m_pending.size() >= 8) {
            const QByteArray request = m_pending.first(8);
            m_pending.remove(0, 8);
            frames.append(request);
            const QByteArray reply = responder ? responder(request) : QByteArray();
            if (reply.isEmpty())
                continue;
            if (replyDelayMs > 0)
                QTimer::singleShot(replyDelayMs, m_notifier.get(), [this, reply] { send(reply); });
            else
                send(reply);
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_device;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace qdx::test
