// The window side of the configuration transfer: the progress dialog, the
// self-closing hint, the four page-0 actions and the shared file dialog.
#include "tests/support/config_transfer_bench.h"
#include "tests/support/scripted_files.h"
#include "tests/support/widget_lookup.h"
#include "ui/config/config_file_dialog.h"
#include "ui/config/config_manager_actions.h"
#include "ui/config/deliver_dialog.h"
#include "ui/config/reminder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace qdx;
using namespace qdx::test;

Q_DECLARE_METATYPE(qdx::ConfigWrite::Outcome)
Q_DECLARE_METATYPE(qdx::ConfigRead::Outcome)

namespace {

// A stand-in for the main window: the file label and the actions, on a bench.
struct Window
{
    explicit Window(int model, const sim::Options &options = {})
        : bench(model, options)
    {
        widget.setObjectName("FrmMain");
        label = new QLabel("Default", &widget);
        label->setObjectName("FileLoad_Label");
        // Constructing the layout with the widget as parent installs it on that widget, which is
        // why layout() on the next line is not null.
        new QVBoxLayout(&widget);
        widget.layout()->addWidget(label);
        widget.show();
        ConfigManagerActions::Host host;
        host.window = &widget;
        host.state = &bench.state();
        host.link = &bench.link;
        host.editor = &bench.model();
        host.address = &bench.address();
        host.presenter = &bench.presenter;
        host.openPort = bench.context().openPort;
        // beforeCollect runs when the actions are about to gather the editor's values. Counting it
        // here lets writeFromTheWindow and saveAndLoad check that one write or one save triggers
        // exactly one commit.
        host.beforeCollect = [this] { ++commits; };
        actions = std::make_unique<ConfigManagerActions>(host);
        // The label takes whatever text fileLabelChanged carries, so reading w.label shows what
        // the actions last reported. The tests also overwrite the label by hand, so that an
        // unchanged label can be told apart.
        QObject::connect(actions.get(), &ConfigManagerActions::fileLabelChanged, label, &QLabel::setText);
        // File names come from ScriptedFiles rather than a real dialog. Tests set saveName or
        // openName before calling an action, and an empty openName behaves as a cancelled open, as
        // in the last step of saveAndLoad.
        actions->setFileNameProvider(&files);
        actions->setClosingPauseMs(50);
    }

    DeliverDialog *dialog() const { return actions->deliverDialog(); }

    TransferBench bench;
    QWidget widget;
    QLabel *label;
    ScriptedFiles files;
    int commits = 0; // calls of the focused-field commit
    // Declared last, so it is destroyed first, before the bench, widget and files whose addresses
    // the host and the name provider hold.
    std::unique_ptr<ConfigManagerActions> actions;
};

// Simulator options with only the model and the auto-start flag set; every other field keeps its
// default.
sim::Options options(int model, bool autoStart)
{
    sim::Options o;
    o.model = model;
    o.autoStart = autoStart;
    return o;
}

} // namespace

