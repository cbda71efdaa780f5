/*
 * Drives the census and the ID list parser against virtual amplifiers on a virtual clock, so waits
 * and late answers are exact and cost no real time. A census test puts amplifiers on a LineRig,
 * sets line faults or a stop if it needs them, runs the census through the rig's client and
 * reduces the entries to Seen triples or plain IDs for comparison. The order of requests is read
 * back from the bytes written to the fake port. The parser test needs no line at all.
 */
#include "census.h"

#include <gtest/gtest.h>

#include "amplifier_access.h"
#include "line_rig.h"

namespace ampdesk {
namespace {

using Verdict = CensusEntry::Verdict;

// Both ends are included, so ids(1, 10) gives ten IDs; with from above to the list is empty.
std::vector<int> ids(int from, int to) {
    std::vector<int> out;
    for (int id = from; id <= to; ++id) out.push_back(id);
    return out;
}

// The part of an entry the tests compare as a whole. The defaulted operator== lets EXPECT_EQ check
// a vector of them, order and count included; the status is left out and checked by itself.
struct Seen {
    int id;
    Verdict verdict;
    bool late;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const CensusResult& r) {
    std::vector<Seen> out;
    for (const auto& e : r.entries) out.push_back({e.shownId, e.verdict, e.late});
    return out;
}

TEST(Census, FindsWhoAnswersAndFlagsASharedId) {
    LineRig t;
    t.add(2).setAttenuation(6);
    t.add(7);
    // With two amplifiers on ID 7 the census must give one entry marked PossibleDuplicate, not two
    // entries.
    t.add(7);
    t.add(12);  // not asked
    const auto r = runCensus(t.client, ids(1, 10));
    EXPECT_EQ(seen(r), (std::vector<Seen>{{2, Verdict::Answered, false},
                                          {7, Verdict::PossibleDuplicate, false}}));
    // Counts the IDs tried, not those that answered: ten asked here, two entries.
    EXPECT_EQ(r.asked, 10);
    EXPECT_FALSE(r.linkLost);
    EXPECT_EQ(r.entries[0].status.attenuationText(), "6 dB");
    EXPECT_EQ(
        r.entries[0].status.temperatureText(),
        StatusAnswer::fromPayload(t.line.amplifier(0).statusAnswer().Payload).temperatureText());
}

TEST(Census, AnAnswerTooLateForItsRequestIsCreditedToItsSender) {
    LineRig t;
    t.line.faults().lateMs = 90;  // longer than the census waits for an answer
    t.add(3);
    t.add(4);
    t.add(9);
    const auto r = runCensus(t.client, ids(1, 9));
    // ID 9 ends the list, so no higher ID's request is there to catch its late answer; it must be
    // credited all the same.
    EXPECT_EQ(seen(r), (std::vector<Seen>{{3, Verdict::Answered, true},
                                          {4, Verdict::Answered, true},
                                          {9, Verdict::Answered, true}}));
}

TEST(Census, EndsWhenTheLineIsLostOrTheUserStops) {
    {
        LineRig t;
        t.add(1);
        // 300 ms of virtual time is enough for some IDs but far from 255, so the port goes in the
        // middle of the census. What was found before that is kept.
        t.clock.callAfter(300, [&] { t.port.vanish(); });
        const auto r = runCensus(t.client, ids(1, 255));
        EXPECT_TRUE(r.linkLost);
        EXPECT_GT(r.asked, 1);
        EXPECT_LT(r.asked, 255);
        EXPECT_EQ(seen(r), (std::vector<Seen>{{1, Verdict::Answered, false}}));
    }
    {
        LineRig t;
        volatile std::sig_atomic_t stop = false;
        CensusOptions options;
        options.stop = &stop;
        options.progress = [&](int asked, int all) {
            EXPECT_EQ(all, 20);
            // Raised from inside the progress call for the fifth ID, the flag must keep the sixth
            // from being asked, so asked stays at 5.
            if (asked == 5) stop = true;
        };
        const auto r = runCensus(t.client, ids(1, 20), options);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.asked, 5);
    }
}

// The IDs the census asked, in order.
std::vector<int> askedIds(const LineRig& t) {
    std::vector<int> out;
    // A write is matched by its whole bytes against the status request of IDs 1 to 255. Any other
    // write is passed over, and an ID asked again appears again.
    for (const auto& bytes : t.port.writes())
        for (int id = 1; id <= 255; ++id)
            if (bytes == LineRig::statusOf(id).bytes()) out.push_back(id);
    return out;
}

TEST(Census, TheSilentIdsAreAskedAgainAfterTheOthersAndTheLateOnesAreNot) {
    LineRig t;
    t.line.faults().lateMs = 90;  // credited while the next ID is asked
    t.add(3);
    t.add(4);
    CensusOptions options;
    options.retries = 2;
    const auto r = runCensus(t.client, ids(1, 5), options);
    EXPECT_EQ(seen(r),
              (std::vector<Seen>{{3, Verdict::Answered, true}, {4, Verdict::Answered, true}}));
    // One pass over all five IDs, then two retries of 1, 2 and 5. IDs 3 and 4 drop out because
    // their late answers came in during the first pass.
    EXPECT_EQ(askedIds(t), (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 5, 1, 2, 5}));
    // Eleven requests go out, but asked counts different IDs, so retries do not raise it.
    EXPECT_EQ(r.asked, 5);
}

