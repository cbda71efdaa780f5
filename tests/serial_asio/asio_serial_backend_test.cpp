// The serial backend on a real pseudo-terminal: the test plays the far end
// on the master side. Real time, so waits are generous and nothing is timed.

#ifndef _WIN32

#include "asio_serial_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "serial_port_lock.h"

namespace ampdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixture holds the master side of a fresh pseudo-terminal pair, and each case opens the slave
// by slavePath through the backend. The callbacks only count, and nothing here runs the loop by
// itself, so a case pumps the scheduler before it expects arrivals or failures.
class AsioSerialBackendTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the backend goes before the scheduler it was given,
    // and the scheduler before its context.
    asio::io_context context;
    AsioScheduler scheduler{context};
    AsioSerialBackend backend{scheduler};
    // -1 marks the master as closed. A case that closes it early must set this, or TearDown would
    // close the same descriptor number a second time.
    int master = -1;
    std::string slavePath;
    int readable = 0;
    int failures = 0;

    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slavePath = ::ptsname(master);
        termios t{};
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
        backend.setListener([this] { ++readable; }, [this] { ++failures; });
    }
    void TearDown() override {
        // The backend closes first, so the master's going away is not taken for a lost device.
        backend.close();
        if (master >= 0) ::close(master);
    }

    // A failed assertion here returns from this helper only; the calling case runs on and fails at
    // its own checks.
    void farEndSends(const Bytes& bytes) {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Polls at most 100 times for 50 ms, about 5 s in all, and returns what came, which may be
    // fewer bytes than count. It never pumps the scheduler, so the written bytes have to reach the
    // kernel without the loop's help.
    Bytes farEndReceives(std::size_t count) {
        Bytes got;
        for (int i = 0; i < 100 && got.size() < count; ++i) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                std::uint8_t buf[256];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) got.insert(got.end(), buf, buf + n);
            }
        }
        return got;
    }
    // A single read of at most 256 bytes, cut to the number the backend reports.
    Bytes readAll() {
        Bytes got(256);
        got.resize(static_cast<std::size_t>(backend.read(got.data(), got.size())));
        return got;
    }
    bool waitFor(const std::function<bool()>& done) { return scheduler.waitUntil(done, 5000); }
};

TEST_F(AsioSerialBackendTest, OpensRawAt9600EightNOneAndCarriesEveryByteBothWays) {
    ASSERT_TRUE(backend.open(slavePath));
    EXPECT_TRUE(backend.isOpen());
    // The slave's settings, seen through the master.
    termios t{};
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), B9600);
    EXPECT_EQ(::cfgetospeed(&t), B9600);
    // CSIZE is a mask over several bits, so it is compared with CS8 and not just tested for being
    // set.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // Each of these would change or swallow data: ICRNL makes 0x0D into 0x0A, IXON takes 0x11 and
    // 0x13 as flow control, ISTRIP cuts 0xFF down to 0x7F.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    // ICANON would keep input back until a line ends, and ISIG would turn 0x03 into an interrupt.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);

    // The bytes a terminal would take for itself: CR, LF, XON, XOFF, 0xFF.
    const Bytes frame = {0xA5, 0xA5, 0xA5, 0x00, 0x52, 0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0xFF};
    ASSERT_TRUE(backend.write(frame.data(), frame.size()));
    EXPECT_EQ(farEndReceives(frame.size()), frame);

    farEndSends(frame);
    // The frame may arrive in several pieces, hence the wait for the full count and the check for
    // at least one callback. An empty optional compares as less than any number, so a closed port
    // could not end this wait.
    ASSERT_TRUE(waitFor([&] { return backend.bytesWaiting() >= frame.size(); }));
    EXPECT_GE(readable, 1);
    EXPECT_EQ(readAll(), frame);
    EXPECT_EQ(failures, 0);
}

