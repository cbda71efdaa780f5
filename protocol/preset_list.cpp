/*
 * Builds the load list's texts from the stored names; loadEntries calls loadEntry for each index,
 * so a single rewritten entry matches the full list.
 */
#include "preset_list.h"

namespace ampdesk {

namespace {
constexpr int kLastUserEntry = 3;  // entries after it are the factory presets
}  // namespace

std::string PresetList::shownName(std::string_view stored) {
    // Without a zero byte find returns npos, and substr then takes the whole name.
    return std::string(stored.substr(0, stored.find('\0')));
}

std::string PresetList::loadEntry(const Names& names, int index) {
    if (index < 0 || index >= kLoadEntries) return {};
    // Index 3 gives "Usr3:", index 4 gives "Pre4:".
    const std::string prefix =
        (index <= kLastUserEntry ? "Usr" : "Pre") + std::to_string(index) + ":";
    return prefix + shownName(names[static_cast<std::size_t>(index)]);
}

std::vector<std::string> PresetList::loadEntries(const Names& names) {
    std::vector<std::string> entries;
    for (int i = 0; i < kLoadEntries; ++i) entries.push_back(loadEntry(names, i));
    return entries;
}

}  // namespace ampdesk
