// Every window of the tool in each interface language: walks the texts of every
// widget a window holds (found through the object tree, so a page added later
// is walked too) and fails on English left in the Chinese interface and on
// Chinese in the English one. Also every message box the tool can show, and the
// translation files themselves.
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/i18n/language.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/message_samples.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/shown_texts.h"
#include "tests/support/sim_fixture.h"
#include "ui/curves/op_curve.h"
#include "ui/curves/tem_fuel_curve.h"
#include "ui/editor/edit_config_page.h"
#include "ui/login/frm_access.h"
#include "ui/main/frm_main.h"
#include "ui/messages/message_box.h"
#include "ui/password/frm_password.h"
#include "ui/setup/setup_page.h"
#include "ui/supervision/supervision_page.h"
#include "ui/transfer/deliver_dialog.h"
#include "ui/transfer/reminder.h"
#include "ui/widgets/interface_fonts.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace qdx;
using qdx::test::ShownText;

namespace {

// The texts of `window` that break the language's rule: in Chinese any
// English word or a Chinese text in a face without Chinese glyphs, in English
// any Chinese character.
QStringList wrongTexts(QWidget *window, const QString &language)
{
    QStringList wrong;
    for (const ShownText &s : test::shownTexts(window)) {
        if (isChinese(language)) {
            const QStringList words = test::englishWords(s.text);
            if (!words.isEmpty())
                wrong << test::describe(s) + QStringLiteral(" (") + words.join(QLatin1Char(' '))
                             + QLatin1Char(')');
            else if (test::hasChinese(s.text) && s.widget && !test::drawsChinese(s.widget))
                wrong << test::describe(s) + QStringLiteral(" (drawn in %1, which has no Chinese glyphs; "
                                                                "scripts/install-deps installs one)")
                                                 .arg(QFontInfo(s.widget->font()).family());
        } else if (test::hasChinese(s.text)) {
            wrong << test::describe(s);
        }
    }
    return wrong;
}

// Collects what breaks the rule in every window it is shown, once per text.
struct Findings
{
    QString language;
    QStringList wrong;

    void walk(QWidget *window)
    {
        // What the user sees: font and layout changes have been delivered.
        QCoreApplication::processEvents();
        if (qEnvironmentVariableIsSet("DUMPTEXTS"))
            for (const ShownText &s : test::shownTexts(window))
                printf("%s\n", qPrintable(test::describe(s).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
        for (const QString &w : wrongTexts(window, language))
            if (!wrong.contains(w))
                wrong << w;
    }
    // Every top-level window there is, the main window's pages, the dialogs
    // and any window a page keeps for later.
    void walkAll()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            walk(w);
    }
    // A message as the window asked for it.
    void message(Message m)
    {
        // The wrong-password box is titled "Error" in both languages.
        if (m.id == QStringLiteral("password-error") && m.title == QStringLiteral("Error"))
            m.title.clear();
        std::unique_ptr<QMessageBox> box = MessageBoxPresenter::build(m, nullptr);
        walk(box.get());
    }
    void verify() const
    {
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QStringLiteral("texts that do not belong in the %1 interface:\n  %2")
                                 .arg(language, wrong.join(QStringLiteral("\n  ")))));
    }
};

// A main window on a simulated controller at COM1, at an access level and model.
struct Window
{
    QTemporaryDir dir;
    AccessStore store{dir.path()};
    AppState state;
    test::ScriptedPresenter presenter;
    test::SimFixture sim;
    std::unique_ptr<FrmMain> w;

    Window(const QString &language, int level, int model)
        : sim(simOptions(model))
    {
        state.AccessLevel = qint16(level);
        state.InterfaceLanguage = language;
        state.ModuleModel = quint8(model);
        qputenv("QDXTOOL_PORTS", "COM1=" + sim.devicePath().toLocal8Bit() + ";COM2=/nonexistent/qdx");
    }

    static sim::Options simOptions(int model)
    {
        sim::Options o;
        o.model = model;
        return o;
    }

    FrmMain &start()
    {
        w = std::make_unique<FrmMain>(state, store, &presenter);
        w->setupPage()->timeoutBox()->setText(QStringLiteral("1"));
        w->startUp();
        return *w;
    }

    bool nextPoll()
    {
        bool polled = false;
        const auto c = QObject::connect(w->pollingCycle(), &PollingCycle::polled, w.get(),
                                        [&](const PollingCycle::Tick &t) { polled = t.liveOk && t.bitsOk; });
        const bool ok = QTest::qWaitFor([&] { return polled; }, 5000);
        QObject::disconnect(c);
        return ok;
    }
};

// Every tab of every tab widget below `root`, one after the other, so each page
// and sub-page has been entered once.
void visitEveryTab(QWidget *root, const std::function<void()> &onEach)
{
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            onEach();
        }
    }
}

QStringList translationFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(QDX_SOURCE_DIR "/app/translations"), {QStringLiteral("*.ts")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestInterfaceLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void mainWindow_data();
    void mainWindow();
    void dialogs_data();
    void dialogs();
    void messages_data();
    void messages();
    void everyMessageHasASample();
    void translationFilesComplete_data();
    void translationFilesComplete();
};

void TestInterfaceLanguage::cleanup()
{
    applyInterfaceLanguage(kEnglish);
    InterfaceFonts::applyToApplication(kEnglish);
}

