#include "asio_network_backend.h"

#include <algorithm>
#include <asio/connect.hpp>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

namespace ampdesk {

namespace {

// What a failed resolve or connect says about the address.
OpenFailure failureOf(const std::error_code& error) {
    if (error == asio::error::host_not_found || error == asio::error::host_not_found_try_again ||
        error == asio::error::no_data || error == asio::error::no_recovery ||
        error == asio::error::service_not_found)
        return OpenFailure::HostNotFound;
    if (error == asio::error::connection_refused) return OpenFailure::Refused;
    if (error == asio::error::timed_out) return OpenFailure::TimedOut;
    if (error == asio::error::eof || error == asio::error::connection_reset ||
        error == asio::error::connection_aborted)
        return OpenFailure::InUse;
    return OpenFailure::Unreachable;
}

}  // namespace

std::error_code AsioNetworkBackend::systemResolve(const std::string& host,
                                                  const std::string& service,
                                                  std::vector<asio::ip::tcp::endpoint>& found) {
    asio::io_context context;
    asio::ip::tcp::resolver resolver(context);
    std::error_code error;
    for (const auto& entry : resolver.resolve(host, service, error))
        found.push_back(entry.endpoint());
    return error;
}

AsioNetworkBackend::AsioNetworkBackend(AsioScheduler& scheduler) : m_scheduler(scheduler) {}

AsioNetworkBackend::~AsioNetworkBackend() {
    m_onReadable = {};
    m_onFailure = {};
    close();
}

// Handles events until done() holds, the connection fails, the user stops
// or the time is up (a stop shows as Failed; the caller asks stopRequested).
AsioNetworkBackend::Wait AsioNetworkBackend::waitFor(const std::function<bool()>& done, int ms) {
    const bool ended =
        m_scheduler.waitUntil([&] { return done() || m_peerClosed || stopRequested(); }, ms);
    if (done()) return Wait::Done;
    return ended ? Wait::Failed : Wait::TimedOut;
}

bool AsioNetworkBackend::open(const std::string& address) {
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
    m_output.clear();
    m_peerClosed = false;
    m_holding = false;
    m_reading = false;
    m_waitingToWrite = false;
    m_outputOverflowed = false;
    m_failure = OpenFailure::None;
    m_openError.clear();
    ++m_session;
    m_socket.emplace(m_scheduler.context());

    // The look-up and the connect share the time-out. The look-up runs on a
    // thread of its own with its outcome apart from the backend: one that
    // takes longer than the time-out (a name server that does not answer)
    // is left to end by itself, and nothing here waits for it.
    struct Lookup {
        std::mutex mutex;
        bool finished = false;
        std::error_code error;
        std::vector<asio::ip::tcp::endpoint> found;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, resolve = m_resolve, host = target->host,
                 service = std::to_string(target->port)] {
        std::vector<asio::ip::tcp::endpoint> found;
        const auto error = resolve(host, service, found);
        std::lock_guard lock(lookup->mutex);
        lookup->error = error;
        lookup->found = std::move(found);
        lookup->finished = true;
    }).detach();
    const std::uint32_t begun = m_scheduler.tickCount();
    auto timeLeft = [&] {
        const auto spent = static_cast<int>(m_scheduler.tickCount() - begun);
        return std::max(m_connectTimeoutMs - spent, 0);
    };
    auto looked = [&] {
        std::lock_guard lock(lookup->mutex);
        return lookup->finished;
    };
    const bool found =
        m_scheduler.waitUntil([&] { return looked() || stopRequested(); }, m_connectTimeoutMs) &&
        looked();
    if (stopRequested()) return fail(OpenFailure::Interrupted);
    if (!found) return fail(OpenFailure::TimedOut);
    std::vector<asio::ip::tcp::endpoint> endpoints;
    {
        std::lock_guard lock(lookup->mutex);
        if (lookup->error) return fail(failureOf(lookup->error));
        endpoints = lookup->found;
    }

