#pragma once

#include <string>
#include <vector>

namespace ampdesk {

// The connection bar as the connection drives it.
class ConnectionView {
public:
    virtual ~ConnectionView() = default;

    // The connect button's caption, and whether it can be clicked.
    virtual void setConnectButton(const std::string& caption) = 0;
    virtual void setConnectEnabled(bool enabled) = 0;
    // Status bar panel 0.
    virtual void setStatusText(const std::string& text) = 0;
    // The port and device-ID lists.
    virtual void enableConnectionLists(bool enabled) = 0;
    // The port list's entries with entry selected (-1: none).
    virtual void setPortEntries(const std::vector<std::string>& names, int selected) = 0;
    virtual int selectedPortIndex() const = 0;
    // The connection icon: a port is open or not.
    virtual void showPortOpen(bool open) = 0;
    // A port is being opened (a network port can take seconds): the connect
    // and search buttons and both lists cannot be used meanwhile, and the
    // bar says that it waits. Off again, the search button and the lists are
    // usable; the connect button follows setConnectEnabled.
    virtual void showPortOpening(bool opening) = 0;
    // The ID-assignment field shows the ID chosen in the device-ID list.
    virtual void setAssignedIdText(const std::string& text) = 0;
    // The initial-data box shown (where the edition puts it), or hidden.
    virtual void showInitialDataBox() = 0;
    virtual void hideInitialDataBox() = 0;
    // The source-ID field of the initial-data box.
    virtual void setInitialDataSourceText(const std::string& text) = 0;
    // Edition A's editors area makes room for the initial-data box.
    virtual void showEditorsArea(bool shown) = 0;
};

}  // namespace ampdesk