void TestInterfaceLanguage::mainWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("model");
    for (const QString &language : {kChinese, kEnglish}) {
        const QByteArray l = language.toLatin1();
        QTest::newRow(l + " superuser U/E") << language << 5 << 1;
        QTest::newRow(l + " engineer K") << language << 3 << 0;
        QTest::newRow(l + " operator U/E") << language << 1 << 1;
    }
}

void TestInterfaceLanguage::mainWindow()
{
    QFETCH(QString, language);
    QFETCH(int, level);
    QFETCH(int, model);
    Findings findings{language, {}};
    {
        // The login as it stands when the language has been chosen.
        AppState state;
        QTemporaryDir dir;
        AccessStore store(dir.path());
        test::ScriptedPresenter presenter;
        FrmAccess login(state, store, &presenter);
        login.findChild<QRadioButton *>(QStringLiteral("Language_Option(%1)").arg(isChinese(language) ? 1 : 0))
            ->click();
        findings.walk(&login);
    }

    Window window(language, level, model);
    // Every warning, shutdown and state the controller can report, so that the
    // lists and lamps show their texts.
    for (int bit = 0; bit < 80; ++bit)
        window.sim.controller().setStatusBit(bit, true);
    FrmMain &w = window.start();
    findings.walk(&w);
    visitEveryTab(&w, [&] {
        if (w.isSupervisionView())
            window.nextPoll();
        findings.walkAll();
    });
    for (const Message &m : std::as_const(window.presenter.shown))
        findings.message(m);
    findings.verify();
}

void TestInterfaceLanguage::dialogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << kChinese;
    QTest::newRow("English") << kEnglish;
}

void TestInterfaceLanguage::dialogs()
{
    QFETCH(QString, language);
    Findings findings{language, {}};
    Window window(language, 5, 1);
    FrmMain &w = window.start();

    {
        FrmPassword password(&window.presenter, &w);
        findings.walk(&password);
        // The password fields are set in a Chinese face in either language.
        for (const char *field : {"txtPassword", "txtPassword_Re"})
            QVERIFY2(test::drawsChinese(password.findChild<QLineEdit *>(QLatin1String(field))), field);
    }
    {
        DeliverDialog progress(window.state, &w);
        progress.start();
        progress.setProgress(42);
        findings.walk(&progress);
        progress.hide();
    }
    {
        Reminder reminder(&w);
        QObject::connect(&reminder, &Reminder::shown, &reminder, [&] { findings.walk(&reminder); });
        // So is the hint's text.
        QVERIFY(test::drawsChinese(reminder.findChild<QLabel *>(QStringLiteral("Label110"))));
        reminder.showAndWait();
    }
    const QList<std::function<CurveWindow *()>> curves = {
        [&] { return OPCurve::open(*w.editor(), &w); },
        [&] { return TemFuelCurve::open(*w.editor(), window.state, TemFuelCurve::kTemperature, &w); },
        [&] { return TemFuelCurve::open(*w.editor(), window.state, TemFuelCurve::kFuelLevel, &w); },
    };
    for (const auto &open : curves) {
        QPointer<CurveWindow> curve = open();
        findings.walk(curve);
        curve->reject();
        QTRY_VERIFY(curve.isNull());
    }
    findings.verify();
}

void TestInterfaceLanguage::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << kChinese;
    QTest::newRow("English") << kEnglish;
}

void TestInterfaceLanguage::messages()
{
    QFETCH(QString, language);
    applyInterfaceLanguage(language);
    InterfaceFonts::applyToApplication(language);
    Findings findings{language, {}};
    for (const test::MessageSample &sample : test::messageSamples()) {
        // The box as the tool shows it: title, text and standard buttons.
        findings.message(sample.message);
    }
    findings.verify();
}

void TestInterfaceLanguage::everyMessageHasASample()
{
    // Each function that builds a message box is declared as
    // "static Message name(...)" in a core/*/*_messages.h header; the samples
    // must show each of them, so a new message is walked in both languages.
    QStringList sampled;
    for (const test::MessageSample &s : test::messageSamples())
        sampled << s.function;
    static const QRegularExpression declaration(QStringLiteral("static\\s+Message\\s+(\\w+)\\s*\\("));
    QStringList missing;
    QDirIterator it(QStringLiteral(QDX_SOURCE_DIR "/core"), {QStringLiteral("*_messages.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int headers = 0;
    while (it.hasNext()) {
        QFile header(it.next());
        QVERIFY2(header.open(QIODevice::ReadOnly), qPrintable(header.fileName()));
        ++headers;
        const QString className = QFileInfo(header.fileName()).completeBaseName();
        for (auto m = declaration.globalMatch(QString::fromUtf8(header.readAll())); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (!sampled.contains(name))
                missing << className + QStringLiteral(": ") + name;
        }
    }
    QVERIFY(headers > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("messages without a sample in tests/support/"
                                                          "message_samples.cpp: ")
                                           + missing.join(QStringLiteral(", "))));
}

void TestInterfaceLanguage::translationFilesComplete_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : translationFiles())
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
}

void TestInterfaceLanguage::translationFilesComplete()
{
    QFETCH(QString, file);
    QFile ts(file);
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QStringList open;
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!type.isEmpty() || text.isEmpty())
                open << QStringLiteral("%1: \"%2\" (%3)").arg(context, source,
                                                               type.isEmpty() ? QStringLiteral("empty") : type);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY2(open.isEmpty(), qPrintable(QStringLiteral("entries left open:\n  ") + open.join(QStringLiteral("\n  "))));
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interface_language.moc"
