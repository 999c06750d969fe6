/*
 * Turns the link's transaction signals into what the window shows. A start arms a single-shot
 * delay, and the busy cursor and wait text appear only if the link is still busy when that delay
 * fires. A finish stops the delay and takes down only its own wait text. It then posts a failure
 * text, or clears an earlier one after a good exchange. The bar's current message is compared
 * before each clear, so another message shown meanwhile stays.
 */
#include "ui/main/link_activity.h"

#include "core/link/link.h"
#include "core/link/link_messages.h"

#include <QStatusBar>
#include <QWidget>

namespace qdx {

LinkActivity::LinkActivity(Link *link, QWidget *window, QStatusBar *statusBar, std::function<QString()> portName,
                           QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_window(window)
    , m_statusBar(statusBar)
    , m_portName(std::move(portName))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kShowAfterMs);
    connect(&m_delay, &QTimer::timeout, this, &LinkActivity::showWait);
    connect(m_link, &Link::transactionStarted, this, &LinkActivity::started);
    connect(m_link, &Link::transactionFinished, this, &LinkActivity::finished);
}

void LinkActivity::started()
{
    m_delay.start();
}

void LinkActivity::showWait()
{
    // The busy check keeps the wait from appearing once no transaction is running any more.
    if (!m_link->busy())
        return;
    m_showingWait = true;
    m_window->setCursor(Qt::BusyCursor);
    m_waitText = LinkMessages::waiting(m_link->timeoutSeconds());
    m_statusBar->showMessage(m_waitText);
}

void LinkActivity::finished(bool ok)
{
    // Stopping the delay here means a transaction finishing within 500 ms never shows the wait at
    // all.
    m_delay.stop();
    if (m_showingWait) {
        m_showingWait = false;
        m_window->unsetCursor();
        if (m_statusBar->currentMessage() == m_waitText)
            m_statusBar->clearMessage();
    }
    // A port that is gone or was never open has its own message already.
    if (!ok && m_link->isOpen() && !m_link->lastFailure().isEmpty())
        showFailure(LinkMessages::failedExchange(m_portName(), m_link->lastFailure()));
    // A failure message leaves when the failure does; whatever else the bar
    // shows meanwhile stays.
    if (ok && !m_failureText.isEmpty()) {
        if (m_statusBar->currentMessage() == m_failureText)
            m_statusBar->clearMessage();
        m_failureText.clear();
    }
}

void LinkActivity::showFailure(const QString &text)
{
    m_failureText = text;
    m_statusBar->showMessage(text);
}

} // namespace qdx
