// The backup folder reader on any folder: a manifest and up to 16 files
// (backup_framing.h) in a folder of MemoryFileStore. A backup it accepts is
// written again and must read back as the same contents; a refusal must
// name the file it is about. The restore source, given the folder, must
// come to the same verdict.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backup_folder.h"
#include "backup_framing.h"
#include "fuzz_check.h"
#include "memory_file_store.h"

namespace {

using namespace ampdesk;

constexpr const char* kDir = "/backup";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MemoryFileStore files;
    for (const auto& [name, text] : fuzz::unframeBackup(input))
        files.setFile(std::string(kDir) + "/" + name, text);

    const BackupReadResult read = readBackupFolder(files, kDir);
    const RestoreSource source = readRestoreSource(files, kDir);
    fuzz::require(source.ok == read.ok && source.error == read.error,
                  "the restore source and the backup reader disagree");
    if (!read.ok) {
        fuzz::require(read.error.rfind(std::string(kDir) + "/", 0) == 0,
                      "a refusal does not name its file");
        fuzz::require(read.contents.amplifiers.empty(), "a refused backup gave contents");
        return 0;
    }
    fuzz::require(
        source.kind == RestoreSource::Kind::BackupFolder && source.backup == read.contents,
        "the restore source read another backup");

    // What we read, we write, and read back as it was.
    const BackupFilesResult again = backupFiles(read.contents);
    fuzz::require(again.ok, "an accepted backup cannot be written again");
    MemoryFileStore rewritten;
    for (const auto& file : again.files)
        rewritten.setFile(std::string(kDir) + "/" + file.name, file.text);
    const BackupReadResult reread = readBackupFolder(rewritten, kDir);
    fuzz::require(reread.ok, "a written backup is refused");
    fuzz::require(reread.contents == read.contents, "a written backup reads back otherwise");
    return 0;
}
