// The reading half of backup_folder.h: nothing from a backup folder is
// believed before it is checked, and every refusal names its file.
#include <exception>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "backup_folder.h"
#include "backup_record_check.h"
#include "eight_group_file.h"
#include "group_file.h"
#include "hex_text.h"
#include "level_scales.h"
#include "sha256.h"
#include "single_group_file.h"
#include "text_lines.h"

namespace ampdesk {

namespace {

using Json = nlohmann::json;

// A refusal: "<folder>/<file>: <what is wrong>".
struct Refusal {
    // Thrown by FolderReader::refuse and turned into a result by the public functions. It does not
    // derive from std::exception, so each of them needs a handler of its own for it.
    std::string message;
};

// What path is on the disk when it is there and not a plain file: a
// symbolic link (to the console, say, whose read would never end), a folder,
// a device, a pipe. Null for a plain file and for what the disk does not
// hold (the file store says what is wrong with it).
const char* notAPlainFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at the entry itself; status would follow a link and report its target,
    // hiding the link.
    const auto status = fs::symlink_status(fs::path(std::u8string(path.begin(), path.end())), ec);
    if (ec) return nullptr;
    switch (status.type()) {
        case fs::file_type::regular:
        case fs::file_type::not_found:
        case fs::file_type::none:
            return nullptr;
        case fs::file_type::symlink:
            return "a symbolic link";
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::fifo:
            return "a pipe";
        default:
            return "not a file";
    }
}

// Windows opens a device for these names, whatever follows the first dot
// and with spaces before it: "CON", "con.txt", "COM1 .json", "LPT1.a.b".
bool isWindowsDeviceName(const std::string& name) {
    // Without a dot find gives npos and the whole name is the base. "COM1 .json" becomes "COM1 ",
    // loses its space below and is then compared.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    static const char* const kDevices[] = {"CON",    "PRN",     "AUX",   "NUL",
                                           "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices)
        if (base == device) return true;
    // Below four characters there is no digit to look at, and substr(3) would throw for a name
    // shorter than three.
    if (base.size() < 4) return false;
    const std::string stem = base.substr(0, 3);
    if (stem != "COM" && stem != "LPT") return false;
    // COM0..COM9, and COM¹, COM², COM³ (superscript digits, UTF-8).
    const std::string digit = base.substr(3);
    // Exactly one digit counts: "COM1" is a device, while "COM10" leaves "10" here and is an
    // ordinary name.
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// Reads one folder once. readManifest fills m_listed and m_amplifiers, and the rest works from
// these two; a second run on the same object would find its names already listed and refuse them
// as duplicates. Any problem leaves through refuse as an exception, so the steps need no error
// results and no half-read contents get out.
class FolderReader {
public:
    // Keeps a reference to the file store, which must outlive the reader.
    FolderReader(FileStore& files, std::string dir) : m_files(files), m_dir(std::move(dir)) {}

    BackupContents read();
    BackupListing listing();

private:
    // What the manifest says of one file. used is set once an amplifier has claimed the file for
    // one of its roles.
    struct Listed {
        std::uint64_t size = 0;
        std::string sha256;
        bool used = false;
    };
    struct AmplifierEntry {
        std::string port;
        int id = 0;
        std::string live, groups, info;
    };

    std::string pathOf(const std::string& name) const { return m_dir + "/" + name; }
    // Never returns, so the code after a failed check can rely on the value having passed it.
    [[noreturn]] void refuse(const std::string& name, const std::string& what) const {
        throw Refusal{pathOf(name) + ": " + what};
    }

    Json parse(const std::string& name, const std::string& text) const;
    // A file of the folder, refused unread when it is not a plain file.
    FileReadResult readFile(const std::string& name);
    // Must run before verifiedText and readAmplifier, which depend on the names it has checked.
    void readManifest();
    std::string verifiedText(const std::string& name);
    AmplifierRecord readAmplifier(const AmplifierEntry& entry);

    // The reference points into object, which must stay alive while the result is in use. where is
    // the path shown in a refusal, empty at the top level.
    const Json& member(const std::string& file, const Json& object, const char* key,
                       Json::value_t type, const std::string& where) const;
    std::string listedName(const Json& files, const char* role, const std::string& where);

    FileStore& m_files;
    std::string m_dir;
    std::map<std::string, Listed> m_listed;
    std::vector<AmplifierEntry> m_amplifiers;
};

// Words for the types that member is asked for, to complete "... is not".
const char* typeName(Json::value_t type) {
    switch (type) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        default:
            return "a value";
    }
}

bool isType(const Json& value, Json::value_t type) {
    // The parser stores 5 as an unsigned number and -5 as a signed one. Comparing types directly
    // would refuse the 5, so either kind is accepted as a whole number.
    if (type == Json::value_t::number_integer) return value.is_number_integer();
    return value.type() == type;
}

// With "files[2]" and "size" this gives "files[2].size"; at the top level the key stands alone.
std::string prefixed(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

const Json& FolderReader::member(const std::string& file, const Json& object, const char* key,
                                 Json::value_t type, const std::string& where) const {
    const auto it = object.find(key);
    if (it == object.end()) refuse(file, prefixed(where, key) + " is missing");
    if (!isType(*it, type)) refuse(file, prefixed(where, key) + " is not " + typeName(type));
    return *it;
}

// A whole number within [low, high], or nullopt (also for numbers too large
// for the types involved).
std::optional<std::int64_t> wholeNumber(const Json& value, std::int64_t low, std::int64_t high) {
    // Large values are compared unsigned before the cast. The largest 64-bit value would otherwise
    // turn into -1 and be judged as that.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(high)) return std::nullopt;
        if (static_cast<std::int64_t>(n) < low) return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    // Fractions end here, and so does a number written as 1.0. Integers too large for 64 bits do
    // too, since the parser stores them as floating point.
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < low || n > high) return std::nullopt;
    return n;
}

// A name that stays inside the folder on every system: no separators, no
// drive, no "." or "..", nothing invisible.
bool isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The manifest cannot list itself: it would have to contain its own digest. readManifest and
    // the removal of an old backup also treat it apart from the listed files.
    if (name == kBackupManifest) return false;
    for (char c : name) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would fall below
        // 0x20; as unsigned they pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    // Stricter than needed to stay in the folder: "a..b" is refused too.
    return name.find("..") == std::string::npos;
}

