#pragma once

#include <functional>

namespace qdx {

struct AppState;
class ConfigHolder;
class Link;
class MessagePresenter;

// What reading and writing a configuration work with: the program state, the
// link, the editor that holds the configuration and the presenter of messages,
// plus two of the main window's services.
struct TransferContext
{
    AppState &state;
    Link &link;
    ConfigHolder &editor;
    MessagePresenter &presenter;
    // OpenPort: opens the chosen port unless one is open; false when it cannot.
    std::function<bool()> openPort;
    // The module address that reads go to, asked afresh for every read.
    std::function<int()> moduleAddress;
};

} // namespace qdx
