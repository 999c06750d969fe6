#pragma once

#include "core/files/record_text.h"
#include "core/supervision/polling_cycle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

namespace qdx {

// One poll as qdxctl monitor prints it and a recording writes it: when it
// began, whether it brought readings and bits, why not, and the display the
// polling cycle decoded it into.
struct PollRecord
{
    QDateTime time;
    bool ok = false;
    QString error;
    const SupervisionDisplay *display = nullptr; // none for a gap
    bool haveReadings = false; // this poll's register read succeeded
    bool haveStatus = false;   // this poll's bit read succeeded

    // The record of a tick that ran; nothing for a skipped tick and for a page
    // entry that succeeded, which measures nothing. `where` names the module
    // and the port for the failure texts (moduleOnPort()).
    static std::optional<PollRecord> ofTick(const PollingCycle::Tick &tick, const SupervisionDisplay &display,
                                            const QString &where);
    // A time without polls: a row of its own that says why, its readings empty.
    static PollRecord gap(const QDateTime &time, const QString &why);
};

// The texts of failed polls, in the interface language.
class PollRecordTexts
{
    Q_DECLARE_TR_FUNCTIONS(PollRecordTexts)

public:
    // "module 1 on COM1"
    static QString moduleOnPort(int address, const QString &port);
    // Why a poll brought nothing, naming the module and port and, as `why`,
    // what the link said of the exchange that failed ("no answer within 5 s",
    // "a reply with wrong check bytes", "the port went away"). Without `why`
    // the texts say that no valid reply came.
    static QString probeFailed(const QString &where, const QString &why);
    static QString captionReadFailed(const QString &where, const QString &why);
    static QString pollFailed(const QString &where, const QString &why);
    static QString registerReadFailed(const QString &where, const QString &why);
    static QString bitReadFailed(const QString &where, const QString &why);
    // A port that went away (`lost`: "the port went away (...)") and cannot
    // be opened again yet, for `why`.
    static QString portAway(const QString &where, const QString &lost, const QString &why);
    // The first good poll after the port went away (`lost`) and came back; a
    // gateway's connection that dropped and was made again.
    static QString portBack(const QString &lost);
    static QString connectionBack(const QString &lost);
    // Why no polls follow in a recording: the supervision page was left (the
    // polling stops), a question waits for the user, another exchange holds
    // the link.
    static QString gapPageLeft();
    static QString gapQuestion();
    static QString gapOtherExchange();
};

// Polls as comma-separated values: a header line naming each column with its
// unit in plain ASCII ("mains_l1_n_V", "fuel_level_percent"), then one line a
// poll: time, ok (1 or 0), the failure, every reading, the running time (and
// the maintenance time for the U/E model), the running state and the four
// lists, entries joined by "; ". A failed read leaves its columns empty. Text
// is UTF-8; fields with commas, quotes, line breaks or edge blanks are quoted.
class PollCsv
{
public:
    explicit PollCsv(bool maintenance)
        : m_maintenance(maintenance)
    {}

    QString header() const;
    QString row(const PollRecord &record) const;

    static QString columnName(const LiveReading &reading);

private:
    bool m_maintenance;
};

} // namespace qdx
