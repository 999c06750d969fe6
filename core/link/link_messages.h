#pragma once

#include "core/messages/message.h"

#include <QCoreApplication>
#include <QString>

namespace qdx {

// Messages of the controller link.
class LinkMessages
{
    Q_DECLARE_TR_FUNCTIONS(LinkMessages)

public:
    // A register write that got no eight-byte reply: Retry or Cancel.
    static Message writeFailure();
    // A write that must not go out, or must not be repeated: `why` says
    // which (the line holds other modules, more than one controller took it).
    static Message writeStopped(const QString &why);
    // The port choice could not open COMn.
    static Message portCannotOpen(int portNumber);

    // Why a transaction failed, one phrase each, for the status bar and qdxctl.
    static QString noAnswer(double timeoutSeconds);
    // `partial` says how much came: "3 of 7 bytes came back".
    static QString partialAnswer(const QString &partial, double timeoutSeconds);
    static QString portWentAway(const QString &reason);
    static QString portClosed();
    static QString notSent(const QString &reason);
    static QString cannotEncode(qint64 value);
    static QString busy();
    // A gateway's connection failed and the next attempt waits: "192.0.2.7:4001
    // refused the connection; next attempt in 2 s".
    static QString nextConnectAttempt(const QString &failure, int seconds);
    // The gateway's connection closed while a reply was awaited; `partial` says
    // what had come by then (empty: nothing).
    static QString connectionClosed(const QString &reason, const QString &partial);
    // Over Modbus TCP only replies to earlier requests came, and were thrown away.
    static QString onlyEarlierReplies(double timeoutSeconds);
    // The status bar while a transaction waits: "waiting for the controller… (up to 5 s)".
    static QString waiting(double timeoutSeconds);
    // The status bar's line for a failed exchange: "COM1: no answer within 5 s".
    static QString failedExchange(const QString &portName, const QString &why);
};

} // namespace qdx
