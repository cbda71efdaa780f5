#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device_frame.h"
#include "frame_log.h"
#include "frame_scanner.h"
#include "scheduler.h"
#include "serial_backend.h"

namespace ampdesk {

// One amplifier line as the command line uses it: one request at a time,
// its answer taken as soon as it is complete, so that the next request can
// follow at once. The port is open; the client listens to it for as long as
// it lives.
//
// Whatever the far end does, an exchange ends by its deadline (exchangeMs):
// a line that never goes quiet (a talker that does not stop, noise without
// end, one frame behind the other) ends it as LineBusy. Of what such a line
// sends, a few frames are kept and the rest only counted.
class LineClient {
public:
    struct Timing {
        // How long an amplifier may stay silent once the request is on the
        // line (the request's own time at 9600 baud is added).
        int answerMs = 40;
        // A gap inside an answer that has begun; longer, and it is given up.
        int gapMs = 300;
    };

    enum class Outcome {
        Answered,  // the answer asked for, from the amplifier asked
        Silent,    // nothing came
        Garbled,   // bytes came, but not the answer: noise, a bad check byte, cut short
        Doubled,   // the answer, and more of it behind: two amplifiers with one ID
        LinkLost,  // the port failed
        LineBusy,  // the line was still carrying bytes when the exchange's time was up
        Stopped,   // the stop flag was raised (Ctrl+C): given up at once
    };

    // Good frames kept for a reply's strays and for listen(); more are counted.
    static constexpr std::size_t kKeptFrames = 8;

    // The answer a request waits for: its kind and command, from the
    // request's own ID.
    static constexpr int kAnyGroup = -1;
    struct Expect {
        std::uint8_t kind = DeviceFrame::kData;
        std::uint8_t command = 0;
        // The request repeats this many that got no answer in time: their
        // answers may still come, and as many more answers just like the
        // first are its own, not a second amplifier's; after the first, the
        // others are waited for as long as an answer takes.
        int repeatsUnanswered = 0;
        // The group the answer must carry, where it echoes the request's
        // (kAnyGroup where it does not); an answer for another group is a
        // stray, a late one for an earlier request.
        int group = kAnyGroup;
    };

    struct Reply {
        Outcome outcome = Outcome::Silent;
        DeviceFrame frame;  // the answer, when there is one
        // Good frames that were not the answer (an answer that came too late
        // for an earlier request, say), in the order they came, from the
        // end of the previous request on; the first kKeptFrames of them.
        std::vector<DeviceFrame> strays;
        // Good frames that were not the answer and were not kept.
        std::size_t straysNotKept = 0;
    };

    using Log = std::function<void(const std::string&)>;

    LineClient(Scheduler& scheduler, SerialBackend& port);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    void setTiming(Timing timing) { m_timing = timing; }
    const Timing& timing() const { return m_timing; }
    // Each frame written and each frame heard, one line each as the virtual
    // amplifier logs them (with TX for ours and RX for theirs).
    void setFrameLog(Log log) { m_log = std::move(log); }
    // Once *stop is set (Ctrl+C), an exchange or a listen under way ends at
    // once, and no request goes out; a pause (the one inside a block write)
    // runs to its end.
    void setStopFlag(const volatile std::sig_atomic_t* stop) { m_stop = stop; }

    // Writes the request and waits for its answer. With settleMs, the line is then listened to
    // until it has been quiet that long, so that a second answer to the same request is heard.
    // It never takes longer than exchangeMs for the same arguments.
    Reply ask(const DeviceFrame& request, Expect expect, int settleMs = 0);
    // The most an exchange may take, from the call on: the request's time on
    // the line, the answer time and the answer's own time on the line (one
    // longest frame, and one more for each unanswered request whose answer
    // may come with it), the settle time, and one longest frame more for a
    // line that is busy (the end of a frame before the request, noise before
    // the answer, a frame still coming after it).
    int exchangeMs(const DeviceFrame& request, const Expect& expect, int settleMs) const;
    // Writes a frame, or a part of one, that gets no answer; false when the
    // port fails.
    bool write(const DeviceFrame& frame);
    bool writeBytes(std::span<const std::uint8_t> bytes);
    // Waits ms, taking in what arrives.
    void pause(int ms);
    // Waits ms (and for the rest of a frame under way, at most one longest
    // frame's time) and gives the good frames heard since the last request,
    // the first kKeptFrames of them. Ends at once when stopped.
    std::vector<DeviceFrame> listen(int ms);

    bool lost() const { return m_lost; }
    bool stopRequested() const { return m_stop && *m_stop; }
    // Milliseconds since the client was made.
    std::uint32_t now() const { return elapsed(); }
    // Time the line needs for n bytes at 9600 8N1 (10 bits each), rounded up.
    static int lineMs(std::size_t n) { return static_cast<int>((n * 25 + 23) / 24); }
    // The time of the longest frame there is.
    static int longestFrameMs() { return lineMs(DeviceFrame::frameSize(DeviceFrame::kMaxPayload)); }

private:
    struct Exchange;

    void takeIn();
    // Takes a frame heard: into the exchange under way, or kept for the next.
    void hear(FrameScanner::Scanned&& scanned);
    // Waits for the rest of a frame under way while its bytes keep coming,
    // for at most limitMs; false when one is still under way then.
    bool finishFrameUnderWay(std::uint32_t limitMs);
    void logFrame(bool sent, const DeviceFrame& frame, bool checkOk);
    std::uint32_t elapsed() const { return m_scheduler.tickCount() - m_start; }

    Scheduler& m_scheduler;
    SerialBackend& m_port;
    FrameScanner m_scanner{FrameScanner::Sender::Amplifier};
    // Good frames heard outside an exchange, for the next one's strays.
    std::vector<DeviceFrame> m_heard;
    std::size_t m_heardNotKept = 0;
    Exchange* m_exchange = nullptr;
    std::uint32_t m_start;
    std::uint32_t m_lastByteAt = 0;
    Timing m_timing;
    Log m_log;
    const volatile std::sig_atomic_t* m_stop = nullptr;
    bool m_lost = false;
};

}  // namespace ampdesk
