// The window's serial port and the command-line program's take the same
// device exclusively from each other, in both directions, also as root (where
// TIOCEXCL lets a second opener through) and also once the holder has held it
// long enough for a lock to look old. A holder that crashed leaves a lock the
// other side takes over.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utime.h>

#include <asio/io_context.hpp>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "asio_serial_backend.h"
#include "qt_serial_backend.h"
#include "serial_port_lock.h"

namespace ampdesk {
namespace {

enum class Side { Window, CommandLine };
enum class Held { Open, OpenForAnHour, Crashed };

class PortExclusivity : public ::testing::Test {
protected:
    asio::io_context context;
    AsioScheduler scheduler{context};
    int master = -1;
    std::string slavePath;

    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slavePath = ::ptsname(master);
    }
    void TearDown() override { ::close(master); }

    std::unique_ptr<SerialBackend> port(Side side) {
        if (side == Side::Window) return std::make_unique<QtSerialBackend>();
        return std::make_unique<AsioSerialBackend>(scheduler);
    }

    // A holder that takes the port and ends without closing it.
    void crashWhileHolding(Side side) {
        const pid_t child = ::fork();
        if (child == 0) {
            auto holder = port(side);
            ::_exit(holder->open(slavePath) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

TEST_F(PortExclusivity, ThePortOpensOnTheOtherSideOnlyOnceItsHolderIsGone) {
    struct Case {
        const char* what;
        Side holder;
        Held held;
        bool opens;
    };
    const Case cases[] = {
        {"the window holds it", Side::Window, Held::Open, false},
        {"the command line holds it", Side::CommandLine, Held::Open, false},
        {"the window has held it for an hour", Side::Window, Held::OpenForAnHour, false},
        {"the command line has held it for an hour", Side::CommandLine, Held::OpenForAnHour, false},
        {"the window crashed holding it", Side::Window, Held::Crashed, true},
        {"the command line crashed holding it", Side::CommandLine, Held::Crashed, true},
    };
    const std::string lockFile = SerialPortLock::lockFileFor(slavePath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SerialBackend> holder;
        if (c.held == Held::Crashed) {
            crashWhileHolding(c.holder);
        } else {
            holder = port(c.holder);
            ASSERT_TRUE(holder->open(slavePath));
        }
        ASSERT_EQ(::access(lockFile.c_str(), F_OK), 0);
        if (c.held == Held::OpenForAnHour) {
            const std::time_t anHourAgo = std::time(nullptr) - 3600;
            const utimbuf times{anHourAgo, anHourAgo};
            ASSERT_EQ(::utime(lockFile.c_str(), &times), 0);
        }
        auto other = port(c.holder == Side::Window ? Side::CommandLine : Side::Window);
        EXPECT_EQ(other->open(slavePath), c.opens);
        other->close();
        if (holder) {
            // The holder still has it, and gives it back on closing.
            EXPECT_TRUE(holder->isOpen());
            holder->close();
        }
        EXPECT_NE(::access(lockFile.c_str(), F_OK), 0);
        auto next = port(c.holder);
        EXPECT_TRUE(next->open(slavePath));
        next->close();
    }
}

}  // namespace
}  // namespace ampdesk
