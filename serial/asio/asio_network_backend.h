#pragma once

#include <array>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "asio_scheduler.h"
#include "com_port_negotiation.h"
#include "network_address.h"
#include "network_open.h"
#include "serial_backend.h"

namespace ampdesk {

// An amplifier line behind a device server, as a port, on the scheduler's
// event loop: "tcp://host:port" carries the line's bytes as they are,
// "rfc2217://host:port" speaks Telnet with the COM port option and sets
// 9600 8N1 itself. Opening waits for the connection (and the server's answer
// to the option) with a time-out, handling events meanwhile; the server
// closing or resetting the connection is a failure, as an unplugged adapter.
class AsioNetworkBackend : public SerialBackend {
public:
    static constexpr int kDefaultConnectTimeoutMs = network_open::kDefaultConnectTimeoutMs;

    explicit AsioNetworkBackend(AsioScheduler& scheduler);
    ~AsioNetworkBackend() override;

    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    bool open(const std::string& address) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    OpenFailure lastOpenFailure() const override { return m_failure; }
    std::optional<std::size_t> bytesWaiting() override;
    long read(std::uint8_t* buffer, std::size_t max) override;
    bool write(const std::uint8_t* data, std::size_t size) override;
    void purgeInput() override;
    void setDtr(bool on) override;
    void holdArrivals(bool hold) override;
    void setListener(std::function<void()> onReadable, std::function<void()> onFailure) override;

private:
    using Wait = network_open::Wait;
    Wait waitFor(const std::function<bool()>& done, int ms);
    bool fail(OpenFailure why);
    void startRead();
    void readDone(const std::error_code& error, std::size_t got);
    void takeIn(const std::uint8_t* bytes, std::size_t size);
    void takeWaiting();
    bool sendRaw(const std::vector<std::uint8_t>& bytes);
    void lost();

    AsioScheduler& m_scheduler;
    asio::ip::tcp::resolver m_resolver;
    std::optional<asio::ip::tcp::socket> m_socket;
    NetworkScheme m_scheme = NetworkScheme::RawTcp;
    ComPortNegotiation m_telnet;
    std::vector<std::uint8_t> m_input;
    std::array<std::uint8_t, 1024> m_chunk{};
    OpenFailure m_failure = OpenFailure::None;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    // Completions still out when the connection ends or the backend goes
    // find these changed and touch nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::uint64_t m_session = 0;
    bool m_open = false;
    bool m_closing = false;
    bool m_peerClosed = false;
    bool m_holding = false;
    bool m_reading = false;
    std::function<void()> m_onReadable;
    std::function<void()> m_onFailure;
};

}  // namespace ampdesk
