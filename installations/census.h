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

// Which IDs answer on one line: each is asked for its status once, one
// request at a time, the next at once after an answer or the answer time.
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
    int asked = 0;                     // IDs asked before the census ended
    bool linkLost = false;
    bool lineBusy = false;  // the line never went quiet for an answer
    bool stopped = false;
};

struct CensusOptions {
    // After an answer, the line is listened to this long for a second one.
    int settleMs = 15;
    const volatile std::sig_atomic_t* stop = nullptr;
    // Called after each ID with (asked so far, all).
    std::function<void(int, int)> progress;
};

CensusResult runCensus(LineClient& line, std::vector<int> shownIds,
                       const CensusOptions& options = {});

// "1-32,40" → 1..32, 40: IDs as the window shows them (1..255), ascending,
// each once. nullopt, with why, for anything else.
std::optional<std::vector<int>> parseIdList(std::string_view text, std::string* why = nullptr);

}  // namespace ampdesk
