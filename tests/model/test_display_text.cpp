// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/display_text.h"

using namespace zr518;

namespace {

// Checks that DisplayText turns raw bytes into one line fit to show, writing unwanted bytes as a
// backslash, x and two hex digits. Escape::AllButAscii also escapes high bytes, quotes and
// backslashes, while Escape::Controls keeps those two signs and valid UTF-8 letters but escapes
// control characters and broken UTF-8. A table gives exact results for single inputs. Two further
// tests feed in each byte value and mixtures of fragments, and check rules the output must keep
// instead of exact texts.
struct DisplayCase {
  const char* what;
  std::string_view text;
  Escape escape;
  // Counts input bytes, before escaping and without the closing dots: five newlines with a limit
  // of 2 give two escapes and the dots. A character that the limit would split is dropped whole,
  // so "ab" plus a two-byte letter cut at 3 keeps just "ab".
  std::size_t maxBytes;
  std::string_view shown;
};

// clang-format off
const DisplayCase kCases[] = {
  {"plain ascii",             "ZR 530",              Escape::AllButAscii, kNoLimit, "ZR 530"},
  {"newline and tab",         "a\nb\tc",             Escape::AllButAscii, kNoLimit, "a\\x0Ab\\x09c"},
  {"quote and backslash",     "\"x\\",               Escape::AllButAscii, kNoLimit, "\\x22x\\x5C"},
  {"high bytes",              "\xFF\x80",            Escape::AllButAscii, kNoLimit, "\\xFF\\x80"},
  {"nul inside",              std::string_view("a\0b", 3), Escape::AllButAscii, kNoLimit, "a\\x00b"},
  {"delete",                  "\x7F",                Escape::Controls,    kNoLimit, "\\x7F"},
  {"utf-8 name kept",         "caf\xC3\xA9.csv",     Escape::Controls,    kNoLimit, "caf\xC3\xA9.csv"},
  {"newline in a name",       "a\nb.csv",            Escape::Controls,    kNoLimit, "a\\x0Ab.csv"},
  {"quote kept in a name",    "a\"b",                Escape::Controls,    kNoLimit, "a\"b"},
  {"escaped text kept",       "\\x0A",              Escape::Controls,    kNoLimit, "\\x0A"},
  {"c1 control in utf-8",     "a\xC2\x9B" "2Jb",     Escape::Controls,    kNoLimit, "a\\xC2\\x9B2Jb"},
  {"every c1 control",        "\xC2\x80\xC2\x9F",    Escape::Controls,    kNoLimit, "\\xC2\\x80\\xC2\\x9F"},
  {"first letter after c1",   "\xC2\xA0\xC2\xA9",    Escape::Controls,    kNoLimit, "\xC2\xA0\xC2\xA9"},
  {"lone c1 byte",            "a\x9B" "31mb",        Escape::Controls,    kNoLimit, "a\\x9B31mb"},
  {"latin-1 byte",            "caf\xE9",             Escape::Controls,    kNoLimit, "caf\\xE9"},
  {"three and four bytes",    "\xE2\x82\xAC\xF0\x9F\x93\xBB", Escape::Controls, kNoLimit, "\xE2\x82\xAC\xF0\x9F\x93\xBB"},
  {"overlong escape",         "\xC1\x9B\xE0\x82\x9B", Escape::Controls,   kNoLimit, "\\xC1\\x9B\\xE0\\x82\\x9B"},
  {"surrogate",               "\xED\xA0\x80",        Escape::Controls,    kNoLimit, "\\xED\\xA0\\x80"},
  {"character cut by the end","ab\xE2\x82",           Escape::Controls,    kNoLimit, "ab\\xE2\\x82"},
  {"cut",                     "0123456789",          Escape::AllButAscii, 4,        "0123..."},
  {"exactly the limit",       "0123",                Escape::AllButAscii, 4,        "0123"},
  {"cut before escaping",     "\n\n\n\n\n",          Escape::AllButAscii, 2,        "\\x0A\\x0A..."},
  {"cut never splits utf-8",  "ab\xC3\xA9",          Escape::Controls,    3,        "ab..."},
  {"empty",                   "",                    Escape::AllButAscii, 0,        ""},
};
// clang-format on

}  // namespace

TEST(DisplayText, EscapesWhatCouldBreakOrHideAndCutsLongText) {
  for (const DisplayCase& c : kCases)
    EXPECT_EQ(DisplayText(c.text, c.escape, c.maxBytes), c.shown) << c.what;
}

TEST(DisplayText, NoByteValueBreaksTheLine) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (const Escape escape : {Escape::AllButAscii, Escape::Controls}) {
    const std::string shown = DisplayText(all, escape);
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would count as
    // below 0x20.
    for (const char c : shown) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
  }
}

// No byte string, however it mixes letters, broken characters and controls, leaves a control
// character of either set (nor a byte a terminal could read as one) in what is shown.
TEST(DisplayText, NothingATerminalActsOnSurvivesControlsEscaping) {
  // Joined pieces can form new characters: a lone C2 followed by 9B encodes the control U+009B,
  // while F0 9F followed by two 9B pieces is a real four-byte character whose 9B bytes may stay.
  // Eight pieces in three places give 512 strings.
  const std::string pieces[] = {"a",        "\xC2\x9B", "\x9B",    "\xC2", "\xE2\x82\xAC",
                                "\xF0\x9F", "\x1B",     "\xC3\xA9"};
  for (const std::string& first : pieces) {
    for (const std::string& second : pieces) {
      for (const std::string& third : pieces) {
        const std::string shown = DisplayText(first + second + third, Escape::Controls);
        for (std::size_t i = 0; i < shown.size(); ++i) {
          const auto b = static_cast<unsigned char>(shown[i]);
          EXPECT_FALSE(b < 0x20 || b == 0x7F) << shown;
          // A byte 0x80..0x9F is kept only as the continuation of a letter above U+009F.
          if (b >= 0x80 && b <= 0x9F) {
            // Must be an ASSERT, because the checks after it read shown[i - 1].
            ASSERT_GT(i, 0u) << shown;
            // C2 followed by 80 to 9F encodes U+0080 to U+009F, the controls that have to be
            // escaped.
            EXPECT_NE(static_cast<unsigned char>(shown[i - 1]), 0xC2) << shown;
            // A byte below 0x80 in front would mean that this one stands alone and continues no
            // character.
            EXPECT_GE(static_cast<unsigned char>(shown[i - 1]), 0x80) << shown;
          }
        }
      }
    }
  }
}
