/*
 * Checks the conversions between device codes, levels, fader positions and display texts for gain,
 * master volume, delay, limiter and temperature. Most tests pair a small table of boundary cases
 * with a loop over the whole code range, so a changed step or offset shows up in both. Codes
 * outside a range are held to its ends, whereas a gain level above the top yields no code. Texts
 * are compared character by character, including the spacing and suffixes that differ between
 * lists and editions.
 */
#include "level_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "number_text.h"

namespace ampdesk {
namespace {

// Codes count tenths of a decibel with 0 dB at code 200, so code 195 is (195 - 200) / 10 = -0.5.
// The levels are compared exactly, so each must be the double of its decimal.
TEST(GainScale, CodesShowTheirLevel) {
    const struct {
        int code;
        double db;
        const char* text;
    } cases[] = {{0, -20.0, "-20.0 dB"}, {120, -8.0, "-8.0 dB"}, {195, -0.5, "-0.5 dB"},
                 {200, 0.0, "0.0 dB"},   {201, 0.1, "0.1 dB"},   {250, 5.0, "5.0 dB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GainCodeToDb(c.code), c.db);
        EXPECT_EQ(GainText(c.code), c.text);
    }
}

// The text and the number are produced by separate calls, and this loop keeps them in step. Code
// 200 must also read "0.0 dB", without a minus sign.
TEST(GainScale, EveryCodeRoundTripsThroughItsLevel) {
    for (int code = 0; code <= kGainCodeMax; ++code) {
        EXPECT_EQ(GainDbToCode(GainCodeToDb(code)), code);
        EXPECT_EQ(GainText(code), FormatFixed(GainCodeToDb(code), 1) + " dB") << code;
    }
}

// -12.05 lies midway between code 79 (-12.1) and code 80 (-12.0) and takes the lower. The two ends
// differ: -25.0 is held to code 0, but 5.01 has no code.
TEST(GainScale, LevelsSnapToTheNearestCodeTiesDown) {
    const struct {
        double db;
        std::optional<int> code;
    } cases[] = {{-12.04, 80}, {-12.06, 79}, {-12.05, 79},
                 {-25.0, 0},   {5.0, 250},   {5.01, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(GainDbToCode(c.db), c.code) << c.db;
}

TEST(GainScale, CodesOutsideTheRangeAreHeldToIt) {
    EXPECT_EQ(GainText(-3), "-20.0 dB");
    EXPECT_EQ(GainText(300), "5.0 dB");
    EXPECT_EQ(GainCodeToDb(251), 5.0);
}

// The travel from 26 to 205 covers 25 dB in 179 steps. Position 27 is 5 - 25 / 179, about 4.86,
// and is cut to 4.8 instead of rounded to 4.9.
TEST(GainFader, PositionToLevelTruncatesTenths) {
    const struct {
        int y;
        double db;
    } cases[] = {{26, 5.0},   {27, 4.8},    {61, 0.1},   {62, 0.0},
                 {100, -5.3}, {204, -19.8}, {205, -20.0}};
    for (const auto& c : cases) EXPECT_EQ(FaderPositionToDb(c.y), c.db) << c.y;
    // Position 62 works out slightly below zero, so cutting it to tenths can leave a negative
    // zero. EXPECT_EQ treats -0.0 and 0.0 as equal, hence the separate look at the sign bit.
    EXPECT_FALSE(std::signbit(FaderPositionToDb(62)));
}

TEST(GainFader, WholeTravelStaysWithinTheGainRange) {
    // The loop runs ten positions past each end to show that a pointer dragged beyond the travel
    // still gives a level within the range.
    for (int y = kFaderTop - 10; y <= kFaderBottom + 10; ++y) {
        const double db = FaderPositionToDb(y);
        EXPECT_LE(db, 5.0) << y;
        EXPECT_GE(db, -20.0) << y;
        // Every position lands on a code: the fader never stalls on a level
        // that matches no table entry.
        EXPECT_TRUE(FaderLevelToGainCode(db).has_value()) << y;
    }
}

// This is not an exact inverse of the position reading: 0.0 dB is placed at 61, the fraction of
// 61.8 being dropped, while position 61 reads as 0.1 dB.
TEST(GainFader, LevelToPosition) {
    const struct {
        double db;
        int y;
    } cases[] = {{5.0, 26}, {0.0, 61}, {-8.0, 119}, {-12.0, 147}, {-20.0, 205}};
    for (const auto& c : cases) EXPECT_EQ(DbToFaderPosition(c.db), c.y) << c.db;
}

TEST(GainFader, LevelsFindTheirCodeByText) {
    EXPECT_EQ(FaderLevelToGainCode(4.8), 248);
    EXPECT_EQ(FaderLevelToGainCode(-5.3), 147);
    EXPECT_EQ(FaderLevelToGainCode(0.0), 200);
    EXPECT_EQ(FaderLevelToGainCode(-19.8), 2);
    // The list ends at 5.0 dB, so 7.0 matches no entry and is not held to the last code.
    EXPECT_EQ(FaderLevelToGainCode(7.0), std::nullopt);
}

// Code 0 is the mute text and code 1 starts the scale at -60 dB in steps of 0.2, so code 239 is
// -60 + 238 * 0.2 = -12.4. Codes past either end show the text of the nearest end.
TEST(MasterVolume, Texts) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "静音"},     {1, "-60.0 dB"}, {239, "-12.4 dB"}, {300, "-0.2 dB"},
                 {301, "0.0 dB"}, {302, "0.0 dB"}, {-1, "静音"}};
    for (const auto& c : cases) EXPECT_EQ(VolumeText(c.code), c.text) << c.code;
    EXPECT_DOUBLE_EQ(VolumeDb(1), -60.0);
}

// Levels and delays given as numbers: held to the range, then the nearest
// step; every step's own value finds its code again.
TEST(TypedLevels, VolumeAndDelaySnapToTheirSteps) {
    // A number never reaches the mute code here: even -90 stops at code 1. -12.05 is nearer to
    // -12.0 (241) than to -12.2 (240), and -12.15 is nearer to the latter.
    const struct {
        double db;
        int code;
    } volumes[] = {{-12.0, 241}, {-12.05, 241}, {-12.15, 240}, {-60.2, 1},
                   {-90, 1},     {0.0, 301},    {3, 301},      {-59.85, 2}};
    for (const auto& c : volumes) EXPECT_EQ(VolumeDbToCode(c.db), c.code) << c.db;
    // One step is 0.021 ms, so the change from code 0 to code 1 lies at 0.0105 ms, between the
    // second and third cases. 1.0 ms is about 47.6 steps and rounds to 48.
    const struct {
        double ms;
        int code;
    } delays[] = {{1.0, 48}, {0.01, 0}, {0.011, 1}, {-1, 0}, {8.652, 412}, {20, 412}};
    for (const auto& c : delays) EXPECT_EQ(DelayMsToCode(c.ms), c.code) << c.ms;
    // Starts at 1 because code 0 is mute and has no level to convert back.
    for (int code = 1; code <= kVolumeCodeMax; ++code)
        EXPECT_EQ(VolumeDbToCode(VolumeDb(code)), code) << code;
    for (int code = 0; code <= kDelayCodeMax; ++code)
        EXPECT_EQ(DelayMsToCode(DelayMs(code)), code) << code;
}

// The editions differ only in the suffix of the metres text, "Mt" for A and "Mm" for B. The
// digits, milliseconds and feet must match.
TEST(Delay, TextsOfBothEditions) {
    const struct {
        int code;
        const char* ms;
        const char* metres;
        const char* feet;
    } cases[] = {{0, "0.000 Ms", "0.000", "0.000 Ft"},
                 {1, "0.021 Ms", "0.007", "0.024 Ft"},
                 {412, "8.652 Ms", "2.980", "9.777 Ft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const DelayTextSet a = DelayTexts(c.code, Edition::A);
        const DelayTextSet b = DelayTexts(c.code, Edition::B);
        EXPECT_EQ(a.Ms, c.ms);
        EXPECT_EQ(a.Metres, std::string(c.metres) + " Mt");
        EXPECT_EQ(b.Metres, std::string(c.metres) + " Mm");
        EXPECT_EQ(a.Feet, c.feet);
        EXPECT_EQ(b.Ms, a.Ms);
        EXPECT_EQ(b.Feet, a.Feet);
    }
}

// The texts come from exact fractions; the doubles the editors may show
// elsewhere must round to the same three decimals for every code.
TEST(Delay, TextsAgreeWithTheUnitConversionsForEveryCode) {
    for (int code = 0; code <= kDelayCodeMax; ++code) {
        const DelayTextSet t = DelayTexts(code, Edition::A);
        EXPECT_EQ(t.Ms, FormatFixed(DelayMs(code), 3) + " Ms") << code;
        EXPECT_EQ(t.Metres, FormatFixed(DelayMetres(code), 3) + " Mt") << code;
        EXPECT_EQ(t.Feet, FormatFixed(DelayFeet(code), 3) + " Ft") << code;
    }
    EXPECT_DOUBLE_EQ(DelayMs(412), 8.652);
}

// The threshold rises by 1 dBu per code from -19, so entry 10 is -9dBu. Attack texts have a space
// before the unit and release texts have none.
TEST(Limiter, ListsStartAndEndAsTheDeviceCountsThem) {
    EXPECT_EQ(ThresholdTexts().front(), "-19dBu");
    EXPECT_EQ(ThresholdTexts()[10], "-9dBu");
    EXPECT_EQ(ThresholdTexts().back(), "0dBu");
    for (int code = 0; code <= kThresholdCodeMax; ++code)
        EXPECT_EQ(ThresholdTexts()[static_cast<std::size_t>(code)],
                  std::to_string(ThresholdDbu(code)) + "dBu");
    EXPECT_EQ(AttackTexts().front(), "0.5 ms");
    EXPECT_EQ(AttackTexts().back(), "50 ms");
    EXPECT_EQ(ReleaseTexts().front(), "90ms");
    EXPECT_EQ(ReleaseTexts()[4], "1200ms");
    EXPECT_EQ(ReleaseTexts().back(), "5000ms");
}

// A higher reading means a colder sensor. Index k stands for 70 - 2k degrees, so index 12 is 46,
// and the two end entries are open-ended. The pairs 1153/1154, 1222/1223 and 4988/4989 sit on
// either side of a change of index, and the largest 16-bit reading stays on the last one.
TEST(Temperature, ReadingsToIndexAndText) {
    const struct {
        std::uint16_t reading;
        int index;
        const char* text;
    } cases[] = {{0, 0, ">=70 °C"},     {1123, 0, ">=70 °C"},  {1153, 0, ">=70 °C"},
                 {1154, 1, "68 °C"},    {1220, 1, "68 °C"},    {1222, 1, "68 °C"},
                 {1223, 2, "66 °C"},    {2232, 12, "46 °C"},   {4988, 29, "12 °C"},
                 {4989, 30, "<=10 °C"}, {5118, 30, "<=10 °C"}, {6000, 30, "<=10 °C"},
                 {65535, 30, "<=10 °C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        EXPECT_EQ(SensorToTemperatureIndex(c.reading), c.index);
        EXPECT_EQ(TemperatureText(SensorToTemperatureIndex(c.reading)), c.text);
    }
}

// This also rules out duplicates in the reference table, since two equal readings could not give
// two different indices.
TEST(Temperature, EveryReferenceReadingGivesItsOwnIndex) {
    for (int k = 0; k <= kTemperatureIndexMax; ++k)
        EXPECT_EQ(SensorToTemperatureIndex(static_cast<std::uint16_t>(
                      TemperatureSensorTable[static_cast<std::size_t>(k)])),
                  k);
}

TEST(Temperature, ListTextsPerEdition) {
    const auto& a = TemperatureListTexts(Edition::A);
    const auto& b = TemperatureListTexts(Edition::B);
    EXPECT_EQ(a.back(), "<=10 °C");
    EXPECT_EQ(b.back(), "10 °C");
    // The last index is left out because only that text depends on the edition. TemperatureText
    // takes no edition and gives the "<=10 °C" form, also for an index past the end.
    for (int k = 0; k < kTemperatureIndexMax; ++k) {
        EXPECT_EQ(a[static_cast<std::size_t>(k)], TemperatureText(k));
        EXPECT_EQ(b[static_cast<std::size_t>(k)], TemperatureText(k));
    }
    EXPECT_EQ(TemperatureText(30), "<=10 °C");
    EXPECT_EQ(TemperatureText(99), "<=10 °C");
}

}  // namespace
}  // namespace ampdesk