// Capital digits are refused because verifiedText compares digests as text, where a difference in
// case would be reported as a damaged file.
bool isDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

FileReadResult FolderReader::readFile(const std::string& name) {
    // The look at the disk must come first, since opening the entry is what could block.
    if (const char* what = notAPlainFile(pathOf(name)))
        refuse(name, std::string(what) + ", not a plain file; it was not read");
    return m_files.readText(pathOf(name));
}

Json FolderReader::parse(const std::string& name, const std::string& text) const {
    // The last argument turns exceptions off; text that is not JSON comes back as a discarded
    // value, so the refusal can name the file.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) refuse(name, "not JSON");
    // Tested here so that a list or number at the top gets its own message and not one about a
    // missing key.
    if (!json.is_object()) refuse(name, "not a JSON object");
    return json;
}

std::string FolderReader::listedName(const Json& files, const char* role,
                                     const std::string& where) {
    const std::string manifest(kBackupManifest);
    const std::string name =
        member(manifest, files, role, Json::value_t::string, where).get<std::string>();
    // Only names from the file list are accepted, so a role cannot lead to a name that skipped the
    // checks there.
    const auto it = m_listed.find(name);
    if (it == m_listed.end())
        refuse(manifest, prefixed(where, role) + " \"" + name + "\" is not in the file list");
    // A file serves one role of one amplifier. The same name as both "live" and "groups", or
    // shared by two amplifiers, is refused.
    if (it->second.used) refuse(manifest, "\"" + name + "\" is used twice");
    it->second.used = true;
    return name;
}

