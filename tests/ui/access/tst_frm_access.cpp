/*
 * Drives the login dialog and the change-password dialog through clicks and keys, with a fresh
 * temporary program folder per test and a presenter that records messages instead of showing them.
 * The tests check captions in both languages, the starting language and model, and the
 * 16-character masked password fields. They also check the messages on wrong or unreadable
 * passwords and on mismatched new passwords, that a good password sets the access level, and that
 * Exit, Escape and Return close the dialogs as expected.
 */
#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/access/password_file.h"
#include "core/i18n/language.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/widget_lookup.h"
#include "ui/access/frm_access.h"
#include "ui/access/frm_password.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qdx;
using qdx::test::ScriptedPresenter;
using qdx::test::child;

namespace {

// Members initialise in declaration order, so the dialog, declared last, gets a store already
// pointed at the temporary folder, plus the state and presenter it writes into.
struct Login
{
    QTemporaryDir dir;
    AccessStore store{dir.path()};
    AppState state;
    ScriptedPresenter presenter;
    FrmAccess dialog{state, store, &presenter};

    // Clicks the language picture Image1(i); texts() shows this switches the language just as the
    // option does.
    void clickLanguage(int i) { QTest::mouseClick(child<QLabel>(&dialog, QStringLiteral("Image1(%1)").arg(i)), Qt::LeftButton); }
    // Clearing first makes each call replace the box's text rather than append to an earlier
    // attempt.
    void type(const QString &password)
    {
        QLineEdit *box = dialog.passwordBox();
        box->clear();
        QTest::keyClicks(box, password);
    }
    void ok() { QTest::mouseClick(child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton); }
};

} // namespace

class TestFrmAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensInChineseOnK();
    void texts_data();
    void texts();
    void passwordBox();
    void wrongPasswordInChineseBeforeAnyClick();
    void grantsLevelAndKeepsChoices();
    void exitRejects();
    void unreadablePasswordFileIsExplained();
    void passwordDialog_data();
    void passwordDialog();
    void passwordDialogMismatch();
};

// Without any click the dialog starts in Chinese on model 0 (QDX7200K), and both choices are
// already in the state once it is constructed.
void TestFrmAccess::opensInChineseOnK()
{
    Login login;
    QVERIFY(child<QRadioButton>(&login.dialog, "Language_Option(1)")->isChecked());
    QVERIFY(child<QRadioButton>(&login.dialog, "Option1(0)")->isChecked());
    QCOMPARE(login.state.InterfaceLanguage, kChinese);
    QCOMPARE(int(login.state.ModuleModel), 0);
    QCOMPARE(login.dialog.windowTitle(), QStringLiteral("登录"));
    // The options carry no caption; the pictures name the languages.
    QVERIFY(child<QRadioButton>(&login.dialog, "Language_Option(0)")->text().isEmpty());
    // Device-independent sizes keep the comparison the same on high-DPI screens.
    QCOMPARE(child<QLabel>(&login.dialog, "Image1(0)")->pixmap().deviceIndependentSize().toSize(), QSize(48, 16));
    QCOMPARE(child<QLabel>(&login.dialog, "Image1(1)")->pixmap().deviceIndependentSize().toSize(), QSize(32, 16));
}

void TestFrmAccess::texts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // caption, Frame1, Frame2, Label1, cmdOK, cmdCancel
    // The language column is an index used for both the picture and the option: 0 is English and 1
    // is Chinese.
    QTest::newRow("English") << 0
                             << QStringList{"Security Access", "Language", "Module", "Enter password:", "&OK", "&EXIT"};
    QTest::newRow("Chinese") << 1 << QStringList{"登录", "语言", "模块", "输入口令：", "确定(&O)", "退出(&E)"};
}

void TestFrmAccess::texts()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    Login login;
    login.dialog.show();
    // Switch away and back, by picture and by option.
    login.clickLanguage(1 - language);
    QTest::mouseClick(child<QRadioButton>(&login.dialog, QStringLiteral("Language_Option(%1)").arg(language)),
                      Qt::LeftButton);
    QCOMPARE(login.state.InterfaceLanguage, language == 0 ? kEnglish : kChinese);
    QCOMPARE(login.dialog.windowTitle(), texts[0]);
    QCOMPARE(child<QGroupBox>(&login.dialog, "Frame1")->title(), texts[1]);
    QCOMPARE(child<QGroupBox>(&login.dialog, "Frame2")->title(), texts[2]);
    QCOMPARE(child<QLabel>(&login.dialog, "Label1")->text(), texts[3]);
    QCOMPARE(child<QPushButton>(&login.dialog, "cmdOK")->text(), texts[4]);
    QCOMPARE(child<QPushButton>(&login.dialog, "cmdCancel")->text(), texts[5]);
    // The model captions are the same in both languages.
    QCOMPARE(child<QRadioButton>(&login.dialog, "Option1(0)")->text(), QStringLiteral("QDX7200K"));
    QCOMPARE(child<QRadioButton>(&login.dialog, "Option1(1)")->text(), QStringLiteral("QDX7200U/E"));
}

