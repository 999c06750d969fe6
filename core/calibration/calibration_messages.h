#pragma once

#include "core/messages/message.h"

#include <QCoreApplication>

namespace qdx {

// The messages of the Adjust page: a warning icon, OK, the title "Warn". Each is
// built when it is shown, so it comes out in the interface language of that
// moment.
class CalibrationMessages
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationMessages)

public:
    // A channel that shows 0 cannot be scaled (the wording is the same for the
    // current channels).
    static Message zeroMeasured();
    // The new coefficient lies outside its window.
    static Message outsideMargin();
    // The same for channel k, whose entry would fit as `tenfold`: the message
    // adds what was probably meant ("Did you mean 241 (tenths of a volt)?").
    static Message outsideMargin(int k, const QString &tenfold);
    // "did you mean 241 (tenths of a volt)?" for channel k.
    static QString didYouMean(int k, const QString &tenfold);
    // The true value entered for channel k holds no number.
    static Message entryNotANumber(int k, const QString &entry);
    // The true value entered for channel k is too large to compute with.
    static Message entryTooLarge(int k, const QString &entry);
    // The write of channel k's new coefficient came back without its echo
    // (`reason` says what came instead): it may not have taken.
    static Message coefficientNotAcknowledged(int k, qint32 value, const QString &reason);
};

} // namespace qdx
