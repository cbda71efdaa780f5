/*
 * Checks the response curve of a single equaliser band, from list index through marker position to
 * the level in each plot column. A band's frequency and gain indices are first placed as a pixel
 * marker, and the curve is computed from that marker, so its gain is the one the pixel row stands
 * for. The early tests pin markers, gains and shapes at known points; the last compares whole
 * curves with two reference calculations. Curve rows have elements outside the plot, which the
 * computation must leave alone.
 */
#include "band_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "reference_response.h"
#include "response_checks.h"

namespace ampdesk {

// This has to stay in the namespace of BandMarker: GoogleTest finds it by argument-dependent
// lookup, which would not look into the unnamed namespace below.
void PrintTo(const BandMarker& m, std::ostream* os) {
    *os << '(' << m.x << ", " << m.y << ')';
}

namespace {

using response_checks::at;
using response_checks::scientific;

// Takes list indices and places the marker itself, so the tests go through the same rounding to
// pixels as a placed band.
CurveRow bandCurve(BandType type, int freqIndex, int gainIndex, int qIndex) {
    CurveRow row{};
    ComputeBandCurve(type, PlaceBandMarker(freqIndex, gainIndex), qIndex, row);
    return row;
}

// The enum value is used as the index into the texts, so the two must keep the same order.
TEST(BandType, ListTextsInTypeOrder) {
    EXPECT_EQ(BandTypeTexts()[static_cast<int>(BandType::Peq)], "PEQ");
    EXPECT_EQ(BandTypeTexts()[static_cast<int>(BandType::LowShelf)], "LS");
    EXPECT_EQ(BandTypeTexts()[static_cast<int>(BandType::HighShelf)], "HS");
}

TEST(BandMarker, StartPositionsAndPlacement) {
    // The start markers are fixed positions, not placements of the start
    // frequencies (19.7 Hz would sit at 99, not 101).
    const int startX[] = {101, 177, 236, 294, 371, 429};
    for (int band = 0; band < 6; ++band)
        EXPECT_EQ(DefaultBandMarker(band), (BandMarker{startX[band], 86})) << band;
    // Gain index 120 is flat and sits at row 86. Rows count downwards, so the higher index 135
    // gives the smaller row 72 and index 104 gives row 101.
    EXPECT_EQ(PlaceBandMarker(0, 120), (BandMarker{99, 86}));
    EXPECT_EQ(PlaceBandMarker(136, 120), (BandMarker{430, 86}));
    EXPECT_EQ(PlaceBandMarker(136, 104), (BandMarker{430, 101}));
    EXPECT_EQ(PlaceBandMarker(136, 135), (BandMarker{430, 72}));
    EXPECT_EQ(PlaceBandMarker(243, 0), (BandMarker{689, 198}));
}

// The gains are compared exactly, so the cut must yield the same double as the written decimal,
// not merely a close value.
TEST(BandMarker, GainIsTheMarkerRowCutToTenths) {
    const struct {
        int y;
        double g;
    } cases[] = {{101, -3.1}, {72, 3.0}, {86, 0.0}, {16, 15.0}, {198, -23.8}, {30, 12.0}};
    for (const auto& c : cases) EXPECT_EQ(MarkerGainDb(c.y), c.g) << c.y;
}

// Gain index 104 is placed at row 101, whose gain is -3.1 dB, and that is the level the curve must
// reach. The expected value goes through CurveLevel because its scale differs slightly from
// decibels: -3.1 dB comes out as about -3.09.
TEST(BandCurve, PeakSitsAtTheMarkerLevel) {
    const struct {
        int gainIndex;
        double centreLevel;  // CurveLevel of the marker gain
    } cases[] = {{104, CurveLevel(std::pow(10.0, -3.1 / 20.0))},
                 {135, CurveLevel(std::pow(10.0, 3.0 / 20.0))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gainIndex);
        const CurveRow row = bandCurve(BandType::Peq, 136, c.gainIndex, kQIndexDefault);
        EXPECT_NEAR(at(row, 430), c.centreLevel, 0.002);
        // The end is exclusive, so elements 1 to 672 are searched and the untouched element 0
        // stays out. Looking for the extreme value shows that no other column goes beyond the
        // marker: the lowest for a cut, the highest for a boost.
        const auto [lo, hi] = std::minmax_element(row.begin() + 1, row.begin() + 673);
        EXPECT_NEAR(c.centreLevel < 0 ? *lo : *hi, c.centreLevel, 0.002);
    }
    EXPECT_NEAR(CurveLevel(std::pow(10.0, -3.1 / 20.0)), -3.09, 0.005);
}

// Exact zero is required, not a small rounding error, whatever the shape or frequency.
TEST(BandCurve, ZeroGainIsExactlyFlatForEveryShape) {
    for (BandType type : {BandType::Peq, BandType::LowShelf, BandType::HighShelf}) {
        for (int freq : {0, 136, 243}) {
            CurveRow row;
            // The fill value makes a column that was not written stand out, and the checks after
            // the loop look for it on both sides of the plot.
            row.fill(7.0);
            ComputeBandCurve(type, PlaceBandMarker(freq, kEqGainIndexFlat), 179, row);
            for (int x = kFirstCurveColumn; x <= kLastCurveColumn; ++x)
                ASSERT_EQ(at(row, x), 0.0) << static_cast<int>(type) << ' ' << freq << ' ' << x;
            // Only the plot columns are written.
            EXPECT_EQ(row[0], 7.0);
            EXPECT_EQ(row[curveElement(kLastCurveColumn) + 1], 7.0);
        }
    }
}

// Each shelf is checked at both ends of the plot, so swapped shelf types would fail. The lifted
// end reads 5.99 instead of 6 because of the curve scale.
TEST(BandCurve, ShelvesLiftTheirOwnEnd) {
    const CurveRow low = bandCurve(BandType::LowShelf, 136, 150, 4);    // +6 dB
    const CurveRow high = bandCurve(BandType::HighShelf, 136, 150, 4);  // +6 dB
    EXPECT_NEAR(at(low, 42), 5.99, 0.05);
    EXPECT_NEAR(at(low, 713), 0.0, 0.05);
    EXPECT_NEAR(at(high, 42), 0.0, 0.05);
    EXPECT_NEAR(at(high, 713), 5.99, 0.1);
}

// Both bands have the same +12 dB peak at column 430 and are compared one octave higher. There the
// narrow one has fallen below 0.1, while the wide one still holds more than 9.
TEST(BandCurve, QSetsThePeakWidth) {
    const CurveRow narrow = bandCurve(BandType::Peq, 136, 180, 179);  // Q 36, +12 dB
    const CurveRow wide = bandCurve(BandType::Peq, 136, 180, 0);      // Q 0.2
    const int octaveUp = FreqToX(2000);
    EXPECT_LT(at(narrow, octaveUp), 0.1);
    EXPECT_GT(at(wide, octaveUp), 9.0);
    EXPECT_NEAR(at(narrow, 430), at(wide, 430), 0.05);
}

// The value 7 matches none of the three types. Since the row starts at 3.0, zeros at both ends
// show that a flat line was written and the row was not just skipped.
TEST(BandCurve, OutOfRangeTypeDrawsFlat) {
    CurveRow row;
    row.fill(3.0);
    ComputeBandCurve(static_cast<BandType>(7), PlaceBandMarker(100, 180), 4, row);
    EXPECT_EQ(at(row, 42), 0.0);
    EXPECT_EQ(at(row, 713), 0.0);
}

// Every shape at sampled frequencies, gains and Qs against the same band
// evaluated from its analog prototype with complex arithmetic, and against the
// literal digital coefficients.
TEST(BandCurve, AgreesWithAnIndependentEvaluation) {
    const int freqs[] = {0, 17, 33, 80, 136, 200, 243};
    const int gains[] = {0, 60, 104, 119, 120, 121, 135, 180};
    const int qs[] = {0, 4, 50, 179};
    double worst = 0.0;
    double worstLiteral = 0.0;
    for (int type = 0; type <= 2; ++type) {
        for (int f : freqs) {
            for (int g : gains) {
                for (int q : qs) {
                    // Type 0 runs through all four Q values and the other two through one, which
                    // gives 224 + 112 = 336 curves.
                    if (type != 0 && q != 4) continue;
                    const BandMarker m = PlaceBandMarker(f, g);
                    CurveRow row{};
                    ComputeBandCurve(static_cast<BandType>(type), m, q, row);
                    // The reference gets the marker's pixels instead of the indices, so both sides
                    // start from the same rounded frequency and gain, and a difference comes from
                    // the filter calculation.
                    const auto d =
                        reference::bandDesign(type, m.x, m.y, QTable[static_cast<std::size_t>(q)]);
                    for (int x = kFirstCurveColumn; x <= kLastCurveColumn; ++x) {
                        const double v = at(row, x);
                        const double err = std::abs(v - reference::bandLevel(d, x));
                        const double errLiteral = std::abs(v - reference::bandLiteralLevel(d, x));
                        worst = std::max(worst, err);
                        worstLiteral = std::max(worstLiteral, errLiteral);
                        // The prototype is held to a much tighter bound than the literal
                        // coefficients, 1e-9 against 1e-6. The first column that fails ends the
                        // test, and the message names its type, indices and column.
                        ASSERT_LT(err, 1e-9)
                            << type << ' ' << f << ' ' << g << ' ' << q << ' ' << x;
                        ASSERT_LT(errLiteral, 1e-6)
                            << type << ' ' << f << ' ' << g << ' ' << q << ' ' << x;
                    }
                }
            }
        }
    }
    // The largest errors go into the test report even when everything passes, so a slow loss of
    // accuracy can be seen before a bound is reached. A failed assertion above returns before this
    // point.
    RecordProperty("worstPrototypeError", scientific(worst));
    RecordProperty("worstLiteralError", scientific(worstLiteral));
}

}  // namespace
}  // namespace ampdesk
