/*
 * Checks the text dump of an amplifier line and the whole replacement of a file. The first test
 * sends frames into a line with two amplifiers, dumps it, and picks single lines out of the text
 * by prefix to compare their values, mostly as hex. The second works in a temporary folder named
 * after the process and removes it at the end.
 */
#include "line_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "amplifier_line.h"
#include "hex_text.h"
#include "virtual_clock.h"

namespace ampdesk {
namespace {

namespace fs = std::filesystem;

// The value after "<prefix>" on the line that starts with it.
std::string field(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    // The first match wins, so a prefix needs its trailing blank: without it "name 2" would also
    // fit a line that starts with "name 20".
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) return line.substr(prefix.size());
    return "(no line " + prefix + ")";
}

template <typename Bytes>
std::string hexOf(const Bytes& b) {
    return toHex(std::vector<std::uint8_t>(b.begin(), b.end()));
}

TEST(LineDump, ShowsWhatEachAmplifierTookAndUnderWhichId) {
    VirtualClock clock;
    AmplifierLine line(clock);
    line.addAmplifier(1);
    line.addAmplifier(5);
    line.setSink([](const std::vector<std::uint8_t>&) {});
    const std::string factory = hexOf(VirtualAmplifier::defaultBlock());

    // A section write to ID 5, a name stored by ID 1, then ID 1 becomes 7.
    line.receive(DeviceFrame::sectionWrite(4, 0x02, 3, {1, 2, 3, 4, 5, 6, 7, 8}).bytes());
    std::array<std::uint8_t, 20> name{'a', 'b', 'c'};
    line.receive(DeviceFrame::presetNameWrite(0, 2, name).bytes());
    line.receive(DeviceFrame::settingsWrite(0, {2, 0x10, 0x01, 7, 0, 15, 0, 0}).bytes());
    clock.advance(1000);

    const std::string text = describeLine(line);
    const auto offset = *VirtualAmplifier::sectionOffset(0x02, 3);
    std::string changed = factory;
    // Two hex digits stand for one byte, so section 3 of block 0x02, at offset 168, becomes 16
    // digits from position 336.
    changed.replace(2 * offset, 16, "0102030405060708");
    EXPECT_EQ(field(text, "amp 2 id 5 live "), changed);
    EXPECT_EQ(field(text, "amp 2 id 5 group 1 "), factory);
    EXPECT_EQ(field(text, "amp 1 id 7 live "), factory);
    EXPECT_EQ(field(text, "amp 1 id 7 group 2 "), factory);
    EXPECT_EQ(field(text, "amp 1 id 7 name 2 "), "616263" + std::string(34, '0'));
    EXPECT_EQ(field(text, "amp 1 id 7 name 3 "), std::string(40, '0'));
    // Group 2, the two raw bytes 0x10 and 0x01 in hex, then 15 in decimal.
    EXPECT_EQ(field(text, "amp 1 id 7 settings "), "2 1001 15");
    EXPECT_EQ(text.find("amp 1 id 1 "), std::string::npos);
}

TEST(LineDump, ReplacesTheFileWhole) {
    const fs::path dir = fs::temp_directory_path() / ("line-dump-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "dump";
    ASSERT_TRUE(writeFileAtomically(file.string(), std::string(5000, 'x')));
    // The second text is far shorter than the first, so any remainder of the 5000 characters would
    // show in the comparison below.
    ASSERT_TRUE(writeFileAtomically(file.string(), "short\n"));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "short\n");
    EXPECT_FALSE(fs::exists(dir / "dump.tmp"));
    EXPECT_FALSE(writeFileAtomically((dir / "missing" / "dump").string(), "x"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ampdesk
