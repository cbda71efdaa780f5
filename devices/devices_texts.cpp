/*
 * Looks up the wording shown by the device-management controllers, one string per message and
 * edition. A constexpr table pairs the literals of both editions; the first lookup copies it into
 * strings that live until the program ends, and later lookups return references or pointers to
 * those. The other functions map a handshake timer, an open failure or a port name onto that
 * lookup, except that the connect time-out text comes from protocolText. The button caption is
 * also compared with the table, so its wording decides what the next use of the button does, not
 * only what is displayed.
 */
#include "devices_texts.h"

#include <array>
#include <utility>

#include "protocol_texts.h"

namespace ampdesk {

namespace {

// One row: the id with its wording in edition A (a) and edition B (b). Rows are found by id, so
// their order need not follow the enum. The size in the array type must match the number of rows:
// more rows do not compile, and fewer leave entries with null pointers, from which no std::string
// can be built.
struct TextPair {
    DevicesText id;
    const char* a;
    const char* b;
};

// Edition A and edition B side by side, exactly as shown, blanks included.
// clang-format off
constexpr std::array<TextPair, 32> kTexts = {{
    {DevicesText::NoPort,                   "无端口。",
                                            "无端口。"},
    {DevicesText::BlockTimeout,             "连接超时，请再试一次。",
                                            "连接超时.请再试一次。"},
    {DevicesText::NamesTimeout,             "连接超时，请再试一次。",
                                            "连接超时.请重试。"},
    {DevicesText::Button3Disconnected,      "已断开连接",
                                            "未连接成功"},
    {DevicesText::Button3Connected,         "已连接 ",
                                            "已连接 "},
    {DevicesText::Button3InitialDataClose,  "连接   ",
                                            "已连接 "},
    {DevicesText::StatusDisconnected,       "  已断开连接",
                                            "  未连接成功"},
    {DevicesText::StatusConnected,          "  已连接  ",
                                            "  连接成功"},
    {DevicesText::BroadcastQuestion,        "在广播模式，必须把所有的设备统一的数据，否则不能播放模式。",
                                            "在广播模式中必须把所有设备统一数据，否则不能播放模式。"},
    {DevicesText::BroadcastQuestionTitle,   "通知",
                                            "通知"},
    {DevicesText::VersionLine1,             "对于版本",
                                            "API的版本6.2.8"},
    {DevicesText::VersionLine2,             "建于2013年12月9号",
                                            "建立在二零一三年十二月十六日"},
    {DevicesText::SearchWhileConnected,     "请断开连接，然后重试。",
                                            "请断开连接，然后再试一次。"},
    {DevicesText::SearchNothingFull,        "搜索结果：无",
                                            "请检查USB与连接线"},
    {DevicesText::SearchNothingQuick,       "搜索结果：无",
                                            "请检查USB与连接线."},
    {DevicesText::SearchFoundFull,          "搜索结果：",
                                            "搜索结果 ："},
    {DevicesText::SearchFoundQuick,         "搜索结果:",
                                            "搜索结果 ："},
    {DevicesText::SearchEntryIdFull,        "设备ID",
                                            "设备ID   "},
    {DevicesText::SearchEntryIdQuick,       "设备ID",
                                            "设备 ID  "},
    {DevicesText::IdNotConnected,           "11111111111",
                                            "未连接成功"},
    {DevicesText::IdOutOfRange,             "请输入1?255号。",
                                            "请输入1?255数字号码。"},
    {DevicesText::BroadcastNeedsDisconnect, "请断开连接。",
                                            "请断开连接。"},
    {DevicesText::BroadcastOn,              "广播模式已开通。",
                                            "广播模式已开通。"},
    {DevicesText::BroadcastOff,             "广播模式关闭。",
                                            "广播模式已关闭。"},
    {DevicesText::InitialDataNoReply,       "该设备没有响应，请再次尝试或检查 ID 是否正确。",
                                            "设备ID没有任何反应，请再试一次或检查ID是否正确。"},
    {DevicesText::NetworkBadAddress,        "网络地址无效。",
                                            "网络地址无效。"},
    {DevicesText::NetworkHostNotFound,      "找不到该主机。",
                                            "找不到该主机。"},
    {DevicesText::NetworkRefused,           "该地址拒绝连接。",
                                            "该地址拒绝连接。"},
    {DevicesText::NetworkUnreachable,       "无法到达该网络地址。",
                                            "无法到达该网络地址。"},
    {DevicesText::NetworkTimedOut,          "连接该网络地址超时。",
                                            "连接该网络地址超时。"},
    {DevicesText::NetworkInUse,             "该设备服务器正由另一个程序使用。",
                                            "该设备服务器正由另一个程序使用。"},
    {DevicesText::NetworkNoComPort,         "该设备服务器不接受串口设置。",
                                            "该设备服务器不接受串口设置。"},
}};
// clang-format on

}  // namespace

// Searches the table for the id and uses the row's position to pick from the strings. The static
// array is filled on the first call, once even if several threads arrive together, and is not
// changed afterwards.
const std::string& devicesText(DevicesText id, Edition edition) {
    // Built once so that callers may keep the reference.
    static const auto strings = [] {
        // Same size and order as kTexts, so index i means the same text in both; first holds
        // edition A, second edition B.
        std::array<std::pair<std::string, std::string>, kTexts.size()> out;
        for (std::size_t i = 0; i < kTexts.size(); ++i) out[i] = {kTexts[i].a, kTexts[i].b};
        return out;
    }();
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (kTexts[i].id == id) return edition == Edition::A ? strings[i].first : strings[i].second;
    // Reached when an id has no row, for instance an enumerator added to the header but not to the
    // table: the caller gets an empty string and no error. It is static because the function
    // returns a reference, which must outlive the call.
    static const std::string none;
    return none;
}

const std::string& handshakeTimeoutText(HandshakeTimer timer, Edition edition) {
    switch (timer) {
        case HandshakeTimer::chcon:
            return protocolText(ProtocolText::ConnectTimeout, edition);
        case HandshakeTimer::chcon112:
            return devicesText(DevicesText::BlockTimeout, edition);
        // Leaves the switch for the return after it, so the names time-out text also serves as the
        // function's final value.
        case HandshakeTimer::chcon188:
            break;
    }
    return devicesText(DevicesText::NamesTimeout, edition);
}

// The blanks around the wording are part of the table text and none are added here: in edition A
// the port name follows two trailing blanks, in edition B it follows the last character directly.
std::string connectedStatusText(const std::string& portName, Edition edition) {
    return devicesText(DevicesText::StatusConnected, edition) + portName;
}

// The comparison is exact and for the given edition: edition A's disconnected caption tested
// against edition B gives false, and so does the same wording with one blank added.
bool button3NextUseConnects(const std::string& caption, Edition edition) {
    return caption == devicesText(DevicesText::Button3Disconnected, edition);
}

// The pointer refers to a string owned by devicesText, so the caller may keep it and must not
// delete it.
const std::string* openFailureText(OpenFailure failure, Edition edition) {
    switch (failure) {
        case OpenFailure::BadAddress:
            return &devicesText(DevicesText::NetworkBadAddress, edition);
        case OpenFailure::HostNotFound:
            return &devicesText(DevicesText::NetworkHostNotFound, edition);
        case OpenFailure::Refused:
            return &devicesText(DevicesText::NetworkRefused, edition);
        case OpenFailure::Unreachable:
            return &devicesText(DevicesText::NetworkUnreachable, edition);
        case OpenFailure::TimedOut:
            return &devicesText(DevicesText::NetworkTimedOut, edition);
        case OpenFailure::InUse:
            return &devicesText(DevicesText::NetworkInUse, edition);
        case OpenFailure::NoComPortOption:
            return &devicesText(DevicesText::NetworkNoComPort, edition);
        // These three have no wording here and share the nullptr below. As the switch has no
        // default label, a compiler that checks enum switches can report a newly added value.
        case OpenFailure::None:
        case OpenFailure::NoDevice:
        case OpenFailure::Interrupted:
            break;
    }
    return nullptr;
}

}  // namespace ampdesk
