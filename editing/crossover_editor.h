#pragma once

#include "editing_state.h"
#include "editors_view.h"
#include "field_steps.h"
#include "number_fields.h"
#include "protocol_engine.h"

namespace ampdesk {

// The crossover box: the open section's high-pass and low-pass filters.
// After every change the graph renews the filter's curve and the section's
// crossover message (both filters) is marked.
class CrossoverEditor {
public:
    CrossoverEditor(EditingState& editing, ProtocolEngine& engine, EditorsView& view,
                    FieldTextView& fields)
        : m_editing(editing), m_engine(engine), m_view(view), m_fields(fields) {}

    // The box shows the filters of CurrentSection.
    void fill();

    // The committer of RzEdit205 and RzEdit206.
    void commitField(const NumberFieldSpec& field, double value);
    // RzSpinButtons181 (high-pass) and RzSpinButtons182 (low-pass).
    void spinClick(FilterSide side, SpinDirection direction);
    // RzComboBox69 (high-pass) and RzComboBox71 (low-pass).
    void alignmentChange(FilterSide side, int alignment);

private:
    CrossoverFilter* filter(FilterSide side);
    void showFrequency(FilterSide side, const std::string& text);
    void update(FilterSide side, const CrossoverFilter& changed);

    EditingState& m_editing;
    ProtocolEngine& m_engine;
    EditorsView& m_view;
    FieldTextView& m_fields;
};

}  // namespace ampdesk
