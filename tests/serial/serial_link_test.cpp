/*
 * Steps a SerialLink through opening, reading, writing, breaking and closing on a fake port and a
 * virtual clock, so no case needs hardware or real waiting. Injected bytes raise a notification;
 * once the gather pause is over the link appends them to RxHexBuffer as hex and calls the
 * dispatcher, which records the text in batches. Reading needs Open and then StartWatcher, and
 * connect() does both. The parameterised suites reuse the same fixture to check how a link breaks
 * and which steps change generation().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_serial_backend.h"
#include "serial_link.h"
#include "virtual_clock.h"

namespace ampdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SerialLinkTest : public ::testing::Test {
protected:
    // The link is built from clock and port, so both are declared before it: they are constructed
    // earlier and destroyed later than the link.
    VirtualClock clock;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    std::vector<std::string> batches;  // RxHexBuffer as each dispatch saw it

    void SetUp() override {
        port.addDevice("/dev/ttyUSB0");
        link.setPortResolver([](int n) -> std::optional<std::string> {
            // Port 1 is the one number that resolves; the cases use CurrentPort = 2 for a port
            // that does not exist.
            if (n == 1) return "/dev/ttyUSB0";
            return std::nullopt;
        });
        // The dispatcher copies RxHexBuffer without clearing it, so each entry holds the text
        // gathered so far: 0x11 and then 0x22 give "11" and "1122".
        link.setDispatcher([this] { batches.push_back(link.RxHexBuffer); });
    }

    // A failed ASSERT leaves connect() only: the watcher is then not started, but the calling test
    // goes on.
    void connect() {
        link.CurrentPort = 1;
        link.Open();
        ASSERT_TRUE(link.PortOpen());
        link.StartWatcher();
    }
};

TEST_F(SerialLinkTest, OpensTheDeviceOfThePortNumber) {
    connect();
    EXPECT_EQ(port.openedPath(), "/dev/ttyUSB0");
    EXPECT_EQ(link.devicePath(), "/dev/ttyUSB0");
}

// The two failures come at different stages. Port 2 already fails in the resolver; port 1
// resolves, but its settings are refused, and the device must not be left open behind a false
// PortOpen.
TEST_F(SerialLinkTest, OpenFailuresLeavePortOpenFalseAndNothingOpen) {
    link.CurrentPort = 2;  // no such port
    link.Open();
    EXPECT_FALSE(link.PortOpen());
    port.setRefuseSettings(true);  // the driver refuses 9600 8N1
    link.CurrentPort = 1;
    link.Open();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(port.isOpen());
}

// A network port's open takes seconds, and the window's events run in it.
TEST_F(SerialLinkTest, WhatHappensWhileAPortOpensCannotSpoilTheOpen) {
    enum class Meanwhile { OpenAgain, Close };
    // OpenAgain has to be the first pass: it expects openCount() to be exactly 1, and the count
    // belongs to the port that both passes share.
    for (Meanwhile meanwhile : {Meanwhile::OpenAgain, Meanwhile::Close}) {
        SerialLink other{clock, port};
        other.setPortResolver([](int) -> std::optional<std::string> { return "/dev/ttyUSB0"; });
        bool wasOpening = false;
        // The hook runs inside other.Open(), the one moment when opening() can be seen true.
        port.setDuringOpen([&](const std::string&) {
            wasOpening = other.opening();
            if (meanwhile == Meanwhile::OpenAgain)
                other.Open();  // refused: nothing is opened twice
            else
                other.Close();
        });
        other.CurrentPort = 1;
        other.Open();
        // The hook captures this pass's variables by reference, so it is removed before they go
        // out of scope.
        port.setDuringOpen(nullptr);
        EXPECT_TRUE(wasOpening);
        EXPECT_FALSE(other.opening());
        if (meanwhile == Meanwhile::OpenAgain) {
            EXPECT_TRUE(other.PortOpen());
            EXPECT_EQ(port.openCount(), 1);
        } else {
            // Asked closed while it opened: it stays closed.
            EXPECT_FALSE(other.PortOpen());
            EXPECT_FALSE(port.isOpen());
        }
        other.Close();
    }
}

// The counts show the order of work: connect() opens once, and the second Open closes that port (1
// close) before opening again (2 opens). An Open that then fails in the resolver still releases
// the port held until then, so the link ends up closed and not on its old port.
TEST_F(SerialLinkTest, OpenWhileOpenReleasesTheOldPortFirst) {
    connect();
    link.Open();  // the same port again
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(port.openCount(), 2);
    EXPECT_EQ(port.closeCount(), 1);
    link.CurrentPort = 2;  // a port that is not there
    link.Open();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(port.isOpen());
    link.CurrentPort = 1;
    link.Open();
    EXPECT_TRUE(link.PortOpen());
}

// One millisecond before the pause ends nothing may be dispatched; the next one delivers all five
// bytes as ten digits. 0x01 and 0x0A keep their leading zero, without which the text could not be
// cut back into bytes.
TEST_F(SerialLinkTest, BytesBecomeUpperCaseHexAfterTheGatherPause) {
    connect();
    port.inject({0xA5, 0xA5, 0x01, 0x0A, 0xbc});
    clock.advance(SerialLink::kGatherMs - 1);
    EXPECT_TRUE(batches.empty());
    clock.advance(1);
    EXPECT_EQ(batches, (std::vector<std::string>{"A5A5010ABC"}));
    EXPECT_TRUE(link.notifyFree());
}

// The second piece comes 20 ms into the pause that the first one started, so a single read takes
// both and the dispatcher runs once.
TEST_F(SerialLinkTest, ArrivalsDuringTheGatherPauseJoinOneBatch) {
    connect();
    port.inject({0xA5});
    clock.advance(20);
    port.inject({0xA5, 0xA5});
    clock.advance(100);
    EXPECT_EQ(batches, (std::vector<std::string>{"A5A5A5"}));
}

// The 12 bytes are cut 4 + 5 + 3, and each 60 ms step outlasts the gather pause. RxHexBuffer is
// not cleared between dispatches, so the last one sees all 24 digits.
TEST_F(SerialLinkTest, AFrameSplitOverThreeBatchesGivesTheSameTextAndThreeDispatches) {
    const Bytes frame = {0xA5, 0xA5, 0xA5, 0x00, 0xA2, 0x00, 0x2B, 0x00, 0x00, 0x00, 0x89, 0xAA};
    connect();
    port.inject(Bytes(frame.begin(), frame.begin() + 4));
    clock.advance(60);
    port.inject(Bytes(frame.begin() + 4, frame.begin() + 9));
    clock.advance(60);
    port.inject(Bytes(frame.begin() + 9, frame.end()));
    clock.advance(60);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches.back(), "A5A5A500A2002B00000089AA");
}

TEST_F(SerialLinkTest, EmptyQueueReleasesTheHandshakeWithoutDispatch) {
    connect();
    // The buffer starts with text so that the test can tell an untouched buffer from an emptied
    // one.
    link.RxHexBuffer = "A5";
    port.inject({0x01});
    port.purgeInput();  // gone before the handler looks
    clock.advance(60);
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(link.RxHexBuffer, "A5");
    EXPECT_TRUE(link.notifyFree());
}

TEST_F(SerialLinkTest, MoreThanTheReadBufferArrivesWholeAndInOrder) {
    connect();
    Bytes big(3000);
    // The cast keeps the low eight bits: i = 37 gives 259, stored as 3. As 7 is odd, all 256
    // values occur before the pattern repeats, which makes lost or misplaced bytes visible.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    port.inject(big);
    clock.advance(60);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(link.RxHexBuffer.size(), 6000u);
    std::string expected;
    SerialLink::appendHex(expected, big.data(), big.size());
    EXPECT_EQ(link.RxHexBuffer, expected);
}

TEST_F(SerialLinkTest, BytesArrivingDuringDispatchAreReadWithoutANewArrival) {
    connect();
    link.setDispatcher([this] {
        batches.push_back(link.RxHexBuffer);
        // Queued on the first dispatch only; otherwise every dispatch would add a byte and cause
        // another one. The link has to look at the queue again after dispatching, as no event
        // announces 0x22.
        if (batches.size() == 1) port.queueSilently({0x22});  // no arrival event
    });
    port.inject({0x11});
    clock.advance(200);
    EXPECT_EQ(batches, (std::vector<std::string>{"11", "1122"}));
}

TEST_F(SerialLinkTest, NothingIsReadBeforeTheWatcherStarts) {
    link.CurrentPort = 1;
    link.Open();
    port.inject({0x01});
    clock.advance(100);
    EXPECT_TRUE(batches.empty());
    link.StartWatcher();  // what waited is taken now
    clock.advance(100);
    EXPECT_EQ(batches, (std::vector<std::string>{"01"}));
}

// A single entry in writes() means the frame went out in one call. Its last byte is 0x00, which
// must be sent like the others and not end the data.
TEST_F(SerialLinkTest, WriteSendsTxBytesWholeAndLeavesThemUnchanged) {
    connect();
    link.TxBytes = {0xA5, 0xAA, 0x00};
    link.Write();
    EXPECT_EQ(port.writes(), (std::vector<Bytes>{{0xA5, 0xAA, 0x00}}));
    EXPECT_EQ(link.TxBytes, (Bytes{0xA5, 0xAA, 0x00}));
}

TEST_F(SerialLinkTest, WriteSendsNothingWhenEmptyOrClosed) {
    link.TxBytes = {0x01};
    // Goes out neither now nor later: writes() is still empty after connect() has opened the port.
    link.Write();  // not open
    connect();
    link.TxBytes.clear();
    link.Write();
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(SerialLinkTest, FailedStatusQueryPurgesAndKeepsTheLink) {
    connect();
    link.RxHexBuffer = "AB";
    // Affects one query only: 0x03 further down is read normally without any reset. The two bytes
    // queued now are lost, so "AB" grows to "AB03".
    port.failStatusQuery();
    port.inject({0x01, 0x02});
    clock.advance(60);
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(link.RxHexBuffer, "AB");
    EXPECT_EQ(port.queued(), 0u);
    EXPECT_TRUE(link.notifyFree());
    EXPECT_FALSE(link.broken());
    port.inject({0x03});
    clock.advance(60);
    EXPECT_EQ(batches, (std::vector<std::string>{"AB03"}));
}

// A read failure, a write failure and a vanished device all break the link
// the same way: the port is released, PortOpen stays true, and writes and
// notifications do nothing until Close, which only clears PortOpen.
class BrokenLinkTest : public SerialLinkTest, public ::testing::WithParamInterface<int> {};

TEST_P(BrokenLinkTest, BreaksQuietlyAndCloseOnlyClearsPortOpen) {
    connect();
    switch (GetParam()) {
        case 0:
            // Reads happen in the notification handler, so this break needs an arrival and the end
            // of the gather pause. The other two cases break the link at once.
            port.failReads(true);
            port.inject({0x01});
            clock.advance(60);
            break;
        case 1:
            port.failWrites(true);
            link.TxBytes = {0x01};
            link.Write();
            break;
        case 2:
            port.vanish();
            break;
    }
    EXPECT_TRUE(link.broken());
    EXPECT_TRUE(link.PortOpen());
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.watcherRunning());
    EXPECT_TRUE(batches.empty());

    // Taken after the break, which has already released the port; Close must not release it a
    // second time.
    const int closes = port.closeCount();
    // Otherwise case 1 could leave writes() empty merely because the fake still refuses, which
    // would prove nothing about the link.
    port.failWrites(false);
    link.TxBytes = {0x02};
    link.Write();
    link.OnCommNotify();
    EXPECT_TRUE(port.writes().empty());
    EXPECT_TRUE(batches.empty());

    link.Close();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(port.closeCount(), closes);
    link.Close();  // closed: nothing
    EXPECT_EQ(port.closeCount(), closes);
}

// The values select the branches of the switch above; a number without a branch breaks nothing and
// fails at broken().
INSTANTIATE_TEST_SUITE_P(ReadWriteVanish, BrokenLinkTest, ::testing::Values(0, 1, 2));

TEST_F(SerialLinkTest, CloseDropsAPendingNotificationWithoutWaiting) {
    connect();
    port.inject({0x01});
    link.Close();  // the notification is posted but not handled yet
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(port.isOpen());
    // Close itself frees the handshake and does not leave that to the handler still to come.
    EXPECT_TRUE(link.notifyFree());
    link.OnCommNotify();  // handled late: finds the link closed
    clock.advance(100);
    EXPECT_TRUE(batches.empty());
}

TEST_F(SerialLinkTest, CloseWhileClosedDoesNothingAndReopenWorks) {
    link.Close();
    // Closing a link that was never opened must not reach the port.
    EXPECT_EQ(port.closeCount(), 0);
    connect();
    link.Close();
    connect();
    port.inject({0x7F});
    clock.advance(60);
    EXPECT_EQ(batches, (std::vector<std::string>{"7F"}));
}

TEST_F(SerialLinkTest, DispatcherClosingTheLinkEndsTheBatchCleanly) {
    connect();
    link.setDispatcher([this] {
        batches.push_back(link.RxHexBuffer);
        // Close runs inside the handler that called the dispatcher, so that handler carries on
        // with a closed link and must still leave the handshake free.
        link.Close();
    });
    port.inject({0x01});
    clock.advance(60);
    EXPECT_EQ(batches.size(), 1u);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(link.notifyFree());
}

// A sequence that pauses takes the generation before and compares after: it
// must change with everything that ends or replaces the link and with nothing
// else.
struct GenerationCase {
    const char* name;
    bool connected;
    // Receives the fixture's objects as arguments, because the table is built at namespace scope,
    // where no fixture exists.
    std::function<void(SerialLink&, FakeSerialBackend&, VirtualClock&)> act;
    bool changes;
};

class GenerationTest : public SerialLinkTest,
                       public ::testing::WithParamInterface<GenerationCase> {};

TEST_P(GenerationTest, ChangesExactlyWhenTheLinkIsOpenedClosedOrBroken) {
    if (GetParam().connected) connect();
    const auto before = link.generation();
    GetParam().act(link, port, clock);
    // Only inequality is checked, so a step may move the generation by more than one.
    EXPECT_EQ(link.generation() != before, GetParam().changes);
}

// The change does not depend on the outcome: a failed Open and a Close of a closed link count too,
// though the link is closed before and after. A suspension does not count, though PortOpen() turns
// false during it.
const GenerationCase kGenerationCases[] = {
    {"Open", false,
     [](SerialLink& l, FakeSerialBackend&, VirtualClock&) {
         l.CurrentPort = 1;
         l.Open();
     },
     true},
    {"FailedOpen", false,
     [](SerialLink& l, FakeSerialBackend&, VirtualClock&) {
         l.CurrentPort = 2;
         l.Open();
     },
     true},
    {"ReopenWhileOpen", true, [](SerialLink& l, FakeSerialBackend&, VirtualClock&) { l.Open(); },
     true},
    {"Close", true, [](SerialLink& l, FakeSerialBackend&, VirtualClock&) { l.Close(); }, true},
    {"CloseWhileClosed", false, [](SerialLink& l, FakeSerialBackend&, VirtualClock&) { l.Close(); },
     true},
    {"PortVanishes", true, [](SerialLink&, FakeSerialBackend& p, VirtualClock&) { p.vanish(); },
     true},
    {"CloseAfterBreak", true,
     [](SerialLink& l, FakeSerialBackend& p, VirtualClock&) {
         p.vanish();
         // The break alone would satisfy the outer comparison, so the value is taken again here to
         // show that Close changes it once more.
         const auto broken = l.generation();
         l.Close();
         EXPECT_NE(l.generation(), broken);
     },
     true},
    {"ReadFails", true,
     [](SerialLink&, FakeSerialBackend& p, VirtualClock& c) {
         p.failReads(true);
         p.inject({0x01});
         c.advance(60);
     },
     true},
    {"WriteFails", true,
     [](SerialLink& l, FakeSerialBackend& p, VirtualClock&) {
         p.failWrites(true);
         l.TxBytes = {0x01};
         l.Write();
     },
     true},
    {"Suspended", true,
     [](SerialLink& l, FakeSerialBackend&, VirtualClock&) {
         l.setSuspended(true);
         EXPECT_FALSE(l.PortOpen());
     },
     false},
    {"SuspendedAndResumed", true,
     [](SerialLink& l, FakeSerialBackend&, VirtualClock&) {
         l.setSuspended(true);
         l.setSuspended(false);
     },
     false},
    {"BatchDispatched", true,
     [](SerialLink&, FakeSerialBackend& p, VirtualClock& c) {
         p.inject({0x01});
         c.advance(60);
     },
     false},
    {"StatusQueryFails", true,
     [](SerialLink&, FakeSerialBackend& p, VirtualClock& c) {
         p.failStatusQuery();
         p.inject({0x01});
         c.advance(60);
     },
     false},
    {"FrameWritten", true,
     [](SerialLink& l, FakeSerialBackend&, VirtualClock&) {
         l.TxBytes = {0x01};
         l.Write();
     },
     false},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, GenerationTest, ::testing::ValuesIn(kGenerationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLinkTest, APauseSeesALinkReplacedMeanwhileThoughItIsOpenAgain) {
    connect();
    const auto seen = link.generation();
    // Posted, so it runs inside pumpWait below, as an event would during a real pause. PortOpen()
    // is true before and after; only the generation gives the replacement away.
    clock.post([this] {
        link.Close();
        connect();
    });
    clock.pumpWait(100);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_NE(link.generation(), seen);
}

}  // namespace
}  // namespace ampdesk
