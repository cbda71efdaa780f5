/*
 * Turns the payload bytes of status, settings and name answers into plain values, and packs
 * settings and names back into bytes. A short status or settings payload still decodes, because
 * both read through one helper that yields 0 past the end. Names are taken whole or not at all, so
 * a zero-filled name never stands in for one that was cut off.
 */
#include "status_answer.h"

#include <algorithm>

#include "level_scales.h"

namespace ampdesk {

namespace {

// Payload byte k, or 0 past its end.
int answerByteAt(std::span<const std::uint8_t> payload, std::size_t k) {
    return k < payload.size() ? payload[k] : 0;
}

}  // namespace

StatusAnswer StatusAnswer::fromPayload(std::span<const std::uint8_t> payload) {
    auto at = [&](std::size_t k) { return answerByteAt(payload, k); };
    // The one big-endian value of the amplifier's payloads; the conversion
    // limits it to 5118.
    const auto reading = static_cast<std::uint16_t>(at(2) * 256 + at(3));
    // Payload bytes 2 and 3 holding 1 and 44 give a reading of 1 * 256 + 44 = 300.
    return {SensorToTemperatureIndex(reading), at(4)};
}

std::string StatusAnswer::temperatureText() const {
    return TemperatureText(temperatureIndex);
}

std::string StatusAnswer::attenuationText() const {
    return std::to_string(attenuation) + " dB";
}

SettingsAnswer SettingsAnswer::fromPayload(std::span<const std::uint8_t> payload) {
    auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(answerByteAt(payload, k)); };
    return {at(0), {at(1), at(2)}, at(3), at(5)};
}

SettingsAnswer::Payload SettingsAnswer::payload() const {
    return {
        lastLoadedGroup, settingsBytes[0], settingsBytes[1], shownId, 0, temperatureSetting, 0, 0};
}

NamesAnswer NamesAnswer::fromPayload(std::span<const std::uint8_t> payload) {
    NamesAnswer answer;
    // Testing the end of name g keeps the copy inside the payload: 50 bytes give two names, and
    // the last 10 bytes are ignored.
    for (std::size_t g = 0; g < kGroups && (g + 1) * kNameSize <= payload.size(); ++g) {
        Name n{};
        std::copy_n(payload.begin() + static_cast<std::ptrdiff_t>(g * kNameSize), kNameSize,
                    n.begin());
        answer.names.push_back(n);
    }
    return answer;
}

std::vector<std::uint8_t> NamesAnswer::payload() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(names.size() * kNameSize);
    for (const auto& n : names) bytes.insert(bytes.end(), n.begin(), n.end());
    return bytes;
}

}  // namespace ampdesk
