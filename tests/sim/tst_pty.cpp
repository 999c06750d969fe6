// The controller on a real pseudo-terminal, talked to through QSerialPort at
// 9600 8N2: framing, chunked and delayed replies, noise and resync, flooding,
// pacing, links, and the port vanishing when the simulator closes.

#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "sim/lib/monotonic.h"
#include "tests/support/sim_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;
using namespace qdx::sim;
using qdx::test::exchange;
using qdx::test::openSerial;
using qdx::test::requestFrame;
using qdx::test::SimFixture;

// Each test builds its own SimFixture, so faults, pacing and logged requests never carry over from
// one test to the next.
class TestPty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Four requests go out in turn: a 100-register read, an 80-bit read, a coil switch and a
    // register write. The fixture's request log must then hold exactly those four.
    void standardMasterTalksToIt()
    {
        SimFixture sim;
        QVERIFY2(sim.isOpen(), qPrintable(sim.error()));
        QVERIFY(sim.devicePath().startsWith(QLatin1String("/dev/pts/")));
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));

        // The request is written out by hand: slave 1, function 3, start 0x0034 = 52, count 0x0064
        // = 100, then its two check bytes. The reply is 3 header bytes (address, function, byte
        // count), then 100 × 2 = 200 data bytes and 2 CRC bytes, which makes 205.
        const QByteArray first = exchange(port, QByteArray::fromHex("01030034006405ef"), 205);
        QCOMPARE(first.size(), 205);
        QVERIFY(Crc16::check(first));
        // Reading from 52 maps register 52 + n onto parameter n, so the n-th register of the reply
        // must equal parameter(n).
        for (int n = 0; n < 100; ++n)
            QCOMPARE(replyRegister(first, n), sim.controller().parameter(n));

        // 80 bits pack into 10 bytes, so the reply is 3 + 10 + 2 = 15 bytes.
        const QByteArray bits = exchange(port, requestFrame(1, 1, 0, 80), 15);
        QCOMPARE(bits.size(), 15);
        QVERIFY(Crc16::check(bits));

        // A standard master switches a coil on with FF 00.
        const QByteArray coil = requestFrame(1, 5, 3, 0xFF00);
        // A coil write is answered with an echo of the 8-byte request.
        QCOMPARE(exchange(port, coil, 8), coil);
        QVERIFY(sim.controller().statusBit(41)); // auto mode

        // This write to register 0 goes to slave address 0. The test still expects the 8-byte echo
        // back, and the parameter set to 30.
        const QByteArray write = requestFrame(0, 6, 0, 30);
        QCOMPARE(exchange(port, write, 8), write);
        QCOMPARE(sim.controller().parameter(0), quint16(30));
        QCOMPARE(sim.controller().requestLog().size(), 4);
    }

    void replyInChunks()
    {
        SimFixture sim;
        // With 205 reply bytes, 16 per chunk gives 13 chunks and so 12 pauses of 30 ms. That is
        // why the exchange below allows 5000 ms and the elapsed time must reach 12 × 30 − 20 = 340
        // ms, with 20 ms of slack.
        sim.controller().setFaults(Faults().setChunks(16, 30));
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        int arrivals = 0;
        connect(&port, &QSerialPort::readyRead, this, [&] { ++arrivals; });
        QElapsedTimer t;
        t.start();
        const QByteArray reply = exchange(port, requestFrame(1, 3, 52, 100), 205, 5000);
        QCOMPARE(reply.size(), 205);
        QVERIFY(Crc16::check(reply));
        // At least three readyRead signals show the reply really came in pieces and was not
        // delivered at once.
        QVERIFY2(arrivals >= 3, qPrintable(QString::number(arrivals)));
        QVERIFY(t.elapsed() >= 12 * 30 - 20); // 13 chunks, 12 gaps
    }

    void delayedReply()
    {
        SimFixture sim;
        sim.controller().setFaults(Faults().setDelayMs(300));
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        QElapsedTimer t;
        t.start();
        // The exchange gives up after 150 ms, well before the 300 ms delay, so it returns nothing.
        // The late reply is then left in the port's buffer.
        QVERIFY(exchange(port, requestFrame(1, 3, 151, 1), 7, 150).isEmpty());
        // The reply still comes, later.
        QTRY_COMPARE_WITH_TIMEOUT(port.bytesAvailable(), qint64(7), 2000);
        // 290 rather than 300 leaves 10 ms for timer rounding.
        QVERIFY(t.elapsed() >= 290);
    }

    // Bytes in front of a request are skipped; the request is still answered.
    void resyncAfterNoise_data()
    {
        // Each row is put in front of a valid read of register 151. The noise ranges from a single
        // byte to something that looks like a whole request, so the server must resync in each
        // case.
        QTest::addColumn<QByteArray>("noise");
        QTest::newRow("one byte") << QByteArray::fromHex("ff");
        QTest::newRow("start of another frame") << QByteArray::fromHex("010300");
        QTest::newRow("a request with a broken check code") << QByteArray::fromHex("0103000000341234");
        QTest::newRow("seven bytes") << QByteArray::fromHex("00112233445566");
    }

    void resyncAfterNoise()
    {
        QFETCH(QByteArray, noise);
        SimFixture sim;
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        QSignalSpy discarded(&sim.server(), &PtyServer::bytesDiscarded);
        const QByteArray reply = exchange(port, noise + requestFrame(1, 3, 151, 1), 7);
        QCOMPARE(reply.size(), 7);
        QVERIFY(Crc16::check(reply));
        // The noise must be dropped in a single bytesDiscarded signal whose count is exactly the
        // noise length. The log of one request shows none of the noise was taken for a request.
        QCOMPARE(discarded.size(), 1);
        QCOMPARE(discarded.first().first().toInt(), noise.size());
        QCOMPARE(sim.controller().requestLog().size(), 1);
    }

    void partialFrameDroppedAfterSilence()
    {
        SimFixture sim;
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        QSignalSpy discarded(&sim.server(), &PtyServer::bytesDiscarded);
        // Only the first 5 of the 8 request bytes are sent. The server has to drop them on silence
        // alone, since no further bytes come.
        port.write(requestFrame(1, 3, 0, 52).left(5));
        QVERIFY(discarded.wait(2000));
        QCOMPARE(discarded.first().first().toInt(), 5);
        // The next whole request is not glued to the dropped bytes.
        QCOMPARE(exchange(port, requestFrame(1, 3, 0, 52), 109).size(), 109);
    }

    void floodDoesNotBreakIt()
    {
        SimFixture sim;
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        QSignalSpy discarded(&sim.server(), &PtyServer::bytesDiscarded);
        // A fixed seed makes the junk the same on every run.
        QRandomGenerator random(42);
        QByteArray junk(64 * 1024, Qt::Uninitialized);
        for (char &c : junk)
            c = char(random.bounded(1, 256)); // never 0: nothing at slave 0
        for (qsizetype i = 0; i < junk.size(); i += 4096) {
            // The junk goes out in 4 KiB pieces, and each piece must drain before the next, so the
            // port's write buffer never holds the whole 64 KiB.
            port.write(junk.mid(i, 4096));
            QTRY_VERIFY_WITH_TIMEOUT(port.bytesToWrite() == 0, 5000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!discarded.isEmpty(), 5000);
        // Once the line is quiet again, requests are answered as before.
        QTRY_VERIFY_WITH_TIMEOUT(exchange(port, requestFrame(1, 3, 151, 1), 7, 500).size() == 7, 5000);
    }

    void noiseUnasked()
    {
        SimFixture sim;
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        sim.controller().setFaults(Faults().setNoiseEvery(20, 3));
        // No request is sent here: the 9 bytes that arrive come from the noise fault alone.
        QTRY_VERIFY_WITH_TIMEOUT(port.bytesAvailable() >= 9, 2000);
        // Faults are cleared before the exchange, so the check shows a normal reply still comes
        // after unsolicited noise.
        sim.controller().clearFaults();
        QCOMPARE(exchange(port, requestFrame(1, 3, 151, 1), 7).size(), 7);
    }

    // Reading 100 registers is 8 + 205 bytes of 11 bits at 9600 baud plus the
    // 3.5-character turnaround. The bounds are generous; the figure is printed.
    void pacedReplyTakesTheWireTime()
    {
        SimFixture sim;
        QSerialPort port;
        QVERIFY(openSerial(port, sim.devicePath()));
        // 213 is the 8 request bytes plus the 205 reply bytes.
        const double wireMs = (213 * kByteNs + kTurnaroundNs) / 1e6;

        QElapsedTimer t;
        t.start();
        QCOMPARE(exchange(port, requestFrame(1, 3, 52, 100), 205).size(), 205);
        const double fastMs = t.nsecsElapsed() / 1e6;
        // The first read happens before setPace(true). It must finish in under half the wire time,
        // which shows the fixture's server starts unpaced.
        QVERIFY2(fastMs < wireMs / 2, qPrintable(QString::number(fastMs)));

        sim.server().setPace(true);
        // The first argument of replySent is read as a monotonicNs() time for the last reply byte.
        // It is compared with the time taken just before each request.
        QSignalSpy sent(&sim.server(), &PtyServer::replySent);
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const qint64 before = monotonicNs();
            t.start();
            const QByteArray reply = exchange(port, requestFrame(1, 3, 52, 100), 205);
            const double ms = t.nsecsElapsed() / 1e6;
            QCOMPARE(reply.size(), 205);
            QVERIFY(Crc16::check(reply));
            QCOMPARE(sent.size(), i + 1);
            // Never faster than the line; how much slower depends on the machine's load.
            const double lastByteMs = (sent.last().first().toLongLong() - before) / 1e6;
            // The 0.5 ms of slack covers clock granularity. The reply may be later than the wire
            // time, but not earlier.
            QVERIFY2(lastByteMs >= wireMs - 0.5, qPrintable(QString::number(lastByteMs)));
            QVERIFY2(ms >= wireMs - 0.5, qPrintable(QString::number(ms)));
            best = qMin(best, ms / wireMs);
            qInfo("paced read of 100 registers: %.2f ms, wire time %.2f ms, ratio %.3f", ms, wireMs, ms / wireMs);
        }
        // Only the best of the three runs must come within 25 % of the wire time, so one run
        // slowed by load does not fail the test.
        QVERIFY2(best <= 1.25, qPrintable(QString::number(best)));
    }

    void portVanishesOnClose()
    {
        SimFixture sim;
        const QString device = sim.devicePath();
        QSerialPort port;
        QVERIFY(openSerial(port, device));
        QCOMPARE(exchange(port, requestFrame(1, 3, 151, 1), 7).size(), 7);
        QSignalSpy errors(&port, &QSerialPort::errorOccurred);
        // Closing the server while the client still holds the port must surface as a QSerialPort
        // error.
        sim.server().close();
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 3000);
        QVERIFY(port.error() != QSerialPort::NoError);
        port.close();
        // The device node is only expected to disappear once the client has closed its end too.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(device), 3000);
    }

    void toolMayCloseAndReopen()
    {
        SimFixture sim;
        // Three open/exchange/close rounds on the same device check that a client closing the port
        // does not end the simulator.
        for (int i = 0; i < 3; ++i) {
            QSerialPort port;
            QVERIFY2(openSerial(port, sim.devicePath()), qPrintable(port.errorString()));
            QCOMPARE(exchange(port, requestFrame(1, 3, 0, 52), 109).size(), 109);
            port.close();
        }
        QVERIFY(sim.isOpen());
    }

    void linkToTheDevice()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("qdx"));
        // A dangling link already sits at the path, so createLink has to replace it rather than
        // fail.
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/no-such-device"), link)); // stale
        {
            SimFixture sim;
            QString error;
            QVERIFY2(sim.server().createLink(link, &error), qPrintable(error));
            QCOMPARE(QFileInfo(link).symLinkTarget(), sim.devicePath());
            QSerialPort port;
            QVERIFY(openSerial(port, link));
            QCOMPARE(exchange(port, requestFrame(1, 3, 151, 1), 7).size(), 7);
            port.close();

            // A file that is not a link is left alone.
            const QString file = dir.filePath(QStringLiteral("plain"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // createLink refuses to overwrite a regular file, sets the error text, and leaves both
            // the file and the earlier linkPath() untouched.
            QVERIFY(!sim.server().createLink(file, &error));
            QVERIFY(!error.isEmpty());
            QVERIFY(QFileInfo(file).isFile());
            QCOMPARE(sim.server().linkPath(), link);
        }
        // Destroying the fixture at the end of the inner scope removes the link it made.
        QVERIFY(!QFileInfo(link).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestPty)
#include "tst_pty.moc"
