#include "search_controller.h"

#include "devices_texts.h"
#include "port_list.h"

namespace ampdesk {

namespace {
constexpr int kStartupDelayMs = 10;
constexpr int kSearchReopenPauseMs = 100;
}  // namespace

SearchController::SearchController(ProtocolEngine& engine, Dialogs& dialogs, SearchView& view,
                                   ConnectionController& connection, PanelHooks panels)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_view(view),
      m_connection(connection),
      m_panels(std::move(panels)),
      m_edition(engine.edition()) {
    m_timer124 = engine.scheduler().createTimer("Timer124", kStartupDelayMs, [this] {
        m_timer124->stop();
        run(SearchKind::Quick);
    });
    m_timer124->start();
}

void SearchController::Button8Click() {
    // A connect opening its port holds the line; the button is off meanwhile.
    if (m_running || m_engine.link().opening()) return;
    if (m_engine.link().PortOpen()) {
        m_dialogs.showMessage(devicesText(DevicesText::SearchWhileConnected, m_edition));
        return;
    }
    if (m_edition == Edition::B && m_panels.closePanel) m_panels.closePanel();
    run(SearchKind::Full);
}

void SearchController::Button9Click() {
    if (m_edition == Edition::B) {
        const bool open = m_panels.resultPanelOpen && m_panels.resultPanelOpen();
        if (!open && m_panels.closePanel) m_panels.closePanel();
        if (m_panels.markResultPanel) m_panels.markResultPanel();
    }
    m_view.showResultPanel(true);
}

void SearchController::closeResultClick() {
    if (m_edition == Edition::B) {
        if (m_panels.closePanel) m_panels.closePanel();
        return;
    }
    m_view.showResultPanel(false);
}

void SearchController::statusAnswered(int wireId) {
    m_searchHits.markAnswer(m_engine.link().CurrentPort, wireId);
}

void SearchController::run(SearchKind kind) {
    auto& flags = m_engine.flags();
    const IdSearchPlan plan(kind, m_connection.PortNumbers());
    m_running = true;
    m_cancel = false;
    // The start-up search runs while the main groups are still hidden.
    if (kind == SearchKind::Full) m_view.enableMainGroups(false);
    m_view.setSearchProgress(0);
    m_view.showSearchProgress(true);
    flags.setSearchRunning(true);
    plan.clearHits(m_searchHits);
    for (const auto& port : plan.ports()) {
        m_engine.scheduler().processPending();
        if (m_cancel) break;
        probePort(plan, port);
        if (m_cancel) break;
    }
    finish(kind);
}

void SearchController::probePort(const IdSearchPlan& plan, const SearchPort& port) {
    auto& link = m_engine.link();
    auto& scheduler = m_engine.scheduler();
    link.CurrentPort = port.portNumber;
    if (link.PortOpen()) {
        link.Close();
        scheduler.pumpWait(kSearchReopenPauseMs);
    }
    link.Open();
    if (!link.PortOpen()) return;
    link.StartWatcher();
    const auto generation = link.generation();
    // The port failed or was closed meanwhile: nothing more to hear on it.
    const auto lost = [&] { return link.generation() != generation || link.broken(); };
    bool probed = false;
    for (int j = 0; j < plan.idsPerPort(); ++j) {
        scheduler.processPending();
        if (m_cancel) break;
        scheduler.pumpWait(plan.pauseBeforeProbeMs());
        if (lost()) return;
        m_engine.requestFrame(IdSearchPlan::probeFrame(j));
        m_view.setSearchProgress(plan.progress(port.k, j));
        probed = true;
    }
    // Each probe's answer is heard in the pause before the next one; the last
    // probe (or the one under way at a cancel) gets the same time before the
    // port is closed or the next one opened.
    if (probed && !lost()) scheduler.pumpWait(plan.pauseBeforeProbeMs());
}

void SearchController::finish(SearchKind kind) {
    auto& link = m_engine.link();
    auto& flags = m_engine.flags();
    link.CurrentPort = -1;
    const auto networkPortName = [this](int number) {
        const auto& numbers = m_connection.PortNumbers();
        const auto& names = m_connection.portNames();
        for (std::size_t i = 0; i < numbers.size() && i < names.size(); ++i)
            if (numbers[i] == number) return names[i];
        return "NET" + std::to_string(number - PortList::kNetworkNumberBase);
    };
    m_view.showSearchResult(SearchResult::fromHits(m_searchHits, kind, m_edition, networkPortName));
    if (link.PortOpen()) link.Close();
    m_engine.clearLineBuffers();
    m_view.showSearchProgress(false);
    m_view.setSearchProgress(0);
    flags.setSearchRunning(false);
    m_running = false;
    // The start-up search hid the main groups; the full search disabled them.
    if (kind == SearchKind::Quick)
        m_view.revealMainGroups();
    else
        m_view.enableMainGroups(true);
    if (m_panels.markResultPanel) m_panels.markResultPanel();
    m_view.showResultPanel(true);
}

}  // namespace ampdesk
