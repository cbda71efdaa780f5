/*
 * Checks the search for connected amplifiers from the order of its probes to the text of its
 * result. IdSearchPlan turns a list of port numbers into probes with their progress values,
 * SearchHitTable records answers by port and probed ID, and SearchResult turns the table into
 * lines for display. The table is the link between the halves, so a search has to clear its part
 * of it before probing. Quick and full searches share this path but differ in ID range, pause,
 * result limits and wording.
 */
#include <gtest/gtest.h>

#include "id_search_plan.h"
#include "search_result.h"

namespace ampdesk {
namespace {

// Keeps the order in which the plan visits the ports, which is what the callers compare.
std::vector<int> portsOf(const IdSearchPlan& plan) {
    std::vector<int> out;
    for (const auto& p : plan.ports()) out.push_back(p.portNumber);
    return out;
}

// k counts visits from 1, while listIndex is the place in the given list from 0. For three ports,
// the first visit has k 1 and index 2, and the last has k 3 and index 0.
TEST(IdSearchPlan, PortsGoFromTheLastEntryToTheFirst) {
    // COM1, COM10, COM2 as listed: COM2 first.
    const IdSearchPlan plan(SearchKind::Full, {1, 10, 2});
    EXPECT_EQ(portsOf(plan), (std::vector<int>{2, 10, 1}));
    const auto ports = plan.ports();
    EXPECT_EQ(ports[0].k, 1);
    EXPECT_EQ(ports[0].listIndex, 2);
    EXPECT_EQ(ports[2].k, 3);
    EXPECT_EQ(ports[2].listIndex, 0);

    EXPECT_EQ(portsOf(IdSearchPlan(SearchKind::Quick, {1, 2})), (std::vector<int>{2, 1}));
    EXPECT_TRUE(IdSearchPlan(SearchKind::Quick, {}).probes().empty());
}

// Read from the end, the list is 3, -1, 256, 255, 0. The second and third are dropped, yet they
// use up k 2 and 3, so 255 gets k 4. Port 0 is kept.
TEST(IdSearchPlan, PortsOutsideTheHitTableAreSkippedButKeepTheirPlaceInTheBar) {
    const IdSearchPlan plan(SearchKind::Quick, {0, 255, 256, -1, 3});
    const auto ports = plan.ports();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].portNumber, 3);
    EXPECT_EQ(ports[0].k, 1);
    EXPECT_EQ(ports[1].portNumber, 255);
    EXPECT_EQ(ports[1].k, 4);
    EXPECT_EQ(ports[2].portNumber, 0);
    EXPECT_EQ(ports[2].k, 5);
    // The bar still counts all five entries.
    EXPECT_EQ(plan.probes().back().progress, 100);
    // Probe 10 is the first one of port 255, as port 3 took probes 0 to 9. The bar jumps from 20
    // to 100 * 31 / 50 = 62 there, because the two skipped ports count as done.
    EXPECT_EQ(plan.probes()[10].progress, 100 * (3 * 10 + 1) / 50);
}

// Two ports give 20 quick or 512 full probes. Every ID of port 7 comes before the first of port 4,
// because the last entry goes first. The quick result limit is 11, one more than the 10 IDs it
// probes.
TEST(IdSearchPlan, QuickAndFullDifferInIdsPaceAndScope) {
    struct Case {
        SearchKind kind;
        int ids;
        int pauseMs;
        int resultLimit;
    };
    const Case cases[] = {{SearchKind::Quick, 10, 500, 11}, {SearchKind::Full, 256, 100, 256}};
    for (const auto& c : cases) {
        const IdSearchPlan plan(c.kind, {4, 7});
        EXPECT_EQ(plan.idsPerPort(), c.ids);
        EXPECT_EQ(plan.pauseBeforeProbeMs(), c.pauseMs);
        EXPECT_EQ(plan.resultPortLimit(), c.resultLimit);
        EXPECT_EQ(plan.resultIdLimit(), c.resultLimit);

        const auto probes = plan.probes();
        ASSERT_EQ(probes.size(), static_cast<std::size_t>(2 * c.ids));
        for (int n = 0; n < 2 * c.ids; ++n) {
            const auto& p = probes[static_cast<std::size_t>(n)];
            EXPECT_EQ(p.portNumber, n < c.ids ? 7 : 4);
            EXPECT_EQ(p.id, n % c.ids);
        }
    }
}

