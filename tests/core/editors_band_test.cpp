/*
 * Drives the six-row band editor through typed text, spin buttons, graph drags, the reset button
 * and the bypass box, and checks the stored band, the shown text, the graph calls and the frames
 * that leave the fake port. The parameterised cases run twice, for output 1 of edition B and the
 * master section of edition A, with BandSection supplying the message types and frame addresses.
 * An edit marks a message as pending, and sendAll then runs the clock and returns the frames, so a
 * pending check has to come before it. Cases that skip connect cover editing without a port.
 */
#include "editors_core_fixture.h"
#include "eq_scales.h"
#include "number_text.h"

namespace ampdesk::test {
namespace {

// Which section each edition's band table works on, and where its bands go.
struct BandSection {
    Edition edition;
    int section;
    int firstType;     // MessageType of band 1
    int firstCommand;  // frame address of band 1
    int firstSection;
    int commandStep;  // the next band's address: command + step, section + (1 - step)
};

// The command stays 0 and the section counts up: band 1 is at section 3 and band 6 at section 8.
// The message types run from 10 to 15.
const BandSection kOutput1{Edition::B, 0, 10, 0, 3, 0};
// The command counts up and the section stays 0: band 1 is at command 5 and band 6 at command 10.
// The message types run from 30 to 35.
const BandSection kMaster{Edition::A, kSectionMaster, 30, 5, 0, 1};

class BandTable : public ::testing::TestWithParam<BandSection> {
protected:
    // The band calls in the tests mostly give just a row, so the frame must be open on the right
    // section first. The port is still closed here; a case that expects frames calls connect
    // itself.
    BandTable() : core(GetParam().edition) { core.core->panels().openEqFrame(GetParam().section); }
    // The sections' bands lie one after another, six to a section. Row 1 is flat band 1 in section
    // 0 and flat band 19 in the master section, which is section 3.
    int flat(int row) const { return GetParam().section * 6 + row; }
    EqBand& band(int row) { return core.state().band(flat(row)); }
    int typeOf(int row) const { return GetParam().firstType + row; }
    // One part of the address moves with the row and the other stands still, as commandStep is 1
    // or 0. Row 2 is command 7, section 0 for the master, and command 0, section 5 for output 1.
    bool addressedTo(const SentFrame& f, int row) const {
        const auto& p = GetParam();
        return f.command == p.firstCommand + p.commandStep * row &&
               f.section == p.firstSection + (1 - p.commandStep) * row;
    }

