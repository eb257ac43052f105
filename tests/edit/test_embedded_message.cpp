// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "edit/embedded_message.h"
#include "model/band_setup.h"

using namespace zr518;

// Reading stops neither at the first 0xFF nor at a zero byte: it passes over each 0xFF and joins
// the rest in order. The last expected text holds a zero byte and is therefore built with an
// explicit length of 3.
TEST(EmbeddedMessage, UnsetBytesAreSkippedWhereverTheyStand) {
  struct Case {
    std::array<std::uint8_t, 16> stored;
    std::string read;
  };
  constexpr std::uint8_t F = 0xFF;
  // clang-format off
  const Case cases[] = {
    {{'A', 'B', F, 'C', F, F, F, F, F, F, F, F, F, F, F, F},                "ABC"},
    {{F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, 'Z'},                    "Z"},
    {{F, F, F, F, F, F, F, F, F, F, F, F, F, F, F, F},                      ""},
    {{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'},
     "0123456789abcdef"},
    {{0xE9, 0x00, 0xFE, F, F, F, F, F, F, F, F, F, F, F, F, F},             std::string("\xE9\x00\xFE", 3)},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = DefaultImageForBand(0);
    for (std::size_t i = 0; i < 16; ++i) image.setByte(0xD10 + i, c.stored[i]);
    EXPECT_EQ(ReadEmbeddedMessage(image), c.read);
  }
}

TEST(EmbeddedMessage, WritingFillsTheRestWithUnsetBytesAndNothingElse) {
  struct Case {
    std::string codes;
    std::string stored;  // 16 bytes
  };
  // clang-format off
  const Case cases[] = {
    {"ABC",                 "ABC" + std::string(13, '\xFF')},
    {"",                    std::string(16, '\xFF')},
    {"0123456789abcdefXYZ", "0123456789abcdef"},          // only 16 fit
    {"A\xFF" "B",           "A\xFF" "B" + std::string(13, '\xFF')},  // U+00FF is stored as 0xFF
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image;
    // Filling the image with 0x5A makes a write outside the 16 bytes from 0xD10 visible.
    for (std::size_t a = 0; a < kImageSize; ++a) image.setByte(a, 0x5A);
    WriteEmbeddedMessage(image, c.codes);
    for (std::size_t a = 0; a < kImageSize; ++a) {
      if (a >= 0xD10 && a <= 0xD1F)
        EXPECT_EQ(image.byte(a), static_cast<std::uint8_t>(c.stored[a - 0xD10])) << c.codes;
      else
        ASSERT_EQ(image.byte(a), 0x5A) << std::hex << a;
    }
  }
  // The character with code 0xFF is gone when the message is read again.
  RadioImage image;
  // The literal is split because \xFF followed directly by B would be read as one longer hex
  // escape.
  WriteEmbeddedMessage(image,
                       "A\xFF"
                       "B");
  EXPECT_EQ(ReadEmbeddedMessage(image), "AB");
}

// A character's code is its code point when that fits one byte, so U+00FC becomes 0xFC. The
// Chinese characters and the euro sign have no code and drop out, and so do line feed and tab.
TEST(EmbeddedMessage, PastedTextKeepsCharactersThatHaveACodeUpToTheRoom) {
  struct Case {
    std::u32string pasted;
    // The number of characters that may still be added; a longer text is cut, so "abcdef" with
    // room 3 gives "abc".
    std::size_t room;
    std::string codes;
  };
  // clang-format off
  const Case cases[] = {
    {U"Hello",             16, "Hello"},
    {U"Grüße",             16, "Gr\xFC\xDF" "e"},
    {U"中文OK",            16, "OK"},
    {U"€5",                16, "5"},
    {U"line\nnext\tend",   16, "linenextend"},
    {U"0123456789abcdefg", 16, "0123456789abcdef"},
    {U"abcdef",            3,  "abc"},
    {U"\u00FF",            16, "\xFF"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(FitEmbeddedMessage(c.pasted, c.room), c.codes);
}
