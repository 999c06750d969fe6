/*
 * Runs the login dialog and then the main window of one session, in that order. start prepares the
 * palette and application state and shows the login dialog. Acceptance saves the login choices,
 * builds and starts the main window, and hides the dialog. If a file was given, it is opened on a
 * later event-loop turn. When the message-box presenter is in use, it is reparented to whichever
 * window is current so its boxes stand over it; rejecting the dialog or confirming exit emits
 * finished.
 */
#include "ui/main/tool_session.h"

#include "core/files/login_memory.h"
#include "core/files/window_memory.h"
#include "ui/access/frm_access.h"
#include "ui/config/config_manager_actions.h"
#include "ui/main/frm_main.h"
#include "ui/messages/message_box.h"
#include "ui/widgets/interface_palette.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace qdx {

ToolSession::ToolSession(const ProgramFolder &programFolder, MessagePresenter *presenter, QObject *parent)
    : QObject(parent)
    , m_store(programFolder)
{
    // Without a presenter the session makes its own message-box presenter, and m_ownPresenter
    // keeps it alive as long as the session.
    if (!presenter) {
        m_ownPresenter = std::make_unique<MessageBoxPresenter>();
        presenter = m_ownPresenter.get();
    }
    m_presenter = presenter;
}

ToolSession::~ToolSession() = default;

void ToolSession::start()
{
    const PaletteChoice palette = m_palette.value_or(WindowMemory(m_store.programFolder().settings()).palette());
    if (palette != InterfacePalette::current())
        InterfacePalette::apply(palette);
    m_state.PortNumber = 1;
    const LoginMemory::Choice preselected = LoginMemory(m_store.programFolder().settings()).preselection(m_systemLocale);
    m_state.InterfaceLanguage = preselected.language;
    m_state.ModuleModel = quint8(preselected.model);
    m_login = std::make_unique<FrmAccess>(m_state, m_store, m_presenter);
    if (auto *boxes = dynamic_cast<MessageBoxPresenter *>(m_presenter))
        boxes->setParent(m_login.get());
    connect(m_login.get(), &QDialog::accepted, this, &ToolSession::loginAccepted);
    connect(m_login.get(), &QDialog::rejected, this, &ToolSession::finished);

    m_login->adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        m_login->move(available.center() - m_login->rect().center());
    }
    m_login->show();
    Q_EMIT loginShown();
}

void ToolSession::loginAccepted()
{
    // The next start opens on these choices. Losing them costs a click, so a
    // failure is only worth a line on the console.
    const SettingsWriteResult kept = LoginMemory(m_store.programFolder().settings())
                                         .save({m_state.InterfaceLanguage, m_state.ModuleModel});
    if (!kept.ok)
        qWarning("qdxtool: the language and model could not be kept in %s: %s", qPrintable(kept.path),
                 qPrintable(kept.error));
    // FrmMain needs its presenter to outlive it; m_main is declared after m_ownPresenter and so is
    // destroyed first.
    m_main = std::make_unique<FrmMain>(m_state, m_store, m_presenter);
    if (auto *boxes = dynamic_cast<MessageBoxPresenter *>(m_presenter))
        boxes->setParent(m_main.get());
    connect(m_main.get(), &FrmMain::exitConfirmed, this, &ToolSession::finished);
    m_main->startUp();
    // The dialog goes once the main window stands.
    m_login->hide();
    Q_EMIT mainWindowReady();
    // The file comes once the window is up, so that its messages stand over it.
    if (!m_fileToOpen.isEmpty())
        QTimer::singleShot(0, this, &ToolSession::openFile);
}

void ToolSession::openFile()
{
    // std::exchange empties m_fileToOpen, so a file set once is opened at most once.
    const QString path = std::exchange(m_fileToOpen, QString());
    // Access levels of 1 and below get only a status-bar note, with no message box.
    if (m_state.AccessLevel <= 1) {
        // The operator has no configuration pages to load it into.
        m_main->statusBar()->showMessage(
            tr("%1 was not opened: the operator level has no settings editor").arg(QDir::toNativeSeparators(path)));
    } else {
        // Making page 0 current first runs its page entry before the file is loaded into it.
        m_main->pages()->setCurrentIndex(FrmMain::ConfigPage);
        m_main->configManagerActions()->loadFile(path);
    }
    Q_EMIT fileOpened();
}

} // namespace qdx
