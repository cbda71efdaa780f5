#pragma once

#include <string>
#include <vector>

#include "broadcast_view.h"
#include "call_log.h"
#include "connection_view.h"
#include "search_view.h"

namespace ampdesk::test {

// The connection bar as the calls leave it, with the window's state at
// start; refills of the port list and panels closed on connect are logged.
class FakeConnectionView : public ConnectionView {
public:
    explicit FakeConnectionView(CallLog& log) : m_log(log) {}

    std::string caption = "断开";
    bool connectEnabled = true;
    std::string status;
    bool listsEnabled = true;
    std::vector<std::string> portEntries;
    // The chosen entry, as the list's selection; a test may choose another.
    int selectedPort = -1;
    bool iconOpen = false;
    bool opening = false;
    std::string assignedIdText = "1";
    bool initialDataBox = false;
    bool editorsArea = true;
    std::string sourceText = "1";

    void setConnectButton(const std::string& c) override { caption = c; }
    void setConnectEnabled(bool on) override { connectEnabled = on; }
    void setStatusText(const std::string& text) override { status = text; }
    void enableConnectionLists(bool on) override { listsEnabled = on; }
    void setPortEntries(const std::vector<std::string>& names, int selected) override {
        portEntries = names;
        selectedPort = selected;
        m_log.add("ports");
    }
    int selectedPortIndex() const override { return selectedPort; }
    void showPortOpen(bool open) override { iconOpen = open; }
    void showPortOpening(bool on) override {
        opening = on;
        if (on) connectEnabled = false;
    }
    void setAssignedIdText(const std::string& text) override { assignedIdText = text; }
    void showInitialDataBox() override { initialDataBox = true; }
    void hideInitialDataBox() override { initialDataBox = false; }
    void setInitialDataSourceText(const std::string& text) override { sourceText = text; }
    void showEditorsArea(bool shown) override { editorsArea = shown; }

private:
    CallLog& m_log;
};

// The search's panels and the main groups as the calls leave them.
class FakeSearchView : public SearchView {
public:
    bool searchProgress = false;
    int searchPercent = 0;
    bool mainGroupsEnabled = true;
    bool mainGroupsRevealed = false;
    SearchResult result;
    bool resultPanel = false;

    void showSearchProgress(bool shown) override { searchProgress = shown; }
    void setSearchProgress(int percent) override { searchPercent = percent; }
    void enableMainGroups(bool on) override { mainGroupsEnabled = on; }
    void revealMainGroups() override { mainGroupsRevealed = true; }
    void showSearchResult(const SearchResult& r) override { result = r; }
    void showResultPanel(bool shown) override { resultPanel = shown; }
};

// The broadcast button and layout as the calls leave them.
class FakeBroadcastView : public BroadcastView {
public:
    bool broadcastLayout = false;
    bool broadcastLit = false;
    int idListIndex = 0;

    void setBroadcastLayout(bool on) override { broadcastLayout = on; }
    void setBroadcastButtonOn(bool on) override { broadcastLit = on; }
    void selectDeviceIdEntry(int index) override { idListIndex = index; }
};

}  // namespace ampdesk::test
