#pragma once

#include <QString>
#include <array>

#include "edition.h"

namespace ampdesk {

// One text of the window in both editions.
struct EditionText {
    const char* a;
    const char* b;

    QString in(Edition edition) const { return QString::fromUtf8(edition == Edition::A ? a : b); }
};

// Every window text that differs between the editions, the two columns side
// by side. Texts are kept exactly, blanks included: the device and the users
// know them that way.
namespace texts {

// clang-format off
//                                        edition A                 edition B
inline constexpr EditionText kStatusStart{"断开",                   "未连接"};
inline constexpr EditionText kButton3Start{"断开",                  "未连接"};
inline constexpr EditionText kForm4Caption{"BTL模式",               "BTL Mode"};
inline constexpr EditionText kBtlItem{"关于BTL",                    "关于桥接"};
inline constexpr EditionText kExchangeWait{"请稍候，做数据交换。",  "请稍候，正在做数据交换."};

// Panel titles by section: outputs 1, 2, 3, then the master.
inline constexpr std::array<EditionText, 4> kEqTitle{{
    {"高音--EQ",     "高--EQ"},
    {"中音-EQ",      "中--EQ "},
    {"低音-EQ",      "低--EQ "},
    {"主控--EQ",     "主控 EQ "},
}};
inline constexpr std::array<EditionText, 4> kCrossoverTitle{{
    {"高音-滤波器",  "高--高低通 "},
    {"中音滤波器",   "中--高低通"},
    {"低音滤波器",   "低--高低通"},
    {"主控-滤波器",  "主控\\高低通"},
}};
inline constexpr std::array<EditionText, 3> kGainTitle{{
    {"高音--增益",   "高--增益  "},
    {"中音-增益",    "中--增益 "},
    {"低音-增益",    "低--增益 "},
}};
inline constexpr std::array<EditionText, 4> kDelayTitle{{
    {"高音---延迟",  "高--延迟   "},
    {"中音--延迟",   "中--延迟  "},
    {"低音--延迟",   "低 --延迟 "},
    {"主控---延迟",  "主控\\延迟  "},
}};
inline constexpr std::array<EditionText, 3> kLimiterTitle{{
    {"高音---限幅器", "高--限幅器   "},
    {"中音--限幅器",  "中--限幅器  "},
    {"低音--限幅器",  "低--限幅器  "},
}};

// The strip: row names (master, outputs 1, 2, 3) and button captions.
inline constexpr std::array<EditionText, 4> kRowName{{
    {" 主控",        " 主控 "},
    {" 高音",        " 1/路 "},
    {" 中音",        " 2/路   "},
    {" 低音",        " 3/路 "},
}};
inline constexpr EditionText kMute{"哑",                            "静音"};
inline constexpr std::array<EditionText, 3> kEqButton{{
    {"EQ/HPF/LPF",   "EQ/高低通"},
    {"EQ/HPF/LPF",   "EQ\\高低通"},
    {"EQ/HPF/LPF",   "EQ/高低通"},
}};
inline constexpr EditionText kMasterEq{"主控 EQ",                   "主控EQ"};
inline constexpr EditionText kBridge{"线下模式",                    "桥接"};
inline constexpr EditionText kBridgeHint{"",                        "可在帮助里查看成BTL图例"};
inline constexpr EditionText kBassCompensation{"低音补偿",          "补偿"};
inline constexpr EditionText kMasterPolarityStart{"Pol(+)",         "+"};
inline constexpr EditionText kVolumeStart{"靜音",                   "静音"};

// The band table.
inline constexpr std::array<EditionText, 4> kBandHeading{{
    {"  频率",       "  频率 "},
    {"  Q 值",       "   Q 值   "},
    {"  增益     ",  "       增益     "},
    {"  类型     ",  "     类型     "},
}};
inline constexpr EditionText kBandReset{"滤波器复位",               "0 dB"};

// The delay texts shown before any delay has been displayed.
inline constexpr std::array<EditionText, 3> kDelayStart{{
    {"0.000 Ms",     "0.00 Ms"},
    {"0.000 Mt",     "0.00 Mm"},
    {"0.000 Ft",     "0.00 Ft"},
}};

// File box.
inline constexpr EditionText kSaveOneGroup{"保存一组到电脑",        "保存 1 组到电脑"};
inline constexpr EditionText kSaveEightGroups{"保存8组到电脑",      "保存 8 组到电脑"};

// Connection bar: the preset lists as designed (replaced by the name reply),
// the ID-assignment label.
inline constexpr std::array<EditionText, 8> kPresetEntry{{
    {"用户0:",       "自设0:"},
    {"用户1:",       "自设1:"},
    {"用户2:",       "自设2:"},
    {"用户3:",       "自设3:"},
    {"预设4:",       "预设4:"},
    {"预设5:",       "预设5:"},
    {"预设6:",       "预设6:"},
    {"预设7:",       "预设7:"},
}};
inline constexpr EditionText kIdBoxLabel{"设置设备ID :",            "设置 ID :"};

// Initial-data box.
inline constexpr EditionText kInitialDataTitle{"最初数据加载模式:", "初始数据加载模式:"};
inline constexpr EditionText kInitialDataSource{"指定一个初始数据设备ID:", "指定初始数据的一个设备ID:"};

// The File menu's export of the graph as shown: its item, the save dialog's
// title and file types, and what a failed write says (%1 the reason).
inline constexpr EditionText kExportGraphItem{"导出图形...",        "导出图形..."};
inline constexpr EditionText kExportGraphTitle{"导出图形",          "导出图形"};
inline constexpr EditionText kExportGraphTypes{"图形 (PNG, SVG, PDF)", "图形 (PNG, SVG, PDF)"};
inline constexpr EditionText kExportGraphFailed{"图形没有保存：%1", "图形没有保存：%1"};

// The network ports: the File menu's item and its dialog. %1 is an address
// or a port as the list names it.
inline constexpr EditionText kNetworkPortsItem{"网络端口...",       "网络端口..."};
inline constexpr EditionText kNetworkPortsTitle{"网络端口",         "网络端口"};
inline constexpr std::array<EditionText, 4> kNetworkPortHeading{{
    {"端口",         "端口"},
    {"名称",         "名称"},
    {"地址",         "地址"},
    {"备注",         "备注"},
}};
inline constexpr EditionText kNetworkPortNameLabel{"名称:",         "名称:"};
inline constexpr EditionText kNetworkPortAddressLabel{"地址:",      "地址:"};
inline constexpr EditionText kNetworkPortHint{"地址: tcp://主机:端口 或 rfc2217://主机:端口",
                                              "地址: tcp://主机:端口 或 rfc2217://主机:端口"};
inline constexpr EditionText kNetworkPortAdd{"添加",                "添加"};
inline constexpr EditionText kNetworkPortEdit{"修改",               "修改"};
inline constexpr EditionText kNetworkPortRemove{"删除",             "删除"};
inline constexpr EditionText kNetworkPortClose{"关闭",              "关闭"};
inline constexpr EditionText kNetworkPortThisRun{"仅本次运行 (--port)", "仅本次运行 (--port)"};
inline constexpr EditionText kNetworkPortInUse{"使用中",            "使用中"};
inline constexpr EditionText kAddressMissing{"请输入地址，如 tcp://192.168.1.50:4001。",
                                             "请输入地址，如 tcp://192.168.1.50:4001。"};
inline constexpr EditionText kAddressNotNetwork{"“%1”不是网络地址: 须以 tcp:// 或 rfc2217:// 开头。",
                                                "“%1”不是网络地址: 须以 tcp:// 或 rfc2217:// 开头。"};
inline constexpr EditionText kAddressMissingHost{"“%1”缺少主机名或 IP 地址。",
                                                 "“%1”缺少主机名或 IP 地址。"};
inline constexpr EditionText kAddressBadHost{"“%1”的主机名或 IP 地址不对 (IPv6 地址写在 [ ] 中，如 [::1])。",
                                             "“%1”的主机名或 IP 地址不对 (IPv6 地址写在 [ ] 中，如 [::1])。"};
inline constexpr EditionText kAddressMissingPort{"“%1”缺少端口号，如 tcp://主机:4001。",
                                                 "“%1”缺少端口号，如 tcp://主机:4001。"};
inline constexpr EditionText kAddressBadPort{"“%1”的端口号不对: 须是 1 到 65535 之间的数。",
                                             "“%1”的端口号不对: 须是 1 到 65535 之间的数。"};
inline constexpr EditionText kAddressTaken{"“%1”已在列表中: %2。",  "“%1”已在列表中: %2。"};
inline constexpr EditionText kNetworkPortsFull{"网络端口已满 (最多 %1 个)。",
                                               "网络端口已满 (最多 %1 个)。"};
inline constexpr EditionText kPortThisRunOnly{"%1 来自命令行 (--port)，只用于本次运行，不能修改或删除。",
                                              "%1 来自命令行 (--port)，只用于本次运行，不能修改或删除。"};
inline constexpr EditionText kPortInUse{"%1 正在使用中，断开连接后才能修改或删除。",
                                        "%1 正在使用中，断开连接后才能修改或删除。"};
inline constexpr EditionText kPortBeforeInUse{"删除 %1 会改变使用中的 %2 的编号，请断开连接后再删除。",
                                              "删除 %1 会改变使用中的 %2 的编号，请断开连接后再删除。"};
inline constexpr EditionText kNetworkPortsNotSaved{"无法保存到 %1，网络端口只用于本次运行。",
                                                   "无法保存到 %1，网络端口只用于本次运行。"};
// clang-format on

}  // namespace texts
}  // namespace ampdesk
