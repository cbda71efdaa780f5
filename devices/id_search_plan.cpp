/*
 * Lays out an ID search as an ordered list of probes without sending anything. Ports run from the
 * last list entry to the first, each with IDs counted from 0, and the search kind sets the number
 * of IDs, the pause and the result limits.
 */
#include "id_search_plan.h"

#include "port_list.h"

#include <utility>

namespace ampdesk {

namespace {

constexpr int kQuickIds = 10;
constexpr int kQuickResultLimit = 11;
constexpr int kQuickPauseMs = 500;
constexpr int kFullPauseMs = 100;

}  // namespace

IdSearchPlan::IdSearchPlan(SearchKind kind, std::vector<int> PortNumbers)
    : m_kind(kind), m_portNumbers(std::move(PortNumbers)) {}

int IdSearchPlan::idsPerPort() const {
    return m_kind == SearchKind::Quick ? kQuickIds : SearchHitTable::kSize;
}

int IdSearchPlan::pauseBeforeProbeMs() const {
    return m_kind == SearchKind::Quick ? kQuickPauseMs : kFullPauseMs;
}

std::vector<SearchPort> IdSearchPlan::ports() const {
    std::vector<SearchPort> out;
    const int n = count();
    // With three ports, k = 1 is index 2 and k = 3 is index 0. A skipped port still uses up its k.
    for (int k = 1; k <= n; ++k) {
        const int index = n - k;
        const int number = m_portNumbers[static_cast<std::size_t>(index)];
        // Network port numbers may lie beyond the hit table's size; other numbers must fit it.
        const bool network = number > PortList::kNetworkNumberBase;
        if (number < 0 || (number >= SearchHitTable::kSize && !network)) continue;
        out.push_back({k, index, number});
    }
    return out;
}

std::vector<SearchProbe> IdSearchPlan::probes() const {
    std::vector<SearchProbe> out;
    for (const auto& port : ports())
        for (int j = 0; j < idsPerPort(); ++j)
            out.push_back({port.k, port.portNumber, j, progress(port.k, j)});
    return out;
}

int IdSearchPlan::progress(int k, int j) const {
    const int ids = idsPerPort();
    // Skipped ports count in the total too. For two ports in a quick search, k = 2 and j = 4 is
    // step 15 of 20, hence 75.
    const long long total = static_cast<long long>(count()) * ids;
    if (total <= 0) return 0;
    return static_cast<int>(100LL * ((k - 1LL) * ids + j + 1) / total);
}

void IdSearchPlan::clearHits(SearchHitTable& hits) const {
    if (m_kind == SearchKind::Quick)
        hits.clear(kQuickIds, kQuickIds);
    else
        hits.clear();
}

int IdSearchPlan::resultPortLimit() const {
    return m_kind == SearchKind::Quick ? kQuickResultLimit : SearchHitTable::kSize;
}

int IdSearchPlan::resultIdLimit() const {
    return resultPortLimit();
}

}  // namespace ampdesk
