/*
 * Runs the four configuration operations and reports each one through outcome text, the file label
 * signal and a finished signal. Each public slot refuses to start while m_busy is set and holds it
 * for its whole run, so clicks during its dialogs or the write's nested event loop are dropped.
 * Read and load first settle unsaved edits; on success they keep the parameter image, make the
 * editor's new state the reference for unsaved edits and report refused values. Write hands
 * WindowFeedback to ConfigWrite, and save is shared with the unsaved-edits prompt.
 */
#include "ui/config/config_manager_actions.h"

#include "core/access/app_state.h"
#include "core/config/module_type.h"
#include "core/config/transfer_messages.h"
#include "core/editor/editor_model.h"
#include "core/editor/unsaved_edits.h"
#include "core/editor/value_changes.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "core/messages/message.h"
#include "ui/config/config_file_dialog.h"
#include "ui/config/deliver_dialog.h"
#include "ui/config/reminder.h"

#include <QDateTime>
#include <QEventLoop>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace qdx {

// The write's feedback in the window: the progress dialog, the main window
// disabled, the pause in a nested event loop and the self-closing hint.
class ConfigManagerActions::WindowFeedback : public WriteFeedback
{
public:
    // Holds a reference to the actions, so it must not outlive the writeToController call that
    // creates it on the stack.
    WindowFeedback(ConfigManagerActions &actions)
        : m_a(actions)
    {}

    void started() override
    {
        // The dialog is shown before the window is disabled; it has no parent, so it stays usable
        // while the window is not.
        m_a.m_deliver->start();
        if (m_a.m_host.window)
            m_a.m_host.window->setEnabled(false);
    }

    void progress(int percent) override { m_a.m_deliver->setProgress(percent); }

