// ampsim: virtual amplifiers on a pseudo-terminal or a TCP port, for
// installers and tests that have no amplifier at hand. The amplifiers
// themselves live in the ampdesk_sim library; this is only the endpoints and
// the event loop.

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "amplifier_line.h"
#include "block_file.h"
#include "line_dump.h"
#include "port_list.h"
#include "pty_endpoint.h"
#include "qt_scheduler.h"
#include "sim_options.h"
#include "tcp_endpoint.h"

using namespace ampdesk;

namespace {

// How the programs will show the link in their port list, if at all.
std::string portListName(const std::string& linkPath) {
    namespace fs = std::filesystem;
    // With an error code these calls return an empty path instead of throwing. That is not "/dev",
    // so a path that cannot be resolved is reported as not listed.
    std::error_code ec;
    const fs::path link = fs::absolute(linkPath, ec);
    // Resolves the directory but not the link itself, which would lead on to the pseudo-terminal's
    // own device and lose the name. "/dev/../dev/ttyVA0" is still recognised this way.
    const fs::path dir = fs::weakly_canonical(link.parent_path(), ec);
    const int number = PortList::portNumberForDevice(link.filename().string());
    if (dir != "/dev" || number == 0)
        return "not in the programs' port list (use /dev/ttyVA0 ... /dev/ttyVA9 for that)";
    return "shown as " + PortList::portName(number);
}

std::string idList(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
    return s;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string error;
    const auto options = SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "ampsim: %s\nTry 'ampsim --help'.\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(SimOptions::helpText().c_str(), stdout);
        return 0;
    }

    // Read before the link, the sockets and the signal handling exist, so a bad file can end the
    // program with nothing to undo. It exits with 1, since the command line itself was understood.
    std::optional<VirtualAmplifier::Block> block;
    if (!options->blockFile.empty()) {
        block = readSingleGroupFile(options->blockFile, error);
        if (!block) {
            std::fprintf(stderr, "ampsim: %s\n", error.c_str());
            return 1;
        }
    }

    std::ofstream logFile;
    std::ostream* logStream = &std::cerr;
    // "-" means standard error, like no name at all. A named file is appended to, so earlier logs
    // are kept.
    if (!options->logFile.empty() && options->logFile != "-") {
        logFile.open(options->logFile, std::ios::app);
        if (!logFile) {
            std::fprintf(stderr, "ampsim: cannot write %s\n", options->logFile.c_str());
            return 1;
        }
        logStream = &logFile;
    }

