#pragma once

#include <functional>
#include <memory>

#include "connection_controller.h"
#include "dialogs.h"
#include "id_search_plan.h"
#include "protocol_engine.h"
#include "search_hit_table.h"
#include "search_view.h"

namespace ampdesk {

// The device-ID search: the quick search once at start-up (Timer124) and the
// full search on demand, probing every listed port from the last entry to
// the first. The loop keeps the window responsive between probes; the
// status answers heard meanwhile mark SearchHits.
class SearchController {
public:
    // The editing panels the result panel shares its place with (edition B).
    struct PanelHooks {
        std::function<void()> closePanel;       // ClosePanel
        std::function<bool()> resultPanelOpen;  // PanelKind is the search results
        std::function<void()> markResultPanel;  // PanelKind := search results
    };

    SearchController(ProtocolEngine& engine, Dialogs& dialogs, SearchView& view,
                     ConnectionController& connection, PanelHooks panels);

    // Button8: the full search.
    void Button8Click();
    // Button2: the search stops after the probe under way.
    void Button2Click() { m_cancel = true; }
    // Button9: the result panel again.
    void Button9Click();
    // SpeedButton1 and edition A's RzButton11: the result panel closes.
    void closeResultClick();

    bool running() const { return m_running; }

    // A status answer came while the search runs: it counts for the ID
    // probed last on the port in use.
    void statusAnswered(int wireId);

private:
    void run(SearchKind kind);
    // Probes the wire IDs of one port until done, cancelled or the port fails.
    void probePort(const IdSearchPlan& plan, const SearchPort& port);
    void finish(SearchKind kind);

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    SearchView& m_view;
    ConnectionController& m_connection;
    PanelHooks m_panels;
    Edition m_edition;
    bool m_cancel = false;
    bool m_running = false;
    SearchHitTable m_searchHits;
    std::unique_ptr<Timer> m_timer124;  // 10 ms after start: the quick search
};

}  // namespace ampdesk
