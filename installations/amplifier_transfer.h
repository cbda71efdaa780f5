#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amplifier_access.h"
#include "backup_contents.h"

namespace ampdesk {

// Progress of a sequence: steps done, all steps, the step under way.
using TransferProgress = std::function<void(int done, int all, const std::string& step)>;

// How a sequence of reads or writes ended.
struct TransferReport {
    AccessFailure failure = AccessFailure::None;
    // Steps finished (a write counts once read back and found equal).
    std::vector<std::string> done;
    // The step under way when the sequence stopped; empty when it finished.
    std::string inProgress;
    // A read-back that differed: which step and the first byte that differs
    // (payload offset).
    struct Mismatch {
        std::string step;
        std::size_t firstByte = 0;
    };
    std::optional<Mismatch> mismatch;

    bool ok() const { return failure == AccessFailure::None && !mismatch && inProgress.empty(); }
};

// Reads everything a backup keeps of an amplifier: status, settings, names,
// the block in use and the 20 stored groups.
std::optional<AmplifierRecord> readAmplifier(AmplifierAccess& amp, const std::string& port,
                                             TransferReport& report,
                                             const TransferProgress& progress = {});

// A group-file line checked whole as the answer frame it holds: the sync
// bytes, kind 52 (an amplifier's answer), the command (0x28 for the block in
// use, 0x29 for a stored group), payload length 320, the end byte and the
// check byte. The ID and the group byte are not looked at: a file may go to
// any amplifier, and line i of an eight-group file always goes to group i.
// What is wrong, in words; nullopt when the frame is whole. (The window's
// loaders look only at the 664 hex digits: see group_file.h.)
std::optional<std::string> blockFrameProblem(std::string_view blockText, std::uint8_t command);

// A frame of a record that is not whole: which one and what is wrong.
struct DamagedFrame {
    int group = 0;  // the stored group 1..20; 0 for the block in use
    std::string problem;
};

// The first damaged frame among a record's stored groups (groups) and its
// block in use (live), in the order restoreAmplifier writes them. Every frame
// is checked before any is sent: a restore begins only when this finds none.
std::optional<DamagedFrame> firstDamagedFrame(const AmplifierRecord& record, bool live,
                                              bool groups);

// Writes a record's stored groups with their names (groups; a record without
// names, as from an eight-group file, leaves the names alone) and its block
// in use (live, last), each read back and compared byte for byte. Stops at
// the first failure or difference.
TransferReport restoreAmplifier(AmplifierAccess& amp, const AmplifierRecord& record, bool live,
                                bool groups, const TransferProgress& progress = {});

// Writes a block in use and reads it back.
TransferReport writeLiveVerified(AmplifierAccess& amp, const ParameterBlock& block);

// The verified copy of a block in use to an amplifier: its status first, and
// only when it answers alone on its ID (step "status") the block is written
// and read back. An ID nobody answers costs one read, not the wait for a
// block being stored; an ID two amplifiers answer gets no write at all.
TransferReport copyLiveVerified(AmplifierAccess& amp, const ParameterBlock& block);

// Recalls stored preset group and checks that the block now in use is that
// group.
TransferReport recallVerified(AmplifierAccess& amp, int group);

// Where a block read back after section writes (set) does not hold what they
// sent: each section is held against the last write to it, so a section
// written twice must hold the second. Writes outside the block are skipped.
std::optional<TransferReport::Mismatch> sectionWritesMismatch(const std::vector<DeviceFrame>& sent,
                                                              const DeviceFrame& readBack);

// The names of steps, as reports give them.
std::string liveStepName();
std::string groupStepName(int group);

}  // namespace ampdesk
