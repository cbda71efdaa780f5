/*
 * Checks that a device state, encoded as block text and described again, reads the way the window
 * shows it. A case changes fields of a DeviceState, blockTextOf turns the state into text,
 * describeBlockText decodes that into named values grouped by section, and the result is compared
 * with texts from the window's own functions or with literals. Because the value passes through
 * the encoding, the expectations cover the limits applied on the way as well as the wording.
 * Further tests pin the section order, the units, the origin taken from the frame header, and how
 * cut or lowercase text is treated.
 */
#include "block_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "band_gain.h"
#include "band_response.h"
#include "crossover_response.h"
#include "editing_texts.h"
#include "fader.h"
#include "field_values.h"
#include "installation_blocks.h"
#include "level_scales.h"
#include "master_volume.h"
#include "protocol_texts.h"

namespace ampdesk {
namespace {

using test::blockTextOf;

// Returns the first value with this full dotted name, searching the sections in order, or null if
// there is none. The pointer refers into d, so it must not outlive the description.
const DescribedValue* find(const BlockDescription& d, std::string_view name) {
    for (const DescribedSection& s : d.sections)
        for (const DescribedValue& v : s.values)
            if (v.name == name) return &v;
    return nullptr;
}

// The text of a parameter after state has gone through a block and back.
std::string shown(const DeviceState& state, std::string_view name) {
    // Failures come back as bracketed text instead of a null access, so the comparison in the
    // calling test prints whether the block was refused or the name was not found. The text is
    // copied into the return value before d, which owns it, is destroyed.
    const auto d = describeBlockText(blockTextOf(state));
    if (!d) return "(no description)";
    const DescribedValue* v = find(*d, name);
    return v ? v->text : "(no " + std::string(name) + ")";
}

// Builds the expected text from the same DelayTexts call for any code, so the delay cases differ
// only in the code they pass.
std::string delayShown(int code) {
    const DelayTextSet t = DelayTexts(code, Edition::B);
    return t.Ms + " / " + t.Metres + " / " + t.Feet;
}

// Parameter names count bands from 1 and the array from 0, so index 2 is what master.eq3 refers
// to.
EqBand& masterBand3(DeviceState& s) {
    return s.Master.Bands[2];
}

// One row of the table: set changes a default state, name picks the parameter to read back, and
// what labels a failure.
struct TextCase {
    const char* what;
    // A std::function rather than a plain function pointer, because some of the lambdas capture
    // values computed at the top of the test.
    std::function<void(DeviceState&)> set;
    const char* name;
    std::string expected;  // what the window's own functions make of the value
};

TEST(BlockDescription, ShowsWhatTheWindowShows) {
    // Each commit supplies both halves of a case: its value goes into the state and its text is
    // the expectation. The output index counts from 0, so 1 here must go with Outputs[1] and the
    // name out2.
    const FieldCommit out2Gain = acceptOutputGain(-3.5, 1, kGainCodeStart);
    const FieldCommit out3GainTyped = acceptOutputGain(3, 2, kGainCodeStart);
    const FaderDrag dragged = faderDragTo(0, 100, faderKnobTop(kGainCodeStart), kGainCodeStart);
    const VolumeSliderMove slider = volumeSliderMoved(Edition::B, 150);
    const FieldCommit freq = acceptBandFrequency(1000.4);
    const FieldCommit q = acceptBandQ(2.5);
    // 0.29 is expected to read 0.2 below, not the 0.3 that rounding to one decimal would give.
    const FieldCommit qLow = acceptBandQ(0.29);
    const FieldCommit peak = acceptBandGain(-5.1);
    const FieldCommit hp = acceptCrossoverFrequency(80);
    // The two gains differ, 6 and -3, so the gain and other_gain cases cannot pass by reading the
    // wrong field. For a shelf, gain shows ShelfGain and other_gain shows PeakGain; for a peaking
    // band it is the other way round.
    EqBand shelf;
    shelf.BandType = static_cast<int>(BandType::LowShelf);
    shelf.ShelfGain = acceptBandGain(6).value;
    shelf.PeakGain = acceptBandGain(-3).value;

    // Values outside a range follow two rules. Delay, output gain, Q, alignment and band type are
    // held to a limit: delay 500 reads like kDelayCodeMax, and type 3 reads HS like type 2. Bridge
    // and the limiter lists keep the raw number, so bridge 2 reads "code 2" and release 9 reads
    // "code 9". Mute is the inverse of On, where any nonzero byte counts as sounding: 0 gives
    // "on", 7 gives "off". The lambdas capturing by reference rely on the locals above, which live
    // until the loop has run.
    const TextCase cases[] = {
        // Master volume: the slider's caption.
        {"muted", [](DeviceState& s) { s.Master.Volume = 0; }, "master.volume", VolumeText(0)},
        {"slider at 150", [&](DeviceState& s) { s.Master.Volume = slider.code; }, "master.volume",
         slider.caption},
        {"lowest level", [](DeviceState& s) { s.Master.Volume = 1; }, "master.volume", "-60.0 dB"},
        {"full", [](DeviceState& s) { s.Master.Volume = kVolumeCodeMax; }, "master.volume",
         "0.0 dB"},
        // Polarity: any value but 0 is inverted, as after a block.
        {"master inverted", [](DeviceState& s) { s.Master.Polarity = 1; }, "master.polarity",
         std::string(masterPolarityCaption(Edition::B, 1))},
        {"master polarity 2", [](DeviceState& s) { s.Master.Polarity = 2; }, "master.polarity",
         protocolText(ProtocolText::MasterPolarityMinus, Edition::B)},
        {"output normal", [](DeviceState& s) { s.Outputs[1].Polarity = 0; }, "out2.polarity",
         std::string(outputPolarityCaption(0))},
        {"output polarity 3", [](DeviceState& s) { s.Outputs[1].Polarity = 3; }, "out2.polarity",
         std::string(outputPolarityCaption(1))},
        // Delay: milliseconds, metres and feet as the delay panel shows them.
        {"master delay top", [](DeviceState& s) { s.Master.Delay = kDelayCodeMax; }, "master.delay",
         "8.652 Ms / 2.980 Mm / 9.777 Ft"},
        {"output delay", [](DeviceState& s) { s.Outputs[0].Delay = 100; }, "out1.delay",
         delayShown(100)},
        {"delay above range", [](DeviceState& s) { s.Outputs[2].Delay = 500; }, "out3.delay",
         delayShown(kDelayCodeMax)},
        // Switches the window shows by colour.
        {"bass compensation", [](DeviceState& s) { s.Master.BassCompensation = 1; },
         "master.bass_compensation", "on"},
        {"bridge off", [](DeviceState& s) { s.Master.Bridge = 0; }, "master.bridge", "off"},
        {"bridge 2", [](DeviceState& s) { s.Master.Bridge = 2; }, "master.bridge", "code 2"},
        {"muted output", [](DeviceState& s) { s.Outputs[0].On = 0; }, "out1.mute", "on"},
        {"on 7 sounds", [](DeviceState& s) { s.Outputs[0].On = 7; }, "out1.mute", "off"},
        // Output gain: the gain field's text after a typed value or a drag.
        {"typed -3.5", [&](DeviceState& s) { s.Outputs[1].Gain = out2Gain.value; }, "out2.gain",
         out2Gain.text},
        {"typed +3 on output 3", [&](DeviceState& s) { s.Outputs[2].Gain = out3GainTyped.value; },
         "out3.gain", out3GainTyped.text},
        {"fader dragged", [&](DeviceState& s) { s.Outputs[0].Gain = dragged.gainCode; },
         "out1.gain", dragged.text},
        {"top of output 1", [](DeviceState& s) { s.Outputs[0].Gain = kGainCodeMax; }, "out1.gain",
         "5.0 dB"},
        {"output 3 held to 0 dB", [](DeviceState& s) { s.Outputs[2].Gain = kGainCodeMax; },
         "out3.gain", GainText(kGainCodeOutput3Max)},
        {"bottom", [](DeviceState& s) { s.Outputs[1].Gain = 0; }, "out2.gain", "-20.0 dB"},
        // Crossovers: the frequency fields and alignment lists.
        {"high-pass off", [](DeviceState& s) { s.Master.Hpf.FreqIndex = 0; }, "master.hp.freq",
         frequencyText(0)},
        {"high-pass typed 80", [&](DeviceState& s) { s.Outputs[0].Hpf.FreqIndex = hp.value; },
         "out1.hp.freq", hp.text},
        {"low-pass off", [](DeviceState& s) { s.Outputs[2].Lpf.FreqIndex = kLowPassOffIndex; },
         "out3.lp.freq", "21900"},
        {"last alignment", [](DeviceState& s) { s.Master.Lpf.Alignment = 8; }, "master.lp.align",
         std::string(AlignmentTexts()[8])},
        {"alignment held", [](DeviceState& s) { s.Outputs[1].Hpf.Alignment = 20; }, "out2.hp.align",
         "24db-Bessel"},
        // Bands: the row texts the band table loads.
        {"typed 1000.4 Hz", [&](DeviceState& s) { masterBand3(s).FreqIndex = freq.value; },
         "master.eq3.freq", freq.text},
        {"typed Q 2.5", [&](DeviceState& s) { masterBand3(s).QIndex = q.value; }, "master.eq3.q",
         q.text},
        {"typed Q 0.29", [&](DeviceState& s) { masterBand3(s).QIndex = qLow.value; },
         "master.eq3.q", "0.2"},
        {"Q byte 255 held", [](DeviceState& s) { s.Outputs[0].Bands[5].QIndex = 255; },
         "out1.eq6.q", qText(kQIndexMax)},
        {"peaking gain typed", [&](DeviceState& s) { s.Outputs[1].Bands[0].PeakGain = peak.value; },
         "out2.eq1.gain", peak.text},
        {"shelf shows its shelf gain", [&](DeviceState& s) { s.Outputs[2].Bands[3] = shelf; },
         "out3.eq4.gain", bandRowTexts(shelf).gain},
        {"shelf keeps its peaking gain", [&](DeviceState& s) { s.Outputs[2].Bands[3] = shelf; },
         "out3.eq4.other_gain", eqGainText(shelf.PeakGain)},
        {"peaking keeps its shelf gain",
         [](DeviceState& s) { s.Master.Bands[0].ShelfGain = kEqGainIndexMax; },
         "master.eq1.other_gain", "12"},
        {"type HS", [](DeviceState& s) { s.Master.Bands[5].BandType = 2; }, "master.eq6.type",
         std::string(BandTypeTexts()[2])},
        {"type byte 3 held to HS", [](DeviceState& s) { s.Master.Bands[5].BandType = 3; },
         "master.eq6.type", "HS"},
        // Limiter lists; the block does not hold them to their range.
        {"lowest threshold", [](DeviceState& s) { s.Outputs[2].Limiter.Threshold = 0; },
         "out3.limiter.threshold", std::string(ThresholdTexts()[0])},
        {"slowest attack", [](DeviceState& s) { s.Outputs[0].Limiter.Attack = 6; },
         "out1.limiter.attack", "50 ms"},
        {"release off the list", [](DeviceState& s) { s.Outputs[1].Limiter.Release = 9; },
         "out2.limiter.release", "code 9"},
    };
    for (const TextCase& c : cases) {
        // A fresh state for each case keeps one change from affecting the next.
        DeviceState state;
        c.set(state);
        EXPECT_EQ(shown(state, c.name), c.expected) << c.what;
    }
}

// Pins the layout callers rely on: four sections from master to out3, none of them empty.
TEST(BlockDescription, EverySectionInOrderWithUnitsWhereTheTextHasNone) {
    const auto d = describeBlockText(blockTextOf(DeviceState{}));
    ASSERT_TRUE(d);
    // This must stop the test on failure, since the lines after it index sections 0 and 3.
    ASSERT_EQ(d->sections.size(), 4u);
    EXPECT_EQ(d->sections[0].name, "master");
    EXPECT_EQ(d->sections[3].name, "out3");
    for (const DescribedSection& s : d->sections) {
        EXPECT_FALSE(s.values.empty());
        // The section prefix keeps names from different sections apart, which is what lets find
        // search all sections and stop at the first match.
        for (const DescribedValue& v : s.values)
            EXPECT_TRUE(v.name.starts_with(std::string(s.name) + ".")) << v.name;
    }
    struct Case {
        const char* name;
        const char* unit;
    };
    // The unit is empty where the text already carries it, as in "-3.5 dB", or where there is
    // none, as for Q and mute. Band and crossover texts are bare numbers, so Hz or dB comes
    // separately.
    const Case units[] = {{"out1.gain", ""},         {"master.volume", ""},
                          {"master.delay", ""},      {"out1.limiter.threshold", ""},
                          {"master.eq3.freq", "Hz"}, {"master.eq3.gain", "dB"},
                          {"out2.hp.freq", "Hz"},    {"master.eq3.q", ""},
                          {"out1.mute", ""}};
    for (const Case& c : units) {
        const DescribedValue* v = find(*d, c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->unit, c.unit) << c.name;
    }
}

// Wraps one payload in two frames, so any difference between the descriptions can come only from
// the header.
TEST(BlockDescription, OriginFromTheFrameHeader) {
    const auto payload = test::payloadOf(DeviceState{});
    const auto live = describeBlockText(blockTextOf(payload));
    const auto stored = describeBlockText(blockTextOf(payload, DeviceFrame::kCmdStoredGroup, 7));
    ASSERT_TRUE(live && stored);
    // Without an explicit command and group, blockTextOf gives a live block, whose group reads as
    // 0.
    EXPECT_EQ(live->origin, (BlockOrigin{DeviceFrame::kCmdBlock, 0}));
    EXPECT_EQ(stored->origin, (BlockOrigin{DeviceFrame::kCmdStoredGroup, 7}));
    EXPECT_EQ(live->sections, stored->sections);
    // A state described directly never had a frame, so its origin stays empty while the sections
    // are still complete.
    EXPECT_FALSE(describeState(DeviceState{}).origin);
    EXPECT_EQ(describeState(DeviceState{}).sections.size(), 4u);
}

TEST(BlockDescription, ShortTextIsNoBlockAndCaseDoesNotMatter) {
    DeviceState state;
    // 0xAB and 0xFE are written with letters in hex. With digits alone, lowercasing would change
    // nothing and the comparison below would prove little.
    state.Outputs[1].Bands[2].FreqIndex = 0xAB;
    state.Master.Delay = 0xFE;
    const std::string text = blockTextOf(state);
    // Dropping the last five characters leaves an incomplete block, which must give no description
    // at all rather than a partial one.
    EXPECT_FALSE(describeBlockText(text.substr(0, text.size() - 5)));
    EXPECT_FALSE(describeBlockText(""));
    std::string lower = text;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(describeBlockText(lower), describeBlockText(text));
    // Ties the text route to the direct one: both must give equal sections. Only sections are
    // compared, since the origin differs.
    EXPECT_EQ(describeBlockText(text)->sections, describeState(state).sections);
}

}  // namespace
}  // namespace ampdesk