class TstTransfer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs before each test function, so each data row starts in English whatever language the
    // previous row left behind.
    void init()
    {
        applyInterfaceLanguage(kEnglish);
        failOnUnknownControls();
    }
    // Restores English once all tests have run, since several data rows switch the interface to
    // Chinese.
    void cleanupTestCase() { applyInterfaceLanguage(kEnglish); }

    void deliverDialogTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // caption, Label3, Label2, CancelButton
        QTest::newRow("English") << kEnglish
                                 << QStringList{"File transfer progress", "Write progress", "Have already completed",
                                                "Cancel"};
        QTest::newRow("Chinese") << kChinese << QStringList{"文件传送进程", "写入进程", "已经完成", "取消"};
    }
    // The language is applied after the dialog is constructed but before start(), so the expected
    // captions show that start() picks up the current language rather than the language at
    // construction.
    void deliverDialogTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        AppState state;
        QWidget owner;
        DeliverDialog d(state, &owner);
        QVERIFY(applyInterfaceLanguage(language));
        d.start();
        QVERIFY(d.isVisible());
        QCOMPARE(d.objectName(), QString("DeliverDialog"));
        QCOMPARE(d.windowTitle(), texts[0]);
        QCOMPARE(child<QLabel>(&d, "Label3")->text(), texts[1]);
        QCOMPARE(child<QLabel>(&d, "Label2")->text(), texts[2]);
        QCOMPARE(child<QPushButton>(&d, "CancelButton")->text(), texts[3]);
        // Cancel is the default button, and the percentage label begins at "0%" before any
        // progress arrives.
        QVERIFY(child<QPushButton>(&d, "CancelButton")->isDefault());
        QCOMPARE(child<QLabel>(&d, "Label1")->text(), QString("0%"));
        // The missing close hint means the title bar offers no close button, which leaves Cancel
        // as the user's way out.
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        // Not a child of the window it belongs to, so it stays usable when that
        // window is disabled.
        owner.setEnabled(false);
        QVERIFY(d.isEnabled());
    }

    // The bar and the percentage label are looked up once and reused after the dialog closes and
    // restarts. This shows the same widgets live across start cycles.
    void deliverDialogProgress()
    {
        AppState state;
        DeliverDialog d(state);
        auto *bar = child<QProgressBar>(&d, "Deliver_ProgressBar");
        auto *percent = child<QLabel>(&d, "Label1");
        d.start();
        // A value of 37 appears both on the bar and as the text "37%".
        d.setProgress(37);
        QCOMPARE(bar->value(), 37);
        QCOMPARE(percent->text(), QString("37%"));
        // 100 resets the progress and closes the dialog.
        d.setProgress(100);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.progress(), 0);
        QCOMPARE(percent->text(), QString("0%"));
        // Cancel: progress 0, WriteCancelled, closed; later updates stay at 0.
        d.start();
        d.setProgress(64);
        // The spy is created after setProgress(64), so the count of 1 comes from the click alone.
        QSignalSpy cancelled(&d, &DeliverDialog::cancelled);
        QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(state.WriteCancelled, qint16(-1));
        QVERIFY(!d.isVisible());
        QCOMPARE(bar->value(), 0);
        // After a cancel, a later setProgress(80) is ignored: both the bar and the label stay at
        // 0.
        d.setProgress(80);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(percent->text(), QString("0%"));
    }

    void reminderClosesItselfAfterASecond_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << kEnglish << "HINT" << "Write the config successfully!";
        QTest::newRow("Chinese") << kChinese << "提示" << "写入完成";
    }
    // showAndWait blocks until the reminder has closed itself. The elapsed time must fall in the
    // range from 950 ms up to 3000 ms: close to one second, with room for a busy test machine.
    void reminderClosesItselfAfterASecond()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QVERIFY(applyInterfaceLanguage(language));
        Reminder r;
        bool visibleWhileShown = false;
        // Visibility is sampled inside the shown handler, because by the time showAndWait returns
        // the reminder is already hidden.
        connect(&r, &Reminder::shown, this, [&] { visibleWhileShown = r.isVisible(); });
        QElapsedTimer t;
        t.start();
        r.showAndWait();
        const qint64 ms = t.elapsed();
        QVERIFY(visibleWhileShown);
        QVERIFY(!r.isVisible());
        QVERIFY2(ms >= 950 && ms < 3000, qPrintable(QString::number(ms)));
        QCOMPARE(r.objectName(), QString("Reminder"));
        QCOMPARE(r.windowTitle(), caption);
        QCOMPARE(child<QLabel>(&r, "Label110")->text(), text);
    }

    // A write disables the window while it runs, shows the dialog and then the
    // hint, and leaves the window enabled.
    void writeFromTheWindow()
    {
        Window w(1, options(1, true));
        QVERIFY(w.bench.opened);
        w.bench.model().selectModuleType(0);
        // Both flags start true and are ANDed at every function-6 request. One request seen with
        // the window enabled, or with the dialog hidden or disabled, turns a flag false for good.
        // If no such request arrived, the flags would stay true trivially, and the starts(6) count
        // above 100 at the end rules that out.
        bool windowDisabledDuringWrites = true;
        bool dialogUsableDuringWrites = true;
        connect(&w.bench.controller, &sim::Controller::requestHandled, this, [&](const sim::LoggedRequest &r) {
            if (r.function != 6)
                return;
            windowDisabledDuringWrites = windowDisabledDuringWrites && !w.widget.isEnabled();
            dialogUsableDuringWrites = dialogUsableDuringWrites && w.dialog()->isVisible() && w.dialog()->isEnabled();
        });
        QSignalSpy hint(w.actions->reminder(), &Reminder::shown);
        QSignalSpy finished(w.actions.get(), &ConfigManagerActions::writeFinished);

        w.actions->writeToController();

        // writeToController returns only after the whole write, so the signal has already fired
        // once by the time it is checked, without any waiting.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].value<ConfigWrite::Outcome>(), ConfigWrite::Outcome::Success);
        QCOMPARE(w.commits, 1);
        QVERIFY(windowDisabledDuringWrites);
        QVERIFY(dialogUsableDuringWrites);
        QCOMPARE(hint.count(), 1);
        QVERIFY(!w.actions->reminder()->isVisible());
        QVERIFY(!w.dialog()->isVisible());
        QVERIFY(w.widget.isEnabled());
        // A completed write ends with a closing write carrying 1. The cancel test below checks
        // that no closing write happens at all.
        QCOMPARE(w.bench.controller.lastClosingWrite(), std::optional<quint16>(1));
        QVERIFY(w.bench.starts(6).count() > 100);
    }

    // The dialog's Cancel while parameter 20 is on its way.
    void cancelButtonDuringParameter20()
    {
        // Program model 0 on a model-0 controller without auto start.
        Window w(0, options(0, false));
        QVERIFY(w.bench.opened);
        connect(&w.bench.controller, &sim::Controller::requestHandled, this, [&](const sim::LoggedRequest &r) {
            // Clicking Cancel from inside the request handler cancels while the request for
            // parameter 20 is being handled. The outcome must then be CancelledInProgress, and 20
            // must be the last function-6 start, meaning nothing after it was sent.
            if (r.function == 6 && r.start == 20)
                QTest::mouseClick(w.dialog()->cancelButton(), Qt::LeftButton);
        });
        QSignalSpy finished(w.actions.get(), &ConfigManagerActions::writeFinished);
        w.actions->writeToController();
        QCOMPARE(finished[0][0].value<ConfigWrite::Outcome>(), ConfigWrite::Outcome::CancelledInProgress);
        QCOMPARE(w.bench.starts(6).last(), 20);
        QVERIFY(!w.bench.controller.lastClosingWrite().has_value());
        QVERIFY(!w.dialog()->isVisible());
        QVERIFY(w.widget.isEnabled());
    }

    // After Cancel in a failure box the dialog stays at the reached percentage
    // until the user closes it; the window is usable again.
    void failureBoxLeavesTheDialogOpen()
    {
        Window w(0, options(0, false));
        QVERIFY(w.bench.opened);
        // The controller stays silent on the function-6 request at 30, so 29 is the last parameter
        // that went through. The label is expected to show progressAfter(29) for the AMF module
        // type.
        w.bench.controller.setFaults(sim::Faults().silence(6, 30));
        QSignalSpy finished(w.actions.get(), &ConfigManagerActions::writeFinished);
        w.actions->writeToController();
        QCOMPARE(finished[0][0].value<ConfigWrite::Outcome>(), ConfigWrite::Outcome::CancelledInFailureBox);
        QVERIFY(w.widget.isEnabled());
        QVERIFY(w.dialog()->isVisible());
        const int reached = ConfigWrite::progressAfter(29, ModuleType::amf());
        QCOMPARE(child<QLabel>(w.dialog(), "Label1")->text(), QString("%1%").arg(reached));
        // Here only the user's click closes the dialog; the write itself ended earlier, in the
        // failure box.
        QTest::mouseClick(w.dialog()->cancelButton(), Qt::LeftButton);
        QVERIFY(!w.dialog()->isVisible());
    }

    // A refused write re-enables nothing it never disabled and shows no dialog.
    void refusedWriteShowsNoDialog()
    {
        // Program model 1 on a model-1 controller without auto start. With module type 0 selected,
        // the write is refused with one message, no dialog appears and the window never loses its
        // enabled state.
        Window w(1, options(1, false));
        QVERIFY(w.bench.opened);
        w.bench.model().selectModuleType(0); // the controller is an AMF module
        w.actions->writeToController();
        QCOMPARE(w.bench.messageIds(), QStringList{"write-module-type-mismatch"});
        QVERIFY(!w.dialog()->isVisible());
        QVERIFY(w.widget.isEnabled());
    }

    void readSetsTheFileLabel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("programModel");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << kEnglish << 1 << "Module current config";
        QTest::newRow("Chinese") << kChinese << 1 << "模块当前配置";
        QTest::newRow("other model") << kEnglish << 0 << "Default";
    }
    void readSetsTheFileLabel()
    {
        QFETCH(QString, language);
        QFETCH(int, programModel);
        QFETCH(QString, label);
        QVERIFY(applyInterfaceLanguage(language));
        // The program model varies per row while the simulator is always model 1 with auto start.
        // With program model 0, the label keeps its initial "Default"; with model 1, a read sets
        // the translated "Module current config" label. Either way the link is closed afterwards.
        Window w(programModel, options(1, true));
        QVERIFY(w.bench.opened);
        w.actions->readFromController();
        QCOMPARE(w.label->text(), label);
        QVERIFY(!w.bench.link.isOpen());
    }

    void saveAndLoad()
    {
        Window w(0);
        // 301 is a distinctive value, so the snapshot taken after the save can show that the load
        // restores it.
        w.bench.model().setValue(ctl::Gens_OV_HScroll, 301);
        const QString path = m_dir.filePath("site.Qdx");
        w.files.saveName = path;
        QSignalSpy saved(w.actions.get(), &ConfigManagerActions::saveFinished);
        w.actions->saveToDisk();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(w.commits, 1);
        QCOMPARE(w.label->text(), QString("site.Qdx"));
        const QStringList shown = snapshot(w.bench.model());

        // The change since the save is unsaved: the load asks, and Discard lets
        // the file in.
        w.bench.model().setValue(ctl::Gens_OV_HScroll, 250);
        // The label is reset to "Default" so that the load's change back to "site.Qdx" can be
        // seen.
        w.label->setText("Default");
        w.files.openName = path;
        // Queued answer for the unsaved-edits question raised by the 250 edit; Discard lets the
        // file replace the editor.
        w.bench.presenter.answers = {MsgAnswer::Discard};
        w.actions->loadFromDisk();
        QCOMPARE(w.label->text(), QString("site.Qdx"));
        QCOMPARE(snapshot(w.bench.model()), shown);
        QCOMPARE(w.bench.presenter.shown.size(), 1);
        QCOMPARE(w.bench.presenter.shown[0].id, QString("unsaved-edits-load"));
        w.bench.presenter.shown.clear();

        // A cancelled dialog does nothing.
        w.files.openName.clear();
        w.label->setText("x");
        w.actions->loadFromDisk();
        QCOMPARE(w.label->text(), QString("x"));
    }

    // A file of the other model: the header message, the label and editor as they were.
    void otherModelsFileIsRefused()
    {
        // The file is saved by a model-0 window and loaded by a model-1 window. The refusal text
        // is compared exactly, trailing spaces included, and both the label and the editor must be
        // as before.
        Window k(0);
        const QString path = m_dir.filePath("k.Qdx");
        k.files.saveName = path;
        k.actions->saveToDisk();

        Window ue(1);
        const QStringList before = snapshot(ue.bench.model());
        ue.files.openName = path;
        ue.actions->loadFromDisk();
        QCOMPARE(ue.bench.messageIds(), QStringList{"load-wrong-header"});
        QCOMPARE(ue.bench.presenter.shown[0].text, QString("Load in the mistake doCument!      "));
        QCOMPARE(ue.label->text(), QString("Default"));
        QCOMPARE(snapshot(ue.bench.model()), before);
    }

    // Open and save are one dialog: each proposes the name chosen last.
    void fileDialogRemembersTheLastName()
    {
        // Save and open share one QFileDialog. Because the dialog runs modally, each answer is
        // queued with singleShot(0), which fires inside the dialog's own event loop. QTRY_VERIFY
        // waits until the dialog is actually showing before selecting or reading files.
        ConfigFileDialog files;
        QFileDialog *dialog = files.dialog();
        QCOMPARE(dialog->nameFilters(), QStringList{"Config Files (*.Qdx)"});
        const QString typed = m_dir.filePath("pump");
        QTimer::singleShot(0, dialog, [&] {
            QTRY_VERIFY(dialog->isVisible());
            dialog->selectFile(typed);
            static_cast<QDialog *>(dialog)->accept();
        });
        const QString saved = files.saveFileName();
        // The typed name "pump" has no extension, so the saved name gets ".Qdx" appended.
        QCOMPARE(saved, typed + ".Qdx"); // the extension is added
        QStringList proposed;
        QTimer::singleShot(0, dialog, [&] {
            QTRY_VERIFY(dialog->isVisible());
            // The open dialog's proposal is read before rejecting it. It must equal the saved
            // name, while the rejected open returns an empty string and leaves the dialog in
            // AcceptOpen mode.
            proposed = dialog->selectedFiles();
            dialog->reject();
        });
        QCOMPARE(files.openFileName(), QString());
        QCOMPARE(proposed, QStringList{saved});
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    }
};

QTEST_MAIN(TstTransfer)
#include "tst_transfer.moc"
