/*
 * Builds the link's texts for the user: three dialog Messages, each with a fixed key, a title, a
 * text, an icon and its buttons, and a set of translatable phrases that say why a transaction
 * failed. The phrases nest: partialAnswer and connectionClosed take a phrase made elsewhere, and
 * failedExchange puts the port name before any of them. Every phrase that shows seconds formats
 * them through the local seconds() helper, so they read alike everywhere.
 */
#include "core/link/link_messages.h"

namespace qdx {

Message LinkMessages::writeFailure()
{
    return {QStringLiteral("write-failure"), tr("Write error"), tr("Communication failure!"),
            MsgIcon::Exclamation, MsgButtons::RetryCancel};
}

Message LinkMessages::writeStopped(const QString &why)
{
    return {QStringLiteral("write-stopped"), tr("Write error"), why, MsgIcon::Exclamation, MsgButtons::Ok};
}

Message LinkMessages::portCannotOpen(int portNumber)
{
    //: %1 is the port number; the Chinese text reads "Com%1口打开错误！请重新设置！"
    return {QStringLiteral("port-cannot-open"), tr("Warning", "port choice"),
            tr("The Com%1 can't open! Please select other one!").arg(portNumber),
            MsgIcon::Information, MsgButtons::Ok};
}

namespace {

// Format 'g' with six significant digits drops trailing zeros, so 5.0 prints "5", 2.5 prints "2.5"
// and 0.1 prints "0.1" rather than "0.100000".
QString seconds(double s)
{
    return QString::number(s, 'g', 6);
}

} // namespace

QString LinkMessages::noAnswer(double timeoutSeconds)
{
    return tr("no answer within %1 s").arg(seconds(timeoutSeconds));
}

QString LinkMessages::partialAnswer(const QString &partial, double timeoutSeconds)
{
    //: %1 says how many bytes came, e.g. "3 of 7 bytes came back"
    return tr("%1 within %2 s").arg(partial, seconds(timeoutSeconds));
}

QString LinkMessages::portWentAway(const QString &reason)
{
    // An empty reason gives the bare phrase, so the text never ends in an empty "()".
    return reason.isEmpty() ? tr("the port went away") : tr("the port went away (%1)").arg(reason);
}

QString LinkMessages::portClosed()
{
    return tr("the port is not open");
}

QString LinkMessages::notSent(const QString &reason)
{
    return tr("the request could not be sent (%1)").arg(reason);
}

QString LinkMessages::cannotEncode(qint64 value)
{
    return tr("%1 cannot be sent in a request").arg(value);
}

QString LinkMessages::busy()
{
    return tr("another exchange with the controller is in progress");
}

QString LinkMessages::nextConnectAttempt(const QString &failure, int seconds)
{
    //: %1 says why the connection failed, e.g. "192.0.2.7:4001 refused the connection"
    return tr("%1; next attempt in %2 s").arg(failure).arg(seconds);
}

QString LinkMessages::connectionClosed(const QString &reason, const QString &partial)
{
    //: %1 is e.g. "192.0.2.7:4001 closed the connection", %2 e.g. "3 of 7 bytes came back"
    return partial.isEmpty() ? tr("%1 before an answer came").arg(reason) : tr("%1 after %2").arg(reason, partial);
}

QString LinkMessages::onlyEarlierReplies(double timeoutSeconds)
{
    return tr("no answer within %1 s, only a late reply to an earlier request (thrown away)")
        .arg(seconds(timeoutSeconds));
}

QString LinkMessages::waiting(double timeoutSeconds)
{
    return tr("waiting for the controller… (up to %1 s)").arg(seconds(timeoutSeconds));
}

QString LinkMessages::failedExchange(const QString &portName, const QString &why)
{
    return tr("%1: %2").arg(portName, why);
}

} // namespace qdx
