// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/utf8.h"

namespace zr518 {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Utf8, EncodesEachLengthAndReplacesWhatIsNoCharacter) {
  struct Case {
    char32_t c;
    std::string bytes;
  };
  // clang-format off
  const Case cases[] = {
    {U'A',      "A"},
    {0x7F,      "\x7F"},
    {0x80,      "\xC2\x80"},
    {0xE9,      "\xC3\xA9"},
    {0x7FF,     "\xDF\xBF"},
    {0x800,     "\xE0\xA0\x80"},
    {0x4E2D,    "\xE4\xB8\xAD"},
    {0xFFFF,    "\xEF\xBF\xBF"},
    {0x10000,   "\xF0\x90\x80\x80"},
    {0x10FFFF,  "\xF4\x8F\xBF\xBF"},
    {0xD800,    "\xEF\xBF\xBD"},  // a surrogate
    {0xDFFF,    "\xEF\xBF\xBD"},
    {0x110000,  "\xEF\xBF\xBD"},  // above Unicode
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(Utf8(std::u32string(1, c.c)), c.bytes);
  }
  EXPECT_EQ(Utf8(U"UNIT \u4E2D{n}"), "UNIT \xE4\xB8\xAD{n}");
  EXPECT_EQ(Utf8(U""), "");
}

TEST(Utf8, EveryCharacterEncodedReadsBackAsOneWellFormedCharacter) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string bytes = Utf8(std::u32string(1, c));
    ASSERT_EQ(Utf8Length(Bytes(bytes)), bytes.size()) << static_cast<unsigned>(c);
    ASSERT_EQ(Utf8Length(Bytes(bytes + "x")), bytes.size()) << static_cast<unsigned>(c);
  }
}

TEST(Utf8, LengthRefusesWhatIsNotOneCharacter) {
  // clang-format off
  const std::vector<std::string> broken = {
    "",                    // nothing
    "\x80",                // a continuation on its own
    "\xC0\x80", "\xC1\xBF",  // overlong forms of ASCII
    "\xE0\x80\x80",        // overlong three bytes
    "\xF0\x80\x80\x80",    // overlong four bytes
    "\xED\xA0\x80",        // a surrogate
    "\xF4\x90\x80\x80",    // above U+10FFFF
    "\xF5\x80\x80\x80", "\xFF",
    "\xC3", "\xE4\xB8",    // cut short
    "\xE4\x41\xAD",        // a letter where a continuation belongs
  };
  // clang-format on
  for (const std::string& bytes : broken) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(Utf8Length(Bytes(bytes)), 0u);
  }
  EXPECT_TRUE(IsUtf8Continuation(0x80));
  EXPECT_TRUE(IsUtf8Continuation(0xBF));
  EXPECT_FALSE(IsUtf8Continuation(0xC2));
  EXPECT_FALSE(IsUtf8Continuation('A'));
}

}  // namespace
}  // namespace zr518
