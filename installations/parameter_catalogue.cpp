/*
 * Builds the table that links a dotted name to a setting's unit, range text, reader, writer and
 * message type, and looks entries up in it. The table is made once, on first use, by a builder
 * that appends to one vector, the master first and then the three outputs. An entry's functions
 * hold no settings: they keep at most an index number and a function pointer, and are given the
 * state to read or change. Crossovers and bands are added by shared steps that tell the sections
 * apart by channel number. A lookup returns a pointer into the finished table.
 */
#include "parameter_catalogue.h"

#include <algorithm>
#include <array>

#include "band_gain.h"
#include "band_response.h"
#include "crossover_response.h"
#include "editing_texts.h"
#include "eq_scales.h"
#include "fader.h"
#include "field_values.h"
#include "level_scales.h"
#include "number_text.h"
#include "send_scheduler.h"

namespace ampdesk {

namespace {

// Index 0 is the master, and output k sits at k + 1. The entries keep views of these texts, not
// copies, so the array must last as long as the table.
constexpr std::array<std::string_view, 4> kSections = {"master", "out1", "out2", "out3"};

using Reader = std::function<std::string(const DeviceState&)>;
using Writer = std::function<ValueFit(DeviceState&, std::string_view)>;
using Output = SendScheduler::OutputSection;

// A list entry as its list shows it. Codes the block does not hold to a
// range (limiter, switches) can lie outside the list, where the window's list
// shows nothing; they are named by their code so that they still read and
// differ.
template <std::size_t N>
std::string listText(const std::array<std::string_view, N>& list, int code) {
    // Both ends are tested before the cast, because a negative code turned into size_t would index
    // far outside the list. With three entries, code 2 gives the last text and code 3 gives "code
    // 3".
    if (code < 0 || code >= static_cast<int>(N)) return "code " + std::to_string(code);
    return std::string(list[static_cast<std::size_t>(code)]);
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& list) {
    std::string out;
    for (std::string_view entry : list) {
        // The separator goes in front of an entry once something has been written, so none trails
        // at the end and an empty list gives an empty text.
        if (!out.empty()) out += ", ";
        out += entry;
    }
    return out;
}

// The ends arrive already formatted, so each caller decides on its own decimals. Without a step
// the text stops after the high end.
std::string span(const std::string& low, const std::string& high, const std::string& step = {}) {
    return low + " .. " + high + (step.empty() ? "" : " step " + step);
}

// The bass compensation and bridge displays show 0 and 1 only.
std::string flagText(int flag) {
    if (flag == 0 || flag == 1) return std::string(switchText(flag == 1));
    // Unlike the polarity readers, where any value but 0 counts as inverted, a stored 2 is not
    // taken for "on" here but reads "code 2".
    return "code " + std::to_string(flag);
}

// The edition passed is the catalogue's fixed one, so one code reads the same for the master and
// for the outputs.
std::string delayText(int code) {
    const DelayTextSet t = DelayTexts(code, kCatalogueEdition);
    return t.Ms + " / " + t.Metres + " / " + t.Feet;
}

// Gathers the entries in m_out while the add functions run, in the order of their calls. A builder
// serves for one build only, because build() moves the vector away.
class CatalogueBuilder {
public:
    std::vector<Parameter> build() {
        addMaster();
        for (int k = 0; k < 3; ++k) addOutput(k);
        // m_out is a member, so returning it without the move would copy every entry with its
        // strings and functions.
        return std::move(m_out);
    }

private:
    // Callers pass only the part of the name behind the section: "out2" and "eq3.q" become
    // "out2.eq3.q". The values reach Parameter by position and must follow the order of its
    // fields. The section view is stored as given, so it has to point at text that outlives the
    // table, as the entries of kSections do.
    void add(std::string_view section, const std::string& name, std::string_view unit,
             bool textHasUnit, std::string range, Reader read, int messageType, Writer write) {
        m_out.push_back({std::string(section) + "." + name, section, unit, textHasUnit,
                         std::move(range), std::move(read), messageType, std::move(write)});
    }

