#pragma once

#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "amplifier_access.h"
#include "amplifier_address.h"
#include "amplifier_transfer.h"
#include "asio_port_backends.h"
#include "asio_scheduler.h"
#include "line_client.h"

namespace ampdesk::ctl {

// The exit statuses, as documented.
enum Exit : int {
    kDone = 0,
    kDifferent = 1,   // diff found differences
    kUsage = 2,       // a command, flag, name or value that is not right
    kLineFailed = 3,  // a port or network failure
    kNoAnswer = 4,    // an amplifier did not answer
    kReadBack = 5,    // a read-back differs
    kBadFile = 6,     // a damaged or invalid file
};

// What every command is given.
struct Options {
    bool json = false;
    int timeoutMs = 0;  // 0: the line client's own answer time
    bool verbose = false;
};

// Set by Ctrl+C and SIGTERM: an exchange or an opening under way ends at
// once (a block write first puts its payload on the line), and nothing
// further is sent.
extern volatile std::sig_atomic_t g_stop;
void catchInterrupts();

// A failure with its message and exit status.
struct Failure {
    Exit exit;
    std::string message;
};

// One opened line: its own loop, scheduler, ports and client. Everything on
// it runs on the thread that opened it.
class LineSession {
public:
    LineSession(LineName name, const Options& options);
    ~LineSession();
    LineSession(const LineSession&) = delete;
    LineSession& operator=(const LineSession&) = delete;

    // Opens the line; the failure says why when it does not open.
    std::optional<Failure> open();
    const LineName& name() const { return m_name; }
    LineClient& client() { return *m_client; }
    AmplifierAccess access(int shownId);

private:
    LineName m_name;
    Options m_options;
    asio::io_context m_io;
    AsioScheduler m_scheduler{m_io};
    AsioPortBackends m_ports{m_scheduler};
    std::unique_ptr<LineClient> m_client;
};

// The sessions of the lines that amplifiers are on, each opened once.
class Lines {
public:
    explicit Lines(const Options& options) : m_options(options) {}
    // The session of a line, opened on first use.
    std::variant<LineSession*, Failure> session(const LineName& name);

private:
    Options m_options;
    std::vector<std::unique_ptr<LineSession>> m_sessions;
};

// Runs step on each amplifier in turn, on its line's session (opened once);
// a line that does not open fails its amplifiers only. Stops at Ctrl+C. The
// exit status is that of the last amplifier that did not end done.
int forEachAmplifier(Lines& lines, const std::vector<AmplifierName>& amplifiers,
                     const std::function<int(const AmplifierName&, AmplifierAccess&)>& step);

// Messages for the user on standard error, one line each.
void tell(const std::string& message);
// A failure of the line rather than of an amplifier (exit 3).
bool lineFailure(AccessFailure failure);
// The exit status and message for an amplifier that failed.
Failure accessFailure(const AmplifierName& amp, AccessFailure failure);
// The report of a sequence of writes for the user: what was written, what
// was under way.
std::string describeReport(const TransferReport& report);
Exit exitFor(const TransferReport& report);

// A progress bar on standard error, only when it is a terminal.
class Progress {
public:
    explicit Progress(std::string title);
    ~Progress();
    void operator()(int done, int all, const std::string& step);

private:
    std::string m_title;
    bool m_shown = false;
    bool m_terminal;
};

// Standard output: the JSON document when --json, otherwise text lines.
void printJson(const nlohmann::json& document);

// Amplifier names from the command line; the first that is not one ends the
// program with a usage failure.
std::variant<std::vector<AmplifierName>, Failure> amplifierNames(
    const std::vector<std::string>& texts);

}  // namespace ampdesk::ctl
