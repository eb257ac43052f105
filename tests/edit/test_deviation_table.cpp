// SPDX-License-Identifier: GPL-3.0-or-later
// The deviation tuning tables and the rules of the tuning window's editors and Apply.
#include <gtest/gtest.h>

#include "edit/deviation_table.h"
#include "model/band_setup.h"

using namespace zr518;

namespace {

RadioImage Filled(std::uint8_t value) {
  RadioImage image;
  image.fill(value);
  return image;
}

// The tables of an image whose model code byte is code.
const DeviationTables* TablesForByte(std::uint8_t code) {
  RadioImage image;
  Settings(image).setModelCodeByte(code);
  // The tables do not live in this local image, so the pointer stays valid after the return. It is
  // null for a code without tables, so it may be dereferenced for '1' and '2' only.
  return DeviationTablesFor(Settings(image).modelCode());
}

}  // namespace

TEST(DeviationTables, OnlyTheTwoModelDigitsHaveTables) {
  struct Case {
    std::uint8_t code;
    bool has;
  };
  // The code is a character, so '1' (0x31) has tables while the byte value 1 has none.
  const Case cases[] = {{'1', true},  {'2', true},   {'0', false},
                        {'3', false}, {0xFF, false}, {1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TablesForByte(c.code) != nullptr, c.has) << int(c.code);
  }
  EXPECT_EQ(TablesForByte('1')->segments[8].label, "172-174");
  EXPECT_EQ(TablesForByte('1')->segments[8].tones[9], "250.3");
  EXPECT_EQ(TablesForByte('2')->segments[4].toneCount, 16);
  EXPECT_EQ(TablesForByte('2')->segments[1].tones, TablesForByte('2')->segments[0].tones);
}

