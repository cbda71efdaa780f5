#pragma once

#include "device_state.h"
#include "editing_state.h"
#include "edition.h"
#include "editors_view.h"

namespace ampdesk {

// The output strip's level editors: the gain fader, the delay editor (also
// the master's) and the limiter lists.
class StripEditor {
public:
    StripEditor(Edition edition, EditingState& editing, DeviceState& state, EditorsView& view)
        : m_edition(edition), m_editing(editing), m_state(state), m_view(view) {}

    // The fader of output 0..2: knob at the gain's position, the gain's text.
    void refreshGainView(int output);
    // The delay editor shows the delay of section 0..3.
    void fillDelayEditor(int section);
    // The limiter lists show the settings of output 0..2.
    void fillLimiterPanel(int output);

private:
    Edition m_edition;
    EditingState& m_editing;
    DeviceState& m_state;
    EditorsView& m_view;
};

}  // namespace ampdesk
