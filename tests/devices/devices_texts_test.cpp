/*
 * Pins the user-visible texts of both editions and the small functions that choose among them.
 * Table texts are compared by content, while the choosing functions are mostly checked by address,
 * which shows that they hand out the shared text object itself. The caption cases matter beyond
 * display, because the connect button decides what to do from its caption.
 */
#include <gtest/gtest.h>

#include "devices_texts.h"
#include "protocol_texts.h"

namespace ampdesk {
namespace {

// Every text in both editions, character for character (blanks matter: the
// users know the boxes by them).
TEST(DevicesTexts, BothEditionsReadExactly) {
    // Column a is the text of edition A and column b that of edition B; an entry is needed in both
    // even where the editions agree.
    struct Case {
        DevicesText id;
        const char* a;
        const char* b;
    };
    // Many pairs differ only in a blank or a punctuation mark, so a change that looks like tidying
    // up will fail here.
    const Case cases[] = {
        {DevicesText::NoPort, "无端口。", "无端口。"},
        {DevicesText::BlockTimeout, "连接超时，请再试一次。", "连接超时.请再试一次。"},
        {DevicesText::NamesTimeout, "连接超时，请再试一次。", "连接超时.请重试。"},
        {DevicesText::Button3Disconnected, "已断开连接", "未连接成功"},
        {DevicesText::Button3Connected, "已连接 ", "已连接 "},
        {DevicesText::Button3InitialDataClose, "连接   ", "已连接 "},
        {DevicesText::StatusDisconnected, "  已断开连接", "  未连接成功"},
        {DevicesText::StatusConnected, "  已连接  ", "  连接成功"},
        {DevicesText::BroadcastQuestion,
         "在广播模式，必须把所有的设备统一的数据，否则不能播放模式。",
         "在广播模式中必须把所有设备统一数据，否则不能播放模式。"},
        {DevicesText::BroadcastQuestionTitle, "通知", "通知"},
        {DevicesText::VersionLine1, "对于版本", "API的版本6.2.8"},
        {DevicesText::VersionLine2, "建于2013年12月9号", "建立在二零一三年十二月十六日"},
        {DevicesText::SearchWhileConnected, "请断开连接，然后重试。", "请断开连接，然后再试一次。"},
        {DevicesText::SearchNothingFull, "搜索结果：无", "请检查USB与连接线"},
        {DevicesText::SearchNothingQuick, "搜索结果：无", "请检查USB与连接线."},
        {DevicesText::SearchFoundFull, "搜索结果：", "搜索结果 ："},
        {DevicesText::SearchFoundQuick, "搜索结果:", "搜索结果 ："},
        {DevicesText::SearchEntryIdFull, "设备ID", "设备ID   "},
        {DevicesText::SearchEntryIdQuick, "设备ID", "设备 ID  "},
        {DevicesText::IdNotConnected, "11111111111", "未连接成功"},
        {DevicesText::IdOutOfRange, "请输入1?255号。", "请输入1?255数字号码。"},
        {DevicesText::BroadcastNeedsDisconnect, "请断开连接。", "请断开连接。"},
        {DevicesText::BroadcastOn, "广播模式已开通。", "广播模式已开通。"},
        {DevicesText::BroadcastOff, "广播模式关闭。", "广播模式已关闭。"},
        {DevicesText::InitialDataNoReply, "该设备没有响应，请再次尝试或检查 ID 是否正确。",
         "设备ID没有任何反应，请再试一次或检查ID是否正确。"},
        {DevicesText::NetworkBadAddress, "网络地址无效。", "网络地址无效。"},
        {DevicesText::NetworkHostNotFound, "找不到该主机。", "找不到该主机。"},
        {DevicesText::NetworkRefused, "该地址拒绝连接。", "该地址拒绝连接。"},
        {DevicesText::NetworkUnreachable, "无法到达该网络地址。", "无法到达该网络地址。"},
        {DevicesText::NetworkTimedOut, "连接该网络地址超时。", "连接该网络地址超时。"},
        {DevicesText::NetworkInUse, "该设备服务器正由另一个程序使用。",
         "该设备服务器正由另一个程序使用。"},
        {DevicesText::NetworkNoComPort, "该设备服务器不接受串口设置。",
         "该设备服务器不接受串口设置。"},
    };
    for (const auto& c : cases) {
        // The text is compared with the literal by content, and the number printed on failure is
        // the enumerator's value, which identifies the row.
        EXPECT_EQ(devicesText(c.id, Edition::A), c.a) << static_cast<int>(c.id);
        EXPECT_EQ(devicesText(c.id, Edition::B), c.b) << static_cast<int>(c.id);
    }
}

// The function returns a pointer so that null can mean there is no reason to show. A missing
// device and no failure at all both give null, so a caller has to test the result before using it.
TEST(DevicesTexts, OnlyANetworkPortSaysWhyItDidNotOpen) {
    for (Edition e : {Edition::A, Edition::B}) {
        EXPECT_EQ(openFailureText(OpenFailure::NoDevice, e), nullptr);
        EXPECT_EQ(openFailureText(OpenFailure::None, e), nullptr);
        EXPECT_EQ(openFailureText(OpenFailure::Unreachable, e),
                  &devicesText(DevicesText::NetworkUnreachable, e));
        EXPECT_EQ(openFailureText(OpenFailure::BadAddress, e),
                  &devicesText(DevicesText::NetworkBadAddress, e));
    }
}

// Each of the three timers has its own text: the first comes from the protocol's table, the other
// two from the devices' table. Comparing addresses also catches a mix-up between texts that read
// the same, as BlockTimeout and NamesTimeout do in edition A.
TEST(DevicesTexts, HandshakeTimeOutsTakeTheProtocolsTextForChcon) {
    for (Edition e : {Edition::A, Edition::B}) {
        // The same object, not a copy that could drift.
        EXPECT_EQ(&handshakeTimeoutText(HandshakeTimer::chcon, e),
                  &protocolText(ProtocolText::ConnectTimeout, e));
        EXPECT_EQ(&handshakeTimeoutText(HandshakeTimer::chcon112, e),
                  &devicesText(DevicesText::BlockTimeout, e));
        EXPECT_EQ(&handshakeTimeoutText(HandshakeTimer::chcon188, e),
                  &devicesText(DevicesText::NamesTimeout, e));
    }
    // The address check above would pass whatever the text said, so the wording is pinned here as
    // well.
    EXPECT_EQ(handshakeTimeoutText(HandshakeTimer::chcon, Edition::A),
              "连接超时，请正确该用户的设备ID。");
}

// The port name is appended with nothing in between. Edition A's text ends in two blanks, giving a
// gap before COM3, while edition B's ends without one, so COM10 follows directly.
TEST(DevicesTexts, ConnectedStatusIsFollowedByThePortName) {
    EXPECT_EQ(connectedStatusText("COM3", Edition::A), "  已连接  COM3");
    EXPECT_EQ(connectedStatusText("COM10", Edition::B), "  连接成功COM10");
}

// Only the exact disconnected caption connects; the start caption, the
// connected one and the initial-data box's one all disconnect.
TEST(DevicesTexts, Button3ConnectsOnlyFromTheExactDisconnectedCaption) {
    struct Case {
        const char* caption;
        Edition edition;
        bool connects;
    };
    // Each edition's disconnected caption appears once with its own edition and once with the
    // other, where it must not connect. One trailing blank is enough to turn true into false, and
    // an empty caption does not connect either.
    const Case cases[] = {
        {"已断开连接", Edition::A, true},   {"未连接成功", Edition::B, true},
        {"未连接成功", Edition::A, false},  {"已断开连接", Edition::B, false},
        {"已断开连接 ", Edition::A, false}, {"断开", Edition::A, false},
        {"未连接", Edition::B, false},      {"已连接 ", Edition::A, false},
        {"连接   ", Edition::A, false},     {"", Edition::B, false},
    };
    // Nothing is trimmed or normalised before the comparison, so code that sets the caption has to
    // use the exact text from the table.
    for (const auto& c : cases)
        EXPECT_EQ(button3NextUseConnects(c.caption, c.edition), c.connects) << c.caption;
}

}  // namespace
}  // namespace ampdesk
