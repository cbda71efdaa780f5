#pragma once

namespace ampdesk {

// Marks a click handler as running while it pauses, so that a second click
// meanwhile does not start the same sequence again.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

}  // namespace ampdesk