    // The five settings added here directly share the message kMasterMain. The crossovers and
    // bands behind them take their message types from the channel or band number.
    void addMaster() {
        const std::string_view s = kSections[0];
        // Volume code 0 has a text of its own, listed after the numeric range. The range therefore
        // begins at code 1, and the step is measured between codes 1 and 2.
        const std::string volumeStep = FormatFixed(VolumeDb(2) - VolumeDb(1), 1);
        add(
            s, "volume", "dB", true,
            span(FormatFixed(VolumeDb(1), 1), FormatFixed(VolumeDb(kVolumeCodeMax), 1),
                 volumeStep) +
                ", " + VolumeText(0),
            [](const DeviceState& d) { return VolumeText(d.Master.Volume); },
            SendScheduler::kMasterMain,
            [](DeviceState& d, std::string_view v) { return writeVolume(d.Master.Volume, v); });
        // Made from the same two captions the reader chooses between, so the listing names exactly
        // what a reading can show.
        const std::string masterPolarities =
            std::string(masterPolarityCaption(kCatalogueEdition, 0)) + ", " +
            std::string(masterPolarityCaption(kCatalogueEdition, 1));
        add(
            s, "polarity", "", false, masterPolarities,
            [](const DeviceState& d) {
                // As after a block: any value but 0 is inverted.
                return std::string(
                    masterPolarityCaption(kCatalogueEdition, d.Master.Polarity != 0 ? 1 : 0));
            },
            SendScheduler::kMasterMain,
            [](DeviceState& d, std::string_view v) { return writePolarity(d.Master.Polarity, v); });
        add(
            s, "delay", "ms", true, delayRange(),
            [](const DeviceState& d) { return delayText(d.Master.Delay); },
            SendScheduler::kMasterMain,
            [](DeviceState& d, std::string_view v) { return writeDelay(d.Master.Delay, v); });
        add(
            s, "bass_compensation", "", false, switchRange(),
            [](const DeviceState& d) { return flagText(d.Master.BassCompensation); },
            SendScheduler::kMasterMain,
            [](DeviceState& d, std::string_view v) {
                return writeFlag(d.Master.BassCompensation, v);
            });
        add(
            s, "bridge", "", false, switchRange(),
            [](const DeviceState& d) { return flagText(d.Master.Bridge); },
            SendScheduler::kMasterMain,
            [](DeviceState& d, std::string_view v) { return writeFlag(d.Master.Bridge, v); });
        // The outputs use these two functions as well, passing 0 to 2 where the master passes
        // kMasterChannel.
        addCrossovers(s, kMasterChannel);
        addBands(s, kMasterChannel);
    }

