#include "id_assignment.h"

#include "id_entry.h"

namespace ampdesk {

std::vector<std::string> IdAssignment::listEntries() {
    std::vector<std::string> entries;
    entries.reserve(kListSize);
    for (int shown = 1; shown <= kListSize; ++shown) entries.push_back(std::to_string(shown));
    return entries;
}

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
    if (!ids.broadcast()) {
        p.idsAfter.DeviceId = static_cast<std::uint8_t>(*shown - 1);
        p.listIndex = *shown - 1;
    }
    return p;
}

std::array<std::uint8_t, 8> IdAssignment::settingsPayload(const DeviceState& state, int shownId) {
    return {static_cast<std::uint8_t>(state.LastLoadedGroup),
            state.SettingsByte1,
            state.SettingsByte2,
            static_cast<std::uint8_t>(shownId),
            0,
            static_cast<std::uint8_t>(state.TempSettingIndex),
            0,
            0};
}

DeviceFrame IdAssignment::settingsWrite(const DeviceState& state, std::uint8_t presentDeviceId,
                                        int newShownId) {
    return DeviceFrame::settingsWrite(presentDeviceId, settingsPayload(state, newShownId));
}

}  // namespace ampdesk
