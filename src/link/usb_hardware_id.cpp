// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb_hardware_id.h"

namespace zr518 {
namespace {

bool IsFieldSeparator(char c) { return c == '\\' || c == '&' || c == '+'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SameLetters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// The value of the field "TAG_hhhh" (tag "VID_" or "PID_"), the first one that starts a field;
// a field with the tag but not exactly four hex digits makes the whole id unreadable.
std::optional<std::uint16_t> Field(std::string_view id, std::string_view tag, bool& malformed) {
  constexpr std::size_t kDigits = 4;
  for (std::size_t start = 0; start < id.size(); ++start) {
    if (start > 0 && !IsFieldSeparator(id[start - 1])) continue;
    if (!SameLetters(id.substr(start, tag.size()), tag)) continue;
    const std::size_t digits = start + tag.size();
    const std::size_t end = digits + kDigits;
    unsigned value = 0;
    bool ok = end <= id.size() && (end == id.size() || IsFieldSeparator(id[end]));
    for (std::size_t i = digits; ok && i < end; ++i) {
      const int digit = HexDigit(id[i]);
      ok = digit >= 0;
      if (ok) value = value * 16 + static_cast<unsigned>(digit);
    }
    if (!ok) {
      malformed = true;
      return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<UsbIds> UsbIdsOfHardwareId(std::string_view hardwareId) {
  bool malformed = false;
  const auto vendor = Field(hardwareId, "VID_", malformed);
  const auto product = Field(hardwareId, "PID_", malformed);
  if (malformed || !vendor || !product) return std::nullopt;
  return UsbIds{*vendor, *product};
}

}  // namespace zr518
