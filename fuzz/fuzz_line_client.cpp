// The command line's line client on a line that does what the input says:
// a scripted far end on the virtual clock (noise, frames one behind the
// other, floods, a byte now and then, for ever if it loops), with or without
// amplifier ID 3 answering on the same line, and Ctrl+C at some moment. The
// client asks, listens and pauses; no exchange may outlive its deadline, no
// listen its wait and one longest frame, and nothing it hands back may hold
// more than a few frames. After Ctrl+C every exchange and listen ends at
// once and nothing more is sent (a pause runs to its end: the one between a
// block's header and its payload must).
//
//   byte 0   the answer time: 1 + b ms
//   byte 1   bit 0 amplifier ID 3 answers; bit 1 its answers come in pieces of
//            3 bytes with 250 ms between them; bit 2 they come 100 ms late;
//            bits 3-7 Ctrl+C at 32 ms times that (0: never)
//   byte 2   bits 0-2 the far end's pieces (0-7); bits 3-5 the piece it loops
//            back to after the last (none: it stops), bit 6 it starts 20 ms
//            before the first step
//   then     per piece its length (0-255) and the ms before it (0-255; at
//            least 1 in a loop)
//   then     kSteps steps: bits 0-1 ask the status, ask the block in use, ask
//            stored group 1 + bits 4-7, or listen (bits 2-7 x 8 ms) or pause
//            (when bit 3 of a listen is set); bits 2-3 unanswered tries before
//            an ask, bits 4-7 its settle x 4 ms
//   rest     the pieces' bytes, in order, over and over
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "amplifier_line.h"
#include "fake_serial_backend.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "line_client.h"
#include "virtual_clock.h"

namespace {

using namespace ampdesk;

constexpr int kSteps = 6;
constexpr int kMaxPieces = 7;

// The far end: its pieces come one after the other, each the given ms after
// the one before, the next one scheduled only when one is sent.
struct FarEnd {
    struct Piece {
        std::size_t length = 0;
        int gapMs = 0;
    };
    VirtualClock& clock;
    FakeSerialBackend& port;
    std::vector<Piece> pieces;
    std::vector<std::uint8_t> bytes;
    std::size_t loopTo = 0;  // pieces.size(): no loop
    std::size_t nextByte = 0;

