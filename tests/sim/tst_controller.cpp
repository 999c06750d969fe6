// The controller's protocol, driven without a line: replies, exceptions,
// addressing, writes at slave 0, remote commands, counters, calibration, faults
// and the request log.

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "sim/lib/controller.h"
#include "tests/support/sim_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace qdx;
using namespace qdx::sim;
using qdx::test::requestFrame;

namespace {

// A controller with its engine stopped, so that values hold still between calls.
struct Still
{
    explicit Still(const Options &o = {})
        : c(o)
    {
        c.setEngineRunning(false);
    }
    // Sends one 8-byte request built by requestFrame and returns the raw reply; an empty result
    // means no answer.
    QByteArray ask(quint8 addr, quint8 func, quint16 start, quint16 value)
    {
        return c.respond(requestFrame(addr, func, start, value));
    }
    // The controller is public so that tests call its setters and getters directly, beside the
    // requests.
    Controller c;
};

// Gives the exception code only for a well-formed exception reply: 5 bytes, the function byte's
// high bit set and a valid check code. Anything else gives 0, which no row expects as a code.
quint8 exceptionOf(const QByteArray &reply)
{
    return reply.size() == 5 && (quint8(reply[1]) & 0x80) && Crc16::check(reply) ? quint8(reply[2]) : 0;
}

} // namespace

