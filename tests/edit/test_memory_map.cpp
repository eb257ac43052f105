// SPDX-License-Identifier: GPL-3.0-or-later
// The memory map editor's rules: texts, the byte editor's keys, Enter moving on, OK.
#include <gtest/gtest.h>

#include "edit/memory_map.h"

using namespace zr518;

TEST(MemoryMapTexts, HeadingsCellsAndAddress) {
  EXPECT_EQ(MemoryMapRowHeading(0), "00_");
  EXPECT_EQ(MemoryMapRowHeading(0x1A), "1A_");
  EXPECT_EQ(MemoryMapRowHeading(0xFF), "FF_");
  EXPECT_EQ(MemoryMapColumnHeading(0), "0");
  EXPECT_EQ(MemoryMapColumnHeading(15), "F");
  // The text joins the row heading and the column digit, so row 0x1A, column 5 reads "1A_5" and
  // stands for byte 0x1A5.
  EXPECT_EQ(MemoryMapAddressText(0x1A, 5), "1A_5");
  EXPECT_EQ(MemoryMapAddressText(0xFF, 0xF), "FF_F");
  EXPECT_EQ(ByteText(0x07), "07");
  EXPECT_EQ(ByteText(0xAB), "AB");
  RadioImage image;
  image.setByte(0x1A5, 0xC3);
  // The texts are indexed by image address, not by row and column: 0x1A * 16 + 5 = 0x1A5.
  EXPECT_EQ(MemoryMapTextsOf(image)[0x1A5], "C3");
}

TEST(MemoryMapEditor, HexKeysTwoAtMostUnlessASelectionIsReplaced) {
  struct Case {
    char c;
    std::size_t length;
    bool selection;
    std::optional<char> result;
  };
  // clang-format off
  const Case cases[] = {
      {'7', 0, false, '7'},
      {'a', 1, false, 'A'},  // lower case becomes upper case
      {'F', 0, false, 'F'},
      {'b', 2, false, std::nullopt},  // a third hex key
      {'b', 2, true,  'B'},
      {'g', 0, false, std::nullopt},
      {'G', 0, false, std::nullopt},
      {' ', 0, false, std::nullopt},
      {'.', 0, false, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The length is what the cell already holds. With two characters in it a hex key passes only
    // when a selection is there to be replaced, so 'b' at length 2 gives nothing without one and
    // 'B' with one.
    EXPECT_EQ(ByteEditorCharacter(c.c, c.length, c.selection), c.result)
        << c.c << " " << c.length << " " << c.selection;
  }
  struct Text {
    const char* typed;
    const char* cell;
  };
  // An empty cell becomes "FF", and a single digit is padded on the left, so "7" means 0x07 and
  // not 0x70.
  const Text texts[] = {{"", "FF"}, {"7", "07"}, {"a", "0A"}, {"ab", "AB"}, {"E0", "E0"}};
  for (const Text& t : texts) {
    EXPECT_EQ(NormaliseByteText(t.typed), t.cell) << t.typed;
    // ByteFromText refuses a lone digit, so typed text has to be normalised before it is parsed.
    EXPECT_TRUE(ByteFromText(NormaliseByteText(t.typed)).has_value()) << t.typed;
  }
  EXPECT_EQ(ByteFromText("07"), 0x07);
  EXPECT_EQ(ByteFromText("FF"), 0xFF);
  EXPECT_EQ(ByteFromText("7"), std::nullopt);
  EXPECT_EQ(ByteFromText("G0"), std::nullopt);
}

TEST(MemoryMapEditor, EnterMovesOnWrapsToTheNextRowAndStaysAtTheVeryLastCell) {
  struct Case {
    MemoryMapCell from;
    MemoryMapCell to;
  };
  // clang-format off
  const Case cases[] = {
      {{0x00, 0},  {0x00, 1}},
      {{0x00, 14}, {0x00, 15}},
      {{0x00, 15}, {0x01, 0}},
      {{0xFE, 15}, {0xFF, 0}},
      {{0xFF, 14}, {0xFF, 15}},
      {{0xFF, 15}, {0xFF, 15}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Column 15 moves on to column 0 of the next row. Row 0xFF has no next row, so its last cell
    // returns itself instead of leaving the image.
    EXPECT_EQ(CellAfterEnter(c.from), c.to) << c.from.row << "/" << c.from.column;
  }
}

TEST(MemoryMapEditor, OkWritesEveryCellBackAndKeepsWhatACellDoesNotSay) {
  RadioImage shown;
  // The cast keeps the low eight bits, so address 37 holds 259 - 256 = 3. Neighbouring bytes
  // differ, which makes a cell written one address off show up.
  for (std::size_t a = 0; a < kImageSize; ++a) shown.setByte(a, static_cast<std::uint8_t>(a * 7));
  MemoryMapTexts texts = MemoryMapTextsOf(shown);
  RadioImage image;
  // A different starting content exposes a skipped cell: byte 0 has to turn from 0x11 into 0x00.
  image.fill(0x11);
  ApplyMemoryMap(image, texts);
  EXPECT_EQ(image, shown);  // OK without edits: exactly the bytes shown

  texts[0x000] = "07";
  texts[0xFFF] = "AB";
  texts[0x123] = 'Z';  // never left by the editor: the byte stays
  ApplyMemoryMap(image, texts);
  EXPECT_EQ(image.byte(0x000), 0x07);
  EXPECT_EQ(image.byte(0xFFF), 0xAB);
  // The first apply left 0x123 * 7 = 0xF5 (low byte) here, and the text that is no byte must not
  // replace it.
  EXPECT_EQ(image.byte(0x123), shown.byte(0x123));
}
