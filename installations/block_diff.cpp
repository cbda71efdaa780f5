/*
 * Compares two block descriptions in two passes: the first walks the left side and looks each name
 * up on the right, the second adds the names found only on the right. Both passes file their
 * results through sectionOf, which opens a section at its first difference.
 */
#include "block_diff.h"

#include <algorithm>

namespace ampdesk {

namespace {

// The pointer leads into sections and holds only while those vectors stay unchanged.
const DescribedValue* findValue(const std::vector<DescribedSection>& sections,
                                std::string_view name) {
    for (const DescribedSection& section : sections)
        for (const DescribedValue& value : section.values)
            if (value.name == name) return &value;
    return nullptr;
}

// Use the returned reference at once: the next section appended to out may move the elements.
SectionDifferences& sectionOf(std::vector<SectionDifferences>& out, std::string_view section) {
    const auto it = std::find_if(out.begin(), out.end(), [section](const SectionDifferences& s) {
        return s.section == section;
    });
    if (it != out.end()) return *it;
    return out.emplace_back(SectionDifferences{section, {}});
}

}  // namespace

std::vector<SectionDifferences> diffDescriptions(const BlockDescription& left,
                                                 const BlockDescription& right) {
    std::vector<SectionDifferences> out;
    for (const DescribedSection& section : left.sections) {
        for (const DescribedValue& l : section.values) {
            const DescribedValue* r = findValue(right.sections, l.name);
            // Only the texts decide; a differing unit alone is no difference.
            if (r && r->text == l.text) continue;
            sectionOf(out, section.name)
                .parameters.push_back({l.name, l.text, r ? r->text : std::string(), l.unit});
        }
    }
    for (const DescribedSection& section : right.sections)
        for (const DescribedValue& r : section.values)
            if (!findValue(left.sections, r.name))
                sectionOf(out, section.name)
                    .parameters.push_back({r.name, std::string(), r.text, r.unit});
    return out;
}

}  // namespace ampdesk
