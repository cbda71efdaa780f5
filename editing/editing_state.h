#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ampdesk {

// Which editing panel is open.
enum class PanelKind : int {
    None = -1,
    Eq = 0,  // EQ and crossover
    Limiter = 1,
    Delay = 2,
    Gain = 3,
    Search = 4,  // search results
    Temperature = 6,
};

inline constexpr int kSectionNone = -1;
inline constexpr int kSectionMaster = 3;

// The window-wide state that the editors share.
struct EditingState {
    int CurrentSection = kSectionNone;  // 0..2 outputs, 3 master, -1 none
    PanelKind Panel = PanelKind::None;
    std::uint8_t SwitchingEq = 0;  // an EQ button is closing the previous panel
    // One pair for every number field: the first field entered while the
    // guard is 1 saves its text; leaving a field sets the guard again.
    int EditGuard = 1;
    std::string SavedEditText;
    int LoadingControls = 0;  // program code is moving the delay bar or volume slider
    std::array<int, 3> KnobLeft{73, 73, 73};
    std::array<int, 3> KnobTop{62, 62, 62};
    bool Dragging = false;  // the fader knob is held
    // Edition A's bypass boxes, one per band row, shared by whatever section
    // is open; never stored in a block or a file.
    std::array<bool, 6> BandBypass{};

    bool sectionValid() const { return CurrentSection >= 0 && CurrentSection <= kSectionMaster; }
    bool outputOpen() const { return CurrentSection >= 0 && CurrentSection < kSectionMaster; }
};

}  // namespace ampdesk
