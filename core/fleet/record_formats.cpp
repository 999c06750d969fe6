/*
 * Turns a set's poll into a JSON object or into a line of InfluxDB's line protocol, and takes
 * readings, the running time and the running state out of the module's live block and display.
 * Both formats read the display's live block only when the record has readings, and its lists only
 * when it has status, so a failed poll gives just its time, ok and error, plus the poll's duration
 * in the line protocol. readingValue() supplies the numbers both formats share.
 */
#include "core/fleet/record_formats.h"

#include "core/files/record_text.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace qdx {

double readingValue(const LiveBlock &block, const LiveReading &reading)
{
    if (reading.splitCounter)
        return double(block.splitCounter(reading.reg));
    // A register of 2305 with 2 decimals reads 23.05.
    return block.reg(reading.reg) / std::pow(10.0, reading.decimals);
}

qint64 runTimeSeconds(const LiveBlock &block)
{
    // 12 hours, 30 minutes and 5 seconds give 43200 + 1800 + 5 = 45005.
    return qint64(block.splitCounter(42)) * 3600 + qint64(block.reg(44)) * 60 + block.reg(45);
}

RunningState runningState(const QString &text)
{
    // The display writes a delay as the name, blanks, the seconds, two blanks
    // and the unit.
    const QRegularExpression delay(QStringLiteral("^(.*\\S)\\s+(\\d+)\\s+%1$")
                                       .arg(QRegularExpression::escape(SupervisionTexts::seconds())));
    const auto m = delay.match(text);
    if (!m.hasMatch())
        return {text.simplified(), -1};
    return {m.captured(1).simplified(), m.captured(2).toInt()};
}

QJsonObject pollJson(const PollRecord &r, bool maintenance)
{
    QJsonObject o;
    o.insert(QStringLiteral("time"), recordTimeText(r.time));
    o.insert(QStringLiteral("ok"), r.ok);
    if (!r.ok)
        o.insert(QStringLiteral("error"), r.error);
    const SupervisionDisplay &d = *r.display;
    if (r.haveReadings) {
        const LiveBlock &b = *d.live();
        QJsonObject readings;
        for (const LiveReading &reading : liveReadings()) {
            QJsonObject v;
            v.insert(QStringLiteral("value"), readingValue(b, reading));
            v.insert(QStringLiteral("text"), readingText(b, reading));
            v.insert(QStringLiteral("unit"), QString::fromUtf8(reading.unit));
            readings.insert(QLatin1String(reading.key), v);
        }
        o.insert(QStringLiteral("readings"), readings);
        o.insert(QStringLiteral("run_time"), runTimeText(b));
        // The maintenance time is written only when asked for.
        if (maintenance)
            o.insert(QStringLiteral("maintenance_time"), maintenanceText(b));
        o.insert(QStringLiteral("state"), d.text(SupervisionDisplay::StateDelay));
    }
    if (r.haveStatus) {
        for (StatusList l : recordLists())
            o.insert(QLatin1String(recordListKey(l)), QJsonArray::fromStringList(d.lists().list(l)));
    }
    return o;
}

namespace {

// Tag values and keys: commas, equals signs and blanks escaped.
QString tagText(const QString &text)
{
    QString t;
    for (const QChar c : text) {
        // The backslash goes before the character it escapes; line breaks become blanks, since
        // they would end the line.
        if (c == QLatin1Char(',') || c == QLatin1Char('=') || c == QLatin1Char(' '))
            t += QLatin1Char('\\');
        t += c == QLatin1Char('\n') || c == QLatin1Char('\r') ? QLatin1Char(' ') : c;
    }
    return t;
}

// A string field: in double quotes, with backslashes and quotes escaped; a
// line break would end the line, so it becomes a blank.
QString stringField(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    t.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString floatField(double v)
{
    // Twelve significant digits; 'g' may give an exponent for very large or very small values.
    return QString::number(v, 'g', 12);
}

} // namespace

QString influxLine(const SetPoll &p)
{
    const PollRecord &r = p.record;
    QString line = QStringLiteral("qdx,set=%1,port=%2,address=%3 ")
                       .arg(tagText(p.name), tagText(p.port))
                       .arg(p.address);
    QStringList fields{QStringLiteral("ok=") + (r.ok ? QStringLiteral("true") : QStringLiteral("false"))};
    if (!r.ok)
        fields << QStringLiteral("error=") + stringField(r.error);
    const SupervisionDisplay &d = p.display;
    if (r.haveReadings) {
        const LiveBlock &b = *d.live();
        for (const LiveReading &reading : liveReadings())
            fields << QLatin1String(reading.key) + QLatin1Char('=') + floatField(readingValue(b, reading));
        // The trailing "i" marks an integer field.
        fields << QStringLiteral("run_time_seconds=%1i").arg(runTimeSeconds(b));
        fields << QStringLiteral("state=") + stringField(d.text(SupervisionDisplay::StateDelay));
    }
    if (r.haveStatus) {
        for (StatusList l : recordLists())
            fields << QLatin1String(recordListKey(l)) + QLatin1Char('=')
                          + stringField(d.lists().list(l).join(QStringLiteral("; ")));
        int warnings = 0;
        int shutdowns = 0;
        for (const AlarmBit &a : alarmBits()) {
            if (d.bits()->bit(a.bit))
                ++(a.list == StatusList::Shutdowns ? shutdowns : warnings);
        }
        fields << QStringLiteral("warnings_active=%1i").arg(warnings)
               << QStringLiteral("shutdowns_active=%1i").arg(shutdowns);
    }
    fields << QStringLiteral("poll_seconds=") + floatField(p.durationMs / 1000.0);
    // Six zeros turn milliseconds into nanoseconds: 1234 ms becomes 1234000000.
    return line + fields.join(QLatin1Char(',')) + QLatin1Char(' ')
           + QString::number(r.time.toMSecsSinceEpoch()) + QStringLiteral("000000");
}

} // namespace qdx
