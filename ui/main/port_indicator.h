#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QStatusBar;

namespace qdx {

class Link;

// The port in use, at the right of the status bar: "COM3: rtu-tcp://192.0.2.7:4001"
// or "COM1: /dev/ttyUSB0", nothing while no port is open. While a gateway's
// connection is down it says so ("connection dropped, made again on the next
// exchange") until an exchange succeeds again.
class PortIndicator : public QObject
{
    Q_OBJECT

public:
    // `portName` gives the name of the port in use, "COM1".
    PortIndicator(Link *link, QStatusBar *statusBar, std::function<QString()> portName, QObject *parent = nullptr);

    // Shows the port the link holds now; after it was opened or closed.
    void refresh();
    QString text() const;

private:
    Link *m_link;
    QLabel *m_label;
    std::function<QString()> m_portName;
    bool m_dropped = false;
};

} // namespace qdx
