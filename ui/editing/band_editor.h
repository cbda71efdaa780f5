#pragma once

#include "editing_state.h"
#include "editors_view.h"
#include "protocol_engine.h"

namespace ampdesk {

// The band table: six rows of the open section's bands.
class BandEditor {
public:
    BandEditor(EditingState& editing, ProtocolEngine& engine, EditorsView& view)
        : m_editing(editing), m_engine(engine), m_view(view) {}

    // The six rows show the bands of CurrentSection.
    void LoadBandEditors();
    // Edition A's bypass box of row 0..5 was clicked: the row's band of the
    // open section is drawn flat (or back) and sent again.
    void bypassBoxClick(int row, bool ticked);

private:
    EditingState& m_editing;
    ProtocolEngine& m_engine;
    EditorsView& m_view;
};

}  // namespace ampdesk
