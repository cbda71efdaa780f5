/*
 * Checks the crossover box, where a high-pass and a low-pass filter share one message: a change to
 * either sends both. The fixture stores known filters, opens the section's frame and connects, so
 * each parameterised case starts from high-pass {40, 2} and low-pass {200, 7}. Edits by text, spin
 * button or alignment are then followed from the state to the graph call and the payload. A
 * separate case edits without a port.
 */
#include "editors_core_fixture.h"
#include "field_values.h"

namespace ampdesk::test {
namespace {

struct CrossoverCase {
    Edition edition;
    int section;
    // The message type that an edit marks as pending. The two fields below are the address its
    // frame carries.
    int type;
    int command;
    int frameSection;
};

class CrossoverBox : public ::testing::TestWithParam<CrossoverCase> {
protected:
    CrossoverBox() : core(GetParam().edition) {
        // The filters are set before the frame opens, because opening it fills the fields that the
        // tests read.
        core.state().hpf(GetParam().section) = {40, 2};
        core.state().lpf(GetParam().section) = {200, 7};
        core.core->panels().openEqFrame(GetParam().section);
        core.connect();
    }
    CrossoverFilter& hpf() { return core.state().hpf(GetParam().section); }
    CrossoverFilter& lpf() { return core.state().lpf(GetParam().section); }
    // The one crossover frame sent, both filters in it.
    Bytes sentPayload() {
        const auto sent = core.sendAll();
        EXPECT_EQ(sent.size(), 1u);
        // An early return keeps the index below valid when the count is wrong. ASSERT cannot be
        // used here, as it needs a function that returns void.
        if (sent.size() != 1) return {};
        EXPECT_EQ(sent[0].command, GetParam().command);
        EXPECT_EQ(sent[0].section, GetParam().frameSection);
        return sent[0].payload;
    }
    std::string recomputed(const char* side) const {
        return "crossover " + std::to_string(GetParam().section) + " " + side;
    }

    EditorsCore core;
};

TEST_P(CrossoverBox, FrequenciesAreLimitedAndSnappedToTheTable) {
    EXPECT_EQ(core.text("RzEdit205"), frequencyText(40));
    // 10 lies below the table and ends on its first entry, 19.7.
    core.typeEnter("RzEdit205", "10");
    EXPECT_EQ(core.text("RzEdit205"), "19.7");
    EXPECT_EQ(hpf().FreqIndex, 0);
    EXPECT_TRUE(core.sender().pending(GetParam().type));
    EXPECT_TRUE(core.views.logged(recomputed("HP")));
    // Bytes 0 and 1 are the high-pass frequency index and alignment, bytes 4 and 5 those of the
    // low-pass. The others are zero.
    EXPECT_EQ(sentPayload(), (Bytes{0, 2, 0, 0, 200, 7, 0, 0}));

    // This one is committed by leaving the field instead of by Enter. 30000 is limited to the last
    // entry, 243, which reads 21900.
    core.typeLeave("RzEdit206", "30000");
    EXPECT_EQ(core.text("RzEdit206"), "21900");
    EXPECT_EQ(lpf().FreqIndex, 243);
    EXPECT_TRUE(core.views.logged(recomputed("LP")));
    // The high-pass index is still 0 from the first edit, which shows that the frame is built from
    // the current state of both filters.
    EXPECT_EQ(sentPayload(), (Bytes{0, 2, 0, 0, 243, 7, 0, 0}));

    // 1015 is within the range but not in the table, so it snaps to entry 136, which reads 1000.
    core.typeEnter("RzEdit206", "1015");
    EXPECT_EQ(core.text("RzEdit206"), "1000");
    EXPECT_EQ(lpf().FreqIndex, 136);
}

TEST_P(CrossoverBox, EmptyOrNonNumericTextGetsTheSavedTextBack) {
    for (const char* typed : {"", "."}) {
        core.typeLeave("RzEdit205", typed);
        EXPECT_EQ(core.text("RzEdit205"), frequencyText(40)) << typed;
    }
    EXPECT_EQ(hpf().FreqIndex, 40);
    EXPECT_TRUE(core.sendAll().empty());
}

TEST_P(CrossoverBox, SpinButtonsStepOneEntryAndStopAtTheTableEnds) {
    auto& x = core.core->crossover();
    // The indexes are set directly to the two ends of the table, so each click points outwards and
    // must neither wrap around nor send.
    hpf().FreqIndex = 0;
    x.spinClick(FilterSide::HighPass, SpinDirection::Down);
    lpf().FreqIndex = 243;
    x.spinClick(FilterSide::LowPass, SpinDirection::Up);
    EXPECT_TRUE(core.sendAll().empty());

    x.spinClick(FilterSide::LowPass, SpinDirection::Down);
    EXPECT_EQ(lpf().FreqIndex, 242);
    EXPECT_EQ(core.text("RzEdit206"), "21300");
    EXPECT_EQ(sentPayload(), (Bytes{0, 2, 0, 0, 242, 7, 0, 0}));
}

TEST_P(CrossoverBox, AlignmentChangeSendsBothFiltersLeavingTheOtherAsItWas) {
    // Only the alignment changes, so the frame repeats frequency index 40 and the low-pass pair as
    // they were.
    core.core->crossover().alignmentChange(FilterSide::HighPass, 5);
    EXPECT_EQ(hpf().Alignment, 5);
    EXPECT_EQ(hpf().FreqIndex, 40);
    EXPECT_TRUE(core.views.logged(recomputed("HP")));
    EXPECT_EQ(sentPayload(), (Bytes{40, 5, 0, 0, 200, 7, 0, 0}));
}

// Output 2 in edition B marks type 5; edition A's master section type 36.
INSTANTIATE_TEST_SUITE_P(Sections, CrossoverBox,
                         ::testing::Values(CrossoverCase{Edition::B, 1, 5, 1, 1},
                                           CrossoverCase{Edition::A, kSectionMaster, 36, 4, 0}),
                         [](const auto& info) {
                             return std::string(info.param.edition == Edition::A ? "A" : "B");
                         });

// Without connect, 100 still becomes entry 56 and the graph is told about section 3, the master,
// but type 36 must not be pending.
TEST(CrossoverDisconnected, StateAndGraphChangeButNothingIsQueued) {
    EditorsCore core(Edition::A);
    core.core->panels().openEqFrame(kSectionMaster);
    core.typeEnter("RzEdit205", "100");
    EXPECT_EQ(core.state().hpf(kSectionMaster).FreqIndex, 56);
    EXPECT_TRUE(core.views.logged("crossover 3 HP"));
    EXPECT_FALSE(core.sender().pending(36));
}

}  // namespace
}  // namespace ampdesk::test
