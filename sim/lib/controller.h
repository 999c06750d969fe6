#pragma once

#include "sim/lib/engine.h"
#include "sim/lib/faults.h"
#include "sim/lib/options.h"
#include "sim/lib/parameters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <optional>

namespace qdx::sim {

// One request as the controller saw it.
struct LoggedRequest
{
    qint64 monotonicNs = 0; // when it was handled (monotonic clock)
    quint8 address = 0;
    quint8 function = 0;
    quint16 start = 0;
    quint16 value = 0;      // count of a read, value of a write
    QByteArray frame;       // the request bytes as received
    bool answered = false;  // a reply was sent
    bool dropped = false;   // never handled: it came while the queue was full
    QByteArray reply;       // the reply bytes, faults included
};

// One line for a request log file: time, frame, decoded fields, outcome.
QString formatLogLine(const LoggedRequest &r);

// Modbus exception codes the controller uses.
enum ExceptionCode : quint8 { IllegalFunction = 1, IllegalAddress = 2, IllegalValue = 3 };

// A QDX7200 controller without any I/O: it answers request frames, keeps the
// configuration, runs the engine on a timer and logs what it was asked.
//
// Register map: function 3 reads 0..51 (live values), 52..205 (parameter r - 52),
// 206..255 (zero). Function 6 writes 0..153 (parameter n), 154 (closing write),
// 192..199 (counters). Function 1 reads the 80 status bits; function 5 coils
// 0..4 are the remote commands. Writes are also taken at slave address 0, and
// answered there unless echoBroadcasts() is off (the other modules of a line
// take such writes in silence while one of them echoes).
class Controller : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReadableRegisters = 256;
    static constexpr int kEngineStepMs = 100;
    static constexpr int kLogLimit = 20000;

    explicit Controller(const Options &options = {}, QObject *parent = nullptr);

    // The reply to one complete request frame; empty when none is sent.
    QByteArray respond(const QByteArray &requestFrame);
    // The same in Modbus TCP framing: a request frame of header (transaction
    // id, protocol, length, unit id), function and data is answered by a frame
    // of the same transaction id; the unit id stands for the slave address.
    QByteArray respondTcp(const QByteArray &requestFrame);

    // --- identity ---------------------------------------------------------
    const Options &options() const { return m_options; }
    quint8 address() const { return m_address; }
    void setAddress(quint8 address);
    int model() const { return parameter(param::ModuleType) / 10; }
    // Whether a write to slave 0 is echoed (it is taken either way).
    bool echoBroadcasts() const { return m_echoBroadcasts; }
    void setEchoBroadcasts(bool on) { m_echoBroadcasts = on; }
    bool autoStart() const { return parameter(param::ModuleType) % 10 != 0; }
    void setVersion(quint16 tenths);

    // --- configuration ----------------------------------------------------
    quint16 parameter(int n) const;
    void setParameter(int n, quint16 value);
    const ParameterArray &parameters() const { return m_params; }
    // Calibration coefficient k (0..13) is parameter 84 + k, signed.
    qint16 calibrationCoefficient(int k) const;
    void setCalibrationCoefficient(int k, qint16 value);
    // The last value written to register 154 and how many such writes came.
    std::optional<quint16> lastClosingWrite() const { return m_lastClosing; }
    int closingWriteCount() const { return m_closingWrites; }

    // --- live state -----------------------------------------------------------
    // The value a read returns: the engine's, or one set here until released.
    quint16 liveRegister(int r) const;
    void setLiveRegister(int r, quint16 value);
    void releaseLiveRegister(int r);
    bool statusBit(int k) const;
    void setStatusBit(int k, bool on);
    void releaseStatusBit(int k);
    void releaseAll();

    Counters counters() const { return m_engine.counters(); }
    void setCounters(const Counters &c) { m_engine.setCounters(c); }

    Engine &engine() { return m_engine; }
    const Engine &engine() const { return m_engine; }
    // Carries out a remote command (coil 0..4) as if it had come over the line.
    void command(int coil);

    // The engine runs on a timer from construction; tests that want fixed values
    // stop it and advance time themselves.
    void setEngineRunning(bool on);
    bool engineRunning() const { return m_timer.isActive(); }
    void advance(int ms);

    // --- faults -----------------------------------------------------------------
    const Faults &faults() const { return m_faults; }
    // Replaces the faults; the count of answered requests starts again.
    void setFaults(const Faults &f);
    void clearFaults() { setFaults(Faults{}); }
    QByteArray randomBytes(int n);

    // --- request log --------------------------------------------------------
    const QList<LoggedRequest> &requestLog() const { return m_log; }
    void clearLog() { m_log.clear(); }

Q_SIGNALS:
    void requestHandled(const qdx::sim::LoggedRequest &request);
    void parameterWritten(int n, quint16 value);
    void closingWrite(quint16 value);
    void commandReceived(int coil);
    void faultsChanged();

private:
    // The reply to `frame` (the request as it came) in serial form `rtu`;
    // `transactionId` set for Modbus TCP framing.
    QByteArray answer(const QByteArray &frame, const QByteArray &rtu, std::optional<quint16> transactionId);
    QByteArray handle(const QByteArray &frame, quint8 addr, quint8 func);
    QByteArray readRegisters(quint8 addr, quint16 start, quint16 count);
    QByteArray readBits(quint8 addr, quint16 start, quint16 count);
    QByteArray writeCoil(const QByteArray &frame, quint16 coil, quint16 value);
    QByteArray writeRegister(const QByteArray &frame, quint16 reg, quint16 value);
    quint16 readableRegister(int r) const;
    void onTick();

    Options m_options;
    quint8 m_address;
    bool m_echoBroadcasts = true;
    ParameterArray m_params;
    Engine m_engine;
    std::array<std::optional<quint16>, kLiveRegisterCount> m_liveOverride;
    std::array<std::optional<bool>, kStatusBitCount> m_bitOverride;
    Faults m_faults;
    int m_answered = 0;
    std::optional<quint16> m_lastClosing;
    int m_closingWrites = 0;
    QList<LoggedRequest> m_log;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTickMs = 0;
    QRandomGenerator m_random;
};

} // namespace qdx::sim
