/*
 * Supplies the supervision views' texts in the interface language from fixed tables and switches.
 * Two tables hold untranslated source texts marked with QT_TRANSLATE_NOOP3 so the translation
 * tools collect them: status bits with the list each joins, and the generator sequence steps with
 * whether each shows a delay. text() translates such an entry at call time under the
 * "SupervisionTexts" context, the same context tr() uses in this class, so table entries and
 * switch captions come from one catalogue. The other functions pick a caption by code and return
 * an empty string for codes they do not know, and lastReading formats how old the last poll is.
 */
#include "core/supervision/supervision_texts.h"

#include <QDateTime>

namespace qdx {

namespace {

// The order in which records give the four lists, handed out by recordLists() as a span; it
// happens to match the declaration order of StatusList.
constexpr StatusList kRecordLists[] = {StatusList::MainsState, StatusList::GensState, StatusList::Warnings,
                                       StatusList::Shutdowns};
// Indexed by the enumerator's value, not by position in kRecordLists, so entries must follow
// StatusList's declaration order: StatusList::Warnings casts to 2 and yields "warnings". A new
// enumerator needs its key at the matching position.
const char *const kRecordListKeys[] = {"mains_state", "gens_state", "warnings", "shutdowns"};

} // namespace

std::span<const StatusList> recordLists()
{
    return kRecordLists;
}

// No range check: list must be one of the four enumerators.
const char *recordListKey(StatusList list)
{
    return kRecordListKeys[std::size_t(list)];
}

namespace {

using L = StatusList;

// The status bits that carry a text, in bit order; a poll adds and removes them in
// this order, so entries that set together are listed by bit number.
constexpr StatusBitText kStatusBitTexts[] = {
    {6, L::MainsState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains loading", "mains state")},
    {7, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens loading", "generator state")},
    {8, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Emergency stop", "shutdown")},
    {9, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Over speed", "shutdown")},
    {10, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Under speed", "shutdown")},
    {11, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Lost speed", "shutdown")},
    {12, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens over freq", "shutdown")},
    {13, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens under freq", "shutdown")},
    {14, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens over volt", "shutdown")},
    {15, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens under volt", "shutdown")},
    {16, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens OverCur", "shutdown")},
    {17, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Failed to start", "shutdown")},
    {18, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "High temp alarm", "shutdown")},
    {19, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Low pressure alarm", "shutdown")},
    {20, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "No gens freq", "shutdown")},
    {21, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Input shutdown", "shutdown")},
    {22, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Fuel level low", "shutdown")},
    {23, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Coolant level low", "shutdown")},
    {24, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "High temp", "warning")},
    {25, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Low pressure", "warning")},
    {26, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens OverCur", "warning")},
    {27, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Failed to stop", "warning")},
    {28, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Fuel level Low", "warning")},
    {29, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Failed to charge", "warning")},
    {30, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Under battery", "warning")},
    {31, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Over battery", "warning")},
    {32, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Input warn", "warning")},
    {33, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Lost speed", "warning")},
    {34, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Coolant level low", "warning")},
    {35, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Temp. sensor open\"", "warning")},
    {36, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Oil pressure sensor open", "warning")},
    {37, L::Warnings, QT_TRANSLATE_NOOP3("SupervisionTexts", "Maintenance warn", "warning")},
    {44, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Temp. sensor open", "shutdown")},
    {45, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Oil pressure sensor open", "shutdown")},
    {46, L::Shutdowns, QT_TRANSLATE_NOOP3("SupervisionTexts", "Maintenance shutdown", "shutdown")},
    {64, L::MainsState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains abnormal", "mains state")},
    {65, L::MainsState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains normal", "mains state")},
    {66, L::MainsState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains over volt", "mains state")},
    {67, L::MainsState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains under volt", "mains state")},
    {68, L::MainsState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Mains miss phasic", "mains state")},
    {72, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens normal", "generator state")},
    {73, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens over volt", "generator state")},
    {74, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens under volt", "generator state")},
    {75, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens over freq", "generator state")},
    {76, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens under freq", "generator state")},
    {77, L::GensState, QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens over current", "generator state")},
};

// The generator sequence steps of register 34, and whether each shows its delay.
struct Step
{
    // Untranslated source text; stepName() translates it on each call, so a language switch shows
    // on the next call.
    SourceText name;
    // True for the timed steps whose delay the view shows after the name.
    bool delay;
};

// Indexed directly by step number g, so position is meaning: inserting an entry would shift the
// number of every later step.
constexpr Step kSteps[] = {
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Generator Stand-by", "running state"), false},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Preheat time", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Fuel output", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Cranking    ", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Crank rest", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Safe time", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Start idle", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Start Warm up", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens waiting load", "running state"), false},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Gens normal runing", "running state"), false},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Cooling time", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Stop idle", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "ETS hold time", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Wait stop", "running state"), true},
    {QT_TRANSLATE_NOOP3("SupervisionTexts", "Failed to stop", "running state"), false},
};
// 15 entries, so valid step numbers are 0..14; stepName and stepHasDelay treat anything else as
// unknown.
constexpr int kStepCount = int(std::size(kSteps));
// Index of "Wait stop" in kSteps; stepDelayBlanks gives this step one blank instead of two.
constexpr int kWaitStopStep = 13;

} // namespace

// The whole table as a span; callers get the entries in the table's bit order.
std::span<const StatusBitText> SupervisionTexts::statusBitTexts()
{
    return kStatusBitTexts;
}

// The comment keeps apart entries with the same English, such as "Lost speed" as a shutdown (bit
// 11) and as a warning (bit 33), so each can get its own translation.
QString SupervisionTexts::text(const SourceText &t)
{
    return QCoreApplication::translate("SupervisionTexts", t.source, t.comment);
}

QString SupervisionTexts::stepName(int g)
{
    // Checks the range before indexing: g = 15 or g = -1 gives an empty string rather than a name.
    return g >= 0 && g < kStepCount ? text(kSteps[g].name) : QString();
}

bool SupervisionTexts::stepHasDelay(int g)
{
    // False for out-of-range g as well as for untimed steps such as 0 (Stand-by) or 9 (normal
    // running).
    return g >= 0 && g < kStepCount && kSteps[g].delay;
}

int SupervisionTexts::stepDelayBlanks(int g)
{
    // Does no range check: every g other than 13, invalid ones included, gets 2.
    return g == kWaitStopStep ? 1 : 2;
}

QString SupervisionTexts::startDelay()
{
    return tr("Start delay", "running state");
}

QString SupervisionTexts::stopDelay()
{
    return tr("Stop delay", "running state");
}

QString SupervisionTexts::transferRest()
{
    return tr("Transfer rest", "running state");
}

QString SupervisionTexts::mainsNormal()
{
    return tr("Mains normal", "running state");
}

QString SupervisionTexts::mainsAbnormal()
{
    return tr("Mains abnormal", "running state");
}

QString SupervisionTexts::seconds()
{
    // The "unit after a running-state delay" disambiguation lets this "s" be translated apart from
    // any other text "s".
    return tr("s", "unit after a running-state delay");
}

QString SupervisionTexts::Display_InputConfig(int code, ModuleType moduleType, int moduleModel)
{
    // Every caption carries the "input function" disambiguation, so "Not used" and "Reserve" here
    // can be translated apart from the output captions with the same English.
    switch (code) {
    case 0: return tr("Not used", "input function");
    case 1: return tr("High temp input", "input function");
    case 2: return tr("Low pressure input", "input function");
    case 3: return tr("Warn input", "input function");
    case 4: return tr("Shutdown input", "input function");
    case 5: return tr("WTH STOP by cool", "input function");
    case 6: return tr("Gens closed input", "input function");
    case 7: return moduleType.isAutoStart() ? tr("Reserve", "input function") : tr("Mains closed input", "input function");
    case 8: return tr("Inhibit WTH STOP", "input function");
    case 9: return tr("Inhibit OPL STOP", "input function");
    case 10: return tr("Remote start", "input function");
    case 11: return tr("Fuel level warn", "input function");
    case 12: return tr("Coolant level warn", "input function");
    case 13: return tr("Fuel level shutdown", "input function");
    case 14: return tr("Coolant level shutdown", "input function");
    case 15: return tr("Inhibit start auto", "input function");
    case 16:
        return moduleModel == 1 ? tr("Remote control mode", "input function") : tr("Panel Lock", "input function");
    default: return {};
    }
}

QString SupervisionTexts::outConfig(int code, ModuleType moduleType, int moduleModel)
{
    // Codes 15 through 17 share one Reserve caption; code 14 reads Reserve only when moduleModel
    // is 1, and any code outside 0..17 gives an empty string.
    switch (code) {
    case 0: return tr("Not used", "output function");
    case 1: return tr("Common alarm", "output function");
    case 2: return tr("Energized to stop", "output function");
    case 3: return tr("Idle control", "output function");
    case 4: return tr("Preheat control", "output function");
    case 5: return tr("Close gens", "output function");
    case 6:
        // An auto start module has no mains breaker: the English caption calls the
        // function unused, the Chinese one reserved.
        return moduleType.isAutoStart() ? tr("Not used", "output function 6 of an auto start module")
                                        : tr("Close mains", "output function");
    case 7: return tr("Open ATS", "output function");
    case 8: return tr("Raise speed", "output function");
    case 9: return tr("Drop speed", "output function");
    case 10: return tr("Generator run output", "output function");
    case 11: return tr("Fuel pump control", "output function");
    case 12: return tr("High speed control", "output function");
    case 13: return tr("In auto mode", "output function");
    case 14:
        return moduleModel == 1 ? tr("Reserve", "output function") : tr("Shutdown alarm", "output function");
    case 15:
    case 16:
    case 17: return tr("Reserve", "output function");
    default: return {};
    }
}

QString SupervisionTexts::listTitle(StatusList list)
{
    switch (list) {
    case StatusList::MainsState: return tr("Mains state", "list title");
    case StatusList::GensState: return tr("Generator state", "list title");
    case StatusList::Warnings: return tr("Warnings", "list title");
    case StatusList::Shutdowns: return tr("Shutdowns", "list title");
    }
    // Reached only by a value cast from outside the four enumerators, since the switch names each
    // of them.
    return {};
}

QString SupervisionTexts::runningState()
{
    return tr("Running state", "reading");
}

QString SupervisionTexts::runTime()
{
    return tr("Generator run time", "reading");
}

QString SupervisionTexts::maintenanceTime()
{
    return tr("Maintenance time", "reading");
}

QString SupervisionTexts::version(const QString &number)
{
    return tr("Version %1", "module information").arg(number);
}

QString SupervisionTexts::commandName(int index)
{
    // Any index outside 0..4 gives an empty string.
    switch (index) {
    case 0: return tr("Start", "remote command");
    case 1: return tr("Stop", "remote command");
    case 2: return tr("Test", "remote command");
    case 3: return tr("Auto", "remote command");
    case 4: return tr("Manual", "remote command");
    default: return {};
    }
}

QString SupervisionTexts::counterName(int counter)
{
    // Counter numbers start at 1: 0 and anything above 3 give an empty name.
    switch (counter) {
    case 1: return tr("Hours run", "counter");
    case 2: return tr("Number of starts", "counter");
    case 3: return tr("Generator energy", "counter");
    default: return {};
    }
}

QString SupervisionTexts::foreignModuleType(const QString &why)
{
    //: %1 is e.g. "module type code 1 (an Auto Start Module of the QDX7200K), not one of the QDX7200U/E"
    return tr("The controller reports %1: it is of another model than the one chosen at login, and its values "
              "may be shown wrongly. Log in with its model.")
        .arg(why);
}

QString SupervisionTexts::lastReading(qint64 lastMs, qint64 nowMs)
{
    // Any non-positive lastMs, not only 0, counts as no reading.
    if (lastMs <= 0)
        return tr("no reading yet");
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(lastMs);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    // Compares calendar dates in local time, so a reading taken at 23:59 shows its full date once
    // the clock passes midnight.
    const QString when = last.date() == now.date() ? last.toString(QStringLiteral("HH:mm:ss"))
                                                   : last.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Integer division truncates, and a clock that went back (nowMs below lastMs) is clamped to 0.
    // With 130000 ms gone, seconds is 130, at least 120, so the text reads "2 min ago"; from 7200
    // s on it switches to hours, so 9000 s reads "2 h ago".
    const qint64 seconds = qMax<qint64>(0, (nowMs - lastMs) / 1000);
    //: %1 is the time of the last good poll, %2 how long ago ("40 s ago")
    return tr("last reading %1, %2").arg(when, seconds < 120    ? tr("%1 s ago").arg(seconds)
                                               : seconds < 7200 ? tr("%1 min ago").arg(seconds / 60)
                                                                : tr("%1 h ago").arg(seconds / 3600));
}

} // namespace qdx
