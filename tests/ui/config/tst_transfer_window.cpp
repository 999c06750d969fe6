// The configuration manager's four buttons in the main window, against the
// simulated controller, in both interface languages.
#include "core/config/module_identity.h"
#include "core/editor/editor_model.h"
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "tests/support/control_guard.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/scripted_files.h"
#include "tests/support/widget_lookup.h"
#include "ui/config/config_file_dialog.h"
#include "ui/config/config_manager_actions.h"
#include "ui/config/config_manager_page.h"
#include "ui/config/deliver_dialog.h"
#include "ui/config/reminder.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;

namespace {

// A main window at level 3 on a simulated U/E auto start module whose engine
// stands still, with the Setup page's own response time-out, started on the
// configuration manager with scripted file names.
struct Window : test::SimWindow
{
    // Simulator model 1 with auto start, in the given language, with no explicit time-out. The
    // engine is stopped before start(), then the window's own actions are taken from w. File names
    // are scripted, and the page shown is the configuration manager.
    explicit Window(const QString &language)
        : SimWindow({.model = 1, .autoStart = true}, {.language = language, .timeoutSeconds = std::nullopt})
    {
        controller().setEngineRunning(false);
        start();
        actions = w->configManagerActions();
        // A 100 ms closing pause for the actions in these window tests.
        actions->setClosingPauseMs(100);
        actions->setFileNameProvider(&files);
        showPage(FrmMain::ConfigPage);
    }

    ConfigManagerPage *page() const { return w->configManagerPage(); }
    // "Load from disk" of a file of the K program, which this U/E window refuses.
    void loadKFile(const QString &path)
    {
        // Overwrites the file at path with just this text, points openName at it and clicks Load.
        // The caller checks how the U/E window refuses it.
        QFile k(path);
        QVERIFY(k.open(QIODevice::WriteOnly));
        k.write("QDX7200K00");
        k.close();
        files.openName = path;
        QTest::mouseClick(page()->loadButton(), Qt::LeftButton);
    }
    // Looks the label up by name on each call, so it always returns the current text.
    QString fileLabel() const { return test::child<QLabel>(page(), "FileLoad_Label")->text(); }
    QScrollBar *slider(const QString &name) const { return get<QScrollBar>(name); }

    test::ScriptedFiles files;
    // Null until the constructor fetches the window's actions.
    ConfigManagerActions *actions = nullptr;
};

} // namespace

class TstTransferWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Before each test, unknown controls are set to fail the test; after each test, English is
    // restored so a Chinese row does not leak into the next one.
    void init() { test::failOnUnknownControls(); }
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    // Exactly one ConfigManagerActions exists, and it is a child of the main window, so the page's
    // buttons and these tests drive the same object.
    void theWindowHasOneSetOfActions()
    {
        Window win(kEnglish);
        QVERIFY(win.actions);
        QCOMPARE(win.actions->parent(), win.w.get());
        QCOMPARE(win.w->findChildren<ConfigManagerActions *>().size(), 1);
    }

    void readAndWriteWithTheButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("completeText");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dialogCaption");
        QTest::newRow("English") << kEnglish << "Read the config successfully!" << "Module current config"
                                 << "File transfer progress";
        QTest::newRow("Chinese") << kChinese << "     读配置完成！     \r\n" << "模块当前配置" << "文件传送进程";
    }
    void readAndWriteWithTheButtons()
    {
        QFETCH(QString, language);
        QFETCH(QString, completeText);
        QFETCH(QString, label);
        QFETCH(QString, dialogCaption);
        Window win(language);
        QVERIFY(win.sim.isOpen());
        // Parameter 23 set to 301 on the controller shows up on the Gens_OV_HScroll slider after
        // the read, and the write later carries the slider's 299 back to parameter 23.
        win.controller().setParameter(23, 301);

        QTest::mouseClick(win.page()->readButton(), Qt::LeftButton);
        // The read shows exactly one message. Its per-language text is compared exactly, including
        // the Chinese row's spaces and \r\n.
        QCOMPARE(win.presenter.shown.size(), 1);
        QCOMPARE(win.presenter.shown[0].text, completeText);
        QCOMPARE(win.fileLabel(), label);
        QCOMPARE(win.slider(ctl::Gens_OV_HScroll)->value(), 301);
        QCOMPARE(win.w->moduleIdentity()->type(), ModuleType::autoStart());
        QVERIFY(!win.w->link()->isOpen());

        // The editor's change goes to the controller.
        win.slider(ctl::Gens_OV_HScroll)->setValue(299);
        bool disabledWhileWriting = false;
        QString caption;
        connect(&win.controller(), &sim::Controller::requestHandled, this, [&](const sim::LoggedRequest &r) {
            // At the request for parameter 23, the handler records whether the main window is
            // disabled and which caption the transfer dialog has at that moment.
            if (r.function == 6 && r.start == 23) {
                disabledWhileWriting = !win.w->isEnabled();
                caption = win.actions->deliverDialog()->windowTitle();
            }
        });
        QSignalSpy hint(win.actions->reminder(), &Reminder::shown);
        QTest::mouseClick(win.page()->writeButton(), Qt::LeftButton);
        QVERIFY(disabledWhileWriting);
        QCOMPARE(caption, dialogCaption);
        QCOMPARE(hint.count(), 1);
        QVERIFY(win.w->isEnabled());
        QCOMPARE(win.controller().parameter(23), quint16(299));
        QCOMPARE(win.controller().lastClosingWrite(), std::optional<quint16>(1));
        // Still one message: the write adds none to the presenter, and its completion is signalled
        // through the Reminder spied on above.
        QCOMPARE(win.presenter.shown.size(), 1);
    }

    // Writes to slave 0 meant for a module other than 1: the window asks first,
    // saying that every controller on the line takes them; with writes to the
    // module address it does not ask.
    void writeToAnotherModuleAsksFirst()
    {
        Window win(kEnglish);
        QVERIFY(win.sim.isOpen());
        // The controller and the window's module address both become 2, so the read succeeds
        // against module 2.
        win.controller().setAddress(2);
        win.w->moduleAddress()->setValue(2);
        win.presenter.answers = {MsgAnswer::Discard}; // the new address counts as an edit
        QTest::mouseClick(win.page()->readButton(), Qt::LeftButton);
        QCOMPARE(win.presenter.shownIds().last(), QStringLiteral("read-complete"));
        win.presenter.shown.clear();
        // Clearing the log lets the next check prove that the cancelled confirmation sent no
        // request at all.
        win.controller().clearLog();
        win.presenter.answers = {MsgAnswer::Cancel};
        QTest::mouseClick(win.page()->writeButton(), Qt::LeftButton);
        QCOMPARE(win.presenter.shownIds(), QStringList{"confirm-broadcast-write"});
        QCOMPARE(win.presenter.shown[0].text,
                 QStringLiteral("Write the configuration? Note: the writes on COM1 go to slave 0: every controller on "
                                "the line takes them, not only module 2 (writes = module sends them to module 2 "
                                "alone)."));
        QVERIFY(win.controller().requestLog().isEmpty());
        // Declining the confirmation is still recorded as an outcome, beginning with "Write not
        // started at ".
        QVERIFY(win.actions->lastOutcome().startsWith("Write not started at "));

        LineWrites toModule;
        toModule.target = LineWrites::Target::Module;
        // With writes aimed at the module itself, no confirmation appears. Every request logged
        // since the clear is addressed to 2.
        win.w->link()->setLineWrites(toModule);
        win.presenter.shown.clear();
        QTest::mouseClick(win.page()->writeButton(), Qt::LeftButton);
        QVERIFY(win.presenter.shown.isEmpty());
        QCOMPARE(win.controller().lastClosingWrite(), std::optional<quint16>(1));
        for (const sim::LoggedRequest &r : win.controller().requestLog())
            QVERIFY(r.address == 2);
    }

    // After a read or a load, one message names the values the editor did not
    // take: the user knows which controls do not show them.
    void valuesNotTakenAreNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fromController");
        QTest::addColumn<QString>("fromFile");
        QTest::newRow("English") << kEnglish << "These values of the controller were not taken"
                                 << "These values of the file were not taken";
        QTest::newRow("Chinese") << kChinese << QString::fromUtf8("控制器的以下数值未被接受")
                                 << QString::fromUtf8("文件的以下数值未被接受");
    }
    void valuesNotTakenAreNamed()
    {
        QFETCH(QString, language);
        QFETCH(QString, fromController);
        QFETCH(QString, fromFile);
        Window win(language);
        QVERIFY(win.sim.isOpen());
        // 40000 is a value the editor does not take, so it must be named. Parameter 21's 0 is
        // shown as 4 by design and must not be named.
        win.controller().setParameter(52, 40000);
        win.controller().setParameter(21, 0); // shown as 4 by design: not named

        QTest::mouseClick(win.page()->readButton(), Qt::LeftButton);
        // The read shows two messages: the completion first, then values-not-taken.
        QCOMPARE(win.presenter.shown.size(), 2);
        QCOMPARE(win.presenter.shown[1].id, QString("values-not-taken"));
        QVERIFY2(win.presenter.shown[1].text.startsWith(fromController), qPrintable(win.presenter.shown[1].text));
        // Value 40000 must follow either a full-width colon or ": ". Exactly one newline means a
        // heading plus one value line, so only 40000 is listed.
        QVERIFY(win.presenter.shown[1].text.contains(QRegularExpression("[:：]40000|: 40000")));
        QCOMPARE(win.presenter.shown[1].text.count('\n'), 1);

        // A file the editor takes whole says nothing more.
        QTemporaryDir files;
        win.files.saveName = files.filePath("taken.Qdx");
        QTest::mouseClick(win.page()->saveButton(), Qt::LeftButton);
        win.files.openName = win.files.saveName;
        win.presenter.shown.clear();
        QTest::mouseClick(win.page()->loadButton(), Qt::LeftButton);
        QVERIFY(win.presenter.shown.isEmpty());

        QFile f(win.files.saveName);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        // Overwrites five characters at offset 10 + 5 * 70 = 360 with "00003". Since the length is
        // unchanged, writing from position 0 rewrites the file without truncating it. The next
        // load must then name the value 3 under the file's heading.
        text.replace(10 + 5 * 70, 5, "00003");
        QVERIFY(f.seek(0) && f.write(text) == text.size());
        f.close();
        QTest::mouseClick(win.page()->loadButton(), Qt::LeftButton);
        QCOMPARE(win.presenter.shown.size(), 1);
        QVERIFY2(win.presenter.shown[0].text.startsWith(fromFile), qPrintable(win.presenter.shown[0].text));
        QVERIFY(win.presenter.shown[0].text.contains(QRegularExpression("(：|: )3($|\\n)")));
        QCOMPARE(win.fileLabel(), QString("taken.Qdx"));
    }

    void saveAndLoadWithTheButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("English") << kEnglish << "Load in the mistake doCument!      ";
        QTest::newRow("Chinese") << kChinese << "载入错误的文件！        ";
    }
    void saveAndLoadWithTheButtons()
    {
        QFETCH(QString, language);
        QFETCH(QString, refusal);
        Window win(language);
        QTemporaryDir files;
        // 288 is saved, 250 is the unsaved edit, and Discard lets the load bring back 288.
        win.slider(ctl::Gens_OV_HScroll)->setValue(288);
        win.files.saveName = files.filePath("pump house.Qdx");
        QTest::mouseClick(win.page()->saveButton(), Qt::LeftButton);
        QCOMPARE(win.fileLabel(), QString("pump house.Qdx"));

        win.slider(ctl::Gens_OV_HScroll)->setValue(250);
        win.files.openName = win.files.saveName;
        win.presenter.answers = {MsgAnswer::Discard};
        QTest::mouseClick(win.page()->loadButton(), Qt::LeftButton);
        QCOMPARE(win.slider(ctl::Gens_OV_HScroll)->value(), 288);
        QCOMPARE(win.presenter.shownIds(), QStringList{"unsaved-edits-load"});
        win.presenter.shown.clear();

        // A K program's file: refused, the label as it was.
        win.loadKFile(files.filePath("k.Qdx"));
        QCOMPARE(win.presenter.shown.size(), 1);
        QCOMPARE(win.presenter.shown[0].text, refusal);
        QCOMPARE(win.fileLabel(), QString("pump house.Qdx"));
        QCOMPARE(win.slider(ctl::Gens_OV_HScroll)->value(), 288);
    }

    // Changes kept nowhere are marked beside the file and in the title bar; a
    // load, a read and the exit ask first (Save, Discard, Cancel), and the exit
    // question stands as before once nothing is unsaved.
    void unsavedEditsAreMarkedAndAskedFor_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("labels"); // default, default changed, file changed
        QTest::addColumn<QString>("question");
        QTest::newRow("English") << kEnglish
                                 << QStringList{"Default", "Default (changed)", "kept.Qdx (changed)"}
                                 << "The settings in the editor have changed since they were last loaded, read or "
                                    "saved.\nSave them before loading a file?";
        QTest::newRow("Chinese") << kChinese << QStringList{"默认", "默认（已修改）", "kept.Qdx（已修改）"}
                                 << "编辑器中的设置自上次载入、读取或保存后已被修改。\n载入文件前保存吗？";
    }
    void unsavedEditsAreMarkedAndAskedFor()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, labels);
        QFETCH(QString, question);
        Window win(language);
        QVERIFY(win.sim.isOpen());
        QTemporaryDir files;
        // The title is captured before any edit; an unsaved edit adds "*" to it. QTRY_COMPARE
        // waits because the label and the title need not update at the same moment as setValue.
        const QString title = win.w->windowTitle();
        QCOMPARE(win.fileLabel(), labels[0]);

        win.slider(ctl::Gens_OV_HScroll)->setValue(288);
        QTRY_COMPARE(win.fileLabel(), labels[1]);
        QCOMPARE(win.w->windowTitle(), title + "*");

        // Cancel: nothing is loaded, no file is even asked for.
        win.files.openName = files.filePath("nowhere.Qdx");
        win.presenter.answers = {MsgAnswer::Cancel};
        QTest::mouseClick(win.page()->loadButton(), Qt::LeftButton);
        QCOMPARE(win.presenter.shownIds(), QStringList{"unsaved-edits-load"});
        QCOMPARE(win.presenter.shown[0].text, question);
        QCOMPARE(win.presenter.shown[0].buttons, MsgButtons::SaveDiscardCancel);
        QCOMPARE(win.slider(ctl::Gens_OV_HScroll)->value(), 288);

        // Save: the changes go to a file first, then the load goes on.
        win.presenter.shown.clear();
        // Save writes the edits to kept.Qdx first. The load then reads that same file, so the
        // slider still shows 288, the label becomes kept.Qdx and the "*" leaves the title.
        win.files.saveName = files.filePath("kept.Qdx");
        win.files.openName = win.files.saveName;
        win.presenter.answers = {MsgAnswer::Save};
        QTest::mouseClick(win.page()->loadButton(), Qt::LeftButton);
        QCOMPARE(win.presenter.shownIds(), QStringList{"unsaved-edits-load"});
        QVERIFY(QFile::exists(win.files.saveName));
        QCOMPARE(win.slider(ctl::Gens_OV_HScroll)->value(), 288);
        QCOMPARE(win.fileLabel(), QStringLiteral("kept.Qdx"));
        QTRY_COMPARE(win.w->windowTitle(), title);

        // Moving a value and back is no change.
        win.slider(ctl::Gens_OV_HScroll)->setValue(250);
        QTRY_COMPARE(win.fileLabel(), labels[2]);
        win.slider(ctl::Gens_OV_HScroll)->setValue(288);
        QTRY_COMPARE(win.fileLabel(), QStringLiteral("kept.Qdx"));

        // A read asks too; Discard lets the controller's configuration in.
        win.slider(ctl::Gens_OV_HScroll)->setValue(250);
        win.presenter.shown.clear();
        win.presenter.answers = {MsgAnswer::Discard};
        QTest::mouseClick(win.page()->readButton(), Qt::LeftButton);
        QCOMPARE(win.presenter.shownIds(), (QStringList{"unsaved-edits-read", "read-complete"}));
        QCOMPARE(win.slider(ctl::Gens_OV_HScroll)->value(), int(win.controller().parameter(23)));
        QTRY_COMPARE(win.w->windowTitle(), title);

        // The exit: Cancel keeps the window, Discard closes it without the
        // exit question.
        win.slider(ctl::Gens_OV_HScroll)->setValue(250);
        QTRY_COMPARE(win.w->windowTitle(), title + "*");
        win.presenter.shown.clear();
        // close() returns false while the answer is Cancel. With Discard, it returns true and
        // emits exitConfirmed once. Only two unsaved-edits-exit questions appear in total, with no
        // separate exit question.
        win.presenter.answers = {MsgAnswer::Cancel};
        QVERIFY(!win.w->close());
        QCOMPARE(win.presenter.shownIds(), QStringList{"unsaved-edits-exit"});
        win.presenter.answers = {MsgAnswer::Discard};
        QSignalSpy exited(win.w.get(), &FrmMain::exitConfirmed);
        QVERIFY(win.w->close());
        QCOMPARE(exited.count(), 1);
        QCOMPARE(win.presenter.shownIds(), (QStringList{"unsaved-edits-exit", "unsaved-edits-exit"}));
    }

    // The outcome of the last read, write, load and save stays in the status bar
    // with its time, beside the messages that come and go.
    void lastOutcomeStaysInTheStatusBar_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("outcomes"); // read, write, save, load, refused load
        QTest::newRow("English") << kEnglish
                                 << QStringList{"Read from the controller at %1", "Written to the controller at %1",
                                                "Saved site.Qdx at %1", "Loaded site.Qdx at %1",
                                                "Loading k.Qdx failed at %1: it is a configuration of the QDX7200K, "
                                                "and this login is for the QDX7200U/E; the editor is unchanged"};
        QTest::newRow("Chinese") << kChinese
                                 << QStringList{"%1 已从控制器读取", "%1 已写入控制器", "%1 已保存 site.Qdx",
                                                "%1 已载入 site.Qdx",
                                                "%1 载入 k.Qdx 失败：这是 QDX7200K 的配置，本次登录选的是 QDX7200U/E；编辑器未改变"};
    }
    void lastOutcomeStaysInTheStatusBar()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, outcomes);
        Window win(language);
        QVERIFY(win.sim.isOpen());
        QTemporaryDir files;
        // The outcome label is found by name on the main window and is empty before any transfer.
        auto *label = test::child<QLabel>(win.w.get(), "TransferOutcome_Label");
        QVERIFY(label->text().isEmpty());
        // Turns a pattern into an anchored regex: it splits on %1, escapes each piece and joins
        // the pieces with \d\d:\d\d:\d\d. For example, "Saved site.Qdx at %1" becomes ^Saved
        // site\.Qdx at \d\d:\d\d:\d\d$. It also requires lastOutcome() to equal the label's text.
        const auto expect = [&](const QString &pattern) {
            const QString time = QStringLiteral("\\d\\d:\\d\\d:\\d\\d");
            QStringList parts = pattern.split(QStringLiteral("%1"));
            for (QString &part : parts)
                part = QRegularExpression::escape(part);
            const QRegularExpression re("^" + parts.join(time) + "$");
            QVERIFY2(re.match(label->text()).hasMatch(), qPrintable(label->text() + " / " + pattern));
            QCOMPARE(win.actions->lastOutcome(), label->text());
        };

        QTest::mouseClick(win.page()->readButton(), Qt::LeftButton);
        expect(outcomes[0]);
        QTest::mouseClick(win.page()->writeButton(), Qt::LeftButton);
        expect(outcomes[1]);
        // A passing message does not take its place.
        win.w->statusBar()->showMessage(QStringLiteral("COM1 opened"));
        expect(outcomes[1]);
        win.files.saveName = files.filePath("site.Qdx");
        QTest::mouseClick(win.page()->saveButton(), Qt::LeftButton);
        expect(outcomes[2]);
        win.files.openName = win.files.saveName;
        QTest::mouseClick(win.page()->loadButton(), Qt::LeftButton);
        expect(outcomes[3]);
        // A refused load is an outcome too: the label names the file and explains the refusal.
        win.loadKFile(files.filePath("k.Qdx"));
        expect(outcomes[4]);
    }
};

QTEST_MAIN(TstTransferWindow)
#include "tst_transfer_window.moc"
