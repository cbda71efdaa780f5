/*
 * Checks the two gains an EQ band stores side by side, one for type 0 and one shared by types 1
 * and 2. A typed or stepped number becomes a gain index first, and setActiveGainIndex then writes
 * it into whichever gain the band's type selects. changeBandType hands back a changed band with
 * the gain text to show, so the tests also look at the gain that was not edited.
 */
#include "band_gain.h"

#include <gtest/gtest.h>

#include "block_codec.h"
#include "field_steps.h"
#include "field_values.h"

namespace ampdesk {
namespace {

EqBand bandOfType(int type) {
    EqBand band;
    band.FreqIndex = 33;
    band.BandType = type;
    band.PeakGain = 95;    // -5 dB
    band.ShelfGain = 130;  // +2 dB
    band.QIndex = 9;
    return band;
}

TEST(BandGain, TheTypeChoosesWhichGainTheFieldEdits) {
    const struct {
        int type;
        int peak, shelf;  // after typing -3.1 into the gain field
    } cases[] = {{0, 104, 130}, {1, 95, 104}, {2, 95, 104}};
    for (const auto& c : cases) {
        EqBand band = bandOfType(c.type);
        // Index 0 is -24 dB and each step adds 0.2 dB, so -3.1 falls midway at 104.5 and goes to
        // the lower index 104, shown as -3.2.
        const FieldCommit commit = acceptBandGain(-3.1);
        setActiveGainIndex(band, commit.value);
        EXPECT_EQ(band.PeakGain, c.peak) << c.type;
        EXPECT_EQ(band.ShelfGain, c.shelf) << c.type;
        EXPECT_EQ(bandRowTexts(band).gain, "-3.2");
    }
}

TEST(BandGain, MinusFiveInAPeqBandLeavesTheShelfGain) {
    EqBand band = bandOfType(0);
    band.PeakGain = 120;
    band.ShelfGain = 120;
    setActiveGainIndex(band, acceptBandGain(-5).value);
    EXPECT_EQ(band.PeakGain, 95);
    EXPECT_EQ(band.ShelfGain, 120);
    // Switching to LS shows the shelf gain, which kept its value.
    const BandTypeChange toShelf = changeBandType(band, 1);
    EXPECT_EQ(toShelf.gainText, "0");
    EXPECT_EQ(toShelf.band.BandType, 1);
    EXPECT_EQ(toShelf.band.PeakGain, 95);
    const BandTypeChange back = changeBandType(toShelf.band, 0);
    EXPECT_EQ(back.gainText, "-5");
}

TEST(BandGain, SwitchingBetweenTheShelvesKeepsTheShownGain) {
    const BandTypeChange change = changeBandType(bandOfType(1), 2);
    EXPECT_EQ(change.gainText, "2");
    EXPECT_EQ(change.band.ShelfGain, 130);
    EXPECT_EQ(change.band.FreqIndex, 33);
    EXPECT_EQ(change.band.QIndex, 9);
}

TEST(BandGain, SpinStepsTheActiveGain) {
    EqBand band = bandOfType(1);
    // The step starts from the gain the type selects: type 1 takes ShelfGain from 130 to 131, and
    // PeakGain must stay at 95.
    const auto step = stepBandGain(activeGainIndex(band), SpinDirection::Up);
    ASSERT_TRUE(step);
    setActiveGainIndex(band, step->value);
    EXPECT_EQ(band.ShelfGain, 131);
    EXPECT_EQ(band.PeakGain, 95);
}

TEST(BandGain, RowTextsOfLoadBandEditors) {
    EXPECT_EQ(bandRowTexts(bandOfType(0)), (BandRowTexts{"51.1", "2", "-5"}));
    EXPECT_EQ(bandRowTexts(bandOfType(2)), (BandRowTexts{"51.1", "2", "2"}));
}

}  // namespace
}  // namespace ampdesk
