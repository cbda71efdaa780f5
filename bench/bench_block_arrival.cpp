// A parameter block's arrival as the window lives it: the 332 bytes of the
// block answer reach the serial link, the gathering delay ends, the block is
// decoded into the device state and every view, all 24 band and 8 filter
// curves are computed (each with its redraw of the plot), and the window
// paints what changed. Two different blocks alternate so that every arrival
// changes every field and every curve.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <memory>

#include "bench_application.h"
#include "block_codec.h"
#include "connection_controller.h"
#include "desk_core.h"
#include "device_frame.h"
#include "device_state.h"
#include "fake_serial_backend.h"
#include "memory_file_store.h"
#include "protocol_engine.h"
#include "scripted_dialogs.h"
#include "serial_link.h"
#include "tform1.h"
#include "virtual_clock.h"

namespace {

using namespace ampdesk;
using Bytes = std::vector<std::uint8_t>;

Bytes answerFrame(std::uint8_t command, Bytes payload) {
    DeviceFrame f;
    f.DeviceId = 0;
    f.Kind = 0x52;
    f.Group = 0;
    f.Command = command;
    f.Payload = std::move(payload);
    return f.bytes();
}

// A block with every band shaped (all three types, gains off 0 dB, various Q)
// and every filter on; variant shifts every value.
Bytes blockAnswer(int variant) {
    DeviceState state;
    for (int b = 0; b < 24; ++b) {
        EqBand& band = state.band(b);
        band.BandType = (b + variant) % 3;
        band.FreqIndex = 20 + 35 * (b % 6) + 5 * variant;
        band.PeakGain = 100 + 10 * (b % 6) - 7 * variant;
        band.ShelfGain = 140 - 3 * (b % 6) + 4 * variant;
        band.QIndex = 4 + 3 * (b % 6) + variant;
    }
    for (int c = 0; c < 4; ++c) {
        state.hpf(c) = {10 + 5 * c + variant, (2 * c + variant) % 9};
        state.lpf(c) = {220 - 5 * c - variant, (2 * c + 1 + variant) % 9};
    }
    Bytes payload;
    for (int s = 0; s < BlockCodec::kSectionCount; ++s) {
        const SectionBytes bytes = BlockCodec::EncodeBlockSection(state, s);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    return answerFrame(0x28, payload);
}

struct ConnectedWindow {
    ConnectedWindow() : link(clock, backend) {
        benchApplication();
        backend.addDevice("/dev/ttyVA3");
        link.setPortResolver([](int n) -> std::optional<std::string> {
            if (n == 3) return "/dev/ttyVA3";
            return std::nullopt;
        });
        // The amplifier answers the handshake and the polls.
        backend.setWriteObserver([this](const Bytes& b) {
            if (!answering || b.size() != 12 || b[3] != 0) return;
            if (b[6] == 0x28) backend.inject(blockAnswer(0));
            if (b[6] == 0x26) backend.inject(answerFrame(0x26, Bytes(400, 0)));
            if (b[6] == 0x2B) backend.inject(answerFrame(0x2B, Bytes{0, 0, 8, 0, 0, 0, 0, 0}));
        });
        form = std::make_unique<TForm1>(
            Edition::A, WindowServices{clock, dialogs, link, files, [] {
                                           return std::optional<std::vector<std::string>>(
                                               std::vector<std::string>{"COM3"});
                                       }});
        form->show();
        QApplication::processEvents();
        form->core().connection().fillPortList();
        clock.advance(10);
        // The first use of the button disconnects (nothing is open), the
        // second connects; the handshake completes on the virtual clock.
        form->Button3->click();
        clock.advance(2000);
        form->Button3->click();
        clock.advance(3000);
        QApplication::processEvents();
        // From here the line is quiet but for the blocks fed in; polling would
        // only add its own traffic to the measured time.
        answering = false;
        form->engine().stopPollingAndScan();
    }

    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend backend;
    MemoryFileStore files;
    SerialLink link;
    std::unique_ptr<TForm1> form;
    bool answering = true;
};

void BM_ParameterBlockArrival(benchmark::State& state) {
    ConnectedWindow w;
    if (!w.link.PortOpen()) {
        state.SkipWithError("the window did not connect");
        return;
    }
    const Bytes blocks[2] = {blockAnswer(1), blockAnswer(2)};
    int n = 0;
    for (auto _ : state) {
        const int variant = n++ % 2;
        w.backend.inject(blocks[variant]);
        w.clock.advance(SerialLink::kGatherMs);
        QApplication::processEvents();
    }
    // The last block must have been applied, curves and all.
    if (w.form->state().band(0).FreqIndex != 20 + 5 * (1 + (n - 1) % 2))
        state.SkipWithError("the block was not applied");
}
BENCHMARK(BM_ParameterBlockArrival)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
