#include "sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace ampdesk {
namespace {

// The examples of FIPS 180-2 and the edges of the padding, whole and added
// in uneven pieces.
TEST(Sha256Test, GivesTheStandardsDigests) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // The length just fits the last block, just does not, and a block
        // that is all message.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256::hexOf(c.text), c.digest) << c.text.size() << " bytes";
        Sha256 pieces;
        for (std::size_t at = 0; at < c.text.size(); at += 1 + at % 97)
            pieces.add(std::string_view(c.text).substr(at, 1 + at % 97));
        EXPECT_EQ(pieces.finish(), Sha256::of(c.text)) << c.text.size() << " bytes in pieces";
    }
}

}  // namespace
}  // namespace ampdesk