// k counts ports from 1 and j counts IDs from 0, so the probes sent are (k - 1) * ids + j + 1. For
// a full search of three ports at k 2 and j 84 that is 341 of 768, or 44.4, cut to 44. An empty
// port list has to give 0 and not divide by zero.
TEST(IdSearchPlan, ProgressIsTruncatedPercentOfProbesSent) {
    struct Case {
        SearchKind kind;
        int count;
        int k;
        int j;
        int percent;
    };
    const Case cases[] = {
        {SearchKind::Quick, 1, 1, 0, 10},   {SearchKind::Quick, 1, 1, 9, 100},
        {SearchKind::Quick, 3, 1, 0, 3},    {SearchKind::Quick, 3, 2, 0, 36},
        {SearchKind::Quick, 3, 3, 9, 100},  {SearchKind::Full, 1, 1, 0, 0},
        {SearchKind::Full, 1, 1, 2, 1},     {SearchKind::Full, 1, 1, 127, 50},
        {SearchKind::Full, 1, 1, 255, 100}, {SearchKind::Full, 2, 2, 0, 50},
        {SearchKind::Full, 3, 2, 84, 44},   {SearchKind::Full, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Every entry is port 1, as progress depends on the number of entries and not on their
        // values; repeats count separately.
        const IdSearchPlan plan(c.kind, std::vector<int>(static_cast<std::size_t>(c.count), 1));
        EXPECT_EQ(plan.progress(c.k, c.j), c.percent) << c.count << " " << c.k << " " << c.j;
    }
}

// The probed ID goes out as the wire address, without the offset of one used for shown IDs. The
// check byte is the XOR of address and fixed bytes, where 0xA2 ^ 0x2B gives 0x89. Address 255 is
// encoded like any other.
TEST(IdSearchPlan, ProbeFrameIsTheStatusRequestToTheProbedId) {
    EXPECT_EQ(IdSearchPlan::probeFrame(4).bytes(),
              (std::vector<std::uint8_t>{0xA5, 0xA5, 0xA5, 0x04, 0xA2, 0x00, 0x2B, 0x00, 0x00, 0x00,
                                         0x04 ^ 0x89, 0xAA}));
    EXPECT_EQ(IdSearchPlan::probeFrame(255).bytes()[3], 0xFF);
}

// The quick search clears ports 0 to 9 with IDs 0 to 9. The hits at (10, 0) and (0, 10) lie just
// past each edge and must survive, so results of an earlier full search remain there. The plans
// have no ports, which shows that clearing goes by search kind alone.
TEST(IdSearchPlan, QuickClearsOnlyTheCornerItProbes) {
    SearchHitTable hits;
    for (auto [p, i] : {std::pair{0, 0}, {9, 9}, {10, 0}, {0, 10}, {200, 200}}) hits.set(p, i);
    IdSearchPlan(SearchKind::Quick, {}).clearHits(hits);
    EXPECT_FALSE(hits.get(0, 0));
    EXPECT_FALSE(hits.get(9, 9));
    EXPECT_TRUE(hits.get(10, 0));
    EXPECT_TRUE(hits.get(0, 10));
    EXPECT_TRUE(hits.get(200, 200));
    IdSearchPlan(SearchKind::Full, {}).clearHits(hits);
    EXPECT_FALSE(hits.get(10, 0));
    EXPECT_FALSE(hits.get(200, 200));
}

// markAnswer is stricter than set: it ignores port 0, which set accepts, as well as numbers
// outside the table.
TEST(SearchHitTable, AnswersCountOnlyForRealPortsAndProbes) {
    SearchHitTable hits;
    hits.markAnswer(3, 4);
    EXPECT_TRUE(hits.get(3, 4));

    struct Case {
        int port, probe;
    } bad[] = {{-1, 4}, {0, 4}, {256, 4}, {100000, 4}, {3, -1}, {3, 256}};
    for (const auto& c : bad) {
        // Clearing first removes the valid hit from above and makes any hit found below belong to
        // the present case.
        hits.clear();
        hits.markAnswer(c.port, c.probe);
        // The whole table is scanned because a bad index could land in another cell. In a flat
        // table 256 wide, (3, 256) would be the same cell as (4, 0).
        for (int p = 0; p < 256; ++p)
            for (int id = 0; id < 256; ++id)
                ASSERT_FALSE(hits.get(p, id)) << c.port << "/" << c.probe;
    }
}

// Uses set instead of markAnswer, so that tests can also place hits on port 0.
SearchHitTable hitsAt(std::initializer_list<std::pair<int, int>> at) {
    SearchHitTable hits;
    for (auto [p, i] : at) hits.set(p, i);
    return hits;
}

TEST(SearchResult, OneAmplifierIsOneEntryWithItsShownId) {
    const auto r = SearchResult::fromHits(hitsAt({{3, 4}}), SearchKind::Full, Edition::A);
    EXPECT_EQ(r.label, "搜索结果：");
    EXPECT_TRUE(r.memoVisible);
    EXPECT_EQ(r.lines, std::vector<std::string>{"COM3--设备ID5 , "});
}

// The first line closes after four entries and later ones after five, so ten hits give 4, 5 and 1.
// Exactly 4, 9 or 14 hits must not leave an empty line at the end.
TEST(SearchResult, FourHitsOnTheFirstLineThenFivePerLine) {
    struct Case {
        int hits;
        std::vector<std::size_t> perLine;
    };
    const Case cases[] = {
        {1, {1}}, {4, {4}}, {5, {4, 1}}, {6, {4, 2}}, {9, {4, 5}}, {10, {4, 5, 1}}, {14, {4, 5, 5}},
    };
    // Counts entries by their separator, which also follows the last entry of a line.
    auto entriesIn = [](const std::string& line) {
        std::size_t n = 0;
        for (auto at = line.find(" , "); at != std::string::npos; at = line.find(" , ", at + 1))
            ++n;
        return n;
    };
    for (const auto& c : cases) {
        SearchHitTable hits;
        for (int n = 0; n < c.hits; ++n) hits.set(0, n);
        const auto r = SearchResult::fromHits(hits, SearchKind::Full, Edition::A);
        ASSERT_EQ(r.lines.size(), c.perLine.size()) << c.hits;
        for (std::size_t line = 0; line < c.perLine.size(); ++line)
            EXPECT_EQ(entriesIn(r.lines[line]), c.perLine[line]) << c.hits << " " << line;
    }
}

// The order is numeric by port, then by ID, whatever order the hits were set in. COM12 therefore
// comes after COM7, where a text sort would put it first. IDs are shown one higher than probed, so
// 254 reads 255.
TEST(SearchResult, SixHitsWalkPortsThenIds) {
    const auto r = SearchResult::fromHits(
        hitsAt({{7, 0}, {3, 9}, {3, 1}, {12, 254}, {3, 0}, {5, 2}}), SearchKind::Full, Edition::A);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "COM3--设备ID1 , COM3--设备ID2 , COM3--设备ID10 , COM5--设备ID3 , ",
                           "COM7--设备ID1 , COM12--设备ID255 , "}));
}

