// SPDX-License-Identifier: GPL-3.0-or-later
// How outside bytes (a radio's answer, a data file's text, a field of a CSV file, a file name)
// appear inside a message: never able to break its line or hide what they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zr518 {

enum class Escape {
  // Printable ASCII stays; every other byte, and the quote and backslash around which messages
  // quote such text, becomes \xNN. For bytes that are not meant as text in any encoding.
  AllButAscii,
  // Only what a terminal could act on becomes \xNN: control characters of both sets (0x00..0x1F,
  // 0x7F, and U+0080..U+009F written in UTF-8) and every byte that is not part of a well-formed
  // UTF-8 character (a lone 0x9B is a command to a terminal that reads 8-bit codes). UTF-8
  // letters of a file name stay readable, and text escaped the other way before is not escaped
  // twice.
  Controls,
};

inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// The text escaped; a text longer than maxBytes is cut there and ends in "...".
std::string DisplayText(std::string_view text, Escape escape = Escape::AllButAscii,
                        std::size_t maxBytes = kNoLimit);
std::string DisplayText(std::span<const std::uint8_t> bytes, Escape escape = Escape::AllButAscii,
                        std::size_t maxBytes = kNoLimit);

}  // namespace zr518
