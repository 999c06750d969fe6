/*
 * Builds one MessageSample for each variant of the tool's messages, each tagged with the name of
 * the function that built it. A name can appear more than once when its function has several
 * forms, such as outsideMargin with and without arguments. Most entries use fixed sample
 * arguments. Some take their reason text from the program itself: a real read of a path that does
 * not exist, and a settings file written unparseable into a temporary folder. The list is built in
 * a fixed order: the literal entries first, then the appended groups.
 */
#include "tests/support/message_samples.h"

#include "core/access/access_messages.h"
#include "core/access/access_store.h"
#include "core/calibration/calibration_messages.h"
#include "core/config/config_file.h"
#include "core/config/transfer_messages.h"
#include "core/editor/value_changes.h"
#include "core/files/plain_file.h"
#include "core/link/line_writes.h"
#include "core/link/link_messages.h"
#include "core/supervision/supervision_messages.h"
#include "core/trends/trend_messages.h"

#include <QFile>
#include <QTemporaryDir>

namespace qdx::test {

QList<MessageSample> messageSamples()
{
    // A path used only as text in messages; nothing here opens it.
    const QString file = QStringLiteral("/home/user/site.Qdx");
    // One refusal reason, reused by every message below that takes a reason.
    const QString reason = PlainFile::refusal(PlainFile::Kind::Other);
    QList<MessageSample> s = {
        {QStringLiteral("passwordError"), AccessMessages::passwordError()},
        {QStringLiteral("passwordMismatch"), AccessMessages::passwordMismatch()},
        {QStringLiteral("exitQuestion"), AccessMessages::exitQuestion()},
        {QStringLiteral("zeroMeasured"), CalibrationMessages::zeroMeasured()},
        {QStringLiteral("outsideMargin"), CalibrationMessages::outsideMargin()},
        {QStringLiteral("outsideMargin"), CalibrationMessages::outsideMargin(12, QStringLiteral("241"))},
        {QStringLiteral("entryNotANumber"), CalibrationMessages::entryNotANumber(3, QStringLiteral("--"))},
        {QStringLiteral("entryTooLarge"), CalibrationMessages::entryTooLarge(12, QStringLiteral("99999999999"))},
        {QStringLiteral("coefficientNotAcknowledged"),
         CalibrationMessages::coefficientNotAcknowledged(4, 1004, LinkMessages::noAnswer(5))},
        {QStringLiteral("readComplete"), TransferMessages::readComplete()},
        {QStringLiteral("readModelMismatch"), TransferMessages::readModelMismatch()},
        {QStringLiteral("readFailure"), TransferMessages::readFailure()},
        {QStringLiteral("writePortCannotOpen"), TransferMessages::writePortCannotOpen()},
        {QStringLiteral("writeModuleTypeMismatch"), TransferMessages::writeModuleTypeMismatch()},
        {QStringLiteral("loadWrongHeader"), TransferMessages::loadWrongHeader()},
        {QStringLiteral("loadIncomplete"), TransferMessages::loadIncomplete(17, 154)},
        {QStringLiteral("loadNotANumber"), TransferMessages::loadNotANumber(17, QStringLiteral("12a"))},
        {QStringLiteral("loadFieldOutOfRange"), TransferMessages::loadFieldOutOfRange(17, QStringLiteral("70000"))},
        {QStringLiteral("loadOtherModel"), TransferMessages::loadOtherModel(11)},
        {QStringLiteral("loadTooLarge"), TransferMessages::loadTooLarge(1 << 20)},
        {QStringLiteral("loadUnreadable"), TransferMessages::loadUnreadable(file, reason)},
        {QStringLiteral("loadUnreadable"),
         TransferMessages::loadUnreadable(file, PlainFile::read(QStringLiteral("/nonexistent/site.Qdx"), 1024).error)},
        {QStringLiteral("saveFailed"), TransferMessages::saveFailed(file, PlainFile::refusal(PlainFile::Kind::Folder))},
        {QStringLiteral("saveNothingToCollect"), TransferMessages::saveNothingToCollect(23)},
        {QStringLiteral("unsavedEdits"), TransferMessages::unsavedEdits(TransferMessages::Discarding::Load)},
        {QStringLiteral("unsavedEdits"), TransferMessages::unsavedEdits(TransferMessages::Discarding::Read)},
        {QStringLiteral("unsavedEdits"), TransferMessages::unsavedEdits(TransferMessages::Discarding::Exit)},
        {QStringLiteral("writeFailure"), LinkMessages::writeFailure()},
        {QStringLiteral("writeStopped"), LinkMessages::writeStopped(LineWrites::severalEchoes())},
        {QStringLiteral("confirmBroadcastWrite"),
         TransferMessages::confirmBroadcastWrite(LineWrites::broadcastWarning(QStringLiteral("COM3"), 2))},
        {QStringLiteral("portCannotOpen"), LinkMessages::portCannotOpen(3)},
        {QStringLiteral("emptyPasswords"), AccessMessages::emptyPasswords({1, 3})},
        {QStringLiteral("recordingNotStarted"), TrendMessages::recordingNotStarted(reason)},
        {QStringLiteral("recordingStopped"), TrendMessages::recordingStopped(reason)},
        {QStringLiteral("fileNotSaved"), TrendMessages::fileNotSaved(reason)},
        {QStringLiteral("recordingNotOpened"), TrendMessages::recordingNotOpened(reason)},
    };
    {
        // The editor's note on values it did not take, long enough to be cut.
        QList<ValueChange> refused;
        // Thirty refused changes, parameters 30 to 59, each with the value 60000 and an empty
        // optional.
        for (int parameter = 30; parameter < 60; ++parameter)
            refused.append({parameter, quint16(60000), std::nullopt, ValueChange::Why::Refused});
        // The first two changes alone give the short form; the next line passes all thirty with
        // the flag set.
        s.append({QStringLiteral("notTaken"), ValueChanges::notTaken(refused.mid(0, 2), false)});
        s.append({QStringLiteral("notTaken"), ValueChanges::notTaken(refused, true)});
        // A file refused, through the file's own reasons.
        ConfigFile::Result result;
        // An incomplete file with 40 fields, so ConfigFile::message chooses its text from that
        // status and count.
        result.status = ConfigFile::Status::Incomplete;
        result.fields = 40;
        s.append({QStringLiteral("message"), ConfigFile::message(result, file)});
    }
    {
        // A counter that fails part-way, after its first register took.
        const CounterProgress progress{PollingCycle::HoursRun, counterWrites(PollingCycle::HoursRun, 120000, 30), 1,
                                       LinkMessages::noAnswer(5)};
        // Both counter messages are built from the same progress: the HoursRun counter writing
        // 120000, with 1 as its third field and noAnswer(5) as the failure.
        s.append({QStringLiteral("counterPartlyWritten"), SupervisionMessages::counterPartlyWritten(progress)});
        s.append({QStringLiteral("counterLeftPartial"), SupervisionMessages::counterLeftPartial(progress)});
        // 999999999 is passed as a counter value for GeneratorEnergy to build the too-large
        // message.
        s.append({QStringLiteral("counterTooLarge"),
                  SupervisionMessages::counterTooLarge(PollingCycle::GeneratorEnergy, 999999999)});
    }
    // The folder is only text in the paths below.
    const QString folder = QStringLiteral("/opt/qdxtool");
    // Five issue kinds, each shown with the same path and reason.
    for (AccessIssueKind kind : {AccessIssueKind::PasswordFileNotCreated, AccessIssueKind::PasswordFileUnreadable,
                                 AccessIssueKind::InstallLogNotUpdated, AccessIssueKind::SettingsUnreadable,
                                 AccessIssueKind::SettingsMadeOwnerOnly})
        s.append({QStringLiteral("issue"), AccessMessages::issue({kind, folder + QStringLiteral("/pw.dat"), reason})});
    {
        // A settings file the store cannot parse, with the store's own reason.
        QTemporaryDir dir;
        // The store is set on a fresh temporary folder, so its settings path lies inside that
        // folder.
        const AccessStore store(dir.path());
        QFile ini(store.programFolder().settings().path());
        // The unclosed quote makes the file unparseable; if the open fails, nothing is written.
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[access]\nlevel4 \"unclosed\n");
        ini.close();
        // The reason is whatever superuserSettings() reports when asked after the file was
        // written; the folder is removed only after the message has been built.
        s.append({QStringLiteral("issue"), AccessMessages::issue({AccessIssueKind::SettingsUnreadable,
                                                                   store.programFolder().settings().path(),
                                                                   store.superuserSettings().error})});
    }
    // One message for each of four password-change errors, all with the same path and detail.
    for (PasswordChangeError error : {PasswordChangeError::InvalidLine, PasswordChangeError::NotStorable,
                                      PasswordChangeError::Unreadable, PasswordChangeError::WriteFailed}) {
        PasswordChangeResult result;
        result.error = error;
        result.path = folder + QStringLiteral("/pw.dat");
        result.detail = reason;
        s.append({QStringLiteral("passwordNotChanged"), AccessMessages::passwordNotChanged(result)});
    }
    // Each entry is built in the interface language installed at the time of the call.
    return s;
}

} // namespace qdx::test
