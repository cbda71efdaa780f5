/*
 * Checks the high-pass and low-pass crossover curves and the design frequency behind them. A
 * frequency index and an alignment, which sets slope and filter family, lead to that design
 * frequency, and the curve is computed from it for each plot column. The first tests look at off
 * positions, corner and slope; the last compares whole curves with reference calculations in two
 * forms. There is no separate off switch: off is an end position of the frequency index, so those
 * positions need care.
 */
#include "crossover_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "reference_response.h"
#include "response_checks.h"

namespace ampdesk {
namespace {

using response_checks::at;
using response_checks::scientific;

// Starts from a zeroed row, so elements outside the plot are defined although the computation does
// not write them.
CurveRow filterCurve(FilterKind kind, int freqIndex, int alignment) {
    CurveRow row{};
    ComputeCrossoverCurve(kind, freqIndex, alignment, row);
    return row;
}

// Plot column of 20 kHz. The low-pass off position is held to its flatness up to here, as it falls
// visibly beyond.
constexpr int k20kHzColumn = 682;

// Index 0 turns the high-pass off by moving its design frequency down to 1 Hz. The filter is still
// computed, so the curve is close to zero but not exactly zero.
TEST(CrossoverCurve, HighPassOffIsFlat) {
    const CurveRow row = filterCurve(FilterKind::HighPass, 0, 0);
    for (int x = kFirstCurveColumn; x <= kLastCurveColumn; ++x)
        ASSERT_NEAR(at(row, x), 0.0, 0.001) << x;
}

// The highest index moves the low-pass to 60 kHz instead of removing it. What is left of its slope
// reaches the plot, which is why the tolerance is wider than for the high-pass and the last column
// reads -0.43.
TEST(CrossoverCurve, LowPassOffIsNearlyFlatUpTo20kHz) {
    const CurveRow row = filterCurve(FilterKind::LowPass, kFreqIndexMax, 0);
    for (int x = kFirstCurveColumn; x <= k20kHzColumn; ++x) ASSERT_NEAR(at(row, x), 0.0, 0.04) << x;
    EXPECT_NEAR(at(row, kLastCurveColumn), -0.43, 0.01);
    // Linkwitz-Riley is less flat in its off position.
    EXPECT_NEAR(at(filterCurve(FilterKind::LowPass, kFreqIndexMax, 1), k20kHzColumn), -0.83, 0.01);
}

// A Butterworth filter is about 3.01 dB down at its corner. The curve scale shows that as -2.97 at
// column 430, the place of 1000 Hz.
TEST(CrossoverCurve, ButterworthLowPassAtItsCorner) {
    const CurveRow row = filterCurve(FilterKind::LowPass, 136, 0);  // 1000 Hz, 12 dB
    EXPECT_NEAR(at(row, 430), -2.97, 0.01);
    EXPECT_NEAR(at(row, 101), 0.0, 0.01);
}

TEST(CrossoverCurve, SlopesFollowTheAlignmentOrder) {
    // Two decades below a 2 kHz high-pass: 12, 18 and 24 dB per octave
    // alignments fall roughly 80, 120 and 160 dB per two decades.
    const int x = FreqToX(20);
    const struct {
        int alignment;
        double order;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 4}, {7, 4}, {8, 4}};
    // A high-pass loses 20 dB per decade and order below its corner, hence 40 over two decades.
    // Dividing by the expected fall makes the tolerance relative: 8 for order 2, but 16 for order
    // 4.
    for (const auto& c : cases) {
        const double v = at(filterCurve(FilterKind::HighPass, 160, c.alignment), x);
        EXPECT_NEAR(v / (-40.0 * c.order), 1.0, 0.1) << c.alignment;
    }
}

// The off values apply to one end of each kind: index 0 gives 1 Hz for the high-pass but the
// table's 19.7 Hz for the low-pass, and index 243 gives 60000 and 21900 Hz. Some alignments then
// divide the result, so 1000 Hz becomes about 473 Hz for a low-pass with alignment 8. The divisor
// also applies to the 1 Hz off value.
TEST(CrossoverCurve, DesignFrequencyHonoursOffPositionsAndDivisors) {
    EXPECT_EQ(CrossoverDesignFrequency(FilterKind::HighPass, 0, 0), 1.0);
    EXPECT_EQ(CrossoverDesignFrequency(FilterKind::LowPass, 0, 0), 19.7);
    EXPECT_EQ(CrossoverDesignFrequency(FilterKind::LowPass, 243, 0), 60000.0);
    EXPECT_EQ(CrossoverDesignFrequency(FilterKind::HighPass, 243, 0), 21900.0);
    EXPECT_DOUBLE_EQ(CrossoverDesignFrequency(FilterKind::LowPass, 136, 8), 1000 / 2.1139176749);
    EXPECT_DOUBLE_EQ(CrossoverDesignFrequency(FilterKind::HighPass, 0, 5), 1 / 1.2854981442);
    // Out-of-range settings are held to the tables.
    EXPECT_EQ(CrossoverDesignFrequency(FilterKind::HighPass, 999, 42),
              CrossoverDesignFrequency(FilterKind::HighPass, 243, 8));
}

// Indices 0, 4 and 8 differ in both slope and family, so a list grouped the other way round would
// fail.
TEST(CrossoverCurve, AlignmentTexts) {
    EXPECT_EQ(AlignmentTexts()[0], "12db-Bworth");
    EXPECT_EQ(AlignmentTexts()[4], "18db-LR");
    EXPECT_EQ(AlignmentTexts()[8], "24db-Bessel");
}

// The last check is needed because a function that wrote nothing would pass the first two.
TEST(CrossoverCurve, OnlyPlotColumnsAreWritten) {
    CurveRow row;
    row.fill(5.0);
    ComputeCrossoverCurve(FilterKind::LowPass, 100, 6, row);
    EXPECT_EQ(row[0], 5.0);
    EXPECT_EQ(row[curveElement(kLastCurveColumn) + 1], 5.0);
    EXPECT_NE(at(row, kFirstCurveColumn), 5.0);
}

TEST(CrossoverCurve, AgreesWithAnIndependentEvaluation) {
    // Includes both end positions, where one filter kind is off, and their neighbours 1 and 242,
    // which must use ordinary table frequencies.
    const int freqs[] = {0, 1, 20, 56, 100, 136, 180, 220, 242, 243};
    double worst = 0.0;
    double worstLiteral = 0.0;
    for (bool highPass : {true, false}) {
        const FilterKind kind = highPass ? FilterKind::HighPass : FilterKind::LowPass;
        for (int alignment = 0; alignment < kAlignmentCount; ++alignment) {
            for (int f : freqs) {
                const CurveRow row = filterCurve(kind, f, alignment);
                // The index is passed along with the table frequency because the off positions
                // replace the table value at certain indices.
                const double f0 = reference::filterFrequency(
                    highPass, f, FrequencyTable[static_cast<std::size_t>(f)], alignment);
                for (int x = kFirstCurveColumn; x <= kLastCurveColumn; ++x) {
                    const double v = at(row, x);
                    const double err =
                        std::abs(v - reference::filterLevel(highPass, f0, alignment, x, false));
                    // The final argument selects the literal form of the reference; the call above
                    // uses the other form, which is held to the tighter bound.
                    const double errLiteral =
                        std::abs(v - reference::filterLevel(highPass, f0, alignment, x, true));
                    worst = std::max(worst, err);
                    worstLiteral = std::max(worstLiteral, errLiteral);
                    ASSERT_LT(err, 1e-9) << highPass << ' ' << alignment << ' ' << f << ' ' << x;
                    ASSERT_LT(errLiteral, 1e-6)
                        << highPass << ' ' << alignment << ' ' << f << ' ' << x;
                }
            }
        }
    }
    // Recorded after every curve has passed, to show how much of each bound is used up.
    RecordProperty("worstPrototypeError", scientific(worst));
    RecordProperty("worstLiteralError", scientific(worstLiteral));
}

}  // namespace
}  // namespace ampdesk
