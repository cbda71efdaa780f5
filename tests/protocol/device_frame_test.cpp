/*
 * Pins the bytes of the frames exchanged with the amplifier, and the hex text by which answers are
 * recognised. A frame is three sync bytes, a seven-byte rest of header, the payload, a check byte
 * and AA. The check byte is the XOR of everything between the sync bytes and itself, which the
 * expected frames let one recompute by hand. The later tests cover splitting a frame into header
 * and body, handing it to the serial link, and the hex conversion that the other comparisons rely
 * on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using test::Bytes;
using test::hex;
using test::operator+;
using test::workedExampleBlock;

// The expected bytes are written as spaced hex for reading; the name is printed when a case fails.
struct GoldenCase {
    const char* what;
    DeviceFrame frame;
    const char* bytes;
};

// The check byte can be followed by hand: the poll to 0 gives A2 ^ 2B = 89, and address 4 turns
// that into 8D. Payload bytes are sent as they are, even AA and A5, so a reader has to go by the
// length in the header and not look for the closing AA.
TEST(DeviceFrameGolden, CatalogueFramesByteForByte) {
    std::array<std::uint8_t, 8> mainSection{0x78, 0x01, 0, 0, 0, 0, 0, 0};
    std::array<std::uint8_t, 8> settings{3, 0x11, 0x22, 5, 0, 7, 0, 0};
    std::array<std::uint8_t, 20> name{'A', 'B', 0xAA, 0xA5};
    const GoldenCase cases[] = {
        {"poll to 0", DeviceFrame::statusRequest(0), "A5 A5 A5 00 A2 00 2B 00 00 00 89 AA"},
        {"poll to 4", DeviceFrame::statusRequest(4), "A5 A5 A5 04 A2 00 2B 00 00 00 8D AA"},
        {"live block", DeviceFrame::blockRequest(0), "A5 A5 A5 00 A2 00 28 00 00 00 8A AA"},
        {"preset 3", DeviceFrame::blockRequest(0, 3), "A5 A5 A5 00 A2 03 28 00 00 00 89 AA"},
        {"stored group 7", DeviceFrame::storedGroupRequest(0, 7),
         "A5 A5 A5 00 A2 07 29 00 00 00 8C AA"},
        {"names", DeviceFrame::namesRequest(0), "A5 A5 A5 00 A2 00 26 00 00 00 84 AA"},
        {"settings request", DeviceFrame::settingsRequest(0),
         "A5 A5 A5 00 A2 00 21 00 00 08 00 00 00 00 00 00 00 00 8B AA"},
        {"output 1 main section", DeviceFrame::sectionWrite(0, 0x00, 0, mainSection),
         "A5 A5 A5 00 A1 00 00 00 00 08 78 01 00 00 00 00 00 00 D0 AA"},
        {"broadcast poll", DeviceFrame::statusRequest(0xFF), "A5 A5 A5 FF A2 00 2B 00 00 00 76 AA"},
        {"settings write", DeviceFrame::settingsWrite(0, settings),
         "A5 A5 A5 00 A1 00 21 00 00 08 03 11 22 05 00 07 00 00 BA AA"},
        {"preset name, raw AA and A5 in the payload", DeviceFrame::presetNameWrite(0, 2, name),
         "A5 A5 A5 00 A1 02 27 00 00 14 41 42 AA A5 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 9C AA"},
    };
    // The expected text is converted to bytes and back, which removes the spaces and puts both
    // sides in the same form.
    for (const auto& c : cases) EXPECT_EQ(toHex(c.frame.bytes()), toHex(hex(c.bytes))) << c.what;
}

TEST(DeviceFrameGolden, WorkedExampleBlockAnswerAndWrite) {
    const Bytes block = workedExampleBlock();
    ASSERT_EQ(block.size(), 320u);

    // Built field by field, since this is the frame the amplifier sends and not one of the
    // requests or writes.
    DeviceFrame answer{0, DeviceFrame::kData, 0, DeviceFrame::kCmdBlock, 0, block};
    const Bytes bytes = answer.bytes();
    ASSERT_EQ(bytes.size(), 332u);
    EXPECT_EQ(toHex(Bytes(bytes.begin(), bytes.begin() + 10)), "A5A5A500520028000140");
    EXPECT_EQ(bytes[330], 0xCD);
    EXPECT_EQ(bytes[331], 0xAA);

    // A whole-block write folds the header in as the constant 0xC8 (with ID 0).
    const Bytes write = DeviceFrame::blockWrite(0, block).bytes();
    // A1 ^ 28 ^ 01 ^ 40 = C8: kind, command and the two length bytes. The ID and the byte behind
    // the kind are 0 and change nothing.
    std::uint8_t x = 0xC8;
    for (auto b : block) x ^= b;
    EXPECT_EQ(toHex(Bytes(write.begin(), write.begin() + 10)), "A5A5A500A10028000140");
    EXPECT_EQ(write[330], x);

    // A stored-group write folds in ID ^ group ^ 0xC9.
    const Bytes group = DeviceFrame::storedGroupWrite(4, 13, block).bytes();
    // The command is 29 here instead of 28, which turns C8 into C9; the ID and the group number
    // are no longer 0 and are folded in too.
    std::uint8_t y = 4 ^ 13 ^ 0xC9;
    for (auto b : block) y ^= b;
    EXPECT_EQ(group[330], y);
}

// The check byte belongs to the body but also covers the header, so the two parts fit together
// only if both come from the same frame.
TEST(DeviceFrame, HeaderAndBodyJoinToTheWholeFrame) {
    const Bytes block = workedExampleBlock();
    const DeviceFrame cases[] = {DeviceFrame::blockWrite(0, block),
                                 DeviceFrame::storedGroupWrite(6, 20, block),
                                 DeviceFrame::statusRequest(4)};
    for (const auto& frame : cases) {
        EXPECT_EQ(frame.headerBytes().size(), DeviceFrame::kHeaderSize);
        EXPECT_EQ(frame.headerBytes() + frame.bodyBytes(), frame.bytes());
    }
}

// The header text starts at the kind, behind the ID, so it is the same for every amplifier. Given
// a payload length it ends with that length, 0140 for 320; without one it stops after the command,
// as for the names. Text offsets are twice the byte offsets: the kind is byte 4, character 8.
TEST(DeviceFrame, AnswerHeaderTextAsTheBufferShowsIt) {
    using F = DeviceFrame;
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {F::syncText(), "A5A5A5"},
        {F::headerText(F::kData, 0, F::kCmdStatus, F::kShortPayload), "52002B000008"},
        {F::headerText(F::kData, 0, F::kCmdSettings, F::kShortPayload), "520021000008"},
        {F::headerText(F::kAck, 0, F::kCmdSettings, 0), "510021000000"},
        {F::headerText(F::kAck, 0, F::kCmdSaveAck, 0), "510000000000"},
        {F::headerText(F::kData, 0, F::kCmdNames), "520026"},
        {F::headerText(F::kData, 0, F::kCmdBlock, F::kBlockPayload), "520028000140"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(F::textAt(F::kKindAt), 8u);
    EXPECT_EQ(F::textAt(F::kCommandAt), 12u);
    EXPECT_EQ(F::payloadLength(hex("A5 A5 A5 00 52 00 28 00 01 40")), 320u);
}

TEST(DeviceFrame, SendPlacesTheFrameInTxBytesAndWritesItWhole) {
    VirtualClock clock;
    FakeSerialBackend port;
    port.addDevice("/dev/ttyUSB0");
    SerialLink link(clock, port);
    link.setPortResolver([](int) { return std::optional<std::string>("/dev/ttyUSB0"); });
    link.CurrentPort = 1;
    link.Open();
    // Thirteen old bytes, one more than the poll has, so a frame merely copied over them would
    // leave 0D at the end.
    link.TxBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
    sendFrame(link, DeviceFrame::statusRequest(0));
    ASSERT_EQ(port.writes().size(), 1u);
    EXPECT_EQ(toHex(port.writes()[0]), "A5A5A500A2002B00000089AA");
    EXPECT_EQ(link.TxBytes, port.writes()[0]);
}

// An odd number of digits or a character outside the hex digits gives no value at all, not the
// part read so far. Writing always uses upper case.
TEST(HexText, ReadsEitherCaseAndRejectsOtherText) {
    EXPECT_EQ(fromHex("a5Aa0f"), (Bytes{0xA5, 0xAA, 0x0F}));
    EXPECT_EQ(fromHex("A5A"), std::nullopt);
    EXPECT_EQ(fromHex("G0"), std::nullopt);
    EXPECT_EQ(toHex({0x0A, 0xFF}), "0AFF");
}

}  // namespace
}  // namespace ampdesk
