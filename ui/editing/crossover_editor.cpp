/*
 * Reads the open section's two crossover filters from the device state and hands the view their
 * frequency texts and alignments; without a valid section the box stays as it is.
 */
#include "crossover_editor.h"

#include "eq_scales.h"
#include "number_text.h"

namespace ampdesk {

void CrossoverEditor::fill() {
    if (!m_editing.sectionValid()) return;
    const CrossoverFilter& hpf = m_state.hpf(m_editing.CurrentSection);
    const CrossoverFilter& lpf = m_state.lpf(m_editing.CurrentSection);
    m_view.showCrossover(FormatTableValue(FrequencyTable[hpf.FreqIndex]), hpf.Alignment,
                         FormatTableValue(FrequencyTable[lpf.FreqIndex]), lpf.Alignment);
}

}  // namespace ampdesk
