/*
 * Builds records of the polling cycle's ticks with translated failure texts, and writes them as
 * CSV. ofTick turns a tick and the display it was decoded into into a PollRecord, and gap makes a
 * row with only a time and a reason. PollCsv lays each record out in the column order its header
 * names. A record keeps a pointer to the display, which row() dereferences, so the display must
 * outlive the record until its row is written.
 */
#include "core/trends/poll_record.h"

#include "core/files/record_text.h"

#include <QStringList>

namespace qdx {

QString PollRecordTexts::moduleOnPort(int address, const QString &port)
{
    return tr("module %1 on %2").arg(address).arg(port);
}

QString PollRecordTexts::probeFailed(const QString &where, const QString &why)
{
    // An empty why gives the text that no answer came; otherwise the link's reason is quoted after
    // the step's name.
    if (why.isEmpty())
        return tr("no answer from %1 to the probe (register 151)").arg(where);
    //: %2 is the link's reason, e.g. "no answer within 5 s"
    return tr("the probe of %1 (register 151): %2").arg(where, why);
}

QString PollRecordTexts::captionReadFailed(const QString &where, const QString &why)
{
    if (why.isEmpty())
        return tr("no valid reply from %1 to the caption read (registers 104..132)").arg(where);
    return tr("the caption read of %1 (registers 104..132): %2").arg(where, why);
}

QString PollRecordTexts::pollFailed(const QString &where, const QString &why)
{
    if (why.isEmpty())
        return tr("no valid reply from %1 to the register read or the bit read").arg(where);
    return tr("the register read and the bit read of %1: %2").arg(where, why);
}

QString PollRecordTexts::registerReadFailed(const QString &where, const QString &why)
{
    if (why.isEmpty())
        return tr("no valid reply from %1 to the register read (registers 0..51)").arg(where);
    return tr("the register read of %1 (registers 0..51): %2").arg(where, why);
}

QString PollRecordTexts::bitReadFailed(const QString &where, const QString &why)
{
    if (why.isEmpty())
        return tr("no valid reply from %1 to the bit read (bits 0..79)").arg(where);
    return tr("the bit read of %1 (bits 0..79): %2").arg(where, why);
}

QString PollRecordTexts::portAway(const QString &where, const QString &lost, const QString &why)
{
    //: %2 is e.g. "the port went away (Input/output error)", %3 why it cannot be opened
    return tr("%1: %2; it cannot be opened again yet: %3").arg(where, lost, why);
}

QString PollRecordTexts::portBack(const QString &lost)
{
    //: %1 is e.g. "the port went away (Input/output error)"
    return tr("%1; it is open again").arg(lost);
}

QString PollRecordTexts::connectionBack(const QString &lost)
{
    //: %1 is e.g. "127.0.0.1:4001 closed the connection"
    return tr("%1; connected again").arg(lost);
}

QString PollRecordTexts::gapPageLeft()
{
    return tr("polling stopped: the supervision page was left");
}

QString PollRecordTexts::gapQuestion()
{
    return tr("polling held: a question waits to be answered");
}

QString PollRecordTexts::gapOtherExchange()
{
    return tr("polling held: another exchange with the controller is under way");
}

PollRecord PollRecord::gap(const QDateTime &time, const QString &why)
{
    // A gap has no display and neither flag set, so its row leaves every reading and list column
    // empty.
    PollRecord r;
    r.time = time;
    r.error = why;
    return r;
}

std::optional<PollRecord> PollRecord::ofTick(const PollingCycle::Tick &tick, const SupervisionDisplay &display,
                                             const QString &where)
{
    // A skipped tick and a successful page entry measure nothing and make no record.
    if (tick.kind == PollingCycle::Tick::Skipped || (tick.kind == PollingCycle::Tick::Entered && tick.entryOk))
        return std::nullopt;
    PollRecord r;
    r.time = QDateTime::fromMSecsSinceEpoch(tick.startedMs);
    r.display = &display;
    if (tick.kind == PollingCycle::Tick::Entered) {
        // A failed page entry names the probe if that failed, else the caption read that follows
        // it.
        r.error = tick.probeOk ? PollRecordTexts::captionReadFailed(where, tick.failure)
                               : PollRecordTexts::probeFailed(where, tick.failure);
        return r;
    }
    // Each flag also needs the display to hold the decoded data. ok needs both, so a poll with
    // readings but no bits keeps its readings and is written with ok 0.
    r.haveReadings = tick.liveOk && display.live();
    r.haveStatus = tick.bitsOk && display.bits();
    r.ok = r.haveReadings && r.haveStatus;
    // When both reads succeeded no branch runs, and error stays empty.
    if (!tick.liveOk && !tick.bitsOk)
        r.error = PollRecordTexts::pollFailed(where, tick.failure);
    else if (!tick.liveOk)
        r.error = PollRecordTexts::registerReadFailed(where, tick.failure);
    else if (!tick.bitsOk)
        r.error = PollRecordTexts::bitReadFailed(where, tick.failure);
    return r;
}

QString PollCsv::columnName(const LiveReading &r)
{
    const QString unit = QString::fromUtf8(r.unit);
    if (unit.isEmpty())
        return QLatin1String(r.key);
    QString slug = unit;
    // The unit is made ASCII for the column name: "°C" gives key_degC and "%" gives key_percent,
    // while a reading without a unit keeps its bare key.
    slug.replace(QStringLiteral("°"), QStringLiteral("deg")).replace(QLatin1Char('%'), QStringLiteral("percent"));
    return QLatin1String(r.key) + QLatin1Char('_') + slug;
}

QString PollCsv::header() const
{
    QStringList cols{QStringLiteral("time"), QStringLiteral("ok"), QStringLiteral("error")};
    for (const LiveReading &r : liveReadings())
        cols << columnName(r);
    // This order must match row(), which writes the same sequence, including the maintenance
    // column only when m_maintenance is set.
    cols << QStringLiteral("run_time");
    if (m_maintenance)
        cols << QStringLiteral("maintenance_time");
    cols << QStringLiteral("state");
    for (StatusList l : recordLists())
        cols << QLatin1String(recordListKey(l));
    return cols.join(QLatin1Char(','));
}

QString PollCsv::row(const PollRecord &r) const
{
    QStringList cols{recordTimeText(r.time), r.ok ? QStringLiteral("1") : QStringLiteral("0"), csvField(r.error)};
    const SupervisionDisplay *d = r.display;
    // Readings are checked against the display again, so a record with haveReadings whose display
    // has no live data still writes empty columns.
    const bool readings = r.haveReadings && d && d->live();
    // The list columns need only a display, and are filled whenever the bit read succeeded.
    const bool status = r.haveStatus && d;
    for (const LiveReading &reading : liveReadings())
        cols << (readings ? readingText(*d->live(), reading) : QString());
    cols << (readings ? runTimeText(*d->live()) : QString());
    if (m_maintenance)
        cols << (readings ? maintenanceText(*d->live()) : QString());
    // The running state comes from the live data, so its column is empty when the register read
    // failed, even if the bit read succeeded.
    cols << (readings ? csvField(d->text(SupervisionDisplay::StateDelay)) : QString());
    for (StatusList l : recordLists())
        cols << (status ? csvField(d->lists().list(l).join(QStringLiteral("; "))) : QString());
    return cols.join(QLatin1Char(','));
}

} // namespace qdx
