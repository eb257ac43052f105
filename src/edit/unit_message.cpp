// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/unit_message.h"

#include <optional>

#include "edit/embedded_message.h"
#include "edit/vfo_write_check.h"
#include "model/text_ids.h"
#include "model/utf8.h"

namespace zr518 {
namespace {

// The width of a field "{n}" (0) or "{n:0W}" (W), or nothing when field is neither.
std::optional<int> FieldWidth(std::u32string_view field) {
  if (field == U"n") return 0;
  // Four characters are the minimum, so "n:0" without a width is refused.
  if (field.size() < 4 || field.substr(0, 3) != U"n:0") return std::nullopt;
  int width = 0;
  for (const char32_t c : field.substr(3)) {
    // Testing width before the multiplication keeps it small: it can reach 16 * 10 + 9 = 169 at
    // most, so a long run of digits cannot overflow the int.
    if (c < U'0' || c > U'9' || width > 16) return std::nullopt;
    width = width * 10 + static_cast<int>(c - U'0');
  }
  if (width < 1 || width > static_cast<int>(kEmbeddedMessageLength)) return std::nullopt;
  return width;
}

std::u32string Number(int unit, int width) {
  std::u32string digits;
  for (const char c : std::to_string(unit)) digits += static_cast<char32_t>(c);
  // Width is a minimum: 7 with width 3 becomes "007", while 123 with width 2 stays "123". Width 0
  // adds no zeros.
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), U'0');
  }
  return digits;
}

// The template filled in, or nothing when it is no template.
std::optional<std::u32string> Expand(std::u32string_view pattern, int unit) {
  std::u32string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char32_t c = pattern[i];
    // Doubled braces are tested before a field is looked for, so "{{n}}" yields the plain text
    // "{n}" and not a number.
    if ((c == U'{' || c == U'}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == U'}') return std::nullopt;
    if (c != U'{') {
      out += c;
      continue;
    }
    const std::size_t close = pattern.find(U'}', i);
    if (close == std::u32string_view::npos) return std::nullopt;
    // For "UNIT {n:02}" the field is "n:02", width 2, and unit 7 gives "UNIT 07".
    const auto width = FieldWidth(pattern.substr(i + 1, close - i - 1));
    if (!width) return std::nullopt;
    out += Number(unit, *width);
    // Leaves i on the closing brace; the loop's own increment then steps past it.
    i = close;
  }
  return out;
}

bool Storable(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return HasEmbeddedMessageCode(c) && !control && c != 0xFF;
}

}  // namespace

Result<std::string> UnitMessageCodes(std::u32string_view pattern, int unit) {
  const std::optional<std::u32string> message = Expand(pattern, unit);
  if (!message) return Error{TextId::FleetMessageBadTemplate, Utf8(pattern)};
  // Characters are checked before the length, so a message failing on both counts is reported as
  // FleetMessageNoCode.
  for (const char32_t c : *message) {
    if (!Storable(c)) return Error{TextId::FleetMessageNoCode, Utf8(*message)};
  }
  // The length is that of the filled-in message, so one template can suit some units and fail for
  // others: 15 fixed characters and {n} fit unit 9 but not unit 10.
  if (message->size() > kEmbeddedMessageLength) {
    return Error{TextId::FleetMessageTooLong, Utf8(*message)};
  }
  // What remains is what the dialog's text box would hold: the same fitting rule makes the codes.
  return FitEmbeddedMessage(*message, kEmbeddedMessageLength);
}

Result<RadioImage> PersonaliseImage(const RadioImage& image, std::u32string_view pattern,
                                    int unit) {
  Result<std::string> codes = UnitMessageCodes(pattern, unit);
  if (!codes) return codes.error();
  // The copy is made once the codes are known to be good, and the caller's image is never written
  // to.
  RadioImage personal = image;
  WriteEmbeddedMessage(personal, *codes);
  return personal;
}

Result<RadioImage> FleetUnitImage(const RadioImage& source,
                                  const std::optional<std::u32string>& pattern, int unit) {
  // The VFO check precedes the template, so a bad VFO record is reported even when the template is
  // bad too.
  if (const auto setting = VfoWriteProblem(source)) {
    // Appended piece by piece: a literal + temporary looks like an overlapping copy to GCC 12.
    std::string quoted(1, '"');
    quoted.append(*setting).push_back('"');
    return Error{TextId::SettingIncorrect, quoted};
  }
  // An empty pattern is not the same as none: it goes on to PersonaliseImage and stores an empty
  // message.
  if (!pattern) return source;
  return PersonaliseImage(source, *pattern, unit);
}

}  // namespace zr518
