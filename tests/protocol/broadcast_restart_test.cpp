#include <gtest/gtest.h>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;

// After a send the scheduler resumes; polling resumes only for one
// amplifier. In broadcast nobody answers polls, and frames after an edit
// would be all the line sees besides the edit.
class BroadcastRestart : public ::testing::TestWithParam<int> {};

TEST_P(BroadcastRestart, PollingResumesAfterASendOnlyForOneAmplifier) {
    const int address = GetParam();
    ProtocolFixture f;
    std::vector<Bytes> sent;
    f.port.setWriteObserver([&](const Bytes& b) { sent.push_back(b); });
    f.connect();
    f.engine.ids().DeviceId = static_cast<std::uint8_t>(address);
    f.engine.resumeScanOnSameLink(f.link.generation());
    f.engine.MarkSection(SendScheduler::kMasterMain);
    f.clock.advance(2000);
    int polls = 0;
    for (const auto& b : sent)
        if (b.size() == 12 && b[6] == 0x2B) ++polls;
    const bool broadcast = address == ConnectionIds::kBroadcast;
    EXPECT_EQ(f.clock.isRunning("Timer1"), !broadcast);
    EXPECT_EQ(polls > 0, !broadcast);
    EXPECT_TRUE(f.clock.isRunning("sendTimer"));
}

INSTANTIATE_TEST_SUITE_P(Addresses, BroadcastRestart, ::testing::Values(0, 255));

}  // namespace
}  // namespace ampdesk
