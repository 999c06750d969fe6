/*
 * Runs a simulated controller behind a pseudo-terminal and lets tests talk to it over a real
 * serial port. SimFixture owns the controller and the server that serves it, openSerial sets up
 * the line, exchange sends one request and gathers the answer, and requestTexts renders the
 * controller's request log.
 */
#include "tests/support/sim_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace qdx::test {

SimFixture::SimFixture(const sim::Options &options)
    : m_controller(std::make_unique<sim::Controller>(options))
    , m_server(std::make_unique<sim::PtyServer>(m_controller.get()))
{
    // A failure to open is kept in m_error rather than thrown, so the fixture still constructs.
    m_server->open(&m_error);
}

SimFixture::~SimFixture()
{
    m_server->close();
}

bool openSerial(QSerialPort &port, const QString &device)
{
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // The line is set up after opening: 9600 baud, 8 data bits, no parity, two stop bits.
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::TwoStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    port.clear();
    return true;
}

QByteArray exchange(QSerialPort &port, const QByteArray &request, int expected, int timeoutMs)
{
    // Stale input is discarded first, so the result holds only this request's answer.
    port.clear(QSerialPort::Input);
    port.readAll();
    QByteArray got;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto conn = QObject::connect(&port, &QSerialPort::readyRead, &loop, [&] {
        got.append(port.readAll());
        // A negative `expected` never ends the loop early, so all bytes until the deadline are
        // collected. Zero skips waiting entirely.
        if (expected >= 0 && got.size() >= expected)
            loop.quit();
    });
    port.write(request);
    deadline.start(timeoutMs);
    if (expected != 0)
        loop.exec();
    QObject::disconnect(conn);
    // This last read picks up bytes that arrived after the loop ended.
    got.append(port.readAll());
    return got;
}

QStringList requestTexts(const sim::Controller &controller, qsizetype from)
{
    QStringList out;
    const auto &log = controller.requestLog();
    for (qsizetype i = from; i < log.size(); ++i)
        out << QStringLiteral("%1/%2/%3=%4").arg(log[i].address).arg(log[i].function).arg(log[i].start).arg(log[i].value);
    return out;
}

} // namespace qdx::test
