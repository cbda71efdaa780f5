#pragma once

#include <array>
#include <asio/serial_port.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "asio_scheduler.h"
#include "serial_backend.h"
#include "serial_port_lock.h"

namespace ampdesk {

// A serial device through Asio, on the scheduler's event loop: raw 9600 8N1
// without flow control, taken exclusively with the same lock as the window's
// port (and TIOCEXCL) so that the two programs never share a line. Arriving
// bytes are read into a buffer of the backend's own; while arrivals are held
// no read is made and they wait in the kernel.
class AsioSerialBackend : public SerialBackend {
public:
    explicit AsioSerialBackend(AsioScheduler& scheduler);
    ~AsioSerialBackend() override;

    bool open(const std::string& devicePath) override;
    void close() override;
    bool isOpen() const override { return m_port.is_open(); }
    std::string lastOpenError() const override { return m_openError; }
    std::optional<std::size_t> bytesWaiting() override;
    long read(std::uint8_t* buffer, std::size_t max) override;
    bool write(const std::uint8_t* data, std::size_t size) override;
    void purgeInput() override;
    void setDtr(bool on) override;
    void holdArrivals(bool hold) override;
    void setListener(std::function<void()> onReadable, std::function<void()> onFailure) override;

private:
    bool setLine();
    void startRead();
    void readDone(const std::error_code& error, std::size_t got);
    void takeWaiting();
    void failed();

    asio::serial_port m_port;
    SerialPortLock m_lock;
    std::string m_openError;
    std::vector<std::uint8_t> m_input;
    std::array<std::uint8_t, 1024> m_chunk{};
    // Reads still out when the port closes or the backend goes find these
    // changed and touch nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::uint64_t m_session = 0;
    bool m_reading = false;
    bool m_holding = false;
    bool m_failed = false;
    bool m_closing = false;
    std::function<void()> m_onReadable;
    std::function<void()> m_onFailure;
};

}  // namespace ampdesk
