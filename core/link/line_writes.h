#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qdx {

// Where the function-6 writes of one line go (configuration, counters,
// calibration), and what is known of the modules that share the line.
//
// The controllers take such writes at slave address 0, so on a line that holds
// several controllers every one of them takes a broadcast write. A port can send
// its writes to the module address instead (Module); the controller then echoes
// them from there. A broadcast is never sent onto a line known to hold more
// than one module: such a write is refused before anything is sent.
struct LineWrites
{
    Q_DECLARE_TR_FUNCTIONS(LineWrites)

public:
    enum class Target { Broadcast, Module };

    Target target = Target::Broadcast;
    // The module addresses known to share the line (rising, each once), and
    // where that is known from ("site.ini", "qdxtool.ini [ports]").
    QList<int> modules;
    QString modulesSource;

    // The slave a function-6 write meant for `module` goes to.
    quint8 slaveFor(int module) const { return target == Target::Module ? quint8(module) : quint8(0); }
    // True when a write meant for `module` goes to slave 0 while the line is
    // known to hold other modules too: it must not go out.
    bool refuses(int module) const;
    // The modules of the line other than `module`.
    QList<int> othersThan(int module) const;

    // Adds modules known from `source`; the list stays rising and unique.
    void addModules(const QList<int> &addresses, const QString &source);

    // "broadcast" or "module", as settings files and qdxctl write it.
    static QString targetName(Target target);
    // Reads "broadcast" or "module" (any case, blanks around); nothing otherwise.
    static std::optional<Target> parseTarget(const QString &text);
    // A list of module addresses, "1, 2 7" (commas or blanks between); nothing
    // when an item is no address from 1 to 254.
    static std::optional<QList<int>> parseModules(const QString &text, QString *why = nullptr);

    // --- texts -----------------------------------------------------------------
    // Where writes go, one phrase: "writes go to slave 0, which every controller
    // on the line takes" or "writes go to module 2 alone".
    QString whereWritesGo(int module) const;
    // Why a write to `module` on `portName` is refused (refuses() is true).
    QString refusal(const QString &portName, int module) const;
    // The warning before a broadcast write meant for a module other than 1.
    static QString broadcastWarning(const QString &portName, int module);
    // A reply of two echoes to a broadcast write.
    static QString severalEchoes();
    // "1, 3 and 7".
    static QString addressList(const QList<int> &addresses);
};

} // namespace qdx
