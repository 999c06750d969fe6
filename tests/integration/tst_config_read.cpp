// "Read from controller" against the simulated controller over a pty.
#include "core/config/config_read.h"
#include "tests/support/config_transfer_bench.h"

#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

// A configuration that differs from the editor's defaults in every kind of control.
void configure(sim::Controller &c)
{
    // Each value is checked in the editor after a successful read: 77 in Start_Timers_HScroll(0),
    // "6" as the text of StartNum_Text, 9 in Edit_Out_Combo(0) and 1 in Option3.
    c.setParameter(0, 77);    // slider
    c.setParameter(8, 6);     // text field
    c.setParameter(21, 6);    // poles
    c.setParameter(52, 9);    // list
    c.setParameter(69, 1);    // check box
    c.setParameter(70, 2);    // power-on mode
    c.setParameter(74, 5);    // crank disconnect
    // Parameters 100 and 153 come from the second read request, so the image comparison over 0 to
    // 153 fails if that block is dropped or misplaced.
    c.setParameter(100, 0x1234); // spare, first of the second block
    c.setParameter(153, 95);  // last
}

} // namespace

class TstConfigRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyInterfaceLanguage(kEnglish); }
    // Qt Test calls init before every test function and every data row, so each run starts with
    // the check armed.
    void init() { failOnUnknownControls(); }

    // In these rows the outcome is Shown exactly when the controller model equals the program
    // model; the auto start flag only changes which module type the editor ends with.
    void readsBothBlocksAndReports_data()
    {
        QTest::addColumn<int>("controllerModel");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("programModel");
        QTest::addColumn<bool>("shown");
        QTest::newRow("U/E auto start, U/E program") << 1 << true << 1 << true;
        QTest::newRow("U/E auto start, K program") << 1 << true << 0 << false;
        QTest::newRow("K AMF, K program") << 0 << false << 0 << true;
        QTest::newRow("K AMF, U/E program") << 0 << false << 1 << false;
    }
    void readsBothBlocksAndReports()
    {
        QFETCH(int, controllerModel);
        QFETCH(bool, autoStart);
        QFETCH(int, programModel);
        QFETCH(bool, shown);
        TransferBench b(programModel, {.model = controllerModel, .autoStart = autoStart});
        QVERIFY(b.opened);
        configure(b.controller);
        // Taken before the read so that a model mismatch can be shown to leave every control of
        // the editor as it was.
        const QStringList before = snapshot(b.model());

        const ConfigRead::Result r = ConfigRead(b.context()).run();

        QCOMPARE(r.outcome, shown ? ConfigRead::Outcome::Shown : ConfigRead::Outcome::ModelMismatch);
        QCOMPARE(r.attempts, 1);
        QCOMPARE(b.messageIds(), QStringList{shown ? "read-complete" : "read-model-mismatch"});
        // Both blocks are read even when the models differ: the mismatch is decided after the
        // whole configuration has arrived.
        QCOMPARE(b.controller.requestLog().size(), 2);
        // The first request frame is compared byte for byte, so any change to slave address,
        // function or register range shows here.
        QCOMPARE(b.controller.requestLog()[0].frame, QByteArray::fromHex("01030034006405EF"));
        QCOMPARE(b.starts(3), (QList<int>{52, 152}));
        QCOMPARE(b.controller.requestLog()[1].value, quint16(54));
        // The read closes the link whatever the outcome.
        QVERIFY(!b.link.isOpen());
        // The image is the controller's configuration, whichever model.
        QVERIFY(r.imageRead);
        // All 154 parameters, 0 to 153, reach the image even in the mismatch rows, where the
        // editor is not touched.
        for (int n = 0; n < 154; ++n)
            QCOMPARE(r.image.value(n), b.controller.parameter(n));
        if (shown) {
            QCOMPARE(b.model().value(ctl::Start_Timers_HScroll(0)), 77);
            QCOMPARE(b.model().text(ctl::StartNum_Text), QString("6"));
            QCOMPARE(b.model().value(ctl::Edit_Out_Combo(0)), 9);
            QCOMPARE(b.model().value(ctl::Option3), 1);
            QCOMPARE(b.model().moduleType(), autoStart ? ModuleType::autoStart() : ModuleType::amf());
        } else {
            QCOMPARE(snapshot(b.model()), before);
        }
    }

    // A controller that answers only the first block: the failure box, and Retry
    // starts again with the first block.
    void retryRepeatsBothBlocks()
    {
        TransferBench b(1, {.model = 1, .autoStart = true});
        QVERIFY(b.opened);
        // Reads starting at 152 get no answer, so the first block succeeds and every attempt fails
        // on the second.
        b.controller.setFaults(sim::Faults().silence(3, 152));
        // Answers are used in order: Retry starts a second attempt, whose failure box gets Cancel,
        // giving two attempts and two messages.
        b.presenter.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
        const QStringList before = snapshot(b.model());

        const ConfigRead::Result r = ConfigRead(b.context()).run();

        QCOMPARE(r.outcome, ConfigRead::Outcome::Failed);
        QCOMPARE(r.attempts, 2);
        QVERIFY(!r.imageRead);
        QCOMPARE(b.starts(3), (QList<int>{52, 152, 52, 152}));
        QCOMPARE(b.messageIds(), (QStringList{"read-failure", "read-failure"}));
        QCOMPARE(snapshot(b.model()), before);
        QVERIFY(!b.link.isOpen());
    }

    void retrySucceedsOnceTheControllerAnswers()
    {
        TransferBench b(1, {.model = 1, .autoStart = true});
        QVERIFY(b.opened);
        configure(b.controller);
        b.controller.setFaults(sim::Faults().silence(3, 152));
        // The faults are cleared while the first failure box is shown, so the Retry attempt gets
        // both blocks.
        b.presenter.onShow = [&](const Message &) { b.controller.clearFaults(); };
        b.presenter.answers = {MsgAnswer::Retry};

        const ConfigRead::Result r = ConfigRead(b.context()).run();

        QCOMPARE(r.outcome, ConfigRead::Outcome::Shown);
        QCOMPARE(b.starts(3), (QList<int>{52, 152, 52, 152}));
        QCOMPARE(b.messageIds(), (QStringList{"read-failure", "read-complete"}));
        QCOMPARE(b.model().value(ctl::Start_Timers_HScroll(0)), 77);
    }

    void portThatCannotOpenIsACommunicationFailure()
    {
        TransferBench b(0, {.model = 0});
        b.portOpens = false;
        const ConfigRead::Result r = ConfigRead(b.context()).run();
        QCOMPARE(r.outcome, ConfigRead::Outcome::Failed);
        QCOMPARE(b.messageIds(), QStringList{"read-failure"});
        // The port never opened, so not one request reaches the controller.
        QVERIFY(b.controller.requestLog().isEmpty());
    }

    // The configuration's address becomes the one the tool talks to.
    void addressFollowsTheConfiguration()
    {
        TransferBench b(0, {.model = 0});
        QVERIFY(b.opened);
        // Parameter 71 is set only here; after the read both the tool's address and
        // Soft_Addr_HScroll(1) hold 7.
        b.controller.setParameter(71, 7);
        QCOMPARE(ConfigRead(b.context()).run().outcome, ConfigRead::Outcome::Shown);
        QCOMPARE(b.address().value(), 7);
        QCOMPARE(b.model().value(ctl::Soft_Addr_HScroll(1)), 7);
    }
};

// Builds main with a QCoreApplication, as no widgets are needed; the moc include is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstConfigRead)
#include "tst_config_read.moc"
