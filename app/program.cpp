#include "program.h"

#include <QApplication>

#include "port_list.h"
#include "tform1.h"

namespace ampdesk {

std::optional<std::vector<std::string>> systemPortNames() {
    std::vector<std::string> names;
    for (const auto& entry : PortList::enumerate()) names.push_back(entry.name);
    return names;
}

int runProgram(Edition edition) {
    ProgramServices services;
    TForm1 window(edition, services.window());
    services.dialogs.setParent(&window);
    window.show();
    // An open port is left to the system; nothing is saved on the way out.
    return QApplication::exec();
}

}  // namespace ampdesk
