#include "ui/config/config_manager_actions.h"

#include "core/access/app_state.h"
#include "core/config/transfer_messages.h"
#include "core/editor/editor_model.h"
#include "core/editor/value_changes.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "core/messages/message.h"
#include "ui/config/config_file_dialog.h"
#include "ui/config/deliver_dialog.h"
#include "ui/config/reminder.h"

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
    WindowFeedback(ConfigManagerActions &actions)
        : m_a(actions)
    {}

    void started() override
    {
        m_a.m_deliver->start();
        if (m_a.m_host.window)
            m_a.m_host.window->setEnabled(false);
    }

    void progress(int percent) override { m_a.m_deliver->setProgress(percent); }

    void pause(int ms) override
    {
        if (ms <= 0)
            return;
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void reminder() override { m_a.m_reminder->showAndWait(); }

private:
    ConfigManagerActions &m_a;
};

ConfigManagerActions::ConfigManagerActions(const Host &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_fileDialog(std::make_unique<ConfigFileDialog>(host.window))
    , m_deliver(std::make_unique<DeliverDialog>(*host.state, host.window))
    , m_reminder(std::make_unique<Reminder>(host.window))
{
    Q_ASSERT(host.state && host.link && host.editor && host.address && host.presenter);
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
    return TransferContext{*m_host.state, *m_host.link, *m_host.editor, *m_host.presenter, m_host.openPort,
                           [address] { return address->value(); }};
}

void ConfigManagerActions::readFromController()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    ConfigRead read(context());
    const ConfigRead::Result result = read.run();
    if (result.imageRead)
        m_image = result.image;
    if (result.outcome == ConfigRead::Outcome::Shown) {
        Q_EMIT fileLabelChanged(TransferMessages::moduleCurrentConfig());
        reportValuesNotTaken(result.image, false);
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
    if (m_host.beforeCollect)
        m_host.beforeCollect();
    WindowFeedback feedback(*this);
    ConfigWrite write(context(), feedback);
    const ConfigWrite::Result result = write.run();
    Q_EMIT writeFinished(result.outcome);
}

void ConfigManagerActions::loadFromDisk()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    const QString path = provider()->openFileName();
    if (path.isEmpty())
        return;
    const ConfigFile::Result result = ConfigFile::load(path, *m_host.editor);
    if (result.ok()) {
        m_image = result.image;
        Q_EMIT fileLabelChanged(ConfigFile::fileTitle(path));
        reportValuesNotTaken(result.image, true);
    } else {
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
    if (m_host.beforeCollect)
        m_host.beforeCollect();
    const QString path = provider()->saveFileName();
    if (path.isEmpty())
        return;
    const ConfigFile::Result result = ConfigFile::save(path, *m_host.editor);
    if (result.ok())
        Q_EMIT fileLabelChanged(ConfigFile::fileTitle(path));
    else
        m_host.presenter->show(ConfigFile::message(result, path));
    Q_EMIT saveFinished(result.status);
}

} // namespace qdx
