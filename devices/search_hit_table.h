#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace ampdesk {

// Which (port, wire ID) pairs answered during a device-ID search. Serial
// ports are numbered 1..255, network ports above 1000; each answering port
// gets a row of the 256 wire IDs.
class SearchHitTable {
public:
    static constexpr int kSize = 256;  // wire IDs, and the serial ports' numbers

    static bool inRange(int port, int id) { return port >= 0 && id >= 0 && id < kSize; }
    // Out-of-range coordinates are ignored.
    void set(int port, int id) {
        if (inRange(port, id)) m_rows[port][static_cast<std::size_t>(id)] = 1;
    }
    // A status answer heard on port from wire ID id. Only a real port number
    // fits the table; a port of -1 (after a disconnect) or 0 (after a failed
    // open) never marks a hit.
    void markAnswer(int port, int id) {
        if (port >= 1) set(port, id);
    }
    bool get(int port, int id) const {
        const auto row = m_rows.find(port);
        return inRange(port, id) && row != m_rows.end() &&
               row->second[static_cast<std::size_t>(id)];
    }
    void clear() { m_rows.clear(); }
    // Clears ports [0, ports) x IDs [0, ids), and those IDs of every port
    // numbered from kSize on.
    void clear(int ports, int ids) {
        for (auto& [port, row] : m_rows)
            if (port < ports || port >= kSize)
                for (int i = 0; i < ids && i < kSize; ++i) row[static_cast<std::size_t>(i)] = 0;
    }
    // The ports numbered from kSize on (the network ports) with a row, in order.
    std::vector<int> portsBeyondSerial() const {
        std::vector<int> out;
        for (const auto& [port, row] : m_rows)
            if (port >= kSize) out.push_back(port);
        return out;
    }

private:
    std::map<int, std::array<std::uint8_t, kSize>> m_rows;
};

}  // namespace ampdesk
