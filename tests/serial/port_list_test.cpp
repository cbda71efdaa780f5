// The Linux port list: device nodes and sysfs in a folder of the test's own.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "port_list.h"

namespace ampdesk {
namespace {

namespace fs = std::filesystem;

TEST(PortNumbers, DeviceNamesMapToFixedNumbers) {
    struct Case {
        const char* device;
        int number;
    };
    // Numbers run in blocks, with the first few devices of three kinds ahead of the rest: ttyUSB0
    // to 5 take 1 to 6, and ttyUSB6 goes on at 11, so ttyUSB59 is 11 + 53 = 64. A leading zero is
    // refused, so ttyUSB01 cannot share a number with ttyUSB1.
    const Case cases[] = {
        {"ttyUSB0", 1},    {"ttyUSB5", 6},  {"ttyACM0", 7},   {"ttyACM1", 8},   {"ttyVA0", 9},
        {"ttyVA1", 10},    {"ttyUSB6", 11}, {"ttyUSB59", 64}, {"ttyACM2", 65},  {"ttyACM59", 122},
        {"ttyVA2", 123},   {"ttyVA9", 130}, {"ttyS0", 131},   {"ttyS31", 162},  {"ttyAMA0", 163},
        {"ttyAMA15", 178}, {"ttyUSB60", 0}, {"ttyS32", 0},    {"tty0", 0},      {"console", 0},
        {"ttyUSB", 0},     {"ttyUSB01", 0}, {"ttyUSBx", 0},   {"ttyprintk", 0}, {"ttyVA10", 0},
        {"pts", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortList::portNumberForDevice(c.device), c.number) << c.device;
        // Zero means no port and is shared by all refused names, so it has no way back.
        if (c.number) {
            EXPECT_EQ(PortList::deviceForPortNumber(c.number), c.device);
        }
    }
}

TEST(PortNumbers, EveryNumberHasAtMostOneDevice) {
    for (int n = 1; n <= 255; ++n) {
        auto dev = PortList::deviceForPortNumber(n);
        if (!dev.empty()) {
            // If two numbers gave the same device, the way back could return only one of them, and
            // the other would fail here.
            EXPECT_EQ(PortList::portNumberForDevice(dev), n);
        }
    }
    EXPECT_EQ(PortList::deviceForPortNumber(0), "");
    EXPECT_EQ(PortList::deviceForPortNumber(256), "");
}

TEST(PortNumbers, NumberFromEntryText) {
    EXPECT_EQ(PortList::numberFromName("COM12"), 12);
    EXPECT_EQ(PortList::numberFromName("COM3"), 3);
    EXPECT_EQ(PortList::numberFromName("COM"), 0);
    EXPECT_EQ(PortList::numberFromName("COMx1"), 0);
    // Unlike a NET name, a COM name must end with its digits.
    EXPECT_EQ(PortList::numberFromName("COM1 "), 0);
}

// A small /dev and /sys tree: character devices are made with mknod when we
// may (root), otherwise the device cases are skipped.
class PortTreeTest : public ::testing::Test {
protected:
    fs::path root;
    fs::path dev, sys;

    void SetUp() override {
        // The process id keeps test programs running at the same time apart; the removal clears
        // what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("ports-" + std::to_string(::getpid()));
        fs::remove_all(root);
        dev = root / "dev";
        sys = root / "sys";
        fs::create_directories(dev);
        // console() writes its file into this folder and does not create it.
        fs::create_directories(sys / "class" / "tty" / "console");
    }
    void TearDown() override { fs::remove_all(root); }

    bool charDevice(const std::string& name) {
        // /dev/null's numbers: any character device will do.
        return ::mknod((dev / name).c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }
    void hardware(const std::string& name, const char* type = nullptr) {
        // The device entry is what marks a node as real hardware; without a type given, no type
        // file is written.
        fs::create_directories(sys / "class" / "tty" / name / "device");
        if (type) std::ofstream(sys / "class" / "tty" / name / "type") << type << "\n";
    }
    void console(const std::string& names) {
        std::ofstream(sys / "class" / "tty" / "console" / "active") << names << "\n";
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        // Only the file name of the path is kept, so expectations do not depend on the temporary
        // folder.
        for (auto& e : PortList::enumerate(dev.string(), sys.string()))
            out.push_back(e.name + "=" + fs::path(e.devicePath).filename().string());
        return out;
    }
};

TEST_F(PortTreeTest, ListsRealPortsAndLinksSortedAsTextButNeverTheConsole) {
    // This first node also tests whether mknod is allowed, so the results of the later calls are
    // not checked.
    if (!charDevice("ttyUSB0")) GTEST_SKIP() << "needs mknod";
    hardware("ttyUSB0");
    charDevice("ttyS0");
    hardware("ttyS0", "4");  // a real UART, but the console
    charDevice("ttyS1");
    hardware("ttyS1", "4");
    charDevice("ttyS2");
    hardware("ttyS2", "0");  // legacy slot without hardware
    charDevice("ttyACM3");   // no sysfs device: not real
    charDevice("tty5");      // never a serial port name
    charDevice("pty-target");
    // A link is listed under its own name, although its target has neither a port name nor a sysfs
    // entry.
    fs::create_symlink(dev / "pty-target", dev / "ttyVA0");
    fs::create_symlink(dev / "ttyS0", dev / "ttyVA1");  // leads to the console
    // The target does not exist, so this link stays out of the list.
    fs::create_symlink(dev / "missing", dev / "ttyVA2");
    console("tty0 ttyS0");

    // Sorting as text puts COM132 before COM9.
    EXPECT_EQ(names(), (std::vector<std::string>{"COM1=ttyUSB0", "COM132=ttyS1", "COM9=ttyVA0"}));
    EXPECT_EQ(PortList::devicePathForPort(9, dev.string(), sys.string()),
              (dev / "ttyVA0").string());
    // 131 is ttyS0, which exists with hardware but is a console, so the lookup by number refuses
    // it just as the list does.
    EXPECT_EQ(PortList::devicePathForPort(131, dev.string(), sys.string()), std::nullopt);
    EXPECT_EQ(PortList::devicePathForPort(0, dev.string(), sys.string()), std::nullopt);
}

TEST_F(PortTreeTest, MissingDirectoriesGiveAnEmptyList) {
    // A missing folder counts as no ports, not as an error.
    EXPECT_TRUE(PortList::enumerate((root / "nodev").string(), (root / "nosys").string()).empty());
}

}  // namespace
}  // namespace ampdesk

#endif
