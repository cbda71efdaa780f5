#include "asio_serial_backend.h"

#include <algorithm>
#include <asio/write.hpp>
#include <system_error>

#ifndef _WIN32
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace ampdesk {

#ifdef _WIN32
namespace {
constexpr DWORD kReadSliceMs = 5;
}  // namespace
#endif

AsioSerialBackend::AsioSerialBackend(AsioScheduler& scheduler) : m_port(scheduler.context()) {}

AsioSerialBackend::~AsioSerialBackend() {
    m_onReadable = {};
    m_onFailure = {};
    close();
}

bool AsioSerialBackend::open(const std::string& devicePath) {
    if (isOpen()) return false;
    m_openError.clear();
    // The lock first, as the window's port takes it: whoever holds the file
    // holds the device, also for a root that TIOCEXCL lets through.
    if (!m_lock.acquire(devicePath)) return false;
    std::error_code error;
    m_port.open(devicePath, error);
    if (error) {
        m_openError = error.message();
        m_lock.release();
        return false;
    }
#ifndef _WIN32
    // Keeps out other openers that do not look at lock files (not root).
    ::ioctl(m_port.native_handle(), TIOCEXCL);
#else
    // Each read ends after a few milliseconds with what has come (nothing,
    // maybe) and the next one starts. Asio's own setting, to end a read at a
    // gap of a millisecond between bytes, is met by some drivers only once a
    // whole answer has come, too late for the answer time.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 1;
    timeouts.ReadTotalTimeoutConstant = kReadSliceMs;
    if (!::SetCommTimeouts(m_port.native_handle(), &timeouts)) {
        m_openError = std::system_category().message(static_cast<int>(::GetLastError()));
        close();
        return false;
    }
#endif
    if (!setLine()) {
        if (m_openError.empty()) m_openError = "the line settings were not taken";
        close();
        return false;
    }
    ++m_session;
    m_input.clear();
    m_failed = false;
    m_holding = false;
    m_reading = false;
    startRead();
    return true;
}

// 9600 8N1 without flow control, and read back: a device that does not take
// these settings is no port of ours.
bool AsioSerialBackend::setLine() {
    using asio::serial_port_base;
    std::error_code error;
    m_port.set_option(serial_port_base::baud_rate(9600), error);
    if (!error) m_port.set_option(serial_port_base::character_size(8), error);
    if (!error) m_port.set_option(serial_port_base::parity(serial_port_base::parity::none), error);
    if (!error)
        m_port.set_option(serial_port_base::stop_bits(serial_port_base::stop_bits::one), error);
    if (!error)
        m_port.set_option(serial_port_base::flow_control(serial_port_base::flow_control::none),
                          error);
    if (error) {
        m_openError = error.message();
        return false;
    }
    serial_port_base::baud_rate baud;
    serial_port_base::character_size size;
    serial_port_base::parity parity;
    serial_port_base::stop_bits stop;
    m_port.get_option(baud, error);
    if (!error) m_port.get_option(size, error);
    if (!error) m_port.get_option(parity, error);
    if (!error) m_port.get_option(stop, error);
    return !error && baud.value() == 9600 && size.value() == 8 &&
           parity.value() == serial_port_base::parity::none &&
           stop.value() == serial_port_base::stop_bits::one;
}

void AsioSerialBackend::close() {
    if (!isOpen() || m_closing) return;
    m_closing = true;
    ++m_session;
    m_reading = false;
    m_holding = false;
    m_input.clear();
#ifndef _WIN32
    const int fd = m_port.native_handle();
    ::tcflush(fd, TCIOFLUSH);
    ::ioctl(fd, TIOCNXCL);
#endif
    std::error_code ignored;
    m_port.cancel(ignored);
    m_port.close(ignored);
    m_lock.release();
    m_failed = false;
    m_closing = false;
}

void AsioSerialBackend::startRead() {
    if (m_reading || m_holding || m_failed || !isOpen()) return;
    m_reading = true;
    auto done = [this, token = std::weak_ptr<int>(m_alive), session = m_session](
                    const std::error_code& error, std::size_t got) {
        if (!token.expired() && session == m_session) readDone(error, got);
    };
    m_port.async_read_some(asio::buffer(m_chunk), std::move(done));
}

void AsioSerialBackend::readDone(const std::error_code& error, std::size_t got) {
    const auto session = m_session;
    m_reading = false;
    m_input.insert(m_input.end(), m_chunk.begin(),
                   m_chunk.begin() + static_cast<std::ptrdiff_t>(got));
    // The device vanished (an unplugged adapter, the far end of a
    // pseudo-terminal closing). An abort is a hold that began.
    if (error && error != asio::error::operation_aborted) {
        failed();
        return;
    }
    if (got > 0 && !m_holding && m_onReadable) m_onReadable();
    // The listener may have closed, reopened or held the port.
    if (session == m_session) startRead();
}

void AsioSerialBackend::failed() {
    if (m_failed) return;
    m_failed = true;
    if (m_onFailure && isOpen() && !m_closing) m_onFailure();
}

// What waits in the kernel now, without waiting for more.
void AsioSerialBackend::takeWaiting() {
#ifndef _WIN32
    const int fd = m_port.native_handle();
    const std::size_t before = m_input.size();
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, FIONREAD, &queued) != 0 || queued <= 0) break;
        const ssize_t got = ::read(fd, m_chunk.data(), m_chunk.size());
        // A failure shows again to the read that starts next.
        if (got <= 0) break;
        m_input.insert(m_input.end(), m_chunk.begin(), m_chunk.begin() + got);
    }
    if (m_input.size() > before && m_onReadable) m_onReadable();
