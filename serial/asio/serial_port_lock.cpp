#include "serial_port_lock.h"

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace ampdesk {

namespace {

// Where the window's port looks, in its order.
std::vector<std::string> lockDirectories() {
    std::vector<std::string> dirs = {"/var/lock",         "/etc/locks", "/var/spool/locks",
                                     "/var/spool/uucp",   "/tmp",       "/var/tmp",
                                     "/var/lock/lockdev", "/run/lock"};
    const char* tmp = std::getenv("TMPDIR");
    dirs.push_back(tmp && *tmp ? tmp : "/tmp");
    return dirs;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string hostName() {
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

std::string machineId() {
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        const std::string id = firstLine(path);
        if (!id.empty()) return id;
    }
    return {};
}

// The program's name as the system has it: what a holder's liveness is
// checked against, so that a reused pid is not taken for the holder.
std::string programNameOf(const std::string& pid) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/" + pid + "/exe";
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (n <= 0) return {};
    std::string path(target.data(), static_cast<std::size_t>(n));
    return path.substr(path.find_last_of('/') + 1);
}

std::string lockContents() {
    const std::string pid = std::to_string(::getpid());
    return pid + '\n' + programNameOf("self") + '\n' + hostName() + '\n' + machineId() + '\n' +
           firstLine("/proc/sys/kernel/random/boot_id") + '\n';
}

// True when the lock file at path still stands for a holder: one that keeps
// it locked, or whose process (on this host) still runs the program named in
// it. A file that says nothing usable stands for no one.
bool holderAlive(const std::string& path, struct stat& seen) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    ::fstat(fd, &seen);
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    std::string text(512, '\0');
    const ssize_t n = ::read(fd, text.data(), text.size());
    ::close(fd);
    if (locked) return true;
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::istringstream lines(text);
    std::string pidLine, program, host;
    std::getline(lines, pidLine);
    std::getline(lines, program);
    std::getline(lines, host);
    // Old-style lock files hold only the pid, padded with blanks.
    const long pid = std::strtol(pidLine.c_str(), nullptr, 10);
    if (pid <= 0) return false;
    if (!host.empty() && host != hostName()) return true;  // cannot look there
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    return program.empty() || programNameOf(std::to_string(pid)) == program;
}

// The device a path names: a link (/dev/serial/by-id/..., a udev alias)
// and the device it leads to are one port and take one lock. A path that
// does not resolve is named as given.
std::string deviceOf(const std::string& devicePath) {
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(devicePath.c_str(), resolved.data()) == nullptr) return devicePath;
    return resolved.data();
}

}  // namespace

std::string SerialPortLock::lockFileFor(const std::string& devicePath) {
    std::string name = deviceOf(devicePath);
    if (name.rfind("/dev/", 0) == 0) name.erase(0, 5);
    for (char& c : name)
        if (c == '/') c = '_';
    name = "/LCK.." + name;
    for (const auto& dir : lockDirectories()) {
        if (::access(dir.c_str(), R_OK) != 0) continue;
        const std::string path = dir + name;
        if (::access(path.c_str(), F_OK) == 0 || ::access(dir.c_str(), W_OK) == 0) return path;
    }
    return {};
}

bool SerialPortLock::acquire(const std::string& devicePath) {
    release();
    const std::string path = lockFileFor(devicePath);
    if (path.empty()) return false;
    // A second try only after a stale lock was removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            const std::string text = lockContents();
            if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
                ::unlink(path.c_str());
                ::close(fd);
                return false;
            }
            m_fd = fd;
            m_path = path;
            return true;
        }
        if (errno != EEXIST) return false;
        struct stat seen {};
        if (holderAlive(path, seen)) return false;
        // Removed only while it is still the stale file looked at, not one
        // that a new holder made meanwhile.
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_ino == seen.st_ino &&
            now.st_dev == seen.st_dev)
            ::unlink(path.c_str());
    }
    return false;
}

void SerialPortLock::release() {
    if (m_fd < 0) return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace ampdesk

#else

namespace ampdesk {

std::string SerialPortLock::lockFileFor(const std::string&) {
    return {};
}
bool SerialPortLock::acquire(const std::string&) {
    return true;
}
void SerialPortLock::release() {}

}  // namespace ampdesk

#endif