// During the link's gather pause arrivals are held: they wait in the kernel
// unseen, and the release takes in all of them at once.
TEST_F(AsioSerialBackendTest, HeldArrivalsWaitAndComeInWhole) {
    ASSERT_TRUE(backend.open(slavePath));
    backend.holdArrivals(true);
    for (std::uint8_t b : {0x11, 0xFF, 0x22}) {
        farEndSends({b});
        // The loop runs after each byte, so a backend that ignored the hold would have had time to
        // read it and call the listener.
        scheduler.pumpWait(20);
    }
    EXPECT_EQ(readable, 0);
    EXPECT_EQ(backend.bytesWaiting(), 0u);
    backend.holdArrivals(false);
    // Nothing pumps the loop between the release and this count, so holdArrivals(false) has to
    // read the kernel's bytes before it returns.
    EXPECT_EQ(backend.bytesWaiting(), 3u);
    EXPECT_EQ(readAll(), (Bytes{0x11, 0xFF, 0x22}));
    // And reading goes on after the release.
    farEndSends({0x33});
    ASSERT_TRUE(waitFor([&] { return backend.bytesWaiting() >= 1u; }));
    EXPECT_EQ(readAll(), (Bytes{0x33}));
}

TEST_F(AsioSerialBackendTest, PurgeDropsWhatWaitsInTheBufferAndInTheKernel) {
    ASSERT_TRUE(backend.open(slavePath));
    farEndSends({0x01, 0x02});
    // The first pair is waited into the backend's buffer; the second is sent during the hold and
    // stays in the kernel. The purge thus meets bytes in both places.
    ASSERT_TRUE(waitFor([&] { return backend.bytesWaiting() >= 2u; }));
    backend.holdArrivals(true);
    farEndSends({0x03, 0x04});
    scheduler.pumpWait(50);
    // Purging comes before the release, which would otherwise take in 0x03 and 0x04.
    backend.purgeInput();
    backend.holdArrivals(false);
    EXPECT_EQ(backend.bytesWaiting(), 0u);
    // DTR means nothing to a pseudo-terminal; it must not hurt either.
    backend.setDtr(false);
    backend.setDtr(true);
    farEndSends({0x05});
    ASSERT_TRUE(waitFor([&] { return backend.bytesWaiting() >= 1u; }));
    // Getting 0x05 alone shows that no purged byte turned up late and that reading still works.
    EXPECT_EQ(readAll(), (Bytes{0x05}));
}

TEST_F(AsioSerialBackendTest, TheFarEndClosingIsAFailure) {
    ASSERT_TRUE(backend.open(slavePath));
    ::close(master);
    master = -1;
    ASSERT_TRUE(waitFor([&] { return failures > 0; }));
    // More loop time after the first report gives a second one the chance to appear; a lost device
    // is reported once.
    scheduler.pumpWait(50);
    EXPECT_EQ(failures, 1);
    const Bytes b = {1};
    // Writes are refused as soon as the failure is known, before anyone calls close().
    EXPECT_FALSE(backend.write(b.data(), b.size()));
    backend.close();
    EXPECT_FALSE(backend.isOpen());
    // No value means a closed port, whereas 0 means an open one with nothing waiting.
    EXPECT_EQ(backend.bytesWaiting(), std::nullopt);
}

bool lockFileExists(const std::string& device) {
    return ::access(SerialPortLock::lockFileFor(device).c_str(), F_OK) == 0;
}

