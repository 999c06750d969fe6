// The calibration's texts in both interface languages: the messages as the
// page shows them, and the channel and group captions.
#include "core/calibration/calibration_channels.h"
#include "core/calibration/calibration_messages.h"
#include "core/i18n/language.h"

#include <QTest>

using namespace qdx;

class TstCalibrationTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Restores English after each test function so a Chinese row cannot leak its language into
    // what runs next.
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    // Each row holds the same four messages in one language; the last two name the channel by its
    // group caption followed by its channel caption, so channel 4 reads "Gens Volt Ub" and channel
    // 12 "Engine Battery Volt", with the refused entry quoted back.
    void messages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << kEnglish << "Warn"
                                 << QStringList{"voltage can't be 0!", "The error margin is too big,Can't adjust!",
                                                "Gens Volt Ub: the true value \"2x0\" is not a number. Nothing was "
                                                "written.",
                                                "Engine Battery Volt: the true value \"99999999999\" is too large. "
                                                "Nothing was written."};
        QTest::newRow("Chinese") << kChinese << "警告"
                                 << QStringList{"电压不能为0！", "误差太大，不能整定！",
                                                "发电电压 Ub：真实值“2x0”不是数字，未写入。",
                                                "发动机 电池电压：真实值“99999999999”太大，未写入。"};
    }

    void messages()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        // The switch must succeed before any text is compared, or the row fails here.
        QVERIFY(applyInterfaceLanguage(language));
        const QList<Message> shown{CalibrationMessages::zeroMeasured(), CalibrationMessages::outsideMargin(),
                                   CalibrationMessages::entryNotANumber(4, "2x0"),
                                   CalibrationMessages::entryTooLarge(12, "99999999999")};
        // Every message, whatever its cause, shares one title, the warning icon and a single Ok
        // button.
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].title, title);
            QCOMPARE(shown[i].text, texts[i]);
            QCOMPARE(shown[i].icon, MsgIcon::Warning);
            QCOMPARE(shown[i].buttons, MsgButtons::Ok);
        }
    }

    void captions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("channels");
        // Captions list four groups and fourteen channels in index order; Ua, Ub and Uc recur in
        // the mains and generator groups, so a channel caption alone does not tell them apart,
        // while the engine channels carry translated names.
        QTest::newRow("English") << kEnglish << QStringList{"Mains Volt", "Gens Volt", "Load Current", "Engine"}
                                 << QStringList{"Ua", "Ub", "Uc", "Ua", "Ub", "Uc", "Ia", "Ib", "Ic", "Water Temp",
                                                "Oil pressure", "Fuel level", "Battery Volt", "Charge Volt"};
        QTest::newRow("Chinese") << kChinese << QStringList{"市电电压", "发电电压", "负载电流", "发动机"}
                                 << QStringList{"Ua", "Ub", "Uc", "Ua", "Ub", "Uc", "Ia", "Ib", "Ic", "水温", "油压",
                                                "液位", "电池电压", "充电机"};
    }

    void captions()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, channels);
        QVERIFY(applyInterfaceLanguage(language));
        // Group and channel indexes run from 0 to kGroups - 1 and 0 to kChannels - 1, matching the
        // order of the expected lists.
        for (int g = 0; g < Calibration::kGroups; ++g)
            QCOMPARE(Calibration::groupCaption(g), groups[g]);
        for (int k = 0; k < Calibration::kChannels; ++k)
            QCOMPARE(Calibration::channelCaption(k), channels[k]);
    }
};

QTEST_GUILESS_MAIN(TstCalibrationTexts)
#include "tst_calibration_texts.moc"
