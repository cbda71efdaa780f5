#pragma once

#include <vector>

namespace ampdesk {

// Groups of the main window that operations disable and enable, named by
// what they hold.
enum class WindowGroup {
    EqFrame,        // the graph (edition B: with the band table)
    BandTable,      // edition A's editors area
    Strip,          // master row and output rows
    ConnectionBar,  // ports, IDs, connect, broadcast, ID assignment, presets
    FileBox,        // search and file buttons
    Presets,        // preset load and save
};

// What the progress box reports: a data exchange (presets, files, initial
// data) or the messages of a band reset. The window places the box for each.
enum class ProgressKind { Transfer, BandReset };

// The progress box of data exchanges and the locking of the window's groups,
// shared by every operation that occupies the window.
class TransferView {
public:
    virtual ~TransferView() = default;

    // Shows the progress box for kind with its bar at 0 %.
    virtual void showProgressBox(ProgressKind kind) = 0;
    virtual void setProgressBar(int percent) = 0;
    virtual void hideProgressBox() = 0;
    virtual void enableGroups(const std::vector<WindowGroup>& groups) = 0;
    virtual void disableGroups(const std::vector<WindowGroup>& groups) = 0;
    virtual void LockPanels() = 0;
    virtual void UnlockPanels() = 0;
};

}  // namespace ampdesk
