/*
 * Composes a backup as named texts in memory and puts it on disk by swapping whole folders.
 * writeBackupFolder first has backupFiles check the records and make the texts, then asks
 * inspectBackupPlace whether the target may be replaced, and only then creates a folder beside it.
 * Once that folder is filled, putInPlace exchanges the two or renames them in turn, and
 * removeBackupFiles clears away the old one. The order matters: until the swap a failure costs
 * just the new folder, and the old manifest, read before the swap, decides what may be deleted
 * after it.
 */
#include "backup_folder.h"

#include <algorithm>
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
    // The two platforms take the same arguments in opposite order.
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    // A four-digit year gives 20 characters, so with the closing zero 21 of the 32 bytes are used.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string nameText(const std::array<std::uint8_t, AmplifierRecord::kNameSize>& name) {
    std::string text;
    for (std::uint8_t byte : name) {
        // A name that fills all 20 bytes has no closing zero; the loop then ends with the array.
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

// The port and ID are written here as well as in the manifest, and the reader refuses the backup
// when the two disagree. Of the status, the reader rebuilds the record from the two numbers and
// checks the texts only for being there.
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

// Changes ASCII letters only, whatever the locale. That is enough for stems, which backupStem
// builds from ASCII alone.
std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string randomTail() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tail;
    // Each round takes the lowest four bits as one hex digit, so the eight digits use the low 32
    // of the 64 bits.
    for (std::uint64_t bits = random(); tail.size() < 8; bits >>= 4) tail += kDigits[bits & 0xF];
    return tail;
}

// Going through u8string makes the path library take the bytes as UTF-8; a plain std::string would
// be read in the system's code page on Windows. textOf is the way back.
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
    // Syncing is best effort: a folder that cannot be opened does not make the backup fail.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

// A folder's name as the user wrote it: "backup/" is "backup".
fs::path folderPathOf(const std::string& dirText) {
    fs::path dir = pathOf(dirText);
    // Without this the suffixes that writeBackupFolder appends would land inside the folder:
    // "backup/" would give "backup/.partial-..." instead of "backup.partial-...". A root such as
    // "/" still has no file name afterwards, which the callers refuse.
    if (!dir.has_filename()) dir = dir.parent_path();
    return dir;
}

// "a.txt, com5/, notes.txt and 3 more": what the user is shown of names.
std::string someNames(const std::vector<std::string>& names) {
    // With six names the first four are shown, followed by "and 2 more".
    constexpr std::size_t kShown = 4;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

// Removes from folder exactly the files a backup listed there and its
// manifest, then the folder if that left it empty; anything else in it stays
// where it is. The note for the user when the folder stays.
std::string removeBackupFiles(const fs::path& folder, const std::vector<std::string>& listed) {
    std::string failed;
    std::error_code ec;
    std::vector<std::string> names = listed;
    // The manifest is never in the listed names, so it is added here, and last, after the files it
    // describes.
    names.emplace_back(kBackupManifest);
    for (const std::string& name : names) {
        fs::remove(folder / pathOf(name), ec);
        // Only the first failure is kept for the note, but the loop goes on and removes what it
        // can. A file that is already gone is no error to fs::remove.
        if (ec && failed.empty()) failed = name + ": " + ec.message();
    }
    // fs::remove deletes a folder only when it is empty, so this cannot take a file along that the
    // loop above left.
    if (fs::remove(folder, ec) && !ec) return {};
    std::string why = failed;
    if (why.empty()) {
        // A second error code keeps the reason from the failed removal in ec, which is the text to
        // show when the folder is empty or cannot be looked into.
        std::error_code listing;
        why = fs::is_empty(folder, listing) || listing
                  ? ec.message()
                  : "it holds what the previous backup's manifest did not list";
    }
    return "the previous backup is left in " + textOf(folder) + ": " + why;
}

// Tells the caller what to do with the new folder and what to say. In both failing cases the new
// folder still has its own name and can be deleted; after OldAside the user must also learn the
// name of the old one.
enum class Placed {
    Done,          // the new backup is at dir, the old one (if any) at aside
    DirUntouched,  // nothing moved
    OldAside,      // the old backup is at aside and could not be moved back
};

// Puts the whole new folder where dir is; the old one, if any, ends up at
// aside. The message says why when it did not.
Placed putInPlace(const fs::path& fresh, const fs::path& dir, fs::path& aside, bool dirExists,
                  std::string& error) {
    std::error_code ec;
    // With nothing at dir there is nothing to lose, and one rename is enough.
    if (!dirExists) {
        fs::rename(fresh, dir, ec);
        if (ec) error = ec.message();
        return ec ? Placed::DirUntouched : Placed::Done;
    }
#ifdef __linux__
    // One step: at no moment is there no backup under dir.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) == 0) {
        // The caller cleans up whatever aside names. Left at its first value, it would point to a
        // folder that was never made, and the old backup would stay behind.
        aside = fresh;  // which now names the old backup
        return Placed::Done;
    }
    // Only these two errors mean that the exchange is not supported here and lead on to the two
    // renames. Any other error ends the attempt with both folders where they were.
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::generic_category().message(errno);
        return Placed::DirUntouched;
    }
