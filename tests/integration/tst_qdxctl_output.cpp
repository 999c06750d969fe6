// qdxctl's standard output against a running qdxsim: a write that fails (a
// full device, a full disk) is an error with a status of its own, and a reader
// that goes away ends the command at once, quietly.
#include "tests/support/csv_fields.h"
#include "tests/support/full_disk.h"
#include "tests/support/process_run.h"
#include "tests/support/sim_process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::csvFields;
using qdx::test::FullDisk;
using qdx::test::SimProcess;

namespace {

constexpr int kOutputFailure = 7;
const QString kNoSpace = QStringLiteral("qdxctl: cannot write the output: No space left on device\n");

struct Ended
{
    bool finished = false;
    int code = -1;
    QString out;
    QString err;
};

// Runs qdxctl with its standard output into `file`.
Ended runInto(const QStringList &args, const QString &file)
{
    QProcess p;
    p.setStandardOutputFile(file);
    p.start(qEnvironmentVariable("QDXCTL"), args);
    Ended e;
    e.finished = p.waitForFinished(60000);
    if (!e.finished) {
        p.kill();
        p.waitForFinished();
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.err = QString::fromUtf8(p.readAllStandardError());
    return e;
}

} // namespace

class TstQdxctlOutput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariable("QDXCTL").isEmpty());
        QVERIFY(!qEnvironmentVariable("QDXSIM").isEmpty());
        QVERIFY(m_dir.isValid());
        qputenv("QDXTOOL_HOME", QFile::encodeName(m_dir.path()));
    }

    // Every kind of output into a device that takes nothing: status 7 and the
    // reason, where all of them used to end with 0.
    void fullDevice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("command help") << QStringList{"registers", "--help"};
        QTest::newRow("registers") << QStringList{"registers", "--start", "0", "--count", "52"};
        QTest::newRow("probe") << QStringList{"probe", "--model", "UE"};
        QTest::newRow("coefficients") << QStringList{"coefficients", "--model", "UE"};
        QTest::newRow("monitor csv") << QStringList{"monitor", "--model", "UE", "--count", "3", "--format", "csv"};
        QTest::newRow("monitor text") << QStringList{"monitor", "--model", "UE", "--count", "3"};
        QTest::newRow("monitor json") << QStringList{"monitor", "--model", "UE", "--count", "3", "--format", "json"};
    }
    void fullDevice()
    {
        QFETCH(QStringList, args);
        SimProcess sim(m_dir.path(), "full", {"--model", "UE"});
        QVERIFY(sim.started());
        if (args.size() > 1 && args[1] != "--help")
            args += {"--port", sim.port()};
        const Ended e = runInto(args, "/dev/full");
        QVERIFY(e.finished);
        QCOMPARE(e.code, kOutputFailure);
        QVERIFY2(e.err.endsWith(kNoSpace), qPrintable(e.err));
        // The monitor stops at the first record it cannot write.
        if (args[0] == "monitor")
            QCOMPARE(sim.log().size(), 4); // probe, captions, registers, bits
    }

    // `qdxctl monitor | head -n 1`: once the reader has gone the monitor ends
    // at once, without another poll and without a word, whether SIGPIPE kills
    // or is ignored.
    void closedPipe_data()
    {
        QTest::addColumn<bool>("ignorePipeSignal");
        QTest::newRow("SIGPIPE as it comes") << false;
        QTest::newRow("SIGPIPE ignored") << true;
    }
    void closedPipe()
    {
        QFETCH(bool, ignorePipeSignal);
        SimProcess sim(m_dir.path(), "pipe", {"--model", "UE"});
        QVERIFY(sim.started());
        const QString script = QStringLiteral("%1\"$QDXCTL\" monitor --port \"$1\" --model UE --interval 0.5 "
                                              "--format json | head -n 1; echo \"status ${PIPESTATUS[0]}\" >&2")
                                   .arg(ignorePipeSignal ? QStringLiteral("trap '' PIPE; ") : QString());
        QProcess bash;
        bash.start("bash", {"-c", script, "bash", sim.port()});
        QVERIFY(bash.waitForFinished(20000));
        const QStringList lines = QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains("\"ok\":true"), qPrintable(lines[0]));
        QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QStringLiteral("status %1\n").arg(kOutputFailure));
        // The entry and the first poll; at most one more poll when head was
        // slower than the interval.
        const int requests = int(sim.log().size());
        QVERIFY2(requests == 4 || requests == 6, qPrintable(sim.log().join('\n')));
    }

    // `qdxctl monitor --format csv > file` on a disk that fills up: the file
    // holds whole records only, the monitor stops with the record it could not
    // write, and says why.
    void fullDisk()
    {
        FullDisk disk(8);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        SimProcess sim(m_dir.path(), "disk", {"--model", "UE"});
        QVERIFY(sim.started());
        const QString file = disk.filePath("site.csv");
        const Ended e = runInto({"monitor", "--port", sim.port(), "--model", "UE", "--interval", "0.2", "--format",
                                 "csv"},
                                file);
        QVERIFY(e.finished);
        QCOMPARE(e.code, kOutputFailure);
        QVERIFY2(e.err.endsWith(kNoSpace), qPrintable(e.err));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith('\n'));
        const QStringList lines = QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() > 5, qPrintable(QString::number(lines.size())));
        const qsizetype columns = csvFields(lines[0]).size();
        for (const QString &line : lines.mid(1)) {
            QCOMPARE(csvFields(line).size(), columns);
            QCOMPARE(csvFields(line)[1], "1");
        }
        // The entry, each written record's poll, and the one that found the
        // disk full; nothing after it.
        QCOMPARE(sim.log().size(), 2 + 2 * (lines.size() - 1 + 1));
    }
};

QTEST_GUILESS_MAIN(TstQdxctlOutput)
#include "tst_qdxctl_output.moc"
