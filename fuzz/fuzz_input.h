#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ampdesk::fuzz {

// Takes a fuzz input apart from the front: control bytes first, the rest as
// data. Reading past the end gives zeros, so every input is usable.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_rest(data, size) {}

    std::uint8_t byte() {
        if (m_rest.empty()) return 0;
        const std::uint8_t b = m_rest.front();
        m_rest = m_rest.subspan(1);
        return b;
    }
    // Up to n bytes.
    std::span<const std::uint8_t> take(std::size_t n) {
        const auto part = m_rest.first(std::min(n, m_rest.size()));
        m_rest = m_rest.subspan(part.size());
        return part;
    }
    std::span<const std::uint8_t> rest() const { return m_rest; }

private:
    std::span<const std::uint8_t> m_rest;
};

}  // namespace ampdesk::fuzz
