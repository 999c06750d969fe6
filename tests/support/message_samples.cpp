#include "tests/support/message_samples.h"

#include "core/access/access_messages.h"
#include "core/access/access_store.h"
#include "core/calibration/calibration_messages.h"
#include "core/config/transfer_messages.h"
#include "core/link/link_messages.h"

namespace qdx::test {

QList<MessageSample> messageSamples()
{
    const QString file = QStringLiteral("/home/user/site.Qdx");
    const QString reason = TransferMessages::notARegularFile(true);
    QList<MessageSample> s = {
        {QStringLiteral("passwordError"), AccessMessages::passwordError()},
        {QStringLiteral("passwordMismatch"), AccessMessages::passwordMismatch()},
        {QStringLiteral("exitQuestion"), AccessMessages::exitQuestion()},
        {QStringLiteral("zeroMeasured"), CalibrationMessages::zeroMeasured()},
        {QStringLiteral("outsideMargin"), CalibrationMessages::outsideMargin()},
        {QStringLiteral("entryNotANumber"), CalibrationMessages::entryNotANumber(3, QStringLiteral("--"))},
        {QStringLiteral("entryTooLarge"), CalibrationMessages::entryTooLarge(12, QStringLiteral("99999999999"))},
        {QStringLiteral("readComplete"), TransferMessages::readComplete()},
        {QStringLiteral("readModelMismatch"), TransferMessages::readModelMismatch()},
        {QStringLiteral("readFailure"), TransferMessages::readFailure()},
        {QStringLiteral("writePortCannotOpen"), TransferMessages::writePortCannotOpen()},
        {QStringLiteral("writeModuleTypeMismatch"), TransferMessages::writeModuleTypeMismatch()},
        {QStringLiteral("loadWrongHeader"), TransferMessages::loadWrongHeader()},
        {QStringLiteral("loadFieldOutOfRange"), TransferMessages::loadFieldOutOfRange(17, QStringLiteral("70000"))},
        {QStringLiteral("loadOtherModel"), TransferMessages::loadOtherModel(11)},
        {QStringLiteral("loadTooLarge"), TransferMessages::loadTooLarge(1 << 20)},
        {QStringLiteral("loadUnreadable"), TransferMessages::loadUnreadable(file, reason)},
        {QStringLiteral("saveFailed"), TransferMessages::saveFailed(file, TransferMessages::notARegularFile(false))},
        {QStringLiteral("saveNothingToCollect"), TransferMessages::saveNothingToCollect(23)},
        {QStringLiteral("writeFailure"), LinkMessages::writeFailure()},
        {QStringLiteral("portCannotOpen"), LinkMessages::portCannotOpen(3)},
    };
    const QString folder = QStringLiteral("/opt/qdxtool");
    for (AccessIssueKind kind : {AccessIssueKind::PasswordFileNotCreated, AccessIssueKind::PasswordFileUnreadable,
                                 AccessIssueKind::InstallLogNotUpdated})
        s.append({QStringLiteral("issue"), AccessMessages::issue({kind, folder + QStringLiteral("/pw.dat"), reason})});
    for (PasswordChangeError error : {PasswordChangeError::InvalidLine, PasswordChangeError::NotStorable,
                                      PasswordChangeError::Unreadable, PasswordChangeError::WriteFailed}) {
        PasswordChangeResult result;
        result.error = error;
        result.path = folder + QStringLiteral("/pw.dat");
        result.detail = reason;
        s.append({QStringLiteral("passwordNotChanged"), AccessMessages::passwordNotChanged(result)});
    }
    return s;
}

} // namespace qdx::test