#endif
    // File systems without the exchange: the old backup aside, the new in.
    fs::rename(dir, aside, ec);
    if (ec) {
        error = ec.message();
        return Placed::DirUntouched;
    }
    fs::rename(fresh, dir, ec);
    if (ec) {
        error = ec.message();
        std::error_code back;
        // The old backup goes back under its own name. Its own error code keeps the reason for the
        // failed rename in ec apart from a failure of this one.
        fs::rename(aside, dir, back);
        if (!back) return Placed::DirUntouched;
        error += "; the previous backup could not be moved back (" + back.message() + ")";
        return Placed::OldAside;
    }
    return Placed::Done;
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
    // The suffix also keeps a port such as "COM4" from giving a file name that Windows takes for
    // the device.
    return stem + "-id" + std::to_string(shownId);
}

BackupFilesResult backupFiles(const BackupContents& contents, const BackupWriteOptions& options) {
    if (contents.amplifiers.empty()) return {false, "nothing to back up", {}};
    BackupFilesResult result;
    OrderedJson amplifiers = OrderedJson::array();
    std::set<std::string> stems;  // lower-case: Windows' names ignore case
    for (std::size_t i = 0; i < contents.amplifiers.size(); ++i) {
        const AmplifierRecord& amp = contents.amplifiers[i];
        // One bad record refuses the whole backup, so a folder with some of the amplifiers left
        // out is never composed.
        if (auto wrong = backup_check::recordProblem(amp))
            return {false, "amplifier " + std::to_string(i + 1) + ": " + *wrong, {}};
        std::string stem = backupStem(amp.port, amp.shownId);
        // insert reports whether the name was new. Two records with port "COM4" and ID 3 get
        // "COM4-id3" and "COM4-id3-2"; a third gets "COM4-id3-3".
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
    // The sizes and digests are taken from the very texts that will be written, so this must come
    // after the last amplifier's files and before the manifest joins the list.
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

BackupPlace inspectBackupPlace(FileStore& files, const std::string& dirText) {
    const fs::path dir = folderPathOf(dirText);
    BackupPlace place;
    auto inTheWay = [&](const std::string& why) {
        place.state = BackupPlace::State::InTheWay;
        place.refusal = dirText + ": " + why;
        return place;
    };
    // "." and ".." would pass as existing folders, but renaming them is not possible, so they are
    // refused by name.
    if (!dir.has_filename() || dir.filename() == "." || dir.filename() == "..")
        return inTheWay("not a folder name a backup can take");
    std::error_code ec;
    // The status of the entry itself: a link to a folder counts as a link here and is in the way.
    const auto status = fs::symlink_status(dir, ec);
    if (ec || status.type() == fs::file_type::not_found) return place;
    if (status.type() != fs::file_type::directory) return inTheWay("exists and is not a folder");

    // Every entry with what it is: only plain files can be a backup's.
    struct Entry {
        std::string name;
        fs::file_type type;
        bool operator<(const Entry& other) const { return name < other.name; }
    };
    std::vector<Entry> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const auto type = it->symlink_status(kind).type();
        // An entry whose kind cannot be found out is kept as unknown, which later counts as a
        // stranger instead of being overlooked.
        entries.push_back({textOf(it->path().filename()), kind ? fs::file_type::unknown : type});
    }
    // Must come before the test for an empty folder: a listing that failed at once has no entries
    // either and would pass as free.
    if (ec) return inTheWay("cannot be looked into: " + ec.message() + "; it is left alone");
    if (entries.empty()) return place;
    // Directory order is arbitrary; sorting makes the names in a refusal come out the same each
    // time.
    std::sort(entries.begin(), entries.end());
    auto shown = [](const Entry& e) {
        switch (e.type) {
            case fs::file_type::regular:
                return e.name;
            case fs::file_type::directory:
                return e.name + "/";
            case fs::file_type::symlink:
                return e.name + " (a link)";
            default:
                return e.name + " (not a plain file)";
        }
    };

    const std::string manifest(kBackupManifest);
    const bool hasManifest = std::any_of(entries.begin(), entries.end(),
                                         [&](const Entry& e) { return e.name == manifest; });
    // Reads the manifest only. A backup with a damaged or missing file therefore still counts as a
    // backup and can be replaced.
    BackupListing listing = hasManifest ? readBackupListing(files, textOf(dir)) : BackupListing{};
    if (!listing.ok) {
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(shown(e));
        return inTheWay("exists and is not a backup folder; it is left alone (it holds " +
                        someNames(names) + (hasManifest ? "; " + listing.error : "") + ")");
    }
    // An entry must be both a plain file and listed. A folder or link that bears a listed name is
    // a stranger too.
    const std::set<std::string> own(listing.files.begin(), listing.files.end());
    std::vector<std::string> strangers;
    for (const auto& e : entries)
        if (e.type != fs::file_type::regular || (e.name != manifest && !own.count(e.name)))
            strangers.push_back(shown(e));
    if (!strangers.empty())
        return inTheWay("holds " + someNames(strangers) +
                        " beside the backup there, which its manifest does not list; it is "
                        "left alone: move them away or back up into another folder");
    place.state = BackupPlace::State::Replaceable;
    place.previous = std::move(listing);
    return place;
}

BackupWriteResult writeBackupFolder(FileStore& files, const std::string& dirText,
                                    const BackupContents& contents,
                                    const BackupWriteOptions& options) {
    auto failed = [&](const std::string& why) {
        return BackupWriteResult{false, dirText + ": " + why, {}, false};
    };
    const fs::path dir = folderPathOf(dirText);
    if (!dir.has_filename() || dir.filename() == "." || dir.filename() == "..")
        return {false, dirText + ": not a folder name a backup can take", {}, true};

    // All checks of the contents happen here, before the disk is touched.
    const BackupFilesResult composed = backupFiles(contents, options);
    if (!composed.ok) return failed(composed.error);
    const BackupPlace place = inspectBackupPlace(files, dirText);
    if (place.state == BackupPlace::State::InTheWay) return {false, place.refusal, {}, true};
    std::error_code ec;
    // True for an empty folder as well. It is then swapped out like a backup, with no listed
    // files, and removed afterwards.
    const bool dirExists = fs::exists(fs::symlink_status(dir, ec));

    // Beside dir, so that the final rename stays on one file system.
    fs::path fresh;
    bool made = false;
    // Looking at a dir that does not exist may have left an error in ec, and the loop below would
    // then not run even once.
    ec.clear();
    for (int attempt = 0; !made && !ec && attempt < 16; ++attempt) {
        fresh = dir;
        fresh += ".partial-" + randomTail();
        // Returns false without an error when a folder of that name exists, which leads to another
        // try with a new tail; a real error ends the loop.
        made = fs::create_directory(fresh, ec);
    }
    if (!made)
        return failed("cannot make " + textOf(fresh) + ": " +
                      (ec ? ec.message() : std::string("name taken")));

    // To be used only while fresh still names the new folder. After a successful exchange the same
    // path holds the old backup, and remove_all would delete it.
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
    switch (putInPlace(fresh, dir, aside, dirExists, error)) {
        case Placed::Done:
            break;
        case Placed::DirUntouched:
            return abandon("cannot put the new backup in place: " + error);
        case Placed::OldAside: {
            std::error_code ignored;
            fs::remove_all(fresh, ignored);
            return failed("cannot put the new backup in place: " + error +
                          "; the previous backup is now in " + textOf(aside));
        }
    }
    // A relative name such as "backup" has no parent path; its entry is in the current folder.
    syncFolder(dir.has_parent_path() ? dir.parent_path() : fs::path("."));

    BackupWriteResult result{true, {}, {}, false};
    // The new backup is in place by now, so trouble with removing the old one becomes a note and
    // not a failure.
    if (dirExists) result.note = removeBackupFiles(aside, place.previous.files);
    return result;
}

}  // namespace ampdesk
