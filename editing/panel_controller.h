#pragma once

#include "band_editor.h"
#include "crossover_editor.h"
#include "editing_state.h"
#include "edition.h"
#include "panel_view.h"
#include "strip_editor.h"

namespace ampdesk {

// The one open editing panel and the section the editors work on. Opening a
// panel closes the one open before; edition A has a fixed editors area and
// nothing to close.
class PanelController {
public:
    PanelController(Edition edition, EditingState& editing, PanelView& view, BandEditor& bands,
                    CrossoverEditor& crossover, StripEditor& strip)
        : m_edition(edition),
          m_editing(editing),
          m_view(view),
          m_bands(bands),
          m_crossover(crossover),
          m_strip(strip) {}

    // Closes the open panel (edition B).
    void ClosePanel();
    // The EQ frame for section 0..3 (the EQ buttons).
    void openEqFrame(int section);
    // A floating panel of output 0..2 (gain, limiter) or section 0..3
    // (delay) next to the button that was pressed.
    void openFloatingPanel(PanelKind kind, int section);
    // The master delay button: edition B's floating panel, edition A's
    // fixed delay box.
    void RzButton5Click();
    // Edition B: the temperature-setting panel.
    void RzButton11Click();
    // Every close box.
    void closeBoxClick();

private:
    // CurrentSection, which the graph follows.
    void setSection(int section);

    Edition m_edition;
    EditingState& m_editing;
    PanelView& m_view;
    BandEditor& m_bands;
    CrossoverEditor& m_crossover;
    StripEditor& m_strip;
};

}  // namespace ampdesk
