#include "presets_texts.h"

#include <array>

namespace ampdesk {

namespace {

struct TextPair {
    PresetsText id;
    std::string a;
    std::string b;
};

// Edition A and edition B side by side, exactly as shown.
const std::array<TextPair, 1>& table() {
    static const std::array<TextPair, 1> texts = {{
        {PresetsText::Overtime, "overtime，再试一次。", "overtime，再试一次。"},
    }};
    return texts;
}

}  // namespace

const std::string& presetsText(PresetsText id, Edition edition) {
    for (const auto& entry : table())
        if (entry.id == id) return edition == Edition::A ? entry.a : entry.b;
    static const std::string none;
    return none;
}

}  // namespace ampdesk
