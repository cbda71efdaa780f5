#include "backup_folder.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <system_error>

#include "backup_record_check.h"
#include "eight_group_file.h"
#include "hex_text.h"
#include "sha256.h"
#include "single_group_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ampdesk {

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

std::string dump(const OrderedJson& json) {
    // Names and ports are bytes from the amplifier or the user; what is not
    // UTF-8 is replaced in the texts (the hex keeps the bytes).
    return json.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

std::string utcText(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string nameText(const std::array<std::uint8_t, AmplifierRecord::kNameSize>& name) {
    std::string text;
    for (std::uint8_t byte : name) {
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

OrderedJson infoOf(const AmplifierRecord& amp) {
    OrderedJson names = OrderedJson::array();
    for (const auto& name : amp.names)
        names.push_back({{"text", nameText(name)},
                         {"hex", toHex(std::vector<std::uint8_t>(name.begin(), name.end()))}});
    return {
        {"port", amp.port},
        {"id", amp.shownId},
        {"names", names},
        {"settings", toHex(std::vector<std::uint8_t>(amp.settings.begin(), amp.settings.end()))},
        {"status",
         {{"temperature", amp.status.temperatureText()},
          {"temperatureIndex", amp.status.temperatureIndex},
          {"attenuation", amp.status.attenuationText()},
          {"attenuationDb", amp.status.attenuation}}},
    };
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string randomTail() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tail;
    for (std::uint64_t bits = random(); tail.size() < 8; bits >>= 4) tail += kDigits[bits & 0xF];
    return tail;
}

fs::path pathOf(const std::string& path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

std::string textOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The new names must survive a power cut before the old backup goes.
void syncFolder(const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

// dir may be replaced only when it holds nothing or one of our backups:
// anything else is the user's and is never swapped away and removed.
std::string refusalToReplace(FileStore& files, const fs::path& dir) {
    std::error_code ec;
    const auto status = fs::symlink_status(dir, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (status.type() != fs::file_type::directory) return "exists and is not a folder";
    if (fs::is_empty(dir, ec) && !ec) return {};
    const auto manifest = files.readText(textOf(dir / std::string(kBackupManifest)));
    if (manifest.ok) {
        const OrderedJson json = OrderedJson::parse(manifest.text, nullptr, false);
        if (json.is_object() && json.contains("format") && json["format"] == kBackupFormat)
            return {};
    }
    return "exists and is not a backup folder; it is left alone";
}

// Puts the whole new folder where dir is; the old one, if any, ends up at
// aside. False with a message when dir is still as it was.
bool putInPlace(const fs::path& fresh, const fs::path& dir, fs::path& aside, bool dirExists,
                std::string& error) {
    std::error_code ec;
    if (!dirExists) {
        fs::rename(fresh, dir, ec);
        if (ec) error = ec.message();
        return !ec;
    }
#ifdef __linux__
    // One step: at no moment is there no backup under dir.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) == 0) {
        aside = fresh;  // which now names the old backup
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::generic_category().message(errno);
        return false;
    }
#endif
    // File systems without the exchange: the old backup aside, the new in.
    fs::rename(dir, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    fs::rename(fresh, dir, ec);
    if (ec) {
        error = ec.message();
        std::error_code back;
        fs::rename(aside, dir, back);
        return false;
    }
    return true;
}

}  // namespace

std::string backupStem(const std::string& port, int shownId) {
    // Runs of anything but ASCII letters, digits and '_' become one '-': no
    // separators, no dots (hidden files, "..", Windows' trailing dots).
    std::string stem;
    for (char c : port) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (plain)
            stem += c;
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    if (!stem.empty() && stem.back() == '-') stem.pop_back();
    if (stem.empty()) stem = "amp";
    return stem + "-id" + std::to_string(shownId);
}

BackupFilesResult backupFiles(const BackupContents& contents, const BackupWriteOptions& options) {
    if (contents.amplifiers.empty()) return {false, "nothing to back up", {}};
    BackupFilesResult result;
    OrderedJson amplifiers = OrderedJson::array();
    std::set<std::string> stems;  // lower-case: Windows' names ignore case
    for (std::size_t i = 0; i < contents.amplifiers.size(); ++i) {
        const AmplifierRecord& amp = contents.amplifiers[i];
        if (auto wrong = backup_check::recordProblem(amp))
            return {false, "amplifier " + std::to_string(i + 1) + ": " + *wrong, {}};
        std::string stem = backupStem(amp.port, amp.shownId);
        for (int n = 2; !stems.insert(lowerCase(stem)).second; ++n)
            stem = backupStem(amp.port, amp.shownId) + "-" + std::to_string(n);
        const std::string live = stem + "-live.txt";
        const std::string groups = stem + "-groups.txt";
        const std::string info = stem + ".json";
        result.files.push_back({live, SingleGroupFile::write(amp.liveBlockText)});
        result.files.push_back({groups, EightGroupFile::write(amp.groupBlockTexts)});
        result.files.push_back({info, dump(infoOf(amp))});
        amplifiers.push_back({{"port", amp.port},
                              {"id", amp.shownId},
                              {"files", {{"live", live}, {"groups", groups}, {"info", info}}}});
    }
    OrderedJson listed = OrderedJson::array();
    for (const BackupFile& file : result.files)
        listed.push_back({{"name", file.name},
                          {"size", file.text.size()},
                          {"sha256", Sha256::hexOf(file.text)}});
    OrderedJson manifest = {{"format", kBackupFormat},
                     {"version", kBackupVersion},
                     {"created", utcText(options.created)}};
    if (!options.programVersion.empty()) manifest["program"] = options.programVersion;
    manifest["amplifiers"] = amplifiers;
    manifest["files"] = listed;
    result.files.push_back({std::string(kBackupManifest), dump(manifest)});
    result.ok = true;
    return result;
}

BackupWriteResult writeBackupFolder(FileStore& files, const std::string& dirText,
                                    const BackupContents& contents,
                                    const BackupWriteOptions& options) {
    auto failed = [&](const std::string& why) {
        return BackupWriteResult{false, dirText + ": " + why, {}};
    };
    fs::path dir = pathOf(dirText);
    if (!dir.has_filename()) dir = dir.parent_path();  // "backup/" is "backup"
    if (!dir.has_filename() || dir.filename() == "." || dir.filename() == "..")
        return failed("not a folder name a backup can take");

    const BackupFilesResult composed = backupFiles(contents, options);
    if (!composed.ok) return failed(composed.error);
    const std::string refusal = refusalToReplace(files, dir);
    if (!refusal.empty()) return failed(refusal);
    std::error_code ec;
    const bool dirExists = fs::exists(fs::symlink_status(dir, ec));

    // Beside dir, so that the final rename stays on one file system.
    fs::path fresh;
    bool made = false;
    ec.clear();
    for (int attempt = 0; !made && !ec && attempt < 16; ++attempt) {
        fresh = dir;
        fresh += ".partial-" + randomTail();
        made = fs::create_directory(fresh, ec);
    }
    if (!made)
        return failed("cannot make " + textOf(fresh) + ": " +
                      (ec ? ec.message() : std::string("name taken")));

    auto abandon = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
        return failed(why + (dirExists ? "; the previous backup is untouched" : ""));
    };
    for (const BackupFile& file : composed.files) {
        const auto written = files.writeText(textOf(fresh / file.name), file.text);
        if (!written.ok) return abandon("cannot write " + file.name + ": " + written.error);
    }
    syncFolder(fresh);

    fs::path aside = dir;
    aside += ".old-" + randomTail();
    std::string error;
    if (!putInPlace(fresh, dir, aside, dirExists, error))
        return abandon("cannot put the new backup in place: " + error);
    syncFolder(dir.has_parent_path() ? dir.parent_path() : fs::path("."));

    BackupWriteResult result{true, {}, {}};
    if (dirExists) {
        fs::remove_all(aside, ec);
        if (ec)
            result.note = "the previous backup is left in " + textOf(aside) + ": " + ec.message();
    }
    return result;
}

}  // namespace ampdesk
