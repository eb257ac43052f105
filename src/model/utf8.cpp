// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/utf8.h"

namespace zr518 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A continuation byte carrying bits shift.. of c.
char Continuation(char32_t c, int shift) { return static_cast<char>(0x80 | ((c >> shift) & 0x3F)); }

}  // namespace

// Surrogates and values above 0x10FFFF come out as U+FFFD, so the result is always well-formed.
// For example, 0x20AC takes the three-byte branch and gives E2 82 AC.
std::string Utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += Continuation(c, 0);
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += Continuation(c, 6);
      out += Continuation(c, 0);
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += Continuation(c, 12);
      out += Continuation(c, 6);
      out += Continuation(c, 0);
    }
  }
  return out;
}

// Gives the length of the sequence at the start of bytes, or 0 when they are empty, cut short or
// malformed. Bytes after that sequence are not looked at.
std::size_t Utf8Length(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  const std::uint8_t lead = bytes[0];
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;  // the range of the second byte
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // Leads C0 and C1 are refused because they could only spell values below 0x80 in two bytes.
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // These narrower ranges shut out overlong forms (after E0 and F0), surrogates (after ED) and
    // values above 0x10FFFF (after F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so bytes[1] is read only when it exists.
  if (bytes.size() < length || bytes[1] < low || bytes[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsUtf8Continuation(bytes[i])) return 0;
  }
  return length;
}

}  // namespace zr518
