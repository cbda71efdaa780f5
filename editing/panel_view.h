#pragma once

#include "editing_state.h"

namespace ampdesk {

// How the panels of the window show. Sections are 0..2 for the outputs and
// 3 for the master.
class PanelView {
public:
    virtual ~PanelView() = default;

    // The panel's group shown or hidden (the EQ frame for PanelKind::Eq).
    virtual void showPanel(PanelKind kind, bool shown) = 0;
    // The button that opens the panel of kind for section marked as open or
    // back to normal. The search results have no button.
    virtual void markPanelButton(PanelKind kind, int section, bool open) = 0;
    // Edition B: the crossover box beside the band table.
    virtual void showCrossoverBox() = 0;
    // The titles of the panel of kind for section (the EQ frame's two).
    virtual void setPanelTitles(PanelKind kind, int section) = 0;
    // A floating panel moves with its top-left corner to the bottom-right
    // corner of the button that opened it and comes to the front.
    virtual void placePanelAtButton(PanelKind kind, int section) = 0;
    // The temperature-setting panel at its place, in front.
    virtual void placeTemperaturePanel() = 0;
    // The graph: background, the section's total as stored, its handles.
    virtual void redrawGraph() = 0;
    // The section the graph belongs to from now on (kSectionNone: none):
    // whose total a redraw draws and whose handles a press finds. Nothing is
    // drawn now.
    virtual void setGraphSection(int section) = 0;
};

}  // namespace ampdesk
