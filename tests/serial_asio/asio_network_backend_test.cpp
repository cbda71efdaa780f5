// The network port against a device server played by the test with Asio on
// the same event loop, on the loopback interface. Real sockets, so waits are
// generous; each case takes milliseconds.

#include "asio_network_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "telnet_stream.h"

namespace ampdesk {
namespace {

using namespace telnet;
using asio::ip::tcp;
using Bytes = std::vector<std::uint8_t>;

// What it does with a new client is up to the case; everything a client
// sends is kept. One client at a time: a new one replaces the last.
class TestServer {
public:
    std::function<void(tcp::socket&)> onClient = [](tcp::socket&) {};
    std::function<void(tcp::socket&, const Bytes&)> onData = [](tcp::socket&, const Bytes&) {};
    Bytes received;
    bool clientGone = false;

    explicit TestServer(asio::io_context& context,
                        int backlog = asio::socket_base::max_listen_connections)
        : m_acceptor(context) {
        const tcp::endpoint at(asio::ip::address_v4::loopback(), 0);
        m_acceptor.open(at.protocol());
        m_acceptor.bind(at);
        m_acceptor.listen(backlog);
        m_port = m_acceptor.local_endpoint().port();
    }
    ~TestServer() { m_alive.reset(); }

    void startAccepting() { accept(); }
    std::string address(const char* scheme = "tcp") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
    }
    void stopListening() { m_acceptor.close(); }
    void send(const Bytes& bytes) { asio::write(*m_client, asio::buffer(bytes)); }
    // An orderly end, or a reset (no lingering: the peer sees RST).
    void drop(bool reset) {
        if (reset) m_client->set_option(asio::socket_base::linger(true, 0));
        m_client->close();
    }
    tcp::endpoint endpoint() const { return {asio::ip::address_v4::loopback(), m_port}; }

private:
    void accept() {
        m_acceptor.async_accept([this, token = std::weak_ptr<int>(m_alive)](
                                    const std::error_code& error, tcp::socket socket) {
            if (token.expired() || error) return;
            m_client = std::make_shared<tcp::socket>(std::move(socket));
            clientGone = false;
            read(m_client);
            onClient(*m_client);
            accept();
        });
    }
    void read(const std::shared_ptr<tcp::socket>& client) {
        client->async_read_some(
            asio::buffer(m_buffer), [this, client, token = std::weak_ptr<int>(m_alive)](
                                        const std::error_code& error, std::size_t got) {
                if (token.expired() || client != m_client) return;
                const Bytes bytes(m_buffer.begin(), m_buffer.begin() + static_cast<long>(got));
                received.insert(received.end(), bytes.begin(), bytes.end());
                if (!bytes.empty() && client->is_open()) onData(*client, bytes);
                if (error) {
                    clientGone = true;
                    return;
                }
                read(client);
            });
    }

    tcp::acceptor m_acceptor;
    std::uint16_t m_port = 0;
    std::shared_ptr<tcp::socket> m_client;
    std::array<std::uint8_t, 1024> m_buffer{};
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Accepts the COM port option the way a device server does.
void answerAsComPortServer(tcp::socket& socket, const Bytes& got) {
    for (std::size_t i = 0; i + 2 < got.size(); ++i)
        if (got[i] == IAC && got[i + 1] == WILL && got[i + 2] == kComPort)
            asio::write(socket, asio::buffer(Bytes{IAC, DO, kComPort}));
}

bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

class AsioNetworkBackendTest : public ::testing::Test {
protected:
    asio::io_context context;
    AsioScheduler scheduler{context};
    int readable = 0;
    int failures = 0;

