/*
 * Keeps a permanent status-bar label naming the port and the device or gateway behind it. The
 * label is refreshed on construction and whenever the link loses its connection or its port. A
 * dropped flag is set on connectionLost. It is cleared by the next successful transaction, or
 * whenever no port is open. The flag adds the dropped-connection note, but only for network links.
 */
#include "ui/main/port_indicator.h"

#include "core/link/link.h"

#include <QLabel>
#include <QStatusBar>

namespace qdx {

PortIndicator::PortIndicator(Link *link, QStatusBar *statusBar, std::function<QString()> portName, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_label(new QLabel(statusBar))
    , m_portName(std::move(portName))
{
    m_label->setObjectName(QStringLiteral("PortInUse_Label"));
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar->addPermanentWidget(m_label);
    connect(m_link, &Link::connectionLost, this, [this] {
        m_dropped = true;
        refresh();
    });
    connect(m_link, &Link::portLost, this, &PortIndicator::refresh);
    connect(m_link, &Link::transactionFinished, this, [this](bool ok) {
        if (ok && m_dropped) {
            m_dropped = false;
            refresh();
        }
    });
    refresh();
}

void PortIndicator::refresh()
{
    // A closed link also resets the flag, so a port opened later does not start with a stale
    // dropped note.
    if (!m_link->isOpen()) {
        m_dropped = false;
        m_label->clear();
        m_label->hide();
        return;
    }
    QString text = QStringLiteral("%1: %2").arg(m_portName(), m_link->device());
    if (m_link->isNetwork() && m_dropped)
        text = tr("%1 (connection dropped, made again on the next exchange)").arg(text);
    m_label->setText(text);
    m_label->setToolTip(m_link->isNetwork() ? tr("The gateway this port leads to") : tr("The serial device this port opens"));
    m_label->show();
}

QString PortIndicator::text() const
{
    return m_label->text();
}

} // namespace qdx
