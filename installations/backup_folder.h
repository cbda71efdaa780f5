#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "backup_contents.h"
#include "file_store.h"

namespace ampdesk {

// A backup folder: per amplifier its block in use as a single-group file,
// its 20 stored groups as an eight-group file (both in the window's own
// formats, so the window loads them), its names, settings and status in a
// JSON file, and manifest.json listing all of them with size and SHA-256.
//
//   manifest.json  {"format": "ampdesk-backup", "version": 1,
//                   "created": "2026-12-13T11:04:05Z", "program": "ampctl 0.1",
//                   "amplifiers": [{"port", "id",
//                                   "files": {"live", "groups", "info"}}],
//                   "files": [{"name", "size", "sha256"}]}
//   <stem>.json    {"port", "id", "names": [{"text", "hex"}] (20),
//                   "settings": hex of 8 bytes,
//                   "status": {"temperature", "temperatureIndex",
//                              "attenuation", "attenuationDb"}}
//
// A name's hex is what a restore sends; its text is for people (the bytes
// up to the first zero, invalid UTF-8 replaced). The status texts likewise.
inline constexpr std::string_view kBackupFormat = "ampdesk-backup";
inline constexpr int kBackupVersion = 1;
inline constexpr std::string_view kBackupManifest = "manifest.json";

struct BackupFile {
    std::string name;  // inside the folder, no separators
    std::string text;
};

struct BackupWriteOptions {
    std::string programVersion;  // "ampctl 0.1"; left out when empty
    std::chrono::system_clock::time_point created = std::chrono::system_clock::now();
};

struct BackupFilesResult {
    bool ok = false;
    std::string error;
    std::vector<BackupFile> files;  // the manifest last
};

struct BackupWriteResult {
    bool ok = false;
    std::string error;
    // After success: something left over that the user may want to remove.
    std::string note;
    // The failure was a refusal before anything was written: the folder's
    // name cannot take a backup, or what is there is not only a backup.
    bool refused = false;
};

struct BackupReadResult {
    bool ok = false;
    std::string error;
    BackupContents contents;
};

// The files of a backup of contents, manifest included. Refuses contents
// that the reader would refuse (no amplifier, an ID outside 1..255, not 20
// groups or names, a block that is not 664 hex digits).
BackupFilesResult backupFiles(const BackupContents& contents,
                              const BackupWriteOptions& options = {});

// The file name stem of an amplifier: its port made safe for any file
// system, and its ID ("COM4-id3", "tcp-rack2-4001-id12").
std::string backupStem(const std::string& port, int shownId);

// What a backup folder's manifest says, without the files it lists: which
// amplifiers the backup holds and which files are its own. The manifest gets
// the same checks as from readBackupFolder.
struct BackupListing {
    struct Amplifier {
        std::string port;
        int shownId = 0;
    };
    bool ok = false;
    std::string error;
    std::vector<Amplifier> amplifiers;
    std::vector<std::string> files;  // the manifest not among them
};

BackupListing readBackupListing(FileStore& files, const std::string& dir);

// What is at the place a backup is to take, before anything is written.
struct BackupPlace {
    enum class State {
        Free,         // nothing, or an empty folder
        Replaceable,  // a backup: the files its manifest lists, the manifest, nothing else
        InTheWay,     // anything else, left alone; or a name no backup can take ("..")
    };
    State state = State::Free;
    std::string refusal;     // InTheWay: "<dir>: ..." naming what is in the way
    BackupListing previous;  // Replaceable: the backup there
};

BackupPlace inspectBackupPlace(FileStore& files, const std::string& dir);

// Writes the backup as folder dir, complete or not at all: the files go to
// a fresh folder beside dir (dir.partial-<random>), which then takes dir's
// place. A previous backup in dir is replaced only once the new one is
// whole; on any failure it stays as it was and nothing new is left behind.
// Replacing it removes what its manifest lists and the manifest, nothing
// else. A dir that holds anything else (see inspectBackupPlace) is refused.
BackupWriteResult writeBackupFolder(FileStore& files, const std::string& dir,
                                    const BackupContents& contents,
                                    const BackupWriteOptions& options = {});

// Reads a backup folder, checking everything before giving anything back:
// the manifest, every file's size and digest, the group files by the
// window's own readers, the JSON files. A failure names the file and what
// is wrong with it. A name that is a device on Windows (CON, NUL, COM1,
// CON.txt, ...) is refused, and so is anything on the disk that is not a
// plain file (a link, a folder, a device), before it is opened: a link to
// the console would block the read. Throws nothing.
BackupReadResult readBackupFolder(FileStore& files, const std::string& dir);

// What a restore can start from.
struct RestoreSource {
    enum class Kind { SingleGroupFile, EightGroupFile, BackupFolder };

    bool ok = false;
    std::string error;
    Kind kind = Kind::SingleGroupFile;
    std::string liveBlockText;                 // SingleGroupFile
    std::vector<std::string> groupBlockTexts;  // EightGroupFile
    BackupContents backup;                     // BackupFolder
};

// A single-group file, an eight-group file or a backup folder, told apart by
// what path holds and read with the same checks as above.
RestoreSource readRestoreSource(FileStore& files, const std::string& path);

}  // namespace ampdesk
