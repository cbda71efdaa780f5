#pragma once

#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

#include "com_port_negotiation.h"
#include "network_address.h"
#include "network_open.h"
#include "serial_backend.h"

namespace ampdesk {

// An amplifier line behind a device server, as a port: "tcp://host:port"
// carries the line's bytes as they are, "rfc2217://host:port" speaks Telnet
// with the COM port option and sets 9600 8N1 itself. Opening waits for the
// connection (and the server's answer to the option) with a time-out,
// handling events meanwhile so that the window stays alive; the server
// closing or resetting the connection is a failure, as an unplugged adapter.
class NetworkBackend : public SerialBackend {
public:
    static constexpr int kDefaultConnectTimeoutMs = network_open::kDefaultConnectTimeoutMs;
    // A server that closes this soon after accepting is serving someone
    // else (device servers take one client at a time).
    static constexpr int kSettleMs = network_open::kSettleMs;

    NetworkBackend();
    ~NetworkBackend() override;

    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    bool open(const std::string& address) override;
    void close() override;
    bool isOpen() const override;
    OpenFailure lastOpenFailure() const override { return m_failure; }
    std::optional<std::size_t> bytesWaiting() override;
    long read(std::uint8_t* buffer, std::size_t max) override;
    bool write(const std::uint8_t* data, std::size_t size) override;
    void purgeInput() override;
    void setDtr(bool on) override;
    void setListener(std::function<void()> onReadable, std::function<void()> onFailure) override;
    void holdArrivals(bool hold) override;

private:
    using Wait = network_open::Wait;
    Wait waitFor(const std::function<bool()>& done, int ms);
    void takeIncoming();
    void sendRaw(const std::vector<std::uint8_t>& bytes);
    void lost();
    OpenFailure failureOf(QAbstractSocket::SocketError error) const;

    std::unique_ptr<QTcpSocket> m_socket;
    NetworkScheme m_scheme = NetworkScheme::RawTcp;
    ComPortNegotiation m_telnet;
    std::vector<std::uint8_t> m_input;
    OpenFailure m_failure = OpenFailure::None;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    bool m_open = false;
    bool m_closing = false;
    bool m_peerClosed = false;
    bool m_holding = false;
    std::function<void()> m_onReadable;
    std::function<void()> m_onFailure;
};

}  // namespace ampdesk
