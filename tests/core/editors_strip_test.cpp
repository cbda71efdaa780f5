/*
 * Drives the gain, delay, mute, polarity and limiter controls of a connected edition B core and
 * checks the text, stored state, knob and frames that follow. For gain, delay and limiter, opening
 * a panel first picks the output or section that the control acts on. An edit marks a message and
 * sendAll turns the marks into frames; it also empties the queue, so a second call shows whether
 * anything was marked since. Writing state through out() marks nothing.
 */
#include "editors_core_fixture.h"
#include "fader.h"

namespace ampdesk::test {
namespace {

class Strip : public ::testing::Test {
protected:
    Strip() : core(Edition::B) { core.connect(); }
    void openGain(int output) { core.core->panels().openFloatingPanel(PanelKind::Gain, output); }
    OutputChannel& out(int output) {
        return core.state().Outputs[static_cast<std::size_t>(output)];
    }

    EditorsCore core;
};

TEST_F(Strip, GainFieldLimitsPerOutputAndSnapsToTheCode) {
    // A gain code counts tenths of a dB up from -20.0, so code = (dB + 20) x 10: -3.0 dB is 170
    // and 0.0 dB is 200.
    struct Case {
        int output;
        const char* typed;
        const char* shown;
        int code;
    };
    // -12.04 rounds to -12.0, code 80, while -12.06 rounds to -12.1, code 79. Values beyond the
    // range stop at its end: -30 at -20.0, 3 at 0.0 on output 2, and 9 at 5.0 on output 1.
    const Case cases[] = {
        {0, "-30", "-20.0 dB", 0},     {2, "3", "0.0 dB", 200},    {0, "-12.04", "-12.0 dB", 80},
        {0, "-12.06", "-12.1 dB", 79}, {1, "9 dB", "5.0 dB", 250}, {1, "-3dB", "-3.0 dB", 170},
    };
    for (const Case& c : cases) {
        openGain(c.output);
        core.typeEnter("RzEdit17", c.typed);
        EXPECT_EQ(core.fields.gainText(), c.shown) << c.typed;
        EXPECT_EQ(core.editing().SavedEditText, c.shown) << c.typed;
        EXPECT_EQ(out(c.output).Gain, c.code) << c.typed;
        EXPECT_EQ(core.editors.knobTop, faderKnobTop(c.code)) << c.typed;
        const auto sent = core.sendAll();
        ASSERT_EQ(sent.size(), 1u) << c.typed;
        EXPECT_EQ(sent[0].command, c.output);
        EXPECT_EQ(sent[0].section, 0);
        EXPECT_EQ(sent[0].payload[0], c.code);
        core.leave("RzEdit17");
        EXPECT_TRUE(core.sendAll().empty()) << "leaving after Enter adds nothing";
    }
}

TEST_F(Strip, GainFieldLeftWithANonNumberRestoresAndSendsNothing) {
    openGain(0);
    const std::string before = core.fields.gainText();
    // The suffix alone holds no number, so the text shown before the edit comes back and the gain
    // keeps its starting code.
    core.typeLeave("RzEdit17", "dB");
    EXPECT_EQ(core.fields.gainText(), before);
    EXPECT_EQ(out(0).Gain, kGainCodeStart);
    EXPECT_TRUE(core.sendAll().empty());
}

TEST_F(Strip, OutputThreeKnobAboveItsTravelStaysButStillMarks) {
    out(2).Gain = 200;
    openGain(2);
    const int top = faderKnobTop(200);
    ASSERT_EQ(core.editors.knobTop, top);
    auto& strip = core.core->strip();

    strip.Image2MouseDown(73, top + 6);  // the knob's left edge misses
    EXPECT_FALSE(core.editing().Dragging);
    strip.Image2MouseMove(100);
    EXPECT_TRUE(core.sendAll().empty());

    strip.Image2MouseDown(79, top + 6);
    EXPECT_TRUE(core.editing().Dragging);
    EXPECT_TRUE(core.editors.knobPressed);
    // A pointer at 40 asks for a place above the knob's travel. The knob and code 200 stay, yet
    // the move still marks the output, so one frame repeats the unchanged gain.
    strip.Image2MouseMove(40);
    EXPECT_EQ(core.editors.knobTop, top);
    EXPECT_EQ(out(2).Gain, 200);
    EXPECT_TRUE(core.sender().pending(7));
    auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 2);
    EXPECT_EQ(sent[0].payload[0], 200);

    // The blocked move has not ended the drag: a pointer at 205 takes the knob to 200 and the gain
    // to code 0.
    strip.Image2MouseMove(205);
    EXPECT_EQ(core.editors.knobTop, 200);
    EXPECT_EQ(core.fields.gainText(), "-20.0 dB");
    EXPECT_EQ(out(2).Gain, 0);
    strip.Image2MouseUp();
    EXPECT_FALSE(core.editing().Dragging);
    EXPECT_FALSE(core.editors.knobPressed);
    EXPECT_EQ(core.editors.knobTop, 200);
    sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[0], 0);
}

