#pragma once

#include <cstdint>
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
    // A status answer heard on port while probing id. Only a real port
    // number and probe fit the table; a port of -1 (after a disconnect) or 0
    // (after a failed open) never marks a hit.
    void markAnswer(int port, int id) {
        if (port >= 1) set(port, id);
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

}  // namespace ampdesk
