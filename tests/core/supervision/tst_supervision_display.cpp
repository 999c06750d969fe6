// The decoders of the supervision views: readings, running-state text, lists,
// lamps, captions and the voltage layout, in both interface languages.
#include "core/i18n/language.h"
#include "core/link/link.h"
#include "core/supervision/polling_cycle.h"
#include "core/supervision/supervision_display.h"

#include <QDateTime>
#include <QTest>

using namespace qdx;

// Lets QTest carry std::optional<QString> as a data column, where an empty optional means the
// label keeps its text.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Regs = QList<std::pair<int, quint16>>;

// Registers not named in values stay 0.
LiveBlock block(const Regs &values)
{
    std::array<quint16, LiveBlock::kRegisters> r{};
    for (const auto &[n, v] : values)
        r[std::size_t(n)] = v;
    return LiveBlock::fromRegisters(r);
}

// A block whose running-state registers say "nothing going on" unless a test
// changes them: no start/stop delay, no transfer rest, mains watch idle.
Regs idleState(Regs more)
{
    // Zero would not be neutral here: the rows below read 0 in register 36 as a start delay and 0
    // in register 40 as mains normal, so these values let a test reach the step in register 34.
    Regs r{{36, 2}, {38, 0}, {40, 2}};
    r.append(more);
    return r;
}

// Switches the interface language for one scope and goes back to English when it ends, so a test
// that stops early still leaves English for the next.
struct Language
{
    explicit Language(const QString &language) { QVERIFY(applyInterfaceLanguage(language)); }
    ~Language() { applyInterfaceLanguage(kEnglish); }
};

} // namespace

class TstSupervisionDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // cleanup runs after every test function and restores English as well, for any path the scoped
    // Language does not cover.
    void cleanup() { applyInterfaceLanguage(kEnglish); }

    // The worked values of the readings, each in its label.
    void readings()
    {
        SupervisionDisplay d;
        d.Set_Display_Value(block({{0, 231}, {3, 400}, {6, 500}, {7, 65535}, {13, 499}, {14, 120},
                                   {17, 82}, {19, 350}, {21, 79}, {23, 1500}, {24, 276}, {25, 5},
                                   {26, 70}, {27, 43}, {28, 82}, {29, 85}, {30, 7}, {31, 3},
                                   {42, 123}, {43, 4567}, {44, 5}, {45, 9}, {46, 1}, {47, 0},
                                   {48, 123}, {49, 4567}, {50, 45}}));
        using F = SupervisionDisplay;
        QCOMPARE(d.text(F::MainsVoltage1), "231");
        // Frequencies are in tenths: 500 shows as 50.0 and 499 as 49.9.
        QCOMPARE(d.text(F::MainsFrequency), "50.0");
        QCOMPARE(d.text(F::GensVoltage1), "65535"); // no sign on any register
        QCOMPARE(d.text(F::GensFrequency), "49.9");
        QCOMPARE(d.text(F::LoadCurrent1), "120");
        QCOMPARE(d.text(F::EngineTemperature), "82");
        QCOMPARE(d.text(F::OilPressure), "350");
        QCOMPARE(d.text(F::FuelLevel), "79");
        QCOMPARE(d.text(F::EngineSpeed), "1500");
        // Registers 24 and 25 are tenths as well: 276 gives 27.6 and 5 gives 0.5.
        QCOMPARE(d.text(F::BatteryVoltage), "27.6");
        QCOMPARE(d.text(F::ChargeVoltage), "0.5");
        QCOMPARE(d.text(F::ActivePower), "70");
        QCOMPARE(d.text(F::ReactivePower), "43");
        QCOMPARE(d.text(F::ApparentPower), "82");
        QCOMPARE(d.text(F::PowerFactor), "0.85");
        QCOMPARE(d.text(F::MaintenanceTime), "7:3");        // no leading zero
        // Hours come from 42 and 43 joined in decimal (123 * 10000 + 4567), then minutes from 44
        // and seconds from 45.
        QCOMPARE(d.text(F::RunTime), "1234567:05:09");       // two digits each
        // Starts join 46 and 47 the same way: 1 * 10000 + 0.
        QCOMPARE(d.text(F::Starts), "10000");
        QCOMPARE(d.text(F::Energy), "1234567");
        // Register 50 holds 45, shown as version 4.5.
        QCOMPARE(d.text(F::Version), "Version 4.5");
        // One value can fill several controls; controlNames lists all of them.
        QCOMPARE(SupervisionDisplay::controlNames(F::RunTime),
                 QStringList({"GRunTime_Label", "Run_Label(0)"}));
        QCOMPARE(SupervisionDisplay::controlNames(F::MainsVoltage3), QStringList{"MAINS_ULN_Label(2)"});
        QCOMPARE(SupervisionDisplay::controlNames(F::Starts), QStringList{"Run_Label(1)"}); // not on the page
        // control names the page's control, which RunTime has and Starts has not.
        QCOMPARE(SupervisionDisplay::control(F::RunTime).toString(), "GRunTime_Label");
        QVERIFY(SupervisionDisplay::control(F::Starts).isEmpty());

        d.Set_Display_Value(block({{42, 0}, {43, 7}, {44, 3}, {45, 9}, {48, 65535}, {49, 9999}}));
        // Zero high hours leave 7; minutes and seconds keep two digits, so 3 shows as 03.
        QCOMPARE(d.text(F::RunTime), "7:03:09");
        // 65535 * 10000 + 9999 = 655359999, below 2^32, so the sum does not wrap.
        QCOMPARE(d.text(F::Energy), "655359999"); // the largest split counter, summed in 32 bits
    }

    void versionInChinese()
    {
        Language zh(kChinese);
        SupervisionDisplay d;
        d.Set_Display_Value(block({{50, 12}}));
        // Register 50 holds 12, which becomes 1.2 after the Chinese word for version.
        QCOMPARE(d.text(SupervisionDisplay::Version), QStringLiteral("版本 1.2"));
    }

    // The button offers the other set; the labels change with the next poll.
    void lineToLineSwitching()
    {
        SupervisionDisplay d;
        // Registers 0..2 and 7..9 are phase-to-neutral, 3..5 and 10..12 line-to-line, each with
        // its own value so the source of a label is visible.
        const LiveBlock b = block({{0, 230}, {1, 231}, {2, 232}, {3, 398}, {4, 399}, {5, 400},
                                   {7, 220}, {8, 221}, {9, 222}, {10, 380}, {11, 381}, {12, 382}});
        d.Set_Display_Value(b);
        // The button names the mode it would switch to, the label the mode on show.
        QCOMPARE(d.layout().lineMode[0].buttonText(), "L-L");
        QCOMPARE(d.layout().lineMode[0].labelText(), "L-N");
        QCOMPARE(d.text(SupervisionDisplay::MainsVoltage2), "231");

        d.layout().toggle(VoltageLayout::Mains);
        QCOMPARE(d.layout().lineMode[0].buttonText(), "L-N");
        QCOMPARE(d.layout().lineMode[0].labelText(), "L-L");
        // toggle changes only the layout; the value stays until Set_Display_Value fills it again.
        QCOMPARE(d.text(SupervisionDisplay::MainsVoltage2), "231"); // not before the next poll
        d.Set_Display_Value(b);
        // Mains labels now read registers 3..5: phase 1 shows 398 and phase 3 shows 400.
        QCOMPARE(d.text(SupervisionDisplay::MainsVoltage1), "398");
        QCOMPARE(d.text(SupervisionDisplay::MainsVoltage3), "400");
        QCOMPARE(d.text(SupervisionDisplay::GensVoltage2), "221"); // the generator side keeps its mode

        // The generator side goes to line-to-line and the mains side back to phase-to-neutral, so
        // mains phase 1 shows register 0 and generator phase 3 register 12.
        d.layout().toggle(VoltageLayout::Gens);
        d.layout().toggle(VoltageLayout::Mains);
        d.Set_Display_Value(b);
        QCOMPARE(d.text(SupervisionDisplay::MainsVoltage1), "230");
        QCOMPARE(d.text(SupervisionDisplay::GensVoltage3), "382");
    }

    void stateDelay_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<std::optional<QString>>("english");
        QTest::addColumn<std::optional<QString>>("chinese");
        using T = std::optional<QString>;
        const T unchanged;
        QTest::newRow("start delay") << Regs{{36, 0}, {37, 12}} << T("Start delay  12  s") << T("开机延时  12  秒");
        QTest::newRow("stop delay") << Regs{{36, 1}, {37, 7}} << T("Stop delay  7  s") << T("停机延时  7  秒");
        // Only the low byte of register 36 counts: 0x0300 reads as 0, a start delay.
        QTest::newRow("high byte ignored") << Regs{{36, 0x0300}, {37, 1}} << T("Start delay  1  s")
                                           << T("开机延时  1  秒");
        // A start/stop code other than 0, 1 and 2 gives no text at all, even though the step
        // registers alone would give Cranking.
        QTest::newRow("start/stop code 5") << Regs{{36, 5}, {34, 3}, {35, 4}} << unchanged << unchanged;
        QTest::newRow("transfer rest") << idleState({{38, 1}, {37, 2}}) << T("Transfer rest  2  s")
                                       << T("开关转换间隔延时  2  秒");
        // Likewise a transfer code other than 0 and 1 gives nothing, although step 0 would read
        // stand-by.
        QTest::newRow("transfer code 2") << idleState({{38, 2}}) << unchanged << unchanged;
        QTest::newRow("mains normal") << idleState({{40, 0}, {41, 10}}) << T("Mains normal  10  s")
                                      << T("正常延时  10  秒");
        QTest::newRow("mains abnormal") << idleState({{40, 1}, {41, 5}}) << T("Mains abnormal  5  s")
                                        << T("异常延时  5  秒");
        // A mains code other than 0, 1 and 2 gives nothing either.
        QTest::newRow("mains code 3") << idleState({{40, 3}}) << unchanged << unchanged;
        QTest::newRow("stand-by") << idleState({{34, 0}, {35, 9}}) << T("Generator Stand-by") << T("发电机待机");
        QTest::newRow("preheat") << idleState({{34, 1}, {35, 5}}) << T("Preheat time  5  s") << T("开机预热延时  5  秒");
        QTest::newRow("cranking") << idleState({{34, 3}, {35, 4}}) << T("Cranking      4  s")
                                  << T("正在起动      4  秒");
        QTest::newRow("running") << idleState({{34, 9}}) << T("Gens normal runing") << T("发电机组正常运行");
        QTest::newRow("cooling") << idleState({{34, 10}, {35, 65535}}) << T("Cooling time  65535  s")
                                 << T("停机散热延时  65535  秒");
        QTest::newRow("wait stop") << idleState({{34, 13}, {35, 3}}) << T("Wait stop 3  s") << T("等待发电机停稳 3  秒");
        QTest::newRow("failed to stop") << idleState({{34, 14}}) << T("Failed to stop") << T("发电机组停机失败");
        // An unknown step gives an empty text, which blanks the label, while an empty optional
        // leaves the label as it was.
        QTest::newRow("step 15") << idleState({{34, 15}, {35, 3}}) << T(QString()) << T(QString());
        QTest::newRow("step 255") << idleState({{34, 0xFF}}) << T(QString()) << T(QString());
    }
    void stateDelay()
    {
        QFETCH(Regs, regs);
        QFETCH(std::optional<QString>, english);
        QFETCH(std::optional<QString>, chinese);
        QCOMPARE(stateDelayText(block(regs)), english);

        // The label keeps its text where the registers give none.
        SupervisionDisplay d;
        // A running-state text is put on the label first, so rows that give no text can show that
        // it stays.
        d.Set_Display_Value(block(idleState({{34, 9}})));
        d.Set_Display_Value(block(regs));
        QCOMPARE(d.text(SupervisionDisplay::StateDelay), english.value_or("Gens normal runing"));

        Language zh(kChinese);
        // The same registers give the Chinese wording; zh switches back when the test ends.
        QCOMPARE(stateDelayText(block(regs)), chinese);
    }

    // How old the values on show are, where the views say it: seconds, then
    // minutes, then hours; the date when it was not today.
    void lastReading_data()
    {
        QTest::addColumn<qint64>("ago");   // milliseconds
        QTest::addColumn<bool>("yesterday");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // 40.5 s shows as 40, not 41.
        QTest::newRow("40 s") << qint64(40'500) << false << "last reading 14:02:11, 40 s ago"
                              << "最后读数 14:02:11，40 秒前";
        QTest::newRow("5 min") << qint64(300'000) << false << "last reading 14:02:11, 5 min ago"
                               << "最后读数 14:02:11，5 分钟前";
        QTest::newRow("3 h") << qint64(3 * 3'600'000) << false << "last reading 14:02:11, 3 h ago"
                             << "最后读数 14:02:11，3 小时前";
        // Twenty hours after 14:02:11 falls on the next day, so the reading's date joins its time.
        QTest::newRow("yesterday") << qint64(20 * 3'600'000) << true << "last reading 2024-05-01 14:02:11, 20 h ago"
                                   << "最后读数 2024-05-01 14:02:11，20 小时前";
    }
    void lastReading()
    {
        QFETCH(qint64, ago);
        QFETCH(bool, yesterday);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        const qint64 last = QDateTime(QDate(2024, 5, 1), QTime(14, 2, 11)).toMSecsSinceEpoch();
        const qint64 now = last + ago;
        // Makes sure the row really does or does not cross midnight in local time, so the date
        // part is tested as the row says.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(now).date() != QDate(2024, 5, 1), yesterday);
        QCOMPARE(SupervisionTexts::lastReading(last, now), english);
        // A last time of 0 means nothing has been read.
        QCOMPARE(SupervisionTexts::lastReading(0, now), "no reading yet");
        Language zh(kChinese);
        QCOMPARE(SupervisionTexts::lastReading(last, now), chinese);
        QCOMPARE(SupervisionTexts::lastReading(0, now), "尚无读数");
    }

    void listsAddAndRemove()
    {
        SupervisionDisplay d;
        d.Display_Status(StatusBits::fromBits({24}));
        d.Display_Status(StatusBits::fromBits({24}));
        QCOMPARE(d.lists().list(StatusList::Warnings), QStringList{"High temp"}); // once, not twice

        d.Display_Status(StatusBits::fromBits({24, 29, 30}));
        // Bits 29 and 30, new in this poll, follow the entry already there.
        QCOMPARE(d.lists().list(StatusList::Warnings), QStringList({"High temp", "Failed to charge", "Under battery"}));
        // A bit that clears removes its own text only; the others keep their order.
        d.Display_Status(StatusBits::fromBits({24, 30}));
        QCOMPARE(d.lists().list(StatusList::Warnings), QStringList({"High temp", "Under battery"}));
        // Set later, listed last, whatever its bit number.
        d.Display_Status(StatusBits::fromBits({24, 25, 30}));
        QCOMPARE(d.lists().list(StatusList::Warnings), QStringList({"High temp", "Under battery", "Low pressure"}));

        // Two shutdowns of one poll are listed in bit order.
        d.Display_Status(StatusBits::fromBits({19, 9}));
        // Bits 9 and 19 are new together, so they go in by bit number; bits 24, 25 and 30 are
        // gone, so the warnings list empties.
        QCOMPARE(d.lists().list(StatusList::Shutdowns), QStringList({"Over speed", "Low pressure alarm"}));
        QVERIFY(d.lists().isEmpty(StatusList::Warnings));

        // One text in two lists: the lists are separate.
        d.Display_Status(StatusBits::fromBits({11, 33, 12, 75, 65, 6, 72, 7}));
        QCOMPARE(d.lists().list(StatusList::Shutdowns), QStringList({"Lost speed", "Gens over freq"}));
        QCOMPARE(d.lists().list(StatusList::Warnings), QStringList{"Lost speed"});
        QCOMPARE(d.lists().list(StatusList::MainsState), QStringList({"Mains loading", "Mains normal"}));
        QCOMPARE(d.lists().list(StatusList::GensState), QStringList({"Gens loading", "Gens normal", "Gens over freq"}));

        // Bits without text leave the lists alone.
        StatusLists before = d.lists();
        // Starting from the bits last read means only textless bits are added on top.
        StatusBits b = *d.bits();
        for (int k : {0, 1, 5, 38, 39, 40, 43, 47, 48, 53, 56, 61, 62, 69, 71, 78, 79})
            b.setBit(k, true);
        d.Display_Status(b);
        QVERIFY(d.lists() == before);
    }

    // Every text bit in both languages, with its list.
    void listTexts_data()
    {
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // The lists travel as int because the data column is int.
        const int M = int(StatusList::MainsState), G = int(StatusList::GensState), W = int(StatusList::Warnings),
                  S = int(StatusList::Shutdowns);
        const struct
        {
            int bit, list;
            const char *en, *zh;
        } rows[] = {
            {6, M, "Mains loading", "市电供电"}, {7, G, "Gens loading", "发电机组供电"},
            {8, S, "Emergency stop", "紧急停机"}, {11, S, "Lost speed", "速度信号丢失停机"},
            {16, S, "Gens OverCur", "发电过流停机"}, {23, S, "Coolant level low", "冷却液位低停机报警"},
            {26, W, "Gens OverCur", "发电过流警告报警"}, {27, W, "Failed to stop", "停机失败警告报警"},
            {28, W, "Fuel level Low", "油位低警告"}, {33, W, "Lost speed", "转速丢失警告报警"},
            {34, W, "Coolant level low", "冷却液位低警告报警"}, {35, W, "Temp. sensor open\"", "温度传感器开路警告"},
            {36, W, "Oil pressure sensor open", "油压传感器开路警告"}, {37, W, "Maintenance warn", "维护时间到警告"},
            {44, S, "Temp. sensor open", "温度传感器开路停机"}, {45, S, "Oil pressure sensor open", "油压传感器开路停机"},
            {46, S, "Maintenance shutdown", "维护时间到停机"}, {64, M, "Mains abnormal", "市电故障"},
            {68, M, "Mains miss phasic", "市电缺相"}, {14, S, "Gens over volt", "过压报警停机"},
            {73, G, "Gens over volt", "发电过压"}, {77, G, "Gens over current", "发电过流"},
        };
        for (const auto &r : rows)
            QTest::addRow("bit %d", r.bit) << r.bit << r.list << QString::fromUtf8(r.en) << QString::fromUtf8(r.zh);
    }
    void listTexts()
    {
        QFETCH(int, bit);
        QFETCH(int, list);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        SupervisionDisplay d;
        // The English text comes from a display filled before the language switch.
        d.Display_Status(StatusBits::fromBits({bit}));
        QCOMPARE(d.lists().list(StatusList(list)), QStringList{english});
        // A second display, filled after the switch, collects its texts in Chinese.
        Language zh(kChinese);
        SupervisionDisplay z;
        z.Display_Status(StatusBits::fromBits({bit}));
        QCOMPARE(z.lists().list(StatusList(list)), QStringList{chinese});
    }

    void everyTextBitHasAChineseText()
    {
        Language zh(kChinese);
        // A text equal to its source counts as untranslated here.
        for (const StatusBitText &t : SupervisionTexts::statusBitTexts())
            QVERIFY2(SupervisionTexts::text(t.text) != QLatin1String(t.text.source), t.text.source);
    }

    void lampsAndPictures()
    {
        SupervisionDisplay d;
        QVERIFY(!d.normalShown()); // no green NORMAL before a status has been read
        QVERIFY(!d.commonAlarmRed());
        QVERIFY(d.contactClosed(6)); // the emergency-stop contact is closed until it acts
        QVERIFY(!d.contactClosed(0));

        // One poll sets the lamps, the contact pictures and the outputs together; the expected
        // values below follow from these bits.
        d.Display_Status(StatusBits::fromBits({0, 6, 65, 41, 48, 49, 53, 56, 58, 61}));
        QVERIFY(!d.normalShown());
        QVERIFY(d.commonAlarmRed());
        QCOMPARE(QList<bool>({d.mimicLamp(0), d.mimicLamp(1), d.mimicLamp(2), d.mimicLamp(3)}),
                 QList<bool>({true, true, false, false}));
        QCOMPARE(QList<bool>({d.modeLamp(0), d.modeLamp(1), d.modeLamp(3), d.modeLamp(4)}),
                 QList<bool>({true, false, false, false}));
        QVERIFY(!d.contactClosed(6));
        QVERIFY(d.contactClosed(0));
        QVERIFY(!d.contactClosed(1));
        QVERIFY(d.contactClosed(4));
        QCOMPARE(QList<bool>({d.outputActive(0), d.outputActive(1), d.outputActive(2), d.outputActive(3),
                              d.outputActive(4), d.outputActive(5)}),
                 QList<bool>({true, false, true, false, false, true}));

        // The common-alarm lamp changes colour with each poll while the alarm lasts.
        d.Display_Status(StatusBits::fromBits({0, 72, 7, 40}));
        QVERIFY(!d.commonAlarmRed());
        QCOMPARE(QList<bool>({d.mimicLamp(0), d.mimicLamp(1), d.mimicLamp(2), d.mimicLamp(3)}),
                 QList<bool>({false, false, true, true}));
        QVERIFY(d.modeLamp(3));
        d.Display_Status(StatusBits::fromBits({0}));
        QVERIFY(d.commonAlarmRed());
        // Bit 43 alone leaves the alarm lamp unlit, shows NORMAL and lights mode lamp 4.
        d.Display_Status(StatusBits::fromBits({43}));
        QVERIFY(!d.commonAlarmRed());
        QVERIFY(d.normalShown());
        QVERIFY(d.modeLamp(4));
    }

    void captions_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("input 0") << false << 0 << false << 1 << "Not used" << "未使用";
        QTest::newRow("input 5") << false << 5 << false << 0 << "WTH STOP by cool" << "温度过高时散热停机";
        // One code can name different inputs on the two module types: 7 is an input on AMF and
        // reserved on auto start.
        QTest::newRow("input 7 AMF") << false << 7 << false << 1 << "Mains closed input" << "市电合闸状态输入";
        QTest::newRow("input 7 auto start") << false << 7 << true << 1 << "Reserve" << "保留";
        // Code 16 changes with model and module type together in these rows.
        QTest::newRow("input 16 U/E") << false << 16 << false << 1 << "Remote control mode" << "远程控制模式";
        QTest::newRow("input 16 K") << false << 16 << true << 0 << "Panel Lock" << "面板按键禁止";
        // Codes beyond the table give an empty caption in both languages.
        QTest::newRow("input 17") << false << 17 << false << 1 << "" << "";
        QTest::newRow("input 255") << false << 255 << false << 0 << "" << "";
        QTest::newRow("output 0") << true << 0 << false << 0 << "Not used" << "未使用";
        QTest::newRow("output 6 AMF") << true << 6 << false << 0 << "Close mains" << "市电合闸";
        QTest::newRow("output 6 auto start") << true << 6 << true << 0 << "Not used" << "保留";
        QTest::newRow("output 13") << true << 13 << false << 1 << "In auto mode" << "系统在自动模式";
        QTest::newRow("output 14 K") << true << 14 << false << 0 << "Shutdown alarm" << "停机报警输出";
        QTest::newRow("output 14 U/E") << true << 14 << false << 1 << "Reserve" << "保留";
        QTest::newRow("output 17") << true << 17 << true << 1 << "Reserve" << "保留";
        QTest::newRow("output 18") << true << 18 << false << 0 << "" << "";
    }
    void captions()
    {
        QFETCH(bool, output);
        QFETCH(int, code);
        QFETCH(bool, autoStart);
        QFETCH(int, model);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        const ModuleType type = autoStart ? ModuleType::autoStart() : ModuleType::amf();
        // The lambda is called under each language, so the same arguments give both texts.
        const auto caption = [&] {
            return output ? SupervisionTexts::outConfig(code, type, model)
                          : SupervisionTexts::Display_InputConfig(code, type, model);
        };
        QCOMPARE(caption(), english);
        Language zh(kChinese);
        QCOMPARE(caption(), chinese);
    }

    // The caption read names outputs from 104..107 and inputs from every other
    // register from 110, low bytes only.
    void captionRead()
    {
        CaptionBlock b;
        // Outputs 1..4 come from registers 104..107; 105 holds 0x0206, whose low byte 6 reads as
        // the auto-start code 6, Not used.
        b.set(104, 1).set(105, 0x0206).set(106, 14).set(107, 18);
        // 111 holds 4 but lies between input registers and is not read; 132 carries the AC system
        // code 3.
        b.set(110, 7).set(111, 4).set(112, 10).set(114, 16).set(116, 0).set(118, 13).set(132, 3);
        SupervisionDisplay d;
        // captionsRead stays false until the first Set_Display_Caption.
        QVERIFY(!d.captionsRead());
        d.Set_Display_Caption(b, ModuleType::autoStart(), 0);
        QVERIFY(d.captionsRead());
        QCOMPARE(QStringList({d.outputCaption(1), d.outputCaption(2), d.outputCaption(3), d.outputCaption(4)}),
                 QStringList({"Common alarm", "Not used", "Shutdown alarm", ""}));
        QCOMPARE(QStringList({d.inputCaption(1), d.inputCaption(2), d.inputCaption(3), d.inputCaption(4),
                              d.inputCaption(5)}),
                 QStringList({"Reserve", "Remote start", "Panel Lock", "Not used", "Fuel level shutdown"}));
        QCOMPARE(d.acSystem(), 3);

        // A reply built by hand, with register 28 of the block holding 2 and every other register
        // 0.
        QByteArray reply("\x01\x03\x3A", 3);
        for (int i = 0; i < CaptionBlock::kRegisters; ++i)
            reply.append(char(0)).append(char(i == 28 ? 2 : 0));
        reply.append("\0\0", 2);
        QCOMPARE(CaptionBlock::fromReply(reply)->acSystem(), 2);
        // A reply cut to 62 bytes is refused.
        QVERIFY(!CaptionBlock::fromReply(reply.left(62)));
    }

    // The voltage layout of every AC system code, for both module types.
    void acSystemLayout_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("lineToLineBefore"); // the mains side's mode at page entry
        QTest::addColumn<QString>("expected");
        // The expected layout, side by side: mains button (visible, enabled, mode),
        // generator button, then phase groups reading/unit/frame as 1 and 0:
        // mains phase 2, mains phase 3, generator phase 1 reading, generator phase
        // 2, generator phase 3. The start is all shown, buttons enabled, L-N.
        QTest::newRow("0 AMF") << 0 << false << false << "VE-N VE-N 111 111 1 111 111";
        QTest::newRow("0 auto start") << 0 << true << false << "VE-N VE-N 111 111 1 111 111";
        QTest::newRow("1 AMF, L-N") << 1 << false << false << "VE-N VE-N 111 000 1 111 000";
        // Code 1 with the mains side in line-to-line mode also hides the phase 2 groups on both
        // sides, not only phase 3.
        QTest::newRow("1 AMF, L-L") << 1 << false << true << "VE-L VE-N 000 000 1 000 000";
        // On auto start the same code keeps mains phase 2 and only the generator phase 2 reading.
        QTest::newRow("1 auto start, L-L") << 1 << true << true << "VE-L VE-N 111 000 1 100 000";
        // Code 2 disables both buttons, forces phase-to-neutral and hides the phase 2 and 3 groups
        // on both sides.
        QTest::newRow("2 AMF") << 2 << false << true << "V--N V--N 000 000 1 000 000";
        QTest::newRow("2 auto start") << 2 << true << false << "V--N V--N 000 000 1 000 000";
        // Code 3 hides both buttons and forces line-to-line on AMF; auto start keeps the mains
        // button.
        QTest::newRow("3 AMF") << 3 << false << false << "-E-L -E-L 111 111 1 111 111";
        QTest::newRow("3 auto start") << 3 << true << false << "VE-N -E-L 111 111 1 111 111";
        // An unknown code changes nothing, the mains side staying line-to-line.
        QTest::newRow("4 leaves it") << 4 << false << true << "VE-L VE-N 111 111 1 111 111";
    }
    void acSystemLayout()
    {
        QFETCH(int, code);
        QFETCH(bool, autoStart);
        QFETCH(bool, lineToLineBefore);
        QFETCH(QString, expected);
        VoltageLayout l;
        // Buttons start enabled so that disabling by a code shows in the result.
        for (LineMode &m : l.lineMode)
            m.buttonEnabled = true;
        l.lineMode[0].lineToLine = lineToLineBefore;
        l.applyAcSystem(code, autoStart ? ModuleType::autoStart() : ModuleType::amf());
        const auto button = [](const LineMode &m) {
            return QStringLiteral("%1%2-%3")
                .arg(m.buttonVisible ? "V" : "-", m.buttonEnabled ? "E" : "-", m.lineToLine ? "L" : "N");
        };
        const auto group = [](const PhaseGroup &g) {
            return QStringLiteral("%1%2%3").arg(int(g.reading)).arg(int(g.unit)).arg(int(g.frame));
        };
        const QString got = QStringList{button(l.lineMode[0]), button(l.lineMode[1]), group(l.mainsPhase2),
                                        group(l.mainsPhase3), QString::number(int(l.gensPhase1Reading)),
                                        group(l.gensPhase2), group(l.gensPhase3)}
                                .join(QLatin1Char(' '));
        QCOMPARE(got, expected);
    }

    // A hidden group comes back with a later entry's code 0; the captions of the
    // buttons stay as code 3 left them.
    void layoutAcrossEntries()
    {
        SupervisionDisplay d;
        d.setProbeResult(true);
        d.Set_Display_Caption(CaptionBlock().set(132, 2), ModuleType::amf(), 1);
        // Code 2 disables the mains button and hides mains phase 3.
        QVERIFY(!d.layout().lineMode[0].buttonEnabled);
        QVERIFY(!d.layout().mainsPhase3.reading);
        // Each entry probes again before its captions are read.
        d.setProbeResult(true);
        d.Set_Display_Caption(CaptionBlock().set(132, 3), ModuleType::amf(), 1);
        d.Set_Display_Caption(CaptionBlock().set(132, 0), ModuleType::amf(), 1);
        QVERIFY(d.layout().mainsPhase3.reading);
        QVERIFY(d.layout().lineMode[0].buttonVisible);
        // Code 3 set line-to-line and code 0 keeps it, so the button offers L-N.
        QCOMPARE(d.layout().lineMode[0].buttonText(), "L-N");
        d.setProbeResult(false);
        // A failed probe disables the generator button at once.
        QVERIFY(!d.layout().lineMode[1].buttonEnabled);
    }

    void counterWrites_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QList<CounterWrite>>("writes");
        using W = QList<CounterWrite>;
        // Hours split into 192 (value / 10000) and 193 (value % 10000), minutes go to 194, and 195
        // is written as 0.
        QTest::newRow("hours 0:0") << 1 << qint64(0) << qint64(0) << W{{192, 0}, {193, 0}, {194, 0}, {195, 0}};
        QTest::newRow("hours 1234567:59") << 1 << qint64(1234567) << qint64(59)
                                          << W{{192, 123}, {193, 4567}, {194, 59}, {195, 0}};
        // Starts go to 196 and 197 in the same split: 10000 gives 1 and 0.
        QTest::newRow("10000 starts") << 2 << qint64(10000) << qint64(0) << W{{196, 1}, {197, 0}};
        QTest::newRow("energy") << 3 << qint64(1234567) << qint64(0) << W{{198, 123}, {199, 4567}};
        // 655360000 / 10000 = 65536, one past the largest 16-bit value, and the write carries it
        // as it is.
        QTest::newRow("energy beyond 16 bits") << 3 << qint64(655360000) << qint64(0) << W{{198, 65536}, {199, 0}};
        // Counter 0 writes nothing.
        QTest::newRow("none") << 0 << qint64(5) << qint64(0) << W{};
    }
    void counterWrites()
    {
        QFETCH(int, counter);
        QFETCH(qint64, value);
        QFETCH(qint64, minutes);
        QFETCH(QList<CounterWrite>, writes);
        QCOMPARE(qdx::counterWrites(counter, value, minutes), writes);
    }

    // The monitor's table: every reading in its format and unit.
    void readingTable()
    {
        const LiveBlock b = block({{6, 501}, {29, 7}, {46, 12}, {47, 34}, {50, 45}});
        QStringList seen;
        for (const LiveReading &r : liveReadings()) {
            // Each key may appear only once.
            QVERIFY2(!seen.contains(QLatin1String(r.key)), r.key);
            seen << QLatin1String(r.key);
        }
        const auto find = [&](const char *key) {
            for (const LiveReading &r : liveReadings())
                if (qstrcmp(r.key, key) == 0)
                    return readingText(b, r);
            // A key not found gives a text no reading can have, so the compare fails showing it.
            return QStringLiteral("missing");
        };
        QCOMPARE(find("mains_frequency"), "50.1");
        QCOMPARE(find("power_factor"), "0.07");
        // 12 * 10000 + 34 = 120034.
        QCOMPARE(find("starts"), "120034");
        QCOMPARE(find("version"), "4.5");
        // A zero register shows as 0.
        QCOMPARE(find("gens_l3_l1"), "0");
    }
};

// Creates a QCoreApplication without a GUI before running the slots.
QTEST_GUILESS_MAIN(TstSupervisionDisplay)
#include "tst_supervision_display.moc"
