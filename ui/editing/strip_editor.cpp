/*
 * Passes the stored gain, delay and limiter settings to the view. The gain also sets the knob
 * position kept in the editing state; an output or section out of range changes nothing.
 */
#include "strip_editor.h"

#include "level_scales.h"

namespace ampdesk {

void StripEditor::refreshGainView(int output) {
    if (output < 0 || output > 2) return;
    const int gain = m_state.Outputs[output].Gain;
    auto& e = m_editing;
    // Only the top follows the gain; KnobLeft is passed on as it was.
    e.KnobTop[output] = DbToFaderPosition(GainCodeToDb(gain)) - kFaderKnobTopOffset;
    m_view.showFader(e.KnobLeft[output], e.KnobTop[output]);
    m_view.setGainText(GainText(gain));
}

void StripEditor::fillDelayEditor(int section) {
    int delay = 0;
    if (section == kSectionMaster)
        delay = m_state.Master.Delay;
    else if (section >= 0 && section < 3)
        delay = m_state.Outputs[section].Delay;
    else
        return;
    const DelayTextSet t = DelayTexts(delay, m_edition);
    m_view.showDelay(delay, t.Ms, t.Metres, t.Feet);
}

void StripEditor::fillLimiterPanel(int output) {
    if (output < 0 || output > 2) return;
    const LimiterSettings& lim = m_state.Outputs[output].Limiter;
    m_view.showLimiter(lim.Threshold, lim.Attack, lim.Release);
}

}  // namespace ampdesk
