#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_client.h"
#include "status_answer.h"

namespace ampdesk {

// Which IDs answer on one line: each is asked for its status, one request
// at a time, the next at once after an answer or the answer time. An ID that
// gave no answer may be asked again once all have been asked (see
// CensusOptions::retries).
struct CensusEntry {
    enum class Verdict {
        Answered,           // one clean answer
        PossibleDuplicate,  // a garbled or doubled answer: two amplifiers may share the ID
    };
    int shownId = 0;
    Verdict verdict = Verdict::Answered;
    StatusAnswer status;  // when Answered
    // The answer came only while a later ID was asked (a slow line).
    bool late = false;
};

struct CensusResult {
    std::vector<CensusEntry> entries;  // by ID
    int asked = 0;                     // IDs asked before the census ended (each once)
    bool linkLost = false;
    bool lineBusy = false;  // the line never went quiet for an answer
    bool stopped = false;
};

struct CensusOptions {
    // After an answer, the line is listened to this long for a second one.
    int settleMs = 15;
    // The IDs that gave no answer are asked again, all in turn, this many
    // times: an amplifier busy for a while (storing a block takes seconds)
    // is asked again after the others, not at once.
    int retries = 0;
    const volatile std::sig_atomic_t* stop = nullptr;
    // Called after each ID of the first round with (asked so far, all).
    std::function<void(int, int)> progress;
};

CensusResult runCensus(LineClient& line, std::vector<int> shownIds,
                       const CensusOptions& options = {});

// The census behind a backup of a whole line: every ID 1..255, one that gave
// no answer asked as often as a read asks (AmplifierAccess), and which of
// the IDs a previous backup of the line holds it did not find.
struct BackupCensus {
    CensusResult census;
    std::vector<int> missing;  // ascending
};

BackupCensus runBackupCensus(LineClient& line, const std::vector<int>& previousIds,
                             const volatile std::sig_atomic_t* stop = nullptr);

// "1-32,40" → 1..32, 40: IDs as the window shows them (1..255), ascending,
// each once. nullopt, with why, for anything else.
std::optional<std::vector<int>> parseIdList(std::string_view text, std::string* why = nullptr);

}  // namespace ampdesk
