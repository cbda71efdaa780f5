/*
 * Turns search hits into the label and memo lines of the result panel. The serial range is walked
 * first, then the network ports, and both feed one line-filling step. Without a hit the label
 * keeps its nothing-found text and the memo stays hidden.
 */
#include "search_result.h"

#include "devices_texts.h"

namespace ampdesk {

std::string SearchResult::entry(int port, int wireId, SearchKind kind, Edition edition) {
    return entry("COM" + std::to_string(port), wireId, kind, edition);
}

std::string SearchResult::entry(const std::string& portText, int wireId, SearchKind kind,
                                Edition edition) {
    const auto word = kind == SearchKind::Quick ? DevicesText::SearchEntryIdQuick
                                                : DevicesText::SearchEntryIdFull;
    return portText + "--" + devicesText(word, edition) + std::to_string(wireId + 1) + " , ";
}

SearchResult SearchResult::fromHits(const SearchHitTable& hits, SearchKind kind, Edition edition,
                                    const std::function<std::string(int)>& networkPortName) {
    const bool quick = kind == SearchKind::Quick;
    // The port list can stay empty: only limits that depend on the search kind are read from this
    // plan.
    const IdSearchPlan plan(kind, {});
    SearchResult result;
    result.label = devicesText(
        quick ? DevicesText::SearchNothingQuick : DevicesText::SearchNothingFull, edition);
    int n = 0;
    auto add = [&](const std::string& text) {
        ++n;
        // The memo's first line exists before anything is added to it;
        // every fifth hit adds a line, so line 0 gets only four.
        if (result.lines.empty()) result.lines.emplace_back();
        if (n % 5 == 0) result.lines.emplace_back();
        result.lines[static_cast<std::size_t>(n / 5)] += text;
    };
    for (int p = 0; p < plan.resultPortLimit(); ++p)
        for (int i = 0; i < plan.resultIdLimit(); ++i)
            if (hits.get(p, i)) add(entry(p, i, kind, edition));
    const int probedIds = plan.idsPerPort();
    // These ports start at 256, past the limit of the loop above, so no hit is listed twice.
    for (int p : hits.portsBeyondSerial()) {
        const std::string name = networkPortName ? networkPortName(p) : "COM" + std::to_string(p);
        for (int i = 0; i < probedIds; ++i)
            if (hits.get(p, i)) add(entry(name, i, kind, edition));
    }
    if (n > 0) {
        result.label = devicesText(
            quick ? DevicesText::SearchFoundQuick : DevicesText::SearchFoundFull, edition);
        result.memoVisible = true;
    }
    return result;
}

}  // namespace ampdesk
