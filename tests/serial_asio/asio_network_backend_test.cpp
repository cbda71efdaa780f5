// The network port against a device server played by the test with Asio on
// the same event loop, on the loopback interface. Real sockets, so waits are
// generous; each case takes milliseconds.

#include "asio_network_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "com_port_negotiation.h"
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
    // The client's pending read goes into m_buffer: closing the socket
    // cancels it, so that a later run of the context cannot fill freed memory.
    ~TestServer() {
        m_alive.reset();
        std::error_code ignored;
        if (m_client) m_client->close(ignored);
    }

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

// How a device server with the COM port option answers: it takes every
// option offered, binary mode both ways among them, and confirms each line
// setting with the value now in force. A case may make it refuse binary
// mode, keep another baud rate or leave a setting unanswered (as one does
// with a setting its port cannot take).
struct ComPortServer {
    bool refusesBinary = false;
    std::optional<std::uint32_t> keepsBaud;
    std::optional<std::uint8_t> leavesUnanswered;

    Bytes answer(const Bytes& got) const {
        TelnetDecoder decoder;
        Bytes data, reply;
        std::vector<TelnetCommand> commands;
        decoder.feed(got, data, commands);
        for (const auto& c : commands) {
            const bool refuse = refusesBinary && c.option == kBinary;
            if (c.verb == WILL || c.verb == DO) {
                const std::uint8_t yes = c.verb == WILL ? DO : WILL;
                const std::uint8_t no = c.verb == WILL ? DONT : WONT;
                reply.insert(reply.end(), {IAC, refuse ? no : yes, c.option});
            } else if (c.verb == SB && c.option == kComPort && !c.payload.empty() &&
                       c.payload[0] != leavesUnanswered) {
                Bytes value(c.payload.begin() + 1, c.payload.end());
                if (c.payload[0] == ComPortNegotiation::kSetBaudRate && keepsBaud)
                    value = {static_cast<std::uint8_t>(*keepsBaud >> 24),
                             static_cast<std::uint8_t>(*keepsBaud >> 16),
                             static_cast<std::uint8_t>(*keepsBaud >> 8),
                             static_cast<std::uint8_t>(*keepsBaud)};
                const auto confirmation = ComPortNegotiation::comPortCommand(
                    static_cast<std::uint8_t>(c.payload[0] + 100), value);
                reply.insert(reply.end(), confirmation.begin(), confirmation.end());
            }
        }
        return reply;
    }
    void operator()(tcp::socket& socket, const Bytes& got) const {
        if (const Bytes reply = answer(got); !reply.empty())
            asio::write(socket, asio::buffer(reply));
    }
};

