/*
 * Puts one amplifier record through a fixed series of checks and returns the text of the first
 * that fails, so a record with several problems reports just one; nullopt means it passed them
 * all.
 */
#include "backup_record_check.h"

#include "group_file.h"
#include "level_scales.h"

namespace ampdesk::backup_check {

std::optional<std::string> recordProblem(const AmplifierRecord& amp) {
    if (amp.port.empty()) return "no port";
    if (amp.shownId < 1 || amp.shownId > 255)
        return "ID " + std::to_string(amp.shownId) + " is not 1..255";
    if (!groupFileLine(amp.liveBlockText)) return "the block in use is not 664 hex digits";
    // The count comes before the texts: 19 valid texts still give "19 stored groups instead of
    // 20".
    if (amp.groupBlockTexts.size() != AmplifierRecord::kGroups)
        return std::to_string(amp.groupBlockTexts.size()) + " stored groups instead of 20";
    // The index runs from 0 but the message counts from 1, so a bad groupBlockTexts[0] is reported
    // as stored group 1.
    for (std::size_t g = 0; g < amp.groupBlockTexts.size(); ++g)
        if (!groupFileLine(amp.groupBlockTexts[g]))
            return "stored group " + std::to_string(g + 1) + " is not 664 hex digits";
    if (amp.names.size() != AmplifierRecord::kGroups)
        return std::to_string(amp.names.size()) + " names instead of 20";
    if (amp.status.temperatureIndex < 0 || amp.status.temperatureIndex > kTemperatureIndexMax)
        return "temperature step " + std::to_string(amp.status.temperatureIndex) + " is not 0.." +
               std::to_string(kTemperatureIndexMax);
    if (amp.status.attenuation < 0 || amp.status.attenuation > 255)
        return "attenuation " + std::to_string(amp.status.attenuation) + " dB is not 0..255";
    return std::nullopt;
}

}  // namespace ampdesk::backup_check
