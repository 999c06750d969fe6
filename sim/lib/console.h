#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace qdx::sim {

class Controller;
class LineServer;

// The simulator's line commands: mains failure, alarms, inputs, registers,
// parameters, faults, pacing, the request log. execute() takes one line and
// returns the answer text (without a final newline).
class Console : public QObject
{
    Q_OBJECT

public:
    explicit Console(Controller *controller, LineServer *server = nullptr, QObject *parent = nullptr);

    QString execute(const QString &line);
    static QString helpText();
    // Whether writes of calibration coefficients and of register 154 are told
    // on output() as they come (off until switched on).
    void setEvents(bool on) { m_events = on; }

Q_SIGNALS:
    void quitRequested();
    // Unasked output, such as the request trace.
    void output(const QString &text);

private:
    QString status() const;
    QString mains(const QStringList &a);
    QString alarm(const QStringList &a);
    QString bit(const QStringList &a);
    QString reg(const QStringList &a);
    QString parameter(const QStringList &a);
    QString input(const QStringList &a);
    QString set(const QStringList &a);
    QString command(const QStringList &a);
    QString counters(const QStringList &a);
    QString fault(const QStringList &a);
    QString faultList() const;
    QString log(const QStringList &a);
    QString calibration() const;
    void tellParameterWrite(int n, quint16 value);
    void tellClosingWrite(quint16 value);

    Controller *m_c;
    LineServer *m_server;
    bool m_trace = false;
    bool m_events = false;
};

} // namespace qdx::sim
