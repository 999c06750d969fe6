/*
 * Counts the outcomes of serial exchanges and turns them into text. LinkStatistics keeps two
 * LinkCounts side by side, a running total and one reset each time a port is opened, and each of
 * its count calls updates both. summary, figures, tooltip and report then format one or both sets,
 * with figures() fixing the row order that tooltip pairs up by index across the two sets.
 */
#include "core/traffic/link_statistics.h"

#include <algorithm>

namespace qdx {

// A good exchange adds to the round-trip sum behind the average; a failed one raises
// failedTransactions and exactly one cause counter, and its round trip is not recorded.
void LinkCounts::countTransaction(ExchangeOutcome outcome, int roundTripMs)
{
    if (outcome == ExchangeOutcome::Good) {
        ++goodTransactions;
        lastRoundTripMs = roundTripMs;
        roundTripSumMs += roundTripMs;
        return;
    }
    ++failedTransactions;
    switch (outcome) {
    case ExchangeOutcome::TimedOut: ++timeouts; break;
    case ExchangeOutcome::WrongLength: ++wrongLengths; break;
    case ExchangeOutcome::WrongCheck: ++checkErrors; break;
    case ExchangeOutcome::Exception: ++exceptions; break;
    case ExchangeOutcome::Foreign: ++foreignReplies; break;
    case ExchangeOutcome::NotSent: ++notSent; break;
    case ExchangeOutcome::Good: break;
    }
}

int LinkCounts::averageRoundTripMs() const
{
    // Rounds to the nearest millisecond: three trips totalling 100 ms give (100 + 1) / 3 = 33.
    // With no good transaction it returns -1, which milliseconds() shows as a dash.
    return goodTransactions > 0 ? int((roundTripSumMs + goodTransactions / 2) / goodTransactions) : -1;
}

void LinkStatistics::portOpened(const QString &opened, const QDateTime &at)
{
    device = opened;
    openedAt = at;
    // Resets only the per-port counts; total keeps counting across reopenings.
    sinceOpened = {};
}

void LinkStatistics::countTransaction(ExchangeOutcome outcome, int roundTripMs)
{
    total.countTransaction(outcome, roundTripMs);
    sinceOpened.countTransaction(outcome, roundTripMs);
}

void LinkStatistics::countPoll(bool good)
{
    total.countPoll(good);
    sinceOpened.countPoll(good);
}

void LinkStatistics::countDiscarded(qint64 bytes)
{
    total.discardedBytes += bytes;
    sinceOpened.discardedBytes += bytes;
}

namespace {

QString milliseconds(int ms)
{
    return ms < 0 ? QStringLiteral("–") : QStringLiteral("%1 ms").arg(ms);
}

} // namespace

QString LinkStatistics::summary(const LinkCounts &c)
{
    return tr("Polls %1 ✔ %2 ✘ │ Transactions %3 ✔ %4 ✘ │ Time-outs %5 │ Check %6 │ Length %7 │ %8")
        .arg(c.goodPolls)
        .arg(c.failedPolls)
        .arg(c.goodTransactions)
        .arg(c.failedTransactions)
        .arg(c.timeouts)
        .arg(c.checkErrors)
        .arg(c.wrongLengths)
        .arg(milliseconds(c.lastRoundTripMs));
}

QList<QPair<QString, QString>> LinkStatistics::figures(const LinkCounts &c)
{
    return {
        {tr("Good polls"), QString::number(c.goodPolls)},
        {tr("Failed polls"), QString::number(c.failedPolls)},
        {tr("Good transactions"), QString::number(c.goodTransactions)},
        {tr("Failed transactions"), QString::number(c.failedTransactions)},
        {tr("Time-outs"), QString::number(c.timeouts)},
        {tr("Check-byte errors"), QString::number(c.checkErrors)},
        {tr("Wrong lengths"), QString::number(c.wrongLengths)},
        {tr("Exception replies"), QString::number(c.exceptions)},
        {tr("Replies to other requests"), QString::number(c.foreignReplies)},
        {tr("Not sent (port closed)"), QString::number(c.notSent)},
        {tr("Bytes thrown away"), QString::number(c.discardedBytes)},
        {tr("Last round trip"), milliseconds(c.lastRoundTripMs)},
        {tr("Average round trip"), milliseconds(c.averageRoundTripMs())},
    };
}

QString LinkStatistics::sinceOpenedTitle() const
{
    if (device.isEmpty())
        return tr("No port opened yet");
    // Shows only the time of opening, without its date.
    return tr("Since %1 was opened at %2").arg(device, openedAt.toString(QStringLiteral("HH:mm:ss")));
}

QString LinkStatistics::tooltip() const
{
    const auto opened = figures(sinceOpened);
    const auto all = figures(total);
    // Each text put into the HTML is escaped, so a device name with markup characters shows
    // literally.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr><th></th><th align=\"right\">%1</th>"
                                  "<th align=\"right\">%2</th></tr>")
                       .arg(sinceOpenedTitle().toHtmlEscaped(), tr("Since the window opened").toHtmlEscaped());
    // Indexes all by the row of opened; both come from figures(), so they hold the same rows in
    // the same order.
    for (int i = 0; i < opened.size(); ++i)
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td></tr>")
                    .arg(opened[i].first.toHtmlEscaped(), opened[i].second.toHtmlEscaped(),
                         all[i].second.toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

QString LinkStatistics::report(const QString &port) const
{
    // When no port was opened yet, or the opened device is the named port, the device is left out
    // of the title.
    const QString title = device.isEmpty() || device == port ? tr("Link statistics of %1:").arg(port)
                                                             : tr("Link statistics of %1 (%2):").arg(port, device);
    const auto lines = figures(total);
    // Pads every label to the longest one plus its colon, so the values line up in one column.
    int width = 0;
    for (const auto &line : lines)
        width = std::max(width, int(line.first.size()));
    QString text = title + QLatin1Char('\n');
    for (const auto &line : lines)
        text += QStringLiteral("  ") + (line.first + QLatin1Char(':')).leftJustified(width + 1) + QLatin1Char(' ')
                + line.second + QLatin1Char('\n');
    return text;
}

} // namespace qdx
