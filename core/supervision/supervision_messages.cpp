#include "core/supervision/supervision_messages.h"

#include "core/supervision/supervision_texts.h"

#include <QStringList>

namespace qdx {

namespace {

// "193, 194, 195" in the interface language's way of listing.
QString registerList(const QList<CounterWrite> &writes, qsizetype from, qsizetype to, bool withValues)
{
    QStringList items;
    for (qsizetype i = from; i < to; ++i)
        items << (withValues ? QStringLiteral("%1 = %2").arg(writes[i].reg).arg(writes[i].value)
                             : QString::number(writes[i].reg));
    //: between the register numbers of a list, "192, 193"
    return items.join(SupervisionMessages::tr(", ", "list of registers"));
}

} // namespace

Message SupervisionMessages::counterTooLarge(int counter, qint64 value)
{
    //: %1 names the counter ("Generator energy"), %2 is the value entered, %3 the largest one
    return {QStringLiteral("counter-too-large"), SupervisionTexts::counterName(counter),
            tr("%1 cannot be set to %2: the largest value this counter takes is %3.\n\nNothing was sent.")
                .arg(SupervisionTexts::counterName(counter))
                .arg(value)
                .arg(kLargestCounter),
            MsgIcon::Exclamation, MsgButtons::Ok};
}

Message SupervisionMessages::counterPartlyWritten(const CounterProgress &p)
{
    const QString first = QString::number(p.writes.value(0).reg);
    //: %1 names the counter, %2 why the write failed, %3 the registers written with their values
    //: ("192 = 0"), %4 the registers not written, %5 the counter's first register
    const QString text = tr("%1 was written only in part: %2.\n\nWritten (register = value): %3\nNot written "
                            "(registers): %4\n\nRetry writes the counter again from register %5; Cancel leaves it "
                            "as it is.")
                             .arg(SupervisionTexts::counterName(p.counter), p.reason,
                                  registerList(p.writes, 0, p.written, true),
                                  registerList(p.writes, p.written, p.writes.size(), false), first);
    return {QStringLiteral("counter-partly-written"), tr("Write error"), text, MsgIcon::Exclamation,
            MsgButtons::RetryCancel};
}

Message SupervisionMessages::counterLeftPartial(const CounterProgress &p)
{
    //: %1 names the counter, %2 the registers that hold the new value, %3 those that hold the old one
    const QString text = tr("The controller's %1 now holds a partial value, neither the old one nor the new one.\n\n"
                            "Written (registers): %2\nNot written (registers): %3\n\n"
                            "Set the counter again once the controller answers.")
                             .arg(SupervisionTexts::counterName(p.counter), registerList(p.writes, 0, p.written, false),
                                  registerList(p.writes, p.written, p.writes.size(), false));
    return {QStringLiteral("counter-left-partial"), tr("Write error"), text, MsgIcon::Warning, MsgButtons::Ok};
}

} // namespace qdx
