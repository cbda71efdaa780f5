#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ampdesk {

// SHA-256 of a backup's files, for its manifest. Written here because the
// Windows build has no library at hand that offers it.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void add(std::string_view bytes);
    // The digest of everything added; the object is spent afterwards.
    Digest finish();

    static Digest of(std::string_view bytes);
    // 64 lower-case hex digits, as the manifest writes them.
    static std::string hexOf(std::string_view bytes);

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes added
};

}  // namespace ampdesk