class TestController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Parameter n is read at register 52 + n. A read of 100 at 52 returns parameters 0..99, and a
    // read of 54 at 152 returns 100..153. The sizes are 3 header bytes, two bytes per register and
    // 2 check bytes: 3 + 200 + 2 = 205 and 3 + 108 + 2 = 113.
    void configurationBlocksMatchParameters()
    {
        Still s;
        // Values at both ends of both blocks, 65535 among them, catch an off-by-one register or a
        // lost byte.
        s.c.setParameter(0, 1234);
        s.c.setParameter(99, 11);
        s.c.setParameter(100, 0xBEEF);
        s.c.setParameter(153, 65535);

        const QByteArray first = s.ask(1, 3, 52, 100);
        QCOMPARE(first.size(), 205);
        QCOMPARE(first.left(3), QByteArray::fromHex("0103c8"));
        QVERIFY(Crc16::check(first));
        for (int n = 0; n < 100; ++n)
            QCOMPARE(replyRegister(first, n), s.c.parameter(n));
        QCOMPARE(replyRegister(first, 0), quint16(1234));
        QCOMPARE(replyRegister(first, 99), quint16(11));

        const QByteArray second = s.ask(1, 3, 152, 54);
        QCOMPARE(second.size(), 113);
        QCOMPARE(quint8(second[2]), quint8(108));
        QVERIFY(Crc16::check(second));
        for (int n = 0; n < 54; ++n)
            QCOMPARE(replyRegister(second, n), s.c.parameter(100 + n));
        QCOMPARE(replyRegister(second, 0), quint16(0xBEEF));
        QCOMPARE(replyRegister(second, 53), quint16(65535));
    }

    // The rows cover both models with and without auto start. The probe's type code and parameter
    // 43 both follow from those two options.
    void factoryConfiguration_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<int>("sensorAction");
        QTest::newRow("K AMF") << 0 << false << 0 << 0;
        QTest::newRow("K auto start") << 0 << true << 1 << 0;
        QTest::newRow("U/E AMF") << 1 << false << 10 << 1;
        QTest::newRow("U/E auto start") << 1 << true << 11 << 1;
    }

    void factoryConfiguration()
    {
        QFETCH(int, model);
        QFETCH(bool, autoStart);
        QFETCH(int, typeCode);
        QFETCH(int, sensorAction);
        Options o;
        o.model = model;
        o.autoStart = autoStart;
        o.address = 7;
        Still s(o);

        // The module probe and the check before a write.
        const QByteArray probe = s.ask(7, 3, 151, 1);
        // The probe reply is 7 bytes; byte 4 is the low byte of its one register, the type code.
        QCOMPARE(probe.size(), 7);
        QCOMPARE(quint8(probe[4]), quint8(typeCode));
        QCOMPARE(s.c.model(), model);
        QCOMPARE(s.c.autoStart(), autoStart);

        // The block is read at the controller's own address 7, and parameter 71 reports that
        // address.
        const QByteArray block = s.ask(7, 3, 52, 100);
        QCOMPARE(replyRegister(block, 2), quint16(184)); // mains under volts
        QCOMPARE(replyRegister(block, 49), quint16(1296));
        QCOMPARE(replyRegister(block, 52), quint16(2)); // relay output 1
        QCOMPARE(replyRegister(block, 55), quint16(6));
        QCOMPARE(replyRegister(block, 71), quint16(7)); // its own address
        QCOMPARE(replyRegister(block, 43), quint16(sensorAction));
        QCOMPARE(replyRegister(block, 84), quint16(1000)); // neutral gain
        QCOMPARE(replyRegister(block, 93), quint16(0));    // neutral offset
        const QByteArray curves = s.ask(7, 3, 152, 54);
        // The curves come from the second block, which starts at parameter 100, so index n - 100
        // reads parameter n.
        QCOMPARE(replyRegister(curves, 106 - 100), quint16(0));    // temperature sender, 0 ohm
        QCOMPARE(replyRegister(curves, 113 - 100), quint16(3000)); // 300.0 ohm
        QCOMPARE(replyRegister(curves, 114 - 100), quint16(140));  // deg C
        QCOMPARE(replyRegister(curves, 122 - 100), quint16(250));  // oil sender 25.0 ohm
        QCOMPARE(replyRegister(curves, 153 - 100), quint16(100));  // fuel level %
    }

    void liveBlockAndOtherRegisters()
    {
        Options o;
        o.version = 31;
        Still s(o);
        s.c.setLiveRegister(17, 77);
        // The read is 3 + 52 × 2 + 2 = 109 bytes. Every register matches liveRegister, including
        // the forced register 17 and the version 31 in register 50.
        const QByteArray live = s.ask(1, 3, 0, 52);
        QCOMPARE(live.size(), 109);
        QVERIFY(Crc16::check(live));
        for (int r = 0; r < 52; ++r)
            QCOMPARE(replyRegister(live, r), s.c.liveRegister(r));
        QCOMPARE(replyRegister(live, 50), quint16(31));
        QCOMPARE(replyRegister(live, 17), quint16(77));
        QCOMPARE(replyRegister(live, 6), quint16(500)); // mains 50.0 Hz

        // The captions, the coefficients, and the empty registers up to 255.
        const QByteArray captions = s.ask(1, 3, 104, 29);
        // Register 104 is parameter 52 (52 + 52), and 29 registers end at parameter 80: 3 + 58 + 2
        // = 63 bytes. The read from 206 covers registers up to 255, which all read 0: 3 + 100 + 2
        // = 105 bytes.
        QCOMPARE(captions.size(), 63);
        QCOMPARE(replyRegister(captions, 0), s.c.parameter(52));
        QCOMPARE(replyRegister(captions, 28), s.c.parameter(80));
        const QByteArray tail = s.ask(1, 3, 206, 50);
        QCOMPARE(tail.size(), 105);
        for (int r = 0; r < 50; ++r)
            QCOMPARE(replyRegister(tail, r), quint16(0));

        // One span across the live values and the parameters.
        const QByteArray span = s.ask(1, 3, 50, 4);
        // Four registers from 50 cross from live register 50, the version, into parameter 0 at
        // register 52.
        QCOMPARE(replyRegister(span, 0), quint16(31));
        QCOMPARE(replyRegister(span, 2), s.c.parameter(0));
    }

    void exceptions_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("code");
        // The codes follow the rows. Code 1 is a function the controller does not serve. Code 2 is
        // a range past its registers or bits: 250 + 7 ends past 255 and 75 + 6 past bit 79. Code 3
        // is a bad count or coil value: 0 or 126 registers, or a coil value of 12 34.
        QTest::newRow("read past register 255") << 3 << 250 << 7 << 2;
        QTest::newRow("read of no register") << 3 << 0 << 0 << 3;
        QTest::newRow("read of 126 registers") << 3 << 0 << 126 << 3;
        QTest::newRow("bits past 79") << 1 << 75 << 6 << 2;
        QTest::newRow("read of no bit") << 1 << 0 << 0 << 3;
        QTest::newRow("coil 5") << 5 << 5 << 0x00FF << 2;
        QTest::newRow("coil value 12 34") << 5 << 0 << 0x1234 << 3;
        QTest::newRow("write register 155") << 6 << 155 << 1 << 2;
        QTest::newRow("write register 200") << 6 << 200 << 1 << 2;
        QTest::newRow("function 4") << 4 << 0 << 1 << 1;
        QTest::newRow("function 16") << 16 << 0 << 1 << 1;
    }

    void exceptions()
    {
        QFETCH(int, function);
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(int, code);
        Still s;
        const auto before = s.c.parameters();
        const QByteArray reply = s.ask(1, quint8(function), quint16(start), quint16(value));
        QCOMPARE(reply.size(), 5);
        QCOMPARE(quint8(reply[0]), quint8(1));
        QCOMPARE(quint8(reply[1]), quint8(function | 0x80));
        QCOMPARE(int(exceptionOf(reply)), code);
        // An exception must leave every parameter as it was, and the log still records the request
        // as answered.
        QVERIFY(s.c.parameters() == before);
        QVERIFY(s.c.requestLog().last().answered);
    }

    void frameOfOtherLengthGetsException()
    {
        Still s;
        // Write multiple registers: 11 bytes with a good check code.
        QByteArray f = QByteArray::fromHex("011000000001020005");
        // The frame is 9 bytes plus 2 check bytes. Function 16 is not served, so it draws
        // exception 1 even though its length differs from the 8-byte frames.
        Crc16::append(f);
        QCOMPARE(exceptionOf(s.c.respond(f)), quint8(1));
        // A bad check code gets nothing.
        QByteArray bad = requestFrame(1, 3, 0, 52);
        // Flipping one bit of the last byte breaks the check code. Such a frame gets no reply and
        // is logged as unanswered.
        bad[7] = char(bad[7] ^ 1);
        QVERIFY(s.c.respond(bad).isEmpty());
        QVERIFY(!s.c.requestLog().last().answered);
    }

    void addressing_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("function");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("applied");
        // Module address 5. Every function-6 write of the tool goes to slave 0.
        QTest::newRow("read at module") << 5 << 3 << true << false;
        QTest::newRow("read at 0") << 0 << 3 << false << false;
        QTest::newRow("read elsewhere") << 4 << 3 << false << false;
        QTest::newRow("bits at 0") << 0 << 1 << false << false;
        QTest::newRow("write at 0") << 0 << 6 << true << true;
        QTest::newRow("write at module") << 5 << 6 << true << true;
        QTest::newRow("write elsewhere") << 9 << 6 << false << false;
    }

    void addressing()
    {
        QFETCH(int, address);
        QFETCH(int, function);
        QFETCH(bool, answered);
        QFETCH(bool, applied);
        Options o;
        o.address = 5;
        Still s(o);
        // A write sets parameter 2 to 200, and a read asks for 8 registers or bits from 0.
        // `applied` is then read off parameter 2.
        const quint16 start = function == 6 ? 2 : 0;
        const quint16 value = function == 6 ? 200 : 8;
        const QByteArray request = requestFrame(quint8(address), quint8(function), start, value);
        const QByteArray reply = s.c.respond(request);
        QCOMPARE(!reply.isEmpty(), answered);
        if (answered && function == 6)
            QCOMPARE(reply, request); // the echo
        if (answered)
            QCOMPARE(quint8(reply[0]), quint8(address));
        QCOMPARE(s.c.parameter(2) == 200, applied);
        // Every request is logged exactly once, whether answered or not.
        QCOMPARE(s.c.requestLog().size(), 1);
        QCOMPARE(s.c.requestLog().last().answered, answered);
    }

    void configurationWriteIsEchoedAndLogged()
    {
        Still s;
        QSignalSpy handled(&s.c, &Controller::requestHandled);
        QSignalSpy closing(&s.c, &Controller::closingWrite);
        // For writes, the register number is the parameter number. These writes touch both ends of
        // both parameter blocks.
        const QList<QPair<int, int>> writes = {{0, 12}, {4, 15}, {71, 9}, {106, 5}, {153, 99}};
        for (const auto &[n, v] : writes) {
            const QByteArray request = requestFrame(0, 6, quint16(n), quint16(v));
            QCOMPARE(s.c.respond(request), request);
        }
        // This frame writes 1 at register 154, the closing write. It is echoed like the others.
        const QByteArray close = QByteArray::fromHex("0006009a000169f4");
        QCOMPARE(s.c.respond(close), close);

        // requestHandled fires once per request, six times here. closingWrite fires only for the
        // write at 154, and lastClosingWrite keeps its value 1.
        QCOMPARE(handled.size(), writes.size() + 1);
        QCOMPARE(closing.size(), 1);
        QCOMPARE(s.c.lastClosingWrite(), std::optional<quint16>(1));
        QCOMPARE(s.c.closingWriteCount(), 1);
        const auto &log = s.c.requestLog();
        QCOMPARE(log.size(), writes.size() + 1);
        for (int i = 0; i < writes.size(); ++i) {
            QCOMPARE(log[i].address, quint8(0));
            QCOMPARE(log[i].function, quint8(6));
            QCOMPARE(int(log[i].start), writes[i].first);
            QCOMPARE(int(log[i].value), writes[i].second);
            QVERIFY(log[i].answered);
            QCOMPARE(s.c.parameter(writes[i].first), quint16(writes[i].second));
        }
        QCOMPARE(log.last().frame, close);
        // monotonicNs does not decrease from one log entry to the next.
        QVERIFY(log[1].monotonicNs >= log[0].monotonicNs);

        // Parameter n written at register n reads back at 52 + n.
        QCOMPARE(replyRegister(s.ask(1, 3, 52 + 71, 1), 0), quint16(9));
        // The module keeps answering at its own address.
        QCOMPARE(s.ask(1, 3, 151, 1).size(), 7);

        s.c.clearLog();
        QVERIFY(s.c.requestLog().isEmpty());
    }

    void remoteCommands_data()
    {
        QTest::addColumn<int>("coil");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("modeBit");
        // The tool sends 00 FF; standard masters send FF 00.
        QTest::newRow("Test 00 FF") << 2 << 0x00FF << 40;
        QTest::newRow("Auto 00 FF") << 3 << 0x00FF << 41;
        QTest::newRow("Manual 00 FF") << 4 << 0x00FF << 42;
        QTest::newRow("Auto FF 00") << 3 << 0xFF00 << 41;
        QTest::newRow("Start FF 00") << 0 << 0xFF00 << 42;
        QTest::newRow("00 00 does nothing") << 3 << 0x0000 << 43;
    }

    void remoteCommands()
    {
        QFETCH(int, coil);
        QFETCH(int, value);
        QFETCH(int, modeBit);
        Still s;
        QVERIFY(s.c.statusBit(43)); // power-on mode: stop
        QSignalSpy commands(&s.c, &Controller::commandReceived);
        const QByteArray request = requestFrame(1, 5, quint16(coil), quint16(value));
        QCOMPARE(s.c.respond(request), request);
        // commandReceived fires only for a nonzero value, and afterwards exactly the row's one bit
        // among 40..43 is set.
        QCOMPARE(commands.size(), value ? 1 : 0);
        for (int bit = 40; bit <= 43; ++bit)
            QCOMPARE(s.c.statusBit(bit), bit == modeBit);

        // Stop from any mode.
        QCOMPARE(s.ask(1, 5, 1, 0x00FF).size(), 8);
        QVERIFY(s.c.statusBit(43));
    }

    void statusBitPacking()
    {
        Still s;
        for (int k = 0; k < 80; ++k)
            s.c.setStatusBit(k, k == 0 || k == 9 || k == 17 || k == 46 || k == 79);
        // Bits pack eight to a byte, lowest first. With 0, 9, 17, 46 and 79 set, the byte count 0a
        // is followed by 01 02 02 00 00 40 00 00 00 80: bit 9 is bit 1 of byte 1, 46 is bit 6 of
        // byte 5 and 79 is bit 7 of byte 9. The reply is 3 + 10 + 2 = 15 bytes.
        const QByteArray all = s.ask(1, 1, 0, 80);
        QCOMPARE(all.size(), 15);
        QVERIFY(Crc16::check(all));
        QCOMPARE(all.mid(2, 11), QByteArray::fromHex("0a 01 02 02 00 00 40 00 00 00 80"));
        for (int k = 0; k < 80; ++k)
            QCOMPARE(replyBit(all, k), s.c.statusBit(k));

        // A read from bit 9 puts bit 9 first and bit 17 ninth; 10 bits take two bytes.
        const QByteArray part = s.ask(1, 1, 9, 10);
        // A read from bit 9 puts bit 9 on bit 0 of the first byte and bit 17 on bit 0 of the
        // second. Ten bits round up to 2 bytes, 7 bytes in all.
        QCOMPARE(part.size(), 7);
        QCOMPARE(quint8(part[3]), quint8(0x01));
        QCOMPARE(quint8(part[4]), quint8(0x01));

        // releaseStatusBit drops the forced value, and bit 79 then reads false.
        s.c.releaseStatusBit(79);
        QVERIFY(!s.c.statusBit(79));
    }

    void countersReadBack_data()
    {
        QTest::addColumn<int>("highRegister");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("liveHigh");
        // Each counter is written at slave 0 as two registers split at 10000 and read back in two
        // live registers. 1234567 gives 123 and 4567, and 655359999 gives 65535 and 9999, the most
        // a 16-bit high word holds. 10000 and 9999 check the split: 1 and 0, then 0 and 9999.
        QTest::newRow("hours 1234567") << 192 << 1234567u << 42;
        QTest::newRow("hours 0") << 192 << 0u << 42;
        QTest::newRow("starts 10000") << 196 << 10000u << 46;
        QTest::newRow("starts 9999") << 196 << 9999u << 46;
        QTest::newRow("energy 1234567") << 198 << 1234567u << 48;
        QTest::newRow("energy 655359999") << 198 << 655359999u << 48;
    }

    void countersReadBack()
    {
        QFETCH(int, highRegister);
        QFETCH(quint32, value);
        QFETCH(int, liveHigh);
        Still s;
        // Nonzero old values make sure the writes replace the counters rather than start from
        // zero.
        s.c.setCounters({4321, 5, 6, 777, 888}); // old values to overwrite
        const QByteArray hi = requestFrame(0, 6, quint16(highRegister), quint16(value / 10000));
        const QByteArray lo = requestFrame(0, 6, quint16(highRegister + 1), quint16(value % 10000));
        QCOMPARE(s.c.respond(hi), hi);
        QCOMPARE(s.c.respond(lo), lo);
        const QByteArray live = s.ask(1, 3, 0, 52);
        QCOMPARE(replyRegister(live, liveHigh), quint16(value / 10000));
        QCOMPARE(replyRegister(live, liveHigh + 1), quint16(value % 10000));
        QCOMPARE(replyRegister(live, liveHigh) * 10000u + replyRegister(live, liveHigh + 1), value);
    }

    void hoursMinutesSeconds()
    {
        Still s;
        // Hours come from 192 and 193 split at 10000 as above, then minutes at 194 and seconds at
        // 195. So 0 and 12 give 12 hours, 34 minutes and 0 seconds, and live register 44 shows the
        // minutes.
        for (const auto &[reg, v] : QList<QPair<int, int>>{{192, 0}, {193, 12}, {194, 34}, {195, 0}})
            QCOMPARE(s.ask(0, 6, quint16(reg), quint16(v)).size(), 8);
        const Counters c = s.c.counters();
        QCOMPARE(c.hours, 12u);
        QCOMPARE(c.minutes, 34u);
        QCOMPARE(c.seconds, 0u);
        QCOMPARE(s.c.liveRegister(44), quint16(34));
        // Register 192 read is a parameter (fuel sender curve), not the counter.
        QCOMPARE(replyRegister(s.ask(1, 3, 192, 1), 0), s.c.parameter(140));
    }

    // A calibration as the tool makes it: read the measured value and the
    // coefficient, compute new = old x true / measured (or old + true - measured for
    // an offset), write it at 84 + k, close with 0 at 154. The channel then reads true.
    void calibrationChangesTheReading_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("liveRegister");
        QTest::addColumn<int>("trueValue");
        QTest::addColumn<bool>("running");
        // Each row gives a calibration channel k, the live register that shows it, the true value,
        // and whether the generator must be on load first.
        QTest::newRow("mains Ua") << 0 << 0 << 230 << false;
        QTest::newRow("mains Uc") << 2 << 2 << 225 << false;
        QTest::newRow("generator Ub") << 4 << 8 << 231 << true;
        QTest::newRow("current Ia") << 6 << 14 << 118 << true;
        QTest::newRow("temperature sender") << 9 << 18 << 3000 << false;
        QTest::newRow("fuel sender") << 11 << 22 << 1580 << false;
        QTest::newRow("battery") << 12 << 24 << 244 << false;
    }

    void calibrationChangesTheReading()
    {
        QFETCH(int, channel);
        QFETCH(int, liveRegister);
        QFETCH(int, trueValue);
        QFETCH(bool, running);
        Still s;
        if (running) {
            // A test command followed by advance(40000) puts the generator on load before its
            // channels are read, and genOnLoad confirms it.
            s.c.command(CmdTest); // on load, mains present
            s.c.advance(40000);
            QVERIFY(s.c.engine().genOnLoad());
        }
        const int measured = replyRegister(s.ask(1, 3, 0, 52), liveRegister);
        // Coefficient k reads back at register 136 + k, which is parameter 84 + k at 52 + 84 + k.
        const qint16 old = qint16(replyRegister(s.ask(1, 3, 136, 15), channel));
        QVERIFY(measured > 0);
        // Channels 9..11 are offsets and the rest are gains. For example, a gain of 1000 measuring
        // 228 against a true 230 becomes 1000 × 230 / 228 = 1008 after integer division. An offset
        // of 0 measuring 2950 against 3000 becomes 50.
        const bool offset = channel >= 9 && channel <= 11;
        const int fresh = offset ? old + trueValue - measured : old * trueValue / measured;
        // The new coefficient goes out as a signed 16-bit word, so a negative offset travels in
        // two's complement. Then 0 at 154 closes the calibration and is kept as the last closing
        // write.
        QCOMPARE(s.ask(0, 6, quint16(84 + channel), quint16(qint16(fresh))).size(), 8);
        QCOMPARE(s.ask(0, 6, 154, 0).size(), 8);
        QCOMPARE(s.c.lastClosingWrite(), std::optional<quint16>(0));

        QCOMPARE(qint16(replyRegister(s.ask(1, 3, 136, 15), channel)), qint16(fresh));
        QCOMPARE(s.c.calibrationCoefficient(channel), qint16(fresh));
        // After advance(100) the reading must reflect the new coefficient. Integer division in the
        // new gain lets it miss the true value by one.
        s.c.advance(100);
        const int after = replyRegister(s.ask(1, 3, 0, 52), liveRegister);
        QVERIFY2(qAbs(after - trueValue) <= 1,
                 qPrintable(QStringLiteral("measured %1, coefficient %2 -> %3, now %4, true %5")
                                .arg(measured).arg(old).arg(fresh).arg(after).arg(trueValue)));
    }

    void negativeOffsetCoefficient()
    {
        Still s;
        // The word is stored and read back raw, and calibrationCoefficient reads it as signed. The
        // read of 15 coefficients is 3 + 30 + 2 = 35 bytes.
        QCOMPARE(s.ask(0, 6, 93, 0xFFCE).size(), 8); // -50
        const QByteArray coefficients = s.ask(1, 3, 136, 15);
        QCOMPARE(coefficients.size(), 35);
        QCOMPARE(replyRegister(coefficients, 9), quint16(0xFFCE));
        QCOMPARE(s.c.calibrationCoefficient(9), qint16(-50));
    }

    void contentFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("goodCrc");
        QTest::addColumn<bool>("writeApplied");
        // Each fault reshapes the 205-byte configuration reply. Silent gives nothing, crc keeps
        // the length with a bad check, short and long remove or add one byte, and exception 4
        // gives a 5-byte exception reply. writeApplied says whether a write at slave 0 under the
        // same fault still changes parameter 0.
        QTest::newRow("none") << "" << 205 << true << true;
        QTest::newRow("silent") << "silent" << 0 << false << false;
        QTest::newRow("wrong CRC") << "crc" << 205 << false << true;
        QTest::newRow("one byte short") << "short" << 204 << false << true;
        QTest::newRow("one byte long") << "long" << 206 << false << true;
        QTest::newRow("exception 4") << "exception" << 5 << true << false;
    }

    void contentFaults()
    {
        QFETCH(QString, fault);
        QFETCH(int, length);
        QFETCH(bool, goodCrc);
        QFETCH(bool, writeApplied);
        Still s;
        Faults f;
        if (fault == QLatin1String("silent"))
            f.setSilent();
        else if (fault == QLatin1String("crc"))
            f.setWrongCrc();
        else if (fault == QLatin1String("short"))
            f.setShortBy(1);
        else if (fault == QLatin1String("long"))
            f.setLongBy(1);
        else if (fault == QLatin1String("exception"))
            f.setException(4);
        s.c.setFaults(f);

        const QByteArray reply = s.ask(1, 3, 52, 100);
        QCOMPARE(reply.size(), length);
        QCOMPARE(!reply.isEmpty() && Crc16::check(reply), goodCrc);
        if (fault == QLatin1String("exception"))
            QCOMPARE(exceptionOf(reply), quint8(4));
        // The log keeps the reply exactly as sent, faulty bytes included, and only an empty reply
        // counts as unanswered.
        QCOMPARE(s.c.requestLog().last().answered, length > 0);
        QCOMPARE(s.c.requestLog().last().reply, reply);

        s.ask(0, 6, 0, 42);
        QCOMPARE(s.c.parameter(0) == 42, writeApplied);

        // clearFaults brings back the normal 205-byte reply.
        s.c.clearFaults();
        QCOMPARE(s.ask(1, 3, 52, 100).size(), 205);
    }

    void noiseBeforeReply()
    {
        Still s;
        // setNoisePrefix(3) puts 3 bytes before the 7-byte probe reply, and the bytes after them
        // still pass the check.
        s.c.setFaults(Faults().setNoisePrefix(3));
        const QByteArray reply = s.ask(1, 3, 151, 1);
        QCOMPARE(reply.size(), 10);
        QVERIFY(Crc16::check(reply.mid(3)));
    }

    void answerOnlyFirstRequests()
    {
        Still s;
        // Only the first 2 requests are answered. The unanswered write of 6 is not applied, so
        // parameter 0 keeps 5.
        s.c.setFaults(Faults().setAnswerFirst(2));
        QCOMPARE(s.ask(1, 3, 151, 1).size(), 7);
        QCOMPARE(s.ask(0, 6, 0, 5).size(), 8);
        QVERIFY(s.ask(1, 3, 151, 1).isEmpty());
        QVERIFY(s.ask(0, 6, 0, 6).isEmpty());
        QCOMPARE(s.c.parameter(0), quint16(5));
        // Setting the faults again starts the count again.
        s.c.setFaults(s.c.faults());
        QCOMPARE(s.ask(1, 3, 151, 1).size(), 7);
    }

    // A controller that answers only the first configuration block.
    void selectiveSilence()
    {
        Still s;
        // silence(3, 152) mutes only function-3 reads starting at 152; the other blocks and the
        // bit read are still answered. unsilence on a copy of the current faults restores that
        // read.
        s.c.setFaults(Faults().silence(3, 152));
        QCOMPARE(s.ask(1, 3, 52, 100).size(), 205);
        QVERIFY(s.ask(1, 3, 152, 54).isEmpty());
        QCOMPARE(s.ask(1, 3, 0, 52).size(), 109);
        QCOMPARE(s.ask(1, 1, 0, 80).size(), 15);
        s.c.setFaults(Faults(s.c.faults()).unsilence(3, 152));
        QCOMPARE(s.ask(1, 3, 152, 54).size(), 113);
    }

    void forcedLiveRegisterOutlastsTheEngine()
    {
        Still s;
        // setLiveRegister forces a value that advancing the engine does not overwrite.
        // releaseLiveRegister hands the register back to the engine's own live value.
        s.c.setLiveRegister(29, 85);
        s.c.setLiveRegister(24, 276);
        s.c.advance(1000);
        const QByteArray live = s.ask(1, 3, 0, 52);
        QCOMPARE(replyRegister(live, 29), quint16(85));
        QCOMPARE(replyRegister(live, 24), quint16(276));
        s.c.releaseLiveRegister(24);
        QCOMPARE(s.c.liveRegister(24), s.c.engine().live()[24]);
    }

    void logIsBounded()
    {
        Still s;
        const QByteArray probe = requestFrame(1, 3, 151, 1);
        // Ten requests past kLogLimit must leave exactly kLogLimit entries.
        for (int i = 0; i < Controller::kLogLimit + 10; ++i)
            s.c.respond(probe);
        QCOMPARE(s.c.requestLog().size(), Controller::kLogLimit);
    }
};

QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
