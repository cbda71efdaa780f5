/*
 * Shows the bands of the current section in the table rows and handles the bypass box of a row.
 * Both turn a row into a flat band index: section times bands per channel plus row.
 */
#include "band_editor.h"

#include "eq_scales.h"
#include "number_text.h"

namespace ampdesk {

void BandEditor::LoadBandEditors() {
    if (!m_editing.sectionValid()) return;
    for (int r = 0; r < kBandsPerChannel; ++r) {
        const EqBand& band = m_engine.state().band(m_editing.CurrentSection * kBandsPerChannel + r);
        // Type 0 uses the peak gain, other types the shelf gain. The stored indexes must lie
        // within their tables.
        const int gain = band.BandType == 0 ? band.PeakGain : band.ShelfGain;
        m_view.showBandRow(r, FormatTableValue(FrequencyTable[band.FreqIndex]),
                           FormatTableValue(QTable[band.QIndex]),
                           FormatTableValue(EqGainTable[gain]), band.BandType);
    }
}

void BandEditor::bypassBoxClick(int row, bool ticked) {
    if (row < 0 || row >= kBandsPerChannel) return;
    // The tick is kept even when no section is valid.
    m_editing.BandBypass[static_cast<std::size_t>(row)] = ticked;
    if (!m_editing.sectionValid()) return;
    const int flat = m_editing.CurrentSection * kBandsPerChannel + row;
    m_view.recomputeBand(flat);
    m_engine.MarkBand(flat);
}

}  // namespace ampdesk
