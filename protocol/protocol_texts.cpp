/*
 * Holds the protocol's texts for both editions in one table, which protocolText searches by ID.
 */
#include "protocol_texts.h"

#include <array>

namespace ampdesk {

namespace {

// One text in both wordings: a for edition A, b for edition B.
struct TextPair {
    ProtocolText id;
    std::string a;
    std::string b;
};

// Edition A and edition B side by side, exactly as shown.
const std::array<TextPair, 12>& table() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // Trailing blanks belong to the texts. A new entry needs the array size raised in both places.
    static const std::array<TextPair, 12> texts = {{
        {ProtocolText::LinkLost, "中断。", "连接已中断"},
        {ProtocolText::ConnectTimeout, "连接超时，请正确该用户的设备ID。",
         "连接超时.请确保该设备ID是正确的。               "},
        {ProtocolText::IdChanged, "设备ID更改", "设备ID更改为       "},
        {ProtocolText::PresetSaved, "成功保存。", "成功保存。        "},
        {ProtocolText::LastGroupUser, "The last load group:Usr", "最后一个加载组:自设    "},
        {ProtocolText::LastGroupPreset, "The last load group:Pre", "最后一个加载组:预设    "},
        {ProtocolText::MasterPolarityPlus, "相位 +", "+"},
        {ProtocolText::MasterPolarityMinus, "相位 -", "-"},
        {ProtocolText::MasterPolarityPlusFile, "Pol(+)", "+"},
        {ProtocolText::MasterPolarityMinusFile, "Pol(-)", "-"},
        {ProtocolText::SettingsWriteInBroadcast, "广播模式下不能更改设备设置，请单独连接设备。",
         "广播模式下不能更改设备设置，请单独连接设备。"},
        {ProtocolText::SettingsNotReadYet, "尚未读取设备设置，请稍后再试。",
         "尚未读取设备设置，请稍后再试。"},
    }};
    return texts;
}

}  // namespace

// The order of the table does not matter, since the ID is compared. MasterPolarityPlus gives "相位
// +" in edition A and "+" in B. An ID without an entry gives an empty string, also static, so the
// returned reference outlives the call.
const std::string& protocolText(ProtocolText id, Edition edition) {
    for (const auto& entry : table())
        if (entry.id == id) return edition == Edition::A ? entry.a : entry.b;
    static const std::string none;
    return none;
}

}  // namespace ampdesk
