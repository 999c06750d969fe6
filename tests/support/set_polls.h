#pragma once

// Polls of a fleet's set as a port's poller hands them to the outputs, made
// without a controller: for the tests of the MQTT messages and the metrics.

#include "core/fleet/set_poll.h"
#include "core/supervision/live_block.h"

#include <QDateTime>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>

namespace qdx::test {

// A moment of 2024-05-01, `seconds` after 14:00 UTC, in ms since the epoch.
inline qint64 pollTimeMs(int seconds)
{
    return QDateTime(QDate(2024, 5, 1), QTime(14, 0), Qt::UTC).toMSecsSinceEpoch() + qint64(seconds) * 1000;
}

// A good poll of set `index` at `timeMs`: the live registers `registers`
// (register -> value; the others 0) and the status bits `bits`.
inline SetPollPtr goodPoll(int index, const QString &name, qint64 timeMs, const std::map<int, quint16> &registers,
                           std::initializer_list<int> bits = {}, bool ueModel = false)
{
    auto poll = std::make_shared<SetPoll>();
    poll->index = index;
    poll->name = name;
    poll->port = QStringLiteral("rtu-tcp://10.0.0.7:4001");
    poll->address = index + 1;
    poll->ueModel = ueModel;
    std::array<quint16, LiveBlock::kRegisters> regs{};
    for (const auto &[reg, value] : registers)
        regs[std::size_t(reg)] = value;
    poll->display.Set_Display_Value(LiveBlock::fromRegisters(regs));
    poll->display.Display_Status(StatusBits::fromBits(bits));
    poll->record.time = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC);
    poll->record.ok = true;
    poll->record.haveReadings = true;
    poll->record.haveStatus = true;
    poll->record.display = &poll->display;
    poll->durationMs = 180;
    poll->lastGoodMs = timeMs;
    poll->counts.goodPolls = 1;
    poll->counts.goodTransactions = 3;
    return poll;
}

// A poll of set `index` that brought nothing, after the good one `before`
// (whose display the set keeps showing).
inline SetPollPtr failedPoll(const SetPollPtr &before, qint64 timeMs, const QString &error)
{
    auto poll = std::make_shared<SetPoll>(*before);
    poll->record.time = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC);
    poll->record.ok = false;
    poll->record.error = error;
    poll->record.haveReadings = false;
    poll->record.haveStatus = false;
    poll->record.display = &poll->display;
    poll->durationMs = 5000;
    poll->counts.failedPolls += 1;
    poll->counts.failedTransactions += 1;
    poll->counts.timeouts += 1;
    return poll;
}

} // namespace qdx::test
