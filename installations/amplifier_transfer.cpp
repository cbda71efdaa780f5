/*
 * Moves an amplifier's state into an AmplifierRecord and back, and checks writes by reading them
 * back. readAmplifier() fills the record with block frames as hex text; restoreAmplifier() takes
 * the payloads out of those texts and writes them, stored groups first and the block in use last.
 * A TransferReport gathers the course of it: inProgress names the current step, done the finished
 * ones, failure tells of an exchange that failed and mismatch of bytes that differ. The frame
 * checks work on recorded text alone and need no amplifier.
 */
#include "amplifier_transfer.h"

#include <algorithm>

#include "block_codec.h"
#include "hex_text.h"

namespace ampdesk {

namespace {

// When one range is the beginning of the other, the result is the shorter length, the first offset
// that only one of them has.
std::size_t firstDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return n;
}

// Compares what was read back with what was written; false (and the
// report says where) when they differ.
bool sameAsWritten(TransferReport& report, const std::string& step,
                   std::span<const std::uint8_t> written, std::span<const std::uint8_t> read) {
    // The sizes are compared first because this form of std::equal reads as many bytes from the
    // second range as the first one has.
    if (written.size() == read.size() && std::equal(written.begin(), written.end(), read.begin()))
        return true;
    // failure stays untouched here: the exchange itself worked, and only the bytes differ.
    report.mismatch = TransferReport::Mismatch{step, firstDifference(written, read)};
    report.inProgress = step;
    return false;
}

std::string byteText(std::uint8_t byte) {
    return toHex(std::vector<std::uint8_t>{byte});
}

// A command as the problem of a frame names it.
std::string commandText(std::uint8_t command) {
    if (command == DeviceFrame::kCmdBlock) return "28 (the block in use)";
    if (command == DeviceFrame::kCmdStoredGroup) return "29 (a stored group)";
    return byteText(command);
}

}  // namespace

// Returns nullopt for a sound frame, otherwise the first problem found. The size comes first, as
// the later checks index the frame at fixed places; the check byte comes last, so a wrong field is
// named as such. A block in use given where a stored group belongs yields "command 28 (the block
// in use), not 29 (a stored group)".
std::optional<std::string> blockFrameProblem(std::string_view blockText, std::uint8_t command) {
    constexpr std::size_t kFrameSize = DeviceFrame::frameSize(DeviceFrame::kBlockPayload);
    const auto bytes = fromHex(blockText);
    if (!bytes || bytes->size() != kFrameSize)
        return "not a block frame (" + std::to_string(2 * kFrameSize) + " hex digits)";
    const std::span<const std::uint8_t> frame(*bytes);
    if (frame[0] != DeviceFrame::kSync || frame[1] != DeviceFrame::kSync ||
        frame[2] != DeviceFrame::kSync)
        return "it begins " + toHex({frame[0], frame[1], frame[2]}) + ", not A5A5A5";
    if (frame[DeviceFrame::kKindAt] != DeviceFrame::kData)
        return "kind " + byteText(frame[DeviceFrame::kKindAt]) + ", not 52 (an amplifier's answer)";
    if (frame[DeviceFrame::kCommandAt] != command)
        return "command " + commandText(frame[DeviceFrame::kCommandAt]) + ", not " +
               commandText(command);
    if (const auto length = DeviceFrame::payloadLength(frame); length != DeviceFrame::kBlockPayload)
        return "length " + std::to_string(length) + ", not " +
               std::to_string(DeviceFrame::kBlockPayload);
    if (frame.back() != DeviceFrame::kEnd) return "end byte " + byteText(frame.back()) + ", not AA";
    // The check byte is the first byte of the trailer and is computed over everything before the
    // trailer.
    const auto check = frame[kFrameSize - DeviceFrame::kTrailerSize];
    const auto computed =
        DeviceFrame::checkByte(frame.first(kFrameSize - DeviceFrame::kTrailerSize));
    if (check != computed)
        return "check byte " + byteText(check) + ", but the frame's bytes give " +
               byteText(computed) + " (changed without its check byte, or damaged)";
    return std::nullopt;
}

// Goes through the frames in the order restoreAmplifier() writes them, and only those that the
// same two flags select. The number in the result is the group, counted from 1, or 0 for the block
// in use. restoreAmplifier() does not call this, so a caller who wants a damaged record refused
// before the first write has to do it.
std::optional<DamagedFrame> firstDamagedFrame(const AmplifierRecord& record, bool live,
                                              bool groups) {
    if (groups) {
        for (std::size_t g = 0; g < record.groupBlockTexts.size(); ++g)
            if (auto problem =
                    blockFrameProblem(record.groupBlockTexts[g], DeviceFrame::kCmdStoredGroup))
                return DamagedFrame{static_cast<int>(g) + 1, std::move(*problem)};
    }
    if (live)
        if (auto problem = blockFrameProblem(record.liveBlockText, DeviceFrame::kCmdBlock))
            return DamagedFrame{0, std::move(*problem)};
    return std::nullopt;
}

