#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ampdesk {

class Dialogs;
class FileStore;
class NetworkPortStore;
class Scheduler;
class SerialLink;

// What the main window runs on: the programs pass the Qt implementations and
// the machine's ports, tests the virtual clock, scripted dialogs, a link on a
// fake port, files in memory and a port list of their own.
struct WindowServices {
    Scheduler& scheduler;
    Dialogs& dialogs;
    SerialLink& link;
    FileStore& files;
    // The serial ports by name, sorted; nullopt when they cannot be listed.
    std::function<std::optional<std::vector<std::string>>()> ports;
    // The network ports the File menu edits; without them the menu item is
    // disabled.
    NetworkPortStore* networkPorts = nullptr;
};

}  // namespace ampdesk
