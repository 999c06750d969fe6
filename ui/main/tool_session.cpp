#include "ui/main/tool_session.h"

#include "core/files/window_memory.h"
#include "ui/access/frm_access.h"
#include "ui/main/frm_main.h"
#include "ui/messages/message_box.h"
#include "ui/widgets/interface_palette.h"

#include <QGuiApplication>
#include <QScreen>

namespace qdx {

ToolSession::ToolSession(const ProgramFolder &programFolder, MessagePresenter *presenter, QObject *parent)
    : QObject(parent)
    , m_store(programFolder)
{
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
    m_main = std::make_unique<FrmMain>(m_state, m_store, m_presenter);
    if (auto *boxes = dynamic_cast<MessageBoxPresenter *>(m_presenter))
        boxes->setParent(m_main.get());
    connect(m_main.get(), &FrmMain::exitConfirmed, this, &ToolSession::finished);
    m_main->startUp();
    // The dialog goes once the main window stands.
    m_login->hide();
    Q_EMIT mainWindowReady();
}

} // namespace qdx
