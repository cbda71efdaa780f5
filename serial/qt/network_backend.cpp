/*
 * Carries an amplifier line over a TCP socket, either as plain bytes or through the Telnet
 * negotiation. Opening handles events in a local loop while it waits for each step; the socket's
 * signals meanwhile move data into m_input and note a broken connection in m_peerClosed. Reading
 * is served from m_input alone, never from the socket. The listeners are called only while m_open
 * is set, so nothing that happens during the opening reaches them.
 */
#include "network_backend.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <variant>

namespace ampdesk {

NetworkBackend::NetworkBackend() = default;

NetworkBackend::~NetworkBackend() {
    // Dropped before the close, so that no callback reaches an owner that may be going away too.
    m_onReadable = {};
    m_onFailure = {};
    close();
}

bool NetworkBackend::isOpen() const {
    return m_open;
}

OpenFailure NetworkBackend::failureOf(QAbstractSocket::SocketError error) const {
    switch (error) {
        case QAbstractSocket::HostNotFoundError:
            return OpenFailure::HostNotFound;
        case QAbstractSocket::ConnectionRefusedError:
            return OpenFailure::Refused;
        case QAbstractSocket::SocketTimeoutError:
            return OpenFailure::TimedOut;
        case QAbstractSocket::RemoteHostClosedError:
            return OpenFailure::InUse;
        default:
            return OpenFailure::Unreachable;
    }
}

// Handles events until done() holds, the socket fails or the time is up.
NetworkBackend::Wait NetworkBackend::waitFor(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    while (true) {
        // Tested before the failure, so an answer that arrived together with the server's close
        // still counts, and a condition that already holds returns without handling events.
        if (done()) return Wait::Done;
        if (m_peerClosed || m_socket->state() == QAbstractSocket::UnconnectedState)
            return Wait::Failed;
        const qint64 left = ms - elapsed.elapsed();
        if (left <= 0) return Wait::TimedOut;
        // Restarted with what is left, as any event can end a pass: after 1500 of 4000 ms it runs
        // for 2500. Its timeout also wakes the loop when the socket stays silent.
        timer.start(static_cast<int>(left));
        // Not exec(): once the application has been told to quit, every
        // exec() returns at once, and the wait would spin without handling
        // the socket's events until its time is up.
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

bool NetworkBackend::open(const std::string& address) {
    // m_socket is set from the start of an opening, while m_open is still false; testing both
    // refuses a second open made from an event handled during the waits.
    if (m_open || m_socket) return false;
    const auto parsed = parseNetworkAddress(address);
    const auto* target = std::get_if<NetworkAddress>(&parsed);
    if (!target) {
        m_failure = OpenFailure::BadAddress;
        return false;
    }
    m_scheme = target->scheme;
    m_telnet = ComPortNegotiation();
    m_input.clear();
    m_peerClosed = false;
    m_failure = OpenFailure::None;

    m_socket = std::make_unique<QTcpSocket>();
    QTcpSocket* socket = m_socket.get();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] {
        // While arrivals are held the bytes stay in the socket; holdArrivals(false) collects them.
        if (!m_holding) takeIncoming();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { lost(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                     [this](QAbstractSocket::SocketError error) {
                         // A look that found nothing to read is no failure.
                         if (error != QAbstractSocket::SocketTimeoutError) lost();
                     });
    m_holding = false;
    socket->connectToHost(QString::fromStdString(target->host), target->port);

    auto fail = [this](OpenFailure why) {
        m_failure = why;
        // The signals are cut first so that the abort does not run lost(). The reset then lets the
        // next open pass its test of m_socket.
        m_socket->disconnect();
        m_socket->abort();
        m_socket.reset();
        return false;
    };
    const auto connected =
        waitFor([socket] { return socket->state() == QAbstractSocket::ConnectedState; },
                m_connectTimeoutMs);
    if (auto why = network_open::afterConnect(connected, failureOf(socket->error()));
        why != OpenFailure::None)
        return fail(why);
    // Sends small frames at once instead of gathering them into larger packets.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    if (m_scheme == NetworkScheme::Rfc2217) {
        sendRaw(m_telnet.start());
        // This wait has the full time-out again, so with the default an opening can take about
        // 4000 + 4000 + 30 ms.
        const auto answered =
            waitFor([this] { return network_open::comPortAnswered(m_telnet); }, m_connectTimeoutMs);
        if (auto why = network_open::afterComPortOffer(answered, m_telnet);
            why != OpenFailure::None)
            return fail(why);
    }
    // The condition never holds, so the wait ends either by running out of time or with Failed
    // when the server closes.
    if (auto why = network_open::afterSettle(waitFor([] { return false; }, kSettleMs));
        why != OpenFailure::None)
        return fail(why);
    // Whatever came before the port was ours (a banner, line noise) is not
    // the amplifiers' answer to anything.
    m_input.clear();
    m_open = true;
    return true;
}

void NetworkBackend::close() {
    if (!m_socket || m_closing) return;
    m_closing = true;
    m_open = false;
    m_holding = false;
    m_socket->setReadBufferSize(0);
    QTcpSocket* socket = m_socket.release();
    // Removes the handlers that use this object, since the socket may outlive it while it closes.
    // It must come before the deleteLater connection, which it would otherwise remove as well.
    socket->disconnect();
    // Closed in order, so that the server frees its port for the next
    // client; the socket goes once that is done.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A socket that is already unconnected sends no further disconnected signal. Asking twice for
    // the deletion does no harm.
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    m_input.clear();
    m_closing = false;
}

void NetworkBackend::lost() {
    // One break can raise both errorOccurred and disconnected; only the first is reported.
    if (m_peerClosed) return;
    m_peerClosed = true;
    if (m_open && !m_closing && m_onFailure) m_onFailure();
}

void NetworkBackend::takeIncoming() {
    if (!m_socket) return;
    const QByteArray got = m_socket->readAll();
    if (got.isEmpty()) return;
    const std::size_t before = m_input.size();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(got.constData());
    if (m_scheme == NetworkScheme::Rfc2217) {
        std::vector<std::uint8_t> reply;
        m_telnet.receive(std::span(bytes, static_cast<std::size_t>(got.size())), m_input, reply);
        if (!reply.empty()) sendRaw(reply);
    } else {
        m_input.insert(m_input.end(), bytes, bytes + got.size());
    }
    // A batch of Telnet commands alone adds nothing to m_input and so wakes nobody.
    if (m_open && m_input.size() > before && m_onReadable) m_onReadable();
}

void NetworkBackend::sendRaw(const std::vector<std::uint8_t>& bytes) {
    if (!m_socket || bytes.empty()) return;
    m_socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    m_socket->flush();
}

std::optional<std::size_t> NetworkBackend::bytesWaiting() {
    if (!m_open) return std::nullopt;
    return m_input.size();
}

// Gives -1 when closed and 0 when nothing waits. Bytes received before the server closed can still
// be read until close() is called.
long NetworkBackend::read(std::uint8_t* buffer, std::size_t max) {
    if (!m_open) return -1;
    const std::size_t n = std::min(max, m_input.size());
    std::copy_n(m_input.begin(), n, buffer);
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

bool NetworkBackend::write(const std::uint8_t* data, std::size_t size) {
    if (!m_open || m_peerClosed || !m_socket) return false;
    const std::span<const std::uint8_t> bytes(data, size);
    if (m_scheme == NetworkScheme::Rfc2217)
        sendRaw(ComPortNegotiation::encode(bytes));
    else
        sendRaw(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // True means that the bytes were handed to a socket still connected after the flush, not that
    // the server has them.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void NetworkBackend::purgeInput() {
    m_input.clear();
    if (m_open && m_scheme == NetworkScheme::Rfc2217) sendRaw(m_telnet.purgeInput());
}

void NetworkBackend::setDtr(bool on) {
    // A raw TCP line has no way to carry DTR, so the call does nothing there.
    if (m_open && m_scheme == NetworkScheme::Rfc2217) sendRaw(m_telnet.setDtr(on));
}

void NetworkBackend::holdArrivals(bool hold) {
    if (hold == m_holding || !m_socket) return;
    // Set before the socket is polled below, so that a readyRead raised by the poll is taken in at
    // once.
    m_holding = hold;
    if (hold) {
        // A full one-byte buffer: the socket stops watching for data until
        // the limit is lifted, and the bytes wait in the kernel.
        m_socket->setReadBufferSize(1);
        return;
    }
    m_socket->setReadBufferSize(0);
    // Take in what waits now, without waiting for more.
    m_socket->waitForReadyRead(0);
    // Also fetches the bytes the socket buffered during the hold, for which no new signal may
    // come; with nothing left it returns without a callback.
    takeIncoming();
}

void NetworkBackend::setListener(std::function<void()> onReadable,
                                 std::function<void()> onFailure) {
    m_onReadable = std::move(onReadable);
    m_onFailure = std::move(onFailure);
}

}  // namespace ampdesk
