// "Write to controller" against the simulated controller over a pty: what was
// sent, in which order, and how every way of ending leaves the controller.
#include "core/config/config_read.h"
#include "core/config/config_write.h"
#include "tests/support/config_transfer_bench.h"

#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

// An editor whose configuration differs from the defaults, with the module type
// of the controller.
void prepare(TransferBench &b, bool autoStart)
{
    EditorModel &m = b.model();
    // Index 0 selects auto start and 1 AMF, so passing the controller's flag makes the module
    // types agree; moduleTypeCheck passes a different flag to force a mismatch.
    m.selectModuleType(autoStart ? 0 : 1);
    m.setValue(ctl::Start_Timers_HScroll(0), 321);
    m.setValue(ctl::Start_Timers_HScroll(3), 45);
    // Set as text, like any text field; unexpectedFailures shows that text which cannot be turned
    // into a number stops the write.
    m.setText(ctl::Magnetic_pickup, "144");
    m.setValue(ctl::Edit_Out_Combo(2), 11);
    m.setValue(ctl::Check1, 1);
    m.setValue(ctl::Option2, 1);
    m.setValue(ctl::Edit_TemIn_Combo, SenderCurves::kCustom);
}

} // namespace

class TstConfigWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyInterfaceLanguage(kEnglish); }
    void init() { failOnUnknownControls(); }

    void writesEveryParameterInOrder_data()
    {
        // The order strings differ in three ways: auto start starts at 4 instead of 0, the U/E
        // model (1) adds 43 and 44, and levels 4 and up add 99. Parameters 5, 45, 56, 57, 73, 78,
        // 79 and 84 to 105 apart from 99 are written in no row.
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("order");
        QTest::newRow("K AMF, level 3")
            << 0 << false << 3 << "0-4,6-42,46-55,58-72,74-77,80-83,106-153";
        QTest::newRow("K auto start, level 2")
            << 0 << true << 2 << "4,6-42,46-55,58-72,74-77,80-83,106-153";
        QTest::newRow("U/E AMF, level 3")
            << 1 << false << 3 << "0-4,6-44,46-55,58-72,74-77,80-83,106-153";
        QTest::newRow("U/E auto start, level 4")
            << 1 << true << 4 << "4,6-44,46-55,58-72,74-77,80-83,99,106-153";
        QTest::newRow("K AMF, level 5")
            << 0 << false << 5 << "0-4,6-42,46-55,58-72,74-77,80-83,99,106-153";
    }
    void writesEveryParameterInOrder()
    {
        QFETCH(int, model);
        QFETCH(bool, autoStart);
        QFETCH(int, level);
        QFETCH(QString, order);
        TransferBench b(model, {.model = model, .autoStart = autoStart});
        QVERIFY(b.opened);
        // Set before the write; from level 4 the module type read of 151 is skipped and 99 is
        // written.
        b.state().AccessLevel = qint16(level);
        prepare(b, autoStart);
        // Copied before the write so that every parameter outside the order can be shown to keep
        // its value.
        const sim::ParameterArray before = b.controller.parameters();
        RecordingFeedback feedback;

        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();

        QCOMPARE(r.outcome, ConfigWrite::Outcome::Success);
        QVERIFY(b.presenter.shown.isEmpty());
        // Reads first: register 50, and the module type below level 4.
        QCOMPARE(b.starts(3), level >= 4 ? QList<int>{50} : (QList<int>{50, 151}));
        // Then the parameters, at slave 0, in the controller's order, then 154 = 1.
        const QList<int> expected = ranges(order);
        const QList<sim::LoggedRequest> writes = b.requests(6);
        // One write more than the order holds: the closing write of 154.
        QCOMPARE(writes.size(), expected.size() + 1);
        for (int i = 0; i < expected.size(); ++i) {
            const int n = expected[i];
            QCOMPARE(int(writes[i].start), n);
            QCOMPARE(writes[i].address, quint8(0));
            // Each write carries the editor's value for its parameter, and the controller keeps
            // it.
            QCOMPARE(writes[i].value, *b.model().parameterValue(n));
            QCOMPARE(b.controller.parameter(n), *b.model().parameterValue(n));
        }
        QCOMPARE(int(writes.last().start), 154);
        QCOMPARE(writes.last().value, quint16(1));
        // The simulator records the closing write separately, so cancelled or failed writes can be
        // shown never to have sent it.
        QCOMPARE(b.controller.lastClosingWrite(), std::optional<quint16>(1));
        // What is not written keeps its value: spares, calibration and the rest.
        for (int n = 0; n < 154; ++n)
            if (!expected.contains(n))
                QCOMPARE(b.controller.parameter(n), before[size_t(n)]);
        // Progress: 0 % after the first parameter, 99 % after 153, 100 % only after
        // the pause; the hint last.
        QCOMPARE(feedback.percents.size(), expected.size() + 1);
        QCOMPARE(feedback.percents.first(), 0);
        QCOMPARE(feedback.percents[feedback.percents.size() - 2], 99);
        QCOMPARE(feedback.percents.last(), 100);
        QCOMPARE(feedback.events.first(), QString("started"));
        // The final 100 % is reported only after the 6000 pause, and the reminder comes after it.
        QCOMPARE(feedback.events.mid(feedback.events.size() - 3),
                 (QStringList{"pause 6000", "progress 100", "reminder"}));
        // The feedback records the parameter numbers in the order they were sent, which must equal
        // the expected order.
        QCOMPARE(feedback.written, expected);
        QVERIFY(r.closingWritten);
        // Unlike a read, a successful write leaves the link open.
        QVERIFY(b.link.isOpen());
    }

    // The progress after parameter n.
    void progressPercentages_data()
    {
        // Each row names the first parameter of its order (0 for AMF, 4 for auto start) at 0 %, a
        // parameter near the middle at 50 % and 153 at 99 %, leaving 100 % for after the pause.
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("percent");
        QTest::newRow("AMF after 0") << 0 << false << 0;
        QTest::newRow("AMF after 2") << 2 << false << 1;
        QTest::newRow("AMF after 77") << 77 << false << 50;
        QTest::newRow("AMF after 153") << 153 << false << 99;
        QTest::newRow("auto start after 4") << 4 << true << 0;
        QTest::newRow("auto start after 6") << 6 << true << 1;
        QTest::newRow("auto start after 79") << 79 << true << 50;
        QTest::newRow("auto start after 153") << 153 << true << 99;
    }
    void progressPercentages()
    {
        QFETCH(int, n);
        QFETCH(bool, autoStart);
        QFETCH(int, percent);
        // progressAfter is called directly, without a bench, so the percentages are checked apart
        // from any transfer.
        QCOMPARE(ConfigWrite::progressAfter(n, autoStart ? ModuleType::autoStart() : ModuleType::amf()), percent);
    }

    // The module type check below level 4: a mismatch writes nothing.
    void moduleTypeCheck_data()
    {
        // The write is refused only when the editor's module type differs from the controller's
        // and the level is below 4; the level 5 row differs but is written.
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("controllerAutoStart");
        QTest::addColumn<bool>("editorAutoStart");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("refused");
        QTest::newRow("U/E AMF, editor AMF, level 3") << 1 << false << false << 3 << false;
        QTest::newRow("U/E AMF, editor auto start, level 3") << 1 << false << true << 3 << true;
        QTest::newRow("K auto start, editor AMF, level 1") << 0 << true << false << 1 << true;
        QTest::newRow("U/E AMF, editor auto start, level 5") << 1 << false << true << 5 << false;
    }
    void moduleTypeCheck()
    {
        QFETCH(int, model);
        QFETCH(bool, controllerAutoStart);
        QFETCH(bool, editorAutoStart);
        QFETCH(int, level);
        QFETCH(bool, refused);
        TransferBench b(model, {.model = model, .autoStart = controllerAutoStart});
        QVERIFY(b.opened);
        b.state().AccessLevel = qint16(level);
        prepare(b, editorAutoStart);
        RecordingFeedback feedback;

        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();

        if (refused) {
            QCOMPARE(r.outcome, ConfigWrite::Outcome::ModuleTypeMismatch);
            QCOMPARE(b.messageIds(), QStringList{"write-module-type-mismatch"});
            // A refusal happens before the first write, so no write request is sent and no
            // progress is reported.
            QVERIFY(b.requests(6).isEmpty());
            QVERIFY(feedback.events.isEmpty());
            // Codes are model times 10 plus 1 for auto start; for example, U/E AMF gives 10 and
            // the editor's auto start 11.
            QCOMPARE(r.controllerCode, model * 10 + (controllerAutoStart ? 1 : 0));
            QCOMPARE(r.expectedCode, model * 10 + (editorAutoStart ? 1 : 0));
        } else {
            // From level 4 the editor's type replaces the controller's in 99: U/E with auto start
            // gives 11.
            QCOMPARE(r.outcome, ConfigWrite::Outcome::Success);
            // A superuser writes the editor's module type over the controller's.
            if (level >= 4)
                QCOMPARE(b.controller.parameter(99), quint16(model * 10 + (editorAutoStart ? 1 : 0)));
        }
    }

    // Controllers whose register 50 is below 30 get module language 0 instead of
    // the entries above 3.
    void moduleLanguageFollowsRegister50_data()
    {
        // Only a register 50 below 30 combined with a language above 3 sends 0; 25 with language 3
        // and 30 with language 5 send the language unchanged.
        QTest::addColumn<int>("register50");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("sent");
        QTest::newRow("25, language 5") << 25 << 5 << 0;
        QTest::newRow("29, language 4") << 29 << 4 << 0;
        QTest::newRow("25, language 3") << 25 << 3 << 3;
        QTest::newRow("30, language 5") << 30 << 5 << 5;
    }
    void moduleLanguageFollowsRegister50()
    {
        QFETCH(int, register50);
        QFETCH(int, language);
        QFETCH(int, sent);
        TransferBench b(1, {.model = 1});
        QVERIFY(b.opened);
        // A live register, distinct from the 154 parameters, which the write reads first.
        b.controller.setLiveRegister(50, quint16(register50));
        prepare(b, false);
        // QVERIFY confirms the combo accepted the language, so the row tests the language it
        // names.
        QVERIFY(b.model().setValue(ctl::CmbModuleLanguage, language));
        RecordingFeedback feedback;
        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
        QCOMPARE(r.outcome, ConfigWrite::Outcome::Success);
        QCOMPARE(r.register50, register50);
        // Every write to 72, and the value the controller keeps, must equal the expected language.
        for (const auto &w : b.requests(6))
            if (w.start == 72)
                QCOMPARE(int(w.value), sent);
        QCOMPARE(int(b.controller.parameter(72)), sent);
    }

    // Cancel in the progress dialog while parameter 20 is on its way: 20 is
    // written, nothing after it, no closing write.
    void cancelDuringParameter20()
    {
        TransferBench b(0, {.model = 0});
        QVERIFY(b.opened);
        prepare(b, false);
        // Fires after the controller has handled the write of 20, so 20 arrives before the
        // cancellation is seen and nothing after it is sent.
        QObject::connect(&b.controller, &sim::Controller::requestHandled, [&](const sim::LoggedRequest &r) {
            if (r.function == 6 && r.start == 20)
                b.state().WriteCancelled = -1;
        });
        RecordingFeedback feedback;

        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();

        QCOMPARE(r.outcome, ConfigWrite::Outcome::CancelledInProgress);
        QCOMPARE(r.parameter, 20);
        QCOMPARE(b.starts(6).last(), 20);
        QCOMPARE(b.controller.parameter(20), *b.model().parameterValue(20));
        // Cancelling from progress sends no closing write, gives no reminder and leaves the link
        // open.
        QVERIFY(!b.controller.lastClosingWrite().has_value());
        QVERIFY(!feedback.events.contains("reminder"));
        QVERIFY(b.link.isOpen());
    }

    // Cancel in the failure box of an unanswered write: the write ends there and
    // register 154 is never written; Retry sends the same parameter again.
    void unansweredWrite_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Retry, then answered") << true;
    }
    void unansweredWrite()
    {
        QFETCH(bool, retry);
        TransferBench b(0, {.model = 0});
        QVERIFY(b.opened);
        prepare(b, false);
        // The write of parameter 30 gets no answer; every earlier one succeeds.
        b.controller.setFaults(sim::Faults().silence(6, 30));
        if (retry) {
            b.presenter.answers = {MsgAnswer::Retry};
            // Clearing the faults while the failure box is shown lets the Retry of 30 be answered,
            // so 30 is sent twice and the write completes.
            b.presenter.onShow = [&](const Message &) { b.controller.clearFaults(); };
        }
        RecordingFeedback feedback;

        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();

        // Each row shows exactly one failure box; the Cancel row queues no answer and expects that
        // box to end the write.
        QCOMPARE(b.messageIds(), QStringList{"write-failure"});
        if (retry) {
            QCOMPARE(r.outcome, ConfigWrite::Outcome::Success);
            QCOMPARE(b.starts(6).count(30), 2);
            QCOMPARE(b.controller.lastClosingWrite(), std::optional<quint16>(1));
        } else {
            QCOMPARE(r.outcome, ConfigWrite::Outcome::CancelledInFailureBox);
            QCOMPARE(r.parameter, 30);
            QCOMPARE(b.starts(6).last(), 30);
            QVERIFY(!b.controller.lastClosingWrite().has_value());
            // Progress stops at the value after 29, as 30 was never confirmed.
            QCOMPARE(feedback.percents.last(), ConfigWrite::progressAfter(29, ModuleType::amf()));
            QVERIFY(b.link.isOpen());
        }
    }

    // Failures before anything is written: only the port gets a message.
    void failuresBeforeWriting_data()
    {
        // Either the port fails to open or the read that starts at 50 or 151 gets no answer.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("messages");
        // Only the port failure shows a message; the two read failures end without one.
        QTest::newRow("port") << "port" << int(ConfigWrite::Outcome::PortFailure)
                              << QStringList{"write-port-cannot-open"};
        QTest::newRow("register 50") << "50" << int(ConfigWrite::Outcome::Register50Failure) << QStringList{};
        QTest::newRow("module type") << "151" << int(ConfigWrite::Outcome::ModuleTypeReadFailure) << QStringList{};
    }
    void failuresBeforeWriting()
    {
        QFETCH(QString, fault);
        QFETCH(int, outcome);
        QFETCH(QStringList, messages);
        TransferBench b(0, {.model = 0});
        QVERIFY(b.opened);
        if (fault == "port")
            b.portOpens = false;
        else
            b.controller.setFaults(sim::Faults().silence(3, quint16(fault.toInt())));
        RecordingFeedback feedback;
        const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(b.messageIds(), messages);
        QVERIFY(b.requests(6).isEmpty());
        // No failure here gets as far as a write or a progress event.
        QVERIFY(feedback.events.isEmpty());
    }

    // A value that cannot be collected, or a port that goes away and a Retry that
    // cannot help: the write ends at once, progress 0, port closed, no message of
    // its own.
    void unexpectedFailures()
    {
        {
            TransferBench b(0, {.model = 0});
            QVERIFY(b.opened);
            prepare(b, false);
            // Text that is not a number cannot be collected for parameter 46.
            b.model().setText(ctl::CT_Prinary_Text, "x");
            RecordingFeedback feedback;
            const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
            QCOMPARE(r.outcome, ConfigWrite::Outcome::UnexpectedFailure);
            QCOMPARE(r.parameter, 46);
            // The last write before the failure is 42, since the K model skips 43 and 44, and 45
            // is in no order.
            QCOMPARE(b.starts(6).last(), 44 - 2); // K model: 43 and 44 are not written
            // Progress ends at 0 even though parameters up to 42 were written, and the port is
            // closed, unlike after a cancel.
            QCOMPARE(feedback.percents.last(), 0);
            QVERIFY(b.presenter.shown.isEmpty());
            QVERIFY(!b.link.isOpen());
            QVERIFY(!b.controller.lastClosingWrite().has_value());
        }
        {
            TransferBench b(0, {.model = 0});
            QVERIFY(b.opened);
            prepare(b, false);
            // Closing the link once the controller has handled the write of 20 leaves every later
            // send failing.
            QObject::connect(&b.controller, &sim::Controller::requestHandled, [&](const sim::LoggedRequest &r) {
                if (r.function == 6 && r.start == 20)
                    b.link.close();
            });
            // The first Retry finds the port closed; the second cannot send either.
            b.presenter.answers = {MsgAnswer::Retry, MsgAnswer::Retry};
            RecordingFeedback feedback;
            const ConfigWrite::Result r = ConfigWrite(b.context(), feedback).run();
            QCOMPARE(r.outcome, ConfigWrite::Outcome::UnexpectedFailure);
            QCOMPARE(r.parameter, 20);
            QCOMPARE(b.messageIds(), (QStringList{"write-failure", "write-failure"}));
            QCOMPARE(feedback.percents.last(), 0);
            QVERIFY(!b.controller.lastClosingWrite().has_value());
        }
    }

    // A read followed by a write leaves the controller as it was, apart from the
    // custom curve resistances, which lose their fraction in the editor.
    void readThenWriteKeepsTheConfiguration_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("K AMF") << 0 << false;
        QTest::newRow("U/E auto start") << 1 << true;
    }
    void readThenWriteKeepsTheConfiguration()
    {
        QFETCH(int, model);
        QFETCH(bool, autoStart);
        TransferBench b(model, {.model = model, .autoStart = autoStart});
        QVERIFY(b.opened);
        sim::Controller &c = b.controller;
        // Pairs of parameter and value, each away from the editor's defaults, covering the kinds
        // of control the write sends.
        const std::pair<int, int> changes[] = {
            {0, 120}, {4, 25},  {6, 3},   {8, 5},   {10, 12}, {17, 30},  {20, 150}, {21, 6},
            {25, 1100}, {29, 95}, {34, 1}, {39, 70}, {46, 800}, {47, 640}, {48, 110}, {49, 60},
            {50, 400}, {52, 7},  {58, 4},  {59, 35}, {68, 1},  {70, 1},   {72, 2},   {74, 4},
            {75, 400}, {76, 150}, {77, 180}, {80, 1}, {81, 1},  {82, 1},   {83, 1},
        };
        for (const auto &[n, v] : changes)
            c.setParameter(n, quint16(v));
        // 43 and 44 are written only for the U/E model, so only that model gets them changed.
        if (model == 1) {
            c.setParameter(43, 2);
            c.setParameter(44, 0);
        }
        // The resistance registers 106 to 113, 122 to 129 and 138 to 145 get values whose last
        // digit is not 0, such as 1005, 103 and 57; the other curve registers get multiples of 10.
        for (int i = 0; i < 8; ++i) {
            c.setParameter(106 + i, quint16(1000 - 100 * i + 5)); // fractions of an ohm
            c.setParameter(114 + i, quint16(40 + 10 * i));
            c.setParameter(122 + i, quint16(100 + 150 * i + 3));
            c.setParameter(130 + i, quint16(50 * i));
            c.setParameter(138 + i, quint16(50 + 200 * i + 7));
            c.setParameter(146 + i, quint16(12 * i));
        }
        // A calibration coefficient is never written, so it must survive the round trip.
        c.setCalibrationCoefficient(3, -42);
        const sim::ParameterArray before = c.parameters();

        // Read and write run on the same bench, so the write sends what the read put into the
        // editor.
        QCOMPARE(ConfigRead(b.context()).run().outcome, ConfigRead::Outcome::Shown);
        RecordingFeedback feedback;
        QCOMPARE(ConfigWrite(b.context(), feedback).run().outcome, ConfigWrite::Outcome::Success);

        for (int n = 0; n < 154; ++n) {
            const bool resistance = (n >= 106 && n <= 113) || (n >= 122 && n <= 129) || (n >= 138 && n <= 145);
            // Resistances keep only whole tens: 1005 becomes 1000, 103 becomes 100 and 57 becomes
            // 50; every other parameter must be exactly as before.
            const quint16 expected = resistance ? quint16(before[size_t(n)] / 10 * 10) : before[size_t(n)];
            QVERIFY2(c.parameter(n) == expected,
                     qPrintable(QString("parameter %1: %2, expected %3").arg(n).arg(c.parameter(n)).arg(expected)));
        }
    }
};

// Same runner as the read tests: no GUI application is created, and the moc include serves the
// Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(TstConfigWrite)
#include "tst_config_write.moc"
