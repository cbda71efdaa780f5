/*
 * Checks the controls of the master section: volume, polarity, bass compensation, bridge mode,
 * temperature setting and delay. All but the temperature setting travel in the message with
 * command 3, so several edits made before a send share one frame. Its payload holds polarity in
 * byte 0, volume in bytes 2 and 3, delay in bytes 4 and 5, bass compensation in byte 6 and bridge
 * mode in byte 7. The temperature setting goes out in the settings message, command 0x21.
 */
#include "editors_core_fixture.h"

namespace ampdesk::test {
namespace {

// The slider runs in opposite directions. In edition A the code is 301 minus the position, in
// edition B it is the position itself; code 0 is mute and 301 is 0.0 dB in both.
TEST(MasterVolume, SliderPositionGivesCodeAndCaptionPerEdition) {
    struct Case {
        Edition edition;
        int position;
        const char* caption;
        int code;
    };
    const Case cases[] = {
        {Edition::A, 301, "静音", 0},   {Edition::A, 0, "0.0 dB", 301},
        {Edition::B, 1, "-60.0 dB", 1}, {Edition::B, 301, "0.0 dB", 301},
        {Edition::B, 0, "静音", 0},
    };
    for (const Case& c : cases) {
        EditorsCore core(c.edition);
        core.connect();
        core.core->master().TrackBar1Change(c.position);
        EXPECT_EQ(
            core.protocol.named("slider "),
            std::vector<std::string>{"slider " + std::to_string(c.position) + " " + c.caption});
        EXPECT_EQ(core.state().Master.Volume, c.code);
        const auto sent = core.sendAll();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, 3);
        // The code takes two bytes, low byte first: 301 is 0x12D and goes out as 0x2D, 0x01.
        EXPECT_EQ(sent[0].payload[2], c.code & 0xFF);
        EXPECT_EQ(sent[0].payload[3], c.code >> 8);
    }
}

TEST(MasterVolume, ProgramCodeMovingTheSliderIsNoEdit) {
    EditorsCore core(Edition::B);
    core.connect();
    // While this is set, a slider change counts as the program filling its controls. Without that
    // rule, loading values would send them straight back to the device.
    core.editing().LoadingControls = 1;
    core.core->master().TrackBar1Change(100);
    EXPECT_EQ(core.state().Master.Volume, 0);
    EXPECT_TRUE(core.sendAll().empty());
}

class MasterButtons : public ::testing::TestWithParam<Edition> {
protected:
    MasterButtons() : core(GetParam()) { core.connect(); }
    EditorsCore core;
};

TEST_P(MasterButtons, PolarityAndBassCompensationToggleTheMasterMessage) {
    const bool a = GetParam() == Edition::A;
    // Both buttons are clicked before anything is sent, and the one frame below must carry both
    // changes.
    core.core->master().RzButton6Click();
    core.core->master().RzButton98Click();
    EXPECT_EQ(core.protocol.named("masterPolarity"),
              std::vector<std::string>{a ? "masterPolarity Pol(-)" : "masterPolarity -"});
    EXPECT_TRUE(core.protocol.has("bass on"));
    auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 3);
    EXPECT_EQ(sent[0].payload[0], 1);
    EXPECT_EQ(sent[0].payload[6], 1);

    // A second click on each button takes its setting back to 0.
    core.core->master().RzButton6Click();
    core.core->master().RzButton98Click();
    EXPECT_TRUE(core.protocol.has(a ? "masterPolarity Pol(+)" : "masterPolarity +"));
    EXPECT_TRUE(core.protocol.has("bass off"));
    sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[0], 0);
    EXPECT_EQ(sent[0].payload[6], 0);
}