    void pause(int ms) override
    {
        if (ms <= 0)
            return;
        // A nested event loop waits without blocking, so the progress dialog keeps repainting and
        // answering during the pause; a zero or negative pause returns at once.
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void reminder() override { m_a.m_reminder->showAndWait(); }

    bool broadcastToModule(const QString &warning) override
    {
        // Only Ok counts as consent; any other answer declines the broadcast write.
        return m_a.m_host.presenter->show(TransferMessages::confirmBroadcastWrite(warning)) == MsgAnswer::Ok;
    }

private:
    ConfigManagerActions &m_a;
};

ConfigManagerActions::ConfigManagerActions(const Host &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_fileDialog(std::make_unique<ConfigFileDialog>(host.window))
    , m_deliver(std::make_unique<DeliverDialog>(*host.state, host.window))
    , m_reminder(std::make_unique<Reminder>(host.window))
    , m_edits(new UnsavedEdits(*host.editor, this))
{
    // All five pointers are dereferenced without further checks; only window and beforeCollect are
    // tested before use.
    Q_ASSERT(host.state && host.link && host.editor && host.address && host.presenter);
    connect(m_edits, &UnsavedEdits::changed, this, &ConfigManagerActions::unsavedEditsChanged);
}

void ConfigManagerActions::keepDefaults()
{
    m_edits->keep(UnsavedEdits::Origin::Defaults);
}

bool ConfigManagerActions::settleUnsavedEdits(TransferMessages::Discarding what)
{
    // A field being typed in counts as it will when it is left.
    if (m_host.beforeCollect)
        m_host.beforeCollect();
    if (!m_edits->any())
        return true;
    // Save lets the operation go on only when the file was saved; cancelling the save dialog or a
    // failed save stops it, as does any answer other than Save or Discard.
    switch (m_host.presenter->show(TransferMessages::unsavedEdits(what))) {
    case MsgAnswer::Save:
        return save();
    case MsgAnswer::Discard:
        return true;
    default:
        return false;
    }
}

void ConfigManagerActions::showOutcome(const QString &text)
{
    m_lastOutcome = text;
    Q_EMIT outcomeChanged(text);
}

ConfigManagerActions::~ConfigManagerActions() = default;

void ConfigManagerActions::setFileNameProvider(FileNameProvider *provider)
{
    m_provider = provider;
}

FileNameProvider *ConfigManagerActions::provider() const
{
    return m_provider ? m_provider : m_fileDialog.get();
}

TransferContext ConfigManagerActions::context() const
{
    ModuleAddress *address = m_host.address;
    // The lambda captures the address object rather than its value, so the transfer gets the
    // address current at the moment it asks.
    return TransferContext{*m_host.state, *m_host.link, *m_host.editor, *m_host.presenter, m_host.openPort,
                           [address] { return address->value(); }};
}

void ConfigManagerActions::readFromController()
{
    if (m_busy)
        return;
    // The rollback restores m_busy to false on every return, including the early one when the
    // prompt is cancelled.
    const QScopedValueRollback<bool> busy(m_busy, true);
    if (!settleUnsavedEdits(TransferMessages::Discarding::Read))
        return;
    ConfigRead read(context());
    const ConfigRead::Result result = read.run();
    // The image is kept whenever the read produced one, whatever the outcome below.
    if (result.imageRead)
        m_image = result.image;
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    switch (result.outcome) {
    case ConfigRead::Outcome::Shown:
        // The editor now matches the controller, so its current state becomes the reference for
        // unsaved edits.
        m_edits->keep(UnsavedEdits::Origin::Controller);
        Q_EMIT fileLabelChanged(TransferMessages::moduleCurrentConfig());
        showOutcome(tr("Read from the controller at %1").arg(at));
        reportValuesNotTaken(result.image, false);
        break;
    case ConfigRead::Outcome::ModelMismatch:
        showOutcome(tr("Read at %1: the controller is of the other model; the editor is unchanged").arg(at));
        break;
    case ConfigRead::Outcome::Failed:
        showOutcome(tr("Reading the controller failed at %1; the editor is unchanged").arg(at));
        break;
    }
    Q_EMIT readFinished(result.outcome);
}

void ConfigManagerActions::writeToController()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    QWidget *window = m_host.window;
    // Whatever way the write ends, the main window is usable again.
    const auto enableWindow = qScopeGuard([window] {
        if (window) {
            window->setEnabled(true);
            window->activateWindow();
            window->setFocus();
        }
    });
    // A write does not settle unsaved edits: m_edits is left as it was, since the editor's
    // contents stay in place.
    if (m_host.beforeCollect)
        m_host.beforeCollect();
    WindowFeedback feedback(*this);
    ConfigWrite write(context(), feedback);
    const ConfigWrite::Result result = write.run();
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    using O = ConfigWrite::Outcome;
    switch (result.outcome) {
    case O::Success:
        showOutcome(tr("Written to the controller at %1").arg(at));
        break;
    case O::CancelledInProgress:
    case O::CancelledInFailureBox:
        showOutcome(tr("Write cancelled at %1 (values written: %2); the controller holds part of the configuration")
                        .arg(at)
                        .arg(result.written));
        break;
    case O::PortFailure:
        showOutcome(tr("Write failed at %1: the port cannot be opened; nothing written").arg(at));
        break;
    case O::Register50Failure:
    case O::ModuleTypeReadFailure:
        showOutcome(tr("Write failed at %1: the controller did not answer; nothing written").arg(at));
        break;
    case O::ModuleTypeMismatch:
        showOutcome(tr("Write refused at %1: the module type does not match; nothing written").arg(at));
        break;
    case O::UnexpectedFailure:
        showOutcome(tr("Write failed at %1 (values written: %2)").arg(at).arg(result.written));
        break;
    case O::SharedLine:
        // A negative parameter means the write was refused before anything was sent; any other
        // value reports how many values had gone out.
        showOutcome(result.parameter < 0
                        ? tr("Write refused at %1: other modules share the line; nothing written").arg(at)
                        : tr("Write stopped at %1: more than one controller took the values (values written: %2)")
                              .arg(at)
                              .arg(result.written));
        break;
    case O::NotConfirmed:
        showOutcome(tr("Write not started at %1; nothing written").arg(at));
        break;
    }
    Q_EMIT writeFinished(result.outcome);
}

void ConfigManagerActions::loadFromDisk()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    // Settling comes before the file dialog, so cancelling the prompt never opens it.
    if (!settleUnsavedEdits(TransferMessages::Discarding::Load))
        return;
    const QString path = provider()->openFileName();
    // An empty path means the dialog was cancelled: nothing changes and no signal is emitted.
    if (path.isEmpty())
        return;
    load(path);
}