#endif
}

std::optional<std::size_t> AsioSerialBackend::bytesWaiting() {
    if (!isOpen()) return std::nullopt;
    return m_input.size();
}

long AsioSerialBackend::read(std::uint8_t* buffer, std::size_t max) {
    if (!isOpen()) return -1;
    const std::size_t n = std::min(max, m_input.size());
    std::copy_n(m_input.begin(), n, buffer);
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

bool AsioSerialBackend::write(const std::uint8_t* data, std::size_t size) {
    if (!isOpen() || m_failed) return false;
    // Frames are written whole before the caller goes on, as the protocol
    // paces its writes itself.
    std::error_code error;
    asio::write(m_port, asio::buffer(data, size), error);
    return !error;
}

void AsioSerialBackend::purgeInput() {
    if (!isOpen()) return;
    m_input.clear();
#ifndef _WIN32
    ::tcflush(m_port.native_handle(), TCIFLUSH);
#else
    ::PurgeComm(m_port.native_handle(), PURGE_RXCLEAR);
#endif
}

void AsioSerialBackend::setDtr(bool on) {
    if (!isOpen()) return;
#ifndef _WIN32
    int dtr = TIOCM_DTR;
    ::ioctl(m_port.native_handle(), on ? TIOCMBIS : TIOCMBIC, &dtr);
#else
    ::EscapeCommFunction(m_port.native_handle(), on ? SETDTR : CLRDTR);
#endif
}

void AsioSerialBackend::holdArrivals(bool hold) {
    if (!isOpen()) {
        m_holding = false;
        return;
    }
    if (hold == m_holding) return;
    m_holding = hold;
    if (hold) {
        // The read under way ends (with what it already took, if anything)
        // and no other starts, so the bytes wait in the kernel.
        if (m_reading) {
            std::error_code ignored;
            m_port.cancel(ignored);
        }
        return;
    }
    takeWaiting();
    startRead();
}

void AsioSerialBackend::setListener(std::function<void()> onReadable,
                                    std::function<void()> onFailure) {
    m_onReadable = std::move(onReadable);
    m_onFailure = std::move(onFailure);
}

}  // namespace ampdesk
