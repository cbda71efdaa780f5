#pragma once

#include <functional>
#include <optional>
#include <string>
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

// Writes a record's stored groups with their names (groups; a record without
// names, as from an eight-group file, leaves the names alone) and its block
// in use (live, last), each read back and compared byte for byte. Stops at
// the first failure or difference.
TransferReport restoreAmplifier(AmplifierAccess& amp, const AmplifierRecord& record, bool live,
                                bool groups, const TransferProgress& progress = {});

// Writes a block in use and reads it back (the verified copy).
TransferReport writeLiveVerified(AmplifierAccess& amp, const ParameterBlock& block);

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
