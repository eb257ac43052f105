// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/display_text.h"

using namespace zr518;

namespace {

struct DisplayCase {
  const char* what;
  std::string_view text;
  Escape escape;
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
    for (const char c : shown) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
  }
}
