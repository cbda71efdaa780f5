/*
 * Checks that setting a parameter by name stores the right value and gives the right frames.
 * applySetting takes a state, an amplifier address, a name and a value text; it changes the state
 * and returns the text to show, whether the value was clamped, the frames to send, or an error.
 * The tests compare frames byte for byte and whole states by their encoded sections. The last one
 * makes the same edit through the window's core and by name from equal states, so the two ways
 * cannot drift apart unnoticed.
 */
#include "parameter_setting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "block_codec.h"
#include "editors_core_fixture.h"
#include "master_volume.h"
#include "parameter_catalogue.h"

namespace ampdesk {
namespace {

using test::Bytes;
using test::EditorsCore;
using test::hex;

// The whole block a state encodes to: a write must change its own section
// only, and a refused one nothing.
std::vector<SectionBytes> blockOf(const DeviceState& state) {
    // Comparing encoded sections catches a change in any parameter the block carries, without
    // naming fields one by one.
    std::vector<SectionBytes> out;
    for (int s = 0; s < BlockCodec::kParameterSections; ++s)
        out.push_back(BlockCodec::EncodeBlockSection(state, s));
    return out;
}

// Turns frames into plain bytes, so that they compare directly with hex text and with what the
// window sent.
std::vector<Bytes> bytesOf(const std::vector<DeviceFrame>& frames) {
    std::vector<Bytes> out;
    for (const DeviceFrame& f : frames) out.push_back(f.bytes());
    return out;
}

TEST(SetByName, GivesTheSnappedTextAndTheSectionWrite) {
    struct Case {
        const char* name;
        const char* value;
        const char* shown;
        // Set when the value lay outside the range, not when it was merely snapped: 80 Hz becomes
        // 81.1 unclamped, while a Q of 50 becomes 36 clamped.
        bool clamped;
        // The whole expected frame. The byte before the closing AA is the XOR of everything
        // between the three leading A5 and itself: for volume -12, 01 ^ A1 ^ 03 ^ 08 ^ F1 = 5A.
        const char* frame;
    };
    // From the state before any block has been read, to amplifier 2 (address 1).
    // clang-format off
    const Case cases[] = {
        {"master.volume", "-12", "-12.0 dB", false, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 F1 00 00 00 00 00 5A AA"},
        {"master.volume", "mute", "静音", false, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 00 00 00 00 00 00 AB AA"},
        {"master.volume", "-80", "-60.0 dB", true, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 01 00 00 00 00 00 AA AA"},
        {"master.delay", "1", "1.008 Ms / 0.347 Mm / 1.139 Ft", false, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 00 00 30 00 00 00 9B AA"},
        {"master.delay", "-1", "0.000 Ms / 0.000 Mm / 0.000 Ft", true, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 00 00 00 00 00 00 AB AA"},
        {"master.polarity", "-", "-", false, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 00 00 00 00 01 00 AA AA"},
        {"master.bass_compensation", "on", "on", false, "A5 A5 A5 01 A1 00 03 00 00 08 01 00 00 00 00 00 00 00 AA AA"},
        {"master.bridge", "ON", "on", false, "A5 A5 A5 01 A1 00 03 00 00 08 00 00 00 00 00 00 00 01 AA AA"},
        {"out1.mute", "on", "on", false, "A5 A5 A5 01 A1 00 00 00 00 08 78 00 00 00 00 00 00 00 D0 AA"},
        {"out2.gain", "-3.5", "-3.5 dB", false, "A5 A5 A5 01 A1 00 01 00 00 08 A5 01 00 00 00 00 00 00 0D AA"},
        {"out1.gain", "+2.04", "2.0 dB", false, "A5 A5 A5 01 A1 00 00 00 00 08 DC 01 00 00 00 00 00 00 75 AA"},
        {"out3.gain", "2 dB", "0.0 dB", true, "A5 A5 A5 01 A1 00 02 00 00 08 C8 01 00 00 00 00 00 00 63 AA"},
        {"out1.polarity", "Inverted", "-", false, "A5 A5 A5 01 A1 00 00 00 00 08 78 01 00 00 01 00 00 00 D0 AA"},
        {"out2.delay", "8.652ms", "8.652 Ms / 2.980 Mm / 9.777 Ft", false, "A5 A5 A5 01 A1 00 01 00 00 08 78 01 9C 01 00 00 00 00 4D AA"},
        {"out1.hp.freq", "80", "81.1", false, "A5 A5 A5 01 A1 00 00 01 00 08 31 00 00 00 F3 00 00 00 6B AA"},
        {"out1.lp.align", "24db-lr", "24db-LR", false, "A5 A5 A5 01 A1 00 00 01 00 08 00 00 00 00 F3 07 00 00 5D AA"},
        {"master.hp.freq", "1000Hz", "1000", false, "A5 A5 A5 01 A1 00 04 00 00 08 88 00 00 00 F3 00 00 00 D7 AA"},
        {"master.eq3.freq", "1000", "1000", false, "A5 A5 A5 01 A1 00 07 00 00 08 88 00 78 00 78 00 04 00 23 AA"},
        {"master.eq3.q", "2.6", "2.6", false, "A5 A5 A5 01 A1 00 07 00 00 08 39 00 78 00 78 00 0C 00 9A AA"},
        {"master.eq3.q", "50", "36", true, "A5 A5 A5 01 A1 00 07 00 00 08 39 00 78 00 78 00 B3 00 25 AA"},
        {"out2.eq1.gain", "-3.4", "-3.4", false, "A5 A5 A5 01 A1 00 01 03 00 08 00 00 67 00 78 00 04 00 B1 AA"},
        {"out1.eq2.freq", "30000", "21900", true, "A5 A5 A5 01 A1 00 00 04 00 08 F3 00 78 00 78 00 04 00 5B AA"},
        {"out3.eq6.type", "hs", "HS", false, "A5 A5 A5 01 A1 00 02 08 00 08 88 02 78 00 78 00 04 00 2C AA"},
        {"out3.eq6.other_gain", "6", "6", false, "A5 A5 A5 01 A1 00 02 08 00 08 88 00 78 00 96 00 04 00 C0 AA"},
        {"out1.limiter.threshold", "-6dBu", "-6dBu", false, "A5 A5 A5 01 A1 00 00 02 00 08 0D 00 00 00 00 00 00 00 A7 AA"},
        {"out2.limiter.attack", "5 ms", "5 ms", false, "A5 A5 A5 01 A1 00 01 02 00 08 00 03 00 00 00 00 00 00 A8 AA"},
        {"out2.limiter.attack", "0.1", "0.5 ms", true, "A5 A5 A5 01 A1 00 01 02 00 08 00 00 00 00 00 00 00 00 AB AA"},
        {"out3.limiter.release", "3000", "2000ms", false, "A5 A5 A5 01 A1 00 02 02 00 08 00 00 05 00 00 00 00 00 AD AA"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // A fresh state for each case, so the other bytes of the frame are the defaults and no
        // case depends on the one before.
        DeviceState state;
        const SetResult r = applySetting(state, 1, c.name, c.value);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_EQ(r.clamped, c.clamped);
        // Exactly one frame: the write of the section that holds the parameter, with its other
        // values sent along.
        EXPECT_EQ(bytesOf(r.frames), std::vector<Bytes>{hex(c.frame)});
        // Reads the value back through the catalogue, so a right frame with an unchanged state
        // would still fail.
        EXPECT_EQ(findParameter(c.name)->read(state), c.shown) << "stored";
    }
}

TEST(SetByName, BroadcastGivesTheWriteTwiceAsTheWindowSendsIt) {
    DeviceState state;
    const SetResult r = applySetting(state, DeviceFrame::kBroadcastId, "out1.mute", "on");
    ASSERT_TRUE(r.ok);
    // The address byte is FF here. The same write to one amplifier is expected once, the broadcast
    // as two equal frames.
    const Bytes frame = hex("A5 A5 A5 FF A1 00 00 00 00 08 78 00 00 00 00 00 00 00 2E AA");
    EXPECT_EQ(bytesOf(r.frames), (std::vector<Bytes>{frame, frame}));
}

TEST(SetByName, RefusesWhatItCannotReadAndChangesNothing) {
    struct Case {
        const char* name;
        const char* value;
        const char* error;
    };
    // The message quotes the name and value as given, then the catalogue's range, with the unit in
    // brackets if there is one. "1e3" and "-inf", which the C library's number parsing accepts,
    // are refused here, and so is a wrong unit such as dBu for dB. Names must match in case,
    // though values like "ON" or "24db-lr" need not.
    const Case cases[] = {
        {"out1.gain", "loud",
         "out1.gain: \"loud\" is not a value of it; it takes -20.0 .. 5.0 step 0.1 (dB)"},
        {"out1.gain", "",
         "out1.gain: \"\" is not a value of it; it takes -20.0 .. 5.0 step 0.1 (dB)"},
        {"out1.gain", "-3 dBu",
         "out1.gain: \"-3 dBu\" is not a value of it; it takes -20.0 .. 5.0 step 0.1 (dB)"},
        {"out1.gain", "--3",
         "out1.gain: \"--3\" is not a value of it; it takes -20.0 .. 5.0 step 0.1 (dB)"},
        {"out1.gain", "+-3",
         "out1.gain: \"+-3\" is not a value of it; it takes -20.0 .. 5.0 step 0.1 (dB)"},
        {"master.eq3.q", "1,5", "master.eq3.q: \"1,5\" is not a value of it; it takes 0.2 .. 36"},
        {"master.eq3.freq", "1e3",
         "master.eq3.freq: \"1e3\" is not a value of it; it takes 19.7 .. 21900 (Hz)"},
        {"master.volume", "-inf",
         "master.volume: \"-inf\" is not a value of it; it takes -60.0 .. 0.0 step 0.2, 静音 (dB)"},
        {"out1.mute", "maybe", "out1.mute: \"maybe\" is not a value of it; it takes on, off"},
        {"out2.polarity", "0", "out2.polarity: \"0\" is not a value of it; it takes +, -"},
        {"master.eq1.type", "bell",
         "master.eq1.type: \"bell\" is not a value of it; it takes PEQ, LS, HS"},
        {"out1.hp.align", "24db",
         "out1.hp.align: \"24db\" is not a value of it; it takes 12db-Bworth, 12db-LR, "
         "12db-Bessel, 18db-Bworth, 18db-LR, 18db-Bessel, 24db-Bworth, 24db-LR, 24db-Bessel"},
        {"out1.limiter.attack", "fast",
         "out1.limiter.attack: \"fast\" is not a value of it; it takes 0.5 ms, 1 ms, 2 ms, 5 ms, "
         "10 ms, 20 ms, 50 ms (ms)"},
        {"out4.gain", "0", "no parameter is named \"out4.gain\""},
        // Band bypass lives in the window only; the block has no place for it.
        {"master.eq3.bypass", "on", "no parameter is named \"master.eq3.bypass\""},
        {"OUT1.GAIN", "0", "no parameter is named \"OUT1.GAIN\""},
    };
    // Starts away from the defaults, so a refusal that reset the state would show up as well as
    // one that stored a wrong value.
    DeviceState seeded;
    seeded.Outputs[0].Gain = 150;
    seeded.Master.Bands[2].QIndex = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        DeviceState state = seeded;
        const SetResult r = applySetting(state, 1, c.name, c.value);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        // A refusal must leave nothing to send: a caller that looks at the frames alone would
        // otherwise write to the amplifier.
        EXPECT_TRUE(r.frames.empty());
        EXPECT_EQ(r.shown, "");
        // The whole block is compared, since a bad value could also have touched a neighbouring
        // field.
        EXPECT_EQ(blockOf(state), blockOf(seeded));
    }
}

// What set prints can be given to it again and changes nothing, for every
// parameter but the delay, whose text shows three units at once.
TEST(SetByName, EveryParameterTakesBackTheTextItShows) {
    // Values away from the defaults, so that the texts taken back are not all default ones. For
    // example, volume 151 shows as -30.0 dB (150 steps of 0.2 above -60) and output gain 37 as
    // -16.3 dB.
    DeviceState shown;
    shown.Master.Volume = 151;
    shown.Master.Polarity = 1;
    shown.Master.Bridge = 1;
    shown.Outputs[1].On = 0;
    shown.Outputs[2].Gain = 37;
    shown.Outputs[0].Limiter = {4, 2, 6};
    shown.Outputs[1].Hpf = {60, 8};
    shown.band(20) = {100, 1, 30, 170, 99};
    for (const Parameter& p : parameterCatalogue()) {
        if (p.name.ends_with(".delay")) continue;
        SCOPED_TRACE(p.name);
        DeviceState state = shown;
        // The text comes from shown and goes into a copy of it. If reading and parsing rounded
        // differently, the copy's block would move away from the original.
        const SetResult r = applySetting(state, 0, p.name, p.read(shown));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(r.clamped);
        EXPECT_EQ(r.shown, p.read(shown));
        EXPECT_EQ(blockOf(state), blockOf(shown));
        // Setting a value that is already there still gives its write; the frame is not dropped
        // because nothing changed.
        ASSERT_EQ(r.frames.size(), 1u);
        EXPECT_EQ(r.frames[0].Kind, DeviceFrame::kWrite);
    }
}

// The same edit made in the window's core, through its fields and controls,
// and by name: the same state and byte for byte the same frame.
TEST(SetByName, SendsWhatTheWindowSendsForTheSameEdit) {
    using Action = std::function<void(EditorsCore&)>;
    // Returns an action that opens the EQ frame on the given section, ready for a case to type
    // into its fields.
    const auto eq = [](int section) {
        return [section](EditorsCore& c) { c.core->panels().openEqFrame(section); };
    };
    // The same for a floating panel; kind and section are captured by value because the action
    // runs after this call has returned.
    const auto panel = [](PanelKind kind, int section) {
        return
            [kind, section](EditorsCore& c) { c.core->panels().openFloatingPanel(kind, section); };
    };
    struct Case {
        const char* name;
        const char* value;
        Action open;  // the panel the edit needs, before the state is taken
        Action edit;
    };
    const Action none = [](EditorsCore&) {};
    using Limiter = StripEditor::LimiterList;
    // Controls take positions where the name takes text, so both must mean the same: volume code
    // 241 is -12 dB, delay position 48 is 1.008 ms and 119 is 2.499 ms, limiter threshold 13 is -6
    // dBu (-19 + 13), and alignment 5 is 18db-Bessel, counting the list from 0. "9" for out3.gain
    // and "15" for out2.eq4.gain lie above their ranges, so both ways must limit them alike.
    const Case cases[] = {
        {"master.volume", "-12", none,
         [](EditorsCore& c) {
             c.core->master().TrackBar1Change(volumePositionOfCode(Edition::B, 241));
         }},
        {"master.volume", "mute", none,
         [](EditorsCore& c) { c.core->master().TrackBar1Change(0); }},
        {"out2.gain", "-3.5", panel(PanelKind::Gain, 1),
         [](EditorsCore& c) { c.typeEnter("RzEdit17", "-3.5"); }},
        {"out1.gain", "-3dB", panel(PanelKind::Gain, 0),
         [](EditorsCore& c) { c.typeEnter("RzEdit17", "-3dB"); }},
        {"out3.gain", "9", panel(PanelKind::Gain, 2),
         [](EditorsCore& c) { c.typeEnter("RzEdit17", "9"); }},
        {"master.delay", "1", panel(PanelKind::Delay, kSectionMaster),
         [](EditorsCore& c) { c.core->strip().ScrollBar1Change(48); }},
        {"out2.delay", "2.5", panel(PanelKind::Delay, 1),
         [](EditorsCore& c) { c.core->strip().ScrollBar1Change(119); }},
        {"out1.mute", "off", none, [](EditorsCore& c) { c.core->strip().muteClick(0); }},
        {"out2.mute", "on", none, [](EditorsCore& c) { c.core->strip().muteClick(1); }},
        {"out2.polarity", "-", none, [](EditorsCore& c) { c.core->strip().polarityClick(1); }},
        {"master.polarity", "-", none, [](EditorsCore& c) { c.core->master().RzButton6Click(); }},
        {"master.bass_compensation", "on", none,
         [](EditorsCore& c) { c.core->master().RzButton98Click(); }},
        {"master.bridge", "on", none,
         [](EditorsCore& c) {
             // The answer has to be set before the click that may ask for it.
             c.dialogs.answerYes(true);
             c.core->master().RzButton7Click();
         }},
        {"master.eq3.freq", "1000", eq(kSectionMaster),
         [](EditorsCore& c) { c.typeEnter("RzEdit96", "1000"); }},
        {"master.eq3.q", "2.5", eq(kSectionMaster),
         [](EditorsCore& c) { c.typeEnter("RzEdit103", "2.5"); }},
        {"out1.eq2.gain", "-7.3", eq(0), [](EditorsCore& c) { c.typeEnter("RzEdit107", "-7.3"); }},
        {"out2.eq4.gain", "15", eq(1), [](EditorsCore& c) { c.typeEnter("RzEdit109", "15"); }},
        {"out2.eq5.gain", "4", eq(1), [](EditorsCore& c) { c.typeEnter("RzEdit110", "4"); }},
        {"out2.eq5.other_gain", "-2", none,
         [](EditorsCore& c) {
             // The window reaches the gain the other type uses by switching to it.
             c.core->panels().openEqFrame(1);
             // Band 5 of output 2 starts as type 2 (HS), so its peak gain is the one not in use.
             // Type 0 brings it into the field, and going back to type 2 restores the band. The
             // three steps must still leave as the same frame that setting by name gives.
             c.core->bands().typeChange(4, 0);
             c.typeEnter("RzEdit110", "-2");
             c.core->bands().typeChange(4, 2);
         }},
        {"out2.eq4.type", "LS", eq(1), [](EditorsCore& c) { c.core->bands().typeChange(3, 1); }},
        {"out1.hp.freq", "80", eq(0), [](EditorsCore& c) { c.typeEnter("RzEdit205", "80"); }},
        {"master.lp.freq", "12000", eq(kSectionMaster),
         [](EditorsCore& c) { c.typeEnter("RzEdit206", "12000"); }},
        {"out3.lp.align", "18db-Bessel", eq(2),
         [](EditorsCore& c) { c.core->crossover().alignmentChange(FilterSide::LowPass, 5); }},
        {"out1.limiter.threshold", "-6", panel(PanelKind::Limiter, 0),
         [](EditorsCore& c) { c.core->strip().limiterChange(Limiter::Threshold, 13); }},
        {"out2.limiter.release", "700ms", panel(PanelKind::Limiter, 1),
         [](EditorsCore& c) { c.core->strip().limiterChange(Limiter::Release, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // A new window for each case, so no edit, open panel or waiting frame carries over.
        EditorsCore window(Edition::B);
        window.connect();
        // Settings of their own in the sections the edits touch, so that the
        // frames carry more than defaults.
        DeviceState& live = window.state();
        live.Master.Volume = 200;
        live.Master.Delay = 7;
        live.Outputs[0].Gain = 150;
        // muteClick turns the state over, so output 1 must start muted for the case that sets its
        // mute to "off". Output 2 keeps its default of on and is muted by the click.
        live.Outputs[0].On = 0;
        live.Outputs[0].Lpf = {200, 3};
        // Unlike the peak gain, so the "LS" case shows which gain goes with the new type: 90 is -6
        // dB.
        live.Outputs[1].Bands[3].ShelfGain = 90;
        // Makes the shelf gain the one in use on this band, which out2.eq5.gain and
        // out2.eq5.other_gain then have to tell apart.
        live.Outputs[1].Bands[4].BandType = 2;
        live.Outputs[1].Limiter = {2, 4, 1};
        live.Master.Bands[2].PeakGain = 140;
        c.open(window);
        // Clears what connecting and opening the panel left to send; otherwise those frames would
        // be counted as part of the edit.
        window.sendAll();
        // A copy, taken after the panel is open and before the edit, so both ways start from the
        // same state and the window's edit does not reach this one.
        DeviceState byName = window.state();
        // The window's own address, since the frames are compared with their address and check
        // bytes.
        const std::uint8_t id = window.core->engine().ids().DeviceId;

        c.edit(window);
        // Collects what the edit alone caused to be sent.
        const auto sent = window.sendAll();
        const SetResult r = applySetting(byName, id, c.name, c.value);

        ASSERT_TRUE(r.ok) << r.error;
        std::vector<Bytes> windowFrames;
        for (const auto& f : sent) windowFrames.push_back(f.bytes);
        // Number and order of frames count too: an extra write from either side fails.
        EXPECT_EQ(bytesOf(r.frames), windowFrames);
        // Equal frames are not enough, as they carry just the written section; this compares the
        // other sections of the two states as well.
        EXPECT_EQ(blockOf(byName), blockOf(window.state()));
    }
}

}  // namespace
}  // namespace ampdesk
