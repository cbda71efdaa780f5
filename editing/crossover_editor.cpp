/*
 * Edits the high-pass and low-pass filters of the open section. Each handler gets its filter from
 * filter(), writes the new frequency index or alignment straight into the engine's state, and ends
 * in update(), which redraws that side and marks the crossover for sending. With no valid section
 * filter() gives null and the handlers change nothing.
 */
#include "crossover_editor.h"

#include "field_values.h"

namespace ampdesk {

namespace {
constexpr int kAlignmentCount = 9;

FieldColumn columnOf(FilterSide side) {
    return side == FilterSide::HighPass ? FieldColumn::HighPassFrequency
                                        : FieldColumn::LowPassFrequency;
}
}  // namespace

void CrossoverEditor::fill() {
    if (!m_editing.sectionValid()) return;
    const DeviceState& state = m_engine.state();
    const CrossoverFilter& hpf = state.hpf(m_editing.CurrentSection);
    const CrossoverFilter& lpf = state.lpf(m_editing.CurrentSection);
    m_view.showCrossover(frequencyText(hpf.FreqIndex), hpf.Alignment, frequencyText(lpf.FreqIndex),
                         lpf.Alignment);
}

CrossoverFilter* CrossoverEditor::filter(FilterSide side) {
    if (!m_editing.sectionValid()) return nullptr;
    DeviceState& state = m_engine.state();
    const int s = m_editing.CurrentSection;
    return side == FilterSide::HighPass ? &state.hpf(s) : &state.lpf(s);
}

void CrossoverEditor::showFrequency(FilterSide side, const std::string& text) {
    if (const NumberFieldSpec* field = findNumberField(columnOf(side)))
        m_fields.setFieldText(*field, text);
}

// The redraw concerns one side, but the mark is per section and names no side. Store the change
// before calling, since the graph draws the filter as passed.
void CrossoverEditor::update(FilterSide side, const CrossoverFilter& changed) {
    m_view.recomputeCrossover(m_editing.CurrentSection, side, changed);
    m_engine.MarkCrossover(m_editing.CurrentSection);
}

void CrossoverEditor::commitField(const NumberFieldSpec& field, double value) {
    // Fields of columns other than the two crossover frequencies are ignored.
    FilterSide side = FilterSide::HighPass;
    if (field.column == FieldColumn::LowPassFrequency)
        side = FilterSide::LowPass;
    else if (field.column != FieldColumn::HighPassFrequency)
        return;
    CrossoverFilter* x = filter(side);
    if (!x) return;
    const FieldCommit commit = acceptCrossoverFrequency(value);
    x->FreqIndex = commit.value;
    m_fields.setFieldText(field, commit.text);
    update(side, *x);
}

void CrossoverEditor::spinClick(FilterSide side, SpinDirection direction) {
    CrossoverFilter* x = filter(side);
    if (!x) return;
    const std::optional<FieldStep> step = stepCrossoverFrequency(x->FreqIndex, direction);
    // No step means nothing is stored, redrawn or marked.
    if (!step) return;
    x->FreqIndex = step->value;
    showFrequency(side, step->text);
    update(side, *x);
}

void CrossoverEditor::alignmentChange(FilterSide side, int alignment) {
    CrossoverFilter* x = filter(side);
    // Checked before the store, so only positions 0..8 reach the state. No text is written
    // afterwards, because the frequency has not changed.
    if (!x || alignment < 0 || alignment >= kAlignmentCount) return;
    x->Alignment = alignment;
    update(side, *x);
}

}  // namespace ampdesk
