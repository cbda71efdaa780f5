/*
 * Renders the state of a line of amplifiers as text and replaces a file's content in one step. The
 * two functions do not call each other: a caller takes the text from the first, can compare it
 * with an earlier one, and hands it to the second.
 */
#include "line_dump.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "amplifier_line.h"
#include "hex_text.h"

namespace ampdesk {

namespace {

// Copies into a vector for toHex, so blocks, names and settings bytes can share this one helper.
template <typename Bytes>
std::string hexOf(const Bytes& bytes) {
    return toHex(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

std::string describeLine(AmplifierLine& line) {
    std::string text;
    for (std::size_t i = 0; i < line.amplifierCount(); ++i) {
        const VirtualAmplifier& amp = line.amplifier(i);
        // A first amplifier with ID 7 gives "amp 1 id 7 ", repeated on its lines so that each can
        // be understood without its neighbours.
        const std::string head =
            "amp " + std::to_string(i + 1) + " id " + std::to_string(amp.shownId()) + " ";
        text += head + "live " + hexOf(amp.liveBlock()) + "\n";
        for (int g = 1; g <= VirtualAmplifier::kGroupCount; ++g)
            text += head + "group " + std::to_string(g) + " " + hexOf(amp.storedGroup(g)) + "\n";
        for (int g = 1; g <= VirtualAmplifier::kGroupCount; ++g)
            text += head + "name " + std::to_string(g) + " " + hexOf(amp.groupName(g)) + "\n";
        const auto bytes = amp.settingsBytes();
        text += head + "settings " + std::to_string(amp.lastLoadedGroup()) + " " + hexOf(bytes) +
                " " + std::to_string(amp.temperatureSetting()) + "\n";
    }
    return text;
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    // Built from path so that both names lie in one directory; rename fails across file systems.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Pushes out what is still buffered, so that a full disk shows in the next check, before
        // the old file is replaced.
        out.flush();
        if (!out) return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace ampdesk
