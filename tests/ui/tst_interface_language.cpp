// Every window of the tool in each interface language: walks the texts of every
// widget a window holds (found through the object tree, so a page added later
// is walked too) and fails on English left in the Chinese interface and on
// Chinese in the English one. Also every message box the tool can show, and the
// translation files themselves.
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/files/plain_file.h"
#include "core/i18n/language.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/message_samples.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/shown_texts.h"
#include "ui/access/frm_access.h"
#include "ui/access/frm_password.h"
#include "ui/config/deliver_dialog.h"
#include "ui/config/reminder.h"
#include "ui/curves/op_curve.h"
#include "ui/curves/tem_fuel_curve.h"
#include "ui/editor/edit_config_page.h"
#include "ui/main/frm_main.h"
#include "ui/messages/message_box.h"
#include "ui/setup/setup_page.h"
#include "ui/supervision/supervision_page.h"
#include "ui/tools/alarm_history_window.h"
#include "ui/tools/supervision_tools.h"
#include "ui/tools/traffic_window.h"
#include "ui/widgets/interface_fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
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
struct Window : test::SimWindow
{
    Window(const QString &language, int level, int model)
        : SimWindow({.model = model}, {.level = level, .language = language})
    {}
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

// One text of the main window's set: where it is shown and its two texts.
enum class Shown { Caption, Tab, ToolTip };
struct SetEntry
{
    const char *control; // the control, or "TabWidget(page)" for a tab caption
    Shown shown;
    const char16_t *english;
    const char16_t *chinese;
};

// The main window's texts that carry its structure: page and sub-page titles,
// main buttons, frame titles, state labels, the module and power-on options and
// the curve and address tooltips.
const SetEntry kMainWindowSet[] = {
    {"SSTab1(0)", Shown::Tab, u" Config Manager ", u"配置管理"},
    {"SSTab1(1)", Shown::Tab, u" Edit Config ", u"编辑配置"},
    {"SSTab1(2)", Shown::Tab, u"Remote supervision", u"远程监控"},
    {"SSTab1(3)", Shown::Tab, u"Setup ", u"安装"},
    {"SSTab1(4)", Shown::Tab, u"Adjust", u"校准"},
    {"Label2(23)", Shown::Caption, u"Module type", u"模块类型"},
    {"Label2(132)", Shown::Caption, u"Access level", u"操作级别"},
    {"Label2(133)", Shown::Caption, u"File loaded", u"载入文件"},
    {"Load_Command", Shown::Caption, u"Load from disk", u"载入配置"},
    {"Save_Command", Shown::Caption, u"Save to disk", u"保存配置"},
    {"Read_Command", Shown::Caption, u"Read from controller", u"读取配置"},
    {"Write_Command", Shown::Caption, u"Write to controller", u"写入配置"},
    {"Exit_Command", Shown::Caption, u"Exit program", u"退出"},
    {"FileLoad_Label", Shown::Caption, u"Default", u"默认"},
    {"SSTab2(0)", Shown::Tab, u" Module ", u"  模块  "},
    {"SSTab2(1)", Shown::Tab, u"   Misc   ", u"  杂项  "},
    {"SSTab2(2)", Shown::Tab, u"Inputs/Outputs  ", u"  输入/输出\u3000"},
    {"SSTab2(3)", Shown::Tab, u"  Timers  ", u"  定时器  "},
    {"SSTab2(4)", Shown::Tab, u" Threshold  ", u"  阈值  "},
    {"SSTab2(5)", Shown::Tab, u"Engine  Run", u"  发电机运行  "},
    {"SSTab2(6)", Shown::Tab, u"Maintenance", u"  维护  "},
    {"Frame2(101)", Shown::Caption, u"Module Address", u"模块地址"},
    {"Frame3", Shown::Caption, u"Module Type", u"模块类型"},
    {"Module_Option(0)", Shown::Caption, u"Auto Start Module", u"自起动模块"},
    {"Module_Option(1)", Shown::Caption, u"AMF Module", u"带检测市电模块"},
    {"Frame9", Shown::Caption, u"Module power on ", u"上电模式选择"},
    {"Option1", Shown::Caption, u"Stop mode", u"停机模式"},
    {"Option2", Shown::Caption, u"Manual mode", u"手动模式"},
    {"Option3", Shown::Caption, u"Auto mode", u"自动模式"},
    {"Frame1", Shown::Caption, u"Crank disconnect", u"起动成功条件选择"},
    {"Frame2(39)", Shown::Caption, u"Load current", u"发电机电流"},
    {"Frame2(2)", Shown::Caption, u"Sensing options", u"机组选项"},
    {"Frame2(0)", Shown::Caption, u"Language", u"语言"},
    {"Frame2(3)", Shown::Caption, u"AC options", u"交流选项"},
    {"Frame2(5)", Shown::Caption, u"Starting options", u"起动选项"},
    {"SSTab3(0)", Shown::Tab, u"Analogue inputs", u"  模拟量输入"},
    {"SSTab3(1)", Shown::Tab, u"Digital inputs", u"  开关量输入"},
    {"SSTab3(2)", Shown::Tab, u"Digital outputs", u"  开关量输出"},
    {"Frame2(16)", Shown::Caption, u"Digital inputs", u"开关量输入"},
    {"Frame2(18)", Shown::Caption, u"Relay outputs", u"模块继电器输出"},
    {"SSTab6(0)", Shown::Tab, u"Start Timers", u"  开机定时器"},
    {"SSTab6(1)", Shown::Tab, u"Load/Stopping Timers", u"  带载/停机定时器"},
    {"SSTab4(0)", Shown::Tab, u"Threshold 1", u"  阈值1"},
    {"SSTab4(1)", Shown::Tab, u"Threshold 2", u"  阈值2"},
    {"SSTab9(0)", Shown::Tab, u" Mimic display ", u" 模拟显示屏 "},
    {"SSTab9(1)", Shown::Tab, u" State display", u" 状态显示 "},
    {"Remote_Command(0)", Shown::Caption, u"Start", u"起动"},
    {"Remote_Command(1)", Shown::Caption, u"Stop", u"停机"},
    {"Remote_Command(2)", Shown::Caption, u"Test", u"试机"},
    {"Remote_Command(3)", Shown::Caption, u"Auto", u"自动"},
    {"Remote_Command(4)", Shown::Caption, u"Manual", u"手动"},
    {"Frame201(91)", Shown::Caption, u"Engine Hours Run", u"发电机运行时间"},
    {"Frame2(92)", Shown::Caption, u"Hours run", u"设置发电机运行时间"},
    {"RuntimeSet_Command", Shown::Caption, u"Set", u"设置"},
    {"Frame2(94)", Shown::Caption, u"Current module reading", u"当前模块"},
    {"Frame201(48)", Shown::Caption, u"Generator energy", u"发电机电能"},
    {"Frame2(108)", Shown::Caption, u"Set Generator energy to", u"设置发电机电能"},
    {"RunEnergySet_Command", Shown::Caption, u"Set", u"设置"},
    {"Frame2(49)", Shown::Caption, u"Current module reading", u"当前模块"},
    {"Frame2(102)", Shown::Caption, u"Number of starts", u"起动次数"},
    {"Frame2(95)", Shown::Caption, u"Set number of starts to", u"设置起动次数"},
    {"Frame2(97)", Shown::Caption, u"Current module reading", u"当前模块"},
    {"RunNumSet_Command", Shown::Caption, u"Set", u"设置"},
    {"Frame201(0)", Shown::Caption, u"Maintenance set", u"维护"},
    {"StateName_Label", Shown::Caption, u"Module runing state", u"模块运行状态"},
    {"NORMAL_Label", Shown::Caption, u"NORMAL", u"正  常"},
    {"Frame2(51)", Shown::Caption, u"Module State (if present)", u"模块状态"},
    {"Frame2(1)", Shown::Caption, u"Module information", u"模块信息"},
    {"GENS_State_Label", Shown::Caption, u"GENS STATE", u"发电状态"},
    {"MAINS_State_Label", Shown::Caption, u"MAINS STATE", u"市电状态"},
    {"WARN_Label(0)", Shown::Caption, u"WARNING", u"警告"},
    {"SHUTDOWN_Label(0)", Shown::Caption, u"SHUTDOWN", u"停机"},
    {"WARN_Label(1)", Shown::Caption, u"WARNING", u"警告"},
    {"SHUTDOWN_Label(1)", Shown::Caption, u"SHUTDOWN", u"停机"},
    {"Frame2(54)", Shown::Caption, u"Digital Inputs", u"开关量输入"},
    {"Frame2(55)", Shown::Caption, u"Digital Outputs", u"继电器输出"},
    {"Frame2(81)", Shown::Caption, u"Communications settings", u"通信设置"},
    {"Frame2(82)", Shown::Caption, u"Security settings", u"安全设置"},
    {"Frame2(83)", Shown::Caption, u"Change password", u"修改密码"},
    {"OperatorPass_Command", Shown::Caption, u"Operator", u"操作员"},
    {"TechnicianPass_Command", Shown::Caption, u"Technician", u"技术员"},
    {"EngineerPass_Command", Shown::Caption, u"Engineer", u"工程师"},
    {"OPCurve_Command", Shown::ToolTip, u"Look Curve", u"查看曲线"},
    {"TemFuelCurve_Command", Shown::ToolTip, u"Loop Curve", u"查看曲线"},
    {"Analog1_Command", Shown::ToolTip, u"Look Curve", u"查看曲线"},
    {"Soft_ADDR_TextBox", Shown::ToolTip, u"Module Addr", u"模块地址"},
    {"Label55(0)", Shown::ToolTip, u"Module type", u"模块类型"},
    {"Soft_ADDR_UpDown", Shown::ToolTip, u"Module Addr", u"模块地址"},
};

// The text `entry` names, as the window shows it; a null string when the
// control is not there.
QString shownText(QWidget *window, const SetEntry &entry)
{
    const QString control = QString::fromLatin1(entry.control);
    if (entry.shown == Shown::Tab) {
        static const QRegularExpression page(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
        const QRegularExpressionMatch m = page.match(control);
        auto *tabs = window->findChild<QTabWidget *>(m.captured(1));
        const int index = m.captured(2).toInt();
        return tabs && index < tabs->count() ? tabs->tabText(index) : QString();
    }
    auto *w = window->findChild<QWidget *>(control);
    if (!w)
        return {};
    if (entry.shown == Shown::ToolTip)
        return w->toolTip();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    return {};
}

// The entries of a translation file that are unfinished, obsolete or empty.
QStringList openEntries(const QString &path, QString *error)
{
    QFile ts(path);
    if (!ts.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + ts.errorString();
        return {};
    }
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
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return open;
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
    void mainWindowSet_data();
    void mainWindowSet();
    void dialogs_data();
    void dialogs();
    void messages_data();
    void messages();
    void everyMessageHasASample();
    void systemWordsInChinese();
    void translationFilesComplete_data();
    void translationFilesComplete();
    void everyTextHasATranslationFile();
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
    // The auto start module renames list entries and hides the mains side.
    auto *autoStart = w.findChild<QRadioButton *>(QStringLiteral("Module_Option(0)"));
    QVERIFY(autoStart);
    autoStart->click();
    findings.walkAll();
    for (const Message &m : std::as_const(window.presenter.shown))
        findings.message(m);
    findings.verify();
}

void TestInterfaceLanguage::mainWindowSet_data()
{
    dialogs_data();
}

void TestInterfaceLanguage::mainWindowSet()
{
    QFETCH(QString, language);
    // The U/E model at the highest level, where every page and frame is shown.
    Window window(language, 5, 1);
    FrmMain &w = window.start();
    QStringList wrong;
    for (const SetEntry &entry : kMainWindowSet) {
        const QString expected = QString::fromUtf16(isChinese(language) ? entry.chinese : entry.english);
        const QString shown = shownText(&w, entry);
        if (shown != expected)
            wrong << QStringLiteral("%1: \"%2\", not \"%3\"")
                         .arg(QString::fromLatin1(entry.control), shown.isNull() ? QStringLiteral("(missing)") : shown,
                              expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n  "))));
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
    // The alarm history and the traffic log, the windows of the Tools menu.
    SupervisionTools &tools = *w.supervisionTools();
    for (QWidget *tool : {static_cast<QWidget *>(tools.historyWindow()), static_cast<QWidget *>(tools.trafficWindow())}) {
        tool->show();
        findings.walk(tool);
        tool->hide();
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
    // "static Message name(...)" in a header under core/; the samples
    // must show each of them, so a new message is walked in both languages.
    QStringList sampled;
    for (const test::MessageSample &s : test::messageSamples())
        sampled << s.function;
    static const QRegularExpression declaration(QStringLiteral("static\\s+Message\\s+(\\w+)\\s*\\("));
    QStringList missing;
    QDirIterator it(QStringLiteral(QDX_SOURCE_DIR "/core"), {QStringLiteral("*.h")}, QDir::Files,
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

void TestInterfaceLanguage::systemWordsInChinese()
{
    // The failures a user meets with files and ports, as the system words them,
    // reach a Chinese message in Chinese; anything else passes through.
    applyInterfaceLanguage(kChinese);
    for (int error : {EACCES, EPERM, ENOENT, ENOTDIR, EISDIR, ENOSPC, EDQUOT, EROFS, EEXIST, ENAMETOOLONG, ELOOP,
                      EMFILE, ENFILE, EIO, EBUSY, ETXTBSY}) {
        const QString words = qt_error_string(error);
        const QString shown = PlainFile::systemWords(words);
        QVERIFY2(test::hasChinese(shown) && test::englishWords(shown).isEmpty(), qPrintable(words + " -> " + shown));
    }
    QCOMPARE(PlainFile::systemWords(QStringLiteral("Unknown error 4711")), QStringLiteral("Unknown error 4711"));
    applyInterfaceLanguage(kEnglish);
    QCOMPARE(PlainFile::systemWords(qt_error_string(EACCES)), qt_error_string(EACCES));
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
    QString error;
    const QStringList open = openEntries(file, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(open.isEmpty(), qPrintable(QStringLiteral("entries left open:\n  ") + open.join(QStringLiteral("\n  "))));

    // The same file refreshed from the code (on a copy): a text added to the
    // code without its Chinese comes in unfinished.
    const QString name = QFileInfo(file).fileName();
    QStringList sources;
    QFile map(QStringLiteral(QDX_TS_SOURCES_FILE));
    QVERIFY2(map.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(map.fileName()));
    for (const QByteArray &line : map.readAll().split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.first() == name)
            sources = words.mid(1);
    }
    QVERIFY2(!sources.isEmpty(), qPrintable(name + QStringLiteral(" has no sources in ") + map.fileName()));
    QTemporaryDir dir;
    const QString copy = dir.filePath(name);
    QVERIFY(QFile::copy(file, copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(QDX_SOURCE_DIR));
    lupdate.start(QStringLiteral(QDX_LUPDATE), QStringList{QStringLiteral("-I"), QStringLiteral(QDX_SOURCE_DIR),
                                                           QStringLiteral("-locations"), QStringLiteral("none"),
                                                           QStringLiteral("-no-obsolete"), QStringLiteral("-silent")}
                                                   + sources + QStringList{QStringLiteral("-ts"), copy});
    QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
    const QStringList missing = openEntries(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("texts of the code without their Chinese (run the "
                                                          "update_translations target, then fill them):\n  ")
                                           + missing.join(QStringLiteral("\n  "))));
}

void TestInterfaceLanguage::everyTextHasATranslationFile()
{
    // A source file with texts for the interface is among the sources of a
    // translation file, or its texts would never be offered for translation.
    QStringList covered;
    QFile map(QStringLiteral(QDX_TS_SOURCES_FILE));
    QVERIFY2(map.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(map.fileName()));
    for (const QByteArray &line : map.readAll().split('\n'))
        covered += QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    static const QRegularExpression text(
        QStringLiteral("\\btr\\(\\s*\"|QT_TR_NOOP|QT_TRANSLATE_NOOP|\\btranslate\\(\\s*\""));
    const QDir root(QStringLiteral(QDX_SOURCE_DIR));
    QStringList uncovered;
    for (const QString &top : {QStringLiteral("core"), QStringLiteral("ui")}) {
        QDirIterator it(root.filePath(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile source(it.next());
            QVERIFY(source.open(QIODevice::ReadOnly));
            if (!text.match(QString::fromUtf8(source.readAll())).hasMatch())
                continue;
            const QString path = root.relativeFilePath(source.fileName());
            const bool listed = std::any_of(covered.cbegin(), covered.cend(), [&](const QString &c) {
                return path == c || path.startsWith(c + QLatin1Char('/'));
            });
            if (!listed)
                uncovered << path;
        }
    }
    QVERIFY2(uncovered.isEmpty(), qPrintable(QStringLiteral("texts in files no translation file reads (name them in "
                                                            "core/CMakeLists.txt, QDX_TS_SOURCES_...): ")
                                             + uncovered.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interface_language.moc"