    EditorsCore core;
};

TEST_P(BandTable, FrequencyEnterSnapsShowsTableValueAndLeavingAddsNothing) {
    core.connect();
    // 50 is not a table value, so the edit lands on entry 32, which reads 49.6.
    core.typeEnter("RzEdit95", "50");
    EXPECT_EQ(band(1).FreqIndex, 32);
    EXPECT_EQ(core.text("RzEdit95"), "49.6");
    // The saved text must be the snapped one and not the typed 50, or it would no longer match
    // what the field shows when focus leaves.
    EXPECT_EQ(core.editing().SavedEditText, "49.6");
    EXPECT_TRUE(core.sender().pending(typeOf(1)));
    EXPECT_TRUE(core.views.logged("band " + std::to_string(flat(1))));

    // After this, anything recorded can only come from the exit itself.
    core.views.clear();
    core.leave("RzEdit95");
    EXPECT_TRUE(core.views.calls.empty());
    const auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(addressedTo(sent[0], 1));
    // The bytes are frequency index, type, peaking gain, a zero, shelf gain, a zero, Q index and a
    // zero. 0x78 is 120, the flat gain index, and 4 is the untouched Q.
    EXPECT_EQ(sent[0].payload, (Bytes{32, 0, 0x78, 0, 0x78, 0, 4, 0}));
}

TEST_P(BandTable, TextThatIsNoNumberComesBackAndSendsNothing) {
    core.connect();
    const std::string before = core.text("RzEdit102");
    // The same field takes the three texts in turn, so a restore must also leave the saved text
    // fit for the next one. Enter and the exit after it are both tried.
    for (const char* typed : {".", "", "-"}) {
        core.typeEnter("RzEdit102", typed);
        EXPECT_EQ(core.text("RzEdit102"), before) << typed;
        core.leave("RzEdit102");
    }
    EXPECT_EQ(band(1).QIndex, kQIndexDefault);
    EXPECT_TRUE(core.sendAll().empty());
}

TEST_P(BandTable, PeakGainKeepsTheShelfGainForWhenTheTypeSwitches) {
    core.typeEnter("RzEdit107", "-5");
    // A gain index counts steps of 0.2 around 120, so -5 becomes 120 - 25 = 95.
    EXPECT_EQ(band(1).PeakGain, 95);
    EXPECT_EQ(band(1).ShelfGain, kEqGainIndexFlat);
    EXPECT_EQ(core.text("RzEdit107"), "-5");

    core.views.clear();
    // The row now reads ShelfGain, which is still flat, and so shows 0 while PeakGain stays 95.
    // Switching back below brings the -5 out again.
    core.core->bands().typeChange(1, 1);  // LS
    EXPECT_EQ(band(1).BandType, 1);
    EXPECT_EQ(core.text("RzEdit107"), "0");
    // The graph places the handle on the gain the new type uses.
    EXPECT_EQ(core.views.texts(), std::vector<std::string>{"band " + std::to_string(flat(1))});

    core.core->bands().typeChange(1, 0);
    EXPECT_EQ(core.text("RzEdit107"), "-5");
}

TEST_P(BandTable, SpinButtonsStopAtTheirBounds) {
    core.connect();
    struct Case {
        FieldColumn column;
        int start;
        SpinDirection direction;
        int expected;  // the start value: nothing happened
        const char* field;
        // Null marks a click that must do nothing: no message pending and the field text left
        // alone.
        const char* text;
    };
    const Case cases[] = {
        {FieldColumn::BandGain, 180, SpinDirection::Up, 180, "RzEdit109", nullptr},
        {FieldColumn::BandGain, 179, SpinDirection::Up, 180, "RzEdit109", "12"},
        {FieldColumn::BandGain, 0, SpinDirection::Down, 0, "RzEdit109", nullptr},
        {FieldColumn::BandFrequency, 243, SpinDirection::Up, 243, "RzEdit97", nullptr},
        {FieldColumn::BandFrequency, 0, SpinDirection::Down, 0, "RzEdit97", nullptr},
        {FieldColumn::BandFrequency, 0, SpinDirection::Up, 1, "RzEdit97", "20.3"},
        {FieldColumn::BandQ, 179, SpinDirection::Up, 179, "RzEdit104", nullptr},
        {FieldColumn::BandQ, 0, SpinDirection::Down, 0, "RzEdit104", nullptr},
    };
    for (const Case& c : cases) {
        EqBand& b = band(3);
        // A reference into the state, so the start value is set without going through the editor,
        // and the same name reads the result after the click.
        int& value = c.column == FieldColumn::BandGain        ? b.PeakGain
                     : c.column == FieldColumn::BandFrequency ? b.FreqIndex
                                                              : b.QIndex;
        value = c.start;
        // No number formats to this word, so it shows whether the click wrote the field at all,
        // even where the value stays the same.
        core.fields.texts[c.field] = "before";
        // A message left pending by the previous case would otherwise make a stopped click look
        // like an edit.
        core.core->engine().ClearQueue();
        core.core->bands().spinClick(c.column, 3, c.direction);
        EXPECT_EQ(value, c.expected) << c.field << " " << c.start;
        EXPECT_EQ(core.sender().pending(typeOf(3)), c.text != nullptr) << c.field << " " << c.start;
        EXPECT_EQ(core.text(c.field), c.text ? c.text : "before") << c.field << " " << c.start;
    }
}

TEST_P(BandTable, ResetSendsSixFlatBandsWithTheProgressBoxUp) {
    core.connect();
    // Both gains and the frequency differ from row to row and the types cycle through 0, 1 and 2,
    // so flattening the wrong gain or swapping rows would show in the payloads.
    for (int r = 0; r < 6; ++r) {
        band(r).BandType = r % 3;
        band(r).PeakGain = 60 + r;
        band(r).ShelfGain = 150 + r;
        band(r).FreqIndex = 20 * r;
    }
    core.core->bands().RzButton97Click();
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(core.text(findNumberField(FieldColumn::BandGain, r)->name.data()), "0");
    // Edition A locks the band table as well while the reset is being sent.
    const std::string groups = GetParam().edition == Edition::A
                                   ? "EqFrame,Strip,ConnectionBar,FileBox,BandTable"
                                   : "EqFrame,Strip,ConnectionBar,FileBox";
    EXPECT_TRUE(core.protocol.has("showProgress bandReset"));
    EXPECT_TRUE(core.protocol.has("disable " + groups));

    const auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 6u);
    for (int r = 0; r < 6; ++r) {
        EXPECT_TRUE(addressedTo(sent[r], r)) << r;
        // Only the gain that the type uses goes flat. Row 0 is type 0 and sends peak 120 with
        // shelf 150; row 1 is type 1 and sends peak 61 with shelf 120.
        const Bytes peak =
            r % 3 == 0 ? Bytes{0x78, 0} : Bytes{static_cast<std::uint8_t>(60 + r), 0};
        const Bytes shelf =
            r % 3 == 0 ? Bytes{static_cast<std::uint8_t>(150 + r), 0} : Bytes{0x78, 0};
        EXPECT_EQ(sent[r].payload,
                  (Bytes{static_cast<std::uint8_t>(20 * r), static_cast<std::uint8_t>(r % 3),
                         peak[0], 0, shelf[0], 0, 4, 0}))
            << r;
    }
    // Each message adds 16, so the count ends at 96 and the box closes there without reaching 100.
    EXPECT_EQ(core.protocol.named("progress "),
              (std::vector<std::string>{"progress 16", "progress 32", "progress 48", "progress 64",
                                        "progress 80", "progress 96"}));
    EXPECT_TRUE(core.protocol.has("hideProgress"));
    EXPECT_TRUE(core.protocol.has("enable " + groups));
}

TEST_P(BandTable, BandResetProgressCountsSixMessagesThenCloses) {
    core.connect();
    core.core->bands().RzButton97Click();
    // Drops the lines written when the box opened, so that the rest can be compared as one
    // complete list, order included.
    core.protocol.clear();
    const auto sent = core.sendAll();
    std::vector<std::string> expected = {"progress 16", "progress 32", "progress 48", "progress 64",
                                         "progress 80", "progress 96", "hideProgress"};
    expected.push_back(GetParam().edition == Edition::A
                           ? "enable EqFrame,Strip,ConnectionBar,FileBox,BandTable"
                           : "enable EqFrame,Strip,ConnectionBar,FileBox");
    EXPECT_EQ(core.protocol.texts(), expected);
    EXPECT_FALSE(core.core->bands().resetProgress());
    EXPECT_EQ(sent.size(), 6u);
    // Later messages no longer count.
    core.core->engine().MarkBand(0);
    EXPECT_EQ(core.sendAll().size(), 1u);
    EXPECT_EQ(core.protocol.texts().size(), expected.size());
}

TEST_P(BandTable, DisconnectedEditsChangeStateAndGraphButQueueNothing) {
    core.typeEnter("RzEdit94", "1000");
    core.core->bands().spinClick(FieldColumn::BandQ, 0, SpinDirection::Up);
    EXPECT_EQ(band(0).FreqIndex, 136);
    EXPECT_EQ(band(0).QIndex, kQIndexDefault + 1);
    EXPECT_TRUE(core.views.logged("band " + std::to_string(flat(0))));
    EXPECT_FALSE(core.sender().pending(typeOf(0)));

    // The reset button does nothing at all without a port.
    core.views.clear();
    core.core->bands().RzButton97Click();
    EXPECT_TRUE(core.views.calls.empty());
    EXPECT_FALSE(core.protocol.has("showProgress"));
    EXPECT_EQ(band(0).PeakGain, kEqGainIndexFlat);
}

// A handle dragged on the graph takes the same route as a typed value: the
// band snaps to the table values at the pointer, the row shows them, the
// graph recomputes the band and its message goes out. A shelf keeps its
// peaking gain and the other way round.
TEST_P(BandTable, DraggedHandleSnapsShowsRecomputesAndSends) {
    core.connect();
    core.core->bands().typeChange(3, 1);  // row 3 a low shelf
    // Sends off the type change's own message, because each drag below must yield exactly one
    // frame.
    core.sendAll();
    struct Drag {
        int row, x, y;
    };
    for (const Drag d : {Drag{2, 430, 60}, Drag{3, 200, 150}, Drag{5, 689, 198}}) {
        SCOPED_TRACE(d.row);
        // This has to be a copy: the band changes in place, and the gain its type does not use is
        // compared with the old value.
        const EqBand before = band(d.row);
        core.views.clear();
        core.core->bands().dragHandle(flat(d.row), d.x, d.y);
        const EqBand& after = band(d.row);
        // The expected indexes come from the graph's own conversion functions, so the test covers
        // the route of a drag and not the scale.
        const int gain = YToGainIndex(d.y);
        EXPECT_EQ(after.FreqIndex, XToFreqIndex(d.x));
        EXPECT_EQ(after.PeakGain, before.BandType == 0 ? gain : before.PeakGain);
        EXPECT_EQ(after.ShelfGain, before.BandType == 0 ? before.ShelfGain : gain);
        const auto* freq = findNumberField(FieldColumn::BandFrequency, d.row);
        const auto* gainField = findNumberField(FieldColumn::BandGain, d.row);
        EXPECT_EQ(core.text(std::string(freq->name).c_str()),
                  FormatTableValue(FrequencyTable[static_cast<std::size_t>(after.FreqIndex)]));
        EXPECT_EQ(core.text(std::string(gainField->name).c_str()),
                  FormatTableValue(EqGainTable[static_cast<std::size_t>(gain)]));
        EXPECT_TRUE(core.views.logged("band " + std::to_string(flat(d.row))));
        const auto sent = core.sendAll();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(addressedTo(sent[0], d.row));
        EXPECT_EQ(sent[0].payload[0], after.FreqIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, BandTable, ::testing::Values(kOutput1, kMaster),
                         [](const auto& info) {
                             // Each edition occurs once in the list, so its letter is a unique
                             // test name, as GoogleTest requires.
                             return std::string(info.param.edition == Edition::A ? "A" : "B");
                         });

// Edition A's bypass: the master band goes out flat in the gain its type
// uses, while the field keeps showing the stored gain.
TEST(BandBypass, MasterBandIsSentFlatInItsActiveGainWhileTheRowIsTicked) {
    struct Case {
        int type;
        Bytes payload;
    };
    // With 95 and 150 stored, type 0 sends 120 as the peaking gain and keeps 150, while type 1
    // keeps 95 and sends 120 as the shelf gain. Byte 0 is 112, the table entry for 500.
    const Case cases[] = {
        {0, Bytes{112, 0, 0x78, 0, 150, 0, 4, 0}},
        {1, Bytes{112, 1, 95, 0, 0x78, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        EditorsCore core(Edition::A);
        core.core->panels().openEqFrame(kSectionMaster);
        EqBand& band = core.state().band(kSectionMaster * 6 + 2);
        band.BandType = c.type;
        band.PeakGain = 95;
        band.ShelfGain = 150;
        // The gains went straight into the state, so the row must be loaded before its text is
        // read: -5 for type 0 and 6 for type 1.
        core.core->bands().LoadBandEditors();
        const std::string shownGain = core.text("RzEdit108");
        core.connect();
        core.core->bands().bypassBoxClick(2, true);
        // Empties the queue after the tick, so that the frame checked below comes from the
        // frequency edit alone.
        core.sendAll();

        core.typeEnter("RzEdit96", "500");
        EXPECT_EQ(core.text("RzEdit108"), shownGain);
        const auto sent = core.sendAll();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, 7);
        EXPECT_EQ(sent[0].payload, c.payload) << c.type;
        // The flat gain exists in the message only. Overwriting the stored gains would lose the
        // setting once the tick is removed.
        EXPECT_EQ(band.PeakGain, 95);
        EXPECT_EQ(band.ShelfGain, 150);
    }
}

}  // namespace
}  // namespace ampdesk::test
