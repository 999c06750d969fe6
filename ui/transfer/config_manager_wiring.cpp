/*
 * Builds the main window's ConfigManagerActions once and finds them again later. The actions are a
 * direct child of the window found by object name. They get a Host filled from the window's
 * services, plus callbacks for opening the port and committing the focused edit field. The config
 * page's four request signals are then connected to them.
 */
#include "ui/transfer/config_manager_wiring.h"

#include "ui/editor/edit_config_page.h"
#include "ui/main/config_manager_page.h"
#include "ui/main/frm_main.h"
#include "ui/transfer/config_manager_actions.h"

namespace qdx {

namespace {

const char *const kName = "ConfigManagerActions";

} // namespace

ConfigManagerActions *configManagerActions(const FrmMain &window)
{
    // Searches direct children only, so a same-named object deeper in the window is never
    // returned.
    return window.findChild<ConfigManagerActions *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

ConfigManagerActions *attachConfigManager(FrmMain &window)
{
    // Returning the existing child makes repeated calls cheap and avoids doubled signal
    // connections.
    if (ConfigManagerActions *existing = configManagerActions(window))
        return existing;
    ConfigManagerPage *page = window.configManagerPage();
    EditConfigPage *editPage = window.editConfigPage();
    FrmMain *w = &window;

    ConfigManagerActions::Host host;
    host.window = w;
    host.state = &window.appState();
    host.link = window.link();
    host.editor = window.editor();
    host.address = window.moduleAddress();
    host.presenter = window.presenter();
    host.fileLoadLabel = page->fileLoadLabel();
    // The callbacks capture raw pointers, so they are valid only while the window and the edit
    // page live.
    host.openPort = [w] { return w->OpenPort(); };
    host.beforeCollect = [editPage] { editPage->commitFocusedField(); };

    auto *actions = new ConfigManagerActions(host, w);
    // The name set here is what configManagerActions searches for.
    actions->setObjectName(QLatin1String(kName));
    QObject::connect(page, &ConfigManagerPage::readRequested, actions, &ConfigManagerActions::Read_Command_Click);
    QObject::connect(page, &ConfigManagerPage::writeRequested, actions, &ConfigManagerActions::Write_Command_Click);
    QObject::connect(page, &ConfigManagerPage::loadRequested, actions, &ConfigManagerActions::Load_Command_Click);
    QObject::connect(page, &ConfigManagerPage::saveRequested, actions, &ConfigManagerActions::Save_Command_Click);
    return actions;
}

} // namespace qdx
