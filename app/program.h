#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "edition.h"
#include "network_backend.h"
#include "network_port_book.h"
#include "network_port_store.h"
#include "port_backend_switch.h"
#include "qt_dialogs.h"
#include "qt_file_store.h"
#include "qt_scheduler.h"
#include "qt_serial_backend.h"
#include "serial_link.h"
#include "window_services.h"

namespace ampdesk {

// Builds the program's services and main window for one edition and runs the
// event loop until the window is closed. A QApplication must exist. The
// arguments are the program's command line after its name; a bad one is
// reported on standard error and ends the program with status 2.
int runProgram(Edition edition, const QStringList& arguments = {});

// The names of this machine's serial ports, as the port list shows them.
std::optional<std::vector<std::string>> systemPortNames();

// The services the program's window runs on, built in the order they depend
// on each other (the link on the scheduler and the port backend). Network
// ports go into the port list after the serial ports: the ones the user keeps
// (networkPortStore.load()) and this run's from the command line.
struct ProgramServices {
    ProgramServices();

    QtScheduler scheduler;
    QtDialogs dialogs;
    QtSerialBackend serialPort;
    NetworkBackend networkPort;
    PortBackendSwitch backend{serialPort, networkPort};
    QtFileStore files;
    SerialLink link{scheduler, backend};
    NetworkPortBook networkPorts;
    NetworkPortStore networkPortStore{networkPorts};

    // The serial ports and then the network ports, as the list shows them.
    std::optional<std::vector<std::string>> portNames() const;
    WindowServices window() {
        return {scheduler, dialogs, link, files, [this] { return portNames(); }, &networkPortStore};
    }
};

}  // namespace ampdesk