    void addOutput(int k) {
        const std::string_view s = kSections[static_cast<std::size_t>(k) + 1];
        // k is captured by value because the table's functions run long after addOutput has
        // returned. The written return type matters too: without it the lambda would return a copy
        // of the channel, not a reference into the state.
        const auto out = [k](const DeviceState& d) -> const OutputChannel& {
            return d.Outputs[static_cast<std::size_t>(k)];
        };
        const auto edit = [k](DeviceState& d) -> OutputChannel& {
            return d.Outputs[static_cast<std::size_t>(k)];
        };
        // Mute, polarity, gain and delay go out with the main message and the three limiter
        // settings with the limiter message, so a wrong type here would send a section without the
        // change.
        const int main = SendScheduler::messageTypeOfOutputSection(k, Output::Main);
        const int limiter = SendScheduler::messageTypeOfOutputSection(k, Output::Limiter);
        // The state holds the opposite of mute: On at 0 reads "on", any other value reads "off".
        add(
            s, "mute", "", false, switchRange(),
            [out](const DeviceState& d) { return std::string(switchText(out(d).On == 0)); }, main,
            [edit](DeviceState& d, std::string_view v) { return writeMute(edit(d).On, v); });
        const std::string polarities =
            std::string(outputPolarityCaption(0)) + ", " + std::string(outputPolarityCaption(1));
        add(
            s, "polarity", "", false, polarities,
            [out](const DeviceState& d) {
                return std::string(outputPolarityCaption(out(d).Polarity != 0 ? 1 : 0));
            },
            main,
            [edit](DeviceState& d, std::string_view v) {
                return writePolarity(edit(d).Polarity, v);
            });
        // The upper limit depends on the output, which is why both the range and the writer are
        // given k. The step is the distance between the two lowest gain codes.
        add(
            s, "gain", "dB", true,
            span(FormatFixed(GainCodeToDb(kGainCodeMin), 1), FormatFixed(outputGainDbMax(k), 1),
                 FormatFixed(GainCodeToDb(kGainCodeMin + 1) - GainCodeToDb(kGainCodeMin), 1)),
            [out](const DeviceState& d) { return GainText(out(d).Gain); }, main,
            [edit, k](DeviceState& d, std::string_view v) {
                return writeOutputGain(edit(d).Gain, k, v);
            });
        add(
            s, "delay", "ms", true, delayRange(),
            [out](const DeviceState& d) { return delayText(out(d).Delay); }, main,
            [edit](DeviceState& d, std::string_view v) { return writeDelay(edit(d).Delay, v); });
        addCrossovers(s, k);
        // The range shows only the first and last entry of the threshold list, while attack and
        // release below list each of their entries.
        add(
            s, "limiter.threshold", "dBu", true,
            span(std::string(ThresholdTexts().front()), std::string(ThresholdTexts().back())),
            [out](const DeviceState& d) {
                return listText(ThresholdTexts(), out(d).Limiter.Threshold);
            },
            limiter,
            [edit](DeviceState& d, std::string_view v) {
                return writeThreshold(edit(d).Limiter.Threshold, v);
            });
        add(
            s, "limiter.attack", "ms", true, joined(AttackTexts()),
            [out](const DeviceState& d) { return listText(AttackTexts(), out(d).Limiter.Attack); },
            limiter,
            [edit](DeviceState& d, std::string_view v) {
                return writeAttack(edit(d).Limiter.Attack, v);
            });
        add(
            s, "limiter.release", "ms", true, joined(ReleaseTexts()),
            [out](const DeviceState& d) {
                return listText(ReleaseTexts(), out(d).Limiter.Release);
            },
            limiter,
            [edit](DeviceState& d, std::string_view v) {
                return writeRelease(edit(d).Limiter.Release, v);
            });
        addBands(s, k);
    }

    void addCrossovers(std::string_view s, int channel) {
        // Both filters accept the same frequency indexes, 0 to kFreqIndexMax, so one range text
        // serves the two entries.
        const std::string frequencies = span(frequencyText(0), frequencyText(kFreqIndexMax));
        // Both filters go out in the section's one crossover message.
        const int type = SendScheduler::messageTypeOfCrossover(channel);
        add(
            s, "hp.freq", "Hz", false, frequencies,
            [channel](const DeviceState& d) { return frequencyText(d.hpf(channel).FreqIndex); },
            type,
            [channel](DeviceState& d, std::string_view v) {
                return writeCrossoverFrequency(d.hpf(channel).FreqIndex, v);
            });
        add(
            s, "hp.align", "", false, joined(AlignmentTexts()),
            [channel](const DeviceState& d) {
                return listText(AlignmentTexts(), d.hpf(channel).Alignment);
            },
            type,
            [channel](DeviceState& d, std::string_view v) {
                return writeAlignment(d.hpf(channel).Alignment, v);
            });
        add(
            s, "lp.freq", "Hz", false, frequencies,
            [channel](const DeviceState& d) { return frequencyText(d.lpf(channel).FreqIndex); },
            type,
            [channel](DeviceState& d, std::string_view v) {
                return writeCrossoverFrequency(d.lpf(channel).FreqIndex, v);
            });
        add(
            s, "lp.align", "", false, joined(AlignmentTexts()),
            [channel](const DeviceState& d) {
                return listText(AlignmentTexts(), d.lpf(channel).Alignment);
            },
            type,
            [channel](DeviceState& d, std::string_view v) {
                return writeAlignment(d.lpf(channel).Alignment, v);
            });
    }