void TestFrmAccess::passwordBox()
{
    Login login;
    login.type(QStringLiteral("abcdefghijklmnopqrst"));
    // Twenty characters are typed and sixteen kept, the box's length limit, with every kept
    // character masked.
    QCOMPARE(login.dialog.passwordBox()->text(), QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(login.dialog.passwordBox()->displayText(), QString(16, '*'));
    // As the default button, OK answers Return in the box, which grantsLevelAndKeepsChoices relies
    // on.
    QVERIFY(child<QPushButton>(&login.dialog, "cmdOK")->isDefault());
}

void TestFrmAccess::wrongPasswordInChineseBeforeAnyClick()
{
    Login login;
    login.dialog.show();
    login.type(QStringLiteral("nope"));
    login.ok();
    // The language was never clicked, so the text is the Chinese one while the title is "Error".
    // After the failure the level stays 0, the box is emptied and the dialog stays open for
    // another try.
    QCOMPARE(login.presenter.shown.size(), 1);
    const Message &m = login.presenter.shown[0];
    QCOMPARE(m.title, QStringLiteral("Error"));
    QCOMPARE(m.text, QStringLiteral("口令错误！ 请重试！"));
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(int(login.state.AccessLevel), 0);
    QVERIFY(login.dialog.passwordBox()->text().isEmpty());
    QVERIFY(login.dialog.isVisible());

    // After switching to English, the same failure is worded in English.
    login.clickLanguage(0);
    login.type(QStringLiteral("again"));
    login.ok();
    QCOMPARE(login.presenter.shown.size(), 2);
    QCOMPARE(login.presenter.shown[1].title, QStringLiteral("Error"));
    QCOMPARE(login.presenter.shown[1].text, QStringLiteral("Password error! Please try again!"));
}

void TestFrmAccess::grantsLevelAndKeepsChoices()
{
    Login login;
    QFile pw(login.store.passwordFilePath());
    QVERIFY(pw.open(QIODevice::WriteOnly));
    // Two scrambled passwords on CRLF lines plus a blank line; the test expects the second one,
    // "tech", to grant level 2 below.
    pw.write(PasswordFile::ScrambledForm("op").value() + "\r\n" + PasswordFile::ScrambledForm("tech").value()
             + "\r\n\r\n");
    pw.close();

    login.dialog.show();
    QSignalSpy accepted(&login.dialog, &QDialog::accepted);
    login.clickLanguage(0);
    QTest::mouseClick(child<QRadioButton>(&login.dialog, "Option1(1)"), Qt::LeftButton);
    login.type(QStringLiteral("wrong"));
    login.ok();
    // The wrong password neither accepts nor resets the language and model picked before it.
    QCOMPARE(accepted.count(), 0);
    // The choices survive the failed attempt.
    QCOMPARE(login.state.InterfaceLanguage, kEnglish);
    QCOMPARE(int(login.state.ModuleModel), 1);

    login.type(QStringLiteral("tech"));
    QTest::keyClick(login.dialog.passwordBox(), Qt::Key_Return); // the default button
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(int(login.state.AccessLevel), 2);
    // Only the failed attempt's message; success shows none.
    QCOMPARE(login.presenter.shown.size(), 1);
}

void TestFrmAccess::exitRejects()
{
    Login login;
    login.dialog.show();
    QSignalSpy rejected(&login.dialog, &QDialog::rejected);
    QTest::mouseClick(child<QPushButton>(&login.dialog, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(login.presenter.shown.isEmpty());

    // A second Login keeps the Escape path's spy count apart from the Exit button's.
    Login esc;
    esc.dialog.show();
    QSignalSpy escRejected(&esc.dialog, &QDialog::rejected);
    QTest::keyClick(esc.dialog.passwordBox(), Qt::Key_Escape);
    QCOMPARE(escRejected.count(), 1);
}

void TestFrmAccess::unreadablePasswordFileIsExplained()
{
    Login login;
    // A folder named pw.dat stands in the program folder where the test expects the password file,
    // so opening it as a file fails. The message is matched by its id and by the path it must
    // name, not by its wording.
    QVERIFY(QDir(login.dir.path()).mkdir("pw.dat"));
    login.clickLanguage(0);
    // An empty password is enough to reach the file read.
    login.type(QString());
    login.ok();
    QCOMPARE(int(login.state.AccessLevel), 0);
    QCOMPARE(login.presenter.shown.size(), 1);
    QCOMPARE(login.presenter.shown[0].id, QStringLiteral("password-file-unreadable"));
    QVERIFY(login.presenter.shown[0].text.contains(login.store.passwordFilePath()));
}

void TestFrmAccess::passwordDialog_data()
{
    // Unlike texts_data, the language here is a code, as applyInterfaceLanguage takes it.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts"); // caption, Label1(0), Label1(1), cmdOK, cmdCancel
    QTest::newRow("English") << kEnglish
                             << QStringList{"Change Password", "Enter new password:", "Re-Enter new password:",
                                            "OK", "Cancer"};
    QTest::newRow("Chinese") << kChinese << QStringList{"修改密码", "输入新密码", "再次输入新密码", "确定", "取消"};
}

void TestFrmAccess::passwordDialog()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    // Set before the dialog is constructed; the captions are checked right after construction with
    // no further language change.
    applyInterfaceLanguage(language);
    ScriptedPresenter presenter;
    FrmPassword dialog(&presenter);
    QCOMPARE(dialog.windowTitle(), texts[0]);
    QCOMPARE(child<QLabel>(&dialog, "Label1(0)")->text(), texts[1]);
    QCOMPARE(child<QLabel>(&dialog, "Label1(1)")->text(), texts[2]);
    QCOMPARE(child<QPushButton>(&dialog, "cmdOK")->text(), texts[3]);
    QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->text(), texts[4]);
    // Both new-password boxes cap at 16 characters and mask their input; both end up holding
    // "secret", so they match.
    for (const char *name : {"txtPassword", "txtPassword_Re"}) {
        auto *box = child<QLineEdit>(&dialog, name);
        QCOMPARE(box->maxLength(), 16);
        QTest::keyClicks(box, "secret");
        QCOMPARE(box->displayText(), QStringLiteral("******"));
    }
    dialog.show();
    // Return in the first box confirms: the matching entries give SetPassword -1, password()
    // returns the text and the dialog hides.
    QTest::keyClick(child<QLineEdit>(&dialog, "txtPassword"), Qt::Key_Return);
    QCOMPARE(int(dialog.SetPassword), -1);
    QCOMPARE(dialog.password(), QStringLiteral("secret"));
    QVERIFY(!dialog.isVisible());

    dialog.show();
    // Reopened with the same text, Escape cancels: SetPassword becomes 0 and no message is shown.
    QTest::keyClick(child<QLineEdit>(&dialog, "txtPassword"), Qt::Key_Escape);
    QCOMPARE(int(dialog.SetPassword), 0);
    QVERIFY(presenter.shown.isEmpty());
}

void TestFrmAccess::passwordDialogMismatch()
{
    for (const QString &language : {kEnglish, kChinese}) {
        applyInterfaceLanguage(language);
        ScriptedPresenter presenter;
        FrmPassword dialog(&presenter);
        dialog.show();
        auto *first = child<QLineEdit>(&dialog, "txtPassword");
        auto *second = child<QLineEdit>(&dialog, "txtPassword_Re");
        QTest::keyClicks(first, "abc");
        QTest::keyClicks(second, "abd");
        // Focus goes to the second box first, so the final focus check shows that the dialog moved
        // it back to the first box.
        second->setFocus();
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(presenter.shown.size(), 1);
        const Message &m = presenter.shown[0];
        QCOMPARE(m.icon, MsgIcon::Information);
        if (language == kEnglish) {
            QCOMPARE(m.title, QStringLiteral("Warning"));
            QCOMPARE(m.text, QStringLiteral("New passwords error, Please try again!"));
        } else {
            QCOMPARE(m.title, QStringLiteral("警告"));
            QCOMPARE(m.text, QStringLiteral("新密码输入不一致, 请重新输入"));
        }
        // The dialog stays, both boxes keep their text, the focus goes back.
        QVERIFY(dialog.isVisible());
        QCOMPARE(int(dialog.SetPassword), 0);
        QCOMPARE(first->text(), QStringLiteral("abc"));
        QCOMPARE(second->text(), QStringLiteral("abd"));
        QCOMPARE(dialog.focusWidget(), first);
    }
}

// QTEST_MAIN builds a full application object, which the widgets need.
QTEST_MAIN(TestFrmAccess)
#include "tst_frm_access.moc"
