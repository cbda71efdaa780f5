#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ampdesk {

// What a status answer tells, as the window shows it.
struct StatusAnswer {
    int temperatureIndex = 0;  // of the temperature steps (see SensorToTemperatureIndex)
    int attenuation = 0;       // dB

    // From the answer's payload; bytes it lacks read as 0.
    static StatusAnswer fromPayload(std::span<const std::uint8_t> payload);

    std::string temperatureText() const;  // as TemperatureText gives it
    std::string attenuationText() const;  // "3 dB"

    bool operator==(const StatusAnswer&) const = default;
};

}  // namespace ampdesk