void FolderReader::readManifest() {
    const std::string manifest(kBackupManifest);
    // The manifest is the one file read without a size or digest to hold it against; its checks
    // are those of the fields below.
    const auto read = readFile(manifest);
    if (!read.ok) refuse(manifest, read.error);
    const Json json = parse(manifest, read.text);

    const std::string format =
        member(manifest, json, "format", Json::value_t::string, {}).get<std::string>();
    if (format != kBackupFormat) refuse(manifest, "format \"" + format + "\" is not a backup");
    const auto version = wholeNumber(
        member(manifest, json, "version", Json::value_t::number_integer, {}), 0, INT32_MAX);
    // An empty result, from a negative or too large number, also differs from the constant and is
    // refused by the same test.
    if (version != kBackupVersion)
        refuse(manifest,
               "version " + json["version"].dump() + " is not " + std::to_string(kBackupVersion));
    // Only required to be there as a text; the time in it is not parsed.
    member(manifest, json, "created", Json::value_t::string, {});
    // The writer leaves this key out when it has no program version, so its absence is fine, but a
    // value of another type is not.
    if (json.contains("program")) member(manifest, json, "program", Json::value_t::string, {});

    const Json& files = member(manifest, json, "files", Json::value_t::array, {});
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string where = "files[" + std::to_string(i) + "]";
        const Json& file = files[i];
        if (!file.is_object()) refuse(manifest, where + " is not an object");
        const std::string name =
            member(manifest, file, "name", Json::value_t::string, where).get<std::string>();
        if (!isPlainName(name))
            refuse(manifest, where + ": \"" + name + "\" is not a plain file name in the folder");
        if (isWindowsDeviceName(name))
            refuse(manifest, where + ": \"" + name + "\" names a device on Windows, not a file");
        // A size over the file store's read limit is refused now, before any listed file is
        // opened.
        const auto size =
            wholeNumber(member(manifest, file, "size", Json::value_t::number_integer, where), 0,
                        static_cast<std::int64_t>(FileStore::kMaxReadSize));
        if (!size)
            refuse(manifest, where + ".size is not 0.." + std::to_string(FileStore::kMaxReadSize));
        const std::string digest =
            member(manifest, file, "sha256", Json::value_t::string, where).get<std::string>();
        if (!isDigest(digest)) refuse(manifest, where + ".sha256 is not 64 lower-case hex digits");
        // emplace leaves an existing entry alone and reports false, which makes a repeated name a
        // refusal and keeps the first digest from being replaced.
        if (!m_listed.emplace(name, Listed{static_cast<std::uint64_t>(*size), digest}).second)
            refuse(manifest, where + ": \"" + name + "\" is listed twice");
    }

    // The file list has to be complete before this point, because listedName looks each role up in
    // it.
    const Json& amplifiers = member(manifest, json, "amplifiers", Json::value_t::array, {});
    if (amplifiers.empty()) refuse(manifest, "lists no amplifier");
    for (std::size_t i = 0; i < amplifiers.size(); ++i) {
        const std::string where = "amplifiers[" + std::to_string(i) + "]";
        const Json& amp = amplifiers[i];
        if (!amp.is_object()) refuse(manifest, where + " is not an object");
        AmplifierEntry entry;
        entry.port = member(manifest, amp, "port", Json::value_t::string, where).get<std::string>();
        const auto id =
            wholeNumber(member(manifest, amp, "id", Json::value_t::number_integer, where), 1, 255);
        if (!id) refuse(manifest, where + ".id " + amp["id"].dump() + " is not 1..255");
        // The range 1..255 was checked above, so the cast to int loses nothing.
        entry.id = static_cast<int>(*id);
        const Json& roles = member(manifest, amp, "files", Json::value_t::object, where);
        entry.live = listedName(roles, "live", where + ".files");
        entry.groups = listedName(roles, "groups", where + ".files");
        entry.info = listedName(roles, "info", where + ".files");
        m_amplifiers.push_back(std::move(entry));
    }
    // The other direction of the check in listedName: together they leave exactly three files for
    // each amplifier. It matters for replacing a backup too, where listed files count as the
    // backup's own and are deleted.
    for (const auto& [name, listed] : m_listed)
        if (!listed.used) refuse(manifest, "\"" + name + "\" belongs to no amplifier");
}

std::string FolderReader::verifiedText(const std::string& name) {
    // at throws for an unknown name, which cannot happen here: the names come from entries that
    // listedName found in the map.
    const Listed& listed = m_listed.at(name);
    const auto read = readFile(name);
    if (!read.ok) refuse(name, read.error);
    // The length is compared first, because a file cut short is better explained by two byte
    // counts than by a digest that differs.
    if (read.text.size() != listed.size)
        refuse(name, std::to_string(read.text.size()) + " bytes, the manifest says " +
                         std::to_string(listed.size));
    if (Sha256::hexOf(read.text) != listed.sha256)
        refuse(name, "its SHA-256 is not the manifest's; the file was changed or damaged");
    // Callers work on this text and do not open the file again, so what they parse is what was
    // checked.
    return read.text;
}

// Finds the words for lines a group reader has already refused; it does not decide whether they
// are good. When each line passes alone, the general text at the end remains.
std::string blockProblem(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!groupFileLine(lines[i]))
            return "line " + std::to_string(i + 1) + " is not a block (664 hex digits)";
    return "not a group file";
}

