#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "device_state.h"

// Values given as text on the command line, read and stored the way the
// window's editor of each parameter takes them: a number is held to the
// editor's range and snapped to its table or code, a list takes its words.
namespace ampdesk {

// What became of a value.
enum class ValueFit {
    Unreadable,  // not a value of the parameter: nothing was stored
    Stored,      // within range; stored, snapped to the nearest step
    Clamped,     // outside the range; the nearest bound was stored
};

// A number with or without its unit ("-3.5", "-3.5dB", "-3.5 dB"; units in
// any case), as the window's fields read numbers; a leading "+" is taken too.
std::optional<double> readNumber(std::string_view text, std::string_view unit);
// "on" or "off", in any case.
std::optional<bool> readSwitch(std::string_view text);
// The position of a list word, in any case ("peq", "24DB-LR").
std::optional<int> readListWord(std::span<const std::string_view> list, std::string_view text);

// The writers of each kind of parameter; the state is left alone when the
// value is unreadable.
ValueFit writeVolume(int& volumeCode, std::string_view text);
ValueFit writeOutputGain(int& gainCode, int output, std::string_view text);
ValueFit writeDelay(int& delayCode, std::string_view text);
// A switch stored as 1 for on (bass compensation, bridge mode).
ValueFit writeFlag(int& flag, std::string_view text);
// An output's mute: "on" silences it (On = 0).
ValueFit writeMute(int& on, std::string_view text);
// Polarity 0 (normal) or 1 (inverted), by the captions of either edition's
// buttons or by "normal" and "inverted".
ValueFit writePolarity(int& polarity, std::string_view text);
ValueFit writeCrossoverFrequency(int& freqIndex, std::string_view text);
ValueFit writeAlignment(int& alignment, std::string_view text);
ValueFit writeThreshold(int& code, std::string_view text);
ValueFit writeAttack(int& code, std::string_view text);
ValueFit writeRelease(int& code, std::string_view text);
ValueFit writeBandFrequency(EqBand& band, std::string_view text);
ValueFit writeBandQ(EqBand& band, std::string_view text);
// The gain the band's type uses, as the gain field edits it.
ValueFit writeBandGain(EqBand& band, std::string_view text);
// The gain kept for the other kind of type (peaking <-> shelf).
ValueFit writeOtherBandGain(EqBand& band, std::string_view text);
ValueFit writeBandType(EqBand& band, std::string_view text);

// The gain the band keeps for the other kind of type.
int otherGainIndex(const EqBand& band);

}  // namespace ampdesk
