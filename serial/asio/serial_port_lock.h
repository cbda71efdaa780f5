#pragma once

#include <string>

namespace ampdesk {

// The lock a serial device is taken with, the same one the window's port
// takes: a file LCK..<name> in the first usable lock directory (/var/lock on
// Debian), created exclusively, held with flock() for as long as the port is
// open and naming the holder (pid, program, host, machine and boot ids). So
// the window and the command-line program never hold one port at once, also
// as root, where TIOCEXCL does not keep a second opener out. A lock left by a
// holder that is gone (a crash) is taken over, as the window's port does.
// On Windows the system's exclusive open does all of this.
class SerialPortLock {
public:
    SerialPortLock() = default;
    ~SerialPortLock() { release(); }
    SerialPortLock(const SerialPortLock&) = delete;
    SerialPortLock& operator=(const SerialPortLock&) = delete;

    // The lock file for a device path: "/dev/pts/3" -> "/var/lock/LCK..pts_3";
    // a link is named after the device it leads to ("/dev/serial/by-id/x"
    // -> "LCK..ttyUSB0"); empty when no lock directory can be used.
    static std::string lockFileFor(const std::string& devicePath);

    // False when someone alive holds the device or no lock can be made.
    bool acquire(const std::string& devicePath);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace ampdesk
