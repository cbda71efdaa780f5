/*
 * Feeds address texts to parseNetworkAddress, which returns a variant holding either a parsed
 * NetworkAddress or one AddressProblem. Good texts must also come back from text() in canonical
 * form. Bad texts must give one particular problem, even where several would fit. Both tables
 * check isNetworkAddressText alongside, since it has to agree with the parser on what is a network
 * address at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network_address.h"

namespace ampdesk {
namespace {

TEST(NetworkAddress, GoodAddressesAndTheirCanonicalText) {
    struct Case {
        std::string text;
        NetworkAddress address;
        std::string canonical;
    };
    // The scheme is matched in either case and written back in lower case. An IPv6 host loses its
    // brackets in the parsed form and regains them in the text, where they keep its colons apart
    // from the port's. Ports 1 and 65535 are the ends of the range.
    const std::vector<Case> cases = {
        {"tcp://rack2:4001", {NetworkScheme::RawTcp, "rack2", 4001}, "tcp://rack2:4001"},
        {"TCP://10.0.0.7:23", {NetworkScheme::RawTcp, "10.0.0.7", 23}, "tcp://10.0.0.7:23"},
        {"rfc2217://host.example-site.net:7000",
         {NetworkScheme::Rfc2217, "host.example-site.net", 7000},
         "rfc2217://host.example-site.net:7000"},
        {"rfc2217://[::1]:2217", {NetworkScheme::Rfc2217, "::1", 2217}, "rfc2217://[::1]:2217"},
        {"tcp://[fe80::1:2]:1", {NetworkScheme::RawTcp, "fe80::1:2", 1}, "tcp://[fe80::1:2]:1"},
        {"tcp://h:65535", {NetworkScheme::RawTcp, "h", 65535}, "tcp://h:65535"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isNetworkAddressText(c.text)) << c.text;
        const auto parsed = parseNetworkAddress(c.text);
        // Asserted, because std::get throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<NetworkAddress>(parsed)) << c.text;
        EXPECT_EQ(std::get<NetworkAddress>(parsed), c.address) << c.text;
        EXPECT_EQ(std::get<NetworkAddress>(parsed).text(), c.canonical) << c.text;
    }
}

TEST(NetworkAddress, EachProblemNamed) {
    struct Case {
        std::string text;
        AddressProblem problem;
    };
    const std::vector<Case> cases = {
        {"COM4", AddressProblem::NotNetwork},
        {"/dev/ttyUSB0", AddressProblem::NotNetwork},
        {"udp://h:1", AddressProblem::NotNetwork},
        {"tcp://", AddressProblem::MissingHost},
        {"tcp://:4001", AddressProblem::MissingHost},
        {"rfc2217://[]:1", AddressProblem::MissingHost},
        {"tcp://host", AddressProblem::MissingPort},
        {"tcp://host:", AddressProblem::MissingPort},
        {"rfc2217://[::1]", AddressProblem::MissingPort},
        {"tcp://host:99999", AddressProblem::BadPort},
        {"tcp://host:0", AddressProblem::BadPort},
        {"tcp://host:12a", AddressProblem::BadPort},
        {"tcp://host:-1", AddressProblem::BadPort},
        {"tcp://host:1:2", AddressProblem::BadPort},
        {"rfc2217://[::1", AddressProblem::BadHost},
        {"rfc2217://[host]:1", AddressProblem::BadHost},
        {"rfc2217://[::1]x:1", AddressProblem::BadHost},
        {"tcp://ho st:1", AddressProblem::BadHost},
        {"tcp://user@host:1", AddressProblem::BadHost},
        {"tcp://host/path:1", AddressProblem::BadHost},
    };
    for (const auto& c : cases) {
        const auto parsed = parseNetworkAddress(c.text);
        ASSERT_TRUE(std::holds_alternative<AddressProblem>(parsed)) << c.text;
        EXPECT_EQ(std::get<AddressProblem>(parsed), c.problem) << c.text;
        EXPECT_EQ(isNetworkAddressText(c.text), c.problem != AddressProblem::NotNetwork) << c.text;
    }
}

}  // namespace
}  // namespace ampdesk