void ConfigManagerActions::loadFile(const QString &path)
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    // Skips the dialog but keeps the busy guard and the unsaved-edits prompt, so a start-up file
    // goes through the same checks as a chosen one.
    if (settleUnsavedEdits(TransferMessages::Discarding::Load))
        load(path);
}

void ConfigManagerActions::load(const QString &path)
{
    // load has no guard of its own; both callers hold m_busy around it.
    const ConfigFile::Result result = ConfigFile::load(path, *m_host.editor);
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString title = ConfigFile::fileTitle(path);
    if (result.ok()) {
        m_image = result.image;
        m_edits->keep(UnsavedEdits::Origin::File, path);
        Q_EMIT fileLabelChanged(title);
        showOutcome(tr("Loaded %1 at %2").arg(title, at));
        reportValuesNotTaken(result.image, true);
    } else {
        // A file of the other model is refused for its model: say so beside
        // the box, which names only what it found wrong.
        const int model = m_host.state->ModuleModel;
        const auto modelName = [](int m) { return m == 1 ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K"); };
        // With model 0 and a WrongHeader result, the file is read again as model 1; if that read
        // gets past the header, the file belongs to the other model and the outcome names both
        // models.
        const bool otherHeader = result.status == ConfigFile::Status::WrongHeader
                                 && ConfigFile::read(path, 1 - model).status != ConfigFile::Status::WrongHeader;
        // The second sign of the other model is a module type code that belongs to model 1 -
        // model.
        const bool otherCode = result.status == ConfigFile::Status::OtherModel
                               && ModuleType::isCodeOf(quint8(result.moduleTypeCode), 1 - model);
        if (otherHeader || otherCode)
            showOutcome(tr("Loading %1 failed at %2: it is a configuration of the %3, and this login is for the "
                           "%4; the editor is unchanged")
                            .arg(title, at, modelName(1 - model), modelName(model)));
        else
            showOutcome(tr("Loading %1 failed at %2; the editor is unchanged").arg(title, at));
        // The status text comes first, then the box with the file's own fault.
        m_host.presenter->show(ConfigFile::message(result, path));
    }
    Q_EMIT loadFinished(result.status);
}

void ConfigManagerActions::reportValuesNotTaken(const ParameterImage &image, bool fromFile)
{
    // The editor keeps what a control refuses; the user hears which, once.
    const QList<ValueChange> refused = ValueChanges::refused(ValueChanges::of(image, *m_host.editor));
    if (!refused.isEmpty())
        m_host.presenter->show(ValueChanges::notTaken(refused, fromFile));
}

void ConfigManagerActions::saveToDisk()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    // The result of save is dropped here; the outcome text and saveFinished report it.
    save();
}

bool ConfigManagerActions::save()
{
    // Runs again because save is also reached directly from saveToDisk, where nothing has called
    // it yet.
    if (m_host.beforeCollect)
        m_host.beforeCollect();
    const QString path = provider()->saveFileName();
    // A cancelled dialog returns false with no signal, which makes settleUnsavedEdits stop the
    // load or read.
    if (path.isEmpty())
        return false;
    const ConfigFile::Result result = ConfigFile::save(path, *m_host.editor);
    const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString title = ConfigFile::fileTitle(path);
    if (result.ok()) {
        // The saved file becomes the reference, so the editor no longer counts as having unsaved
        // edits.
        m_edits->keep(UnsavedEdits::Origin::File, path);
        Q_EMIT fileLabelChanged(title);
        showOutcome(tr("Saved %1 at %2").arg(title, at));
    } else {
        showOutcome(tr("Saving %1 failed at %2").arg(title, at));
        m_host.presenter->show(ConfigFile::message(result, path));
    }
    Q_EMIT saveFinished(result.status);
    return result.ok();
}

} // namespace qdx
