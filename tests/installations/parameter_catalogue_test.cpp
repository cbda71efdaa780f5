/*
 * Checks the parameter catalogue as a table: how its names are formed and grouped, which names can
 * be looked up, and the unit and range texts a listing prints. The first two tests walk every
 * entry, so a new parameter is covered as soon as it is added. The other two look up chosen names
 * through findParameter.
 */
#include "parameter_catalogue.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace ampdesk {
namespace {

TEST(ParameterCatalogue, NamesAreUniqueDottedAndBeginWithTheirSection) {
    // Lower-case parts joined by at least one dot, each beginning with a letter: "master.eq3.freq"
    // matches, a bare "master" does not.
    const std::regex dotted("[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+");
    std::set<std::string> names;
    const DeviceState defaults;
    for (const Parameter& p : parameterCatalogue()) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(names.insert(p.name).second) << "twice";
        EXPECT_TRUE(std::regex_match(p.name, dotted));
        // The extra character takes in the dot, so a name in section "out1" must begin with
        // "out1." and not merely with those letters.
        EXPECT_EQ(p.name.substr(0, p.section.size() + 1), std::string(p.section) + ".");
        EXPECT_NE(std::find(catalogueSections().begin(), catalogueSections().end(), p.section),
                  catalogueSections().end());
        EXPECT_FALSE(p.range.empty());
        // Must stop here if read is empty, since the next check calls it.
        ASSERT_TRUE(p.read);
        EXPECT_FALSE(p.read(defaults).empty());
        // Compares addresses: the lookup must give the catalogue's own entry, which also fails if
        // an earlier entry has the same name.
        EXPECT_EQ(findParameter(p.name), &p);
    }
}

TEST(ParameterCatalogue, SectionsComeInShowingOrder) {
    std::vector<std::string_view> seen;
    // Adds a section when it differs from the one before. A section split in two by another would
    // therefore be listed twice and fail the comparison.
    for (const Parameter& p : parameterCatalogue())
        if (seen.empty() || seen.back() != p.section) seen.push_back(p.section);
    EXPECT_EQ(seen, (std::vector<std::string_view>{"master", "out1", "out2", "out3"}));
}

TEST(ParameterCatalogue, FindsTheCommandLineNamesAndOnlyWhatTheBlockHolds) {
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"master.volume", true},
        {"out1.mute", true},
        {"out2.gain", true},
        {"master.eq3.freq", true},
        {"master.eq3.q", true},
        {"out1.hp.freq", true},
        {"out3.eq6.other_gain", true},
        {"master.lp.align", true},
        {"out2.limiter.release", true},
        {"master.bridge", true},
        {"master.limiter.threshold", false},  // the master has no limiter
        {"master.mute", false},
        {"master.gain", false},
        {"out1.volume", false},
        {"out4.gain", false},
        {"master.eq7.freq", false},
        {"master.eq0.freq", false},
        {"MASTER.VOLUME", false},
        {"master", false},
        {"", false},
    };
    // The lookup is exact: upper case, a section alone and an empty name find nothing.
    for (const Case& c : cases) EXPECT_EQ(findParameter(c.name) != nullptr, c.exists) << c.name;
}

TEST(ParameterCatalogue, RangesAndUnitsForTheListing) {
    struct Case {
        const char* name;
        const char* unit;
        const char* range;
    };
    const Case cases[] = {
        {"master.volume", "dB", "-60.0 .. 0.0 step 0.2, 静音"},
        {"out1.gain", "dB", "-20.0 .. 5.0 step 0.1"},
        {"out3.gain", "dB", "-20.0 .. 0.0 step 0.1"},  // output 3 never goes above 0 dB
        {"out2.delay", "ms", "0.000 .. 8.652 step 0.021"},
        {"master.eq1.freq", "Hz", "19.7 .. 21900"},
        {"out1.eq2.q", "", "0.2 .. 36"},
        {"out1.eq2.gain", "dB", "-24 .. 12"},
        {"master.eq6.type", "", "PEQ, LS, HS"},
        {"out1.hp.align", "",
         "12db-Bworth, 12db-LR, 12db-Bessel, 18db-Bworth, 18db-LR, 18db-Bessel, 24db-Bworth, "
         "24db-LR, 24db-Bessel"},
        {"out1.limiter.threshold", "dBu", "-19dBu .. 0dBu"},
        {"out1.limiter.attack", "ms", "0.5 ms, 1 ms, 2 ms, 5 ms, 10 ms, 20 ms, 50 ms"},
        {"out1.limiter.release", "ms", "90ms, 200ms, 500ms, 700ms, 1200ms, 2000ms, 5000ms"},
        {"out1.mute", "", "on, off"},
        {"out1.polarity", "", "+, -"},
        {"master.polarity", "", "+, -"},
    };
    for (const Case& c : cases) {
        const Parameter* p = findParameter(c.name);
        // Ends the test on a missing name, as the checks below go through the pointer.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->unit, c.unit) << c.name;
        EXPECT_EQ(p->range, c.range) << c.name;
    }
}

}  // namespace
}  // namespace ampdesk
