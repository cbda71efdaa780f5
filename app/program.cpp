#include "program.h"

#include <QApplication>

#include "port_list.h"
#include "qt_dialogs.h"
#include "qt_file_store.h"
#include "qt_scheduler.h"
#include "qt_serial_backend.h"
#include "serial_link.h"
#include "tform1.h"

namespace ampdesk {

std::optional<std::vector<std::string>> systemPortNames() {
    std::vector<std::string> names;
    for (const auto& entry : PortList::enumerate()) names.push_back(entry.name);
    return names;
}

int runProgram(Edition edition) {
    QtScheduler scheduler;
    QtDialogs dialogs;
    QtSerialBackend backend;
    QtFileStore files;
    SerialLink link(scheduler, backend);
    TForm1 window(edition, {scheduler, dialogs, link, files, systemPortNames});
    dialogs.setParent(&window);
    window.show();
    // An open port is left to the system; nothing is saved on the way out.
    return QApplication::exec();
}

}  // namespace ampdesk