void answerAsComPortServer(tcp::socket& socket, const Bytes& got) {
    ComPortServer{}(socket, got);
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

// A device server that takes the option but will not set the line as the
// amplifiers need it fails the opening, saying which part it would not set.
TEST_F(AsioNetworkBackendTest, ALineTheServerWillNotSetFailsTheOpeningAndSaysWhy) {
    ComPortServer refusesBinary, keeps19200, leavesDataSize;
    refusesBinary.refusesBinary = true;
    keeps19200.keepsBaud = 19200;
    leavesDataSize.leavesUnanswered = ComPortNegotiation::kSetDataSize;
    struct Case {
        const char* name;
        ComPortServer server;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"binary mode refused", refusesBinary, "refused binary mode"},
        {"another baud rate kept", keeps19200, "refused 9600 baud (it answered 19200)"},
        {"the data size never confirmed", leavesDataSize, "did not confirm 8 data bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = server();
        s->onData = [&c](tcp::socket& socket, const Bytes& got) { c.server(socket, got); };
        AsioNetworkBackend backend(scheduler);
        backend.setConnectTimeout(300);
        EXPECT_FALSE(backend.open(s->address("rfc2217")));
        EXPECT_EQ(backend.lastOpenFailure(), OpenFailure::NoComPortOption);
        EXPECT_EQ(backend.lastOpenError(), c.why);
        EXPECT_FALSE(backend.isOpen());
    }
}

// Ctrl+C while a line opens (the name looked up, the connection made, the
// option negotiated): the opening gives up at once, however long its
// time-out.
TEST_F(AsioNetworkBackendTest, AStopGivesUpAnOpeningAtOnce) {
    auto silentTelnet = server();
    TestServer full(context, 0);
    tcp::socket filler(context);
    filler.connect(full.endpoint());
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();

    const std::pair<const char*, std::string> cases[] = {
        {"looking the name up", "tcp://slow.example:4001"},
        {"connecting", full.address()},
        {"negotiating the option", silentTelnet->address("rfc2217")},
    };
    for (const auto& [what, address] : cases) {
        SCOPED_TRACE(what);
        volatile std::sig_atomic_t stop = 0;
        AsioNetworkBackend backend(scheduler);
        backend.setConnectTimeout(10'000);
        backend.setStopFlag(&stop);
        backend.setResolver([answered](const std::string& host, const std::string& service,
                                       std::vector<tcp::endpoint>& found) {
            if (host != "slow.example")
                return AsioNetworkBackend::systemResolve(host, service, found);
            answered.wait();
            return std::error_code(asio::error::host_not_found);
        });
        auto ctrlC = scheduler.createTimer("ctrl-c", 100, [&stop] { stop = 1; });
        ctrlC->start();
        EXPECT_FALSE(backend.open(address));
        EXPECT_EQ(backend.lastOpenFailure(), OpenFailure::Interrupted);
        EXPECT_FALSE(backend.isOpen());
    }
    answer.set_value();
}

// A name server that does not answer: the opening fails at its time-out and
// nothing waits for the look-up after that, not even the end of the loop
// and the backend.
TEST(AsioNetworkBackend, ALookUpThatOutlastsTheTimeOutIsNotWaitedFor) {
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    auto endedBy = std::make_shared<std::promise<bool>>();
    auto releasedByTheAnswer = endedBy->get_future();
    {
        asio::io_context context;
        AsioScheduler scheduler(context);
        AsioNetworkBackend backend(scheduler);
        backend.setConnectTimeout(200);
        backend.setResolver([answered, endedBy](const std::string&, const std::string&,
                                                std::vector<tcp::endpoint>&) {
            endedBy->set_value(answered.wait_for(std::chrono::seconds(10)) ==
                               std::future_status::ready);
            return std::error_code(asio::error::host_not_found);
        });
        EXPECT_FALSE(backend.open("tcp://slow.example:4001"));
        EXPECT_EQ(backend.lastOpenFailure(), OpenFailure::TimedOut);
    }
    answer.set_value();
    ASSERT_EQ(releasedByTheAnswer.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the look-up was never made";
    EXPECT_TRUE(releasedByTheAnswer.get()) << "the end waited for the look-up";
}

// A device server on a thread of its own: it opens an RFC 2217 line as a
// server does, and once told to, floods the client with option requests
// that each want an answer and never reads again. It gives up after
// 20 s, far longer than a client that is never held takes to fail.
class FloodingServer {
public:
    FloodingServer() : m_acceptor(m_context) {
        const tcp::endpoint at(asio::ip::address_v4::loopback(), 0);
        m_acceptor.open(at.protocol());
        // Little room on the server's side: the client's answers pile up soon.
        m_acceptor.set_option(asio::socket_base::receive_buffer_size(4096));
        m_acceptor.bind(at);
        m_acceptor.listen();
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodingServer() {
        m_done = true;
        std::error_code ignored;
        m_acceptor.close(ignored);
        m_thread.join();
    }
    std::string address() const {
        return "rfc2217://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port());
    }

    std::atomic<bool> flood{false};
    std::atomic<bool> gaveUp{false};

private:
    void serve() {
        tcp::socket client(m_context);
        std::error_code error;
        m_acceptor.accept(client, error);
        if (error) return;
        client.non_blocking(true);
        std::array<std::uint8_t, 1024> buffer{};
        while (!m_done && !flood) {
            const std::size_t got = client.read_some(asio::buffer(buffer), error);
            if (got > 0)
                ComPortServer{}(client, Bytes(buffer.begin(), buffer.begin() + got));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Bytes toggles;
        for (int i = 0; i < 1000; ++i)
            toggles.insert(toggles.end(), {IAC, WILL, kEcho, IAC, WONT, kEcho});
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_done) {
            if (std::chrono::steady_clock::now() > giveUpAt) {
                gaveUp = true;
                break;
            }
            client.write_some(asio::buffer(toggles), error);
            if (error == asio::error::would_block)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else if (error)
                break;
        }
        client.close(error);
    }

    asio::io_context m_context;
    tcp::acceptor m_acceptor;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST_F(AsioNetworkBackendTest, AServerThatFloodsAndNeverReadsCannotHoldTheProgram) {
    FloodingServer s;
    AsioNetworkBackend backend(scheduler);
    listen(backend);
    ASSERT_TRUE(backend.open(s.address()));
    s.flood = true;
    EXPECT_TRUE(waitFor([&] { return failures > 0; }));
    EXPECT_FALSE(s.gaveUp) << "the program was held until the server gave up";
    const Bytes b = {1};
    EXPECT_FALSE(backend.write(b.data(), b.size()));
    backend.close();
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
