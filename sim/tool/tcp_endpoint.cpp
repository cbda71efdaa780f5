/*
 * Passes the line's bytes between two callbacks and at most one TCP client. listen() has to
 * succeed first; from then on the event loop drives accept(), whose socket handlers hand incoming
 * bytes to m_received and connection news to m_note. m_client ties the parts together: accept()
 * sets it, write() reads it, and the disconnected handler clears it, which makes room for the next
 * client.
 */
#include "tcp_endpoint.h"

#include <QHostAddress>

namespace ampdesk {

TcpEndpoint::TcpEndpoint(Received received, Note note)
    : m_received(std::move(received)), m_note(std::move(note)) {
    QObject::connect(&m_server, &QTcpServer::newConnection, this, &TcpEndpoint::accept);
}

TcpEndpoint::~TcpEndpoint() {
    // The server deletes its sockets after our callbacks are gone; a socket
    // closing then must not call them.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>()) socket->disconnect(this);
    m_server.close();
}

bool TcpEndpoint::listen(const NetworkAddress& address, std::string& error) {
    QHostAddress host;
    // setAddress() parses numbers only and looks no names up, so "localhost" ends here.
    if (!host.setAddress(QString::fromStdString(address.host))) {
        error = "--listen needs a numeric address, not " + address.host;
        return false;
    }
    if (!m_server.listen(host, address.port)) {
        error = "cannot listen on " + address.text() + ": " + m_server.errorString().toStdString();
        return false;
    }
    return true;
}

std::string TcpEndpoint::boundAddress() const {
    NetworkAddress bound;
    bound.host = m_server.serverAddress().toString().toStdString();
    bound.port = m_server.serverPort();
    return bound.text();
}

void TcpEndpoint::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const std::string peer = socket->peerAddress().toString().toStdString() + ":" +
                                 std::to_string(socket->peerPort());
        if (m_client) {
            m_note("-- refused a second client from " + peer);
            // No handler is connected yet, so a refused client causes no "client gone" note and
            // leaves m_client alone.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_note("-- client connected from " + peer);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const QByteArray data = socket->readAll();
            if (!data.isEmpty()) m_received(std::vector<std::uint8_t>(data.begin(), data.end()));
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
            m_note("-- client gone from " + peer);
            if (m_client == socket) m_client = nullptr;
            // Deleted later because this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }
}

void TcpEndpoint::write(const std::vector<std::uint8_t>& bytes) {
    // m_client stays set while its socket is still closing, hence the state check.
    if (!m_client || m_client->state() != QAbstractSocket::ConnectedState) return;
    m_client->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace ampdesk
