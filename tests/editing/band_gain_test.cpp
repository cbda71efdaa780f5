#include "band_gain.h"

#include <gtest/gtest.h>

#include "band_bypass.h"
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
        const FieldCommit commit = commitBandGain("-3.1", "x", activeGainIndex(band));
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
    setActiveGainIndex(band, commitBandGain("-5", "0", activeGainIndex(band)).value);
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

TEST(BandBypass, MasterBandsOfEditionAWithTheirBoxTicked) {
    const SectionBytes peq = {33, 0, 95, 0, 130, 0, 9, 0};
    const SectionBytes lowShelf = {33, 1, 95, 0, 130, 0, 9, 0};
    const SectionBytes highShelf = {33, 2, 95, 0, 130, 0, 9, 0};
    const struct {
        Edition edition;
        int flatBand;
        bool ticked;
        SectionBytes stored;
        SectionBytes sent;
    } cases[] = {
        {Edition::A, 18, true, peq, {33, 0, 0x78, 0x00, 130, 0, 9, 0}},
        {Edition::A, 23, true, peq, {33, 0, 0x78, 0x00, 130, 0, 9, 0}},
        {Edition::A, 20, true, lowShelf, {33, 1, 95, 0, 0x78, 0x00, 9, 0}},
        {Edition::A, 20, true, highShelf, {33, 2, 95, 0, 0x78, 0x00, 9, 0}},
        {Edition::A, 20, false, peq, peq},
        {Edition::A, 17, true, peq, peq},  // output 3's band 6
        {Edition::A, 2, true, peq, peq},
        {Edition::A, 24, true, peq, peq},
        {Edition::B, 20, true, peq, peq},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flatBand);
        EXPECT_EQ(bandPayloadToSend(c.edition, c.flatBand, c.ticked, c.stored), c.sent);
    }
}

TEST(BandBypass, PatchesTheEncodedMasterBandOnly) {
    DeviceState state;
    EqBand& band = state.band(20);  // master band 3
    band = bandOfType(0);
    band.PeakGain = 170;
    const SectionBytes stored = BlockCodec::EncodeSection(state, 7, 0);
    const SectionBytes sent = bandPayloadToSend(Edition::A, 20, true, stored);
    EXPECT_EQ(sent, (SectionBytes{33, 0, 0x78, 0x00, 130, 0, 9, 0}));
    // The stored band is not touched: the field keeps showing its gain.
    EXPECT_EQ(state.band(20).PeakGain, 170);
}

}  // namespace
}  // namespace ampdesk
