#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace qdx {

// How one exchange on the line ended, as the link statistics count it.
enum class ExchangeOutcome {
    Good,       // the reply answered the request
    TimedOut,   // nothing came back in time
    WrongLength, // fewer or more bytes than the reply needs
    WrongCheck, // the reply's length, but wrong check bytes
    Exception,  // the controller refused the request
    Foreign,    // a sound frame that does not answer the request
    NotSent,    // the port was closed or went away
};

// Reads the frames that cross the line for the traffic log: one line of text
// for a request, for the bytes that came back after it, and the verdict on
// those bytes.
class TrafficDecoder
{
    Q_DECLARE_TR_FUNCTIONS(TrafficDecoder)

public:
    // The length of the reply that `request` asks for: a register read two bytes
    // a register, a bit read one byte per eight bits, a single write its
    // eight-byte echo; 0 for a frame that is no request the tool knows.
    static int replyLength(const QByteArray &request);

    // What became of the bytes that came back after `request`, `timedOut` when
    // the wait ended on the response timer. Only for an exchange the link did
    // not take as answered: a well-formed exception reply, then the length,
    // then the check bytes decide; bytes that pass all of these answered some
    // other request.
    static ExchangeOutcome judge(const QByteArray &request, const QByteArray &reply, bool timedOut);

    // "slave 1 · read holding registers 0–51 (52)"; the check bytes are named
    // only when they are wrong.
    static QString describeRequest(const QByteArray &frame);
    // "slave 1 · 52 registers · check OK", "slave 1 · exception 02, illegal data
    // address", "50 of 109 bytes", "wrong check bytes (45 DF expected)".
    static QString describeReply(const QByteArray &request, const QByteArray &reply);
    // The standard name of an exception code ("illegal data address").
    static QString exceptionName(quint8 code);
};

} // namespace qdx
