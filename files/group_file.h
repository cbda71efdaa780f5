#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ampdesk {

// A line of a group file is the hex text of a whole 332-byte block frame, as
// it came from the amplifier.
inline constexpr std::size_t kGroupFileLineLength = 664;

// How a group file read: usable, without any content, or not one of ours.
enum class FileVerdict { Good, Empty, Damaged };

// A line of a group file as a BlockText: exactly 664 hex digits of either
// case, given back upper-case; nullopt for anything else. Nothing inside the
// frame (header, ID, check byte) is examined: that is how the window loads a
// file. A restore from the command line checks the frame whole on top of this
// (blockFrameProblem, amplifier_transfer.h).
std::optional<std::string> groupFileLine(std::string_view line);

// Each line upper-case and followed by CR LF, the way our files are written.
std::string groupFileText(std::span<const std::string> lines);

}  // namespace ampdesk
