/*
 * Checks how the port list is built for display and when a fresh reading of the system's ports
 * calls for action. PortListing sorts the entries and picks a selection, and PortWatch compares
 * later readings with the shown names or with the selected one. The two watch functions split the
 * work by port state: refurbish acts while the port is closed and brocar1 while it is open.
 */
#include <gtest/gtest.h>

#include "port_listing.h"
#include "port_watch.h"

namespace ampdesk {
namespace {

// Derives each number from the name, as the tests need both to agree, and leaves the third field
// empty.
std::vector<PortList::Entry> entries(std::initializer_list<const char*> names) {
    std::vector<PortList::Entry> out;
    for (const char* n : names) out.push_back({n, PortList::numberFromName(n), ""});
    return out;
}

// Sorting is by text, so COM10 comes before COM2 and the selected last entry need not have the
// highest number. Names and numbers are parallel and must move together. Ignoring case puts com10
// between COM1 and COM9; an exact comparison would put it last. An empty list selects -1.
TEST(PortListing, SortsAsTextIgnoringCaseAndSelectsTheLast) {
    struct Case {
        std::vector<PortList::Entry> in;
        std::vector<std::string> names;
        std::vector<int> numbers;
        int selected;
    };
    const Case cases[] = {
        {entries({"COM2", "COM10", "COM1"}), {"COM1", "COM10", "COM2"}, {1, 10, 2}, 2},
        {entries({"COM9", "com10", "COM1"}), {"COM1", "com10", "COM9"}, {1, 10, 9}, 2},
        {entries({"COM131", "COM7", "COM64", "COM3"}),
         {"COM131", "COM3", "COM64", "COM7"},
         {131, 3, 64, 7},
         3},
        {entries({"COM5"}), {"COM5"}, {5}, 0},
        // A name without a number after "COM" gives 0.
        {entries({"COMx", "COM4"}), {"COM4", "COMx"}, {4, 0}, 1},
        {{}, {}, {}, -1},
    };
    for (const auto& c : cases) {
        const auto listing = PortListing::fromEntries(c.in);
        EXPECT_EQ(listing.names, c.names);
        EXPECT_EQ(listing.PortNumbers, c.numbers);
        EXPECT_EQ(listing.selectedIndex, c.selected);
    }
}

TEST(PortListing, TheSelectionGivesCurrentPortOrNothing) {
    auto listing = PortListing::fromEntries(entries({"COM1", "COM2", "COM10"}));
    EXPECT_EQ(listing.selectedName(), "COM2");
    EXPECT_EQ(listing.selectedPortNumber(), 2);
    // The list was sorted to COM1, COM10, COM2, so index 1 is port 10. The number follows the
    // index when it is changed later.
    listing.selectedIndex = 1;
    EXPECT_EQ(listing.selectedPortNumber(), 10);

    // With nothing selected the index is -1, and both getters must handle that before looking into
    // the lists.
    const auto empty = PortListing::fromEntries({});
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.selectedPortNumber(), std::nullopt);
    EXPECT_EQ(empty.selectedName(), "");
}

// The shown names are already sorted while the fresh ones are not, so order must not count as a
// difference. Comparing sizes would not be enough: COM4 in place of COM2 leaves three ports but
// needs a refill.
TEST(PortWatch, RefurbishRefillsOnlyWhileClosedAndOnlyWhenTheListDiffers) {
    const std::vector<std::string> shown = {"COM1", "COM10", "COM2"};
    struct Case {
        bool portOpen;
        std::vector<PortList::Entry> fresh;
        PortWatch::Action action;
    };
    const Case cases[] = {
        // The same ports, in whatever order the system gives them.
        {false, entries({"COM2", "COM1", "COM10"}), PortWatch::Action::None},
        {false, entries({"COM1", "COM10", "COM2", "COM3"}), PortWatch::Action::RefillPortList},
        {false, entries({"COM1", "COM2"}), PortWatch::Action::RefillPortList},
        {false, entries({"COM1", "COM10", "COM4"}), PortWatch::Action::RefillPortList},
        {false, {}, PortWatch::Action::RefillPortList},
        // Case counts: the comparison is exact.
        {false, entries({"COM1", "com10", "COM2"}), PortWatch::Action::RefillPortList},
        {true, entries({"COM1", "COM2", "COM3", "COM4"}), PortWatch::Action::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortWatch::refurbish(c.portOpen, shown, c.fresh), c.action);

    // Two empty lists are equal, so a system without ports does not cause a refill on each check.
    EXPECT_EQ(PortWatch::refurbish(false, {}, {}), PortWatch::Action::None);
}

// The selected name is looked up exactly in the fresh list, so "com2" does not stand for "COM2",
// and an empty selection is not found either. A closed port gives no action even when its name has
// gone, as there is nothing to disconnect.
TEST(PortWatch, Brocar1DisconnectsWhenThePortInUseHasGone) {
    struct Case {
        bool portOpen;
        std::string selected;
        std::vector<PortList::Entry> fresh;
        PortWatch::Action action;
    };
    const Case cases[] = {
        {true, "COM2", entries({"COM1", "COM2"}), PortWatch::Action::None},
        // Another port appearing or going does not matter.
        {true, "COM2", entries({"COM2", "COM7"}), PortWatch::Action::None},
        {true, "COM2", entries({"COM1", "COM10"}), PortWatch::Action::Disconnect},
        {true, "COM2", {}, PortWatch::Action::Disconnect},
        {true, "COM2", entries({"com2"}), PortWatch::Action::Disconnect},
        {true, "", entries({"COM1"}), PortWatch::Action::Disconnect},
        {false, "COM2", {}, PortWatch::Action::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortWatch::brocar1(c.portOpen, c.selected, c.fresh), c.action) << c.selected;
}

}  // namespace
}  // namespace ampdesk