    // A late completion after a time-out finds its outcome still there.
    struct Attempt {
        bool finished = false;
        std::error_code error;
    };
    auto attempt = std::make_shared<Attempt>();
    asio::async_connect(*m_socket, endpoints, [attempt](const std::error_code& error, const auto&) {
        attempt->finished = true;
        attempt->error = error;
    });
    const bool finished =
        m_scheduler.waitUntil([&] { return attempt->finished || stopRequested(); }, timeLeft());
    if (stopRequested()) return fail(OpenFailure::Interrupted);
    const Wait connected = !finished ? Wait::TimedOut : attempt->error ? Wait::Failed : Wait::Done;
    if (auto why = network_open::afterConnect(connected, failureOf(attempt->error));
        why != OpenFailure::None)
        return fail(why);
    std::error_code ignored;
    m_socket->set_option(asio::ip::tcp::no_delay(true), ignored);
    // What is sent never blocks the program (flush).
    m_socket->non_blocking(true, ignored);
    startRead();

    // A server that stops reading during the opening does not answer it.
    auto failOpening = [this](OpenFailure why) {
        if (stopRequested()) return fail(OpenFailure::Interrupted);
        if (m_outputOverflowed) {
            m_openError = "it does not read what is sent to it";
            return fail(OpenFailure::TimedOut);
        }
        if (why == OpenFailure::NoComPortOption) m_openError = m_telnet.lineTrouble();
        return fail(why);
    };
    if (m_scheme == NetworkScheme::Rfc2217) {
        sendRaw(m_telnet.start());
        const auto answered =
            waitFor([this] { return network_open::comPortAnswered(m_telnet); }, m_connectTimeoutMs);
        if (auto why = network_open::afterComPortOffer(answered, m_telnet);
            why != OpenFailure::None || stopRequested())
            return failOpening(why);
        // The line as the amplifiers need it, or a failure that says which
        // part of it the server would not set.
        const auto settled =
            waitFor([this] { return network_open::lineAnswered(m_telnet); }, m_connectTimeoutMs);
        if (auto why = network_open::afterLineSettings(settled, m_telnet);
            why != OpenFailure::None || stopRequested())
            return failOpening(why);
    }
    if (auto why =
            network_open::afterSettle(waitFor([] { return false; }, network_open::kSettleMs));
        why != OpenFailure::None || stopRequested())
        return failOpening(why);
    // Whatever came before the port was ours (a banner, line noise) is not
    // the amplifiers' answer to anything.
    m_input.clear();
    m_open = true;
    return true;
}

bool AsioNetworkBackend::fail(OpenFailure why) {
    m_failure = why;
    ++m_session;
    std::error_code ignored;
    m_socket->close(ignored);
    m_socket.reset();
    m_input.clear();
    m_output.clear();
    m_waitingToWrite = false;
    return false;
}

void AsioNetworkBackend::close() {
    if (!m_socket || m_closing) return;
    m_closing = true;
    m_open = false;
    m_holding = false;
    m_reading = false;
    m_waitingToWrite = false;
    ++m_session;
    // Closed in order (what was written goes out, then the end), so that the
    // server frees its port for the next client; what it does not take now
    // is not waited for.
    std::error_code ignored;
    if (!m_output.empty() && !m_peerClosed) m_socket->write_some(asio::buffer(m_output), ignored);
    m_socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket->close(ignored);
    m_socket.reset();
    m_input.clear();
    m_output.clear();
    m_closing = false;
}

void AsioNetworkBackend::lost() {
    if (m_peerClosed) return;
    m_peerClosed = true;
    if (m_open && !m_closing && m_onFailure) m_onFailure();
}

void AsioNetworkBackend::startRead() {
    if (m_reading || m_holding || m_peerClosed || !m_socket) return;
    m_reading = true;
    auto done = [this, token = std::weak_ptr<int>(m_alive), session = m_session](
                    const std::error_code& error, std::size_t got) {
        if (!token.expired() && session == m_session) readDone(error, got);
    };
    m_socket->async_read_some(asio::buffer(m_chunk), std::move(done));
}

void AsioNetworkBackend::readDone(const std::error_code& error, std::size_t got) {
    const auto session = m_session;
    m_reading = false;
    if (got > 0) takeIn(m_chunk.data(), got);
    // The listener may have closed or reopened the port.
    if (session != m_session) return;
    // An abort is a hold that began.
    if (error && error != asio::error::operation_aborted) {
        lost();
        return;
    }
    startRead();
}

