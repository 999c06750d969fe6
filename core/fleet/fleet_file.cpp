/*
 * Turns a fleet file into a list of FleetSet. In that file each [name] group describes one set,
 * polled at a module address on a port. read checks that the path holds a regular file within
 * kMaxBytes, then hands the bytes to parse. parse walks the lines once, building sets and
 * collecting problems prefixed with file:line. A second pass then checks, per port identity, that
 * every set agrees on framing and write target and that each module address is polled once. Any
 * problem at all makes the result nullopt, with the problems appended for the caller.
 */
#include "core/fleet/fleet_file.h"

#include "core/link/module_address.h"
#include "core/link/port_address.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace qdx {

namespace {

// The only keys a set may have. Keys are lowercased before they are looked up here.
const QStringList kKeys{QStringLiteral("port"), QStringLiteral("address"), QStringLiteral("model"),
                        QStringLiteral("interval"), QStringLiteral("writes")};

// Strips one pair of enclosing double quotes and nothing more; inner quotes stay and nothing is
// unescaped, so "a"b" becomes a"b.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

// Serial leaves the switch and falls to the final return, so every kind gets a name.
QString framingName(PortAddress::Kind kind)
{
    switch (kind) {
    case PortAddress::Kind::RtuTcp: return QStringLiteral("rtu-tcp");
    case PortAddress::Kind::ModbusTcp: return QStringLiteral("modbus-tcp");
    case PortAddress::Kind::Serial: break;
    }
    return QStringLiteral("serial");
}

} // namespace

// Lowercases the name and turns every character that is not an ASCII letter or digit into _, so
// North-1 and north_1 both give north_1.
QString FleetFile::idKey(const QString &name)
{
    QString key;
    for (const QChar c : name.toLower())
        key += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    return key;
}

// Shows at most `longest` characters. Control characters, C1 controls, U+FFFD, surrogate code
// units and format characters become \x escapes: two hex digits below 0x100, four above. So a tab
// shows as \x09 and U+200B as \x200b, and ... is added when the text was longer.
QString FleetFile::quoted(const QString &text, qsizetype longest)
{
    const qsizetype kLongest = longest;
    QString shown;
    for (qsizetype i = 0; i < text.size() && i < kLongest; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0xfffd || c.isSurrogate()
            || c.category() == QChar::Other_Format)
            shown += QStringLiteral("\\x%1").arg(uint(u), u < 0x100 ? 2 : 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (text.size() > kLongest)
        shown += QStringLiteral("...");
    return shown;
}

bool FleetFile::validName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(name).hasMatch();
}

// Gives the key under which sets share a port. A network address becomes its lowercased host and
// port, a name starting with COM is uppercased, and anything else stays as written, including text
// that does not parse.
QString FleetFile::portIdentity(const QString &port)
{
    const auto address = PortAddress::parse(port);
    if (!address)
        return port;
    if (address->isNetwork())
        return address->host.toLower() + QLatin1Char(':') + QString::number(address->port);
    return port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ? port.toUpper() : port;
}

// Collects, in file order, the addresses of every set whose port has the same identity as `port`.
// The last of those sets that gives writes sets the target; if none does, LineWrites keeps its
// own.
LineWrites FleetFile::lineWrites(const QList<FleetSet> &sets, const QString &port, const QString &source)
{
    LineWrites writes;
    const QString identity = portIdentity(port);
    QList<int> addresses;
    for (const FleetSet &set : sets) {
        if (portIdentity(set.port) != identity)
            continue;
        addresses.append(set.address);
        if (set.writesGiven)
            writes.target = set.writes;
    }
    writes.addModules(addresses, source);
    return writes;
}

