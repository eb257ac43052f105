// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/display_text.h"

#include <cstdio>

namespace zr518 {

namespace {

bool Kept(std::uint8_t b, Escape escape) {
  if (b < 0x20 || b == 0x7F) return false;
  if (escape == Escape::Controls) return true;
  return b < 0x7F && b != '"' && b != '\\';
}

}  // namespace

std::string DisplayText(std::span<const std::uint8_t> bytes, Escape escape, std::size_t maxBytes) {
  std::string out;
  const bool cut = bytes.size() > maxBytes;
  if (cut) {
    std::size_t keep = maxBytes;
    // A cut UTF-8 letter would end the text in a broken character.
    if (escape == Escape::Controls)
      while (keep > 0 && (bytes[keep] & 0xC0) == 0x80) --keep;
    bytes = bytes.first(keep);
  }
  for (const std::uint8_t b : bytes) {
    if (Kept(b, escape)) {
      out.push_back(static_cast<char>(b));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  if (cut) out += "...";
  return out;
}

std::string DisplayText(std::string_view text, Escape escape, std::size_t maxBytes) {
  return DisplayText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     escape, maxBytes);
}

}  // namespace zr518
