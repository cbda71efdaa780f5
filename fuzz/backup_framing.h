#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ampdesk::fuzz {

// The files of a backup folder as one fuzz input: manifest.json's text,
// then for every further file a marker line "\n==> ", its name, "\n" and its
// bytes, up to the next marker. At most kMaxBackupFiles files besides the
// manifest; the rest of the input stays in the last one.
inline constexpr std::string_view kBackupFileMarker = "\n==> ";
inline constexpr std::size_t kMaxBackupFiles = 16;

using NamedFiles = std::vector<std::pair<std::string, std::string>>;

inline std::string frameBackup(const std::string& manifest, const NamedFiles& files) {
    std::string input = manifest;
    for (const auto& [name, text] : files)
        input += std::string(kBackupFileMarker) + name + "\n" + text;
    return input;
}

// The manifest first (named manifest.json), then the framed files.
inline NamedFiles unframeBackup(std::string_view input) {
    NamedFiles files;
    std::size_t marker = input.find(kBackupFileMarker);
    files.emplace_back("manifest.json", std::string(input.substr(0, marker)));
    while (marker != std::string_view::npos) {
        const std::size_t nameStart = marker + kBackupFileMarker.size();
        const bool last = files.size() == kMaxBackupFiles;  // the manifest is files[0]
        const std::size_t next =
            last ? std::string_view::npos : input.find(kBackupFileMarker, nameStart);
        const std::string_view entry = input.substr(
            nameStart, next == std::string_view::npos ? std::string_view::npos : next - nameStart);
        const std::size_t newline = entry.find('\n');
        const std::string_view name = entry.substr(0, newline);
        const std::string_view text =
            newline == std::string_view::npos ? std::string_view{} : entry.substr(newline + 1);
        files.emplace_back(std::string(name), std::string(text));
        marker = next;
    }
    return files;
}

}  // namespace ampdesk::fuzz