std::optional<QList<FleetSet>> FleetFile::read(const QString &path, QStringList *problems)
{
    const QFileInfo info(path);
    // A path that does not exist passes this check; the open below then fails and reports why.
    if (info.exists() && !info.isFile()) {
        problems->append(tr("%1: cannot read the fleet file: it is not a regular file").arg(path));
        return std::nullopt;
    }
    // An early refusal by size; the file can still change before it is read.
    if (info.size() > kMaxBytes) {
        problems->append(tr("%1: is %2 bytes; a fleet file has at most %3").arg(path).arg(info.size()).arg(kMaxBytes));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems->append(tr("%1: cannot read the fleet file: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // It may have grown since.
    const QByteArray text = file.read(kMaxBytes + 1);
    // Reading one byte past the limit tells a file of exactly kMaxBytes from a larger one without
    // reading the rest.
    if (text.size() > kMaxBytes) {
        problems->append(tr("%1: is larger than %2 bytes, the most a fleet file has").arg(path).arg(kMaxBytes));
        return std::nullopt;
    }
    return parse(text, path, problems);
}

std::optional<QList<FleetSet>> FleetFile::parse(const QByteArray &text, const QString &file, QStringList *problems)
{
    QStringList found;
    int more = 0; // problems beyond the first kMaxProblems
    // Keeps the first kMaxProblems messages and only counts the rest, so a file full of errors
    // gives a short list and a total.
    const auto problem = [&](int line, const QString &why) {
        if (found.size() < kMaxProblems)
            found << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(why);
        else
            ++more;
    };
    // A NUL byte marks the file as binary, and it is refused before any line is looked at.
    if (text.contains('\0')) {
        problems->append(tr("%1: is not a text file (it holds NUL bytes)").arg(file));
        return std::nullopt;
    }

    QList<FleetSet> sets;
    QHash<QString, int> nameLines;  // set name -> line of its group
    QHash<QString, std::pair<QString, int>> idLines; // idKey -> the set and its line
    QHash<QString, int> keyLines;   // key -> line, in the current group
    bool hasPort = false;
    bool hasModel = false;
    // Runs when a new group starts and once after the last line. hasPort and hasModel are set by
    // the key even when its value is wrong, so a bad value is reported once and not also as
    // missing.
    const auto closeGroup = [&] {
        if (sets.isEmpty())
            return;
        if (!hasPort)
            problem(sets.last().line, tr("the set %1 has no port").arg(sets.last().name));
        if (!hasModel)
            problem(sets.last().line, tr("the set %1 has no model (K or UE)").arg(sets.last().name));
    };

    // Split on LF only; trimmed() below removes the CR of CR LF line ends.
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A [ without its closing bracket starts no group, so the keys below it still go to
            // the set before.
            if (!line.endsWith(QLatin1Char(']'))) {
                problem(number, tr("'%1' is neither a group nor a key").arg(quoted(line)));
                continue;
            }
            closeGroup();
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A bad or duplicate name is reported, but the set is still added. Its keys are then
            // checked against it instead of the previous set.
            if (!validName(name))
                problem(number, tr("'%1' cannot name a set: use letters, digits, - and _").arg(quoted(name)));
            else if (nameLines.contains(name))
                problem(number, tr("the set %1 is named twice (first on line %2)").arg(name).arg(nameLines.value(name)));
            else if (const auto other = idLines.constFind(idKey(name)); other != idLines.cend())
                problem(number, tr("the sets %1 (line %2) and %3 would have one id elsewhere (%4): "
                                   "names that differ only in case or in - and _ cannot tell sets apart")
                                    .arg(other->first)
                                    .arg(other->second)
                                    .arg(name, idKey(name)));
            // insert replaces an earlier entry, so a third use of one name points back at the
            // second.
            nameLines.insert(name, number);
            idLines.insert(idKey(name), {name, number});
            FleetSet set;
            set.name = name;
            set.line = number;
            sets << set;
            keyLines.clear();
            hasPort = false;
            hasModel = false;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq is -1 when there is no = and 0 when the key is empty; both are refused.
        if (eq <= 0) {
            problem(number, tr("'%1' is neither a group nor a key").arg(quoted(line)));
            continue;
        }
        // Keys are matched without regard to case; values keep their case, and each key decides
        // how to read them.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = unquoted(line.mid(eq + 1).trimmed());
        if (sets.isEmpty()) {
            problem(number, tr("the key %1 stands before the first set's group").arg(quoted(key)));
            continue;
        }
        FleetSet &set = sets.last();
        if (!kKeys.contains(key)) {
            problem(number, tr("unknown key '%1' (a set has port, address, model, interval and writes)").arg(quoted(key)));
            continue;
        }
        // A repeated key is reported and skipped, so the first value stands.
        if (keyLines.contains(key)) {
            problem(number, tr("the key %1 is given twice in the set %2 (first on line %3)")
                                .arg(key, set.name)
                                .arg(keyLines.value(key)));
            continue;
        }
        keyLines.insert(key, number);
        if (key == QLatin1String("port")) {
            hasPort = true;
            QString why;
            if (value.isEmpty())
                problem(number, tr("the port is empty"));
            else if (!PortAddress::parse(value, &why))
                problem(number, quoted(why, why.size())); // the reason whole, its quote escaped
            // The port is stored even when it is wrong; the second pass skips sets whose port does
            // not parse.
            set.port = value;
        } else if (key == QLatin1String("address")) {
            bool ok = false;
            // Text that is no number gives 0, which fails the range check like any other
            // out-of-range address.
            const int address = value.toInt(&ok);
            if (!ok || address < ModuleAddress::kMin || address > ModuleAddress::kMax)
                problem(number, tr("the address must be a whole number from 1 to 254, not '%1'").arg(quoted(value)));
            set.address = address;
        } else if (key == QLatin1String("model")) {
            hasModel = true;
            // K and QDX7200K give 0; UE, U/E and QDX7200U/E give 1, in any case. An unknown model
            // leaves set.model untouched.
            const QString model = value.toUpper();
            if (model == QLatin1String("K") || model == QLatin1String("QDX7200K"))
                set.model = 0;
            else if (model == QLatin1String("UE") || model == QLatin1String("U/E") || model == QLatin1String("QDX7200U/E"))
                set.model = 1;
            else
                problem(number, tr("the model must be K or UE, not '%1'").arg(quoted(value)));
        } else if (key == QLatin1String("writes")) {
            const auto target = LineWrites::parseTarget(value);
            if (!target)
                problem(number, tr("writes must be broadcast or module, not '%1'").arg(quoted(value)));
            // An unknown value still stores Broadcast but leaves writesGiven false, so the set
            // takes no part in the write-target check below.
            set.writes = target.value_or(LineWrites::Target::Broadcast);
            set.writesGiven = target.has_value();
        } else {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds < kMinInterval || seconds > kMaxInterval)
                problem(number, tr("the interval must be a number of seconds from 0.2 to 3600, not '%1'").arg(quoted(value)));
            set.interval = seconds;
        }
    }
    closeGroup();
    // Reported only when nothing else was found, since a file of bad lines already has its own
    // problems.
    if (sets.isEmpty() && found.isEmpty())
        found << tr("%1: no sets: give each set a group such as [north-1] with its port").arg(file);

    // One port, one framing; one module address once on each port.
    struct Use
    {
        PortAddress::Kind kind;
        // Points into sets, which this loop no longer changes, so the pointers stay valid.
        const FleetSet *set;
    };
    QHash<QString, Use> ports;
    QHash<QString, const FleetSet *> modules;
    QHash<QString, const FleetSet *> writesOf; // the first set of a port that says where writes go
    // The first set seen on a port decides its framing, and the first that gives writes decides
    // its target; later sets are compared with those. Each mismatch is reported at the later set's
    // line.
    for (const FleetSet &set : sets) {
        const auto address = PortAddress::parse(set.port);
        if (!address)
            continue;
        const QString identity = portIdentity(set.port);
        if (set.writesGiven) {
            const FleetSet *first = writesOf.value(identity);
            if (!first)
                writesOf.insert(identity, &set);
            else if (first->writes != set.writes)
                problem(set.line, tr("the set %1 sends writes on %2 to %3, the set %4 (line %5) to %6: "
                                     "a line has one way")
                                      .arg(set.name, identity,
                                           set.writes == LineWrites::Target::Module ? tr("the module") : tr("slave 0"),
                                           first->name, QString::number(first->line),
                                           first->writes == LineWrites::Target::Module ? tr("the module")
                                                                                       : tr("slave 0")));
        }
        const auto known = ports.constFind(identity);
        if (known == ports.cend()) {
            ports.insert(identity, {address->kind, &set});
        } else if (known->kind != address->kind) {
            problem(set.line, tr("the set %1 reaches %2 as %3, the set %4 (line %5) as %6: a port has one framing")
                                  .arg(set.name, identity, framingName(address->kind), known->set->name)
                                  .arg(known->set->line)
                                  .arg(framingName(known->kind)));
        }
        // Joins port identity and module address, for example COM3#5, so one address may appear on
        // each port once.
        const QString module = identity + QLatin1Char('#') + QString::number(set.address);
        if (const FleetSet *other = modules.value(module)) {
            problem(set.line, tr("the sets %1 (line %2) and %3 both poll module %4 on %5")
                                  .arg(other->name)
                                  .arg(other->line)
                                  .arg(set.name)
                                  .arg(set.address)
                                  .arg(identity));
        } else {
            modules.insert(module, &set);
        }
    }

    // The count of dropped messages closes the list.
    if (more > 0)
        found << tr("%1: %2 more problems not shown").arg(file).arg(more);
    // A problem from either pass throws away every set, so a caller never gets a half-valid fleet.
    if (!found.isEmpty()) {
        problems->append(found);
        return std::nullopt;
    }
    return sets;
}

} // namespace qdx