    // Signals arrive as readable data, handled between events; blocked
    // before Qt starts any thread so that none of them takes the signal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, s);
    // From here on a stop signal stays pending until the event loop reads it from signalFd. One
    // that comes during the setup below is therefore acted on once app.exec runs. signalfd needs
    // the signals blocked, or their default action would still end the process.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        // With the signals blocked and nothing reading them, nothing but
        // SIGKILL would stop us and the link would stay behind.
        std::perror("ampsim: signalfd");
        return 1;
    }
    ::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QtScheduler scheduler;
    AmplifierLine line(scheduler);
    for (int id : options->ids) {
        auto& amp = line.addAmplifier(id);
        // The block goes into every stored group as well as the live block, so loading any group
        // gives the file's parameters until something else is stored.
        if (block) {
            amp.setLiveBlock(*block);
            for (int g = 1; g <= VirtualAmplifier::kGroupCount; ++g) amp.setStoredGroup(g, *block);
        }
        if (options->temperatureReading) amp.setTemperatureReading(*options->temperatureReading);
        if (options->attenuation) amp.setAttenuation(*options->attenuation);
        if (options->temperatureSetting) amp.setTemperatureSetting(*options->temperatureSetting);
    }
    // Delay, speed, faults and log are set before either endpoint can deliver a byte, so the first
    // request already meets them.
    line.setAnswerDelay(options->delayMs);
    line.setFullSpeed(options->fast);
    line.faults() = options->faults;
    if (!options->quiet)
        line.setLog([logStream](const std::string& text) { *logStream << text << std::endl; });

    const bool onPty = !options->link.empty();
    PtyEndpoint pty;
    // create runs only when a link was asked for. It puts the link in place as its last step, so a
    // failure here leaves none to remove.
    if (onPty && !pty.create(options->link, options->force, error)) {
        std::fprintf(stderr, "ampsim: %s\n", error.c_str());
        return 1;
    }
    // Used on the failures below and after the event loop. The destructor of pty removes the link
    // too, but a second removal does nothing, and doing it here makes the closing message true
    // when it is printed.
    auto removeLink = [&] {
        if (onPty) pty.removeLink();
    };

    // Only frames from the program change an amplifier, so a look after
    // each batch of input is enough; unchanged state is not written again.
    std::string lastDump;
    // True means that the file is up to date or that none was asked for. lastDump changes only
    // after a successful write, so a failed one is tried again after the next input.
    auto dump = [&] {
        if (options->dumpFile.empty()) return true;
        std::string text = describeLine(line);
        if (text == lastDump) return true;
        if (!writeFileAtomically(options->dumpFile, text)) return false;
        lastDump = std::move(text);
        return true;
    };
    // There is at least one amplifier, so the text differs from the empty lastDump and this call
    // writes the file whenever one was named. An unusable path thus shows at the start; a failure
    // in a later dump does not stop the program.
    if (!dump()) {
        std::fprintf(stderr, "ampsim: cannot write %s\n", options->dumpFile.c_str());
        removeLink();
        return 1;
    }

    // Input from TCP takes the same path as input from the pseudo-terminal: into the line, then a
    // dump.
    TcpEndpoint tcp(
        [&](const std::vector<std::uint8_t>& bytes) {
            line.receive(bytes);
            dump();
        },
        [&](const std::string& text) { line.note(text); });
    if (options->listen && !tcp.listen(*options->listen, error)) {
        std::fprintf(stderr, "ampsim: %s\n", error.c_str());
        removeLink();
        return 1;
    }

    // Nothing to read means nothing can have changed, so the dump is skipped.
    auto takeInput = [&] {
        const auto bytes = pty.readAll();
        if (bytes.empty()) return;
        line.receive(bytes);
        dump();
    };
    // Called from both notifiers and from the sink. Reading takes the events off the queue, so an
    // open or close is counted once whichever call comes first.
    auto followClients = [&] {
        const auto ev = pty.readClientEvents([&] {
            pty.clientGone();
            line.note("-- port closed");
        });
        if (ev.opened > 0) line.note("-- port opened");
    };
    // Both ends hear the one line, as two taps on the same wires would.
    line.setSink([&](const std::vector<std::uint8_t>& bytes) {
        if (onPty) {
            // An open may still wait in the queue while the count is 0, and write refuses bytes
            // without a client. Catching up first keeps the answer to a program that has just
            // opened the port.
            if (pty.clients() == 0) followClients();
            pty.write(bytes);
        }
        tcp.write(bytes);
    });

    // Declared after pty and so destroyed before it, while the descriptors they watch are still
    // open. They stay empty when there is no link.
    std::unique_ptr<QSocketNotifier> masterReady;
    std::unique_ptr<QSocketNotifier> clientEvents;
    if (onPty) {
        masterReady = std::make_unique<QSocketNotifier>(pty.masterFd(), QSocketNotifier::Read);
        QObject::connect(masterReady.get(), &QSocketNotifier::activated, &app, [&] {
            // Opens and closes are counted before the input is taken, so the log shows the port
            // opened ahead of the first frames from it.
            followClients();
            takeInput();
        });
        clientEvents = std::make_unique<QSocketNotifier>(pty.watchFd(), QSocketNotifier::Read);
        QObject::connect(clientEvents.get(), &QSocketNotifier::activated, &app,
                         [&] { followClients(); });
    }
    QSocketNotifier stopRequest(signalFd, QSocketNotifier::Read);
    QObject::connect(&stopRequest, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info{};
        // Reads until the non-blocking descriptor has no more, so that several signals at once
        // lead to one orderly stop. The contents do not matter, as every signal in the set means
        // the same.
        while (::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        app.quit();
    });

    if (onPty)
        std::printf("ampsim: amplifier ID %s on %s -> %s, %s\n", idList(options->ids).c_str(),
                    options->link.c_str(), pty.slavePath().c_str(),
                    portListName(options->link).c_str());
    // Prints the bound address instead of the requested one, because with port 0 the real port is
    // known only after listening.
    if (options->listen)
        std::printf("ampsim: amplifier ID %s on %s\n", idList(options->ids).c_str(),
                    tcp.boundAddress().c_str());
    // Output into a pipe is held in a buffer, and without this a script waiting for the address
    // would see nothing until the program ends.
    std::fflush(stdout);

    app.exec();
    // Reached when a stop signal has made app.quit end the loop, so the link goes through ordinary
    // code and not inside a signal handler.
    removeLink();
    ::close(signalFd);
    if (onPty)
        std::printf("ampsim: stopped, %s removed\n", options->link.c_str());
    else
        std::printf("ampsim: stopped\n");
    return 0;
}
