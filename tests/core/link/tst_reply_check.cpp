// Whether the bytes that came back answer the request that was sent.
#include "core/link/crc16.h"
#include "core/link/frame.h"
#include "core/i18n/language.h"
#include "core/link/link_messages.h"
#include "core/link/reply_check.h"

#include <QTest>

using namespace qdx;

namespace {

// The bytes in hex with their check code appended.
QByteArray framed(const char *hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    Crc16::append(bytes);
    return bytes;
}

// Flips bits in the last byte by XOR with 0x5A, which is nonzero, so that byte always changes. The
// length stays the same but the check code no longer matches.
QByteArray spoilt(QByteArray bytes)
{
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
    return bytes;
}

// The request fields follow the rows below: address, function, register, then count or value. One
// register comes back as address, function, byte count 2, two data bytes and two check bytes:
// 1+1+1+2+2 = 7.
const Request kProbe{1, 3, 151, 1};           // 7-byte reply
// 80 bits pack into 10 bytes, so 3 header bytes + 10 + 2 check bytes = 15.
const Request kBits{1, 1, 0, 80};             // 15-byte reply
// A function 6 write is answered by its own 8-byte echo: address, function, two register bytes,
// two value bytes and two check bytes.
const Request kParameter{0, 6, 153, 1234};    // echo
const Request kClosing{0, 6, 154, 1};         // echo
// Rows 60 and 61 show that both 00FF and FF00 pass as the echo of this coil write.
const Request kCoil{1, 5, 2, 0x00FF};         // echo, value not compared

// A sound frame that answers another request; got and wanted carry the value of the field that
// differs.
ReplyCheck foreign(ReplyField field, int got, int wanted)
{
    return {ReplyFault::Foreign, field, got, wanted, 0};
}

} // namespace

// Registered so both types can be QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(qdx::Request)
Q_DECLARE_METATYPE(qdx::ReplyCheck)

class TstReplyCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ReplyCheck>("expected");

        // A default-constructed ReplyCheck is the good verdict; phrasesForTheUser shows it is
        // described by an empty string.
        const ReplyCheck good;
        QTest::newRow("probe answered") << kProbe << framed("0103020001") << good;
        QTest::newRow("status bits answered") << kBits << framed("01010A00000000000000000000") << good;
        QTest::newRow("register echo") << kParameter << framed("0006009904D2") << good;
        QTest::newRow("coil echo 00 FF") << kCoil << framed("0105000200FF") << good;
        QTest::newRow("coil echo FF 00") << kCoil << framed("01050002FF00") << good;

        QTest::newRow("nothing") << kProbe << QByteArray() << ReplyCheck{ReplyFault::Nothing, ReplyField::None, 0, 7, 0};
        // Keeps the first 3 bytes of a 7-byte reply, so got is 3 and wanted is 7.
        QTest::newRow("short") << kProbe << framed("0103020001").left(3)
                               << ReplyCheck{ReplyFault::Short, ReplyField::None, 3, 7, 0};
        // 7 good bytes plus one zero byte make 8, which is one more than wanted.
        QTest::newRow("long") << kProbe << framed("0103020001") + QByteArray(1, char(0))
                              << ReplyCheck{ReplyFault::Long, ReplyField::None, 8, 7, 0};
        // Unlike the length faults, a WrongCheck verdict carries no got or wanted counts.
        QTest::newRow("wrong check bytes") << kProbe << spoilt(framed("0103020001"))
                                           << ReplyCheck{ReplyFault::WrongCheck, ReplyField::None, 0, 0, 0};
        QTest::newRow("echo with wrong check bytes") << kClosing << spoilt(framed("0006009A0001"))
                                                     << ReplyCheck{ReplyFault::WrongCheck, ReplyField::None, 0, 0, 0};

        // Sound frames that answer something else.
        QTest::newRow("other slave") << kProbe << framed("0203020001") << foreign(ReplyField::Address, 2, 1);
        QTest::newRow("other function") << kProbe << framed("0101020001") << foreign(ReplyField::Function, 1, 3);
        // One register needs byte count 2, so a count of 4 is foreign even when the frame is
        // sound.
        QTest::newRow("other byte count") << kProbe << framed("0103040001") << foreign(ReplyField::ByteCount, 4, 2);
        // Register 0x99 (153) comes back where 0x9A (154) was written.
        QTest::newRow("echo of the previous parameter")
            << kClosing << framed("0006009904D2") << foreign(ReplyField::Register, 153, 154);
        // 0x04D3 is 1235, one more than the written 1234.
        QTest::newRow("echo of another value") << kParameter << framed("0006009904D3")
                                               << foreign(ReplyField::Value, 1235, 1234);
        QTest::newRow("echo of another coil") << kCoil << framed("0105000100FF") << foreign(ReplyField::Register, 1, 2);
        // 7 bytes plus 2 check bytes make 9, against the 8 of an echo. The length verdict comes
        // out here, not a foreign function.
        QTest::newRow("write answered by a read reply")
            << kClosing << framed("00030400010002") << ReplyCheck{ReplyFault::Long, ReplyField::None, 9, 8, 0};

        // Refusals, whatever length the request waits for.
        QTest::newRow("exception 02") << kProbe << framed("018302")
                                      << ReplyCheck{ReplyFault::Exception, ReplyField::None, 0, 0, 2};
        // The refusal frame is 5 bytes with its check code; the two bytes behind it do not stop it
        // from being judged as an exception.
        QTest::newRow("exception with noise behind") << kBits << framed("018101") + "\x55\x55"
                                                     << ReplyCheck{ReplyFault::Exception, ReplyField::None, 0, 0, 1};
        QTest::newRow("exception to a write") << kClosing << framed("008603")
                                              << ReplyCheck{ReplyFault::Exception, ReplyField::None, 0, 0, 3};
        // A refusal from the wrong slave is reported as a foreign address, not as an exception.
        QTest::newRow("exception from another slave") << kProbe << framed("058302")
                                                      << foreign(ReplyField::Address, 5, 1);
        // With its check code spoilt, the refusal is not taken as an exception; it is judged by
        // length instead, 5 of 7.
        QTest::newRow("exception with wrong check bytes") << kProbe << spoilt(framed("018302"))
                                                          << ReplyCheck{ReplyFault::Short, ReplyField::None, 5, 7, 0};
        // 0x81 is not 0x83 with the top bit set, so this refusal does not match the probe and
        // falls back to a short reply.
        QTest::newRow("exception to another function") << kProbe << framed("018102")
                                                       << ReplyCheck{ReplyFault::Short, ReplyField::None, 5, 7, 0};
    }
    void verdicts()
    {
        QFETCH(Request, request);
        QFETCH(QByteArray, bytes);
        QFETCH(ReplyCheck, expected);
        const ReplyCheck check = checkReply(request, bytes);
        QCOMPARE(int(check.fault), int(expected.fault));
        QCOMPARE(int(check.field), int(expected.field));
        QCOMPARE(check.got, expected.got);
        QCOMPARE(check.wanted, expected.wanted);
        QCOMPARE(check.exceptionCode, expected.exceptionCode);
        // isExceptionReply must agree with the fault in every row, so the two functions cannot
        // drift apart.
        QCOMPARE(isExceptionReply(request, bytes), expected.fault == ReplyFault::Exception);
    }

    // The caller's length holds: a read the caller sizes on its own, and a write
    // sent through a read (the calibration's coefficients) is still an echo.
    void expectedLengthFromTheCaller()
    {
        // 100 registers: 3 + 200 data bytes + 2 check bytes = 205.
        const Request block{1, 3, 52, 100};
        QCOMPARE(replyLengthFor(block), 205);
        QCOMPARE(replyLengthFor(Request{1, 1, 0, 80}), 15);
        QCOMPARE(replyLengthFor(Request{0, 6, 84, 5}), 8);
        // For function 43 no length is derived, and 0 is returned.
        QCOMPARE(replyLengthFor(Request{1, 43, 0, 0}), 0);
        const QByteArray probe = framed("0103020001");
        // A length of 9 from the caller overrides the derived 7, so the good 7-byte probe is
        // judged short.
        QCOMPARE(int(checkReply(Request{1, 3, 151, 1}, probe, 9).fault), int(ReplyFault::Short));
        // quint16(-5) is 65531, 0xFFFB, which is the value the echo below carries.
        const Request coefficient{0, 6, 84, quint16(-5)};
        QVERIFY(checkReply(coefficient, framed("00060054FFFB"), 8).ok());
        // 0x55 is register 85, but 84 was written.
        QCOMPARE(checkReply(coefficient, framed("00060055FFFB"), 8), foreign(ReplyField::Register, 85, 84));
    }

    void phrasesForTheUser_data()
    {
        QTest::addColumn<ReplyCheck>("check");
        QTest::addColumn<QString>("text");
        QTest::newRow("good") << ReplyCheck{} << QString();
        QTest::newRow("nothing") << ReplyCheck{ReplyFault::Nothing, ReplyField::None, 0, 7, 0} << "nothing came back";
        QTest::newRow("short") << ReplyCheck{ReplyFault::Short, ReplyField::None, 3, 7, 0} << "3 of 7 bytes came back";
        QTest::newRow("long") << ReplyCheck{ReplyFault::Long, ReplyField::None, 9, 7, 0}
                              << "9 bytes came back instead of 7";
        QTest::newRow("check bytes") << ReplyCheck{ReplyFault::WrongCheck, ReplyField::None, 0, 0, 0}
                                     << "a reply with wrong check bytes";
        QTest::newRow("exception 02") << ReplyCheck{ReplyFault::Exception, ReplyField::None, 0, 0, 2}
                                      << "exception 02, illegal data address";
        // A code with no known name is printed as two uppercase hex digits alone: 0x2A gives "2A".
        QTest::newRow("unknown exception") << ReplyCheck{ReplyFault::Exception, ReplyField::None, 0, 0, 0x2A}
                                           << "exception 2A";
        QTest::newRow("foreign echo") << foreign(ReplyField::Register, 153, 154) << "the echo of register 153, not 154";
        QTest::newRow("other slave") << foreign(ReplyField::Address, 2, 1) << "a reply from slave 2, not 1";
    }
    void phrasesForTheUser()
    {
        QFETCH(ReplyCheck, check);
        QFETCH(QString, text);
        QCOMPARE(describeReply(check), text);
    }

    void phrasesInChinese()
    {
        // The strings are made in Chinese, and English is restored before any QCOMPARE. A failing
        // comparison returns early, so this order keeps it from leaving the language switched for
        // later tests.
        QVERIFY(applyInterfaceLanguage(kChinese));
        const QString refused = describeReply(ReplyCheck{ReplyFault::Exception, ReplyField::None, 0, 0, 2});
        const QString partial = LinkMessages::partialAnswer(
            describeReply(ReplyCheck{ReplyFault::Short, ReplyField::None, 3, 7, 0}), 1);
        const QString waiting = LinkMessages::waiting(5);
        QVERIFY(applyInterfaceLanguage(kEnglish));
        QCOMPARE(refused, QString("异常 02，非法数据地址"));
        QCOMPARE(partial, QString("1 秒内只收到 7 字节中的 3 字节"));
        QCOMPARE(waiting, QString("正在等待控制器…（最长 5 秒）"));
        // Back in English, a fractional time keeps its decimal: 2.5 s.
        QCOMPARE(LinkMessages::waiting(2.5), QString("waiting for the controller… (up to 2.5 s)"));
    }

    // Whatever the line brings, the verdict is reached without reading past the
    // bytes: every prefix of a reply and a run of garbage.
    void anyBytesAreJudged()
    {
        const QByteArray reply = framed("01030400010002");
        // Two registers make 3+4+2 = 9 bytes. Every prefix from 0 to 9 bytes is checked, and only
        // the full 9 may pass.
        for (int n = 0; n <= reply.size(); ++n) {
            const ReplyCheck check = checkReply(Request{1, 3, 0, 2}, reply.left(n));
            QCOMPARE(check.ok(), n == reply.size());
        }
        QByteArray garbage;
        for (int i = 0; i < 300; ++i) {
            // char(i * 37) wraps modulo 256, which gives a varied byte run that grows to 300
            // bytes.
            garbage.append(char(i * 37));
            // The verdicts are ignored here; what matters is that checkReply returns for every
            // request and every caller length from 0 to 8, including a zero-register read.
            for (const Request &r : {kProbe, kBits, kParameter, kCoil, Request{1, 3, 0, 0}})
                checkReply(r, garbage, i % 9);
        }
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstReplyCheck)
#include "tst_reply_check.moc"
