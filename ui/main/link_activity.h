#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QStatusBar;
class QWidget;

namespace qdx {

class Link;

// What the window shows of the link's work: while a transaction has waited
// longer than half a second, a busy cursor over the window and "waiting for
// the controller… (up to 5 s)" in the status bar; after a failed transaction,
// what came back ("COM1: no answer within 5 s") beside whatever message box
// the operation shows, until the next good exchange takes it away. The window
// stays live throughout: the wait runs in the link's own event loop.
class LinkActivity : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShowAfterMs = 500;

    // `portName` gives the name of the port in use, "COM1".
    LinkActivity(Link *link, QWidget *window, QStatusBar *statusBar, std::function<QString()> portName,
                 QObject *parent = nullptr);

    bool showingWait() const { return m_showingWait; }
    // Shows a failure of the link in the status bar; the next good exchange
    // takes it away.
    void showFailure(const QString &text);

private:
    void started();
    void finished(bool ok);
    void showWait();

    Link *m_link;
    QWidget *m_window;
    QStatusBar *m_statusBar;
    std::function<QString()> m_portName;
    QTimer m_delay;
    bool m_showingWait = false;
    QString m_waitText;
    QString m_failureText; // the failure on show, if it is still the bar's message
};

} // namespace qdx
