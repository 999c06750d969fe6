/*
 * Derives the alarm bits that outputs publish: the warning and shutdown entries of the status
 * texts, each keyed by its English text.
 */
#include "core/fleet/set_poll.h"

namespace qdx {

QString textKey(const char *english)
{
    QString key;
    bool gap = false;
    for (const QChar c : QString::fromLatin1(english)) {
        if (c.isLetterOrNumber()) {
            // A run of non-letters becomes one '_', and only between words, so " High temp.
            // alarm!" gives "high_temp_alarm".
            if (gap && !key.isEmpty())
                key += QLatin1Char('_');
            key += c.toLower();
            gap = false;
        } else {
            gap = true;
        }
    }
    return key;
}

QString alarmSeverity(StatusList list)
{
    return list == StatusList::Shutdowns ? QStringLiteral("shutdown") : QStringLiteral("warning");
}

const QList<AlarmBit> &alarmBits()
{
    // The list is built once, on the first call, in the order of statusBitTexts.
    static const QList<AlarmBit> bits = [] {
        QList<AlarmBit> list;
        for (const StatusBitText &t : SupervisionTexts::statusBitTexts()) {
            if (t.list == StatusList::Warnings || t.list == StatusList::Shutdowns)
                list << AlarmBit{t.bit, t.list, textKey(t.text.source), t.text};
        }
        return list;
    }();
    return bits;
}

} // namespace qdx
