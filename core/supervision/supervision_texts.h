#pragma once

#include "core/config/module_type.h"

#include <QCoreApplication>
#include <QString>

#include <span>

namespace qdx {

// The four lists of the "State display" sub-page a status bit can stand in.
enum class StatusList { MainsState, GensState, Warnings, Shutdowns };
constexpr int kStatusListCount = 4;

// The four lists in the order records (a recording, the alarm history, the
// command line's output) give them, and their keys there.
std::span<const StatusList> recordLists();
const char *recordListKey(StatusList list);

// A text to translate: its English source and the disambiguation that keeps two
// Chinese texts of one English text apart.
struct SourceText
{
    const char *source = nullptr;
    const char *comment = nullptr;
};

// One status bit that puts a text into a list.
struct StatusBitText
{
    int bit;
    StatusList list;
    SourceText text;
};

// The texts of the supervision views in the interface language: list entries,
// the running-state names, the short captions of input and output functions.
// English is the source; the Chinese comes from the installed translation.
class SupervisionTexts
{
    Q_DECLARE_TR_FUNCTIONS(SupervisionTexts)

public:
    // Every status bit that carries a text, in bit order.
    static std::span<const StatusBitText> statusBitTexts();
    static QString text(const SourceText &t);

    // The running-state text of generator sequence step g (0..14); empty from 15 on.
    static QString stepName(int g);
    // Whether step g shows its delay, and with how many blanks before it (step 13
    // has one, the others two).
    static bool stepHasDelay(int g);
    static int stepDelayBlanks(int g);
    static QString startDelay();
    static QString stopDelay();
    static QString transferRest();
    static QString mainsNormal();
    static QString mainsAbnormal();
    // The unit after a delay, "s" or "秒".
    static QString seconds();

    // Short caption of digital input function `code`; empty for unknown codes.
    // Code 7 depends on the module type, code 16 on the model.
    static QString Display_InputConfig(int code, ModuleType moduleType, int moduleModel);
    // Short caption of relay output function `code`; empty for unknown codes.
    // Code 6 depends on the module type, code 14 on the model.
    static QString outConfig(int code, ModuleType moduleType, int moduleModel);

    // Titles of the lists and of the texts that qdxctl prints beside the readings.
    static QString listTitle(StatusList list);
    static QString runningState();
    static QString runTime();
    static QString maintenanceTime();

    // "Version 4.5".
    static QString version(const QString &number);

    // The remote command of button index 0..4: "Start", "Stop", "Test", "Auto",
    // "Manual"; and the counter 1..3 of the generator-run sub-page: "Hours run",
    // "Number of starts", "Generator energy".
    static QString commandName(int index);
    static QString counterName(int counter);
    // Where the views say how old what they show is: "last reading 14:02:11,
    // 40 s ago" (the date too when it was not today), or "no reading yet" when
    // `lastMs` is 0.
    static QString lastReading(qint64 lastMs, qint64 nowMs);
    // The page's note on a controller whose module type code no controller of
    // the login's model reports; `why` names the code (ModuleType::foreignCode).
    static QString foreignModuleType(const QString &why);
};

} // namespace qdx
