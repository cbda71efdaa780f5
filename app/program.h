#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edition.h"

namespace ampdesk {

// Builds the program's services and main window for one edition and runs the
// event loop until the window is closed. A QApplication must exist.
int runProgram(Edition edition);

// The names of this machine's serial ports, as the port list shows them.
std::optional<std::vector<std::string>> systemPortNames();

}  // namespace ampdesk
