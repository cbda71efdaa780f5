/*
 * Builds the port list from a system port scan: the names are sorted first and the numbers derived
 * from the sorted names, so one index addresses both vectors.
 */
#include "port_listing.h"

#include <algorithm>
#include <cctype>

namespace ampdesk {

namespace {

// The characters reach tolower as unsigned char, since a negative char value would be undefined
// behaviour there.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

}  // namespace

std::vector<std::string> PortListing::sortedNames(const std::vector<PortList::Entry>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& e : entries) names.push_back(e.name);
    // Names that differ only in case keep the order they came in.
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

PortListing PortListing::fromEntries(const std::vector<PortList::Entry>& entries) {
    PortListing listing;
    listing.names = sortedNames(entries);
    listing.PortNumbers.reserve(listing.names.size());
    for (const auto& name : listing.names) listing.PortNumbers.push_back(portNumber(name));
    // With no entries this gives -1, which both selected getters turn into an empty result.
    listing.selectedIndex = static_cast<int>(listing.names.size()) - 1;
    return listing;
}

std::optional<int> PortListing::selectedPortNumber() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(PortNumbers.size()))
        return std::nullopt;
    return PortNumbers[static_cast<std::size_t>(selectedIndex)];
}

std::string PortListing::selectedName() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(selectedIndex)];
}

}  // namespace ampdesk
