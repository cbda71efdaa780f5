#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ampdesk {

// How the preset lists show the names the amplifier holds. The dispatcher
// fills the lists when the names arrive, a save rewrites one entry; both go
// through here so the two can never disagree.
class PresetList {
public:
    static constexpr int kStoredGroups = 20;  // names the amplifier holds
    static constexpr int kLoadEntries = 8;    // groups offered by the load list
    using Names = std::array<std::string, kStoredGroups>;

    // A stored name as the lists show it: up to its first zero byte.
    static std::string shownName(std::string_view stored);
    // The load-list entries: "Usr0:".."Usr3:", "Pre4:".."Pre7:" followed by
    // the names of groups 1..8, each shown.
    static std::vector<std::string> loadEntries(const Names& names);
    // Load-list entry index 0..7; empty otherwise.
    static std::string loadEntry(const Names& names, int index);
};

}  // namespace ampdesk
