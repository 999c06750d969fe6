#pragma once

namespace qdx {

class ConfigManagerActions;
class FrmMain;

// Gives the main window its four configuration buttons: builds the actions on
// the window's link, editor, module address, presenter and FileLoad_Label, with
// the window's OpenPort, and connects the config manager page's Read_Command,
// Write_Command, Load_Command and Save_Command to them. The actions are a child
// of the window named "ConfigManagerActions"; a second call returns the same
// actions. Call it once the window's pages and editor exist.
ConfigManagerActions *attachConfigManager(FrmMain &window);

// The actions attached to `window`, or nullptr.
ConfigManagerActions *configManagerActions(const FrmMain &window);

} // namespace qdx
