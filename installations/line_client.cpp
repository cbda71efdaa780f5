#include "line_client.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ampdesk {

namespace {

// A good frame into a bounded list: the first kKeptFrames are kept, the rest counted.
void keepHeardFrame(std::vector<DeviceFrame>& kept, std::size_t& notKept, DeviceFrame&& frame) {
    if (kept.size() < LineClient::kKeptFrames)
        kept.push_back(std::move(frame));
    else
        ++notKept;
}

}  // namespace

// What an exchange has heard since its request went out, taken frame by
// frame as they come: a line that never stops costs a few frames, not more.
struct LineClient::Exchange {
    Exchange(const DeviceFrame& r, const Expect& e, Reply& into)
        : request(r), expect(e), reply(into), lateAnswers(e.repeatsUnanswered) {}

    const DeviceFrame& request;
    Expect expect;
    Reply& reply;
    std::optional<DeviceFrame> answer;
    // Noise before an answer is the line's, noise after it a second
    // answer's: what had been skipped when the answer came.
    std::size_t skippedBeforeAnswer = 0;
    bool badBeforeAnswer = false;
    // After the answer: a broken frame or another answer that is not one
    // of the late ones expected.
    bool more = false;
    int lateAnswers;

    bool isAnswer(const FrameScanner::Scanned& s) const {
        return s.status == FrameScanner::Status::Ok && s.frame.Kind == expect.kind &&
               s.frame.Command == expect.command && s.frame.DeviceId == request.DeviceId &&
               (expect.group == kAnyGroup || s.frame.Group == expect.group);
    }
};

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
    // Read in pieces, so that what a flood leaves waiting is never held twice.
    std::array<std::uint8_t, 1024> bytes{};
    while (!m_lost) {
        const auto waiting = m_port.bytesWaiting();
        if (!waiting) {
            m_lost = true;
            return;
        }
        if (*waiting == 0) return;
        const long got = m_port.read(bytes.data(), std::min(*waiting, bytes.size()));
        if (got < 0) {
            m_lost = true;
            return;
        }
        if (got == 0) return;
        m_lastByteAt = elapsed();
        for (auto& scanned :
             m_scanner.feed(std::span(bytes.data(), static_cast<std::size_t>(got)))) {
            logFrame(false, scanned.frame, scanned.status == FrameScanner::Status::Ok);
            hear(std::move(scanned));
        }
    }
}

