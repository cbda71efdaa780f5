#pragma once

#include <string>

namespace ampdesk {

class AmplifierLine;

// What every amplifier of a line holds, as text for checks from outside the
// process (ampsim --dump). One line per item, amplifiers numbered from 1 in
// the order they were added:
//   amp N id ID live <640 hex digits>
//   amp N id ID group G <640 hex digits>        (G = 1..20)
//   amp N id ID name G <40 hex digits>
//   amp N id ID settings <last loaded group> <two settings bytes> <temperature setting>
std::string describeLine(AmplifierLine& line);

// Replaces path with text through a temporary file beside it and a rename,
// so that a reader sees the old or the new text, never half of one. False
// when it cannot be written.
bool writeFileAtomically(const std::string& path, const std::string& text);

}  // namespace ampdesk
