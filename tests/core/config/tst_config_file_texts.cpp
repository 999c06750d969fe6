// The exact texts of the configuration transfer's messages in both languages,
// blanks and line ends included.
#include "core/config/transfer_messages.h"
#include "core/i18n/language.h"

#include <QTest>

using namespace qdx;

// Registering both types lets them serve as data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(qdx::MsgIcon)
Q_DECLARE_METATYPE(qdx::MsgButtons)

class TstConfigFileTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows switch the interface language, so English is put back at the end of the run.
    void cleanupTestCase() { applyInterfaceLanguage(kEnglish); }

    void messages_data()
    {
        // Each row names a language and a message id. Title, text, icon and buttons must then
        // match character for character, including leading blanks and a trailing CRLF.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<MsgButtons>("buttons");
        const auto ok = MsgButtons::Ok;
        QTest::newRow("en read complete") << kEnglish << "read-complete" << "Complete"
                                          << "Read the config successfully!" << MsgIcon::None << ok;
        // The padding differs between languages: the English read-complete text has none, while
        // the Chinese one is padded with blanks and ends in CRLF.
        QTest::newRow("zh read complete") << kChinese << "read-complete" << "完成"
                                          << "     读配置完成！     \r\n" << MsgIcon::None << ok;
        QTest::newRow("en read mismatch")
            << kEnglish << "read-model-mismatch" << "Warn"
            << "     Module type can't match, please choose the right type!     \r\n" << MsgIcon::None << ok;
        QTest::newRow("zh read mismatch") << kChinese << "read-model-mismatch" << "完成"
                                          << "     模块型号不匹配，请选择正确的型号！     \r\n" << MsgIcon::None << ok;
        // A communication failure offers Retry and Cancel, while every other message here offers
        // only OK.
        QTest::newRow("en read failure") << kEnglish << "read-failure" << "Read the config error"
                                         << "Communication failure!" << MsgIcon::Exclamation << MsgButtons::RetryCancel;
        QTest::newRow("zh read failure") << kChinese << "read-failure" << "读配置错误"
                                         << "    通讯失败！             \r\n" << MsgIcon::Exclamation
                                         << MsgButtons::RetryCancel;
        QTest::newRow("en port") << kEnglish << "write-port-cannot-open" << "Error" << "The COM can't open!"
                                 << MsgIcon::Exclamation << ok;
        QTest::newRow("zh port") << kChinese << "write-port-cannot-open" << "错误" << "COM口打开错误！       "
                                 << MsgIcon::Exclamation << ok;
        QTest::newRow("en module type") << kEnglish << "write-module-type-mismatch" << "Error"
                                        << "Module type not match!" << MsgIcon::Exclamation << ok;
        QTest::newRow("zh module type") << kChinese << "write-module-type-mismatch" << "错误"
                                        << "模块类型不匹配！写入配置被终止！" << MsgIcon::Exclamation << ok;
        // The load messages use the information icon even though their title is Error.
        QTest::newRow("en header") << kEnglish << "load-wrong-header" << "Error" << "Load in the mistake doCument!      "
                                   << MsgIcon::Information << ok;
        QTest::newRow("zh header") << kChinese << "load-wrong-header" << "错误" << "载入错误的文件！        "
                                   << MsgIcon::Information << ok;
        // The parameter number and the field text are filled into the message, here 17 and
        // "70000".
        QTest::newRow("en field") << kEnglish << "load-field-out-of-range" << "Error"
                                  << "The file was not loaded: parameter 17 holds \"70000\", outside 0 to 65535."
                                  << MsgIcon::Information << ok;
        QTest::newRow("zh field") << kChinese << "load-field-out-of-range" << "错误"
                                  << "文件未载入：参数 17 为“70000”，超出 0 到 65535 的范围。" << MsgIcon::Information << ok;
        QTest::newRow("zh other model") << kChinese << "load-other-model" << "错误"
                                        << "文件未载入：其模块类型代码 11 不属于本控制器型号。" << MsgIcon::Information << ok;
    }
    void messages()
    {
        QFETCH(QString, language);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(MsgIcon, icon);
        QFETCH(MsgButtons, buttons);
        // The messages are built after the switch, so each carries the texts of the row's
        // language.
        QVERIFY(applyInterfaceLanguage(language));
        const Message all[] = {
            TransferMessages::readComplete(),
            TransferMessages::readModelMismatch(),
            TransferMessages::readFailure(),
            TransferMessages::writePortCannotOpen(),
            TransferMessages::writeModuleTypeMismatch(),
            TransferMessages::loadWrongHeader(),
            TransferMessages::loadFieldOutOfRange(17, QStringLiteral("70000")),
            TransferMessages::loadOtherModel(11),
        };
        const Message *found = nullptr;
        // The ids are distinct, so at most one message matches. A row whose id is not among the
        // built messages fails on the null check.
        for (const Message &m : all)
            if (m.id == id)
                found = &m;
        QVERIFY(found);
        QCOMPARE(found->title, title);
        QCOMPARE(found->text, text);
        QCOMPARE(found->icon, icon);
        QCOMPARE(found->buttons, buttons);
    }

    void fileLabelAfterARead()
    {
        QVERIFY(applyInterfaceLanguage(kEnglish));
        // The label follows whichever language was applied last.
        QCOMPARE(TransferMessages::moduleCurrentConfig(), QString("Module current config"));
        QVERIFY(applyInterfaceLanguage(kChinese));
        QCOMPARE(TransferMessages::moduleCurrentConfig(), QString("模块当前配置"));
    }
};

QTEST_GUILESS_MAIN(TstConfigFileTexts)
#include "tst_config_file_texts.moc"
