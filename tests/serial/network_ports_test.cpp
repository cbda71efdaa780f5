/*
 * Covers how network ports sit beside serial ones. NetworkPortBook keeps a list of labels and
 * addresses and gives each entry a number from 1001 up, which PortList can read back from the
 * entry's name. PortBackendSwitch then takes the address or device path and opens it on the
 * matching backend, here two fakes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_serial_backend.h"
#include "network_port_book.h"
#include "port_backend_switch.h"
#include "port_list.h"

namespace ampdesk {
namespace {

TEST(NetworkPortBook, EntriesAreNumberedAfterTheSerialPortsAndReadBack) {
    NetworkPortBook book;
    EXPECT_EQ(book.add("rack2", "TCP://10.0.0.7:4001"), NetworkPortBook::Refusal::None);
    // With no label, the address itself serves as the text after NET2.
    EXPECT_EQ(book.add("", "rfc2217://[::1]:2217"), NetworkPortBook::Refusal::None);
    const auto entries = book.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "NET1 rack2");
    EXPECT_EQ(entries[0].devicePath, "tcp://10.0.0.7:4001");
    EXPECT_EQ(entries[1].name, "NET2 rfc2217://[::1]:2217");
    for (const auto& e : entries) {
        EXPECT_GT(e.number, 255) << e.name;  // never a serial port's number
        EXPECT_EQ(PortList::numberFromName(e.name), e.number) << e.name;
        EXPECT_EQ(book.addressFor(e.number), e.devicePath) << e.name;
    }
    // Two entries hold 1001 and 1002, so 1003 is past the end; 1 is a serial port's number.
    EXPECT_EQ(book.addressFor(1003), std::nullopt);
    EXPECT_EQ(book.addressFor(1), std::nullopt);

    // Indexes count from zero. The later entry moves up and takes over NET1, so a number stands
    // for a position and not for a lasting entry.
    book.remove(0);
    EXPECT_EQ(book.entries()[0].name, "NET1 rfc2217://[::1]:2217");
}

TEST(NetworkPortBook, RefusesWhatCannotBeUsedAndKeepsWhatItHad) {
    NetworkPortBook book;
    book.add("a", "tcp://h:1");
    book.add("b", "tcp://h:2");
    struct Case {
        std::string address;
        NetworkPortBook::Refusal refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"tcp://h", NetworkPortBook::Refusal::BadAddress},
             {"COM4", NetworkPortBook::Refusal::BadAddress},
             {"TCP://h:1", NetworkPortBook::Refusal::SameAddress},
         }) {
        EXPECT_EQ(book.add("x", c.address), c.refusal) << c.address;
        EXPECT_EQ(book.replace(1, "x", c.address), c.refusal) << c.address;
    }
    // An entry may keep its own address under a new name.
    EXPECT_EQ(book.replace(1, "rack", "tcp://h:2"), NetworkPortBook::Refusal::None);
    EXPECT_EQ(book.ports(), (std::vector<NetworkPort>{{"a", "tcp://h:1"}, {"rack", "tcp://h:2"}}));
    // Ports start at 12 (size 2 + 10) and grow with the list, so no address repeats. A refused add
    // would leave the size unchanged and the loop would not end.
    while (book.ports().size() < NetworkPortBook::kMaxPorts)
        book.add("", "tcp://h:" + std::to_string(book.ports().size() + 10));
    EXPECT_EQ(book.add("", "tcp://other:1"), NetworkPortBook::Refusal::Full);
}

TEST(PortNumbers, NetworkEntriesHaveTheirOwnNumbers) {
    struct Case {
        const char* name;
        int number;
    };
    // The number is 1000 plus the digits, which must be followed by a space or the end of the
    // name. Zero, no digits or too many digits give 0, meaning no port.
    for (const Case& c : {Case{"NET1 rack2", 1001}, Case{"NET1", 1001}, Case{"NET99 x", 1099},
                          Case{"NET", 0}, Case{"NET0 x", 0}, Case{"NETx", 0}, Case{"NET1x", 0},
                          Case{"NET12345 x", 0}, Case{"COM1", 1}})
        EXPECT_EQ(PortList::numberFromName(c.name), c.number) << c.name;
}

TEST(PortBackendSwitch, AddressesGoToTheNetworkPortDevicesToTheSerialPort) {
    FakeSerialBackend serial, network;
    serial.addDevice("/dev/ttyUSB0");
    network.addDevice("tcp://h:1");
    PortBackendSwitch both(serial, network);
    int readable = 0;
    both.setListener([&] { ++readable; }, [] {});

    ASSERT_TRUE(both.open("tcp://h:1"));
    EXPECT_TRUE(network.isOpen());
    EXPECT_FALSE(serial.isOpen());
    const std::uint8_t byte = 0x55;
    both.write(&byte, 1);
    EXPECT_EQ(network.writes().size(), 1u);
    network.inject({1, 2});
    EXPECT_EQ(both.bytesWaiting(), 2u);
    EXPECT_GE(readable, 1);
    // The serial fake knows this device, so the open fails only because the network port is still
    // open. The same call succeeds after the close below.
    EXPECT_FALSE(both.open("/dev/ttyUSB0"));  // one port at a time
    both.close();

    ASSERT_TRUE(both.open("/dev/ttyUSB0"));
    EXPECT_TRUE(serial.isOpen());
    EXPECT_FALSE(network.isOpen());
    both.close();
    EXPECT_FALSE(both.open("tcp://unknown:1"));
}

}  // namespace
}  // namespace ampdesk
