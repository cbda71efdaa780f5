#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// The device settings: what a settings answer tells and a settings write
// sends, in the same 8 bytes. Bytes 4, 6 and 7 are sent as 0 and not read.
struct SettingsAnswer {
    static constexpr std::size_t kPayloadSize = 8;
    using Payload = std::array<std::uint8_t, kPayloadSize>;

    std::uint8_t lastLoadedGroup = 0;             // byte 0
    std::array<std::uint8_t, 2> settingsBytes{};  // bytes 1 and 2, returned as they came
    std::uint8_t shownId = 0;                     // byte 3: the ID as the window shows it
    std::uint8_t temperatureSetting = 0;          // byte 5: index of the temperature list

    // From the answer's payload; bytes it lacks read as 0.
    static SettingsAnswer fromPayload(std::span<const std::uint8_t> payload);
    Payload payload() const;

    bool operator==(const SettingsAnswer&) const = default;
};

// The names of the 20 stored groups, 20 bytes each, one after the other.
struct NamesAnswer {
    static constexpr std::size_t kGroups = 20;
    static constexpr std::size_t kNameSize = 20;
    static constexpr std::size_t kPayloadSize = kGroups * kNameSize;
    using Name = std::array<std::uint8_t, kNameSize>;

    std::vector<Name> names;  // group 1 first

    // The whole names the payload holds, at most 20; a name cut short by the
    // payload's end is left out.
    static NamesAnswer fromPayload(std::span<const std::uint8_t> payload);
    // The names one after the other, as many as there are.
    std::vector<std::uint8_t> payload() const;

    bool operator==(const NamesAnswer&) const = default;
};

}  // namespace ampdesk
