/*
 * Builds byte sequences for tests: a parameter block, the amplifier's answers, and readers for
 * single header bytes of a frame. The answer helpers go through answer(), which fills a
 * DeviceFrame and lets it produce the bytes, so framing stays in one place. Kind 0x52 is used here
 * for answers that carry data, 0x51 for bare acknowledgements.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device_frame.h"
#include "hex_text.h"

namespace ampdesk::test {

using Bytes = std::vector<std::uint8_t>;

// Spaces are dropped before parsing; the rest must be valid hex, since the result is dereferenced
// unchecked.
inline Bytes hex(const char* text) {
    std::string compact;
    for (const char* p = text; *p; ++p)
        if (*p != ' ') compact.push_back(*p);
    return *fromHex(compact);
}

// Bytes is a std::vector, so argument-dependent lookup does not find this operator from outside
// the namespace.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The factory block: every output on at 0 dB, filters off, EQ flat, master at
// full volume, sections 35..39 zero.
inline Bytes workedExampleBlock() {
    Bytes block;
    auto add = [&](const char* section) {
        auto b = hex(section);
        block.insert(block.end(), b.begin(), b.end());
    };
    // An output takes 3 + 6 = 9 sections of 8 bytes, so output 1, band 2 is section 9 + 3 + 2 =
    // 14, at byte 112. Three outputs fill sections 0..26, the master 27..34; with the last five
    // the block has 320 bytes.
    for (int out = 0; out < 3; ++out) {
        add("C8 01 00 00 00 00 00 00");
        add("00 00 00 00 F3 00 00 00");
        add("13 00 00 00 00 00 00 00");
        for (int band = 0; band < 6; ++band) add("00 00 78 00 78 00 04 00");
    }
    add("00 00 2D 01 00 00 00 00");
    add("00 00 00 00 F3 00 00 00");
    for (int band = 0; band < 6; ++band) add("00 00 78 00 78 00 04 00");
    for (int s = 35; s < 40; ++s) add("00 00 00 00 00 00 00 00");
    return block;
}

// Answers of the amplifier.
inline Bytes answer(std::uint8_t kind, std::uint8_t group, std::uint8_t command, Bytes payload = {},
                    std::uint8_t id = 0) {
    DeviceFrame f;
    f.DeviceId = id;
    f.Kind = kind;
    f.Group = group;
    f.Command = command;
    f.Payload = std::move(payload);
    return f.bytes();
}
inline Bytes blockAnswer(const Bytes& block) {
    return answer(0x52, 0, 0x28, block);
}
inline Bytes storedGroupAnswer(int group, const Bytes& block) {
    return answer(0x52, static_cast<std::uint8_t>(group), 0x29, block);
}
// Status: payload bytes 2..3 the reading (big-endian), byte 4 the attenuation.
// The answering amplifier's wire ID is in the header.
inline Bytes statusAnswer(int reading = 0x0800, int attenuation = 0, std::uint8_t wireId = 0) {
    // A reading of 0x0812 goes out as 08 12.
    return answer(
        0x52, 0, 0x2B,
        {0, 0, static_cast<std::uint8_t>(reading >> 8), static_cast<std::uint8_t>(reading & 0xFF),
         static_cast<std::uint8_t>(attenuation), 0, 0, 0},
        wireId);
}
inline Bytes settingsAnswer(Bytes payload = {3, 0x11, 0x22, 0, 0, 7, 0, 0}) {
    return answer(0x52, 0, 0x21, std::move(payload));
}
inline Bytes idChangeAck() {
    return answer(0x51, 0, 0x21);
}
inline Bytes saveAck() {
    return answer(0x51, 0, 0x00);
}
inline Bytes namesAnswer(const std::vector<std::string>& names) {
    // Twenty slots of 20 bytes, padded with zeros: names[2][3] lands at byte 43. Longer names are
    // cut at 20 bytes, leaving no terminating zero, and names past the twentieth are dropped.
    Bytes payload(400, 0);
    for (std::size_t i = 0; i < names.size() && i < 20; ++i)
        for (std::size_t c = 0; c < names[i].size() && c < 20; ++c)
            payload[20 * i + c] = static_cast<std::uint8_t>(names[i][c]);
    return answer(0x52, 0, 0x26, payload);
}

// Frame fields of a written frame.
inline int addressOf(const Bytes& frame) {
    // -1 marks a frame too short for the field; no byte value can equal it.
    return frame.size() > 3 ? frame[3] : -1;
}
inline int commandOf(const Bytes& frame) {
    return frame.size() > 6 ? frame[6] : -1;
}
inline int kindOf(const Bytes& frame) {
    return frame.size() > 4 ? frame[4] : -1;
}

}  // namespace ampdesk::test