TEST_F(Strip, SpinButton1StopsAtEachOutputsBounds) {
    struct Case {
        int output;
        int start;
        SpinDirection direction;
        int expected;
    };
    // Output 2 stops at 200 and output 0 at 250; one click is one code, as in 120 to 119. At a
    // bound nothing changes, so no frame is due.
    const Case cases[] = {
        {2, 200, SpinDirection::Up, 200},   {0, 250, SpinDirection::Up, 250},
        {1, 0, SpinDirection::Down, 0},     {2, 199, SpinDirection::Up, 200},
        {0, 120, SpinDirection::Down, 119},
    };
    for (const Case& c : cases) {
        out(c.output).Gain = c.start;
        openGain(c.output);
        core.core->strip().SpinButton1Click(c.direction);
        EXPECT_EQ(out(c.output).Gain, c.expected);
        EXPECT_EQ(core.sendAll().size(), c.start == c.expected ? 0u : 1u) << c.start;
        EXPECT_EQ(core.fields.gainText(), GainText(c.expected));
    }
}

TEST_F(Strip, DelayFieldOnlyShowsTheDelay) {
    out(1).Delay = 100;
    core.core->panels().openFloatingPanel(PanelKind::Delay, 1);
    const std::string shown = core.text("RzEdit18");
    // Enter and leaving both put the shown text back, and neither writes the stored delay.
    core.typeEnter("RzEdit18", "5");
    EXPECT_EQ(core.text("RzEdit18"), shown);
    core.typeLeave("RzEdit18", "7");
    EXPECT_EQ(core.text("RzEdit18"), shown);
    EXPECT_EQ(out(1).Delay, 100);
    EXPECT_TRUE(core.sendAll().empty());
}

TEST_F(Strip, DelayBarMarksTheOpenSectionsMessageUnlessProgramCodeMovesIt) {
    struct Case {
        int section;
        int command;
        std::size_t lowByte;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{2, 2, 2}, Case{kSectionMaster, 3, 4}}) {
        core.core->panels().openFloatingPanel(PanelKind::Delay, c.section);
        // While LoadingControls is set, a bar change counts as made by program code and marks
        // nothing. Once it is cleared, the same handler stores the delay and marks the message.
        core.editing().LoadingControls = 1;
        core.core->strip().ScrollBar1Change(50);
        core.editing().LoadingControls = 0;
        EXPECT_TRUE(core.sendAll().empty());

        core.core->strip().ScrollBar1Change(300);
        const int delay =
            c.section == kSectionMaster ? core.state().Master.Delay : out(c.section).Delay;
        EXPECT_EQ(delay, 300);
        EXPECT_EQ(core.text("RzEdit18"), DelayTexts(300, Edition::B).Ms);
        const auto sent = core.sendAll();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, c.command);
        // The delay travels low byte first: 300 is 0x012C, so the pair is 44 and 1. It starts at
        // byte 2 for an output and at byte 4 for the master.
        EXPECT_EQ(sent[0].payload[c.lowByte], 300 & 0xFF);
        EXPECT_EQ(sent[0].payload[c.lowByte + 1], 300 >> 8);
    }
}

TEST_F(Strip, MuteAndPolarityToggleTheMainMessage) {
    auto& strip = core.core->strip();
    strip.muteClick(1);
    strip.polarityClick(1);
    EXPECT_TRUE(core.protocol.has("mute 1 on"));
    EXPECT_TRUE(core.protocol.has("polarity 1 -"));
    auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);  // two edits, one frame with both
    EXPECT_EQ(sent[0].command, 1);
    // Byte 1 is the inverse of the mute, 0 when muted and 1 when not, while byte 4 is 1 for
    // polarity -.
    EXPECT_EQ(sent[0].payload[1], 0);
    EXPECT_EQ(sent[0].payload[4], 1);
    strip.muteClick(1);
    EXPECT_TRUE(core.protocol.has("mute 1 off"));
    sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[1], 1);
}

TEST_F(Strip, LimiterListsMarkTheLimiterMessageOfTheOpenOutput) {
    using L = StripEditor::LimiterList;
    core.core->panels().openFloatingPanel(PanelKind::Limiter, 2);
    core.core->strip().limiterChange(L::Threshold, 12);
    core.core->strip().limiterChange(L::Release, 4);
    auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 2);
    EXPECT_EQ(sent[0].section, 2);
    // The threshold fills byte 0 and the release byte 2, and both edits share one frame.
    EXPECT_EQ(sent[0].payload, (Bytes{12, 0, 4, 0, 0, 0, 0, 0}));

    // With the master section open there is no output limiter to edit, so the change marks
    // nothing.
    core.core->panels().openEqFrame(kSectionMaster);
    core.core->strip().limiterChange(L::Attack, 3);
    EXPECT_TRUE(core.sendAll().empty());
}

}  // namespace
}  // namespace ampdesk::test
