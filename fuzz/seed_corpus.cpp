// Writes the seed corpus of the fuzz targets: answers as the virtual
// amplifier sends them, in the batches and with the operations that the
// program meets, and files as the program's own writers write them.
//
//   fuzz_seed_corpus <corpus folder>
//
// makes <folder>/<target>/seed-<name> for every target.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "amplifier_access.h"
#include "backup_folder.h"
#include "backup_framing.h"
#include "eight_group_file.h"
#include "hex_text.h"
#include "sha256.h"
#include "single_group_file.h"
#include "telnet_stream.h"
#include "virtual_amplifier.h"

namespace {

using namespace ampdesk;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// The link targets' control bytes (see link_scenario.h).
enum Flag : std::uint8_t {
    // The values are the bits that LinkScenario::start tests; a bit moved there has to move here
    // too, or the seeds start other operations than their names say.
    kInitialData = 0x01,
    kSingleSave = 0x02,
    kPresetLoad = 0x04,
    kCollecting = 0x08,
    kIdChangeAck = 0x10,
    kPresetSaveAck = 0x20,
    kSearch = 0x40,
    kPolling = 0x80,
};
// The low five bits are left free for the number of stored groups already collected, which the
// seeds write as a plain number: 19 | kConfirm means nineteen collected and the file dialogs
// answered.
enum Setup : std::uint8_t { kProbeOne = 0x20, kConfirm = 0x40, kEditionB = 0x80 };

// Bytes that arrive together, and the time that passes after them. The time has to fit one byte,
// and that of an input's last batch is not written.
struct Batch {
    Bytes bytes;
    int ms = 60;  // past the link's gather pause
};

// The left operand is taken by value and extended, so both originals stay as they were and the
// sums below can reuse the same frames.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Control bytes and batches as the link target reads them; batches longer
// than a split allows are cut with no time between the pieces.
Bytes linkInput(std::uint8_t flags, std::uint8_t setup, const std::vector<Batch>& batches) {
    // Has to equal LinkScenario::kSplits: the reader takes exactly that many pairs before it
    // treats the bytes as the server's.
    constexpr std::size_t kSplits = 6;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> splits;
    Bytes data;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const auto& batch = batches[b];
        data = data + batch.bytes;
        // The last batch needs no split, so it may have any length. The target delivers what the
        // splits leave over and lets kSettleMs pass, whatever ms the batch names.
        if (b + 1 == batches.size()) break;  // the last batch is the rest
        std::size_t left = batch.bytes.size();
        // A length is one byte. A batch of 300 bytes with 60 ms becomes {255, 0} and {45, 60}: the
        // time follows its last piece only. Exactly 255 bytes stay one split, and an empty batch
        // becomes {0, ms}, a plain wait.
        while (left > 255) {
            splits.push_back({255, 0});
            left -= 255;
        }
        splits.push_back({static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(batch.ms)});
    }
    // Pieces count, not batches: one batch of 600 bytes before the last already uses three of the
    // six splits.
    if (splits.size() > kSplits) throw std::runtime_error("too many batches for one input");
    Bytes input{flags, setup};
    for (std::size_t i = 0; i < kSplits; ++i) {
        // Unused splits are filled with zeros, so the data starts at offset 14 in every input: two
        // control bytes and six pairs.
        const auto s = i < splits.size() ? splits[i] : std::pair<std::uint8_t, std::uint8_t>{0, 0};
        input.push_back(s.first);
        input.push_back(s.second);
    }
    return input + data;
}