void LineClient::hear(FrameScanner::Scanned&& scanned) {
    const bool ok = scanned.status == FrameScanner::Status::Ok;
    if (!m_exchange) {
        // Between exchanges only good frames are told (a frame cut short there is dropped).
        if (ok) keepHeardFrame(m_heard, m_heardNotKept, std::move(scanned.frame));
        return;
    }
    auto& x = *m_exchange;
    const bool answer = x.isAnswer(scanned);
    if (!x.answer) {
        if (answer) {
            x.answer = std::move(scanned.frame);
            x.skippedBeforeAnswer = m_scanner.skippedBytes();
        } else if (!ok) {
            x.badBeforeAnswer = true;
        } else {
            keepHeardFrame(x.reply.strays, x.reply.straysNotKept, std::move(scanned.frame));
        }
    } else if (answer && x.lateAnswers > 0 && scanned.frame.bytes() == x.answer->bytes()) {
        --x.lateAnswers;
    } else if (answer || !ok) {
        x.more = true;
    } else {
        keepHeardFrame(x.reply.strays, x.reply.straysNotKept, std::move(scanned.frame));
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

bool LineClient::finishFrameUnderWay(std::uint32_t limitMs) {
    takeIn();
    const std::uint32_t from = elapsed();
    const auto gap = static_cast<std::uint32_t>(m_timing.gapMs);
    while (!m_lost && m_scanner.pending() > 0 && elapsed() - m_lastByteAt < gap) {
        if (stopRequested() || elapsed() - from >= limitMs) return false;
        m_scheduler.pumpWait(1);
        takeIn();
    }
    return true;
}

std::vector<DeviceFrame> LineClient::listen(int ms) {
    const std::uint32_t from = elapsed();
    while (!m_lost && !stopRequested() &&
           elapsed() - from < static_cast<std::uint32_t>(std::max(ms, 0)))
        m_scheduler.pumpWait(1);
    finishFrameUnderWay(static_cast<std::uint32_t>(longestFrameMs()));
    std::vector<DeviceFrame> frames = std::move(m_heard);
    m_heard.clear();
    m_heardNotKept = 0;
    return frames;
}

int LineClient::exchangeMs(const DeviceFrame& request, const Expect& expect, int settleMs) const {
    const int silentAfter = lineMs(request.bytes().size()) + m_timing.answerMs;
    const int repeats = std::max(expect.repeatsUnanswered, 0);
    const int settleAsked = std::max(settleMs, 0);
    const int settle = repeats > 0 ? std::max(silentAfter, settleAsked) : settleAsked;
    return silentAfter + (1 + repeats) * longestFrameMs() + settle + longestFrameMs();
}

LineClient::Reply LineClient::ask(const DeviceFrame& request, Expect expect, int settleMs) {
    Reply reply;
    const std::uint32_t begun = elapsed();
    const auto limit = static_cast<std::uint32_t>(exchangeMs(request, expect, settleMs));
    const auto longest = static_cast<std::uint32_t>(longestFrameMs());
    // What came since the last request (an answer that came too late for
    // it) is told as heard; a frame cut short there is dropped. One still
    // coming is heard to its end first: a request sent over it would meet
    // it on the shared line. A line that is not free after one longest
    // frame's time is busy.
    const bool free = finishFrameUnderWay(longest);
    reply.strays = std::move(m_heard);
    reply.straysNotKept = m_heardNotKept;
    m_heard.clear();
    m_heardNotKept = 0;
    if (m_lost || stopRequested() || !free) {
        reply.outcome = m_lost            ? Outcome::LinkLost
                        : stopRequested() ? Outcome::Stopped
                                          : Outcome::LineBusy;
        return reply;
    }
    m_scanner.reset();
    if (!write(request)) {
        reply.outcome = Outcome::LinkLost;
        return reply;
    }
    const std::uint32_t sentAt = elapsed();
    const std::uint32_t silentAfter =
        static_cast<std::uint32_t>(lineMs(request.bytes().size()) + m_timing.answerMs);
    m_lastByteAt = sentAt;

    // From here on each frame heard goes into the exchange as it comes.
    Exchange x(request, expect, reply);
    m_exchange = &x;
    struct Leave {
        LineClient& client;
        ~Leave() { client.m_exchange = nullptr; }
    } leave{*this};

    // Where the unanswered request's answer may still come, the answer to
    // this one may come behind it, as long after it as an answer takes: it
    // is heard out rather than left on the line for whoever speaks next.
    const auto settleAsked = static_cast<std::uint32_t>(std::max(settleMs, 0));
    const auto settle =
        expect.repeatsUnanswered > 0 ? std::max(silentAfter, settleAsked) : settleAsked;
    const auto gap = static_cast<std::uint32_t>(m_timing.gapMs);
    // Noise (the end of a frame that began before the port was ours, say)
    // keeps the line busy, and the answer may follow it: the answer time
    // then counts from its last byte, for up to one longest frame's time.
    const std::uint32_t busyFor = longest;
    bool stopped = false;
    bool busy = false;
    for (; !m_lost; m_scheduler.pumpWait(1), takeIn()) {
        const std::uint32_t now = elapsed();
        const bool midFrame = m_scanner.pending() > 0;
        const bool heardSomething = m_lastByteAt != sentAt;
        if (midFrame) {
            // A frame under way is waited for while its bytes keep coming.
            if (now - m_lastByteAt >= gap) break;
        } else if (x.answer) {
            if (now - m_lastByteAt >= settle) break;
        } else {
            const bool noisy = m_scanner.skippedBytes() > 0 || x.badBeforeAnswer;
            const std::uint32_t quietFrom = noisy ? m_lastByteAt : sentAt;
            if (now - quietFrom >= silentAfter || now - sentAt >= silentAfter + busyFor ||
                (heardSomething && now - m_lastByteAt >= gap))
                break;
        }
        if (stopRequested()) {
            stopped = true;
            break;
        }
        // Bytes that keep coming never hold the exchange past its time.
        if (now - begun >= limit) {
            busy = true;
            break;
        }
    }

    if (stopped) {
        reply.outcome = Outcome::Stopped;
    } else if (busy) {
        reply.outcome = Outcome::LineBusy;
    } else if (x.answer) {
        reply.frame = std::move(*x.answer);
        const bool more =
            x.more || m_scanner.pending() > 0 || m_scanner.skippedBytes() > x.skippedBeforeAnswer;
        reply.outcome = more ? Outcome::Doubled : Outcome::Answered;
    } else if (m_lost) {
        reply.outcome = Outcome::LinkLost;
    } else {
        const bool noise =
            m_scanner.pending() > 0 || m_scanner.skippedBytes() > 0 || x.badBeforeAnswer;
        reply.outcome = noise ? Outcome::Garbled : Outcome::Silent;
    }
    return reply;
}

}  // namespace ampdesk
