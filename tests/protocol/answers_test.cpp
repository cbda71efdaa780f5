#include <gtest/gtest.h>

#include "band_response.h"
#include "block_codec.h"
#include "device_frame.h"
#include "status_answer.h"
#include "test_frames.h"

namespace ampdesk {
namespace {

using test::Bytes;
using test::hex;

// Preset group 4 last loaded (group 5), the two bytes the amplifier keeps,
// ID 7 as the window shows it, temperature setting 15 (40 °C).
const Bytes kSettingsExample = hex("05 10 01 07 00 0F 00 00");

TEST(SettingsAnswer, WorkedExampleDecodesAndBuildsBack) {
    const auto settings = SettingsAnswer::fromPayload(kSettingsExample);
    EXPECT_EQ(settings.lastLoadedGroup, 5);
    EXPECT_EQ(settings.settingsBytes, (std::array<std::uint8_t, 2>{0x10, 0x01}));
    EXPECT_EQ(settings.shownId, 7);
    EXPECT_EQ(settings.temperatureSetting, 15);

    const auto built = settings.payload();
    EXPECT_EQ(Bytes(built.begin(), built.end()), kSettingsExample);
    EXPECT_EQ(SettingsAnswer::fromPayload(built), settings);
}

// The write to address 6 carries the fields at frame bytes 10 to 17.
TEST(SettingsAnswer, PayloadIsWhatTheSettingsWriteSends) {
    const auto settings = SettingsAnswer::fromPayload(kSettingsExample);
    const auto frame = DeviceFrame::settingsWrite(6, settings.payload()).bytes();
    ASSERT_EQ(frame.size(), 20u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 18),
              hex("A5 A5 A5 06 A1 00 21 00 00 08  05 10 01 07 00 0F 00 00"));
}

// Bytes 4, 6 and 7 are not read and are sent as 0; no field is held to a
// range: the values come back as they were.
TEST(SettingsAnswer, UnreadBytesAreDroppedAndValuesAreNotClamped) {
    const auto settings = SettingsAnswer::fromPayload(hex("FF FE FD FC 11 C8 22 33"));
    EXPECT_EQ(settings, (SettingsAnswer{0xFF, {0xFE, 0xFD}, 0xFC, 0xC8}));
    const auto built = settings.payload();
    EXPECT_EQ(Bytes(built.begin(), built.end()), hex("FF FE FD FC 00 C8 00 00"));
}

TEST(SettingsAnswer, ShortPayloadReadsMissingBytesAsZero) {
    struct Case {
        const char* payload;
        SettingsAnswer expected;
    };
    const Case cases[] = {
        {"", {}},
        {"05 10 01", {5, {0x10, 0x01}, 0, 0}},
        {"05 10 01 07 00", {5, {0x10, 0x01}, 7, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsAnswer::fromPayload(hex(c.payload)), c.expected) << c.payload;
}

// Name g at bytes 20(g-1) .. 20g-1: "G01", "G02", ... padded with blanks
// but for the last, which is padded with zeros.
Bytes namesExamplePayload() {
    Bytes payload;
    for (int g = 1; g <= 20; ++g) {
        std::string name = "G" + std::string(g < 10 ? "0" : "") + std::to_string(g);
        name.resize(20, g == 20 ? '\0' : ' ');
        payload.insert(payload.end(), name.begin(), name.end());
    }
    return payload;
}

std::string nameText(const NamesAnswer::Name& name) {
    return std::string(name.begin(), name.end());
}

TEST(NamesAnswer, WorkedExampleDecodesAndBuildsBack) {
    const auto payload = namesExamplePayload();
    ASSERT_EQ(payload.size(), NamesAnswer::kPayloadSize);
    const auto answer = NamesAnswer::fromPayload(payload);
    ASSERT_EQ(answer.names.size(), 20u);
    EXPECT_EQ(nameText(answer.names[0]), "G01" + std::string(17, ' '));
    EXPECT_EQ(nameText(answer.names[9]), "G10" + std::string(17, ' '));
    EXPECT_EQ(nameText(answer.names[19]), "G20" + std::string(17, '\0'));
    EXPECT_EQ(answer.payload(), payload);
}

// Only whole names are taken, and no more than 20.
TEST(NamesAnswer, PayloadOfAnotherLengthGivesTheWholeNamesItHolds) {
    const auto full = namesExamplePayload();
    struct Case {
        std::size_t length;
        std::size_t names;
    };
    const Case cases[] = {{0, 0}, {19, 0}, {20, 1}, {399, 19}};
    for (const auto& c : cases) {
        const auto answer = NamesAnswer::fromPayload(Bytes(full.begin(), full.begin() + c.length));
        EXPECT_EQ(answer.names.size(), c.names) << c.length;
        EXPECT_EQ(answer.payload(), Bytes(full.begin(), full.begin() + 20 * c.names)) << c.length;
    }
    auto longer = full;
    longer.insert(longer.end(), 20, 'X');
    EXPECT_EQ(NamesAnswer::fromPayload(longer).payload(), full);
}

// Putting a gain into the bytes of an encoded band is the same as setting the
// band's active gain and encoding it: the offsets match the codec's layout.
TEST(BlockCodec, ActiveBandGainGoesWhereTheBandTypeKeepsIt) {
    const int masterBand = BlockCodec::sectionIndex(5, 0);
    for (int type = 0; type < kBandTypeCount; ++type) {
        DeviceState state;
        auto& band = state.Master.Bands[0];
        band.BandType = type;
        band.PeakGain = 0x0102;
        band.ShelfGain = 0x0304;
        auto bytes = BlockCodec::EncodeBlockSection(state, masterBand);
        BlockCodec::PutActiveBandGain(bytes, type, kEqGainIndexFlat);
        setActiveGainIndex(band, kEqGainIndexFlat);
        EXPECT_EQ(bytes, BlockCodec::EncodeBlockSection(state, masterBand)) << type;
    }
    EXPECT_EQ(BlockCodec::bandGainAt(BandGain::Peak), 2u);
    EXPECT_EQ(BlockCodec::bandGainAt(BandGain::Shelf), 4u);

    // Bytes too short to hold the gain are left alone.
    std::array<std::uint8_t, 5> shortBytes{1, 2, 3, 4, 5};
    BlockCodec::PutActiveBandGain(shortBytes, static_cast<int>(BandType::LowShelf), 0);
    EXPECT_EQ(shortBytes, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace ampdesk