void write(const fs::path& file, const std::string& contents) {
    std::ofstream out(file, std::ios::binary);
    out << contents;
    // A file that could not be opened leaves the stream failed as well, so this check catches that
    // too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}
// Goes through the iterator pair, which keeps zero bytes; building the string from a plain pointer
// would end it at the first one.
void write(const fs::path& file, const Bytes& contents) {
    write(file, std::string(contents.begin(), contents.end()));
}

// One input of a link target: its control bytes and the batches it cuts.
struct LinkSeed {
    // Becomes part of the file name, so it has to be unique within its target: a second seed of
    // the same name would overwrite the first.
    const char* name;
    std::uint8_t flags;
    std::uint8_t setup;
    std::vector<Batch> batches;
};

// Serves the link target and the Telnet target, as both read the same control bytes. For Telnet
// the split lengths count bytes on the wire, before the decoder removes anything.
void writeLinkSeeds(const fs::path& dir, const std::vector<LinkSeed>& seeds) {
    for (const auto& s : seeds)
        write(dir / (std::string("seed-") + s.name), linkInput(s.flags, s.setup, s.batches));
}

// The amplifier with ID 3 that most seeds are taken from, filled so that its blocks can be told
// apart. The values are fixed, so each run builds the same answers.
VirtualAmplifier amplifier() {
    VirtualAmplifier amp(3);
    auto block = VirtualAmplifier::defaultBlock();
    // Marks every 13th byte with its own offset: byte 13 holds 13, byte 26 holds 26. The cast
    // keeps the low byte, so offset 260 would hold 4.
    for (std::size_t k = 0; k < block.size(); k += 13) block[k] = static_cast<std::uint8_t>(k);
    amp.setLiveBlock(block);
    for (int g = 1; g <= VirtualAmplifier::kGroupCount; ++g) {
        auto stored = VirtualAmplifier::defaultBlock();
        // Group g carries its number at offset g, so a group stored in the wrong place shows in
        // the data.
        stored[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(g);
        amp.setStoredGroup(g, stored);
        VirtualAmplifier::Name name{};
        const std::string text = "Group " + std::to_string(g);
        // The name starts out as zeros, so what follows the text stays zero. The longest text,
        // "Group 20", needs eight bytes.
        std::copy(text.begin(), text.end(), name.begin());
        amp.setGroupName(g, name);
    }
    amp.setTemperatureReading(1800);
    amp.setAttenuation(3);
    return amp;
}

// Takes the answers first and combines them afterwards. The status, settings, block, name and
// group answers are fetched before the two writes below, so what handle does to the amplifier
// cannot reach them.
void linkSeeds(const fs::path& dir) {
    auto amp = amplifier();
    const Bytes status = amp.statusAnswer().bytes();
    const Bytes settings = amp.settingsAnswer().bytes();
    const Bytes block = amp.blockAnswer().bytes();
    const Bytes names = amp.namesAnswer().bytes();
    const Bytes group1 = amp.storedGroupAnswer(1).bytes();
    const Bytes group20 = amp.storedGroupAnswer(20).bytes();
    std::array<std::uint8_t, 8> ownSettings{};
    const auto settingsPayload = amp.settingsAnswer().Payload;
    // The write takes eight setting bytes, the first eight of the settings answer; sending the
    // amplifier its own values yields an acknowledgement without asking for a change.
    std::copy_n(settingsPayload.begin(), ownSettings.size(), ownSettings.begin());
    // The answer is dereferenced unchecked, so both this write and the name write below have to be
    // ones that the virtual amplifier answers.
    const Bytes idAck =
        amp.handle(DeviceFrame::settingsWrite(amp.wireId(), ownSettings)).answer->bytes();
    const Bytes saveAck =
        amp.handle(DeviceFrame::presetNameWrite(amp.wireId(), 1, {'A'})).answer->bytes();
    const Bytes noise{0x00, 0x13, 0xA5, 0xA5, 0x17};
    const Bytes unknown = DeviceFrame{2, DeviceFrame::kData, 0, 0x30, 0, Bytes(40, 0x5A)}.bytes();

    // One cut serves two seeds. With 60 ms between the halves the gather pause has passed and they
    // arrive as two batches; with 10 ms they are still gathered into one.
    const Bytes statusHead(status.begin(), status.begin() + 9);
    const Bytes statusTail(status.begin() + 9, status.end());
    Bytes unknowns;
    // Ten frames with 40 payload bytes each make more than 400 bytes, so linkInput cuts them into
    // pieces with no time between.
    for (int i = 0; i < 10; ++i) unknowns = unknowns + unknown;

    // Name, flags, setup, batches. Setup 19 with group 20 completes a collection, 18 leaves room
    // for the two groups that follow. The silence seed holds no bytes at all: 255 + 255 ms from
    // its splits and the 120 ms at the end make 630 ms with polling on.
    const std::vector<LinkSeed> seeds = {
        {"status", 0, 0, {{status}}},
        {"status-polling-b", kPolling, kEditionB, {{status, 250}, {status}}},
        {"settings-then-status", 0, 0, {{settings + status}}},
        {"status-then-settings", 0, kEditionB, {{status + settings}}},
        {"status-split", 0, 0, {{statusHead, 60}, {statusTail}}},
        {"status-merged-before-gather", 0, 0, {{statusHead, 10}, {statusTail}}},
        {"connect-block-names", 0, 0, {{block, 200}, {names}}},
        {"connect-block-names-b", kPolling, kEditionB, {{block, 200}, {names, 100}, {settings}}},
        {"block-initial-data", kInitialData | kSingleSave, 0, {{block}}},
        {"block-single-save", kSingleSave, kConfirm, {{block}}},
        {"block-single-save-b", kSingleSave, kConfirm | kEditionB, {{block}}},
        {"block-preset-load", kPresetLoad, 0, {{block}}},
        {"stored-group-last", kCollecting, 19 | kConfirm, {{group20}}},
        {"stored-groups-two-b", kCollecting, 18 | kConfirm | kEditionB, {{group1}, {group20}}},
        {"stored-group-not-collecting", 0, 0, {{group1}}},
        {"id-ack-then-group", kIdChangeAck | kCollecting, 5, {{idAck + group1}}},
        {"id-ack-then-status", kIdChangeAck, 0, {{idAck + status}}},
        {"save-ack", kPresetSaveAck, kEditionB, {{saveAck}}},
        {"ack-not-pending", 0, 0, {{saveAck + idAck}}},
        {"noise-then-status", 0, 0, {{noise, 60}, {status}}},
        {"search-status", kSearch, kProbeOne, {{status}}},
        {"unknown-overflow", 0, 0, {{unknowns, 60}, {status}}},
        {"names-alone", 0, kEditionB, {{names}}},
        {"watchdog-silence", kPolling, 0, {{Bytes{}, 255}, {Bytes{}, 255}, {Bytes{}}}},
    };
    writeLinkSeeds(dir, seeds);
}

// A device server's side of the Telnet negotiation with the COM port option,
// and the amplifiers' answers as it passes them on, escaped.
void telnetSeeds(const fs::path& dir) {
    using namespace telnet;
    // The answers are escaped before they are cut, because the splits have to count the doubled
    // bytes too. telnetEscape turns each FF of a frame into FF FF.
    auto amp = amplifier();
    const Bytes status = telnetEscape(amp.statusAnswer().bytes());
    const Bytes block = telnetEscape(amp.blockAnswer().bytes());
    const Bytes names = telnetEscape(amp.namesAnswer().bytes());
    const Bytes group20 = telnetEscape(amp.storedGroupAnswer(20).bytes());
    // A reading of 0x7FF puts an IAC into the status answer.
    amp.setTemperatureReading(0x7FF);
    // Taken after the reading was changed; status above was fetched earlier and keeps the reading
    // 1800. The low byte of 0x7FF is FF, which the escape doubles.
    const Bytes statusWithIac = telnetEscape(amp.statusAnswer().bytes());

    auto request = [](std::uint8_t verb, std::uint8_t option) { return Bytes{IAC, verb, option}; };
    // The server's subnegotiation of the COM port option: its answer to our
    // command is the command's code + 100.
    auto comPort = [](std::uint8_t code, const Bytes& value) {
        // The closing IAC SE is added after escaping, so it stays a command while an FF inside the
        // value is doubled. A value of four plain bytes gives ten bytes in all.
        return Bytes{IAC, SB, kComPort, code} + telnetEscape(value) + Bytes{IAC, SE};
    };
    // A DO accepts what our side offered with WILL, and a WILL accepts what it asked for with DO.
    // Five requests of three bytes make 15 bytes.
    const Bytes accepted = request(DO, kBinary) + request(DO, kSuppressGoAhead) +
                           request(DO, kComPort) + request(WILL, kBinary) +
                           request(WILL, kSuppressGoAhead);
    // The first value is a big-endian number of four bytes: 0x00002580 is 9600, the line's rate.
    // The codes 101 to 105 answer our commands 1 to 5.
    const Bytes settingsAnswered = comPort(101, {0x00, 0x00, 0x25, 0x80}) + comPort(102, {8}) +
                                   comPort(103, {1}) + comPort(104, {1}) + comPort(105, {1});
    // Requests that come from the server's side. WILL kSuppressGoAhead is also part of accepted,
    // so a seed that sends both repeats it, and the repeat must stay unanswered.
    const Bytes serverOffers = request(WILL, kEcho) + request(WILL, kSuppressGoAhead) +
                               request(DO, 24) + request(DO, 31) + request(DONT, 34);
    // Messages that answer no request of ours. With an empty value the subnegotiation still
    // carries its code, so its payload is one byte long.
    const Bytes notices = comPort(106, {0x60}) + comPort(107, {0xB0}) + Bytes{IAC, NOP} +
                          comPort(108, {}) + comPort(109, {});
    // A doubled IAC of the status answer, cut between its two bytes.
    const auto iac = std::find(statusWithIac.begin(), statusWithIac.end(), IAC);
    // Guards the cut below: without an IAC, iac + 1 would lie past the end. It also reports a
    // change of the status frame that makes the seed pointless.
    if (iac == statusWithIac.end()) throw std::runtime_error("no IAC in the status answer");
    // The head ends with the first byte of the pair and the tail begins with the second, so the
    // decoder has to remember across two reads that an IAC is open.
    const Bytes statusHead(statusWithIac.begin(), iac + 1);
    const Bytes statusTail(iac + 1, statusWithIac.end());
    // The notices go between these two parts. Once the decoder has taken them out, head and tail
    // join to the unbroken block frame.
    const Bytes blockHead(block.begin(), block.begin() + 100);
    const Bytes blockTail(block.begin() + 100, block.end());
    Bytes endless{IAC, SB, kComPort, 106};
    // With the code 106 in front the payload is kMaxPayload + 5 bytes, past the decoder's limit,
    // and is then closed properly. The status sent behind it shows whether the stream goes on.
    endless.insert(endless.end(), TelnetDecoder::kMaxPayload + 4, 0x41);
    endless = endless + Bytes{IAC, SE};

    // The commands-split seed uses five splits and the rest. Its cuts fall after a lone IAC,
    // inside the SB header, inside the rate's four bytes, between IAC and SE, and inside a doubled
    // IAC.
    const std::vector<LinkSeed> seeds = {
        {"accepted-then-status", 0, 0, {{accepted}, {settingsAnswered}, {status}}},
        {"accepted-with-status",
         kPolling,
         kEditionB,
         {{accepted + settingsAnswered + statusWithIac}}},
        {"server-offers-first",
         0,
         0,
         {{serverOffers, 10}, {accepted + settingsAnswered}, {status}}},
        {"commands-split",
         0,
         0,
         {{Bytes{IAC}, 0},
          {Bytes{DO, kComPort, IAC, SB, kComPort}, 10},
          {Bytes{101, 0x00, 0x00}, 10},
          {Bytes{0x25, 0x80, IAC}, 0},
          {Bytes{SE} + statusHead, 10},
          {statusTail}}},
        {"doubled-iac-split", 0, kEditionB, {{accepted + statusHead, 60}, {statusTail}}},
        {"com-port-refused", 0, 0, {{request(DONT, kComPort) + request(WONT, kBinary)}, {status}}},
        {"options-toggled",
         0,
         0,
         {{accepted + request(DONT, kBinary) + request(WONT, kSuppressGoAhead), 10},
          {request(DO, kBinary) + request(WILL, kSuppressGoAhead) + request(DONT, kComPort), 10},
          {request(DO, kComPort) + status}}},
        {"requests-repeated",
         0,
         0,
         {{accepted + accepted + request(WILL, kEcho) + request(WILL, kEcho) + request(DO, 24) +
           request(DO, 24) + request(WILL, 31) + request(WILL, 31) + request(WONT, kEcho) +
           request(WONT, kEcho) + status}}},
        {"notices-amid-block",
         kPolling,
         0,
         {{accepted, 10}, {blockHead + notices, 0}, {blockTail, 200}, {names}}},
        {"subnegotiation-unclosed",
         0,
         0,
         {{Bytes{IAC, SB, kComPort, 101, 0x00} + request(WILL, kEcho) + status, 60},
          {endless + status}}},
        {"initial-data-block", kInitialData, 0, {{accepted + settingsAnswered, 60}, {block}}},
        {"stored-group-last", kCollecting, 19 | kConfirm, {{accepted, 60}, {group20}}},
    };
    writeLinkSeeds(dir, seeds);
}

// The line client's inputs (fuzz_line_client.cpp): a far end that does not
// stop, in the ways a device server or a second talker keeps a line busy.
struct LineSeed {
    const char* name;
    std::uint8_t answerMs;  // less one
    // The low three bits are kAmp, kPieces and kLate from the function below; the Ctrl-C seed also
    // puts a number, 5, into the bits above them.
    std::uint8_t line;
    // Built by loop below: the number of pieces in bits 0-2 and the piece to go back to from bit 3
    // up. One seed sets 0x40 as well.
    std::uint8_t script;
    // The number of pairs has to match the count in script, since the input holds no other length
    // for them and the steps follow directly.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pieces;  // length, ms before
    std::array<std::uint8_t, 6> steps;
    Bytes bytes;
};

void lineClientSeeds(const fs::path& dir) {
    enum : std::uint8_t { kAmp = 0x01, kPieces = 0x02, kLate = 0x04 };
    // Steps: an op (0 status, 1 block in use, 2 stored group, 3 listen or
    // pause), unanswered tries in bits 2-3, the settle in bits 4-7 (x 4 ms).
    constexpr std::uint8_t kStatus = 0x40, kBlock = 0x41, kGroup7 = 0x62, kRetried = 0x4C;
    // Both are op 3 and differ in bit 3, which kListen clears and kPause sets. 0x7F without 0x08
    // is 0x77, a settle of 7 x 4 = 28 ms; 0x2B settles for 8 ms.
    constexpr std::uint8_t kListen = 0x7F & ~0x08, kPause = 0x2B;
    auto loop = [](std::size_t pieces, std::size_t to) {
        // loop(2, 1) is 2 | 8 = 10: two pieces, going back to piece 1, so piece 0 is played once.
        // Either number has to stay below 8, or it runs into the neighbouring bits.
        return static_cast<std::uint8_t>(pieces | (to << 3));
    };
    // A second amplifier with another ID, 5, so its frames are well formed but come from a device
    // other than the one with ID 3.
    VirtualAmplifier other(5);
    const Bytes otherBlock = other.blockAnswer().bytes();
    Bytes flood;
    for (int i = 0; i < 10; ++i) flood = flood + other.statusAnswer().bytes();
    Bytes broken = otherBlock;
    // Inverting all bits changes the byte whatever its value was, and the frame keeps its length.
    broken[broken.size() - 2] ^= 0xFF;
    const Bytes noise{0x00, 0x13, 0xA5, 0xA5, 0x17, 0xA5, 0xA5, 0xA5, 0x02, 0x52};

    // The pieces {255, 1} and {77, 1} add up to 332 bytes, one whole block frame, which is too
    // long for a single length byte. The answer time 39 stands for 40 ms.
    const std::vector<LineSeed> seeds = {
        {"clean", 39, kAmp, 0, {}, {kStatus, kBlock, kGroup7, kListen, kStatus, kStatus}, {}},
        // The far end's first piece (nothing, 45 ms on) lets the first answer through.
        {"answer-then-a-byte-every-10-ms",
         39,
         kAmp,
         loop(2, 1),
         {{0, 45}, {1, 10}},
         {kStatus, kStatus, kBlock, kListen, kStatus, kStatus},
         {0x00}},
        {"answer-then-frames-one-behind-the-other",
         39,
         kAmp,
         loop(2, 1),
         {{0, 45}, {1, 1}},
         {kStatus, kBlock, kListen, kStatus, kGroup7, kStatus},
         otherBlock},
        {"a-flood-of-whole-frames",
         39,
         kAmp,
         loop(2, 0),
         {{255, 1}, {77, 1}},
         {kStatus, kBlock, kListen, kStatus, kGroup7, kStatus},
         otherBlock},
        {"broken-frames-cut-across-batches",
         39,
         0,
         loop(1, 0),
         {{200, 1}},
         {kStatus, kBlock, kStatus, kListen, kStatus, kStatus},
         broken},
        {"a-frame-trickling-in",
         39,
         kAmp,
         loop(1, 0),
         {{1, 100}},
         {kStatus, kListen, kStatus, kBlock, kStatus, kStatus},
         otherBlock},
        {"flood",
         39,
         kAmp,
         loop(1, 0),
         {{200, 1}},
         {kStatus, kListen, kBlock, kStatus, kStatus, kStatus},
         flood},
        {"noise-bursts",
         39,
         kAmp,
         loop(3, 1),
         {{10, 5}, {3, 40}, {7, 200}},
         {kStatus, kRetried, kBlock, kPause, kStatus, kListen},
         noise},
        {"answers-in-pieces",
         39,
         kAmp | kPieces,
         0,
         {},
         {kStatus, kStatus, kBlock, kListen, kStatus, kStatus},
         {}},
        {"late-answers-retried",
         39,
         kAmp | kLate,
         0,
         {},
         {kStatus, kRetried, kRetried, kListen, kBlock, kStatus},
         {}},
        {"ctrl-c-on-a-busy-line",
         39,
         kAmp | (5 << 3),
         loop(1, 0),
         {{1, 10}},
         {kStatus, kStatus, kBlock, kListen, kStatus, kStatus},
         {0x00}},
        {"before-the-first-step",
         39,
         kAmp,
         loop(2, 0) | 0x40,
         {{255, 1}, {77, 1}},
         {kStatus, kStatus, kListen, kStatus, kStatus, kStatus},
         otherBlock},
    };
    for (const auto& s : seeds) {
        // Three leading bytes, two for each piece, six steps, then the far end's bytes. With two
        // pieces these bytes start at offset 3 + 4 + 6 = 13.
        Bytes input{s.answerMs, s.line, s.script};
        // The braces make a vector of these two values; parentheses would make length copies of
        // ms.
        for (const auto& [length, ms] : s.pieces) input = input + Bytes{length, ms};
        input.insert(input.end(), s.steps.begin(), s.steps.end());
        write(dir / (std::string("seed-") + s.name), input + s.bytes);
    }
}

// Changes the letters A to Z only and ignores the locale, so digits and line breaks pass through.
std::string lowerCase(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The block text of the amplifier with this ID, whose byte sum modulo 4
// (the single-group target's choice of load and edition) is wanted.
std::string singleBlockWithSum(unsigned wanted) {
    auto amp = amplifier();
    // The ID is part of the block answer, so each ID gives another text with another sum. The
    // first that fits is returned, which makes the choice the same on every run.
    for (int id = 1; id <= 255; ++id) {
        amp.setShownId(id);
        const std::string text = SingleGroupFile::write(toHex(amp.blockAnswer().bytes()));
        // The sum covers the whole text with its line break, as the target sees it: a sum of 4n +
        // 2 serves wanted 2.
        if (std::accumulate(text.begin(), text.end(), 0u) % 4 == wanted) return text;
    }
    throw std::runtime_error("no block with that sum");
}

void singleSeeds(const fs::path& dir) {
    for (unsigned choice = 0; choice < 4; ++choice)
        write(dir / ("seed-written-" + std::to_string(choice)), singleBlockWithSum(choice));
    // The variants below shift the sum and with it the target's choice. Lower case adds 32 per
    // letter and stays at 0; three LF for one CR LF add 30 - 23 = 7, which is 3; the lone CR takes
    // away 10, which is 2.
    const std::string file = singleBlockWithSum(0);
    // Without its CR LF the line has 664 hex digits, two for each of the frame's 332 bytes. The
    // three-line seed cuts them into 20, 640 and 4.
    const std::string line = file.substr(0, file.size() - 2);
    write(dir / "seed-lower-case", lowerCase(file));
    write(dir / "seed-three-lines-lf",
          line.substr(0, 20) + "\n" + line.substr(20, 640) + "\n" + line.substr(660) + "\n");
    write(dir / "seed-lone-cr", line.substr(0, 300) + "\r" + line.substr(300));
    write(dir / "seed-trailing-blank", line + " \r\n");
    write(dir / "seed-blank-lines", std::string("\r\n\r\n"));
    // Keeps 662 digits and adds two letters, so the length is still 664 and the wrong characters
    // alone can be the reason to refuse it.
    write(dir / "seed-not-hex", line.substr(0, 662) + "GG\r\n");
}

void eightSeeds(const fs::path& dir) {
    auto amp = amplifier();
    std::vector<std::string> lines;
    for (std::uint8_t g = 1; g <= VirtualAmplifier::kGroupCount; ++g)
        lines.push_back(toHex(amp.storedGroupAnswer(g).bytes()));
    const std::string file = EightGroupFile::write(lines);
    write(dir / "seed-written", file);
    // The texts hold the ID they were made with, so they are fetched again after the change;
    // without the clear the new lines would follow the old ones.
    amp.setShownId(4);
    lines.clear();
    for (std::uint8_t g = 1; g <= VirtualAmplifier::kGroupCount; ++g)
        lines.push_back(toHex(amp.storedGroupAnswer(g).bytes()));
    write(dir / "seed-written-other-id", EightGroupFile::write(lines));
    write(dir / "seed-lower-case-no-final-break", lowerCase(file.substr(0, file.size() - 2)));
    std::string lf = file;
    // Searches from the start after each replacement and ends when no CR LF is left; the LF put in
    // cannot form a new pair.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.replace(at, 2, "\n");
    write(dir / "seed-lf", lf);
    write(dir / "seed-blank-21st-line", file + "\r\n");
    // A line is 664 digits and CR LF, 666 characters, so 19 * 666 = 12654 ends exactly behind the
    // nineteenth line.
    write(dir / "seed-19-lines", file.substr(0, 19 * 666));
    write(dir / "seed-single-group", singleBlockWithSum(0));
}

// Reads the amplifier as it stands at the call, so the ID and the attenuation have to be set
// before. Group g ends up at index g - 1.
AmplifierRecord recordOf(VirtualAmplifier& amp, const std::string& port) {
    AmplifierRecord record;
    record.port = port;
    record.shownId = amp.shownId();
    record.liveBlockText = toHex(amp.blockAnswer().bytes());
    for (std::uint8_t g = 1; g <= AmplifierRecord::kGroups; ++g)
        record.groupBlockTexts.push_back(toHex(amp.storedGroupAnswer(g).bytes()));
    for (const auto& name : AmplifierAccess::namesOf(amp.namesAnswer()))
        record.names.push_back(name);
    const auto settings = amp.settingsAnswer().Payload;
    // The record's array sets the number of bytes copied; the settings answer must hold at least
    // that many.
    std::copy_n(settings.begin(), record.settings.size(), record.settings.begin());
    record.status = AmplifierAccess::statusOf(amp.statusAnswer());
    return record;
}

// A backup as our writer writes it, framed as the backup reader's input
// (backup_framing.h); damage may change the files first.
using BackupDamage = void (*)(std::map<std::string, std::string>& files);

std::string backupInput(const BackupContents& contents, BackupDamage damage = nullptr) {
    // A fixed time instead of the current one, so that the same contents give the same seed on
    // every run.
    BackupWriteOptions options{"ampctl 0.1", std::chrono::system_clock::time_point{}};
    const auto composed = backupFiles(contents, options);
    if (!composed.ok) throw std::runtime_error(composed.error);
    std::map<std::string, std::string> files;
    fuzz::NamedFiles order;
    for (const auto& f : composed.files) {
        files[f.name] = f.text;
        // The map sorts by name, so order keeps the sequence of the writer. The texts stay empty
        // here because damage may still change them.
        if (f.name != kBackupManifest) order.emplace_back(f.name, "");
    }
    if (damage) damage(files);
    // Fetches the texts after the damage. A file that damage added under a new name is not in
    // order and does not get into the input.
    for (auto& [name, text] : order) text = files[name];
    return fuzz::frameBackup(files[std::string(kBackupManifest)], order);
}

// Replaces a file and makes the manifest agree, so that the checks behind
// the digest are reached.
void replaceListed(std::map<std::string, std::string>& files, const std::string& name,
                   const std::string& text) {
    files[name] = text;
    auto manifest = nlohmann::json::parse(files[std::string(kBackupManifest)]);
    // Size and digest are both renewed, for the entries with this name. If no entry has it, the
    // manifest keeps its contents and the new text stays unlisted.
    for (auto& f : manifest["files"])
        if (f["name"] == name) {
            f["size"] = text.size();
            f["sha256"] = Sha256::hexOf(text);
        }
    files[std::string(kBackupManifest)] = manifest.dump(2);
}

void backupSeeds(const fs::path& dir) {
    auto amp = amplifier();
    // The record is taken while the ID is still 3. Port and ID make up the file names that the
    // damage functions use, such as COM4-id3-live.txt, so a change of either has to be made there
    // as well.
    const AmplifierRecord com4 = recordOf(amp, "COM4");
    amp.setShownId(12);
    amp.setAttenuation(20);
    const AmplifierRecord rack = recordOf(amp, "tcp:rack2:4001");
    const BackupContents one{{com4}};
    const BackupContents two{{com4, rack}};

    write(dir / "seed-one-amplifier", backupInput(one));
    write(dir / "seed-two-amplifiers", backupInput(two));
    write(dir / "seed-digest-off", backupInput(one, [](auto& files) {
              auto& m = files[std::string(kBackupManifest)];
              // The text searched for is 11 characters long, so at is the first digit of the first
              // digest. A 0 becomes 1 and anything else 0, so the digit differs in every case.
              const auto at = m.find("\"sha256\": \"") + 11;
              m[at] = m[at] == '0' ? '1' : '0';
          }));
    write(dir / "seed-19-group-lines", backupInput(one, [](auto& files) {
              replaceListed(files, "COM4-id3-groups.txt",
                            files["COM4-id3-groups.txt"].substr(0, 19 * 666));
          }));
    write(dir / "seed-name-21-bytes", backupInput(one, [](auto& files) {
              auto info = nlohmann::json::parse(files["COM4-id3.json"]);
              // 42 hex digits are 21 bytes of AA.
              info["names"][0]["hex"] = std::string(42, 'A');
              replaceListed(files, "COM4-id3.json", info.dump(2));
          }));
    write(dir / "seed-path-out-of-folder", backupInput(one, [](auto& files) {
              auto manifest = nlohmann::json::parse(files[std::string(kBackupManifest)]);
              // Only the manifest gets the new path; the framed files keep the names they were
              // written with.
              manifest["files"][0]["name"] = "../COM4-id3-live.txt";
              files[std::string(kBackupManifest)] = manifest.dump(2);
          }));
    write(dir / "seed-lower-case-lf", backupInput(one, [](auto& files) {
              std::string text = lowerCase(files["COM4-id3-live.txt"]);
              // Of the final CR LF this removes the CR, one character, and leaves the LF.
              text.erase(text.size() - 2, 1);
              replaceListed(files, "COM4-id3-live.txt", text);
          }));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seed_corpus <corpus folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    // The folder name of each target and the function that fills it. A new target needs its line
    // here to get any seeds.
    const std::pair<const char*, void (*)(const fs::path&)> targets[] = {
        {"fuzz_link_dispatch", linkSeeds},       {"fuzz_telnet_dispatch", telnetSeeds},
        {"fuzz_single_group_file", singleSeeds}, {"fuzz_eight_group_file", eightSeeds},
        {"fuzz_backup_reader", backupSeeds},     {"fuzz_line_client", lineClientSeeds},
    };
    try {
        for (const auto& [name, make] : targets) {
            // Makes missing parent folders too and accepts existing ones, so a repeated run writes
            // over the earlier seeds.
            fs::create_directories(root / name);
            make(root / name);
        }
    } catch (const std::exception& e) {
        // The first failure ends the run: later targets are not made, and the seeds already
        // written stay.
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