// The strings are compared exactly, including blanks, the full-width or ASCII colon and the final
// full stop, because those are all that tells some of the variants apart.
TEST(SearchResult, EditionsAndSearchKindsWordTheResultDifferently) {
    struct Case {
        SearchKind kind;
        Edition edition;
        const char* found;
        const char* entry;
        const char* nothing;
    };
    const Case cases[] = {
        {SearchKind::Full, Edition::A, "搜索结果：", "COM3--设备ID5 , ", "搜索结果：无"},
        {SearchKind::Quick, Edition::A, "搜索结果:", "COM3--设备ID5 , ", "搜索结果：无"},
        {SearchKind::Full, Edition::B, "搜索结果 ：", "COM3--设备ID   5 , ", "请检查USB与连接线"},
        {SearchKind::Quick, Edition::B, "搜索结果 ：", "COM3--设备 ID  5 , ", "请检查USB与连接线."},
    };
    for (const auto& c : cases) {
        const auto found = SearchResult::fromHits(hitsAt({{3, 4}}), c.kind, c.edition);
        EXPECT_EQ(found.label, c.found);
        EXPECT_EQ(found.lines, std::vector<std::string>{c.entry});

        const auto nothing = SearchResult::fromHits(SearchHitTable{}, c.kind, c.edition);
        EXPECT_EQ(nothing.label, c.nothing);
        EXPECT_FALSE(nothing.memoVisible);
        EXPECT_TRUE(nothing.lines.empty());
    }
}

// The quick limit of 11 lets ports and IDs 0 to 10 through. (10, 10) is the last cell inside; the
// others each exceed the limit in one direction. Hits outside it count as nothing found, even for
// the label.
TEST(SearchResult, QuickSearchListsOnlyPortsAndIdsUpToTen) {
    const auto hits = hitsAt({{12, 0}, {10, 10}, {0, 11}, {11, 3}});
    const auto quick = SearchResult::fromHits(hits, SearchKind::Quick, Edition::A);
    EXPECT_EQ(quick.lines, std::vector<std::string>{"COM10--设备ID11 , "});
    EXPECT_EQ(SearchResult::fromHits(hitsAt({{12, 0}}), SearchKind::Quick, Edition::A).label,
              "搜索结果：无");
    EXPECT_EQ(SearchResult::fromHits(hits, SearchKind::Full, Edition::A).lines,
              std::vector<std::string>{
                  "COM0--设备ID12 , COM10--设备ID11 , COM11--设备ID4 , COM12--设备ID1 , "});
}

}  // namespace
}  // namespace ampdesk