// A holder that is gone without closing (a crash): a child takes the port
// and ends at once, leaving its lock file behind.
void crashWhileHolding(const std::string& device) {
    const pid_t child = ::fork();
    // The child builds its own loop and backend. _exit runs no destructors, so close() is never
    // reached, though the kernel still closes the descriptor.
    if (child == 0) {
        asio::io_context context;
        AsioScheduler scheduler(context);
        AsioSerialBackend holder(scheduler);
        ::_exit(holder.open(device) ? 0 : 1);
    }
    // Waiting also reaps the child; until then its process id would still exist as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Runs as root in CI, where TIOCEXCL lets a second opener through: the lock
// file is what keeps the port to one holder.
TEST_F(AsioSerialBackendTest, APortOpensOnlyWhenFreeAndTheLockGoesWithTheHolder) {
    // One row of the table; setUp runs right before the open and returns the path to use.
    struct Case {
        const char* what;
        std::function<std::string()> setUp;  // the path to open
        bool opens;
    };
    // The second holder lives in this same process, so a lock that only kept out other processes
    // would not be enough.
    AsioSerialBackend other{scheduler};
    // Another name for the same port, as /dev/serial/by-id/... is.
    char linkDir[] = "/tmp/ampdesk-port-link-XXXXXX";
    // mkdtemp writes the final name into the array, so it cannot be a string literal.
    ASSERT_NE(::mkdtemp(linkDir), nullptr);
    const std::string link = std::string(linkDir) + "/amplifiers";
    ASSERT_EQ(::symlink(slavePath.c_str(), link.c_str()), 0);
    // The rows depend on their order: other stays open from one row to the next, and each later
    // row closes or reopens it first.
    const std::vector<Case> cases = {
        {"a missing device", [] { return std::string("/nonexistent/ttyUSB0"); }, false},
        {"no terminal at all", [] { return std::string("/dev/null"); }, false},
        {"held by another port",
         [&] {
             EXPECT_TRUE(other.open(slavePath));
             return slavePath;
         },
         false},
        {"held by another port under another name (a link to it)",
         [&] {
             other.close();
             // Opened through the link, the port must still be locked under the device's own name,
             // or the open by slavePath would succeed.
             EXPECT_TRUE(other.open(link));
             return slavePath;
         },
         false},
        {"held by another port, opened through a link to it",
         [&] {
             other.close();
             EXPECT_TRUE(other.open(slavePath));
             return link;
         },
         false},
        {"released by the other port",
         [&] {
             other.close();
             EXPECT_FALSE(lockFileExists(slavePath));
             return slavePath;
         },
         true},
        {"left locked by a holder that crashed",
         [&] {
             crashWhileHolding(slavePath);
             EXPECT_TRUE(lockFileExists(slavePath));
             return slavePath;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.setUp();
        EXPECT_EQ(backend.open(path), c.opens);
        EXPECT_EQ(backend.isOpen(), c.opens);
        // A refused open must leave no lock of its own: for the missing device other is closed, so
        // no file may exist. While other holds the port, the file is there under either name.
        EXPECT_EQ(lockFileExists(path), c.opens || other.isOpen());
        if (!c.opens) {
            // A port in use gives the same reason as a missing one.
            EXPECT_EQ(backend.lastOpenFailure(), OpenFailure::NoDevice);
        }
        backend.close();
        // Closing after a refusal must not remove the lock that belongs to other.
        EXPECT_EQ(lockFileExists(path), other.isOpen());
    }
    ::unlink(link.c_str());
    ::rmdir(linkDir);
}

TEST(SerialPortLock, TheLockFileIsNamedAsTheWindowsPortNamesIt) {
    const std::string usb = SerialPortLock::lockFileFor("/dev/ttyUSB0");
    // The directory is taken from the first result, so the test fixes the file names and the
    // shared directory but not where that directory is.
    const std::string dir = usb.substr(0, usb.rfind('/'));
    EXPECT_EQ(usb, dir + "/LCK..ttyUSB0");
    // The part after /dev/ is kept and its slashes become underscores, so pts/3 gives pts_3.
    EXPECT_EQ(SerialPortLock::lockFileFor("/dev/pts/3"), dir + "/LCK..pts_3");
    EXPECT_EQ(SerialPortLock::lockFileFor("/dev/serial/by-id/x"), dir + "/LCK..serial_by-id_x");
}

}  // namespace
}  // namespace ampdesk

#endif
