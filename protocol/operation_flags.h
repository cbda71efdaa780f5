#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ampdesk {

// Which (port, wire ID) pairs answered during a device-ID search.
class SearchHitTable {
public:
    static constexpr int kSize = 256;

    SearchHitTable() : m_hits(kSize * kSize, 0) {}

    static bool inRange(int port, int id) {
        return port >= 0 && port < kSize && id >= 0 && id < kSize;
    }
    // Out-of-range coordinates are ignored.
    void set(int port, int id) {
        if (inRange(port, id)) m_hits[index(port, id)] = 1;
    }
    bool get(int port, int id) const { return inRange(port, id) && m_hits[index(port, id)] != 0; }
    void clear() { m_hits.assign(m_hits.size(), 0); }
    // Clears ports [0, ports) x IDs [0, ids).
    void clear(int ports, int ids) {
        for (int p = 0; p < ports && p < kSize; ++p)
            for (int i = 0; i < ids && i < kSize; ++i) m_hits[index(p, i)] = 0;
    }

private:
    static std::size_t index(int port, int id) {
        return static_cast<std::size_t>(port) * kSize + id;
    }
    std::vector<std::uint8_t> m_hits;
};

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
    // Search: status answers mark SearchHits at (port, ProbeId).
    bool searchRunning() const { return m_searchRunning; }
    void setSearchRunning(bool on) { m_searchRunning = on; }
    int ProbeId = 0;
    SearchHitTable SearchHits;
    // Band reset: the send scheduler counts the reset's six messages.
    bool resetProgress() const { return m_resetProgress; }
    int resetProgressCounter() const { return m_resetCounter; }
    void startResetProgress() {
        m_resetProgress = true;
        m_resetCounter = 0;
    }
    int countResetMessage() { return ++m_resetCounter; }
    void stopResetProgress() { m_resetProgress = false; }

private:
    bool m_idChangeAck = false;
    bool m_presetSaveAck = false;
    bool m_collecting = false;
    int m_collectedBlocks = 0;
    bool m_initialData = false;
    bool m_singleSave = false;
    bool m_presetLoad = false;
    bool m_searchRunning = false;
    bool m_resetProgress = false;
    int m_resetCounter = 0;
};

// Texts held for transfers.
struct TransferData {
    // A BlockText kept for a later whole-block write.
    std::string HeldBlockText;
    // The 20 group names, 20 characters each (one per byte received; zero
    // bytes are kept).
    std::array<std::string, 20> PresetNames;
    // The lines on their way to and from a PC file (the window's hidden memo).
    std::vector<std::string> RzMemo1;
};

}  // namespace ampdesk
