#pragma once

#include "device_state.h"
#include "editing_state.h"
#include "editors_view.h"

namespace ampdesk {

// The crossover box: the open section's high-pass and low-pass filters.
class CrossoverEditor {
public:
    CrossoverEditor(EditingState& editing, DeviceState& state, EditorsView& view)
        : m_editing(editing), m_state(state), m_view(view) {}

    // The box shows the filters of CurrentSection.
    void fill();

private:
    EditingState& m_editing;
    DeviceState& m_state;
    EditorsView& m_view;
};

}  // namespace ampdesk