    void schedule(std::size_t piece) {
        if (piece >= pieces.size()) {
            if (loopTo >= pieces.size()) return;
            piece = loopTo;
        }
        clock.callAfter(pieces[piece].gapMs, [this, piece] {
            std::vector<std::uint8_t> out;
            for (std::size_t i = 0; i < pieces[piece].length && !bytes.empty(); ++i) {
                out.push_back(bytes[nextByte]);
                nextByte = (nextByte + 1) % bytes.size();
            }
            if (!out.empty()) port.inject(out);
            schedule(piece + 1);
        });
    }
};

// What the documentation promises an exchange at most.
std::int64_t deadlineOf(const DeviceFrame& request, int answerMs, int repeats, int settleMs) {
    const int silentAfter = LineClient::lineMs(request.bytes().size()) + answerMs;
    const int longest = LineClient::longestFrameMs();
    const int settle = repeats > 0 ? std::max(silentAfter, settleMs) : settleMs;
    return silentAfter + (1 + repeats) * longest + settle + longest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int answerMs = 1 + in.byte();
    const std::uint8_t line = in.byte();
    const std::uint8_t script = in.byte();

    VirtualClock clock;
    FakeSerialBackend port;
    port.addDevice("/dev/ttyFUZZ");
    port.open("/dev/ttyFUZZ");
    AmplifierLine amplifiers(clock);
    amplifiers.attach(port);
    if (line & 0x01) amplifiers.addAmplifier(3);
    if (line & 0x02) {
        amplifiers.faults().chunkSize = 3;
        amplifiers.faults().chunkGapMs = 250;
    }
    if (line & 0x04) amplifiers.faults().lateMs = 100;
    const std::int64_t stopAt = 32 * (line >> 3);
    volatile std::sig_atomic_t stop = 0;
    if (stopAt > 0) clock.callAt(stopAt, [&stop] { stop = 1; });

    FarEnd far{clock, port, {}, {}, 0, 0};
    const std::size_t pieces = std::min<std::size_t>(script & 0x07, kMaxPieces);
    far.loopTo = (script >> 3) & 0x07;
    for (std::size_t i = 0; i < pieces; ++i) {
        FarEnd::Piece p;
        p.length = in.byte();
        p.gapMs = in.byte();
        far.pieces.push_back(p);
    }
    // A loop that takes no time would never let the clock move on.
    if (far.loopTo < pieces)
        for (std::size_t i = far.loopTo; i < pieces; ++i)
            far.pieces[i].gapMs = std::max(far.pieces[i].gapMs, 1);
    std::uint8_t steps[kSteps];
    for (auto& s : steps) s = in.byte();
    const auto rest = in.rest();
    far.bytes.assign(rest.begin(), rest.end());

    LineClient client(clock, port);
    client.setTiming({answerMs, LineClient::Timing{}.gapMs});
    client.setStopFlag(&stop);
    far.schedule(0);
    if (script & 0x40) clock.advance(20);

    for (const std::uint8_t step : steps) {
        const std::int64_t from = clock.now();
        const bool stoppedBefore = stop != 0;
        const std::size_t writesBefore = port.writes().size();
        // Where Ctrl+C falls inside this call, the call ends by then.
        const bool stopsInside = stoppedBefore || (stopAt > 0 && stopAt >= from);
        auto endedInTime = [&](std::int64_t bound) {
            fuzz::require(clock.now() - from <= bound, "a call outlived its deadline");
            if (stopsInside)
                fuzz::require(clock.now() <= std::max(from, stopAt) + 1,
                              "a call went on after Ctrl+C");
        };
        const int op = step & 0x03;
        if (op == 3) {
            const int ms = 8 * (step >> 2);
            if (step & 0x08) {
                client.pause(ms);
                fuzz::require(clock.now() - from <= ms, "a pause outlived its time");
            } else {
                const auto frames = client.listen(ms);
                fuzz::require(frames.size() <= LineClient::kKeptFrames,
                              "a listen kept more than a few frames");
                endedInTime(ms + LineClient::longestFrameMs());
            }
        } else {
            DeviceFrame request = op == 0   ? DeviceFrame::statusRequest(2)
                                  : op == 1 ? DeviceFrame::blockRequest(2)
                                            : DeviceFrame::storedGroupRequest(
                                                  2, static_cast<std::uint8_t>(1 + (step >> 4)));
            const std::uint8_t command = op == 0   ? DeviceFrame::kCmdStatus
                                         : op == 1 ? DeviceFrame::kCmdBlock
                                                   : DeviceFrame::kCmdStoredGroup;
            const int repeats = (step >> 2) & 0x03;
            const int settle = 4 * (step >> 4);
            const LineClient::Expect expect{DeviceFrame::kData, command, repeats,
                                            op == 2 ? request.Group : LineClient::kAnyGroup};
            const auto reply = client.ask(request, expect, settle);
            endedInTime(deadlineOf(request, answerMs, repeats, settle));
            fuzz::require(client.exchangeMs(request, expect, settle) ==
                              deadlineOf(request, answerMs, repeats, settle),
                          "the client's deadline is not the documented one");
            fuzz::require(reply.strays.size() <= LineClient::kKeptFrames,
                          "a reply kept more than a few strays");
            if (reply.outcome == LineClient::Outcome::Answered ||
                reply.outcome == LineClient::Outcome::Doubled)
                fuzz::require(reply.frame.DeviceId == 2 && reply.frame.Command == command &&
                                  reply.frame.Kind == DeviceFrame::kData,
                              "an answer that was not the one asked for");
            if (stoppedBefore)
                fuzz::require(reply.outcome == LineClient::Outcome::Stopped,
                              "an exchange began after Ctrl+C");
        }
        if (stoppedBefore)
            fuzz::require(port.writes().size() == writesBefore, "a request went out after Ctrl+C");
    }
    return 0;
}
