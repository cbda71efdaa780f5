#pragma once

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
    };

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
        // end of the previous request on.
        std::vector<DeviceFrame> strays;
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

    // Writes the request and waits for its answer. With settleMs, the line is then listened to
    // until it has been quiet that long, so that a second answer to the same request is heard.
    Reply ask(const DeviceFrame& request, Expect expect, int settleMs = 0);
    // Writes a frame, or a part of one, that gets no answer; false when the
    // port fails.
    bool write(const DeviceFrame& frame);
    bool writeBytes(std::span<const std::uint8_t> bytes);
    // Waits ms, taking in what arrives.
    void pause(int ms);
    // Waits ms (and for the rest of a frame under way) and gives the good
    // frames heard since the last request.
    std::vector<DeviceFrame> listen(int ms);

    bool lost() const { return m_lost; }
    // Milliseconds since the client was made.
    std::uint32_t now() const { return elapsed(); }
    // Time the line needs for n bytes at 9600 8N1 (10 bits each), rounded up.
    static int lineMs(std::size_t n) { return static_cast<int>((n * 25 + 23) / 24); }

private:
    void takeIn();
    // Waits for the rest of a frame under way while its bytes keep coming.
    void finishFrameUnderWay();
    void logFrame(bool sent, const DeviceFrame& frame, bool checkOk);
    std::uint32_t elapsed() const { return m_scheduler.tickCount() - m_start; }

    Scheduler& m_scheduler;
    SerialBackend& m_port;
    FrameScanner m_scanner{FrameScanner::Sender::Amplifier};
    std::vector<FrameScanner::Scanned> m_heard;
    std::uint32_t m_start;
    std::uint32_t m_lastByteAt = 0;
    Timing m_timing;
    Log m_log;
    bool m_lost = false;
};

}  // namespace ampdesk