// Rebuilds one record from its three files. Each is checked against the manifest before it is
// parsed, and the record as a whole is checked at the end.
AmplifierRecord FolderReader::readAmplifier(const AmplifierEntry& entry) {
    AmplifierRecord amp;
    amp.port = entry.port;
    amp.shownId = entry.id;

    const auto liveLines = splitLines(verifiedText(entry.live));
    const auto live = SingleGroupFile::read(liveLines);
    // An empty file has its own verdict and message, so it must be tested before the general
    // refusal.
    if (live.verdict == FileVerdict::Empty) refuse(entry.live, "empty");
    if (live.verdict != FileVerdict::Good)
        refuse(entry.live, "not a single-group file (one block of 664 hex digits)");
    amp.liveBlockText = live.blockText;

    const auto groupLines = splitLines(verifiedText(entry.groups));
    const auto groups = EightGroupFile::read(groupLines);
    if (groups.verdict == FileVerdict::Empty) refuse(entry.groups, "empty");
    if (groups.verdict != FileVerdict::Good)
        refuse(entry.groups,
               groupLines.size() != EightGroupFile::kLineCount
                   ? std::to_string(groupLines.size()) + " lines, an eight-group file has 20"
                   : blockProblem(groupLines));
    amp.groupBlockTexts = groups.blockTexts;

    const std::string& file = entry.info;
    const Json info = parse(file, verifiedText(file));
    const std::string port =
        member(file, info, "port", Json::value_t::string, {}).get<std::string>();
    // Port and ID stand both in the manifest and in this file. A difference means that the file
    // belongs to another amplifier than the one listing it.
    if (port != entry.port) refuse(file, "port \"" + port + "\" is not the manifest's");
    const auto id =
        wholeNumber(member(file, info, "id", Json::value_t::number_integer, {}), 1, 255);
    if (!id) refuse(file, "id " + info["id"].dump() + " is not 1..255");
    if (*id != entry.id) refuse(file, "id " + std::to_string(*id) + " is not the manifest's");

    const Json& names = member(file, info, "names", Json::value_t::array, {});
    if (names.size() != AmplifierRecord::kGroups)
        refuse(file, std::to_string(names.size()) + " names instead of 20");
    for (std::size_t g = 0; g < names.size(); ++g) {
        const std::string where = "names[" + std::to_string(g) + "]";
        if (!names[g].is_object()) refuse(file, where + " is not an object");
        // The text must be there but its value is not used; the name is rebuilt from the hex
        // alone.
        member(file, names[g], "text", Json::value_t::string, where);
        const std::string hex =
            member(file, names[g], "hex", Json::value_t::string, where).get<std::string>();
        const auto bytes = fromHex(hex);
        if (!bytes) refuse(file, where + ".hex is not hex");
        // Keeps the copy below inside the 20 bytes of the array.
        if (bytes->size() > AmplifierRecord::kNameSize)
            refuse(file, where + " has " + std::to_string(bytes->size()) +
                             " bytes, a name has at most 20");
        // Starts as zeros, so shorter hex is filled up: 10 digits give 5 bytes of name and 15
        // zeros.
        std::array<std::uint8_t, AmplifierRecord::kNameSize> name{};
        std::copy(bytes->begin(), bytes->end(), name.begin());
        amp.names.push_back(name);
    }

    const std::string settingsHex =
        member(file, info, "settings", Json::value_t::string, {}).get<std::string>();
    const auto settings = fromHex(settingsHex);
    // The length must be exact, 16 hex digits for 8 bytes. More would run past the array in the
    // copy, and fewer would leave settings at zero that nobody chose.
    if (!settings || settings->size() != AmplifierRecord::kSettingsSize)
        refuse(file, "settings are not 8 bytes of hex");
    std::copy(settings->begin(), settings->end(), amp.settings.begin());

    const Json& status = member(file, info, "status", Json::value_t::object, {});
    const auto step = wholeNumber(
        member(file, status, "temperatureIndex", Json::value_t::number_integer, "status"), 0,
        kTemperatureIndexMax);
    if (!step) refuse(file, "status.temperatureIndex is not 0..30");
    const auto attenuation = wholeNumber(
        member(file, status, "attenuationDb", Json::value_t::number_integer, "status"), 0, 255);
    if (!attenuation) refuse(file, "status.attenuationDb is not 0..255");
    // The two texts are checked for their type and then dropped, as they only repeat the numbers
    // for people.
    member(file, status, "temperature", Json::value_t::string, "status");
    member(file, status, "attenuation", Json::value_t::string, "status");
    amp.status = {static_cast<int>(*step), static_cast<int>(*attenuation)};

    // The same check that backupFiles makes before writing, so the two sides agree on what a
    // complete record is.
    if (auto wrong = backup_check::recordProblem(amp)) refuse(file, *wrong);
    return amp;
}

