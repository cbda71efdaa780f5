// The serial link on the command-line program's loop and port, against a real
// pseudo-terminal: the gather pause holds arrivals and takes them in as one
// batch, and a vanished device breaks the link. Real time, generous waits.

#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <string>
#include <vector>

#include "asio_serial_backend.h"
#include "serial_link.h"

namespace ampdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

class AsioPtyLinkTest : public ::testing::Test {
protected:
    asio::io_context context;
    AsioScheduler scheduler{context};
    AsioSerialBackend backend{scheduler};
    SerialLink link{scheduler, backend};
    int master = -1;
    int dispatches = 0;

    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const std::string slavePath = ::ptsname(master);
        termios t{};
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
        link.setPortResolver([slavePath](int) { return std::optional<std::string>(slavePath); });
        link.setDispatcher([this] { ++dispatches; });
        link.CurrentPort = 9;
        link.Open();
        ASSERT_TRUE(link.PortOpen());
        link.StartWatcher();
    }
    void TearDown() override {
        link.Close();
        if (master >= 0) ::close(master);
    }
    void farEndSends(const Bytes& bytes) {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

// The bytes of an answer come one at a time; while the gather pause runs
// they wait in the kernel, and its end takes all of them in.
TEST_F(AsioPtyLinkTest, AnAnswerTricklingInIsOneBatch) {
    for (int i = 0; i < 20; ++i) {
        farEndSends({static_cast<std::uint8_t>(0xF0 + i % 16)});
        scheduler.pumpWait(1);
    }
    ASSERT_TRUE(scheduler.waitUntil([&] { return dispatches >= 1; }, 5000));
    scheduler.pumpWait(120);
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(link.RxHexBuffer, "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFFF0F1F2F3");
}

TEST_F(AsioPtyLinkTest, TheFarEndVanishingBreaksTheLink) {
    ::close(master);
    master = -1;
    EXPECT_TRUE(scheduler.waitUntil([&] { return link.broken(); }, 5000));
    EXPECT_TRUE(link.PortOpen());
    link.Close();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(backend.isOpen());
}

}  // namespace
}  // namespace ampdesk

#endif
