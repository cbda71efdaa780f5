/*
 * Opens and closes the editing panels and keeps Panel and CurrentSection in step with the window.
 * Opening generally closes what was open, records the new panel and section, fills the controls
 * and then shows the panel. ClosePanel needs the old Panel and CurrentSection to unmark the right
 * button, so it must run before they are overwritten. In edition A it does nothing, and opening
 * just points the editors at another section.
 */
#include "panel_controller.h"

namespace ampdesk {

// Sets the section and the graph together, so the two do not drift apart.
void PanelController::setSection(int section) {
    m_editing.CurrentSection = section;
    m_view.setGraphSection(section);
}

void PanelController::ClosePanel() {
    if (m_edition == Edition::A) return;
    auto& e = m_editing;
    switch (e.Panel) {
        case PanelKind::Eq:
            // During a switch the frame stays up, but the old section's button is still unmarked
            // below.
            if (e.SwitchingEq != 1) m_view.showPanel(PanelKind::Eq, false);
            m_view.markPanelButton(PanelKind::Eq, e.CurrentSection, false);
            break;
        case PanelKind::Limiter:
        case PanelKind::Delay:
        case PanelKind::Gain:
        case PanelKind::Temperature:
            m_view.showPanel(e.Panel, false);
            m_view.markPanelButton(e.Panel, e.CurrentSection, false);
            break;
        case PanelKind::Search:
            m_view.showPanel(PanelKind::Search, false);
            break;
        case PanelKind::None:
            break;
    }
    e.SwitchingEq = 0;
    // Reset after the switch statement, because markPanelButton still needs the old section there.
    setSection(kSectionNone);
    e.Panel = PanelKind::None;
}

void PanelController::openEqFrame(int section) {
    auto& e = m_editing;
    const bool editionB = m_edition == Edition::B;
    if (editionB) {
        // Switching between sections keeps the frame up instead of hiding it.
        e.SwitchingEq = 1;
        // Going from EQ of section 0 to section 1 unmarks button 0 and keeps the frame; coming
        // from Gain hides the gain panel.
        if (e.Panel != PanelKind::Eq || e.CurrentSection != section) ClosePanel();
        // ClosePanel clears the flag too, but it is skipped when the same section is reopened; a
        // leftover 1 would keep the frame up at the next close.
        e.SwitchingEq = 0;
    }
    e.Panel = PanelKind::Eq;
    setSection(section);
    if (editionB) m_view.showCrossoverBox();
    m_view.markPanelButton(PanelKind::Eq, section, true);
    m_view.setPanelTitles(PanelKind::Eq, section);
    // The section must be set by now, since the crossover box fills from CurrentSection.
    m_bands.LoadBandEditors();
    m_crossover.fill();
    m_view.redrawGraph();
    if (editionB) m_view.showPanel(PanelKind::Eq, true);
}

void PanelController::openFloatingPanel(PanelKind kind, int section) {
    auto& e = m_editing;
    const bool output = section >= 0 && section < kSectionMaster;
    // Unsuitable requests return before ClosePanel, so the open panel stays as it is. Gain and
    // limiter need an output 0..2; delay also takes the master, 3.
    switch (kind) {
        case PanelKind::Gain:
        case PanelKind::Limiter:
            if (!output) return;
            break;
        case PanelKind::Delay:
            if (!output && section != kSectionMaster) return;
            break;
        default:
            return;
    }
    if (e.Panel != kind || e.CurrentSection != section) ClosePanel();
    e.Panel = kind;
    setSection(section);
    m_view.markPanelButton(kind, section, true);
    m_view.setPanelTitles(kind, section);
    if (kind == PanelKind::Gain) {
        m_strip.refreshGainView(section);
    } else if (kind == PanelKind::Delay) {
        // Marks the coming move of the delay bar as the program's own; the flag is cleared after
        // the panel is shown.
        e.LoadingControls = 1;
        m_strip.fillDelayEditor(section);
    } else {
        m_strip.fillLimiterPanel(section);
    }
    // Placed before it is shown, so it does not appear at its former position first.
    m_view.placePanelAtButton(kind, section);
    m_view.showPanel(kind, true);
    e.LoadingControls = 0;
}

void PanelController::RzButton5Click() {
    if (m_edition == Edition::B) {
        openFloatingPanel(PanelKind::Delay, kSectionMaster);
        return;
    }
    // Edition A: the delay box of the editors area is always there; it only
    // has to work on the master section now.
    auto& e = m_editing;
    e.Panel = PanelKind::Delay;
    setSection(kSectionMaster);
    m_view.setPanelTitles(PanelKind::Delay, kSectionMaster);
    e.LoadingControls = 1;
    m_strip.fillDelayEditor(kSectionMaster);
    e.LoadingControls = 0;
}

void PanelController::RzButton11Click() {
    if (m_edition == Edition::A) return;
    auto& e = m_editing;
    // This panel is recorded under section 0, so a repeated click finds a match and skips the
    // close.
    if (e.Panel != PanelKind::Temperature || e.CurrentSection != 0) ClosePanel();
    e.Panel = PanelKind::Temperature;
    setSection(0);
    m_view.markPanelButton(PanelKind::Temperature, 0, true);
    m_view.placeTemperaturePanel();
    m_view.showPanel(PanelKind::Temperature, true);
}

void PanelController::closeBoxClick() {
    // Clearing the flag first makes ClosePanel hide the EQ frame as well.
    m_editing.SwitchingEq = 0;
    ClosePanel();
}

}  // namespace ampdesk
