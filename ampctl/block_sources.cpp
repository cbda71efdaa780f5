/*
 * Turns one source argument into the text of a parameter block and a label that says where it came
 * from. A path that exists is read as a file or backup folder, and its kind decides whether a
 * group is required or refused. Otherwise the argument is parsed as an amplifier name and the
 * block is fetched over that line's session. Callers can then treat a file and an amplifier alike.
 */
#include "block_sources.h"

#include <filesystem>

#include "backup_folder.h"
#include "hex_text.h"

namespace ampdesk::ctl {

std::variant<LoadedBlock, Failure> loadBlock(FileStore& files, Lines& lines,
                                             const std::string& source, std::optional<int> group) {
    std::error_code ec;
    // u8path takes the argument as UTF-8. With ec given, a lookup error does not throw and counts
    // as no such file.
    if (!std::filesystem::exists(std::filesystem::u8path(source), ec)) {
        auto parsed = parseAmplifierName(source);
        if (auto* why = std::get_if<std::string>(&parsed))
            return Failure{kBadFile, source + ": no such file, and " + *why};
        if (group) return Failure{kUsage, "--group picks a group of an eight-group file"};
        const auto& amp = std::get<AmplifierName>(parsed);
        auto session = lines.session(amp.line);
        if (auto* failure = std::get_if<Failure>(&session)) return *failure;
        auto access = std::get<LineSession*>(session)->access(amp.shownId);
        const auto live = access.liveBlock();
        if (!live) return accessFailure(amp, access.failure());
        return LoadedBlock{toHex(live->bytes()), amp.text() + " (block in use)"};
    }
    const auto read = readRestoreSource(files, source);
    if (!read.ok) return Failure{kBadFile, read.error};
    switch (read.kind) {
        case RestoreSource::Kind::SingleGroupFile:
            if (group)
                return Failure{kUsage, source + " is a single-group file: it has no --group"};
            return LoadedBlock{read.liveBlockText, source};
        case RestoreSource::Kind::EightGroupFile: {
            const int count = static_cast<int>(read.groupBlockTexts.size());
            if (!group)
                return Failure{kUsage, source + " is an eight-group file: pick one of its " +
                                           std::to_string(count) + " groups with --group K"};
            // Groups are numbered from 1 and the texts from 0, so --group 4 takes index 3; the
            // test keeps the index inside the list.
            if (*group < 1 || *group > count)
                return Failure{kUsage, "--group must be from 1 to " + std::to_string(count)};
            return LoadedBlock{read.groupBlockTexts[static_cast<std::size_t>(*group - 1)],
                               source + " group " + std::to_string(*group)};
        }
        case RestoreSource::Kind::BackupFolder:
            return Failure{kUsage, source +
                                       " is a backup folder: show or compare one of its files "
                                       "(<amplifier>-live.txt, <amplifier>-groups.txt)"};
    }
    return Failure{kBadFile, source + ": not a file of ours"};
}

}  // namespace ampdesk::ctl
