/*
 * Turns a device state into sections of shown texts by walking the parameter catalogue. A block
 * text is first decoded into a state and takes the same path, then gets its origin from its header
 * digits.
 */
#include "block_description.h"

#include "block_codec.h"
#include "device_frame.h"
#include "hex_text.h"
#include "parameter_catalogue.h"

namespace ampdesk {

namespace {

// Call this only once the text has decoded: substr throws when the offset lies past the end.
std::uint8_t headerByte(std::string_view blockText, std::size_t offset) {
    return hexByte(blockText.substr(DeviceFrame::textAt(offset), 2)).value_or(0);
}

}  // namespace

BlockDescription describeState(const DeviceState& state) {
    BlockDescription out;
    // All sections are laid down first, which fixes their order whatever order the parameters come
    // in.
    for (std::string_view section : catalogueSections()) out.sections.push_back({section, {}});
    for (const Parameter& p : parameterCatalogue()) {
        for (DescribedSection& section : out.sections) {
            if (section.name != p.section) continue;
            section.values.push_back(
                {p.name, p.read(state), p.textHasUnit ? std::string_view() : p.unit});
            break;
        }
    }
    return out;
}

std::optional<BlockDescription> describeBlockText(std::string_view blockText) {
    DeviceState state;
    if (!BlockCodec::DecodeBlockText(blockText, state)) return std::nullopt;
    BlockDescription out = describeState(state);
    out.origin = BlockOrigin{headerByte(blockText, DeviceFrame::kCommandAt),
                             headerByte(blockText, DeviceFrame::kGroupAt)};
    return out;
}

}  // namespace ampdesk
