/*
 * Turns a typed line into an action on the simulated controller and returns the text to show.
 * execute() splits the line on blanks, lowercases the first word and hands the rest to a handler
 * for that command. Each handler checks its arguments first; on bad input it returns a "usage:"
 * text and changes nothing. Separately, the console listens to the controller: each handled
 * request is printed while trace is on, and writes to calibration parameters or register 154 are
 * reported while m_events is set. Those reports go out through the output signal, and quit goes
 * out through quitRequested.
 */
#include "sim/lib/console.h"

#include "sim/lib/controller.h"
#include "sim/lib/tcp_server.h"

#include <optional>

namespace qdx::sim {

namespace {

// Base 0 follows the C conventions, so "0x1F" reads as 31 and a leading 0 means octal ("010" is
// 8). An empty text fails, so a missing argument taken with a.value(i) gives nullopt.
std::optional<long long> integer(const QString &s)
{
    bool ok = false;
    const long long v = s.toLongLong(&ok, 0);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

// An empty or non-numeric text gives nullopt, so a missing argument fails every range check that
// follows.
std::optional<double> number(const QString &s)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// "on"/"off" and their usual spellings.
std::optional<bool> onOff(const QString &s)
{
    // Matching is case-insensitive; anything outside the two lists of four words gives nullopt,
    // and callers answer that with their usage text.
    const QString l = s.toLower();
    if (l == QLatin1String("on") || l == QLatin1String("1") || l == QLatin1String("yes") || l == QLatin1String("true"))
        return true;
    if (l == QLatin1String("off") || l == QLatin1String("0") || l == QLatin1String("no") || l == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// Prefix of every reply to a malformed command.
const QString kUsage = QStringLiteral("usage: ");

} // namespace

// `server` may be null; the pace command checks for that, and the hangup command's qobject_cast
// also yields null then.
Console::Console(Controller *controller, LineServer *server, QObject *parent)
    : QObject(parent)
    , m_c(controller)
    , m_server(server)
{
    // m_trace is read when each request arrives, so switching trace takes effect from the next
    // request on.
    connect(m_c, &Controller::requestHandled, this, [this](const LoggedRequest &r) {
        if (m_trace)
            Q_EMIT output(formatLogLine(r));
    });
    connect(m_c, &Controller::parameterWritten, this, &Console::tellParameterWrite);
    connect(m_c, &Controller::closingWrite, this, &Console::tellClosingWrite);
}

QString Console::helpText()
{
    return QStringLiteral(
        "status                          mode, sequence step, mains and key readings\n"
        "mains fail|restore              mains failure on or off\n"
        "mains volts V [PHASE]           mains phase-to-neutral volts (all phases, or 1..3)\n"
        "mains freq HZ                   mains frequency\n"
        "alarm set|clear BIT             raise or clear a warning/shutdown bit (8..46)\n"
        "alarm reset                     clear latched shutdowns (as the Stop key)\n"
        "bit BIT on|off|auto             force a status bit (0..79), or let the engine drive it\n"
        "reg R V|auto                    force a live register (0..51), or release it\n"
        "param N [V]                     show or set parameter N (0..153, read at 52+N)\n"
        "params                          all parameters\n"
        "calibration                     coefficients 84..97 and what each channel reads\n"
        "input N on|off                  digital input 1..5 active or not\n"
        "estop on|off                    emergency-stop input\n"
        "set load|pf|genvolts|genfreq V  load amperes per phase, power factor, generator volts, Hz\n"
        "set temp|oil|fuel|battery V|auto  force a sensor reading, or back to the engine's\n"
        "crankfail on|off                the engine never fires\n"
        "pickup lost|ok                  the speed signal stays away (lost speed)\n"
        "sensor temp|oil open|ok         a broken sender wire (sensor open)\n"
        "cmd start|stop|test|auto|manual a remote command, as over the line\n"
        "counters [hours|starts|energy V]  show or set the counters\n"
        "address N                       module address\n"
        "version X.Y                     software version (register 50)\n"
        "fault list|off                  show the faults, or switch all off\n"
        "fault silent|crc on|off         no reply; wrong check bytes\n"
        "fault short|long N              replies N bytes short or long (0 off)\n"
        "fault chunks SIZE GAP_MS|off    replies in chunks\n"
        "fault delay MS                  pause before each reply (0 off)\n"
        "fault noise N                   N random bytes before each reply (0 off)\n"
        "fault noise every MS [BYTES]|off  random bytes sent unasked\n"
        "fault exception CODE|off        refuse every request with an exception\n"
        "fault answer N|off              answer only the next N requests, then nothing\n"
        "fault mute|unmute FUNC START    no reply to requests with this function and start\n"
        "fault hangup N|off              close the network connection after N bytes of a reply\n"
        "hangup                          close the network client's connection now\n"
        "pace on|off                     real line speed (9600 baud 8N2)\n"
        "echo-broadcast on|off           echo writes to slave 0 (this module takes them either way)\n"
        "log show [N] | log clear        the last N requests (default 20)\n"
        "trace on|off                    print every request as it comes\n"
        "quit                            end the simulator");
}

QString Console::execute(const QString &line)
{
    // simplified() folds runs of blanks, tabs and line ends into one blank, so "  mains   fail "
    // gives ["mains", "fail"]; a blank line gives an empty reply.
    QStringList a = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.isEmpty())
        return {};
    // Only the command word is lowercased here; each handler lowercases the arguments it compares
    // as words.
    const QString cmd = a.takeFirst().toLower();
    if (cmd == QLatin1String("help") || cmd == QLatin1String("?"))
        return helpText();
    if (cmd == QLatin1String("status"))
        return status();
    if (cmd == QLatin1String("mains"))
        return mains(a);
    if (cmd == QLatin1String("alarm"))
        return alarm(a);
    if (cmd == QLatin1String("bit"))
        return bit(a);
    if (cmd == QLatin1String("reg"))
        return reg(a);
    if (cmd == QLatin1String("param"))
        return parameter(a);
    if (cmd == QLatin1String("params")) {
        QStringList rows;
        // Ten parameters per row, each right-aligned in five places, with the first number of the
        // row before the colon; with 154 parameters the last row starts at 150 and holds four.
        for (int n = 0; n < kParameterCount; n += 10) {
            QStringList cells;
            for (int i = n; i < qMin(n + 10, kParameterCount); ++i)
                cells << QStringLiteral("%1").arg(m_c->parameter(i), 5);
            rows << QStringLiteral("%1: %2").arg(n, 3).arg(cells.join(QLatin1Char(' ')));
        }
        return rows.join(QLatin1Char('\n'));
    }
    if (cmd == QLatin1String("input") || cmd == QLatin1String("estop"))
        return input(cmd == QLatin1String("estop") ? QStringList{QStringLiteral("estop")} + a : a);
    if (cmd == QLatin1String("set"))
        return set(a);
    if (cmd == QLatin1String("crankfail")) {
        // An empty argument list is checked first so that a[0] is read only when it exists.
        const auto on = a.isEmpty() ? std::nullopt : onOff(a[0]);
        if (!on)
            return kUsage + QStringLiteral("crankfail on|off");
        m_c->engine().plant().crankFailure = *on;
        return QStringLiteral("crank failure %1").arg(*on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (cmd == QLatin1String("pickup")) {
        const QString v = a.value(0).toLower();
        if (v != QLatin1String("lost") && v != QLatin1String("ok"))
            return kUsage + QStringLiteral("pickup lost|ok");
        // Every change to the plant here is followed by refresh() on the engine, as in the mains,
        // sensor and set commands.
        m_c->engine().plant().speedSignalLost = v == QLatin1String("lost");
        m_c->engine().refresh();
        return QStringLiteral("speed signal %1").arg(v);
    }
    if (cmd == QLatin1String("sensor")) {
        const QString which = a.value(0).toLower();
        const QString v = a.value(1).toLower();
        Plant &p = m_c->engine().plant();
        // Points at the flag of the named sender; any other name leaves it null, which gives the
        // usage text.
        bool *open = which == QLatin1String("temp") ? &p.tempSenderOpen
                     : which == QLatin1String("oil") ? &p.oilSenderOpen
                                                      : nullptr;
        if (!open || (v != QLatin1String("open") && v != QLatin1String("ok")))
            return kUsage + QStringLiteral("sensor temp|oil open|ok");
        *open = v == QLatin1String("open");
        m_c->engine().refresh();
        return QStringLiteral("%1 sender %2").arg(which, v);
    }
    if (cmd == QLatin1String("cmd"))
        return command(a);
    if (cmd == QLatin1String("counters"))
        return counters(a);
    if (cmd == QLatin1String("address")) {
        const auto v = a.isEmpty() ? std::nullopt : integer(a[0]);
        // The module address is accepted only in 1..254; 0 is rejected.
        if (!v || *v < 1 || *v > 254)
            return kUsage + QStringLiteral("address 1..254");
        m_c->setAddress(quint8(*v));
        return QStringLiteral("address %1").arg(*v);
    }
    if (cmd == QLatin1String("version")) {
        const auto v = a.isEmpty() ? std::nullopt : number(a[0]);
        // The version is kept in tenths: "4.5" is stored as 45, and 6553.5 is the largest value
        // that still fits 16 bits as 65535.
        if (!v || *v < 0 || *v > 6553.5)
            return kUsage + QStringLiteral("version X.Y");
        // qRound works on tenths, so "4.56" is stored as 46, and status then shows it as 4.6.
        m_c->setVersion(quint16(qRound(*v * 10)));
        return QStringLiteral("version %1").arg(*v, 0, 'f', 1);
    }
    if (cmd == QLatin1String("fault") || cmd == QLatin1String("faults"))
        return fault(a);
    if (cmd == QLatin1String("echo-broadcast")) {
        const auto on = a.isEmpty() ? std::nullopt : onOff(a[0]);
        if (!on)
            return kUsage + QStringLiteral("echo-broadcast on|off");
        m_c->setEchoBroadcasts(*on);
        return QStringLiteral("writes to slave 0 %1").arg(*on ? QStringLiteral("echoed") : QStringLiteral("taken in silence"));
    }
    if (cmd == QLatin1String("pace")) {
        const auto on = a.isEmpty() ? std::nullopt : onOff(a[0]);
        if (!on)
            return kUsage + QStringLiteral("pace on|off");
        // The setting reaches only a server; without one nothing is changed.
        if (m_server)
            m_server->setPace(*on);
        return QStringLiteral("pace %1").arg(*on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (cmd == QLatin1String("hangup")) {
        // Null both when there is no server and when the server is not a TcpServer.
        auto *tcp = qobject_cast<TcpServer *>(m_server);
        if (!tcp)
            return QStringLiteral("hangup: only a simulator started with --listen has a network client");
        if (!tcp->hasClient())
            return QStringLiteral("no client is connected");
        tcp->dropClient();
        return QStringLiteral("client connection closed");
    }
    if (cmd == QLatin1String("log"))
        return log(a);
    if (cmd == QLatin1String("calibration"))
        return calibration();
    if (cmd == QLatin1String("trace")) {
        const auto on = a.isEmpty() ? std::nullopt : onOff(a[0]);
        if (!on)
            return kUsage + QStringLiteral("trace on|off");
        m_trace = *on;
        return QStringLiteral("trace %1").arg(*on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (cmd == QLatin1String("quit") || cmd == QLatin1String("exit")) {
        Q_EMIT quitRequested();
        return QStringLiteral("bye");
    }
    return QStringLiteral("unknown command '%1'; type help").arg(cmd);
}

QString Console::status() const
{
    const Engine &e = m_c->engine();
    // Every figure in the status lines is read from a live register, as a client polling the
    // controller would see it.
    auto reg = [this](int r) { return m_c->liveRegister(r); };
    QStringList lines;
    // Register 50 holds the version in tenths and is printed as whole and tenth digits: 45 shows
    // as "4.5".
    lines << QStringLiteral("QDX7200%1 %2, address %3, version %4.%5")
                 .arg(m_c->model() == 1 ? QStringLiteral("U/E") : QStringLiteral("K"),
                      m_c->autoStart() ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"))
                 .arg(m_c->address())
                 .arg(reg(50) / 10)
                 .arg(reg(50) % 10);
    // Register 35 is the seconds shown beside the sequence step.
    lines << QStringLiteral("mode %1, step %2 (%3 s), mains %4%5, generator %6")
                 .arg(modeName(e.mode()), stepName(e.genStep()))
                 .arg(reg(35))
                 .arg(e.plant().mainsFailed ? QStringLiteral("failed") : QStringLiteral("present"),
                      e.mainsOnLoad() ? QStringLiteral(" on load") : QString(),
                      e.genOnLoad() ? QStringLiteral("on load") : QStringLiteral("off load"));
    // Registers 6 and 13 hold the frequencies in tenths of a hertz: 500 shows as 50.0 Hz.
    lines << QStringLiteral("mains %1/%2/%3 V %4 Hz; gen %5/%6/%7 V %8 Hz %9 rpm; load %10/%11/%12 A %13 kW")
                 .arg(reg(0)).arg(reg(1)).arg(reg(2)).arg(reg(6) / 10.0, 0, 'f', 1)
                 .arg(reg(7)).arg(reg(8)).arg(reg(9)).arg(reg(13) / 10.0, 0, 'f', 1).arg(reg(23))
                 .arg(reg(14)).arg(reg(15)).arg(reg(16)).arg(reg(26));
    // Registers 24 and 25 hold the battery and charge voltages in tenths of a volt: 272 shows as
    // 27.2 V.
    lines << QStringLiteral("temp %1 C, oil %2 kPa, fuel %3 %, battery %4 V, charge %5 V")
                 .arg(reg(17)).arg(reg(19)).arg(reg(21))
                 .arg(reg(24) / 10.0, 0, 'f', 1).arg(reg(25) / 10.0, 0, 'f', 1);
    const Counters c = m_c->counters();
    // Minutes and seconds are padded to two digits, so 5 h 3 min 7 s reads 5:03:07.
    lines << QStringLiteral("run %1:%2:%3, starts %4, energy %5 kWh, maintenance in %6:%7")
                 .arg(c.hours).arg(c.minutes, 2, 10, QLatin1Char('0')).arg(c.seconds, 2, 10, QLatin1Char('0'))
                 .arg(c.starts).arg(c.energyKwh).arg(reg(30)).arg(reg(31));
    QStringList bits;
    // Each status bit that is set is listed by its number, in rising order.
    for (int k = 0; k < kStatusBitCount; ++k)
        if (m_c->statusBit(k))
            bits << QString::number(k);
    lines << QStringLiteral("status bits set: %1").arg(bits.join(QLatin1Char(' ')));
    return lines.join(QLatin1Char('\n'));
}

QString Console::mains(const QStringList &a)
{
    Plant &p = m_c->engine().plant();
    const QString sub = a.value(0).toLower();
    // Both words set the plant's flag, and the engine is refreshed so that the change shows at
    // once.
    if (sub == QLatin1String("fail") || sub == QLatin1String("restore")) {
        p.mainsFailed = sub == QLatin1String("fail");
        m_c->engine().refresh();
        return p.mainsFailed ? QStringLiteral("mains failed") : QStringLiteral("mains restored");
    }
    if (sub == QLatin1String("volts")) {
        const auto v = number(a.value(1));
        // With no phase given, 0 stands for all three; "mains volts 230 2" sets only
        // mainsVolts[1].
        const auto phase = a.size() > 2 ? integer(a[2]) : std::optional<long long>(0);
        if (!v || *v < 0 || !phase || *phase < 0 || *phase > 3)
            return kUsage + QStringLiteral("mains volts V [1..3]");
        // Phase 0 matches every i, and phase p matches only i = p - 1.
        for (int i = 0; i < 3; ++i)
            if (*phase == 0 || *phase == i + 1)
                p.mainsVolts[i] = *v;
        m_c->engine().refresh();
        return QStringLiteral("mains %1/%2/%3 V").arg(p.mainsVolts[0]).arg(p.mainsVolts[1]).arg(p.mainsVolts[2]);
    }
    if (sub == QLatin1String("freq")) {
        const auto v = number(a.value(1));
        if (!v || *v < 0)
            return kUsage + QStringLiteral("mains freq HZ");
        p.mainsFreq = *v;
        m_c->engine().refresh();
        return QStringLiteral("mains %1 Hz").arg(*v);
    }
    return kUsage + QStringLiteral("mains fail|restore|volts V [PHASE]|freq HZ");
}

QString Console::alarm(const QStringList &a)
{
    const QString sub = a.value(0).toLower();
    // Reset is tested before the bit number is parsed, so it needs no second argument.
    if (sub == QLatin1String("reset")) {
        m_c->engine().resetAlarms();
        m_c->engine().refresh();
        return QStringLiteral("latched shutdowns cleared");
    }
    const auto k = integer(a.value(1));
    // Bits 8..37 and 44..46 are accepted; 38..43 and anything outside 8..46 give the usage text.
    if ((sub != QLatin1String("set") && sub != QLatin1String("clear")) || !k || *k < 8 || *k > 46
        || (*k > 37 && *k < 44))
        return kUsage + QStringLiteral("alarm set|clear BIT (8..37, 44..46) | alarm reset");
    const bool on = sub == QLatin1String("set");
    m_c->engine().raiseAlarm(int(*k), on);
    return QStringLiteral("alarm %1 %2").arg(*k).arg(on ? QStringLiteral("set") : QStringLiteral("cleared"));
}

QString Console::bit(const QStringList &a)
{
    const auto k = integer(a.value(0));
    const QString v = a.value(1).toLower();
    if (!k || *k < 0 || *k >= kStatusBitCount)
        return kUsage + QStringLiteral("bit 0..79 on|off|auto");
    // "auto" ends the force, so the bit goes back to what the engine sets.
    if (v == QLatin1String("auto")) {
        m_c->releaseStatusBit(int(*k));
        return QStringLiteral("bit %1 follows the engine").arg(*k);
    }
    const auto on = onOff(v);
    if (!on)
        return kUsage + QStringLiteral("bit 0..79 on|off|auto");
    m_c->setStatusBit(int(*k), *on);
    return QStringLiteral("bit %1 %2").arg(*k).arg(*on ? QStringLiteral("on") : QStringLiteral("off"));
}

QString Console::reg(const QStringList &a)
{
    const auto r = integer(a.value(0));
    if (!r || *r < 0 || *r >= kLiveRegisterCount)
        return kUsage + QStringLiteral("reg 0..51 [VALUE|auto]");
    // With no value the register is only read back.
    if (a.size() < 2)
        return QStringLiteral("register %1 = %2").arg(*r).arg(m_c->liveRegister(int(*r)));
    if (a[1].toLower() == QLatin1String("auto")) {
        m_c->releaseLiveRegister(int(*r));
        return QStringLiteral("register %1 follows the engine").arg(*r);
    }
    const auto v = integer(a[1]);
    // Any 16-bit value is accepted, whether or not the engine could produce it.
    if (!v || *v < 0 || *v > 65535)
        return kUsage + QStringLiteral("reg 0..51 [0..65535|auto]");
    m_c->setLiveRegister(int(*r), quint16(*v));
    return QStringLiteral("register %1 = %2").arg(*r).arg(*v);
}

QString Console::parameter(const QStringList &a)
{
    const auto n = integer(a.value(0));
    if (!n || *n < 0 || *n >= kParameterCount)
        return kUsage + QStringLiteral("param 0..153 [VALUE]");
    if (a.size() >= 2) {
        const auto v = integer(a[1]);
        // Both signed and unsigned 16-bit values are accepted; the cast wraps a negative one, so
        // -1 is stored as 65535.
        if (!v || *v < -32768 || *v > 65535)
            return kUsage + QStringLiteral("param 0..153 [VALUE]");
        m_c->setParameter(int(*n), quint16(*v));
    }
    // Parameter N lives in register 52 + N: parameter 10 is register 62.
    return QStringLiteral("parameter %1 (register %2) = %3").arg(*n).arg(*n + 52).arg(m_c->parameter(int(*n)));
}

QString Console::input(const QStringList &a)
{
    const bool estop = a.value(0) == QLatin1String("estop");
    // For the emergency stop a dummy number 0 is used so that the common check below passes; the
    // 1..5 range is applied only to inputs.
    const auto n = estop ? std::optional<long long>(0) : integer(a.value(0));
    const auto on = onOff(a.value(1));
    if (!n || !on || (!estop && (*n < 1 || *n > 5)))
        return kUsage + QStringLiteral("input 1..5 on|off, estop on|off");
    if (estop) {
        m_c->engine().setEmergencyStop(*on);
        return QStringLiteral("emergency stop %1").arg(*on ? QStringLiteral("active") : QStringLiteral("released"));
    }
    m_c->engine().setInput(int(*n), *on);
    return QStringLiteral("input %1 %2").arg(*n).arg(*on ? QStringLiteral("active") : QStringLiteral("inactive"));
}

QString Console::set(const QStringList &a)
{
    Plant &p = m_c->engine().plant();
    const QString what = a.value(0).toLower();
    const QString text = a.value(1).toLower();
    // "auto" releases a sensor override; it is not a number, so v is then nullopt.
    const bool release = text == QLatin1String("auto");
    const auto v = number(text);
    // Points at one of the four plant readings that may hold an override; null for the other
    // names.
    std::optional<double> *sensor = nullptr;
    if (what == QLatin1String("temp"))
        sensor = &p.temperature;
    else if (what == QLatin1String("oil"))
        sensor = &p.oilPressure;
    else if (what == QLatin1String("fuel"))
        sensor = &p.fuelLevel;
    else if (what == QLatin1String("battery"))
        sensor = &p.batteryVolts;
    // A sensor takes any number, negative included, and this branch always returns.
    if (sensor && (release || v)) {
        if (release)
            sensor->reset();
        else
            *sensor = *v;
        m_c->engine().refresh();
        return QStringLiteral("%1 %2").arg(what, release ? QStringLiteral("follows the engine") : text);
    }
    // The other quantities need v >= 0; the power factor must also be at most 1 and the frequency
    // above 0, so "set pf 1.2" leaves target null and gives the usage text.
    if (v && *v >= 0) {
        double *target = nullptr;
        if (what == QLatin1String("load"))
            target = &p.loadAmps;
        else if (what == QLatin1String("pf") && *v <= 1)
            target = &p.powerFactor;
        else if (what == QLatin1String("genvolts"))
            target = &p.genVolts;
        else if (what == QLatin1String("genfreq") && *v > 0)
            target = &p.genFreq;
        if (target) {
            *target = *v;
            m_c->engine().refresh();
            return QStringLiteral("%1 %2").arg(what, text);
        }
    }
    return kUsage + QStringLiteral("set load|pf|genvolts|genfreq V, set temp|oil|fuel|battery V|auto");
}

QString Console::command(const QStringList &a)
{
    static const QStringList names = {QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("test"),
                                      QStringLiteral("auto"), QStringLiteral("manual")};
    // The coil is the word's place in the list: start 0, stop 1, test 2, auto 3, manual 4; an
    // unknown word gives -1.
    const int coil = int(names.indexOf(a.value(0).toLower()));
    if (coil < 0)
        return kUsage + QStringLiteral("cmd start|stop|test|auto|manual");
    m_c->command(coil);
    // The reply reads back the mode and step after the command has been applied.
    return QStringLiteral("%1 mode, %2").arg(modeName(m_c->engine().mode()), stepName(m_c->engine().genStep()));
}

QString Console::counters(const QStringList &a)
{
    // The counters are copied, one field is changed, and the whole set is written back.
    Counters c = m_c->counters();
    if (!a.isEmpty()) {
        const QString what = a[0].toLower();
        const auto v = integer(a.value(1));
        // The range is that of a 32-bit unsigned counter, so the casts below never wrap.
        if (!v || *v < 0 || *v > 4294967295LL)
            return kUsage + QStringLiteral("counters hours|starts|energy VALUE");
        if (what == QLatin1String("hours")) {
            // Setting the hours restarts the minutes and seconds, so "counters hours 100" gives
            // 100:00:00.
            c.hours = quint32(*v);
            c.minutes = c.seconds = 0;
        } else if (what == QLatin1String("starts")) {
            c.starts = quint32(*v);
        } else if (what == QLatin1String("energy")) {
            c.energyKwh = quint32(*v);
        } else {
            return kUsage + QStringLiteral("counters hours|starts|energy VALUE");
        }
        m_c->setCounters(c);
    }
    // The reply shows the counters as edited here, not as read back after setCounters.
    return QStringLiteral("hours run %1:%2:%3, starts %4, energy %5 kWh")
        .arg(c.hours)
        .arg(c.minutes, 2, 10, QLatin1Char('0'))
        .arg(c.seconds, 2, 10, QLatin1Char('0'))
        .arg(c.starts)
        .arg(c.energyKwh);
}

QString Console::faultList() const
{
    // Lists one phrase per active fault, in a fixed order. Zero means off for the counts and
    // times, but the answer and hangup limits use -1 for off, because 0 is a real setting there:
    // answer no request, or hang up before the first byte.
    const Faults &f = m_c->faults();
    QStringList s;
    if (f.silent)
        s << QStringLiteral("silent");
    if (f.wrongCrc)
        s << QStringLiteral("wrong check bytes");
    if (f.shortBy)
        s << QStringLiteral("%1 bytes short").arg(f.shortBy);
    if (f.longBy)
        s << QStringLiteral("%1 bytes long").arg(f.longBy);
    if (f.chunkSize)
        s << QStringLiteral("chunks of %1 bytes, %2 ms apart").arg(f.chunkSize).arg(f.chunkGapMs);
    if (f.delayMs)
        s << QStringLiteral("delay %1 ms").arg(f.delayMs);
    if (f.noisePrefix)
        s << QStringLiteral("%1 noise bytes before replies").arg(f.noisePrefix);
    if (f.noiseEveryMs)
        s << QStringLiteral("%1 noise bytes every %2 ms").arg(f.noiseBurst).arg(f.noiseEveryMs);
    if (f.exceptionCode)
        s << QStringLiteral("exception %1").arg(f.exceptionCode);
    if (f.answerFirst >= 0)
        s << QStringLiteral("answer %1 requests").arg(f.answerFirst);
    if (f.hangUpAfter >= 0)
        s << QStringLiteral("hang up after %1 bytes of a reply").arg(f.hangUpAfter);
    for (const auto &[func, start] : f.silentRequests)
        s << QStringLiteral("mute function %1 start %2").arg(func).arg(start);
    return s.isEmpty() ? QStringLiteral("no faults") : QStringLiteral("faults: ") + s.join(QStringLiteral(", "));
}

QString Console::fault(const QStringList &a)
{
    // A copy is edited and written back with setFaults only after its arguments pass, so a usage
    // reply leaves the controller's faults as they were.
    Faults f = m_c->faults();
    const QString what = a.value(0).toLower();
    const QString arg = a.value(1).toLower();
    // "off" as the second word turns a numeric fault off; n is parsed from that same word.
    const bool off = arg == QLatin1String("off");
    const auto n = integer(arg);
    const QString usage = kUsage + QStringLiteral("fault list|off|silent|crc|short|long|chunks|delay|noise|exception|answer|hangup|mute|unmute ...; see help");
    if (what.isEmpty() || what == QLatin1String("list"))
        return faultList();
    if (what == QLatin1String("off")) {
        m_c->clearFaults();
        return faultList();
    }
    if (what == QLatin1String("silent") || what == QLatin1String("crc")) {
        const auto on = onOff(arg);
        if (!on)
            return usage;
        if (what == QLatin1String("silent"))
            f.setSilent(*on);
        else
            f.setWrongCrc(*on);
    } else if (what == QLatin1String("short") || what == QLatin1String("long") || what == QLatin1String("delay")) {
        // 0..100000, with "off" taken as 0.
        if (!off && (!n || *n < 0 || *n > 100000))
            return usage;
        const int v = off ? 0 : int(*n);
        if (what == QLatin1String("short"))
            f.setShortBy(v);
        else if (what == QLatin1String("long"))
            f.setLongBy(v);
        else
            f.setDelayMs(v);
    } else if (what == QLatin1String("chunks")) {
        // Chunks need a size of 1..999 bytes and a gap of 0..99999 ms; only "off" clears both.
        const auto gap = integer(a.value(2));
        if (off)
            f.setChunks(0, 0);
        else if (n && *n > 0 && *n < 1000 && gap && *gap >= 0 && *gap < 100000)
            f.setChunks(int(*n), int(*gap));
        else
            return usage;
    } else if (what == QLatin1String("noise")) {
        if (off) {
            // "noise off" clears both kinds of noise, and the burst size goes back to 4.
            f.setNoisePrefix(0);
            f.setNoiseEvery(0, 4);
        } else if (arg == QLatin1String("every")) {
            const auto ms = integer(a.value(2));
            // The burst defaults to 4 bytes when no fourth word is given.
            const auto burst = a.size() > 3 ? integer(a[3]) : std::optional<long long>(4);
            if (!ms || *ms <= 0 || *ms > 100000 || !burst || *burst < 1 || *burst > 1000)
                return usage;
            f.setNoiseEvery(int(*ms), int(*burst));
        } else if (n && *n >= 0 && *n <= 1000) {
            f.setNoisePrefix(int(*n));
        } else {
            return usage;
        }
    } else if (what == QLatin1String("exception")) {
        // Codes 1..255 are accepted; "off" stores 0, which faultList treats as none.
        if (!off && (!n || *n < 1 || *n > 255))
            return usage;
        f.setException(off ? 0 : quint8(*n));
    } else if (what == QLatin1String("answer")) {
        if (!off && (!n || *n < 0))
            return usage;
        // "off" stores -1, so that 0 can mean answer no request at all.
        f.setAnswerFirst(off ? -1 : int(*n));
    } else if (what == QLatin1String("hangup")) {
        if (!off && (!n || *n < 0 || *n > 100000))
            return usage;
        // "off" stores -1, so that 0 can mean hang up before any byte of a reply.
        f.setHangUpAfter(off ? -1 : int(*n));
    } else if (what == QLatin1String("mute") || what == QLatin1String("unmute")) {
        const auto start = integer(a.value(2));
        // The function must fit a byte and the start 16 bits; mute and unmute take the same pair.
        if (!n || *n < 0 || *n > 255 || !start || *start < 0 || *start > 65535)
            return usage;
        if (what == QLatin1String("mute"))
            f.silence(quint8(*n), quint16(*start));
        else
            f.unsilence(quint8(*n), quint16(*start));
    } else {
        return usage;
    }
    // Reached only when a branch has accepted its arguments.
    m_c->setFaults(f);
    return faultList();
}

QString Console::log(const QStringList &a)
{
    const QString sub = a.value(0).toLower();
    if (sub == QLatin1String("clear")) {
        m_c->clearLog();
        return QStringLiteral("log cleared");
    }
    if (!sub.isEmpty() && sub != QLatin1String("show"))
        return kUsage + QStringLiteral("log show [N] | log clear");
    // Twenty lines by default; "log show 0" shows none and answers "no requests".
    const auto n = a.size() > 1 ? integer(a[1]) : std::optional<long long>(20);
    if (!n || *n < 0)
        return kUsage + QStringLiteral("log show [N]");
    const QList<LoggedRequest> &all = m_c->requestLog();
    QStringList lines;
    // Starts at the n-th entry from the end, or at the first: with 5 requests logged and n = 20
    // all 5 are shown.
    for (qsizetype i = qMax<qsizetype>(0, all.size() - *n); i < all.size(); ++i)
        lines << formatLogLine(all[i]);
    return lines.isEmpty() ? QStringLiteral("no requests") : lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------
// Calibration

QString Console::calibration() const
{
    QStringList lines{QStringLiteral(" k  register  coefficient  live register  reads")};
    for (int k = 0; k < kCalibrationChannels; ++k) {
        // The live register that calibration channel k acts on, taken from the table.
        const int live = kCalibrationLiveRegister[std::size_t(k)];
        lines << QStringLiteral("%1  %2  %3  %4  %5")
                     .arg(k, 2)
                     .arg(param::Calibration + k, 8)
                     .arg(m_c->calibrationCoefficient(k), 11)
                     .arg(live, 13)
                     .arg(m_c->liveRegister(live), 5);
    }
    // Empty until register 154 has been written once.
    const auto closing = m_c->lastClosingWrite();
    lines << (closing ? QStringLiteral("register 154: %1 closing writes, the last := %2")
                            .arg(m_c->closingWriteCount())
                            .arg(*closing)
                      : QStringLiteral("register 154: no closing write yet"));
    return lines.join(QLatin1Char('\n'));
}

void Console::tellParameterWrite(int n, quint16 value)
{
    const int k = n - param::Calibration;
    // Only writes into the calibration block are reported, and only while m_events is set.
    if (!m_events || k < 0 || k >= kCalibrationChannels)
        return;
    Q_EMIT output(QStringLiteral("calibration: coefficient %1 (register %2) := %3, live register %4 now reads %5")
                      .arg(k)
                      .arg(n)
                      .arg(qint16(value))
                      .arg(kCalibrationLiveRegister[std::size_t(k)])
                      .arg(m_c->liveRegister(kCalibrationLiveRegister[std::size_t(k)])));
}

void Console::tellClosingWrite(quint16 value)
{
    // Quiet unless m_events is set, like the calibration reports.
    if (!m_events)
        return;
    Q_EMIT output(QStringLiteral("register 154 := %1 (%2)")
                      .arg(value)
                      .arg(value == 0 ? QStringLiteral("calibration closed")
                                      : value == 1 ? QStringLiteral("configuration write closed")
                                                   : QStringLiteral("closing write")));
}

} // namespace qdx::sim
