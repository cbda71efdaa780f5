/*
 * Checks how a command line becomes a SimOptions value, and how the hex text of one block frame
 * becomes its parameter bytes. The option tests go through one helper that gives an empty optional
 * on refusal and can pass out the error text. They cover defaults, many options at once, listening
 * addresses, refusals and the help text. The last test builds a frame text in memory, parses it,
 * then spoils it in several ways.
 */
#include "sim_options.h"

#include <gtest/gtest.h>

#include "block_file.h"

namespace ampdesk {
namespace {

// The error text is copied out only when the caller asks for it, so tests of good input can leave
// the second argument off.
std::optional<SimOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = SimOptions::parse(args, e);
    if (error) *error = e;
    return o;
}

TEST(SimOptions, DefaultsAreOneAmplifierAtTheRealPace) {
    auto o = parse({"--link", "/dev/ttyVA0"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->link, "/dev/ttyVA0");
    EXPECT_EQ(o->ids, std::vector<int>{1});
    EXPECT_EQ(o->delayMs, 20);
    EXPECT_FALSE(o->fast);
    EXPECT_FALSE(o->faults.silentAfterMs);
    EXPECT_FALSE(o->faults.corruptCheck);
}

TEST(SimOptions, ReadsEveryOption) {
    // Some values are joined to the option with "=" and others follow as a separate argument, so
    // both forms are covered.
    auto o = parse({"--link=/tmp/x",
                    "--ids",
                    "1,5,255",
                    "--temperature",
                    "1115",
                    "--attenuation",
                    "6",
                    "--temperature-setting",
                    "30",
                    "--delay",
                    "0",
                    "--fast",
                    "--block",
                    "f",
                    "--log",
                    "l",
                    "--dump",
                    "d",
                    "--quiet",
                    "--force",
                    "--silent-after",
                    "5000",
                    "--drop-command",
                    "21",
                    "--fault-command",
                    "0x28",
                    "--late=2000",
                    "--chunk",
                    "7",
                    "--chunk-gap",
                    "100",
                    "--noise",
                    "3",
                    "--corrupt-check"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->link, "/tmp/x");
    EXPECT_EQ(o->ids, (std::vector<int>{1, 5, 255}));
    EXPECT_EQ(o->temperatureReading, 1115);
    EXPECT_EQ(o->attenuation, 6);
    EXPECT_EQ(o->temperatureSetting, 30);
    EXPECT_EQ(o->delayMs, 0);
    EXPECT_TRUE(o->fast);
    EXPECT_EQ(o->blockFile, "f");
    EXPECT_EQ(o->logFile, "l");
    EXPECT_EQ(o->dumpFile, "d");
    EXPECT_TRUE(o->quiet);
    EXPECT_TRUE(o->force);
    EXPECT_EQ(o->faults.silentAfterMs, 5000);
    // The command is read as hexadecimal with or without 0x: "21" gives 0x21, which is 33, while
    // the 5000 above is decimal.
    EXPECT_EQ(o->faults.dropCommand, 0x21);
    EXPECT_EQ(o->faults.faultCommand, 0x28);
    EXPECT_EQ(o->faults.lateMs, 2000);
    EXPECT_EQ(o->faults.chunkSize, 7u);
    EXPECT_EQ(o->faults.chunkGapMs, 100);
    EXPECT_EQ(o->faults.noiseBytes, 3u);
    EXPECT_TRUE(o->faults.corruptCheck);
}

TEST(SimOptions, ListensInsteadOfOrBesideTheLink) {
    struct Case {
        std::vector<std::string> args;
        std::string link;
        std::string listen;
    };
    // A bare port such as 4001 is completed to a TCP address on the loopback interface. A full
    // address keeps its own host, and an IPv6 host keeps its brackets.
    const std::vector<Case> cases = {
        {{"--listen", "4001"}, "", "tcp://127.0.0.1:4001"},
        {{"--listen", "tcp://0.0.0.0:23"}, "", "tcp://0.0.0.0:23"},
        {{"--link", "/tmp/x", "--listen=tcp://[::1]:4001"}, "/tmp/x", "tcp://[::1]:4001"},
    };
    for (const auto& c : cases) {
        auto o = parse(c.args);
        ASSERT_TRUE(o) << testing::PrintToString(c.args);
        EXPECT_EQ(o->link, c.link);
        ASSERT_TRUE(o->listen);
        EXPECT_EQ(o->listen->text(), c.listen);
    }
    EXPECT_FALSE(parse({"--link", "/tmp/x"})->listen);
}

TEST(SimOptions, RefusesWhatItCannotUse) {
    // Where a row tests an option other than the link or the listening address, it also carries a
    // usable link, so that the refusal must come from that option.
    const std::vector<std::vector<std::string>> bad = {
        {},                             // no link
        {"--link"},                     // no value
        {"--link", "x", "--ids", "0"},  // ID out of range
        {"--link", "x", "--ids", "256"},
        {"--link", "x", "--ids", "1,1"},  // the same ID twice
        {"--link", "x", "--ids", "1,,2"},
        {"--link", "x", "--temperature", "70000"},
        {"--link", "x", "--attenuation", "-1"},
        {"--link", "x", "--delay", "fast"},
        {"--link", "x", "--drop-command", "XY"},
        {"--link", "x", "--chunk", "0"},
        {"--link", "x", "--fast=1"},  // a flag takes no value
        {"--link", "x", "--colour"},
        {"--link", "x", "--dump", ""},
        {"--listen", "rfc2217://127.0.0.1:4001"},  // served as raw bytes only
        {"--listen", "tcp://127.0.0.1"},
        {"--listen", "70000"},
        {"--listen", "tcp://"},
    };
    for (const auto& args : bad) {
        // Declared inside the loop, so a message from an earlier row cannot satisfy the check for
        // this one.
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimOptions, HelpNeedsNoLinkAndDocumentsEveryOption) {
    auto o = parse({"--help"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->help);
    const auto help = SimOptions::helpText();
    // The blank after "--temperature " and "--chunk " matters: without it the search would also
    // succeed on "--temperature-setting" and "--chunk-gap", and a missing entry for the shorter
    // option would go unnoticed.
    for (const char* option :
         {"--link",  "--ids",    "--temperature ", "--attenuation",  "--temperature-setting",
          "--delay", "--fast",   "--block",        "--log",          "--dump",
          "--quiet", "--force",  "--silent-after", "--drop-command", "--fault-command",
          "--late",  "--chunk ", "--chunk-gap",    "--noise",        "--corrupt-check",
          "--help",  "COM9",     "SIGTERM",        "--listen"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(BlockFile, TakesTheParameterBytesOfAWholeBlockFrame) {
    // Ten header bytes, ending in the length 0x0140, which is 320. The parameter bytes therefore
    // start at hex digit 20, and the two bytes added last are not part of the block.
    std::string frame = "A5A5A503520028000140";
    for (int i = 0; i < 320; ++i) frame += (i % 2 ? "ab" : "0C");
    frame += "77AA";
    // Split over lines, lower case: still one block.
    const std::string text = frame.substr(0, 100) + "\r\n" + frame.substr(100) + "\r\n";
    std::string error;
    const auto block = parseSingleGroupText(text, error);
    ASSERT_TRUE(block) << error;
    EXPECT_EQ((*block)[0], 0x0C);
    EXPECT_EQ((*block)[1], 0xAB);
    EXPECT_EQ((*block)[319], 0xAB);

    EXPECT_FALSE(parseSingleGroupText(frame + " \r\n", error));  // a trailing blank
    EXPECT_FALSE(parseSingleGroupText(frame + frame, error));    // two blocks
    std::string notHex = frame;
    // Digit 50 lies among the parameter bytes, so the length and the header stay right and only
    // the character itself is wrong.
    notHex[50] = 'G';
    EXPECT_FALSE(parseSingleGroupText(notHex, error));
    EXPECT_FALSE(readSingleGroupFile("/nonexistent/ampsim-block", error));
}

}  // namespace
}  // namespace ampdesk
