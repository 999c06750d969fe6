// The module type and the two rules that read parameter 99.
#include "core/config/module_type.h"
#include "core/i18n/language.h"

#include <QTest>

using namespace qdx;

class TstModuleType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows switch the language, so English is restored at the end.
    void cleanupTestCase() { applyInterfaceLanguage(kEnglish); }

    // A configuration counts any last digit; the probe only its own model's
    // auto start code.
    void theTwoRulesReadACode_data()
    {
        // Codes 0 and 1 belong to model 0 (K), 10 to 12 to model 1 (U/E), and 21 to neither. The
        // configuration rule takes any non-zero last digit as auto start. The probe accepts only 1
        // for K and 11 for U/E.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("belongs");
        QTest::addColumn<bool>("configurationAutoStart");
        QTest::addColumn<bool>("probeAutoStart");
        QTest::newRow("0 K AMF") << 0 << 0 << true << false << false;
        QTest::newRow("1 K auto start") << 1 << 0 << true << true << true;
        QTest::newRow("1 seen by U/E") << 1 << 1 << false << true << false;
        QTest::newRow("10 U/E AMF") << 10 << 1 << true << false << false;
        QTest::newRow("11 U/E auto start") << 11 << 1 << true << true << true;
        QTest::newRow("11 seen by K") << 11 << 0 << false << true << false;
        // 12 belongs to U/E and counts as auto start for a configuration, but the probe does not
        // take it as auto start.
        QTest::newRow("12 any last digit") << 12 << 1 << true << true << false;
        QTest::newRow("21 no model") << 21 << 1 << false << true << false;
    }
    void theTwoRulesReadACode()
    {
        QFETCH(int, code);
        QFETCH(int, model);
        QFETCH(bool, belongs);
        QFETCH(bool, configurationAutoStart);
        QFETCH(bool, probeAutoStart);
        QCOMPARE(ModuleType::belongsToModel(quint8(code), model), belongs);
        QCOMPARE(ModuleType::ofConfiguration(quint8(code)).isAutoStart(), configurationAutoStart);
        QCOMPARE(ModuleType::ofProbe(quint8(code), model).isAutoStart(), probeAutoStart);
    }

    void eachTypeHasItsCodeOptionAndTexts_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("kCode");
        QTest::addColumn<int>("ueCode");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("texts"); // text, short, caption and information caption in Chinese
        // Auto start is option 0 with codes 1 and 11. AMF is option 1 with codes 0 and 10.
        QTest::newRow("AMF") << false << 0 << 10 << 1
                             << QStringList{"AMF Module", "AMF", "带检测市电模块", "市电检测自起动模块"};
        QTest::newRow("auto start") << true << 1 << 11 << 0
                                    << QStringList{"Auto Start Module", "ASM", "自起动模块", "自起动模块"};
    }
    void eachTypeHasItsCodeOptionAndTexts()
    {
        QFETCH(bool, autoStart);
        QFETCH(int, kCode);
        QFETCH(int, ueCode);
        QFETCH(int, option);
        QFETCH(QStringList, texts);
        const ModuleType type = autoStart ? ModuleType::autoStart() : ModuleType::amf();
        QCOMPARE(int(type.code(0)), kCode);
        QCOMPARE(int(type.code(1)), ueCode);
        QCOMPARE(type.option(), option);
        QCOMPARE(ModuleType::ofOption(option), type);
        // A type's own code reads back as the type by both rules.
        QCOMPARE(ModuleType::ofConfiguration(quint8(type.code(1))), type);
        QCOMPARE(ModuleType::ofProbe(quint8(type.code(1)), 1), type);
        // text and shortText are checked before any language is applied here. The second row runs
        // after the first left Chinese active, so these two must not depend on the language.
        QCOMPARE(type.text(), texts[0]);
        QCOMPARE(type.shortText(), texts[1]);
        QVERIFY(applyInterfaceLanguage(kEnglish));
        QCOMPARE(type.caption(), texts[0]);
        // In English the information caption equals the text. In Chinese it differs for AMF.
        QCOMPARE(type.informationCaption(), texts[0]);
        QVERIFY(applyInterfaceLanguage(kChinese));
        QCOMPARE(type.caption(), texts[2]);
        QCOMPARE(type.informationCaption(), texts[3]);
    }
};

QTEST_GUILESS_MAIN(TstModuleType)
#include "tst_module_type.moc"
