#include "line_client.h"

#include <algorithm>
#include <optional>

namespace ampdesk {

LineClient::LineClient(Scheduler& scheduler, SerialBackend& port)
    : m_scheduler(scheduler), m_port(port), m_start(scheduler.tickCount()) {
    m_port.setListener([this] { takeIn(); }, [this] { m_lost = true; });
}

LineClient::~LineClient() {
    m_port.setListener({}, {});
}

void LineClient::logFrame(bool sent, const DeviceFrame& frame, bool checkOk) {
    if (!m_log) return;
    m_log(FrameLog::timeStamp(elapsed()) + " " +
          FrameLog::describe(sent ? FrameLog::Direction::Sent : FrameLog::Direction::Received,
                             frame, checkOk));
}

void LineClient::takeIn() {
    if (m_lost) return;
    const auto waiting = m_port.bytesWaiting();
    if (!waiting) {
        m_lost = true;
        return;
    }
    if (*waiting == 0) return;
    std::vector<std::uint8_t> bytes(*waiting);
    const long got = m_port.read(bytes.data(), bytes.size());
    if (got < 0) {
        m_lost = true;
        return;
    }
    bytes.resize(static_cast<std::size_t>(got));
    if (bytes.empty()) return;
    m_lastByteAt = elapsed();
    for (auto& scanned : m_scanner.feed(bytes)) {
        logFrame(false, scanned.frame, scanned.status == FrameScanner::Status::Ok);
        m_heard.push_back(std::move(scanned));
    }
}

bool LineClient::writeBytes(std::span<const std::uint8_t> bytes) {
    if (m_lost) return false;
    if (!m_port.write(bytes.data(), bytes.size())) m_lost = true;
    return !m_lost;
}

bool LineClient::write(const DeviceFrame& frame) {
    logFrame(true, frame, true);
    return writeBytes(frame.bytes());
}

void LineClient::pause(int ms) {
    const std::uint32_t from = elapsed();
    while (!m_lost && elapsed() - from < static_cast<std::uint32_t>(std::max(ms, 0)))
        m_scheduler.pumpWait(1);
}

void LineClient::finishFrameUnderWay() {
    takeIn();
    const auto gap = static_cast<std::uint32_t>(m_timing.gapMs);
    while (!m_lost && m_scanner.pending() > 0 && elapsed() - m_lastByteAt < gap) {
        m_scheduler.pumpWait(1);
        takeIn();
    }
}

std::vector<DeviceFrame> LineClient::listen(int ms) {
    pause(ms);
    finishFrameUnderWay();
    std::vector<DeviceFrame> frames;
    for (const auto& s : m_heard)
        if (s.status == FrameScanner::Status::Ok) frames.push_back(s.frame);
    m_heard.clear();
    return frames;
}

LineClient::Reply LineClient::ask(const DeviceFrame& request, Expect expect, int settleMs) {
    Reply reply;
    // What came since the last request (an answer that came too late for
    // it) is told as heard; a frame cut short there is dropped. One still
    // coming is heard to its end first: a request sent over it would meet
    // it on the shared line.
    finishFrameUnderWay();
    for (const auto& s : m_heard)
        if (s.status == FrameScanner::Status::Ok) reply.strays.push_back(s.frame);
    m_scanner.reset();
    m_heard.clear();
    if (!write(request)) {
        reply.outcome = Outcome::LinkLost;
        return reply;
    }
    const std::uint32_t sentAt = elapsed();
    const std::uint32_t silentAfter =
        static_cast<std::uint32_t>(lineMs(request.bytes().size()) + m_timing.answerMs);
    m_lastByteAt = sentAt;

    auto isAnswer = [&](const FrameScanner::Scanned& s) {
        return s.status == FrameScanner::Status::Ok && s.frame.Kind == expect.kind &&
               s.frame.Command == expect.command && s.frame.DeviceId == request.DeviceId &&
               (expect.group == kAnyGroup || s.frame.Group == expect.group);
    };
    // Where the first answer is, and what had been skipped when it came:
    // noise before an answer is the line's, noise after it a second answer's.
    std::optional<std::size_t> answerAt;
    std::size_t skippedBeforeAnswer = 0;
    auto findAnswer = [&] {
        for (std::size_t i = 0; !answerAt && i < m_heard.size(); ++i)
            if (isAnswer(m_heard[i])) {
                answerAt = i;
                skippedBeforeAnswer = m_scanner.skippedBytes();
            }
    };
    // Where the unanswered request's answer may still come, the answer to
    // this one may come behind it, as long after it as an answer takes: it
    // is heard out rather than left on the line for whoever speaks next.
    const auto settleAsked = static_cast<std::uint32_t>(std::max(settleMs, 0));
    const auto settle =
        expect.repeatsUnanswered > 0 ? std::max(silentAfter, settleAsked) : settleAsked;
    const auto gap = static_cast<std::uint32_t>(m_timing.gapMs);
    auto bad = [](const FrameScanner::Scanned& s) { return s.status != FrameScanner::Status::Ok; };
    // Noise (the end of a frame that began before the port was ours, say)
    // keeps the line busy, and the answer may follow it: the answer time
    // then counts from its last byte, for up to one longest frame's time.
    const std::uint32_t busyFor =
        static_cast<std::uint32_t>(lineMs(DeviceFrame::frameSize(DeviceFrame::kMaxPayload)));
    for (; !m_lost; m_scheduler.pumpWait(1), takeIn()) {
        findAnswer();
        const std::uint32_t now = elapsed();
        const bool midFrame = m_scanner.pending() > 0;
        const bool heardSomething = m_lastByteAt != sentAt;
        if (midFrame) {
            // A frame under way is waited for while its bytes keep coming.
            if (now - m_lastByteAt >= gap) break;
        } else if (answerAt) {
            if (now - m_lastByteAt >= settle) break;
        } else {
            const bool noisy =
                m_scanner.skippedBytes() > 0 || std::any_of(m_heard.begin(), m_heard.end(), bad);
            const std::uint32_t quietFrom = noisy ? m_lastByteAt : sentAt;
            if (now - quietFrom >= silentAfter || now - sentAt >= silentAfter + busyFor ||
                (heardSomething && now - m_lastByteAt >= gap))
                break;
        }
    }
    findAnswer();

    for (const auto& s : m_heard)
        if (!bad(s) && !isAnswer(s)) reply.strays.push_back(s.frame);
    if (answerAt) {
        reply.frame = m_heard[*answerAt].frame;
        bool more = m_scanner.pending() > 0 || m_scanner.skippedBytes() > skippedBeforeAnswer;
        int lateAnswers = expect.repeatsUnanswered;
        for (auto it = m_heard.begin() + static_cast<std::ptrdiff_t>(*answerAt) + 1;
             !more && it != m_heard.end(); ++it) {
            if (isAnswer(*it) && lateAnswers > 0 && it->frame.bytes() == reply.frame.bytes())
                --lateAnswers;
            else
                more = bad(*it) || isAnswer(*it);
        }
        reply.outcome = more ? Outcome::Doubled : Outcome::Answered;
    } else if (m_lost) {
        reply.outcome = Outcome::LinkLost;
    } else {
        const bool noise = m_scanner.pending() > 0 || m_scanner.skippedBytes() > 0 ||
                           std::any_of(m_heard.begin(), m_heard.end(), bad);
        reply.outcome = noise ? Outcome::Garbled : Outcome::Silent;
    }
    m_heard.clear();
    return reply;
}

}  // namespace ampdesk
