#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "virtual_clock.h"

namespace ampdesk::test {

// What the views were told, one line of text per call, stamped with the
// virtual time, so that tests can assert order and timing. Fakes whose calls
// a test looks at together write into one log.
class CallLog {
public:
    explicit CallLog(const VirtualClock& clock) : m_clock(clock) {}

    struct Call {
        std::int64_t at;
        std::string what;
    };
    std::vector<Call> calls;
    // Runs inside each call (to act as an editor refreshed by it).
    std::function<void(const std::string&)> onCall;

    void add(std::string what) {
        calls.push_back({m_clock.now(), what});
        if (onCall) onCall(what);
    }
    void clear() { calls.clear(); }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.what);
        return out;
    }
    // Calls whose text starts with prefix.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.what);
        return out;
    }
    bool has(const std::string& prefix) const { return !named(prefix).empty(); }
    // A call with exactly this text.
    bool logged(const std::string& what) const {
        for (const auto& c : calls)
            if (c.what == what) return true;
        return false;
    }

private:
    const VirtualClock& m_clock;
};

}  // namespace ampdesk::test
