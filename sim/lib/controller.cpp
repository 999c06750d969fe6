/*
 * Simulates a module's Modbus slave side over serial RTU frames and Modbus TCP frames, and steps
 * an engine on a timer. respond() and respondTcp() both lead into answer(), which logs the
 * request, checks address, CRC and fault settings, and lets handle() dispatch to the read or write
 * routines. The parameter table m_params is shared: the engine holds a pointer to it, and register
 * writes change it. Live register and status bit overrides shadow the engine's values until they
 * are released, and the request log keeps only the newest kLogLimit entries.
 */
#include "sim/lib/controller.h"

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "sim/lib/monotonic.h"

namespace qdx::sim {

namespace {

// Reads a big-endian word at offset at, so bytes 0x01 0x2C give 300. The caller must make sure
// that at + 1 is inside b.
quint16 word(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

// Puts the high byte first, which is Modbus byte order.
void appendWord(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

// The exception reply is the function with its high bit set, so function 3 gives 0x83. It is
// followed by the code and the CRC, five bytes in all.
QByteArray exceptionReply(quint8 addr, quint8 func, quint8 code)
{
    QByteArray r;
    r.append(char(addr));
    r.append(char(func | 0x80));
    r.append(char(code));
    Crc16::append(r);
    return r;
}

} // namespace

// The last field prefers "answered" over "dropped", and "no reply" covers everything else.
QString formatLogLine(const LoggedRequest &r)
{
    return QStringLiteral("%1 %2 addr=%3 func=%4 start=%5 value=%6 %7")
        .arg(r.monotonicNs)
        .arg(hexBytes(r.frame))
        .arg(r.address)
        .arg(r.function)
        .arg(r.start)
        .arg(r.value)
        .arg(r.answered  ? QStringLiteral("answered %1 bytes").arg(r.reply.size())
             : r.dropped ? QStringLiteral("dropped, the queue was full")
                         : QStringLiteral("no reply"));
}

// The engine keeps a pointer to m_params, so parameter writes made here are what the engine reads.
// The random generator starts from a fixed seed.
Controller::Controller(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_address(options.address)
    , m_params(defaultParameters(options.model, options.autoStart, options.address))
    , m_engine(&m_params)
    , m_random(0x7200u)
{
    m_engine.setVersion(options.version);
    m_engine.refresh();
    m_timer.setInterval(kEngineStepMs);
    connect(&m_timer, &QTimer::timeout, this, &Controller::onTick);
    // The engine starts running as soon as the controller exists.
    setEngineRunning(true);
}

// The parameter table's module address is kept in step with the address used for matching
// requests.
void Controller::setAddress(quint8 address)
{
    m_address = address;
    m_params[param::ModuleAddress] = address;
}

void Controller::setVersion(quint16 tenths)
{
    m_engine.setVersion(tenths);
    m_engine.refresh();
}

quint16 Controller::parameter(int n) const
{
    // An out-of-range parameter number reads as 0.
    return n >= 0 && n < kParameterCount ? m_params[n] : 0;
}

void Controller::setParameter(int n, quint16 value)
{
    if (n < 0 || n >= kParameterCount)
        return;
    m_params[n] = value;
    m_engine.parameterChanged(n);
}

qint16 Controller::calibrationCoefficient(int k) const
{
    // The stored word is reinterpreted as signed, so 0xFFFF reads as -1.
    return k >= 0 && k < kCalibrationChannels ? qint16(m_params[param::Calibration + k]) : 0;
}

void Controller::setCalibrationCoefficient(int k, qint16 value)
{
    if (k >= 0 && k < kCalibrationChannels)
        setParameter(param::Calibration + k, quint16(value));
}

quint16 Controller::liveRegister(int r) const
{
    if (r < 0 || r >= kLiveRegisterCount)
        return 0;
    // A set override wins over the engine's value until it is released.
    return m_liveOverride[r].value_or(m_engine.live()[r]);
}

void Controller::setLiveRegister(int r, quint16 value)
{
    if (r >= 0 && r < kLiveRegisterCount)
        m_liveOverride[r] = value;
}

void Controller::releaseLiveRegister(int r)
{
    if (r >= 0 && r < kLiveRegisterCount)
        m_liveOverride[r].reset();
}

bool Controller::statusBit(int k) const
{
    if (k < 0 || k >= kStatusBitCount)
        return false;
    return m_bitOverride[k].value_or(m_engine.bits()[k]);
}

void Controller::setStatusBit(int k, bool on)
{
    if (k >= 0 && k < kStatusBitCount)
        m_bitOverride[k] = on;
}

void Controller::releaseStatusBit(int k)
{
    if (k >= 0 && k < kStatusBitCount)
        m_bitOverride[k].reset();
}

void Controller::releaseAll()
{
    m_liveOverride.fill(std::nullopt);
    m_bitOverride.fill(std::nullopt);
}

void Controller::command(int coil)
{
    m_engine.command(coil);
    Q_EMIT commandReceived(coil);
}

void Controller::setEngineRunning(bool on)
{
    if (on) {
        m_clock.start();
        m_lastTickMs = 0;
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

// Splits the time into steps no longer than kEngineStepMs. With a step of 50, 120 ms runs as 50,
// 50 and 20.
void Controller::advance(int ms)
{
    while (ms > 0) {
        const int dt = qMin(ms, kEngineStepMs);
        m_engine.step(dt);
        ms -= dt;
    }
}

void Controller::onTick()
{
    const qint64 now = m_clock.elapsed();
    // After a stall (debugger, suspended process) the engine does not leap ahead.
    advance(int(qMin<qint64>(now - m_lastTickMs, 1000)));
    // Because the last tick time is taken from the same clock, setEngineRunning(true) must restart
    // both together.
    m_lastTickMs = now;
}

void Controller::setFaults(const Faults &f)
{
    m_faults = f;
    // Resetting the count makes answerFirst count again from this point.
    m_answered = 0;
    Q_EMIT faultsChanged();
}

QByteArray Controller::randomBytes(int n)
{
    // A negative n gives an empty array.
    QByteArray b(qMax(0, n), Qt::Uninitialized);
    for (char &c : b)
        c = char(m_random.bounded(256));
    return b;
}

QByteArray Controller::respond(const QByteArray &frame)
{
    return answer(frame, frame, std::nullopt);
}

// A TCP frame has a 6-byte header (transaction id, protocol, length), then the unit id. Adding a
// CRC turns the rest into an RTU frame, so the same checks apply. A frame shorter than 2 bytes
// gets transaction id 0.
QByteArray Controller::respondTcp(const QByteArray &frame)
{
    // Header and function at least; the unit id, function and data make the
    // serial request, with its check bytes.
    QByteArray rtu = frame.size() >= 8 ? frame.mid(6) : QByteArray();
    if (!rtu.isEmpty())
        Crc16::append(rtu);
    return answer(frame, rtu, frame.size() >= 2 ? std::optional<quint16>(word(frame, 0)) : std::optional<quint16>(0));
}

QByteArray Controller::answer(const QByteArray &frame, const QByteArray &rtu, std::optional<quint16> transactionId)
{
    LoggedRequest entry;
    entry.monotonicNs = monotonicNs();
    entry.frame = frame;
    // Fields stay at their defaults when the frame is too short to hold them.
    if (rtu.size() >= 2) {
        entry.address = quint8(rtu[0]);
        entry.function = quint8(rtu[1]);
    }
    if (rtu.size() >= 6) {
        entry.start = word(rtu, 2);
        entry.value = word(rtu, 4);
    }

    QByteArray reply;
    const quint8 addr = entry.address;
    const quint8 func = entry.function;
    // Reads go to the module address only; writes are answered at slave address 0 too.
    const bool isWrite = func == WriteSingleCoil || func == WriteSingleRegister;
    const bool forUs = addr == m_address || (addr == 0 && isWrite);
    // answerFirst below zero means no limit. The silentRequests entry is matched on function and
    // start register.
    const bool muted = m_faults.silent
        || (m_faults.answerFirst >= 0 && m_answered >= m_faults.answerFirst)
        || m_faults.silentRequests.contains({func, entry.start});
    // A write to slave 0 is carried out, echoed or not.
    const bool echoed = addr != 0 || m_echoBroadcasts;
    // An unechoed broadcast is carried out, but the reply stays empty, so nothing is sent and
    // m_answered does not change.
    if (rtu.size() >= 4 && Crc16::check(rtu) && forUs && !muted && !echoed) {
        handle(rtu, addr, func);
    } else if (rtu.size() >= 4 && Crc16::check(rtu) && forUs && !muted) {
        // A forced exception code replaces handle(), so the request is not carried out.
        if (m_faults.exceptionCode) {
            reply = exceptionReply(addr, func, m_faults.exceptionCode);
        } else {
            reply = handle(rtu, addr, func);
        }
        if (transactionId) {
            // Modbus TCP: the header instead of the check bytes; the
            // transaction id is the request's unless the fault spoils it.
            const quint16 id = m_faults.wrongCrc ? quint16(*transactionId ^ 0x5A5A) : *transactionId;
            QByteArray tcp;
            appendWord(tcp, id);
            appendWord(tcp, 0);
            // reply without its 2 CRC bytes is unit id plus PDU, which is what the length field
            // counts. A read of 2 registers gives a 9-byte RTU reply, length 7, and 13 bytes over
            // TCP.
            appendWord(tcp, quint16(reply.size() - 2));
            tcp.append(reply.left(reply.size() - 2));
            reply = tcp;
        } else if (m_faults.wrongCrc && reply.size() >= 2) {
            // Flips bits in the first CRC byte so the check fails.
            reply[reply.size() - 2] = char(quint8(reply[reply.size() - 2]) ^ 0x5A);
        }
        if (m_faults.shortBy > 0)
            reply.chop(qMin<qsizetype>(m_faults.shortBy, reply.size()));
        if (m_faults.longBy > 0)
            reply.append(randomBytes(m_faults.longBy));
        // Noise is added only when a reply would be sent at all.
        if (m_faults.noisePrefix > 0 && !reply.isEmpty())
            reply.prepend(randomBytes(m_faults.noisePrefix));
        if (!reply.isEmpty())
            ++m_answered;
    }

    entry.answered = !reply.isEmpty();
    entry.reply = reply;
    // Drops the oldest entry so the log never grows past kLogLimit.
    if (m_log.size() >= kLogLimit)
        m_log.removeFirst();
    m_log.append(entry);
    Q_EMIT requestHandled(entry);
    return reply;
}

// All four known functions use a fixed 8-byte request: address, function, two words and the CRC.
QByteArray Controller::handle(const QByteArray &frame, quint8 addr, quint8 func)
{
    const bool known = func == ReadCoils || func == ReadHoldingRegisters || func == WriteSingleCoil
        || func == WriteSingleRegister;
    if (!known)
        return exceptionReply(addr, func, IllegalFunction);
    if (frame.size() != 8)
        return exceptionReply(addr, func, IllegalValue);
    const quint16 start = word(frame, 2);
    const quint16 value = word(frame, 4);
    switch (func) {
    case ReadHoldingRegisters: return readRegisters(addr, start, value);
    case ReadCoils: return readBits(addr, start, value);
    case WriteSingleCoil: return writeCoil(frame, start, value);
    default: return writeRegister(frame, start, value);
    }
}

// Live registers come first, then parameters. Register kLiveRegisterCount + 5 reads parameter 5,
// and anything beyond reads 0.
quint16 Controller::readableRegister(int r) const
{
    if (r < kLiveRegisterCount)
        return liveRegister(r);
    if (r < kLiveRegisterCount + kParameterCount)
        return m_params[r - kLiveRegisterCount];
    return 0;
}

QByteArray Controller::readRegisters(quint8 addr, quint16 start, quint16 count)
{
    // 125 registers keep the byte count, 250, within one byte.
    if (count < 1 || count > 125)
        return exceptionReply(addr, ReadHoldingRegisters, IllegalValue);
    // The int sum avoids 16-bit wraparound when start is near 0xFFFF.
    if (int(start) + count > kReadableRegisters)
        return exceptionReply(addr, ReadHoldingRegisters, IllegalAddress);
    QByteArray r;
    // 3 header bytes plus 2 CRC bytes around the data.
    r.reserve(5 + 2 * count);
    r.append(char(addr));
    r.append(char(ReadHoldingRegisters));
    r.append(char(2 * count));
    for (int i = 0; i < count; ++i)
        appendWord(r, readableRegister(start + i));
    Crc16::append(r);
    return r;
}

QByteArray Controller::readBits(quint8 addr, quint16 start, quint16 count)
{
    // 2000 bits pack into 250 bytes, which fits the one-byte count.
    if (count < 1 || count > 2000)
        return exceptionReply(addr, ReadCoils, IllegalValue);
    if (int(start) + count > kStatusBitCount)
        return exceptionReply(addr, ReadCoils, IllegalAddress);
    const int bytes = (count + 7) / 8;
    QByteArray r;
    r.append(char(addr));
    r.append(char(ReadCoils));
    r.append(char(bytes));
    QByteArray data(bytes, '\0');
    // Bit i goes into byte i/8 at position i%8, lowest bit first. With count 10 there are 2 bytes,
    // and bit 9 is byte 1, bit 1.
    for (int i = 0; i < count; ++i)
        if (statusBit(start + i))
            data[i / 8] = char(quint8(data[i / 8]) | (1 << (i % 8)));
    r.append(data);
    Crc16::append(r);
    return r;
}

QByteArray Controller::writeCoil(const QByteArray &frame, quint16 coil, quint16 value)
{
    const quint8 addr = quint8(frame[0]);
    if (coil > CmdManual)
        return exceptionReply(addr, WriteSingleCoil, IllegalAddress);
    // The tool sends 00 FF; standard masters send FF 00. 00 00 releases the coil.
    if (value != 0x00FF && value != 0xFF00 && value != 0x0000)
        return exceptionReply(addr, WriteSingleCoil, IllegalValue);
    // 0x0000 is accepted but triggers no command.
    if (value != 0)
        command(coil);
    // A successful coil write echoes the request unchanged.
    return frame;
}

QByteArray Controller::writeRegister(const QByteArray &frame, quint16 reg, quint16 value)
{
    const quint8 addr = quint8(frame[0]);
    // Registers below kParameterCount are parameters. Register kParameterCount is the closing
    // register. Higher registers go to the engine, which may refuse them with IllegalAddress.
    if (reg < kParameterCount) {
        setParameter(reg, value);
        Q_EMIT parameterWritten(reg, value);
    } else if (reg == kParameterCount) {
        // 1 closes a configuration write, 0 a calibration.
        m_lastClosing = value;
        ++m_closingWrites;
        // The engine is refreshed so that it takes in the parameters written before the closing
        // write.
        m_engine.refresh();
        Q_EMIT closingWrite(value);
    } else if (!m_engine.writeCounterRegister(reg, value)) {
        return exceptionReply(addr, WriteSingleRegister, IllegalAddress);
    }
    return frame;
}

} // namespace qdx::sim
