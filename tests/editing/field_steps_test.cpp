/*
 * Checks what one spin click makes of an index: a step of one in the given direction with the text
 * to show, or nothing at the end of the range. The fields are put behind one signature, so a
 * single table can drive the band, crossover and output gain steps. Frequencies stop at index 243,
 * Q at 179 and band gain at 180, while the limit of the output gain depends on the output.
 */
#include "field_steps.h"

#include <gtest/gtest.h>

#include <functional>

namespace ampdesk {
namespace {

using Step = std::function<std::optional<FieldStep>(int, SpinDirection)>;

// Binds the output number so that stepOutputGain fits Step; it is captured by value because the
// lambda outlives this call.
Step outputGainStep(int output) {
    return [output](int code, SpinDirection d) { return stepOutputGain(output, code, d); };
}

constexpr auto Down = SpinDirection::Down;
constexpr auto Up = SpinDirection::Up;

TEST(SpinStep, OneStepInsideTheBoundsNothingAtThem) {
    const Step freq = stepBandFrequency, q = stepBandQ, gain = stepBandGain,
               crossover = stepCrossoverFrequency;
    const struct {
        const char* field;
        Step step;
        int value;
        SpinDirection direction;
        std::optional<FieldStep> expected;
    } cases[] = {
        {"freq", freq, 0, Down, std::nullopt},
        {"freq", freq, 1, Down, FieldStep{0, "19.7"}},
        {"freq", freq, 242, Up, FieldStep{243, "21900"}},
        {"freq", freq, 243, Up, std::nullopt},
        {"freq", freq, 135, Up, FieldStep{136, "1000"}},
        {"q", q, 0, Down, std::nullopt},
        {"q", q, 178, Up, FieldStep{179, "36"}},
        {"q", q, 179, Up, std::nullopt},
        {"gain", gain, 0, Down, std::nullopt},
        {"gain", gain, 1, Down, FieldStep{0, "-24"}},
        {"gain", gain, 179, Up, FieldStep{180, "12"}},
        {"gain", gain, 180, Up, std::nullopt},
        {"gain", gain, 121, Down, FieldStep{120, "0"}},
        {"hpf", crossover, 0, Down, std::nullopt},
        {"lpf", crossover, 243, Up, std::nullopt},
        {"lpf", crossover, 243, Down, FieldStep{242, "21300"}},
        {"out1", outputGainStep(0), 250, Up, std::nullopt},
        {"out1", outputGainStep(0), 249, Up, FieldStep{250, "5.0 dB"}},
        {"out1", outputGainStep(0), 0, Down, std::nullopt},
        {"out2", outputGainStep(1), 200, Up, FieldStep{201, "0.1 dB"}},
        {"out3", outputGainStep(2), 200, Up, std::nullopt},
        {"out3", outputGainStep(2), 199, Up, FieldStep{200, "0.0 dB"}},
        {"out3", outputGainStep(2), 1, Down, FieldStep{0, "-20.0 dB"}},
        // A value found outside its range steps back into it.
        {"gain", gain, 250, Down, FieldStep{179, "11.8"}},
        {"gain", gain, 250, Up, std::nullopt},
        {"freq", freq, -4, Up, FieldStep{1, "20.3"}},
        {"out3", outputGainStep(2), 230, Down, FieldStep{199, "-0.1 dB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value) +
                     (c.direction == Up ? " up" : " down"));
        // An index outside the range counts from the nearest end: gain 250 going down starts at
        // 180 and gives 179, while going up it is already at the end and gives nothing.
        EXPECT_EQ(c.step(c.value, c.direction), c.expected);
    }
}

}  // namespace
}  // namespace ampdesk
