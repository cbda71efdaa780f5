/*
 * Gives the commands their shared footing: one stop flag, line sessions opened on demand, exit
 * statuses for failures, and messages that stay whole. A command asks Lines for a session, which
 * opens the port and puts a client on it, then takes an access for one ID from that session. The
 * port, the client and the access are all given the same g_stop, so one signal reaches the step
 * under way. Failures travel as values that hold a status and a message, and a caller prints them.
 */
#include "ampctl_context.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "frame_log.h"

namespace ampdesk::ctl {

// A signal handler may portably store to this type. Nothing here lowers it again, so a loop that
// tests it between two amplifiers still sees a signal that came during an exchange.
volatile std::sig_atomic_t g_stop = 0;

namespace {

// Keeps each line on standard error in one piece: runCensus opens sessions on several threads, and
// their frame logs write here too. It is not recursive, so tell must not be called while it is
// held.
std::mutex g_errMutex;

extern "C" void onInterrupt(int) {
    // Only the store happens here, because locking, allocating or using a stream inside a signal
    // handler is undefined.
    g_stop = 1;
}

std::string openFailureText(OpenFailure failure) {
    switch (failure) {
        case OpenFailure::None:
        case OpenFailure::NoDevice:
            return "the port is missing, held by another program (the window?) or refuses "
                   "9600 8N1";
        case OpenFailure::BadAddress:
            return "the address is not a network address";
        case OpenFailure::HostNotFound:
            return "the host name does not resolve";
        case OpenFailure::Refused:
            return "the connection was refused (nothing listens there)";
        case OpenFailure::Unreachable:
            return "the host cannot be reached";
        case OpenFailure::TimedOut:
            return "the device server did not answer in time";
        case OpenFailure::InUse:
            return "the device server is serving another client";
        case OpenFailure::NoComPortOption:
            return "the device server does not let us set the line (RFC 2217 refused)";
        case OpenFailure::Interrupted:
            return "interrupted";
    }
    return "the line did not open";
}

}  // namespace

void catchInterrupts() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

void tell(const std::string& message) {
    std::lock_guard lock(g_errMutex);
    std::cerr << "ampctl: " << message << "\n";
}

LineSession::LineSession(LineName name, const Options& options)
    : m_name(std::move(name)), m_options(options) {}

LineSession::~LineSession() {
    // The client was built on the port, so it goes before the port is closed.
    m_client.reset();
    m_ports.backend().close();
}

std::optional<Failure> LineSession::open() {
    const auto target = lineTarget(m_name);
    if (!target)
        return Failure{kLineFailed, m_name.text + ": there is no such port on this machine"};
    auto& port = m_ports.backend();
    // Set before the port opens, so that a signal can also end a slow network opening.
    m_ports.network.setStopFlag(&g_stop);
    if (!port.open(*target)) {
        const OpenFailure why = port.lastOpenFailure();
        const std::string system = port.lastOpenError();
        // Interrupted, as every command is when the user stops it.
        if (why == OpenFailure::Interrupted || g_stop)
            return Failure{kNoAnswer, m_name.text + ": interrupted"};
        // Which part of the line a device server would not set.
        if (why == OpenFailure::NoComPortOption && !system.empty())
            return Failure{kLineFailed, m_name.text + ": RFC 2217: the device server " + system};
        return Failure{kLineFailed, m_name.text + ": " + openFailureText(why) +
                                        (system.empty() ? "" : " (" + system + ")")};
    }
    m_client = std::make_unique<LineClient>(m_scheduler, port);
    m_client->setStopFlag(&g_stop);
    if (m_options.timeoutMs > 0) {
        auto timing = m_client->timing();
        timing.answerMs = m_options.timeoutMs;
        m_client->setTiming(timing);
    }
    if (m_options.verbose) {
        const std::string prefix = m_name.text + " ";
        m_client->setFrameLog([prefix](const std::string& line) {
            std::lock_guard lock(g_errMutex);
            std::cerr << prefix << line << "\n";
        });
    }
    return std::nullopt;
}

AmplifierAccess LineSession::access(int shownId) {
    AmplifierAccess amp(*m_client, shownId);
    amp.setStopFlag(&g_stop);
    return amp;
}

// The returned pointer stays valid while the list grows, because the vector moves the owning
// pointers and not the sessions. A session that fails to open is not kept, so the next amplifier
// on that line tries the opening again.
std::variant<LineSession*, Failure> Lines::session(const LineName& name) {
    for (auto& s : m_sessions)
        if (s->name() == name) return s.get();
    auto s = std::make_unique<LineSession>(name, m_options);
    if (auto failure = s->open()) return *failure;
    m_sessions.push_back(std::move(s));
    return m_sessions.back().get();
}

int forEachAmplifier(Lines& lines, const std::vector<AmplifierName>& amplifiers,
                     const std::function<int(const AmplifierName&, AmplifierAccess&)>& step) {
    int exit = kDone;
    for (const auto& amp : amplifiers) {
        if (g_stop) break;
        auto session = lines.session(amp.line);
        int e = kDone;
        if (auto* failure = std::get_if<Failure>(&session)) {
            tell(failure->message);
            e = failure->exit;
        } else {
            auto access = std::get<LineSession*>(session)->access(amp.shownId);
            e = step(amp, access);
        }
        // A later success does not clear an earlier failure: 3, 0 gives 3, while 3, 4, 0 gives 4.
        if (e != kDone) exit = e;
    }
    return exit;
}

bool lineFailure(AccessFailure failure) {
    return failure == AccessFailure::LinkLost || failure == AccessFailure::LineBusy;
}

Failure accessFailure(const AmplifierName& amp, AccessFailure failure) {
    const Exit exit = lineFailure(failure) ? kLineFailed : kNoAnswer;
    return {exit, amp.text() + ": " + accessFailureText(failure)};
}

std::string describeReport(const TransferReport& report) {
    std::string text;
    if (report.done.empty()) {
        text = "nothing was finished";
    } else {
        text = "finished: ";
        for (std::size_t i = 0; i < report.done.size(); ++i)
            text += (i ? ", " : "") + report.done[i];
    }
    if (!report.inProgress.empty()) text += "; under way: " + report.inProgress;
    if (report.mismatch)
        text += "; read back differs in " + report.mismatch->step + " from byte " +
                std::to_string(report.mismatch->firstByte) + " of its block on";
    if (report.failure != AccessFailure::None)
        text += std::string("; ") + accessFailureText(report.failure);
    return text;
}

Exit exitFor(const TransferReport& report) {
    // A read-back difference outranks a failure. Work still in progress without a failure counts
    // as no answer, so a sequence cut short does not end as done.
    if (report.mismatch) return kReadBack;
    switch (report.failure) {
        case AccessFailure::None:
            return report.inProgress.empty() ? kDone : kNoAnswer;
        case AccessFailure::LinkLost:
        case AccessFailure::LineBusy:
            return kLineFailed;
        default:
            return kNoAnswer;
    }
}

Progress::Progress(std::string title)
    : m_title(std::move(title)), m_terminal(::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    // Ends the bar's line only if one was drawn, so the next message starts on a fresh line.
    if (m_shown) {
        std::lock_guard lock(g_errMutex);
        std::cerr << "\n";
    }
}

void Progress::operator()(int done, int all, const std::string& step) {
    if (!m_terminal || all <= 0) return;
    constexpr int kWidth = 30;
    // Integer division rounds down: 3 of 8 gives 90 / 8 = 11 marks and 19 spaces. done must lie
    // from 0 to all, or one of the two lengths turns negative and becomes a huge size.
    const int filled = done * kWidth / all;
    std::string bar = "\r" + m_title + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] " +
                      std::to_string(done) + "/" + std::to_string(all) + " " + step;
    // Padding wipes what a longer step name left behind; the carriage return counts as one of the
    // 79.
    bar.resize(std::max<std::size_t>(bar.size(), 79), ' ');
    std::lock_guard lock(g_errMutex);
    std::cerr << bar << std::flush;
    m_shown = true;
}

void printJson(const nlohmann::json& document) {
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

std::variant<std::vector<AmplifierName>, Failure> amplifierNames(
    const std::vector<std::string>& texts) {
    std::vector<AmplifierName> names;
    for (const auto& t : texts) {
        auto parsed = parseAmplifierName(t);
        if (auto* why = std::get_if<std::string>(&parsed)) return Failure{kUsage, *why};
        names.push_back(std::get<AmplifierName>(parsed));
    }
    return names;
}

}  // namespace ampdesk::ctl