TEST_P(MasterButtons, NoToTheBridgeQuestionChangesAndSendsNothing) {
    const bool a = GetParam() == Edition::A;
    // No yes has been scripted here, so the question is answered with no. The state, the view and
    // the queue must then be untouched.
    core.core->master().RzButton7Click();
    ASSERT_EQ(core.dialogs.records().size(), 1u);
    const auto& asked = core.dialogs.records()[0];
    EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::Question);
    // The wording differs between the editions and is compared character for character, including
    // the repeated marks and trailing spaces.
    EXPECT_EQ(asked.text, a ? "切换到桥接模式？" : "切换到桥接模式???？");
    EXPECT_EQ(asked.caption, a ? "通知" : "注意  ");
    EXPECT_EQ(asked.icon, MessageIcon::Question);
    EXPECT_EQ(asked.defaultButton, DefaultButton::No);
    EXPECT_EQ(core.state().Master.Bridge, 0);
    EXPECT_FALSE(core.protocol.has("bridge"));
    EXPECT_TRUE(core.sendAll().empty());
}

TEST_P(MasterButtons, TemperatureSettingSendsTheSettingsWithItsIndex) {
    // The settings message also carries the last loaded group in byte 0, so a known value shows
    // that changing the temperature leaves it alone.
    core.state().LastLoadedGroup = 4;
    core.core->master().RzComboBox9Change(0);  // ">=70 °C"
    EXPECT_EQ(core.state().TempSettingIndex, 0);
    const auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 0x21);
    EXPECT_EQ(sent[0].payload[0], 4);
    EXPECT_EQ(sent[0].payload[5], 0);

    // A second, non-zero index shows that the first result was not just a default of 0.
    core.core->master().RzComboBox9Change(30);
    ASSERT_EQ(core.sendAll().size(), 1u);
    EXPECT_EQ(core.state().TempSettingIndex, 30);
}

INSTANTIATE_TEST_SUITE_P(Editions, MasterButtons, ::testing::Values(Edition::A, Edition::B),
                         editionName);

TEST(BridgeMode, YesClosesOutputTwosGainPanelThenTogglesAndSends) {
    EditorsCore core(Edition::B);
    core.connect();
    // The panel belongs to section 1, which is output 2. It must be open beforehand, or there
    // would be nothing for bridge mode to close.
    core.core->panels().openFloatingPanel(PanelKind::Gain, 1);
    // Drops the line from opening the panel, so that "hide 3" is the only one left to find.
    core.views.clear();
    core.dialogs.answerYes(true);
    core.core->master().RzButton7Click();
    EXPECT_EQ(core.views.texts(), std::vector<std::string>{"hide 3"});
    EXPECT_EQ(core.editing().Panel, PanelKind::None);
    // Closing the panel must also clear the current section, so that no later edit goes to output
    // 2 through a panel that is gone.
    EXPECT_EQ(core.editing().CurrentSection, kSectionNone);
    EXPECT_EQ(core.state().Master.Bridge, 1);
    EXPECT_TRUE(core.protocol.has("bridge on"));
    auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 3);
    EXPECT_EQ(sent[0].payload[7], 1);

    // Turning bridge mode off asks as well, with its own text, so a yes is scripted again before
    // the click.
    core.dialogs.answerYes(true);
    core.core->master().RzButton7Click();
    EXPECT_EQ(core.dialogs.records().back().text, "取消桥接模式??????   ");
    EXPECT_EQ(core.state().Master.Bridge, 0);
    EXPECT_TRUE(core.protocol.has("bridge off"));
    sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[7], 0);
}

TEST(MasterDelay, EditionAsDelayBoxMarksTheMasterMessage) {
    EditorsCore core(Edition::A);
    core.connect();
    // The order matters: the master's frame makes it the current section, the button then brings
    // up the delay box, and the scroll bar acts on that section's delay.
    core.core->panels().openEqFrame(kSectionMaster);
    core.core->panels().RzButton5Click();
    core.core->strip().ScrollBar1Change(412);
    EXPECT_EQ(core.state().Master.Delay, 412);
    // The expected text comes from the same function that gives delay texts per edition, so this
    // checks that it reaches the field and not how it is formatted.
    EXPECT_EQ(core.text("RzEdit18"), DelayTexts(412, Edition::A).Ms);
    const auto sent = core.sendAll();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 3);
    // 412 is 0x19C, so the low byte is 0x9C and the high byte 1.
    EXPECT_EQ(sent[0].payload[4], 412 & 0xFF);
    EXPECT_EQ(sent[0].payload[5], 412 >> 8);
}

}  // namespace
}  // namespace ampdesk::test
