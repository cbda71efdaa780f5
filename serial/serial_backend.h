#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ampdesk {

// Why the last open failed, for a message that says more than "no port".
enum class OpenFailure {
    None,
    NoDevice,         // missing, busy or refusing 9600 8N1 (a serial port says no more)
    BadAddress,       // a network address that does not parse
    HostNotFound,     // the name does not resolve
    Refused,          // nothing listens at the address
    Unreachable,      // no route to the host
    TimedOut,         // no answer within the connect time-out
    InUse,            // the device server closed at once: it serves another client
    NoComPortOption,  // the server refused to set the line as asked (RFC 2217)
    Interrupted       // the opening was given up at the user's request (Ctrl+C)
};

// The operating-system side of the serial link: one port, opened by device
// path. Everything is called on the UI thread, and the callbacks come on it.
class SerialBackend {
public:
    virtual ~SerialBackend() = default;

    // Opens the device for exclusive reading and writing at 9600 baud, 8 data
    // bits, no parity, one stop bit. False when the device is missing, busy or
    // refuses the line settings; nothing stays open then.
    virtual bool open(const std::string& devicePath) = 0;
    // Discards both queues and releases the port; harmless when not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Why the last open returned false.
    virtual OpenFailure lastOpenFailure() const { return OpenFailure::NoDevice; }
    // The system's own words for it, where it gave some ("Access is
    // denied."); empty otherwise.
    virtual std::string lastOpenError() const { return {}; }

    // Bytes waiting in the input queue; nullopt when the status query fails.
    virtual std::optional<std::size_t> bytesWaiting() = 0;
    // Reads up to max queued bytes without waiting; -1 on failure.
    virtual long read(std::uint8_t* buffer, std::size_t max) = 0;
    // Writes all bytes; false on failure.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    // Discards what is waiting in the input queue.
    virtual void purgeInput() = 0;
    // Raises or lowers DTR.
    virtual void setDtr(bool on) = 0;

    // While held, arriving bytes wait (in the kernel or the socket) and make
    // no onReadable call, so a gather pause costs one wake-up, not one per
    // byte. Releasing takes in what waits, so bytesWaiting counts it.
    virtual void holdArrivals(bool hold) { (void)hold; }

    // onReadable: characters arrived. onFailure: the device failed (for
    // example it vanished). Both may come at any time while the port is open.
    virtual void setListener(std::function<void()> onReadable, std::function<void()> onFailure) = 0;
};

}  // namespace ampdesk
