#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edition.h"
#include "qt_dialogs.h"
#include "qt_file_store.h"
#include "qt_scheduler.h"
#include "qt_serial_backend.h"
#include "serial_link.h"
#include "window_services.h"

namespace ampdesk {

// Builds the program's services and main window for one edition and runs the
// event loop until the window is closed. A QApplication must exist.
int runProgram(Edition edition);

// The names of this machine's serial ports, as the port list shows them.
std::optional<std::vector<std::string>> systemPortNames();

// The services the program's window runs on, built in the order they depend
// on each other (the link on the scheduler and the port backend).
struct ProgramServices {
    QtScheduler scheduler;
    QtDialogs dialogs;
    QtSerialBackend backend;
    QtFileStore files;
    SerialLink link{scheduler, backend};

    WindowServices window() { return {scheduler, dialogs, link, files, systemPortNames}; }
};

}  // namespace ampdesk
