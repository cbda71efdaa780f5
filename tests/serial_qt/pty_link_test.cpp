/*
 * Drives a SerialLink with the Qt scheduler and backend over a kernel pseudo-terminal, checking
 * what passes in each direction and how the link acts when the device is gone, busy or missing.
 * The fixture opens the slave side through the link and starts the watcher; a test then writes or
 * reads raw bytes on the master. Received bytes gather as hex text in RxHexBuffer, and the
 * dispatcher counts batches. Tests pump the scheduler until a condition holds, then check the
 * result.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "qt_scheduler.h"
#include "qt_serial_backend.h"
#include "serial_link.h"

namespace ampdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A real pseudo-terminal pair: the link opens the slave side, the test plays
// the far end on the master side. Real time, so waits are generous.
class PtyLinkTest : public ::testing::Test {
protected:
    int master = -1;
    std::string slavePath;
    QtScheduler scheduler;
    QtSerialBackend backend;
    // Built from the scheduler and backend, so it must stay declared after them; it is then also
    // destroyed before them.
    SerialLink link{scheduler, backend};
    int dispatches = 0;

    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slavePath = ::ptsname(master);
        // Raw mode has to be in place before traffic starts: a terminal in its default mode echoes
        // input, translates CR and LF, and acts on bytes such as 0x03, 0x11 and 0x13.
        termios t{};
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
        link.setPortResolver([this](int) { return std::optional<std::string>(slavePath); });
        link.setDispatcher([this] { ++dispatches; });
        link.CurrentPort = 9;
        link.Open();
        ASSERT_TRUE(link.PortOpen());
        link.StartWatcher();
    }
    // Also runs when an assertion in SetUp failed, so master may still be -1 here.
    void TearDown() override {
        link.Close();
        if (master >= 0) ::close(master);
    }

    void farEndSends(const Bytes& bytes) {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Returns early with fewer bytes after 5 s, and may return more than count, since a read takes
    // whatever is there. The scheduler is not pumped meanwhile, so Write must get its bytes out
    // without it.
    Bytes farEndReceives(std::size_t count) {
        Bytes got;
        QElapsedTimer t;
        t.start();
        while (got.size() < count && t.elapsed() < 5000) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                std::uint8_t buf[256];
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) got.insert(got.end(), buf, buf + n);
            }
        }
        return got;
    }
    // Returns silently on a timeout, so callers must check the condition themselves afterwards.
    void waitFor(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) scheduler.pumpWait(10);
    }
};

TEST_F(PtyLinkTest, BytesTravelBothWaysUnchanged) {
    link.TxBytes = {0xA5, 0xA5, 0xA5, 0x00, 0xA2, 0x00, 0x2B, 0x00, 0x00,
                    0x00, 0x89, 0xAA, 0x0A, 0x0D, 0x11, 0x13, 0x00, 0xFF};
    link.Write();
    EXPECT_EQ(farEndReceives(link.TxBytes.size()), link.TxBytes);

    farEndSends({0xA5, 0xA5, 0xA5, 0x00, 0x52, 0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0x00});
    waitFor([&] { return link.RxHexBuffer.size() >= 24; });
    EXPECT_EQ(link.RxHexBuffer, "A5A5A500520D0A0311137F00");
    EXPECT_GE(dispatches, 1);
}

TEST_F(PtyLinkTest, AFrameSplitOverBatchesIsAssembled) {
    farEndSends({0xA5, 0xA5, 0xA5, 0x00, 0x52});
    waitFor([&] { return dispatches >= 1; });
    // Lets the first batch settle, so that the second half starts a gather pause of its own. The
    // buffer is not cleared between batches: 5 + 5 bytes give 20 hex digits.
    scheduler.pumpWait(100);
    farEndSends({0x00, 0x2B, 0x00, 0x00, 0x08});
    waitFor([&] { return dispatches >= 2; });
    EXPECT_EQ(link.RxHexBuffer, "A5A5A50052002B000008");
    EXPECT_EQ(dispatches, 2);
}

// The bytes of an answer come one at a time at 9600 baud; while the gather
// pause runs they wait in the kernel, and its end takes all of them in.
TEST_F(PtyLinkTest, AnAnswerTricklingInIsOneBatch) {
    Bytes answer;
    for (int i = 0; i < 20; ++i) answer.push_back(static_cast<std::uint8_t>(0xF0 + i % 16));
    for (std::uint8_t b : answer) {
        farEndSends({b});
        scheduler.pumpWait(1);
    }
    waitFor([&] { return dispatches >= 1; });
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(link.RxHexBuffer.size(), 40u);
    scheduler.pumpWait(120);
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(link.RxHexBuffer.size(), 40u);
}

TEST_F(PtyLinkTest, FarEndVanishingBreaksTheLinkWithoutACrash) {
    ::close(master);
    // Keeps TearDown from closing the same descriptor number twice.
    master = -1;
    waitFor([&] { return link.broken(); }, 3000);
    // Whether the failure shows at once or only with the next write, the
    // link ends up broken and quiet.
    link.TxBytes = {0x01};
    link.Write();
    waitFor([&] { return link.broken(); }, 3000);
    EXPECT_TRUE(link.broken());
    // Broken and open are separate states: a broken link still reports its port as open until
    // Close.
    EXPECT_TRUE(link.PortOpen());
    link.Close();
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(PtyLinkTest, APortInUseCannotBeOpenedAgain) {
    QtSerialBackend second;
    EXPECT_FALSE(second.open(slavePath));
    EXPECT_FALSE(second.isOpen());
}

TEST(PtyOpen, AMissingDeviceDoesNotOpen) {
    QtScheduler scheduler;
    QtSerialBackend backend;
    SerialLink link(scheduler, backend);
    link.setPortResolver([](int) { return std::optional<std::string>("/nonexistent/ttyUSB0"); });
    link.CurrentPort = 1;
    link.Open();
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(backend.isOpen());
}

}  // namespace
}  // namespace ampdesk
