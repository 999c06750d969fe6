#include "core/calibration/calibration_messages.h"

#include "core/calibration/calibration_channels.h"

namespace qdx {

namespace {

Message warning(const char *id, const QString &text)
{
    return {QString::fromLatin1(id), CalibrationMessages::tr("Warn"), text, MsgIcon::Warning, MsgButtons::Ok};
}

// An entry as the message quotes it: at most 24 characters.
QString quoted(const QString &entry)
{
    return entry.size() > 24 ? entry.left(23) + QChar(0x2026) : entry;
}

} // namespace

Message CalibrationMessages::zeroMeasured()
{
    return warning("calibration-zero", tr("voltage can't be 0!"));
}

Message CalibrationMessages::outsideMargin()
{
    return warning("calibration-margin", tr("The error margin is too big,Can't adjust!"));
}

Message CalibrationMessages::outsideMargin(int k, const QString &tenfold)
{
    Message m = outsideMargin();
    //: %1 names the channel ("Engine Battery Volt"), %2 "did you mean 241 (tenths of a volt)?"
    m.text += QLatin1Char('\n') + tr("%1: %2").arg(Calibration::fullCaption(k), didYouMean(k, tenfold));
    return m;
}

QString CalibrationMessages::didYouMean(int k, const QString &tenfold)
{
    //: %1 is the value, %2 its unit in words ("tenths of a volt")
    return tr("did you mean %1 (%2)?").arg(tenfold, Calibration::entryUnitWords(k));
}

Message CalibrationMessages::entryNotANumber(int k, const QString &entry)
{
    //: %1 names the channel ("Gens Volt Ub"), %2 is what the user typed
    return warning("calibration-not-a-number",
                   tr("%1: the true value \"%2\" is not a number. Nothing was written.")
                       .arg(Calibration::fullCaption(k), quoted(entry)));
}

Message CalibrationMessages::coefficientNotAcknowledged(int k, qint32 value, const QString &reason)
{
    //: %1 names the channel ("Gens Volt Ub"), %2 is the new coefficient, %3 what came back instead of the echo
    return warning("calibration-not-acknowledged",
                   tr("%1: the controller did not acknowledge the new coefficient %2 (%3). The channel may "
                      "still be calibrated as before; set it again once the controller answers.")
                       .arg(Calibration::fullCaption(k))
                       .arg(value)
                       .arg(reason));
}

Message CalibrationMessages::entryTooLarge(int k, const QString &entry)
{
    //: %1 names the channel ("Gens Volt Ub"), %2 is what the user typed
    return warning("calibration-too-large",
                   tr("%1: the true value \"%2\" is too large. Nothing was written.")
                       .arg(Calibration::fullCaption(k), quoted(entry)));
}

} // namespace qdx
