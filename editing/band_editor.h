#pragma once

#include <vector>

#include "editing_state.h"
#include "editors_view.h"
#include "field_steps.h"
#include "field_table.h"
#include "number_fields.h"
#include "protocol_engine.h"
#include "transfer_view.h"

namespace ampdesk {

// The band table: six rows of the open section's bands. Every change stores
// the band, has the graph recompute it and marks the band's message.
class BandEditor {
public:
    BandEditor(EditingState& editing, ProtocolEngine& engine, EditorsView& view,
               FieldTextView& fields, TransferView& transfer)
        : m_editing(editing),
          m_engine(engine),
          m_view(view),
          m_fields(fields),
          m_transfer(transfer) {}

    // The six rows show the bands of CurrentSection.
    void LoadBandEditors();

    // The committer of the frequency, Q and gain columns: value is the typed
    // number of a field whose text changed.
    void commitField(const NumberFieldSpec& field, double value);
    // The spin buttons beside a field of row 0..5 (column BandFrequency,
    // BandQ or BandGain).
    void spinClick(FieldColumn column, int row, SpinDirection direction);
    // The type list of row 0..5 moved to position type (PEQ, LS, HS).
    void typeChange(int row, int type);
    // Edition A's bypass box of row 0..5 was ticked or unticked, by a click
    // or otherwise; nothing is redrawn.
    void bypassBoxToggled(int row, bool ticked);
    // Edition A's bypass box of row 0..5 was clicked: the row's band of the
    // open section is drawn flat (or back) and sent again.
    void bypassBoxClick(int row, bool ticked);
    // Edition A, before every block: all six rows unticked, without redrawing.
    void clearBypassRows();
    // A handle of the graph dragged to (x, y) of the plot: the band takes the
    // nearest table frequency and gain there, its row shows them, the graph
    // recomputes it and its message is marked.
    void dragHandle(int flatBand, int x, int y);
    // RzButton97: every gain of the open section to 0 dB, with the progress
    // box up until the six messages are out. Only while connected.
    void RzButton97Click();
    // The reset's progress: the next six messages of the send queue move the
    // bar 16 % each; the sixth hides the box and frees the groups.
    void startResetProgress();
    bool resetProgress() const { return m_resetProgress; }
    // A message of the send queue went out.
    void messageWritten();

private:
    EqBand* bandOfRow(int row);
    void recomputeAndMark(int row);
    std::vector<WindowGroup> resetGroups() const;

    EditingState& m_editing;
    ProtocolEngine& m_engine;
    EditorsView& m_view;
    FieldTextView& m_fields;
    TransferView& m_transfer;
    bool m_resetProgress = false;
    int m_resetMessages = 0;  // counted since the reset began
};

}  // namespace ampdesk