std::string liveStepName() {
    return "block in use";
}
std::string groupStepName(int group) {
    return "stored group " + std::to_string(group);
}

// All or nothing: the first read that fails ends it with nullopt, and what was read so far is
// dropped. The report still lists the finished steps and names the failed one in inProgress.
std::optional<AmplifierRecord> readAmplifier(AmplifierAccess& amp, const std::string& port,
                                             TransferReport& report,
                                             const TransferProgress& progress) {
    AmplifierRecord record;
    record.port = port;
    record.shownId = amp.shownId();
    // Status, settings, names and the block in use, then the groups: with 20 groups that makes 24
    // steps.
    const int all = 4 + AmplifierAccess::kGroups;
    int done = 0;
    // Progress is told before the read, with the count of finished steps, so the first call gives
    // 0 of 24. On failure inProgress is left set, which is how the report names the step.
    auto step = [&](const std::string& name, auto&& read) -> std::optional<DeviceFrame> {
        report.inProgress = name;
        if (progress) progress(done, all, name);
        auto frame = read();
        if (!frame) {
            report.failure = amp.failure();
            return std::nullopt;
        }
        report.done.push_back(name);
        report.inProgress.clear();
        ++done;
        return frame;
    };
    const auto status = step("status", [&] { return amp.status(); });
    if (!status) return std::nullopt;
    record.status = AmplifierAccess::statusOf(*status);
    const auto settings = step("settings", [&] { return amp.settings(); });
    if (!settings) return std::nullopt;
    // AmplifierAccess::settings() has already refused an answer of the wrong length.
    std::copy_n(settings->Payload.begin(), record.settings.size(), record.settings.begin());
    const auto names = step("names", [&] { return amp.names(); });
    if (!names) return std::nullopt;
    record.names = AmplifierAccess::namesOf(*names);
    const auto live = step(liveStepName(), [&] { return amp.liveBlock(); });
    if (!live) return std::nullopt;
    // The whole frame is kept, not just the payload, so blockFrameProblem() can later check its
    // header and check byte.
    record.liveBlockText = toHex(live->bytes());
    for (int g = 1; g <= AmplifierAccess::kGroups; ++g) {
        const auto group = step(groupStepName(g), [&] { return amp.storedGroup(g); });
        if (!group) return std::nullopt;
        record.groupBlockTexts.push_back(toHex(group->bytes()));
    }
    // The empty name marks the end, with done equal to all.
    if (progress) progress(done, all, {});
    return record;
}

// A failed write is not tried again, and neither is a mismatch. Only the reading back is repeated,
// for up to kStoreWaitMs (8 seconds), and the step enters done only once the bytes agree.
TransferReport writeLiveVerified(AmplifierAccess& amp, const ParameterBlock& block) {
    TransferReport report;
    const auto step = liveStepName();
    report.inProgress = step;
    if (!amp.writeLiveBlock(block)) {
        report.failure = amp.failure();
        return report;
    }
    // The amplifier stores the block meanwhile and may not answer at once.
    const auto back = amp.liveBlockWithin(AmplifierAccess::kStoreWaitMs);
    if (!back) {
        report.failure = amp.failure();
        return report;
    }
    if (!sameAsWritten(report, step, block, back->Payload)) return report;
    report.inProgress.clear();
    report.done.push_back(step);
    return report;
}

// Asks for the status before writing, so that a missing amplifier, or two answering to one ID, is
// found while nothing has been changed yet.
TransferReport copyLiveVerified(AmplifierAccess& amp, const ParameterBlock& block) {
    if (!amp.status()) {
        TransferReport absent;
        absent.inProgress = "status";
        absent.failure = amp.failure();
        return absent;
    }
    return writeLiveVerified(amp, block);
}

