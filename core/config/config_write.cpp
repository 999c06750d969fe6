/*
 * Writes the editor's configuration to the controller one parameter at a time. run() opens the
 * port, checks the line and the address, reads register 50 and, below access levels 4 and 5, the
 * controller's module type, then writes the parameters in writeOrder()'s order followed by the
 * closing register. Progress, the broadcast question, the pause and the reminder go through
 * WriteFeedback. The shared WriteCancelled is reset to 0 before the writes and tested after each
 * one. Every early return leaves an Outcome in Result, with parameter, written and percent telling
 * how far it got.
 */
#include "core/config/config_write.h"

#include "core/access/app_state.h"
#include "core/config/parameter_table.h"
#include "core/config/transfer_messages.h"
#include "core/config/config_holder.h"
#include "core/link/link.h"
#include "core/link/link_messages.h"

namespace qdx {

namespace {

constexpr int kModuleLanguageParameter = 72;

bool superuser(int accessLevel)
{
    return accessLevel == 4 || accessLevel == 5;
}

void appendRange(QList<int> &order, int first, int last)
{
    for (int n = first; n <= last; ++n)
        order.append(n);
}

} // namespace

ConfigWrite::ConfigWrite(const TransferContext &context, WriteFeedback &feedback)
    : m_ctx(context)
    , m_feedback(feedback)
{}

QList<int> ConfigWrite::writeOrder(int moduleModel, ModuleType moduleType, int accessLevel)
{
    QList<int> order;
    // Parameters 5, 45, 56 to 57, 73, 78 to 79 and 84 to 105 apart from kModuleTypeParameter are
    // never sent; 0 to 3 go only for AMF types, 43 to 44 only for model 1.
    if (moduleType.isAmf())
        appendRange(order, 0, 3);
    order.append(4);
    appendRange(order, 6, 42);
    if (moduleModel == 1)
        appendRange(order, 43, 44);
    appendRange(order, 46, 55);
    appendRange(order, 58, 72);
    appendRange(order, 74, 77);
    appendRange(order, 80, 83);
    if (superuser(accessLevel))
        order.append(ParameterTable::kModuleTypeParameter);
    appendRange(order, 106, 153);
    return order;
}

int ConfigWrite::progressAfter(int n, ModuleType moduleType)
{
    // The auto-start types count over 150 steps from 4: after parameter 80 the others show 100 x
    // 80 / 154 = 51; after 153 both show 99, and 100 is set only after the closing pause.
    const int b = moduleType.isAutoStart() ? 4 : 0;
    const int s = moduleType.isAutoStart() ? 150 : 154;
    return 100 * (n - b) / s;
}

quint16 ConfigWrite::sentValue(int n, quint16 value, int register50)
{
    // A module language above 3 is sent as 0 when register 50 is below 30; every other value goes
    // unchanged.
    if (n == kModuleLanguageParameter && value > 3 && register50 < 30)
        return 0;
    return value;
}

ConfigWrite::Result ConfigWrite::sharedLine(Result result, const QString &why)
{
    result.outcome = Outcome::SharedLine;
    result.failure = why;
    m_ctx.presenter.show(LinkMessages::writeStopped(why));
    return result;
}

ConfigWrite::Result ConfigWrite::unexpected(Result result)
{
    result.outcome = Outcome::UnexpectedFailure;
    // Progress drops back to 0 and the port is closed.
    result.percent = 0;
    m_feedback.progress(0);
    m_ctx.link.close();
    return result;
}

ConfigWrite::Result ConfigWrite::run()
{
    Result result;
    Link &link = m_ctx.link;
    AppState &state = m_ctx.state;
    ConfigHolder &editor = m_ctx.editor;

    // 1. The port.
    if (!m_ctx.openPort || !m_ctx.openPort()) {
        m_ctx.presenter.show(TransferMessages::writePortCannotOpen());
        result.outcome = Outcome::PortFailure;
        return result;
    }

    // Where the writes go: never to slave 0 on a line known to hold other
    // modules; to slave 0 for a module other than 1 only when the user agrees.
    const auto address = quint8(m_ctx.moduleAddress());
    // A refused address stops before any read; sharedLine shows the refusal text.
    if (link.lineWrites().refuses(address))
        return sharedLine(result, link.lineWrites().refusal(link.portName(), address));
    // Address 1 mapped to slave 0 goes ahead without asking; any other address whose writes go to
    // slave 0 needs the user's consent.
    if (link.writeSlave(address) == 0 && address != 1
        && !m_feedback.broadcastToModule(LineWrites::broadcastWarning(link.portName(), address))) {
        result.outcome = Outcome::NotConfirmed;
        return result;
    }

    // 2. Register 50, which decides how the module language is sent.
    if (link.Read(address, 3, 50, 1, 7) != kSuccess) {
        result.outcome = Outcome::Register50Failure;
        return result;
    }
    // Register 50 is built from reply bytes 3 and 4, high byte first: 0x00, 0x1E gives 30.
    result.register50 = quint8(link.buffer().at(3)) * 256 + quint8(link.buffer().at(4));

    // 3. Below the superuser levels the controller must be of the module type the
    //    editor shows.
    result.expectedCode = editor.chosenModuleType().code(state.ModuleModel);
    if (!superuser(state.AccessLevel)) {
        if (link.Read(address, 3, 151, 1, 7) != kSuccess) {
            result.outcome = Outcome::ModuleTypeReadFailure;
            return result;
        }
        // Only the low byte at offset 4 is compared with the code of the type the user chose.
        result.controllerCode = quint8(link.buffer().at(4));
        if (result.controllerCode != result.expectedCode) {
            m_ctx.presenter.show(TransferMessages::writeModuleTypeMismatch());
            result.outcome = Outcome::ModuleTypeMismatch;
            return result;
        }
    }

    // 4. From here on the progress dialog shows and Cancel counts.
    m_feedback.started();
    // Cancel sets WriteCancelled to -1; it is tested only after a write, so the parameter under
    // way always completes.
    state.WriteCancelled = 0;

    // 5. Every parameter, as the editor holds it, in the controller's order.
    const ModuleType moduleType = editor.moduleType();
    const QList<int> order = writeOrder(state.ModuleModel, moduleType, state.AccessLevel);
    for (const int n : order) {
        result.parameter = n;
        const std::optional<quint16> collected = editor.parameterValue(n);
        if (!collected)
            return unexpected(result);
        const quint16 value = sentValue(n, *collected, result.register50);
        if (link.WriteConfig_Value(link.writeSlave(address), 6, qint16(n), value) != kSuccess) {
            // A stopped write is a shared-line stop and an aborted write is unexpected; any other
            // failure means the user cancelled in the failure box.
            if (link.lastWriteStopped())
                return sharedLine(result, link.lastFailure());
            if (link.lastWriteAborted())
                return unexpected(result);
            result.outcome = Outcome::CancelledInFailureBox;
            return result;
        }
        ++result.written;
        m_feedback.parameterWritten(n, value);
        result.percent = progressAfter(n, moduleType);
        m_feedback.progress(result.percent);
        if (state.WriteCancelled == -1) {
            result.outcome = Outcome::CancelledInProgress;
            return result;
        }
    }

    // 6. The closing write.
    result.parameter = kClosingRegister;
    if (link.WriteConfig_Value(link.writeSlave(address), 6, kClosingRegister, 1) != kSuccess) {
        if (link.lastWriteStopped())
            return sharedLine(result, link.lastFailure());
        if (link.lastWriteAborted())
            return unexpected(result);
        result.outcome = Outcome::CancelledInFailureBox;
        return result;
    }
    result.closingWritten = true;

    // 7 to 9. The controller takes its time; then the dialog closes and the hint
    // shows itself for a second.
    m_feedback.pause(kClosingPauseMs);
    // A second echo of the closing write has had time to come.
    if (link.severalEchoesSeen())
        return sharedLine(result, LineWrites::severalEchoes());
    result.percent = 100;
    m_feedback.progress(100);
    m_feedback.reminder();
    result.outcome = Outcome::Success;
    return result;
}

} // namespace qdx
