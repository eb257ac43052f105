// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, written once for the whole program (C++20's converters are deprecated): the encoding of
// characters, and the rule of a well-formed character for the texts that come from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zr518 {

// text in UTF-8. A value that is no character (a surrogate, anything above U+10FFFF) becomes
// U+FFFD, the replacement character.
std::string Utf8(std::u32string_view text);

// The length of the well-formed UTF-8 character at the start of bytes (no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when the bytes there are not one, or bytes is empty.
std::size_t Utf8Length(std::span<const std::uint8_t> bytes);

// Whether b continues a character (10xxxxxx) rather than starting one.
constexpr bool IsUtf8Continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

}  // namespace zr518
