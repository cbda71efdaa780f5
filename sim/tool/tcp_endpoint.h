#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "network_address.h"

namespace ampdesk {

// The line served over raw TCP, the way a device server in TCP-server mode
// serves its serial port: one client at a time; a second connection is
// closed at once (device servers refuse it or drop it, the client sees the
// same either way).
class TcpEndpoint : public QObject {
public:
    using Received = std::function<void(const std::vector<std::uint8_t>&)>;
    using Note = std::function<void(const std::string&)>;

    TcpEndpoint(Received received, Note note);
    ~TcpEndpoint() override;

    bool listen(const NetworkAddress& address, std::string& error);
    // The address actually bound (the port chosen when 0 was asked for).
    std::string boundAddress() const;
    // Sends to the client; bytes are lost while none is connected, as on a
    // serial line nobody listens to.
    void write(const std::vector<std::uint8_t>& bytes);

private:
    void accept();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    Received m_received;
    Note m_note;
};

}  // namespace ampdesk
