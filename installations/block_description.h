#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device_state.h"

// A parameter block written out parameter by parameter, section by section,
// in the texts the window shows (parameter_catalogue.h).
namespace ampdesk {

struct DescribedValue {
    std::string_view name;  // "out1.eq3.freq"
    std::string text;       // "1000", "-8.0 dB"
    // To be printed after the text; empty when the text carries its unit
    // already or the parameter has none.
    std::string_view unit;
    bool operator==(const DescribedValue&) const = default;
};

struct DescribedSection {
    std::string_view name;  // "master", "out1", ...
    std::vector<DescribedValue> values;
    bool operator==(const DescribedSection&) const = default;
};

// Where a block came from, as its frame header says: the command (0x28 the
// block in use or a loaded preset, 0x29 a stored group) and the group byte
// (the stored group 1..20 for 0x29). A block carries no name of its own; the
// names are the amplifier's, asked for separately.
struct BlockOrigin {
    std::uint8_t command = 0;
    std::uint8_t group = 0;
    bool operator==(const BlockOrigin&) const = default;
};

struct BlockDescription {
    std::optional<BlockOrigin> origin;  // none for a state described directly
    std::vector<DescribedSection> sections;
    bool operator==(const BlockDescription&) const = default;
};

// Every catalogue parameter of state, sections in catalogue order.
BlockDescription describeState(const DeviceState& state);

// A BlockText (a line of a group file, or a block answer as received)
// decoded as the window decodes a block, ranges held; nullopt when the text is
// too short to hold a block. Header digits that are not hex read as 0.
std::optional<BlockDescription> describeBlockText(std::string_view blockText);

}  // namespace ampdesk