void AsioNetworkBackend::takeIn(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t before = m_input.size();
    if (m_scheme == NetworkScheme::Rfc2217) {
        std::vector<std::uint8_t> reply;
        m_telnet.receive(std::span(bytes, size), m_input, reply);
        if (!reply.empty()) sendRaw(reply);
    } else {
        m_input.insert(m_input.end(), bytes, bytes + size);
    }
    if (m_open && !m_holding && m_input.size() > before && m_onReadable) m_onReadable();
}

// What waits in the socket now, without waiting for more.
void AsioNetworkBackend::takeWaiting() {
#ifdef _WIN32
    // A read already under way owns the socket's input there.
    if (m_reading) return;
#endif
    std::error_code error;
    const std::size_t waiting = m_socket->available(error);
    if (error || waiting == 0) return;
    std::vector<std::uint8_t> got(waiting);
    const std::size_t n = m_socket->read_some(asio::buffer(got), error);
    // A failure shows again to the read that starts next.
    if (n > 0) takeIn(got.data(), n);
}

bool AsioNetworkBackend::sendRaw(const std::vector<std::uint8_t>& bytes) {
    if (!m_socket || m_peerClosed) return false;
    if (bytes.empty()) return true;
    // A server that does not read (and floods us with requests that want
    // an answer, say) must not hold the program: past the bound, the line
    // has failed.
    if (m_output.size() + bytes.size() > kMaxQueuedOutput) {
        m_outputOverflowed = true;
        lost();
        return false;
    }
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
    flush();
    return !m_peerClosed;
}

void AsioNetworkBackend::flush() {
    while (!m_waitingToWrite && !m_output.empty() && m_socket && !m_peerClosed) {
        std::error_code error;
        const std::size_t n = m_socket->write_some(asio::buffer(m_output), error);
        m_output.erase(m_output.begin(), m_output.begin() + static_cast<std::ptrdiff_t>(n));
        if (error == asio::error::would_block || error == asio::error::try_again) {
            m_waitingToWrite = true;
            m_socket->async_wait(asio::ip::tcp::socket::wait_write,
                                 [this, token = std::weak_ptr<int>(m_alive),
                                  session = m_session](const std::error_code& error) {
                                     if (token.expired() || session != m_session) return;
                                     m_waitingToWrite = false;
                                     // An abort is a hold that began (it cancels what waits).
                                     if (error && error != asio::error::operation_aborted) {
                                         lost();
                                         return;
                                     }
                                     flush();
                                 });
            return;
        }
        if (error) {
            lost();
            return;
        }
    }
}

std::optional<std::size_t> AsioNetworkBackend::bytesWaiting() {
    if (!m_open) return std::nullopt;
    return m_input.size();
}

long AsioNetworkBackend::read(std::uint8_t* buffer, std::size_t max) {
    if (!m_open) return -1;
    const std::size_t n = std::min(max, m_input.size());
    std::copy_n(m_input.begin(), n, buffer);
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

bool AsioNetworkBackend::write(const std::uint8_t* data, std::size_t size) {
    if (!m_open || m_peerClosed || !m_socket) return false;
    const std::span<const std::uint8_t> bytes(data, size);
    if (m_scheme == NetworkScheme::Rfc2217) return sendRaw(ComPortNegotiation::encode(bytes));
    return sendRaw(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void AsioNetworkBackend::purgeInput() {
    m_input.clear();
    if (m_open && m_scheme == NetworkScheme::Rfc2217) sendRaw(m_telnet.purgeInput());
}

void AsioNetworkBackend::setDtr(bool on) {
    if (m_open && m_scheme == NetworkScheme::Rfc2217) sendRaw(m_telnet.setDtr(on));
}

void AsioNetworkBackend::holdArrivals(bool hold) {
    if (hold == m_holding || !m_socket) return;
    m_holding = hold;
    if (hold) {
        // The read under way ends (with what it already took, if anything)
        // and no other starts, so the bytes wait in the socket.
        if (m_reading) {
            std::error_code ignored;
            m_socket->cancel(ignored);
        }
        return;
    }
    takeWaiting();
    startRead();
}

void AsioNetworkBackend::setListener(std::function<void()> onReadable,
                                     std::function<void()> onFailure) {
    m_onReadable = std::move(onReadable);
    m_onFailure = std::move(onFailure);
}

}  // namespace ampdesk
