// The network port against a server in the test, on the loopback interface.
// Real sockets, so waits are generous; each case takes milliseconds.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <string>
#include <vector>

#include "network_backend.h"
#include "telnet_stream.h"

namespace ampdesk {
namespace {

using namespace telnet;
using Bytes = std::vector<std::uint8_t>;

// Runs the Qt event loop until done() holds or ms have passed. It does not say which happened, so
// the caller checks the outcome itself. With a condition that is never true it serves as a pause
// during which both ends keep working.
void spinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Bytes bytesOf(const QByteArray& a) {
    return Bytes(a.begin(), a.end());
}
QByteArray arrayOf(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// A device server played by the test: what it does with a new client is up
// to the case; everything a client sends is kept.
class TestServer {
public:
    // The handlers start as empty functions, so the server can call them unchecked; a case
    // replaces them before a client connects.
    std::function<void(QTcpSocket*)> onClient = [](QTcpSocket*) {};
    std::function<void(QTcpSocket*, const Bytes&)> onData = [](QTcpSocket*, const Bytes&) {};
    Bytes received;
    // Holds the latest client only, and becomes null when Qt deletes the socket.
    QPointer<QTcpSocket> client;
    bool clientGone = false;

    TestServer() {
        // Port 0 lets the system pick a free one, which address() then reads back.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, [this] {
                const Bytes got = bytesOf(client->readAll());
                // The bytes are recorded before onData runs, so a handler already finds them in
                // received.
                received.insert(received.end(), got.begin(), got.end());
                onData(client, got);
            });
            QObject::connect(client, &QTcpSocket::disconnected, [this] { clientGone = true; });
            // Called after the signals are connected, so a handler that closes the socket at once
            // is still noticed in clientGone.
            onClient(client);
        });
    }
    std::string address(const char* scheme = "tcp") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(server.serverPort());
    }
    // Declared last and so destroyed first, together with the sockets it owns, while the fields
    // their handlers write to still exist.
    QTcpServer server;
};

// Accepts the COM port option the way a device server does.
void answerAsComPortServer(QTcpSocket* socket, const Bytes& got) {
    // Looks for the three bytes IAC WILL kComPort. Adding 2 to i, rather than taking 2 from the
    // unsigned size, keeps the loop from running on input shorter than three bytes.
    for (std::size_t i = 0; i + 2 < got.size(); ++i)
        if (got[i] == IAC && got[i + 1] == WILL && got[i + 2] == kComPort)
            socket->write(arrayOf({IAC, DO, kComPort}));
}

TEST(NetworkBackend, RawTcpCarriesEveryByteBothWays) {
    TestServer server;
    NetworkBackend backend;
    int readable = 0, failures = 0;
    backend.setListener([&] { ++readable; }, [&] { ++failures; });
    ASSERT_TRUE(backend.open(server.address()));
    EXPECT_TRUE(backend.isOpen());

    // 0xFF and the pair 0x0D 0x00 have a meaning in telnet; over plain TCP they must pass
    // unchanged and undoubled.
    const Bytes frame = {0xA5, 0xA5, 0xA5, 0xFF, 0x52, 0x00, 0xFF, 0x0D, 0x00};
    ASSERT_TRUE(backend.write(frame.data(), frame.size()));
    spinUntil([&] { return server.received.size() >= frame.size(); });
    EXPECT_EQ(server.received, frame);

    server.client->write(arrayOf(frame));
    spinUntil([&] { return backend.bytesWaiting() >= frame.size(); });
    EXPECT_GE(readable, 1);
    Bytes got(32);
    got.resize(static_cast<std::size_t>(backend.read(got.data(), got.size())));
    EXPECT_EQ(got, frame);

    backend.close();
    // The server learns of the close only while events run.
    spinUntil([&] { return server.clientGone; });
    EXPECT_TRUE(server.clientGone);
    // Closing from this side is not reported as a failure.
    EXPECT_EQ(failures, 0);
}

