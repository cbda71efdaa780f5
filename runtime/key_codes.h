#pragma once

namespace ampdesk {

// The characters of the keys the fields' KeyPress handlers act on, as a key
// press types them.
inline constexpr char32_t kKeyBackspace = 8;
inline constexpr char32_t kKeyEnter = 13;
inline constexpr char32_t kKeyDelete = 127;  // what Ctrl+Backspace types

}  // namespace ampdesk
