/*
 * Runs the amplifier-name parser over a table of accepted texts and a table of refused ones. The
 * result is a variant, an AmplifierName or an error string, so each loop first checks which of the
 * two it holds and only then reads it.
 */
#include "amplifier_address.h"

#include <gtest/gtest.h>

namespace ampdesk {
namespace {

using Kind = LineName::Kind;

TEST(AmplifierName, ReadsEveryFormOfLineAndRefusesTheRest) {
    struct Good {
        const char* text;
        Kind kind;
        std::string line;
        int id;
    };
    const Good good[] = {
        {"COM4#3", Kind::ListedPort, "COM4", 3},
        {"COM12#255", Kind::ListedPort, "COM12", 255},
        {"/dev/ttyUSB0#1", Kind::DevicePath, "/dev/ttyUSB0", 1},
        {"tcp://rack2:4001#12", Kind::Network, "tcp://rack2:4001", 12},
        {"rfc2217://[::1]:4002#7", Kind::Network, "rfc2217://[::1]:4002", 7},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseAmplifierName(c.text);
        ASSERT_TRUE(std::holds_alternative<AmplifierName>(parsed)) << std::get<std::string>(parsed);
        const auto& a = std::get<AmplifierName>(parsed);
        EXPECT_EQ(a.line.kind, c.kind);
        EXPECT_EQ(a.line.text, c.line);
        EXPECT_EQ(a.shownId, c.id);
        // Putting the parts together again must give the parsed text back: COM4 and 3 make COM4#3.
        EXPECT_EQ(a.text(), c.line + "#" + std::to_string(c.id));
    }
    // Among the refused are IDs just outside 1..255, a COM number with a leading zero, network
    // lines without a host or a port, and a second # mark.
    const char* bad[] = {"COM4",     "COM4#0",          "COM4#256",         "COM4#x",
                         "COM#3",    "COM04#3",         "ttyUSB0#1",        "tcp://host#3",
                         "tcp://#3", "tcp://h:99999#1", "rfc2217://[::1#2", "#3",
                         "COM4#3#4"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const auto parsed = parseAmplifierName(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find('"'), std::string::npos) << "quotes the text";
    }
}

}  // namespace
}  // namespace ampdesk