TEST(NetworkBackend, Rfc2217SetsTheLineAndFiltersTelnet) {
    TestServer server;
    server.onData = answerAsComPortServer;
    NetworkBackend backend;
    backend.setListener([] {}, [] {});
    // Server and backend share one thread, so open() has to let events run while it negotiates, or
    // the server could never answer.
    ASSERT_TRUE(backend.open(server.address("rfc2217")));
    // 9600 baud, 8 data bits, no parity, one stop bit went out before any data.
    const Bytes baud = {IAC, SB, kComPort, 1, 0x00, 0x00, 0x25, 0x80, IAC, SE};
    // The rate goes out as four bytes, highest first: 0x25 * 256 + 0x80 = 9472 + 128 = 9600. Only
    // this request is searched for, wherever it stands among the opening bytes.
    EXPECT_NE(std::search(server.received.begin(), server.received.end(), baud.begin(), baud.end()),
              server.received.end());
    // Dropping the negotiation lets the next comparison start at the first data byte.
    server.received.clear();

    const Bytes broadcast = {0xA5, 0xFF, 0x52};
    backend.write(broadcast.data(), broadcast.size());
    backend.purgeInput();
    backend.setDtr(false);
    // Three data bytes become four because 0xFF is doubled; the purge and the DTR change add a
    // command of seven bytes each.
    spinUntil([&] { return server.received.size() >= 4 + 7 + 7; });
    EXPECT_EQ(server.received, (Bytes{0xA5, 0xFF, 0xFF, 0x52, IAC, SB, kComPort, 12, 1, IAC, SE,
                                      IAC, SB, kComPort, 5, 9, IAC, SE}));

    // Data with a doubled IAC and a command in it, in two pieces.
    server.client->write(arrayOf({0x52, IAC}));
    server.client->flush();
    // The pause lets the first piece arrive alone. Its final IAC is then half of a pair, and the
    // filter must remember it until the next read.
    spinUntil([&] { return false; }, 50);
    server.client->write(arrayOf({IAC, 0x01, IAC, NOP, 0x02}));
    spinUntil([&] { return backend.bytesWaiting() >= 4; });
    Bytes got(8);
    got.resize(static_cast<std::size_t>(backend.read(got.data(), got.size())));
    // Of seven bytes on the wire four are data: 0x52, one 0xFF from the doubled IAC, 0x01, and
    // 0x02 after IAC NOP has been removed.
    EXPECT_EQ(got, (Bytes{0x52, 0xFF, 0x01, 0x02}));
    backend.close();
}

// During the link's gather pause arrivals are held: pieces of an answer wait
// unseen, and the release takes in all of them at once.
TEST(NetworkBackend, HeldArrivalsComeInWhole) {
    for (const char* scheme : {"tcp", "rfc2217"}) {
        TestServer server;
        server.onData = answerAsComPortServer;
        NetworkBackend backend;
        int readable = 0;
        backend.setListener([&] { ++readable; }, [] {});
        ASSERT_TRUE(backend.open(server.address(scheme))) << scheme;
        backend.holdArrivals(true);
        for (std::uint8_t piece : {0x11, 0xFF, 0x22}) {
            const bool telnet = std::string(scheme) == "rfc2217";
            // A data byte 0xFF has to be doubled for telnet, while plain TCP sends it once.
            server.client->write(arrayOf(piece == 0xFF && telnet ? Bytes{IAC, IAC} : Bytes{piece}));
            server.client->flush();
            spinUntil([] { return false; }, 20);
        }
        EXPECT_EQ(readable, 0) << scheme;
        backend.holdArrivals(false);
        // Counted with no events run since the release, so holdArrivals(false) itself must take
        // everything in. Over telnet four bytes on the wire count as three.
        EXPECT_EQ(backend.bytesWaiting(), 3u) << scheme;
        Bytes got(8);
        got.resize(static_cast<std::size_t>(backend.read(got.data(), got.size())));
        EXPECT_EQ(got, (Bytes{0x11, 0xFF, 0x22})) << scheme;
        backend.close();
    }
}

