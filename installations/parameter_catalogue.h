#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device_state.h"
#include "edition.h"
#include "parameter_values.h"

// Every parameter of a parameter block by the name the command line gives it
// ("master.volume", "out1.mute", "out2.eq3.q", "master.hp.freq"), with the
// text the window shows for it and the way the window's editor stores a new
// value. show, diff and set all go through this one table.
namespace ampdesk {

// Where the editions' texts differ (the delay's metres), the texts are those
// of the edition with the full strip.
inline constexpr Edition kCatalogueEdition = Edition::B;

struct Parameter {
    std::string name;          // lower-case, dotted, beginning with its section
    std::string_view section;  // "master", "out1", "out2" or "out3"
    // What a value is given in ("dB", "Hz", "ms", "dBu"; "" for Q, lists and
    // switches).
    std::string_view unit;
    // True when the shown text already ends in a unit of its own, as the
    // window writes it ("-8.0 dB", "8.652 Ms / 2.980 Mm / 9.777 Ft", "-19dBu").
    bool textHasUnit = false;
    // The values a parameter takes, for a listing: "-20.0 .. 5.0 step 0.1",
    // "PEQ, LS, HS".
    std::string range;
    // The parameter's text for a decoded state, as the window shows it.
    std::function<std::string(const DeviceState&)> read;
    // The message the window marks when the parameter changes: a MessageType
    // of the send queue (SendScheduler), whose section write carries it.
    int messageType = 0;
    // Stores a value given as text, held and snapped as the parameter's
    // editor in the window does; an unreadable value leaves the state alone.
    std::function<ValueFit(DeviceState&, std::string_view)> write;
};

// The sections in the order they are shown: the master, then outputs 1..3.
std::span<const std::string_view> catalogueSections();

// Every parameter, section by section in catalogueSections() order. Within a
// section: main settings, crossovers, limiter (outputs), then bands 1..6.
const std::vector<Parameter>& parameterCatalogue();

// The parameter of a name; null when there is none.
const Parameter* findParameter(std::string_view name);

// The words of the switches (mute, bass compensation, bridge mode), which the
// window shows by colour only.
std::string_view switchText(bool on);

}  // namespace ampdesk
