// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/display_text.h"

#include <cstdio>

#include "model/utf8.h"

namespace zr518 {

namespace {

bool IsControl(std::uint8_t b) { return b < 0x20 || b == 0x7F; }

void AppendEscaped(std::string& out, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  }
}

// Whether the character at the start of bytes (length bytes long) is kept as it is: a character of
// a name stays readable, a control character of either set (C0 and DEL, and C1: U+0080..U+009F,
// which terminals act on) and any byte that is not part of a well-formed character are escaped, so
// a terminal sees nothing it could take for a command.
bool Kept(std::span<const std::uint8_t> bytes, Escape escape, std::size_t& length) {
  const std::uint8_t b = bytes[0];
  length = 1;
  if (b < 0x80) {
    if (IsControl(b)) return false;
    return escape == Escape::Controls || (b != '"' && b != '\\');
  }
  if (escape == Escape::AllButAscii) return false;
  const std::size_t character = Utf8Length(bytes);
  if (character == 0) return false;
  length = character;
  const bool c1 = b == 0xC2 && bytes[1] <= 0x9F;
  return !c1;
}

}  // namespace

std::string DisplayText(std::span<const std::uint8_t> bytes, Escape escape, std::size_t maxBytes) {
  std::string out;
  const bool cut = bytes.size() > maxBytes;
  if (cut) {
    std::size_t keep = maxBytes;
    // A cut UTF-8 letter would end the text in a broken character.
    if (escape == Escape::Controls)
      while (keep > 0 && IsUtf8Continuation(bytes[keep])) --keep;
    bytes = bytes.first(keep);
  }
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = 1;
    const std::span<const std::uint8_t> rest = bytes.subspan(at);
    if (Kept(rest, escape, length)) {
      out.append(reinterpret_cast<const char*>(rest.data()), length);
    } else {
      AppendEscaped(out, rest.first(length));
    }
    at += length;
  }
  if (cut) out += "...";
  return out;
}

std::string DisplayText(std::string_view text, Escape escape, std::size_t maxBytes) {
  return DisplayText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     escape, maxBytes);
}

}  // namespace zr518
