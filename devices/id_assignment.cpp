/*
 * Turns list choices and typed IDs into connection ids without applying them: the caller carries
 * out the returned plan. Outside broadcast the shown ID is one above the wire address.
 */
#include "id_assignment.h"

#include "id_entry.h"

namespace ampdesk {

std::vector<std::string> IdAssignment::listEntries() {
    std::vector<std::string> entries;
    entries.reserve(kListSize);
    for (int shown = 1; shown <= kListSize; ++shown) entries.push_back(std::to_string(shown));
    return entries;
}

// The last entry, index 254, gives address 254 and shown ID 255, so address 255 cannot be chosen
// from the list.
std::optional<ConnectionIds> IdAssignment::chooseListEntry(int index) {
    if (index < 0 || index >= kListSize) return std::nullopt;
    ConnectionIds ids;
    ids.DeviceId = static_cast<std::uint8_t>(index);
    ids.ShownId = index + 1;
    return ids;
}

IdAssignment::Plan IdAssignment::plan(bool portOpen, std::string_view text,
                                      const ConnectionIds& ids) {
    Plan p;
    p.idsAfter = ids;
    if (!portOpen) {
        p.outcome = Outcome::NotConnected;
        p.message = DevicesText::IdNotConnected;
        return p;
    }
    const auto shown = IdEntry::parseShownId(text);
    if (!shown) {
        p.outcome = Outcome::Refused;
        p.message = DevicesText::IdOutOfRange;
        p.fieldText = fieldText(ids);
        return p;
    }
    p.outcome = Outcome::Accepted;
    p.frameAddress = ids.DeviceId;
    p.newShownId = *shown;
    p.idsAfter.ShownId = *shown;
    // In broadcast only the shown ID changes. Otherwise typing 12 gives address 11 and list index
    // 11.
    if (!ids.broadcast()) {
        p.idsAfter.DeviceId = static_cast<std::uint8_t>(*shown - 1);
        p.listIndex = *shown - 1;
    }
    return p;
}

}  // namespace ampdesk
