#pragma once

#include "sim/lib/controller.h"
#include "sim/lib/pty_server.h"
#include "tests/support/frames.h" // requestFrame, for exchange()

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <memory>

namespace qdx::test {

// A simulated controller on a pseudo-terminal inside the test process. The pty
// opens on construction; a test opens devicePath() (or a link made with
// server().createLink()) like any serial port and talks to controller().
// Everything runs in the test's thread: wait for replies with the event loop
// (exchange(), QSignalSpy::wait, QTRY_*), never with blocking waitFor* calls.
class SimFixture
{
public:
    explicit SimFixture(const sim::Options &options = {});
    ~SimFixture();

    bool isOpen() const { return m_server->isOpen(); }
    QString error() const { return m_error; }
    QString devicePath() const { return m_server->devicePath(); }
    sim::Controller &controller() { return *m_controller; }
    sim::PtyServer &server() { return *m_server; }

private:
    std::unique_ptr<sim::Controller> m_controller;
    std::unique_ptr<sim::PtyServer> m_server;
    QString m_error;
};

// Opens `device` as the tool does: 9600 baud, 8 data bits, no parity, 2 stop bits.
bool openSerial(QSerialPort &port, const QString &device);

// Sends `request` (a whole frame) and lets the event loop run until `expected`
// bytes have arrived or `timeoutMs` has passed; returns what arrived by then.
// With expected < 0 it collects everything until the time-out.
QByteArray exchange(QSerialPort &port, const QByteArray &request, int expected, int timeoutMs = 2000);

// The requests of the controller's log from `from` on, as "address/function/start=value".
QStringList requestTexts(const sim::Controller &controller, qsizetype from = 0);

} // namespace qdx::test
