#pragma once

#include <array>
#include <asio/ip/tcp.hpp>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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
// to the option and to the line settings) with a time-out, handling events
// meanwhile; the server closing or resetting the connection is a failure, as
// an unplugged adapter.
//
// Nothing blocks: the host name is looked up on a thread of its own, which
// an opening that gave up leaves behind rather than waits for, and what is
// sent waits in a queue of its own until the socket takes it. A server that
// stops reading fills the queue; past kMaxQueuedOutput the line has failed.
class AsioNetworkBackend : public SerialBackend {
public:
    static constexpr int kDefaultConnectTimeoutMs = network_open::kDefaultConnectTimeoutMs;
    static constexpr std::size_t kMaxQueuedOutput = 64 * 1024;

    // Looks host and service up, blocking; the addresses found go to found.
    using Resolver =
        std::function<std::error_code(const std::string& host, const std::string& service,
                                      std::vector<asio::ip::tcp::endpoint>& found)>;
    // The system's lookup.
    static std::error_code systemResolve(const std::string& host, const std::string& service,
                                         std::vector<asio::ip::tcp::endpoint>& found);

    explicit AsioNetworkBackend(AsioScheduler& scheduler);
    ~AsioNetworkBackend() override;

    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setResolver(Resolver resolver) { m_resolve = std::move(resolver); }
    // Once *stop is set (Ctrl+C), an opening under way gives up at once
    // (OpenFailure::Interrupted).
    void setStopFlag(const volatile std::sig_atomic_t* stop) { m_stop = stop; }

    bool open(const std::string& address) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    OpenFailure lastOpenFailure() const override { return m_failure; }
    // What a device server refused or left unconfirmed of the line
    // ("refused 9600 baud (it answered 19200)"), or that it stopped reading.
    std::string lastOpenError() const override { return m_openError; }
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
    bool stopRequested() const { return m_stop && *m_stop; }
    bool fail(OpenFailure why);
    void startRead();
    void readDone(const std::error_code& error, std::size_t got);
    void takeIn(const std::uint8_t* bytes, std::size_t size);
    void takeWaiting();
    // Queues bytes for the server; false once the line has failed.
    bool sendRaw(const std::vector<std::uint8_t>& bytes);
    // Hands the socket what it takes now, and waits for room for the rest.
    void flush();
    void lost();

    AsioScheduler& m_scheduler;
    Resolver m_resolve = systemResolve;
    const volatile std::sig_atomic_t* m_stop = nullptr;
    std::optional<asio::ip::tcp::socket> m_socket;
    NetworkScheme m_scheme = NetworkScheme::RawTcp;
    ComPortNegotiation m_telnet;
    std::vector<std::uint8_t> m_input;
    std::vector<std::uint8_t> m_output;
    std::array<std::uint8_t, 1024> m_chunk{};
    OpenFailure m_failure = OpenFailure::None;
    std::string m_openError;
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
    bool m_waitingToWrite = false;
    bool m_outputOverflowed = false;
    std::function<void()> m_onReadable;
    std::function<void()> m_onFailure;
};

}  // namespace ampdesk
