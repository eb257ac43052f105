// SPDX-License-Identifier: GPL-3.0-or-later
// The 16-character embedded message. Characters are stored one byte each in one
// fixed code page, the first 256 Unicode code points (ISO 8859-1), so a file reads the same on
// every system.
#pragma once

#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/settings_record.h"

namespace zr518 {

inline constexpr std::size_t kEmbeddedMessageLength = settings::kEmbeddedMessage.length;

// The message as its byte codes: every byte of its 16 except 0xFF, wherever it stands.
std::string ReadEmbeddedMessage(const RadioImage& image);
// The first 16 codes in order, the rest of the 16 bytes 0xFF. A code 0xFF (the character
// U+00FF) is stored as it is and so reads as no character.
void WriteEmbeddedMessage(RadioImage& image, std::string_view codes);

// True for a character that has a code of its own: U+0000..U+00FF.
bool HasEmbeddedMessageCode(char32_t c);
// Text that reaches the message other than by typing (pasted): its characters that have a code,
// in order, control characters left out, at most room of them, as codes.
std::string FitEmbeddedMessage(std::u32string_view text, std::size_t room);

}  // namespace zr518
