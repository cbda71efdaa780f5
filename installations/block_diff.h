#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "block_description.h"

// What differs between two described blocks, parameter by parameter.
namespace ampdesk {

struct ParameterDifference {
    std::string_view name;
    std::string left;
    std::string right;
    std::string_view unit;  // as DescribedValue::unit
    bool operator==(const ParameterDifference&) const = default;
};

struct SectionDifferences {
    std::string_view section;
    std::vector<ParameterDifference> parameters;
    bool operator==(const SectionDifferences&) const = default;
};

// The parameters whose texts differ, in left's order, grouped by section;
// sections without a difference are left out, so two equal blocks give
// nothing. Values are compared as shown: codes the window shows alike (a
// value held to its range on decoding) are alike. A parameter found on one
// side only is listed with an empty text on the other, after those of left.
std::vector<SectionDifferences> diffDescriptions(const BlockDescription& left,
                                                 const BlockDescription& right);

}  // namespace ampdesk
