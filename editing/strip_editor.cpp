/*
 * Turns input from the fader, spin buttons, typed numbers, scroll bar and lists into changes of
 * the engine's device state, and marks the message that carries each change. CurrentSection in the
 * shared EditingState picks what the panel editors work on, while the mute and polarity buttons
 * name their output themselves. The fader's knob position and the Dragging flag are kept there
 * too, so that press, move and release agree on one drag. Input that is out of range, or comes
 * with no suitable section open, returns before anything is stored or marked.
 */
#include "strip_editor.h"

#include "fader.h"
#include "field_values.h"
#include "level_scales.h"

namespace ampdesk {

namespace {
bool isOutput(int output) {
    return output >= 0 && output < 3;
}
}  // namespace

// Gives a pointer into the live state, so a write through it is the edit itself. The index relies
// on outputOpen() being true for output sections only; callers must stop on null.
OutputChannel* StripEditor::openOutput() {
    if (!m_editing.outputOpen()) return nullptr;
    return &m_engine.state().Outputs[static_cast<std::size_t>(m_editing.CurrentSection)];
}

void StripEditor::markMain(int output) {
    m_engine.MarkOutputSection(output, SendScheduler::OutputSection::Main);
}

// The knob position is worked out from the stored gain and kept in KnobTop, because
// Image2MouseDown tests a press against that value.
void StripEditor::refreshGainView(int output) {
    if (!isOutput(output)) return;
    const auto o = static_cast<std::size_t>(output);
    const int gain = m_engine.state().Outputs[o].Gain;
    auto& e = m_editing;
    e.KnobTop[o] = faderKnobTop(gain);
    m_view.showFader(e.KnobLeft[o], e.KnobTop[o]);
    m_view.setGainText(GainText(gain));
}

void StripEditor::fillDelayEditor(int section) {
    const DeviceState& state = m_engine.state();
    int delay = 0;
    // The master's delay is held apart from the outputs, so section 3 must not be used as an
    // index. An unknown section leaves the editor as it was.
    if (section == kSectionMaster)
        delay = state.Master.Delay;
    else if (isOutput(section))
        delay = state.Outputs[static_cast<std::size_t>(section)].Delay;
    else
        return;
    const DelayTextSet t = DelayTexts(delay, m_edition);
    m_view.showDelay(delay, t.Ms, t.Metres, t.Feet);
}

void StripEditor::fillLimiterPanel(int output) {
    if (!isOutput(output)) return;
    const LimiterSettings& lim = m_engine.state().Outputs[static_cast<std::size_t>(output)].Limiter;
    m_view.showLimiter(lim.Threshold, lim.Attack, lim.Release);
}

void StripEditor::muteClick(int output) {
    if (!isOutput(output)) return;
    int& on = m_engine.state().Outputs[static_cast<std::size_t>(output)].On;
    // On is the opposite of muted: 0 becomes 1 and the strip is told false, any other value
    // becomes 0 and the strip is told true.
    on = on == 0 ? 1 : 0;
    m_strip.setOutputMuted(output, on == 0);
    markMain(output);
}

void StripEditor::polarityClick(int output) {
    if (!isOutput(output)) return;
    int& polarity = m_engine.state().Outputs[static_cast<std::size_t>(output)].Polarity;
    // A value other than 0 or 1 turns into 1, so one press brings it back into range.
    polarity = polarity == 1 ? 0 : 1;
    m_strip.setOutputInverted(output, polarity == 1);
    markMain(output);
}

void StripEditor::Image2MouseDown(int x, int y) {
    if (!m_editing.outputOpen()) return;
    const auto o = static_cast<std::size_t>(m_editing.CurrentSection);
    auto& e = m_editing;
    // A press beside the knob leaves Dragging unset, and the moves that follow are ignored.
    if (!faderKnobHit(e.KnobLeft[o], e.KnobTop[o], x, y)) return;
    e.Dragging = true;
    m_view.showFaderPressed(e.KnobLeft[o], e.KnobTop[o]);
}

void StripEditor::Image2MouseMove(int y) {
    OutputChannel* out = openOutput();
    if (!m_editing.Dragging || !out) return;
    const int c = m_editing.CurrentSection;
    const auto o = static_cast<std::size_t>(c);
    auto& e = m_editing;
    // The drag starts from the present knob and gain; when it reports a move, knob, text and gain
    // are taken from the same result and stay in step.
    const FaderDrag drag = faderDragTo(c, y, e.KnobTop[o], out->Gain);
    if (drag.moved) {
        e.KnobTop[o] = drag.knobTop;
        m_view.showFaderPressed(e.KnobLeft[o], e.KnobTop[o]);
        m_view.setGainText(drag.text);
        out->Gain = drag.gainCode;
    }
    // Off the travel too: the message goes out again with the gain as it is.
    markMain(c);
}

void StripEditor::Image2MouseUp() {
    if (!m_editing.Dragging) return;
    // Cleared before the section is checked, so a release after the panel has closed still ends
    // the drag.
    m_editing.Dragging = false;
    if (!m_editing.outputOpen()) return;
    const auto o = static_cast<std::size_t>(m_editing.CurrentSection);
    m_view.showFader(m_editing.KnobLeft[o], m_editing.KnobTop[o]);
}

void StripEditor::SpinButton1Click(SpinDirection direction) {
    OutputChannel* out = openOutput();
    if (!out) return;
    const int c = m_editing.CurrentSection;
    const std::optional<FieldStep> step = stepOutputGain(c, out->Gain, direction);
    // Without a next step the gain stays and no message is marked.
    if (!step) return;
    out->Gain = step->value;
    refreshGainView(c);
    markMain(c);
}

void StripEditor::commitGainField(const NumberFieldSpec& field, double level) {
    OutputChannel* out = openOutput();
    if (!out || field.column != FieldColumn::OutputGain) return;
    const int c = m_editing.CurrentSection;
    const FieldCommit commit = acceptOutputGain(level, c, out->Gain);
    // The accepted value is stored, not the typed level, and the view is then refreshed from the
    // state.
    out->Gain = commit.value;
    refreshGainView(c);
    markMain(c);
    // Leaving the field saves the new text as well as Enter does.
    m_editing.SavedEditText = commit.text;
}

void StripEditor::ScrollBar1Change(int position) {
    if (m_editing.LoadingControls == 1) return;
    const int section = m_editing.CurrentSection;
    // Both ends count: 0 and kDelayCodeMax are stored, kDelayCodeMax + 1 is dropped.
    if (position < 0 || position > kDelayCodeMax) return;
    DeviceState& state = m_engine.state();
    if (section == kSectionMaster)
        state.Master.Delay = position;
    else if (isOutput(section))
        state.Outputs[static_cast<std::size_t>(section)].Delay = position;
    else
        return;
    // Must follow the store, since the editor's texts are made from the delay in the state.
    fillDelayEditor(section);
    if (section == kSectionMaster)
        m_engine.MarkSection(SendScheduler::kMasterMain);
    else
        markMain(section);
}

void StripEditor::limiterChange(LimiterList list, int position) {
    OutputChannel* out = openOutput();
    // The position is stored directly as the code, so negative ones are dropped here; the upper
    // limit depends on the list.
    if (!out || position < 0) return;
    LimiterSettings& lim = out->Limiter;
    switch (list) {
        case LimiterList::Threshold:
            if (position > kThresholdCodeMax) return;
            lim.Threshold = position;
            break;
        case LimiterList::Attack:
            if (position > kAttackCodeMax) return;
            lim.Attack = position;
            break;
        case LimiterList::Release:
            if (position > kReleaseCodeMax) return;
            lim.Release = position;
            break;
    }
    // Reached only with a stored value, as a position above its list's limit has returned already.
    m_engine.MarkOutputSection(m_editing.CurrentSection, SendScheduler::OutputSection::Limiter);
}

}  // namespace ampdesk