// Stops at the first failure or difference and undoes nothing, so the groups listed in done keep
// their new contents. With groups set, the record must hold a block for each of the kGroups
// groups, and as many names unless it has none: at() throws std::out_of_range for a missing one,
// possibly after earlier groups were written.
TransferReport restoreAmplifier(AmplifierAccess& amp, const AmplifierRecord& record, bool live,
                                bool groups, const TransferProgress& progress) {
    TransferReport report;
    // The check of the names is not counted: groups and block in use together make 21 steps with
    // 20 groups.
    const int all = (groups ? AmplifierAccess::kGroups : 0) + (live ? 1 : 0);
    int done = 0;
    auto fail = [&] {
        report.failure = amp.failure();
        return report;
    };
    if (groups) {
        for (int g = 1; g <= AmplifierAccess::kGroups; ++g) {
            const auto step = groupStepName(g);
            report.inProgress = step;
            if (progress) progress(done, all, step);
            const auto& text = record.groupBlockTexts.at(static_cast<std::size_t>(g - 1));
            const auto block = BlockCodec::PayloadOf(text);
            if (!block) return fail();
            // The name first: naming a group stores the block in use there,
            // which the group's own block then replaces.
            const bool named = !record.names.empty();
            if (named && !amp.writeName(g, record.names.at(static_cast<std::size_t>(g - 1))))
                return fail();
            if (!amp.writeStoredGroup(g, *block)) return fail();
            // Read back before the next group is begun, so a difference stops the restore at the
            // group it belongs to.
            const auto back = amp.storedGroup(g);
            if (!back) return fail();
            if (!sameAsWritten(report, step, *block, back->Payload)) return report;
            report.done.push_back(step);
            ++done;
        }
    }
    // Names are compared after all the groups, in one answer. The record's names are joined in
    // group order to match the payload, so the offset of a mismatch counts from the first name's
    // first byte.
    if (groups && !record.names.empty()) {
        const std::string step = "names";
        report.inProgress = step;
        const auto names = amp.names();
        if (!names) return fail();
        std::vector<std::uint8_t> wanted;
        for (const auto& n : record.names) wanted.insert(wanted.end(), n.begin(), n.end());
        if (!sameAsWritten(report, step, wanted, names->Payload)) return report;
        report.done.push_back(step);
    }
    if (live) {
        const auto step = liveStepName();
        report.inProgress = step;
        if (progress) progress(done, all, step);
        const auto block = BlockCodec::PayloadOf(record.liveBlockText);
        if (!block) return fail();
        // This call starts a report of its own. On failure the steps finished before are put in
        // front of its list, or the groups already restored would be missing from the result.
        auto written = writeLiveVerified(amp, *block);
        if (!written.ok()) {
            written.done.insert(written.done.begin(), report.done.begin(), report.done.end());
            return written;
        }
        report.done.push_back(step);
        ++done;
    }
    report.inProgress.clear();
    if (progress) progress(done, all, {});
    return report;
}

// Compares the stored group with the block in use, both read after the recall. The recall's own
// answer only has to arrive; its contents are not compared. In a mismatch the stored group stands
// for what was written.
TransferReport recallVerified(AmplifierAccess& amp, int group) {
    TransferReport report;
    const auto step = "recall of group " + std::to_string(group);
    report.inProgress = step;
    const auto recalled = amp.recall(group);
    if (!recalled) {
        report.failure = amp.failure();
        return report;
    }
    const auto stored = amp.storedGroup(group);
    if (!stored) {
        report.failure = amp.failure();
        return report;
    }
    const auto live = amp.liveBlock();
    if (!live) {
        report.failure = amp.failure();
        return report;
    }
    if (!sameAsWritten(report, step, stored->Payload, live->Payload)) return report;
    report.inProgress.clear();
    report.done.push_back(step);
    return report;
}

// Walks from the last frame to the first, so of several writes to one section only the latest is
// compared: if section 3 was sent twice, the earlier frame is skipped. Frames that belong to no
// section are passed over. With several differences, the one reported is in the section written
// last, not the one at the lowest offset.
std::optional<TransferReport::Mismatch> sectionWritesMismatch(const std::vector<DeviceFrame>& sent,
                                                              const DeviceFrame& readBack) {
    std::vector<int> held;
    for (auto f = sent.rbegin(); f != sent.rend(); ++f) {
        const int index = BlockCodec::sectionIndex(f->Command, f->Section);
        if (index < 0 || std::find(held.begin(), held.end(), index) != held.end()) continue;
        held.push_back(index);
        // Sections lie one after another in the block, so section 2 begins two section lengths in.
        // An answer too short to hold a sent byte counts as a mismatch at that byte.
        const auto at = static_cast<std::size_t>(index) * std::tuple_size_v<SectionBytes>;
        for (std::size_t k = 0; k < f->Payload.size(); ++k)
            if (at + k >= readBack.Payload.size() || readBack.Payload[at + k] != f->Payload[k])
                return TransferReport::Mismatch{"section " + std::to_string(index), at + k};
    }
    return std::nullopt;
}

}  // namespace ampdesk
