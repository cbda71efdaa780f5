/*
 * Turns text into the codes and table indexes the device state stores. A writer parses the text
 * first and returns Unreadable before touching its target, so a failed write leaves the old value
 * standing. Numbers go through readNumber and then the conversion of the matching editor field,
 * while words are looked up in caption lists and their position is stored. The typed number, not
 * the snapped one, is compared with the range to tell Stored from Clamped. Nothing is kept between
 * calls.
 */
#include "parameter_values.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "band_gain.h"
#include "band_response.h"
#include "crossover_response.h"
#include "editing_texts.h"
#include "fader.h"
#include "field_values.h"
#include "level_scales.h"
#include "nearest_index.h"
#include "number_text.h"

namespace ampdesk {

namespace {

// Only the space character is stripped, so a tab stays and makes a word comparison fail. The
// result is a view into the caller's text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Folds A to Z only and leaves other bytes as they are. With both end iterators given, std::equal
// returns false for different lengths instead of reading past the shorter text.
bool sameWord(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Both bounds count as inside: with a range of 0 to 10, 10 is Stored and 10.1 is Clamped.
ValueFit fitOf(double value, double low, double high) {
    return value < low || value > high ? ValueFit::Clamped : ValueFit::Stored;
}

// A FieldCommit of the band and crossover fields stored into `target`.
template <typename Accept>
ValueFit writeTableValue(int& target, std::string_view text, std::string_view unit, double low,
                         double high, Accept accept) {
    const std::optional<double> value = readNumber(text, unit);
    if (!value) return ValueFit::Unreadable;
    // What is stored comes from accept alone; low and high only decide the verdict, so they must
    // match the range accept works with.
    target = accept(*value).value;
    return fitOf(*value, low, high);
}

// A list of numbers with a unit (limiter), taken by value: the nearest entry,
// as a band field snaps to its table.
ValueFit writeListValue(int& code, std::span<const std::string_view> list, std::string_view unit,
                        std::string_view text) {
    std::vector<double> values;
    // The result is dereferenced unchecked, so each list entry must itself be readable as a number
    // with this unit.
    for (std::string_view entry : list) values.push_back(*readNumber(entry, unit));
    const std::optional<double> value = readNumber(text, unit);
    if (!value) return ValueFit::Unreadable;
    // The first and last entries serve as the bounds, so the list must run upwards and not be
    // empty. With entries 1, 2 and 5, a typed 9 is held to 5, index 2 is stored and the verdict is
    // Clamped.
    code = NearestIndex(values, std::clamp(*value, values.front(), values.back()));
    return fitOf(*value, values.front(), values.back());
}

// bandType chooses which of the band's two gains is written; it need not be the band's own type.
ValueFit writeBandGainOf(EqBand& band, int bandType, std::string_view text) {
    int index = 0;
    const ValueFit fit =
        writeTableValue(index, text, "dB", kBandGainMin, kBandGainMax, acceptBandGain);
    if (fit == ValueFit::Unreadable) return fit;
    // The type is changed on a copy because setActiveGainIndex goes by the band's type. Only the
    // two gains are copied back, so the real band keeps its type.
    EqBand typed = band;
    typed.BandType = bandType;
    setActiveGainIndex(typed, index);
    band.PeakGain = typed.PeakGain;
    band.ShelfGain = typed.ShelfGain;
    return fit;
}

}  // namespace

std::optional<double> readNumber(std::string_view text, std::string_view unit) {
    text = trimmed(text);
    // The size test comes first because a text shorter than the unit would make the subtraction
    // wrap around. For "-3.5 dB" the last two characters match, and the second trim removes the
    // space left before them.
    if (!unit.empty() && text.size() >= unit.size() &&
        sameWord(text.substr(text.size() - unit.size()), unit))
        text = trimmed(text.substr(0, text.size() - unit.size()));
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-3" would lose its plus and be read as -3.
        if (text.starts_with('-')) return std::nullopt;
    }
    return ParseUserValue(text);
}

std::optional<bool> readSwitch(std::string_view text) {
    text = trimmed(text);
    if (sameWord(text, "on")) return true;
    if (sameWord(text, "off")) return false;
    return std::nullopt;
}

// The first match wins, and its position is what callers store, so the order of a list is the
// order of its codes.
std::optional<int> readListWord(std::span<const std::string_view> list, std::string_view text) {
    text = trimmed(text);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (sameWord(list[i], text)) return static_cast<int>(i);
    return std::nullopt;
}

ValueFit writeVolume(int& volumeCode, std::string_view text) {
    // Code 0 is reached by word, before number parsing. "mute" matches in any case, but the
    // caption of code 0 must match exactly.
    if (const std::string_view t = trimmed(text); sameWord(t, "mute") || t == VolumeText(0)) {
        volumeCode = 0;
        return ValueFit::Stored;
    }
    const std::optional<double> db = readNumber(text, "dB");
    if (!db) return ValueFit::Unreadable;
    volumeCode = VolumeDbToCode(*db);
    // The range begins at code 1 because code 0 is the mute; a number below the level of code 1 is
    // therefore reported as Clamped.
    return fitOf(*db, VolumeDb(1), VolumeDb(kVolumeCodeMax));
}

ValueFit writeOutputGain(int& gainCode, int output, std::string_view text) {
    const std::optional<double> db = readNumber(text, "dB");
    if (!db) return ValueFit::Unreadable;
    // The present code goes in along with the typed value, and the upper limit depends on the
    // output.
    gainCode = acceptOutputGain(*db, output, gainCode).value;
    return fitOf(*db, GainCodeToDb(kGainCodeMin), outputGainDbMax(output));
}

ValueFit writeDelay(int& delayCode, std::string_view text) {
    const std::optional<double> ms = readNumber(text, "ms");
    if (!ms) return ValueFit::Unreadable;
    delayCode = DelayMsToCode(*ms);
    return fitOf(*ms, DelayMs(0), DelayMs(kDelayCodeMax));
}

ValueFit writeFlag(int& flag, std::string_view text) {
    const std::optional<bool> on = readSwitch(text);
    if (!on) return ValueFit::Unreadable;
    flag = *on ? 1 : 0;
    return ValueFit::Stored;
}

ValueFit writeMute(int& on, std::string_view text) {
    const std::optional<bool> muted = readSwitch(text);
    if (!muted) return ValueFit::Unreadable;
    // The field holds whether the output sounds, so the sense is reversed: "on" stores 0 and "off"
    // stores 1.
    on = *muted ? 0 : 1;
    return ValueFit::Stored;
}

ValueFit writePolarity(int& polarity, std::string_view text) {
    for (int p = 0; p < 2; ++p) {
        // The words of both editions are tried whichever is in use. Polarity 0 is tested first, so
        // a word present in both sets would give 0.
        const std::array<std::string_view, 4> words = {
            outputPolarityCaption(p), masterPolarityCaption(Edition::A, p),
            masterPolarityCaption(Edition::B, p), p == 0 ? "normal" : "inverted"};
        if (readListWord(words, text)) {
            polarity = p;
            return ValueFit::Stored;
        }
    }
    return ValueFit::Unreadable;
}

ValueFit writeCrossoverFrequency(int& freqIndex, std::string_view text) {
    return writeTableValue(freqIndex, text, "Hz", kBandFreqMin, kBandFreqMax,
                           acceptCrossoverFrequency);
}

ValueFit writeAlignment(int& alignment, std::string_view text) {
    const std::optional<int> position = readListWord(AlignmentTexts(), text);
    if (!position) return ValueFit::Unreadable;
    alignment = *position;
    return ValueFit::Stored;
}

ValueFit writeThreshold(int& code, std::string_view text) {
    return writeListValue(code, ThresholdTexts(), "dBu", text);
}

ValueFit writeAttack(int& code, std::string_view text) {
    return writeListValue(code, AttackTexts(), "ms", text);
}

ValueFit writeRelease(int& code, std::string_view text) {
    return writeListValue(code, ReleaseTexts(), "ms", text);
}

ValueFit writeBandFrequency(EqBand& band, std::string_view text) {
    return writeTableValue(band.FreqIndex, text, "Hz", kBandFreqMin, kBandFreqMax,
                           acceptBandFrequency);
}

ValueFit writeBandQ(EqBand& band, std::string_view text) {
    // Q has no unit; the empty one makes readNumber skip its suffix test.
    return writeTableValue(band.QIndex, text, "", kBandQMin, kBandQMax, acceptBandQ);
}

ValueFit writeBandGain(EqBand& band, std::string_view text) {
    return writeBandGainOf(band, band.BandType, text);
}

ValueFit writeOtherBandGain(EqBand& band, std::string_view text) {
    const bool peak = activeBandGain(band.BandType) == BandGain::Peak;
    // The type passed on only selects the gain: LowShelf stands for the shelf kind when the band
    // is peaking, and Peq for the peaking kind otherwise.
    return writeBandGainOf(band, static_cast<int>(peak ? BandType::LowShelf : BandType::Peq), text);
}

ValueFit writeBandType(EqBand& band, std::string_view text) {
    const std::optional<int> type = readListWord(BandTypeTexts(), text);
    if (!type) return ValueFit::Unreadable;
    // The whole band is replaced, so changeBandType may adjust other fields along with the type.
    band = changeBandType(band, *type).band;
    return ValueFit::Stored;
}

int otherGainIndex(const EqBand& band) {
    const int other = activeBandGain(band.BandType) == BandGain::Peak
                          ? static_cast<int>(BandType::LowShelf)
                          : static_cast<int>(BandType::Peq);
    return gainIndexFor(band, other);
}

}  // namespace ampdesk