BackupContents FolderReader::read() {
    // Goes through the whole manifest first, so a mistake in its last entry is found before the
    // first listed file is opened.
    readManifest();
    BackupContents contents;
    for (const AmplifierEntry& entry : m_amplifiers)
        contents.amplifiers.push_back(readAmplifier(entry));
    return contents;
}

// Stops after the manifest. The files it names may be missing or damaged without any sign of it
// here.
BackupListing FolderReader::listing() {
    readManifest();
    BackupListing listing;
    listing.ok = true;
    for (const AmplifierEntry& entry : m_amplifiers)
        listing.amplifiers.push_back({entry.port, entry.id});
    // The map is ordered by name, so the list is sorted and not in the manifest's order.
    for (const auto& [name, listed] : m_listed) listing.files.push_back(name);
    return listing;
}

}  // namespace

BackupReadResult readBackupFolder(FileStore& files, const std::string& dir) {
    try {
        FolderReader reader(files, dir);
        // The result is built only after read has come back, so an exception halfway leaves no
        // contents to the caller.
        return {true, {}, reader.read()};
    } catch (const Refusal& refusal) {
        return {false, refusal.message, {}};
    } catch (const std::exception& e) {
        // Not expected: every value is checked before use.
        return {false, dir + ": cannot be read: " + e.what(), {}};
    }
}

BackupListing readBackupListing(FileStore& files, const std::string& dir) {
    try {
        FolderReader reader(files, dir);
        return reader.listing();
    } catch (const Refusal& refusal) {
        // ok is false and both lists are empty, so a caller that looks only at the files finds
        // none to call the backup's own.
        return {false, refusal.message, {}, {}};
    } catch (const std::exception& e) {
        return {false, dir + ": cannot be read: " + e.what(), {}, {}};
    }
}

RestoreSource readRestoreSource(FileStore& files, const std::string& path) {
    RestoreSource source;
    // Read as a file first; only when that fails is path tried as a folder.
    const auto read = files.readText(path);
    if (!read.ok) {
        // A folder is not a file: a backup folder is known by its manifest.
        // One that is not a plain file is not opened: the folder's reader
        // refuses it.
        const std::string manifest = path + "/" + std::string(kBackupManifest);
        // The first reading error is given back only when the manifest is plain or missing and
        // cannot be read. When it is a link or device, the second test is skipped without opening
        // it, and readBackupFolder below explains the refusal.
        if (!notAPlainFile(manifest) && !files.readText(manifest).ok) {
            source.error = path + ": " + read.error;
            return source;
        }
        auto backup = readBackupFolder(files, path);
        // Set even when the backup turns out bad, so the caller can tell that a folder was found
        // and that error speaks of its contents.
        source.kind = RestoreSource::Kind::BackupFolder;
        source.ok = backup.ok;
        source.error = std::move(backup.error);
        source.backup = std::move(backup.contents);
        return source;
    }
    const auto lines = splitLines(read.text);
    // The verdict decides, not the file's name. Lines that are not a good eight-group file go on
    // to the single-group reader.
    if (auto eight = EightGroupFile::read(lines); eight.verdict == FileVerdict::Good) {
        source.kind = RestoreSource::Kind::EightGroupFile;
        source.groupBlockTexts = std::move(eight.blockTexts);
        source.ok = true;
        return source;
    }
    const auto single = SingleGroupFile::read(lines);
    if (single.verdict == FileVerdict::Good) {
        source.kind = RestoreSource::Kind::SingleGroupFile;
        source.liveBlockText = single.blockText;
        source.ok = true;
        return source;
    }
    // Both readers have refused by now. With the line count of an eight-group file the message
    // points to the first bad line; with any other count the number of lines says more.
    if (single.verdict == FileVerdict::Empty)
        source.error = path + ": empty";
    else
        source.error =
            path +
            ": neither a single-group file (one block) nor an eight-group file "
            "(20 blocks): " +
            (lines.size() == EightGroupFile::kLineCount ? blockProblem(lines)
                                                        : std::to_string(lines.size()) + " lines");
    return source;
}

}  // namespace ampdesk
