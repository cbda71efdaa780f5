/*
 * Reads and replaces whole files through the system's own calls, with one implementation for POSIX
 * and one for Windows. Reading fills a buffer one byte larger than the limit and then judges the
 * size. Writing creates a temporary file, fills it, flushes it, closes it and only then renames
 * it; the order matters, because a rename before the flush could leave the target's name on
 * incomplete data after a power cut. Error codes are saved before clean-up calls that could change
 * them.
 */
#include "plain_file_store.h"

#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace ampdesk {

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 whatever the system's code page.
fs::path pathOf(const std::string& path) {
    // The char8_t string tells the library that the bytes are UTF-8; a plain char string would be
    // read in the system's encoding on Windows.
    return fs::path(std::u8string(path.begin(), path.end()));
}

// A name beside the target that no one else picks: the target's name
// hidden, with a random tail.
fs::path temporaryBeside(const fs::path& target) {
    // Seeded once and shared by later calls, so each call draws a new number.
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tail;
    // Takes four bits per digit, lowest first: bits ending in 0x2f give "f2" at the start. Twelve
    // digits use 48 of the 64 bits.
    for (std::uint64_t bits = random(); tail.size() < 12; bits >>= 4) tail += kDigits[bits & 0xF];
    // It has to be in the target's folder, since a rename does not work across file systems.
    // "a/b.txt" gives "a/.b.txt.tmp-" and twelve digits.
    return target.parent_path() / fs::path(u8"." + target.filename().u8string() + u8".tmp-" +
                                           std::u8string(tail.begin(), tail.end()));
}

}  // namespace

#ifndef _WIN32

namespace {

std::string systemMessage(int error) {
    return std::strerror(error);
}

// A write may take fewer bytes than asked, so the loop goes on from done until all are out. On
// false, errno holds the reason for the caller.
bool writeAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// After the rename, so that the new name survives a power cut.
void syncFolderOf(const fs::path& file) {
    // A bare file name has no parent path; its folder is the current one.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble here does not make the write a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReadResult PlainFileStore::readText(const std::string& path) {
    // Non-blocking so that a named pipe picked by mistake does not hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {false, {}, systemMessage(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // A successful fstat on a folder leaves no error code, so EISDIR is supplied. The code is
        // kept because close may change errno.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return {false, {}, systemMessage(error)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // One byte past the limit tells a file that is too large, and stops a
    // device that never ends.
    std::string text(kMaxReadSize + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        // A signal interrupted the read before any byte came; it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return {false, {}, systemMessage(error)};
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // With a limit of 1048576, a size of 1048577 means the file goes on past it, while exactly
    // 1048576 passes.
    if (size > kMaxReadSize) return {false, {}, "File too large"};
    text.resize(size);
    return {true, std::move(text), {}};
}

FileWriteResult PlainFileStore::writeText(const std::string& path, const std::string& contents) {
    const fs::path target = pathOf(path);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return {false, systemMessage(EISDIR)};

    fs::path temporary;
    int fd = -1;
    // O_EXCL refuses a name that exists, and then another is drawn, up to 16 times. Any other
    // error would come back with every name, so it ends the loop.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryBeside(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {false, systemMessage(errno)};
    // A replaced file keeps its permissions, as with the window's store.
    if (existed) ::fchmod(fd, old.st_mode & 07777);

    // fsync runs only when all bytes were written, so errno belongs to the first step that failed.
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // Closing can report a late write error too, but it must not replace an earlier one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Up to here the target has not been touched; a failure before this point leaves the old file
    // in place.
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return {false, systemMessage(error)};
    }
    syncFolderOf(target);
    return {true, {}};
}

#else  // _WIN32

namespace {

std::string systemMessage(DWORD error) {
    return std::system_category().message(static_cast<int>(error));
}

}  // namespace

FileReadResult PlainFileStore::readText(const std::string& path) {
    const fs::path file = pathOf(path);
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Kept first, because the folder test makes system calls that can change the last error.
        // Opening a folder this way fails with a general refusal, hence the clearer message.
        const DWORD error = ::GetLastError();
        std::error_code ec;
        if (fs::is_directory(file, ec)) return {false, {}, "Is a directory"};
        return {false, {}, systemMessage(error)};
    }
    std::string text(kMaxReadSize + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        DWORD n = 0;
        if (!::ReadFile(handle, text.data() + size, static_cast<DWORD>(text.size() - size), &n,
                        nullptr)) {
            const DWORD error = ::GetLastError();
            ::CloseHandle(handle);
            return {false, {}, systemMessage(error)};
        }
        // A successful read of 0 bytes is the end of the file.
        if (n == 0) break;
        size += n;
    }
    ::CloseHandle(handle);
    if (size > kMaxReadSize) return {false, {}, "File too large"};
    text.resize(size);
    return {true, std::move(text), {}};
}

FileWriteResult PlainFileStore::writeText(const std::string& path, const std::string& contents) {
    const fs::path target = pathOf(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return {false, "Is a directory"};
    const fs::path temporary = temporaryBeside(target);
    // CREATE_NEW fails if the name is taken, and the share mode of 0 keeps other programs out
    // until the handle is closed.
    const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {false, systemMessage(::GetLastError())};
    DWORD written = 0;
    bool ok = ::WriteFile(handle, contents.data(), static_cast<DWORD>(contents.size()), &written,
                          nullptr) &&
              written == contents.size() && ::FlushFileBuffers(handle);
    // Read before CloseHandle, which may change it.
    DWORD error = ok ? 0 : ::GetLastError();
    ::CloseHandle(handle);
    // Comes after the close, because a handle opened without sharing would block the move.
    if (ok && !::MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = ::GetLastError();
    }
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        return {false, systemMessage(error)};
    }
    return {true, {}};
}

#endif

}  // namespace ampdesk