// The census behind a backup of a whole line, against what the previous
// backup of that line held. An amplifier that is busy (storing a block, say)
// hears nothing of its first requests.
TEST(BackupCensus, FindsABusyAmplifierAndNamesWhatThePreviousBackupHeldAndItDidNot) {
    struct Case {
        const char* what;
        std::vector<int> onLine;
        int busyAsks;  // of ID 5, when on the line
        std::vector<int> previous;
        std::vector<int> found;
        std::vector<int> missing;
    };
    // The first try and its retries: the number of requests an amplifier may miss before a read
    // gives up on it.
    const int reads = AmplifierAccess::kReadRetries + 1;
    const Case cases[] = {
        {"5 busy for one request", {3, 5}, 1, {3, 5}, {3, 5}, {}},
        {"5 busy for all but a read's last try", {3, 5}, reads - 1, {3, 5}, {3, 5}, {}},
        {"5 silent for as many tries as a read makes", {3, 5}, reads, {3, 5}, {3}, {5}},
        {"5 gone from the line", {3}, 0, {3, 5}, {3}, {5}},
        {"two gone", {4}, 0, {3, 4, 5}, {4}, {3, 5}},
        {"a new one beside the ones before", {3, 5, 200}, 0, {3, 5}, {3, 5, 200}, {}},
        {"no previous backup", {3}, 0, {}, {3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineRig t;
        for (int id : c.onLine) t.add(id);
        int unheard = c.busyAsks;
        // Status requests to ID 5 are swallowed until unheard reaches 0; all other writes go on to
        // the line. With busyAsks at reads - 1 the last try is heard, with reads none is.
        t.port.setWriteObserver([&](const std::vector<std::uint8_t>& bytes) {
            if (unheard > 0 && bytes == LineRig::statusOf(5).bytes()) {
                --unheard;
                return;
            }
            t.line.receive(bytes);
        });
        const auto r = runBackupCensus(t.client, c.previous);
        std::vector<int> found;
        for (const auto& e : r.census.entries) {
            EXPECT_EQ(e.verdict, Verdict::Answered) << e.shownId;
            found.push_back(e.shownId);
        }
        EXPECT_EQ(found, c.found);
        // Missing is what the previous backup held and this census did not find: {3, 4, 5} with
        // only 4 on the line gives {3, 5}. A new ID such as 200 is found but never missing.
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(r.census.asked, 255);
        EXPECT_FALSE(r.census.linkLost || r.census.stopped);
    }
}

TEST(IdList, ReadsIdsAndRangesAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::vector<int> ids;  // empty: refused
    };
    const Case cases[] = {
        {"5", {5}},
        {"1-3,40", {1, 2, 3, 40}},
        {"3,1-2,3", {1, 2, 3}},
        {"255", {255}},
        {"", {}},
        {"0", {}},
        {"256", {}},
        {"5-3", {}},
        {"a", {}},
        {"1-", {}},
        {"1,,2", {}},
        {"-3", {}},
        {" 4", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        // An accepted list comes back sorted and without repeats, so "3,1-2,3" gives 1, 2, 3. A
        // refused one must give no list and a reason in why.
        const auto parsed = parseIdList(c.text, &why);
        if (c.ids.empty()) {
            EXPECT_FALSE(parsed);
            EXPECT_FALSE(why.empty());
        } else {
            ASSERT_TRUE(parsed) << why;
            EXPECT_EQ(*parsed, c.ids);
        }
    }
    EXPECT_EQ(parseIdList("1-255")->size(), 255u);
}

}  // namespace
}  // namespace ampdesk