// A cell takes an edit when its segment exists, its tone index lies below the segment's tone
// count, and the segment does not follow another one. Segment 8 of '1' has ten tones, so index 9
// is the last.
TEST(DeviationTables, WhichCellsTakeAnEdit) {
  struct Case {
    std::uint8_t model;
    int segment;
    int tone;  // 0-based
    bool editable;
  };
  // clang-format off
  const Case cases[] = {
      {'1', 8, 9,  true},   // the tenth and last tone of 172-174
      {'1', 8, 10, false},  // beyond it
      {'1', 8, 15, false},
      {'1', 6, 14, true},   // 165-169 has fifteen
      {'1', 1, 0,  true},
      {'2', 0, 13, true},
      {'2', 0, 14, false},
      {'2', 1, 0,  false},  // UHF segments 1 and 2 follow segment 0
      {'2', 2, 5,  false},
      {'2', 3, 14, true},
      {'2', 4, 15, true},   // 440-449 has all sixteen
      {'1', 9, 0,  false},  // no such segment
      {'1', 0, -1, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(DeviationCellEditable(*TablesForByte(c.model), c.segment, c.tone), c.editable)
        << c.model << " segment " << c.segment << " tone " << c.tone;
  }
}

TEST(DeviationTexts, TonesShowTheirBytesAndPositionsBeyondStayEmpty) {
  RadioImage image = Filled(0x00);
  // Each byte holds the low eight bits of its own address, so a text shows which address was read:
  // segment 8, tone 9 is 0x820 + 8 * 16 + 9 = 0x8A9, shown as 169.
  for (std::size_t a = 0; a < kImageSize; ++a) image.setByte(a, static_cast<std::uint8_t>(a));
  const DeviationTexts texts = LoadDeviationTexts(image, *TablesForByte('1'));
  EXPECT_EQ(texts.dqt, "16");       // 0x810
  EXPECT_EQ(texts.qt[0][0], "32");  // 0x820
  EXPECT_EQ(texts.qt[8][9], std::to_string(0x8A9 & 0xFF));
  EXPECT_EQ(texts.qt[8][10], "");  // grid 8 has ten tones
  EXPECT_EQ(texts.qt[0][12], "");
  image.setByte(0x820, 0xFF);
  // A stored 0xFF loads as "255" and not as an empty text. Applying either one writes 0xFF, so
  // unset bytes survive a round trip.
  EXPECT_EQ(LoadDeviationTexts(image, *TablesForByte('1')).qt[0][0], "255");
}

// The value is that of the leading digits, capped at 255, so "12a" is 12 and "x1" is 0. Committing
// rewrites the text only when the cap applied: "256" becomes "255", but "007" stays.
TEST(DeviationTexts, ValueKeyAndCommitRules) {
  struct Value {
    const char* text;
    int value;
    const char* committed;
  };
  // clang-format off
  const Value values[] = {
      {"",     0,   ""},
      {"0",    0,   "0"},
      {"7",    7,   "7"},
      {"007",  7,   "007"},
      {"255",  255, "255"},
      {"256",  255, "255"},
      {"999",  255, "255"},
      {"12a",  12,  "12a"},
      {".",    0,   "."},
      {"x1",   0,   "x1"},
      {"99999999999999999999", 255, "255"},  // no overflow on the way
  };
  // clang-format on
  for (const Value& v : values) {
    EXPECT_EQ(DeviationValue(v.text), v.value) << v.text;
    EXPECT_EQ(DeviationValueIsZero(v.text), v.value == 0) << v.text;
    EXPECT_EQ(CommitDeviationText(v.text), v.committed) << v.text;
  }

  struct Key {
    char c;
    // The length before the key; three digits are the limit unless a selection is about to be
    // replaced.
    std::size_t length;
    bool selection;
    bool accepted;
  };
  // clang-format off
  const Key keys[] = {
      {'7', 0, false, true},
      {'0', 2, false, true},
      {'9', 3, false, false},  // a fourth digit
      {'9', 3, true,  true},   // replaces the selection
      {'.', 0, false, false},
      {'a', 0, false, false},
      {'-', 1, true,  false},
      {' ', 0, false, false},
  };
  // clang-format on
  for (const Key& k : keys) {
    EXPECT_EQ(DeviationCharacterAccepted(k.c, k.length, k.selection), k.accepted)
        << k.c << " " << k.length << " " << k.selection;
  }
}

TEST(DeviationApply, WritesTheValuesAnd0xFFBeyondEveryToneCountAndAfterTheDqtValue) {
  for (const std::uint8_t model : {std::uint8_t{'1'}, std::uint8_t{'2'}}) {
    SCOPED_TRACE(model);
    const DeviationTables& tables = *TablesForByte(model);
    // Cells not edited below load as "90" and are written back as 0x5A, so another value in the
    // image shows a write that changed something.
    RadioImage image = Filled(0x5A);
    DeviationTexts texts = LoadDeviationTexts(image, tables);
    texts.dqt = "7";
    texts.qt[0][0] = "0";
    texts.qt[0][1] = "";  // an emptied cell stores "unset"
    texts.qt[3][2] = "255";
    texts.qt[8][15] = "12";  // beyond every tone count: never stored
    ApplyDeviationToImage(image, tables, texts);

    EXPECT_EQ(image.byte(0x810), 7);
    for (std::size_t a = 0x811; a <= 0x81F; ++a) EXPECT_EQ(image.byte(a), 0xFF) << a;
    EXPECT_EQ(image.byte(0x820), 0);
    EXPECT_EQ(image.byte(0x821), 0xFF);
    EXPECT_EQ(image.byte(0x852), 255);
    for (int k = 0; k < kDeviationSegments; ++k) {
      const int count = tables.segments[static_cast<std::size_t>(k)].toneCount;
      for (int j = 0; j < kDeviationTones; ++j) {
        // Positions past the tone count turn from 0x5A into 0xFF, even qt[8][15], which was given
        // a text. Apply does not copy edits of segment 0: under '2' the cells of segments 1 and 2
        // within their tone counts still hold 0x5A.
        const std::uint8_t b = image.byte(DeviationAddress(k, j));
        if (j >= count) {
          EXPECT_EQ(b, 0xFF) << k << "/" << j;
        } else if (!(k == 0 && j < 2) && !(k == 3 && j == 2)) {
          EXPECT_EQ(b, 0x5A) << k << "/" << j;
        }
      }
    }
    // Nothing outside rows 0x81..0x8A changes.
    for (std::size_t a = 0; a < kImageSize; ++a) {
      if (a < 0x810 || a > 0x8AF) {
        // ASSERT ends the test at the first stray byte instead of reporting a failure for each
        // one.
        ASSERT_EQ(image.byte(a), 0x5A) << a;
      }
    }
  }
}

TEST(DeviationApply, LoadThenApplyOfTheFactoryValuesChangesNothing) {
  for (int band = 0; band <= 4; ++band) {
    const RadioImage image = DefaultImageForBand(band);
    const DeviationTables* tables = DeviationTablesFor(Settings(image).modelCode());
    ASSERT_NE(tables, nullptr);
    RadioImage applied = image;
    // Apply fills unused positions with 0xFF, so this holds only as long as the default images
    // carry 0xFF there too.
    ApplyDeviationToImage(applied, *tables, LoadDeviationTexts(image, *tables));
    EXPECT_EQ(applied, image) << "band " << band;
  }
}

TEST(DeviationShow, TablesForTheModelOrTheRawRows) {
  RadioImage image = DefaultImageForBand(0);
  const std::string vhf = DescribeDeviation(image);
  EXPECT_NE(vhf.find("QT Deviation (model code 1, VHF)"), std::string::npos) << vhf;
  EXPECT_NE(vhf.find("172-174    67.0   74.4   94.8  141.3"), std::string::npos) << vhf;
  // The numbers under the tones are the bytes from 0x8A0 on in decimal: 4E 44 32 29 in the raw
  // rows below are 78 68 50 41.
  EXPECT_NE(vhf.find("\n             78     68     50     41"), std::string::npos) << vhf;
  EXPECT_NE(vhf.find("DQT Deviation: 160\n"), std::string::npos) << vhf;
  image.setByte(settings::kModelCode, '7');
  const std::string raw = DescribeDeviation(image);
  // A reverse search from position 0 can match at the start only, which makes this a prefix test.
  EXPECT_EQ(raw.rfind("No deviation tables for model code 0x37; rows 0x81-0x8A:\n", 0), 0u) << raw;
  EXPECT_NE(raw.find("\n8A0: 4E 44 32 29"), std::string::npos) << raw;
}
