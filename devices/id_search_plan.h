#pragma once

#include <vector>

#include "device_frame.h"
#include "search_hit_table.h"

namespace ampdesk {

// The start-up quick search (IDs 1..10, once, by Timer124) or the full
// search (all IDs, Button8).
enum class SearchKind { Quick, Full };

// One port of a search: k counts the list entries from the last one (1 for
// the last entry), as the progress bar does.
struct SearchPort {
    int k = 0;
    int listIndex = 0;  // count - k
    int portNumber = 0;
};

// One status request of a search, in sending order.
struct SearchProbe {
    int k = 0;
    int portNumber = 0;
    int id = 0;        // wire ID, ProbeId after sending
    int progress = 0;  // bar percent once the probe has gone out
};

// The order and pace of the probes of an ID search over the port list, and
// the region of SearchHits it clears and reports. The ports are probed from the
// last list entry to the first; each port gets the wire IDs 0..9 (quick) or
// 0..255 (full), one probe after each pause.
class IdSearchPlan {
public:
    IdSearchPlan(SearchKind kind, std::vector<int> PortNumbers);

    SearchKind kind() const { return m_kind; }
    // Entries in the port list, skipped ones included.
    int count() const { return static_cast<int>(m_portNumbers.size()); }
    // Wire IDs probed per port: 10 or 256.
    int idsPerPort() const;
    // PumpWait before each probe: 500 ms quick, 100 ms full.
    int pauseBeforeProbeMs() const;

    // The ports in probing order. A port whose number does not fit SearchHits
    // (below 0, or above 255 and not a network port) is left out; the others
    // keep their k.
    std::vector<SearchPort> ports() const;
    // Every probe in sending order (ports() times the IDs).
    std::vector<SearchProbe> probes() const;
    // Bar percent after probe j (0-based) of the k-th port:
    // 100 x ((k - 1) x ids + j + 1) / (count x ids), truncated; 0 for an
    // empty list.
    int progress(int k, int j) const;

    // The status request that probes wire ID j.
    static DeviceFrame probeFrame(int id) {
        return DeviceFrame::statusRequest(static_cast<std::uint8_t>(id));
    }

    // Clears the hits the search is about to find again: all of them (full),
    // ports 0..9 x IDs 0..9 (quick).
    void clearHits(SearchHitTable& hits) const;
    // Hits listed in the result: ports and wire IDs below these limits (256
    // for the full search, 11 for the quick one).
    int resultPortLimit() const;
    int resultIdLimit() const;

private:
    SearchKind m_kind;
    std::vector<int> m_portNumbers;
};

}  // namespace ampdesk