    std::unique_ptr<TestServer> server(int backlog = asio::socket_base::max_listen_connections) {
        auto s = std::make_unique<TestServer>(context, backlog);
        s->startAccepting();
        return s;
    }
    void listen(AsioNetworkBackend& backend) {
        backend.setListener([this] { ++readable; }, [this] { ++failures; });
    }
    bool waitFor(const std::function<bool()>& done) { return scheduler.waitUntil(done, 5000); }
    static Bytes readAll(AsioNetworkBackend& backend) {
        Bytes got(64);
        got.resize(static_cast<std::size_t>(backend.read(got.data(), got.size())));
        return got;
    }
};

TEST_F(AsioNetworkBackendTest, RawTcpCarriesEveryByteBothWays) {
    auto s = server();
    AsioNetworkBackend backend(scheduler);
    listen(backend);
    ASSERT_TRUE(backend.open(s->address()));
    EXPECT_TRUE(backend.isOpen());

    const Bytes frame = {0xA5, 0xA5, 0xA5, 0xFF, 0x52, 0x00, 0xFF, 0x0D, 0x00};
    ASSERT_TRUE(backend.write(frame.data(), frame.size()));
    ASSERT_TRUE(waitFor([&] { return s->received.size() >= frame.size(); }));
    EXPECT_EQ(s->received, frame);

    s->send(frame);
    ASSERT_TRUE(waitFor([&] { return backend.bytesWaiting() >= frame.size(); }));
    EXPECT_GE(readable, 1);
    EXPECT_EQ(readAll(backend), frame);

    backend.close();
    EXPECT_TRUE(waitFor([&] { return s->clientGone; }));
    EXPECT_EQ(failures, 0);
}

TEST_F(AsioNetworkBackendTest, Rfc2217SetsTheLineAndEscapesTheData) {
    auto s = server();
    s->onData = answerAsComPortServer;
    AsioNetworkBackend backend(scheduler);
    listen(backend);
    ASSERT_TRUE(backend.open(s->address("rfc2217")));
    // 9600 baud, 8 data bits, no parity, one stop bit went out before any data.
    for (const Bytes& command :
         {Bytes{IAC, SB, kComPort, 1, 0x00, 0x00, 0x25, 0x80, IAC, SE},
          Bytes{IAC, SB, kComPort, 2, 8, IAC, SE}, Bytes{IAC, SB, kComPort, 3, 1, IAC, SE},
          Bytes{IAC, SB, kComPort, 4, 1, IAC, SE}})
        EXPECT_TRUE(contains(s->received, command));
    s->received.clear();

    const Bytes broadcast = {0xA5, 0xFF, 0x52};
    ASSERT_TRUE(backend.write(broadcast.data(), broadcast.size()));
    backend.purgeInput();
    backend.setDtr(false);
    ASSERT_TRUE(waitFor([&] { return s->received.size() >= 4 + 7 + 7; }));
    EXPECT_EQ(s->received, (Bytes{0xA5, 0xFF, 0xFF, 0x52, IAC, SB, kComPort, 12, 1, IAC, SE, IAC,
                                  SB, kComPort, 5, 9, IAC, SE}));

    // A doubled IAC and a command among the data, cut between two sends.
    s->send({0x52, IAC});
    scheduler.pumpWait(30);
    s->send({IAC, 0x01, IAC, NOP, 0x02});
    ASSERT_TRUE(waitFor([&] { return backend.bytesWaiting() >= 4u; }));
    EXPECT_EQ(readAll(backend), (Bytes{0x52, 0xFF, 0x01, 0x02}));
}

// During the link's gather pause arrivals are held: pieces of an answer wait
// unseen, and the release takes in all of them at once.
TEST_F(AsioNetworkBackendTest, HeldArrivalsComeInWhole) {
    for (const std::string scheme : {"tcp", "rfc2217"}) {
        SCOPED_TRACE(scheme);
        auto s = server();
        s->onData = answerAsComPortServer;
        AsioNetworkBackend backend(scheduler);
        listen(backend);
        readable = 0;
        ASSERT_TRUE(backend.open(s->address(scheme.c_str())));
        backend.holdArrivals(true);
        for (std::uint8_t piece : {0x11, 0xFF, 0x22}) {
            s->send(piece == 0xFF && scheme == "rfc2217" ? Bytes{IAC, IAC} : Bytes{piece});
            scheduler.pumpWait(20);
        }
        EXPECT_EQ(readable, 0);
        backend.holdArrivals(false);
        EXPECT_EQ(backend.bytesWaiting(), 3u);
        EXPECT_EQ(readAll(backend), (Bytes{0x11, 0xFF, 0x22}));
        backend.close();
    }
}

TEST_F(AsioNetworkBackendTest, EachKindOfFailedOpenSaysWhy) {
    auto closed = server();
    const std::string refusedAddress = closed->address();
    closed->stopListening();

    auto busy = server();  // serving another client: closes the new one at once
    busy->onClient = [](tcp::socket& s) { s.close(); };

    auto noOption = server();
    noOption->onData = [](tcp::socket& s, const Bytes& got) {
        if (std::find(got.begin(), got.end(), kComPort) != got.end())
            asio::write(s, asio::buffer(Bytes{IAC, DONT, kComPort}));
    };
    auto silentTelnet = server();  // accepts, never negotiates

    // Listening with no room in its queue and never accepting: once one
    // connection fills the queue, the next one's handshake is never answered.
    TestServer full(context, 0);
    tcp::socket filler(context);
    filler.connect(full.endpoint());

    struct Case {
        std::string address;
        OpenFailure why;
    };
    const std::vector<Case> cases = {
        {"tcp://host", OpenFailure::BadAddress},
        {"rfc2217://[::1", OpenFailure::BadAddress},
        {"/dev/ttyUSB0", OpenFailure::BadAddress},
        {"tcp://no-such-host.invalid:4001", OpenFailure::HostNotFound},
        {refusedAddress, OpenFailure::Refused},
        {busy->address(), OpenFailure::InUse},
        {busy->address("rfc2217"), OpenFailure::InUse},
        {noOption->address("rfc2217"), OpenFailure::NoComPortOption},
        {silentTelnet->address("rfc2217"), OpenFailure::NoComPortOption},
        {full.address(), OpenFailure::TimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        AsioNetworkBackend backend(scheduler);
        backend.setConnectTimeout(300);
        EXPECT_FALSE(backend.open(c.address));
        EXPECT_EQ(backend.lastOpenFailure(), c.why);
        EXPECT_FALSE(backend.isOpen());
        EXPECT_EQ(backend.bytesWaiting(), std::nullopt);
    }
}

TEST_F(AsioNetworkBackendTest, TheServerGoingAwayIsAFailure) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        auto s = server();
        AsioNetworkBackend backend(scheduler);
        listen(backend);
        failures = 0;
        ASSERT_TRUE(backend.open(s->address()));
        s->drop(reset);
        ASSERT_TRUE(waitFor([&] { return failures > 0; }));
        scheduler.pumpWait(30);
        EXPECT_EQ(failures, 1);
        const Bytes b = {1};
        EXPECT_FALSE(backend.write(b.data(), b.size()));
        backend.close();
        EXPECT_FALSE(backend.isOpen());
        // And the same backend opens again once the server is back.
        ASSERT_TRUE(backend.open(s->address()));
        backend.close();
    }
}

}  // namespace
}  // namespace ampdesk
