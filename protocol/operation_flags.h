#pragma once

namespace ampdesk {

// The routing flags: each operation arms its flag before its request, and
// the dispatcher routes the answer by them (the precedence is the
// dispatcher's). Only the owning operation arms or clears a flag.
class OperationFlags {
public:
    // ID assignment.
    bool idChangeAckPending() const { return m_idChangeAck; }
    void setIdChangeAckPending(bool on) { m_idChangeAck = on; }
    // Preset save.
    bool presetSaveAckPending() const { return m_presetSaveAck; }
    void setPresetSaveAckPending(bool on) { m_presetSaveAck = on; }
    // Eight-group save: stored groups are collected, counted 0..20.
    bool collecting() const { return m_collecting; }
    int collectedBlocks() const { return m_collectedBlocks; }
    void startCollecting() {
        m_collecting = true;
        m_collectedBlocks = 0;
    }
    void stopCollecting() {
        m_collecting = false;
        m_collectedBlocks = 0;
    }
    // The dispatcher counts each stored group it collects.
    int countCollected() { return ++m_collectedBlocks; }
    // Initial data: the next block is held, not applied.
    bool initialData() const { return m_initialData; }
    void setInitialData(bool on) { m_initialData = on; }
    // Single-group save: the next block goes to a file, not applied.
    bool singleSavePending() const { return m_singleSave; }
    void setSingleSavePending(bool on) { m_singleSave = on; }
    // Preset load: the next block answers it.
    bool presetLoadPending() const { return m_presetLoad; }
    void setPresetLoadPending(bool on) { m_presetLoad = on; }
    // Search: status answers are reported to it as well.
    bool searchRunning() const { return m_searchRunning; }
    void setSearchRunning(bool on) { m_searchRunning = on; }

private:
    bool m_idChangeAck = false;
    bool m_presetSaveAck = false;
    bool m_collecting = false;
    int m_collectedBlocks = 0;
    bool m_initialData = false;
    bool m_singleSave = false;
    bool m_presetLoad = false;
    bool m_searchRunning = false;
};

}  // namespace ampdesk
