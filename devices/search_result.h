#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edition.h"
#include "id_search_plan.h"
#include "search_hit_table.h"

namespace ampdesk {

// What the result panel shows after a search: the label RzLabel6 and the
// lines of Memo1, which is shown only when something answered.
struct SearchResult {
    std::string label;
    bool memoVisible = false;
    std::vector<std::string> lines;

    // Walks the hits by port, then by wire ID, within the search's limits.
    // Each hit reads "COM", port, "--", the ID word, shown ID, " , "; the
    // first line holds hits 1 to 4, every further line five.
    // The network ports' hits follow, each under its port-list name
    // (networkPortName), with the IDs the search probed.
    static SearchResult fromHits(const SearchHitTable& hits, SearchKind kind, Edition edition,
                                 const std::function<std::string(int)>& networkPortName = {});
    // One hit's entry.
    static std::string entry(int port, int wireId, SearchKind kind, Edition edition);
    static std::string entry(const std::string& portText, int wireId, SearchKind kind,
                             Edition edition);
};

}  // namespace ampdesk
