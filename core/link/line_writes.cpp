/*
 * Decides whether a function-6 write on a shared line may go to slave 0, and words the refusals
 * and warnings about it. addModules and parseModules build up the known module list, kept rising
 * and unique. Both refuses and refusal rest on othersThan, so a write is refused exactly when it
 * would broadcast onto a line that holds some module besides the one meant.
 */
#include "core/link/line_writes.h"

#include "core/link/module_address.h"

#include <QRegularExpression>

#include <algorithm>

namespace qdx {

bool LineWrites::refuses(int module) const
{
    // A Module target is never refused. Neither is a broadcast on a line whose only known module
    // is this one, or on a line with no modules listed.
    return target == Target::Broadcast && !othersThan(module).isEmpty();
}

QList<int> LineWrites::othersThan(int module) const
{
    QList<int> others;
    for (const int m : modules)
        if (m != module)
            others.append(m);
    return others;
}

void LineWrites::addModules(const QList<int> &addresses, const QString &source)
{
    bool added = false;
    for (const int a : addresses) {
        if (!modules.contains(a)) {
            modules.append(a);
            added = true;
        }
    }
    std::sort(modules.begin(), modules.end());
    // The source is named only when it brought a new address and its text is not already in
    // modulesSource, checked as a substring: "site.ini" then "qdxtool.ini [ports]" gives
    // "site.ini, qdxtool.ini [ports]".
    if (added && !source.isEmpty() && !modulesSource.contains(source))
        modulesSource = modulesSource.isEmpty() ? source : modulesSource + QStringLiteral(", ") + source;
}

QString LineWrites::targetName(Target target)
{
    return target == Target::Module ? QStringLiteral("module") : QStringLiteral("broadcast");
}

std::optional<LineWrites::Target> LineWrites::parseTarget(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("broadcast"))
        return Target::Broadcast;
    if (t == QLatin1String("module"))
        return Target::Module;
    return std::nullopt;
}

std::optional<QList<int>> LineWrites::parseModules(const QString &text, QString *why)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QList<int> addresses;
    // Runs of commas and blanks split the text and empty parts are skipped, so an empty or
    // all-blank text gives an empty list, not nothing.
    for (const QString &item : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int a = item.toInt(&ok);
        // The first item that is not a whole number in range, such as "3a", stops the parse and is
        // named in why.
        if (!ok || a < ModuleAddress::kMin || a > ModuleAddress::kMax) {
            if (why)
                *why = tr("\"%1\" is no module address from 1 to 254").arg(item);
            return std::nullopt;
        }
        if (!addresses.contains(a))
            addresses.append(a);
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

QString LineWrites::addressList(const QList<int> &addresses)
{
    QStringList items;
    for (const int a : addresses)
        items << QString::number(a);
    // No address gives an empty text and one address gives just that number. With more, [1, 3, 7]
    // splits into "1, 3" and "7".
    if (items.size() <= 1)
        return items.join(QString());
    const QString last = items.takeLast();
    return tr("%1 and %2").arg(items.join(QStringLiteral(", ")), last);
}

QString LineWrites::whereWritesGo(int module) const
{
    if (target == Target::Module)
        return tr("writes go to module %1 alone").arg(module);
    return tr("writes go to slave 0, which every controller on the line takes");
}

QString LineWrites::refusal(const QString &portName, int module) const
{
    const QList<int> others = othersThan(module);
    // Module 0 stands for a module the caller does not know, so every listed module is named
    // rather than only the others.
    if (module == 0) {
        // The module meant is not known here: the line's modules, all of them.
        const QString where = modulesSource.isEmpty() ? QString() : tr(" (%1)").arg(modulesSource);
        return tr("%1 holds modules %2%3, and a write to slave 0 reaches every one of them; nothing was written. "
                  "Send the writes of %1 to the module address: writes = module")
            .arg(portName, addressList(modules), where);
    }
    const QString where = modulesSource.isEmpty() ? QString() : tr(" (%1)").arg(modulesSource);
    // One pass over the text: the port's name and the source are the user's
    // words, and a "%" in them stays as it is.
    const QString which = others.size() == 1 ? tr("module %1").arg(others.first())
                                             : tr("modules %1").arg(addressList(others));
    return tr("%1 also holds %2%3, and its writes go to slave 0, which every controller on the line "
              "takes; nothing was written. Send the writes of %1 to the module address: writes = module")
        .arg(portName, which, where);
}

QString LineWrites::broadcastWarning(const QString &portName, int module)
{
    return tr("the writes on %1 go to slave 0: every controller on the line takes them, not only module %2 "
              "(writes = module sends them to module %2 alone)")
        .arg(portName, QString::number(module));
}

QString LineWrites::severalEchoes()
{
    return tr("more than one controller answered a write to slave 0: each of them took the value");
}

} // namespace qdx
