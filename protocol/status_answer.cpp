#include "status_answer.h"

#include "level_scales.h"

namespace ampdesk {

StatusAnswer StatusAnswer::fromPayload(std::span<const std::uint8_t> payload) {
    auto at = [&](std::size_t k) -> int { return k < payload.size() ? payload[k] : 0; };
    // The one big-endian value of the amplifier's payloads; the conversion
    // limits it to 5118.
    const auto reading = static_cast<std::uint16_t>(at(2) * 256 + at(3));
    return {SensorToTemperatureIndex(reading), at(4)};
}

std::string StatusAnswer::temperatureText() const {
    return TemperatureText(temperatureIndex);
}

std::string StatusAnswer::attenuationText() const {
    return std::to_string(attenuation) + " dB";
}

}  // namespace ampdesk
