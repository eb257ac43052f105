// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/embedded_message.h"

namespace zr518 {

// Converts the message between its fixed field of bytes and a string with one char per code.
// Writing covers the whole field, so a short message leaves nothing of a longer one behind, and
// reading skips that 0xFF filling. Pasted Unicode text is turned into the same codes by a separate
// filter.
std::string ReadEmbeddedMessage(const RadioImage& image) {
  std::string codes;
  for (std::size_t i = 0; i < kEmbeddedMessageLength; ++i) {
    const std::uint8_t b = Settings(image).embeddedMessageByte(static_cast<int>(i));
    if (b != 0xFF) codes.push_back(static_cast<char>(b));
  }
  return codes;
}

void WriteEmbeddedMessage(RadioImage& image, std::string_view codes) {
  for (std::size_t i = 0; i < kEmbeddedMessageLength; ++i) {
    Settings(image).setEmbeddedMessageByte(
        static_cast<int>(i), i < codes.size() ? static_cast<std::uint8_t>(codes[i]) : 0xFF);
  }
}

bool HasEmbeddedMessageCode(char32_t c) { return c <= 0xFF; }

std::string FitEmbeddedMessage(std::u32string_view text, std::size_t room) {
  std::string codes;
  for (const char32_t c : text) {
    // Room counts the codes kept, not the characters read: with room 2, "a", tab, "b" still gives
    // "ab".
    if (codes.size() >= room) break;
    // Line breaks and tabs of a pasted text, and the other control codes, are no message text.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (HasEmbeddedMessageCode(c) && !control) codes.push_back(static_cast<char>(c));
  }
  return codes;
}

}  // namespace zr518
