/*
 * Applies edits to the equaliser bands and keeps the stored band, the row's texts, the graph and
 * the outgoing message in step. Typed values, spin clicks and type changes find their band through
 * bandOfRow and finish in recomputeAndMark. A drag names its band by flat number instead and does
 * the same steps itself. The reset flattens all six rows through the same path, after which
 * messageWritten counts outgoing messages to move the progress bar and finally free the locked
 * groups.
 */
#include "band_editor.h"

#include <algorithm>

#include "band_gain.h"
#include "eq_scales.h"
#include "field_values.h"
#include "number_text.h"

namespace ampdesk {

namespace {
// A band reset sends six messages; the bar moves 16 % with each, so it ends
// at 96 % just before the box goes.
constexpr int kResetMessages = 6;
constexpr int kResetPercentPerMessage = 16;
}  // namespace

void BandEditor::LoadBandEditors() {
    if (!m_editing.sectionValid()) return;
    for (int r = 0; r < kBandsPerChannel; ++r) {
        const EqBand& band = m_engine.state().band(m_editing.CurrentSection * kBandsPerChannel + r);
        const BandRowTexts t = bandRowTexts(band);
        m_view.showBandRow(r, t.frequency, t.q, t.gain, band.BandType);
    }
}

// The flat number is section * 6 + row, so row 3 of section 2 is band 15. Null means there is no
// such band to edit, and the caller must then leave everything alone. Otherwise the pointer leads
// into the engine's state, so writing through it is what stores a change.
EqBand* BandEditor::bandOfRow(int row) {
    if (!m_editing.sectionValid() || row < 0 || row >= kBandsPerChannel) return nullptr;
    return &m_engine.state().band(m_editing.CurrentSection * kBandsPerChannel + row);
}

// Checks neither row nor section; callers have done so. The new values must already be stored,
// because the graph is handed the band as the state holds it.
void BandEditor::recomputeAndMark(int row) {
    const int flat = m_editing.CurrentSection * kBandsPerChannel + row;
    m_view.recomputeBand(flat, m_engine.state().band(flat));
    m_engine.MarkBand(flat);
}

void BandEditor::commitField(const NumberFieldSpec& field, double value) {
    EqBand* band = bandOfRow(field.row);
    if (!band) return;
    FieldCommit commit;
    switch (field.column) {
        case FieldColumn::BandFrequency:
            commit = acceptBandFrequency(value);
            band->FreqIndex = commit.value;
            break;
        case FieldColumn::BandQ:
            commit = acceptBandQ(value);
            band->QIndex = commit.value;
            break;
        case FieldColumn::BandGain:
            commit = acceptBandGain(value);
            setActiveGainIndex(*band, commit.value);
            break;
        default:
            return;
    }
    // field.order decides whether the accepted text appears before or after the redraw and the
    // mark. Either way the field gets commit.text, not the characters typed.
    if (field.order == FieldOrder::TextFirst) m_fields.setFieldText(field, commit.text);
    recomputeAndMark(field.row);
    if (field.order == FieldOrder::RedrawFirst) m_fields.setFieldText(field, commit.text);
}

void BandEditor::dragHandle(int flatBand, int x, int y) {
    if (flatBand < 0 || flatBand >= kFlatBandCount) return;
    EqBand& band = m_engine.state().band(flatBand);
    // Both indexes are capped because they subscript the value tables below.
    band.FreqIndex = std::min(XToFreqIndex(x), kFreqIndexMax);
    setActiveGainIndex(band, std::min(YToGainIndex(y), kEqGainIndexMax));
    const int row = flatBand % kBandsPerChannel;
    if (const auto* field = findNumberField(FieldColumn::BandFrequency, row))
        m_fields.setFieldText(
            *field, FormatTableValue(FrequencyTable[static_cast<std::size_t>(band.FreqIndex)]));
    if (const auto* field = findNumberField(FieldColumn::BandGain, row))
        m_fields.setFieldText(
            *field, FormatTableValue(EqGainTable[static_cast<std::size_t>(activeGainIndex(band))]));
    m_view.recomputeBand(flatBand, band);
    m_engine.MarkBand(flatBand);
}

void BandEditor::spinClick(FieldColumn column, int row, SpinDirection direction) {
    EqBand* band = bandOfRow(row);
    const NumberFieldSpec* field = findNumberField(column, row);
    if (!band || !field) return;
    std::optional<FieldStep> step;
    switch (column) {
        case FieldColumn::BandFrequency:
            if ((step = stepBandFrequency(band->FreqIndex, direction)))
                band->FreqIndex = step->value;
            break;
        case FieldColumn::BandQ:
            if ((step = stepBandQ(band->QIndex, direction))) band->QIndex = step->value;
            break;
        case FieldColumn::BandGain:
            if ((step = stepBandGain(activeGainIndex(*band), direction)))
                setActiveGainIndex(*band, step->value);
            break;
        default:
            return;
    }
    // Without a step the band, its text and the graph stay as they are and no message is marked.
    if (!step) return;
    // The saved text is left alone: leaving the field later commits its text
    // again, which at worst sends the same values once more.
    m_fields.setFieldText(*field, step->text);
    recomputeAndMark(row);
}

void BandEditor::typeChange(int row, int type) {
    EqBand* band = bandOfRow(row);
    const NumberFieldSpec* gainField = findNumberField(FieldColumn::BandGain, row);
    if (!band || !gainField || type < 0 || type > 2) return;
    // The type decides which gain is active, so the gain field needs new text even though no gain
    // was edited.
    const BandTypeChange change = changeBandType(*band, type);
    *band = change.band;
    m_fields.setFieldText(*gainField, change.gainText);
    recomputeAndMark(row);
}

void BandEditor::bypassBoxToggled(int row, bool ticked) {
    if (row < 0 || row >= kBandsPerChannel) return;
    m_editing.BandBypass[static_cast<std::size_t>(row)] = ticked;
}

void BandEditor::clearBypassRows() {
    m_editing.BandBypass.fill(false);
    m_view.clearBandBypass();
}

// The flag is kept even when no valid section is open; only the redraw and the message need one.
void BandEditor::bypassBoxClick(int row, bool ticked) {
    if (row < 0 || row >= kBandsPerChannel) return;
    m_editing.BandBypass[static_cast<std::size_t>(row)] = ticked;
    if (!m_editing.sectionValid()) return;
    recomputeAndMark(row);
}

// Locking and freeing both take their list from here, so the groups freed are those that were
// locked.
std::vector<WindowGroup> BandEditor::resetGroups() const {
    std::vector<WindowGroup> groups{WindowGroup::EqFrame, WindowGroup::Strip,
                                    WindowGroup::ConnectionBar, WindowGroup::FileBox};
    if (m_engine.edition() == Edition::A) groups.push_back(WindowGroup::BandTable);
    return groups;
}

void BandEditor::RzButton97Click() {
    // Only the sixth written message takes the box down again, so a reset does not begin without
    // an open port.
    if (!m_engine.link().PortOpen() || !m_editing.sectionValid()) return;
    m_transfer.showProgressBox(ProgressKind::BandReset);
    m_transfer.disableGroups(resetGroups());
    // The six messages move the bar as they go out; the last one unlocks.
    startResetProgress();
    // Counting is already on at this point, so a message that goes out while the loop is still
    // marking bands is counted too.
    for (int r = 0; r < kBandsPerChannel; ++r) {
        setActiveGainIndex(*bandOfRow(r), kEqGainIndexFlat);
        recomputeAndMark(r);
    }
    for (int r = 0; r < kBandsPerChannel; ++r)
        if (const NumberFieldSpec* f = findNumberField(FieldColumn::BandGain, r))
            m_fields.setFieldText(*f, "0");
}

// The count restarts from zero, so a reset begun during another one waits for six further
// messages.
void BandEditor::startResetProgress() {
    m_resetProgress = true;
    m_resetMessages = 0;
}

// The call does not say which message went out: while a reset runs, each one counts towards the
// six. The third sets the bar to 48.
void BandEditor::messageWritten() {
    if (!m_resetProgress) return;
    const int sent = ++m_resetMessages;
    m_transfer.setProgressBar(kResetPercentPerMessage * sent);
    if (sent < kResetMessages) return;
    // With the flag down, later messages leave the bar and the groups alone until the next reset.
    m_resetProgress = false;
    m_transfer.hideProgressBox();
    m_transfer.enableGroups(resetGroups());
}

}  // namespace ampdesk