    void addBands(std::string_view s, int channel) {
        const std::string gains = span(eqGainText(0), eqGainText(kEqGainIndexMax));
        for (int j = 0; j < kBandsPerChannel; ++j) {
            // Bands are numbered through all channels. With six to a channel, out2.eq3 has channel
            // 1 and j 2, which gives 6 * 1 + 2 = 8. The name counts from 1, the index from 0.
            const int flat = kBandsPerChannel * channel + j;
            const std::string eq = "eq" + std::to_string(j + 1) + ".";
            // The five entries of a band share this type, so a change to any one of them is
            // carried by the same band message.
            const int type = SendScheduler::messageTypeOfBand(flat);
            // Turns a function that edits one band into a writer for the whole state. The band
            // index and the function pointer are copied into the inner lambda, which stays usable
            // after this loop pass has ended.
            const auto writeWith = [flat](ValueFit (*write)(EqBand&, std::string_view)) {
                return [flat, write](DeviceState& d, std::string_view v) {
                    return write(d.band(flat), v);
                };
            };
            add(
                s, eq + "freq", "Hz", false, span(frequencyText(0), frequencyText(kFreqIndexMax)),
                [flat](const DeviceState& d) { return bandRowTexts(d.band(flat)).frequency; }, type,
                writeWith(writeBandFrequency));
            add(
                s, eq + "q", "", false, span(qText(0), qText(kQIndexMax)),
                [flat](const DeviceState& d) { return bandRowTexts(d.band(flat)).q; }, type,
                writeWith(writeBandQ));
            add(
                s, eq + "gain", "dB", false, gains,
                [flat](const DeviceState& d) { return bandRowTexts(d.band(flat)).gain; }, type,
                writeWith(writeBandGain));
            add(
                s, eq + "type", "", false, joined(BandTypeTexts()),
                [flat](const DeviceState& d) {
                    return listText(BandTypeTexts(), d.band(flat).BandType);
                },
                type, writeWith(writeBandType));
            // Not shown by the window until the type changes, but held in the
            // block and brought back by a change of type.
            add(
                s, eq + "other_gain", "dB", false, gains,
                [flat](const DeviceState& d) { return eqGainText(otherGainIndex(d.band(flat))); },
                type, writeWith(writeOtherBandGain));
        }
    }

    static std::string switchRange() {
        return std::string(switchText(true)) + ", " + std::string(switchText(false));
    }
    // The limits come from the lowest and highest delay code, so the listing follows the delay
    // scale if its constants change. Master and outputs share it.
    static std::string delayRange() {
        return span(FormatFixed(DelayMs(0), 3), FormatFixed(DelayMs(kDelayCodeMax), 3),
                    FormatFixed(kDelayMsPerStep, 3));
    }

    std::vector<Parameter> m_out;
};

}  // namespace

std::span<const std::string_view> catalogueSections() {
    return kSections;
}

const std::vector<Parameter>& parameterCatalogue() {
    // Built on the first call and kept until the program ends. Nothing alters the vector
    // afterwards, so references and pointers to its entries stay valid.
    static const std::vector<Parameter> catalogue = CatalogueBuilder().build();
    return catalogue;
}

const Parameter* findParameter(std::string_view name) {
    const auto& all = parameterCatalogue();
    // Compares the whole name exactly, upper and lower case included: "out1.mute" is found,
    // "Out1.Mute" and "mute" are not.
    const auto it =
        std::find_if(all.begin(), all.end(), [name](const Parameter& p) { return p.name == name; });
    return it == all.end() ? nullptr : &*it;
}

// Range texts and readers both take their words from here, so a listed word and a shown one cannot
// drift apart.
std::string_view switchText(bool on) {
    return on ? "on" : "off";
}

}  // namespace ampdesk