// Returns the listening descriptor, which the caller must close, and stores its port in port.
int fullListener(std::uint16_t& port) {
    // Listening with no room in its queue and never accepting: once one
    // connection fills the queue, the next one's handshake is never answered.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port stays 0 and the system chooses one at bind; getsockname reads it back
    // below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

TEST(NetworkBackend, EachKindOfFailedOpenSaysWhy) {
    TestServer refusing;
    // Read before the server closes, because a closed server no longer reports its port. With
    // nobody listening there, the connection is refused.
    const std::string refusedAddress = refusing.address();
    refusing.server.close();

    TestServer busy;  // serving another client: closes the new one at once
    busy.onClient = [](QTcpSocket* s) { s->close(); };

    TestServer noOption;
    // Refuses the option with DONT, in contrast to silentTelnet, which never replies; both must
    // end in NoComPortOption.
    noOption.onData = [](QTcpSocket* s, const Bytes& got) {
        if (std::find(got.begin(), got.end(), kComPort) != got.end())
            s->write(arrayOf({IAC, DONT, kComPort}));
    };
    TestServer silentTelnet;  // accepts, never negotiates

    std::uint16_t fullPort = 0;
    const int full = fullListener(fullPort);
    // Its connection takes up the listener's queue, so filler has to live until the cases are
    // done.
    NetworkBackend filler;
    filler.setConnectTimeout(300);
    filler.open("tcp://127.0.0.1:" + std::to_string(fullPort));

    struct Case {
        std::string address;
        OpenFailure why;
    };
    // The bad addresses lack a port, a closing bracket and a scheme, in that order. Names under
    // .invalid are reserved and never resolve. For busy the connection itself succeeds and closes
    // right after, so open() has to notice that before reporting success.
    const std::vector<Case> cases = {
        {"tcp://host", OpenFailure::BadAddress},
        {"rfc2217://[::1", OpenFailure::BadAddress},
        {"/dev/ttyUSB0", OpenFailure::BadAddress},
        {"tcp://no-such-host.invalid:4001", OpenFailure::HostNotFound},
        {refusedAddress, OpenFailure::Refused},
        {busy.address(), OpenFailure::InUse},
        {busy.address("rfc2217"), OpenFailure::InUse},
        {noOption.address("rfc2217"), OpenFailure::NoComPortOption},
        {silentTelnet.address("rfc2217"), OpenFailure::NoComPortOption},
        {"tcp://127.0.0.1:" + std::to_string(fullPort), OpenFailure::TimedOut},
    };
    for (const auto& c : cases) {
        // A new backend for each case, so no reason can be left over from the case before.
        NetworkBackend backend;
        // A short limit, since the silent server and the full listener are only given up on when
        // time runs out.
        backend.setConnectTimeout(300);
        EXPECT_FALSE(backend.open(c.address)) << c.address;
        EXPECT_EQ(backend.lastOpenFailure(), c.why) << c.address;
        EXPECT_FALSE(backend.isOpen()) << c.address;
        EXPECT_EQ(backend.bytesWaiting(), std::nullopt);
    }
    ::close(full);
}

TEST(NetworkBackend, TheServerGoingAwayIsAFailure) {
    for (bool reset : {false, true}) {
        TestServer server;
        NetworkBackend backend;
        int failures = 0;
        backend.setListener([] {}, [&] { ++failures; });
        ASSERT_TRUE(backend.open(server.address()));
        // The server already has its client here without any spinning, because open() let events
        // run. abort() drops the connection at once; disconnectFromHost() ends it in order. Both
        // must count as one failure.
        if (reset)
            server.client->abort();
        else
            server.client->disconnectFromHost();
        spinUntil([&] { return failures > 0; });
        EXPECT_EQ(failures, 1) << reset;
        const Bytes b = {1};
        // The write fails before close() is called, so a lost connection is refused from the
        // moment it is reported.
        EXPECT_FALSE(backend.write(b.data(), b.size())) << reset;
        backend.close();
        EXPECT_FALSE(backend.isOpen());
        // And the same backend opens again once the server is back.
        ASSERT_TRUE(backend.open(server.address())) << reset;
        backend.close();
    }
}

}  // namespace
}  // namespace ampdesk
