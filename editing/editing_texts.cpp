/*
 * Picks the wording of the bridge question and of the polarity buttons for an edition. The bridge
 * texts come from a small table searched by id, while the master's polarity captions are fetched
 * from the protocol's table. The returned views of the bridge texts point at string literals, so
 * they stay valid for the whole run.
 */
#include "editing_texts.h"

#include <array>

#include "protocol_texts.h"

namespace ampdesk {

namespace {

struct TextPair {
    EditingText id;
    std::string_view a;
    std::string_view b;
};

// Edition A and edition B side by side, exactly as shown, blanks included.
// clang-format off
constexpr std::array<TextPair, 3> kTexts = {{
    {EditingText::BridgeOnQuestion,      "切换到桥接模式？", "切换到桥接模式???？"},
    {EditingText::BridgeOffQuestion,     "取消桥接模式？",   "取消桥接模式??????   "},
    {EditingText::BridgeQuestionCaption, "通知",             "注意  "},
}};
// clang-format on

}  // namespace

std::string_view editingText(EditingText id, Edition edition) {
    for (const auto& entry : kTexts)
        if (entry.id == id) return edition == Edition::A ? entry.a : entry.b;
    // An id without a row gives an empty view, not an error.
    return {};
}

// Bridge 1 asks about switching off; other values ask about switching on.
std::string_view bridgeQuestion(Edition edition, int bridge) {
    return editingText(bridge == 1 ? EditingText::BridgeOffQuestion : EditingText::BridgeOnQuestion,
                       edition);
}

std::string_view outputPolarityCaption(int polarity) {
    return polarity == 1 ? "-" : "+";
}

std::string_view masterPolarityCaption(Edition edition, int polarity) {
    return protocolText(polarity == 1 ? ProtocolText::MasterPolarityMinusFile
                                      : ProtocolText::MasterPolarityPlusFile,
                        edition);
}

}  // namespace ampdesk
