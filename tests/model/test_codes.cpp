// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/codes.h"

using namespace zr518;

// Pins down the conversions between stored bytes, numbers and shown texts: BCD frequencies, typed
// decimals, rounding to a raster, band edges and tones. Frequencies are whole numbers in units of
// 10 Hz, so 145.125 MHz is 14512500. In a stored frequency the lowest pair of digits comes first,
// which makes that value the bytes 00 25 51 14. Typed text becomes a mantissa and a scale instead,
// and has to stay exact until it is compared or snapped.
TEST(BcdFreq, ReadsAndWrites) {
  RadioImage image;
  EXPECT_EQ(ReadBcdFreq(image, 0), 0) << "all 0xFF reads as 0";
  WriteBcdFreq(image, 0, 14512500);
  EXPECT_EQ(image.row(0)[0], 0x00);
  EXPECT_EQ(image.row(0)[1], 0x25);
  EXPECT_EQ(image.row(0)[2], 0x51);
  EXPECT_EQ(image.row(0)[3], 0x14);
  EXPECT_EQ(ReadBcdFreq(image, 0), 14512500);
  EXPECT_EQ(FormatMHz(ReadBcdFreq(image, 0)), "145.12500");
  WriteBcdFreq(image, 4, 500000);
  EXPECT_EQ(image.byte(6), 0x50);
  EXPECT_EQ(image.byte(4) | image.byte(5) | image.byte(7), 0x00);
  // A nibble above 9 ends the number: 0x14 0x5A -> digits "145" then stop.
  image.setByte(3, 0x14);
  image.setByte(2, 0x5A);
  EXPECT_EQ(ReadBcdFreq(image, 0), 145);
}

TEST(Format, MHzTexts) {
  EXPECT_EQ(FormatMHz(0), "0.00000");
  EXPECT_EQ(FormatMHz(500000), "5.00000");
  EXPECT_EQ(FormatMHzPadded(500000), "005.00000");
  EXPECT_EQ(FormatMHz(-60000), "-0.60000");
  EXPECT_EQ(FormatMHzPadded(17399500), "173.99500");
}

struct ParseCase {
  const char* text;
  std::int64_t mantissa;
  int scale;
};

// scale counts the digits after the point, so 145.0025 is 1450025 with scale 4. Reading stops at
// the first character that does not fit, a second point included, which is why 1.2.3 gives 1.2.
// Text without a leading number reads as 0.
TEST(ParseDecimal, ReadsLeadingNumber) {
  // clang-format off
  const ParseCase cases[] = {
      {"145",      145,     0},
      {"145.0025", 1450025, 4},
      {"1.2.3",    12,      1},
      {".",        0,       0},
      {"",         0,       0},
      {"abc",      0,       0},
      {"007.5",    75,      1},
      {"146.1x",   1461,    1},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto v = ParseDecimal(c.text);
    // Compare by value: mantissa / 10^scale.
    EXPECT_EQ(Compare(v, 0) == 0, c.mantissa == 0) << c.text;
    EXPECT_EQ(v.mantissa, c.mantissa) << c.text;
    EXPECT_EQ(v.scale, c.scale) << c.text;
  }
}

struct SnapCase {
  const char* text;
  int raster;
  Freq expected;
};

// 145.003 lies 300 units above 14500000, a multiple of both rasters. That is past half of 500, so
// it goes up to 14500500, but short of half of 625, which is 312.5, so on that raster it goes
// down.
TEST(SnapToRaster, HalvesAwayFromZero) {
  // clang-format off
  const SnapCase cases[] = {
      {"145.0025",  500, 14500500},  // exactly half a step rounds up
      {"145.00625", 625, 14500625},
      {"145.003",   500, 14500500},
      {"145.003",   625, 14500000},
      {"145.006",   625, 14500625},
      {"0.003",     625, 0},
      {"0.003",     500, 500},
      {"37.991",    625, 3799375},
      {"145.0031",  625, 14500000},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(SnapToRaster(ParseDecimal(c.text), c.raster), c.expected)
        << c.text << " / " << c.raster;
  EXPECT_EQ(SnapToRaster(Freq{14500250}, 500), 14500500);
  EXPECT_EQ(SnapToRaster(Freq{-250}, 500), -500);
}

TEST(Compare, ExactAgainstBandEdges) {
  EXPECT_EQ(Compare(ParseDecimal("174"), MHz(174)), 0);
  EXPECT_GT(Compare(ParseDecimal("174.001"), MHz(174)), 0);
  // The excess is far below one 10 Hz unit, so a comparison that first turned the text into a Freq
  // would call the two equal.
  EXPECT_GT(Compare(ParseDecimal("174.000000001"), MHz(174)), 0);
  EXPECT_LT(Compare(ParseDecimal("99"), MHz(136)), 0);
  // Distances used to choose between the two rasters: 145.006 is 100 from 145.005, 25 from
  // 145.00625 (in 10 Hz units, scaled alike).
  const auto v = ParseDecimal("145.006");
  EXPECT_LT(ScaledDistance(v, 14500625), ScaledDistance(v, 14500500));
}

TEST(BandEdge, EncodesAndDecodes) {
  // An edge is three BCD digits of whole MHz in the first three nibbles. 0x1A and 0xA0 are refused
  // below because a nibble in use is above 9.
  for (const int mhz : {136, 174, 350, 390, 400, 470, 480, 430, 520}) {
    const auto [a, b] = EncodeBandEdge(mhz);
    EXPECT_EQ(DecodeBandEdge(a, b), mhz);
  }
  using Edge = std::pair<std::uint8_t, std::uint8_t>;
  EXPECT_EQ(EncodeBandEdge(400), (Edge{0x40, 0x00}));
  EXPECT_EQ(EncodeBandEdge(136), (Edge{0x13, 0x60}));
  EXPECT_EQ(DecodeBandEdge(0x13, 0x6F), 136) << "low nibble ignored";
  EXPECT_FALSE(DecodeBandEdge(0x1A, 0x60));
  EXPECT_FALSE(DecodeBandEdge(0xFF, 0xFF));
  EXPECT_FALSE(DecodeBandEdge(0x13, 0xA0));
}

struct ToneCase {
  int index;
  TonePair pair;
  const char* text;
};

// One list holds None, then 50 CTCSS tones, 107 normal DCS codes and 107 inverted ones. So the
// normal codes start at 1 + 50 = 51, the inverted ones at 51 + 107 = 158, and the list has 265
// entries.
TEST(Tones, IndexAndPairBothWays) {
  // clang-format off
  const ToneCase cases[] = {
      {0,   {ToneType::None, 0xFF},       "None"},
      {1,   {ToneType::Ctcss, 0},         "67.0"},
      {50,  {ToneType::Ctcss, 49},        "254.1"},
      {51,  {ToneType::DcsNormal, 0},     "D017N"},
      {157, {ToneType::DcsNormal, 106},   "D754N"},
      {158, {ToneType::DcsInverted, 0},   "D017I"},
      {264, {ToneType::DcsInverted, 106}, "D754I"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(ToneFromIndex(c.index), c.pair) << c.index;
    EXPECT_EQ(ToneIndex(c.pair), c.index) << c.index;
    EXPECT_EQ(ToneText(c.index, Language::English), c.text);
  }
  EXPECT_EQ(ToneFromIndex(265), (TonePair{ToneType::None, 0xFF}));
  EXPECT_EQ(ToneFromIndex(-1), (TonePair{ToneType::None, 0xFF}));
  // Pairs the program never writes read as "None" rather than as another family's entry.
  EXPECT_EQ(ToneIndex({static_cast<ToneType>(3), 0}), 0);
  EXPECT_EQ(ToneIndex({ToneType::Ctcss, 50}), 0);
  EXPECT_EQ(ToneIndex({ToneType::DcsNormal, 107}), 0);
  // The list's sections follow from the list sizes.
  EXPECT_EQ(kFirstDcsNormalIndex, 51);
  EXPECT_EQ(kFirstDcsInvertedIndex, 158);
  const auto list = ToneList(Language::Chinese);
  ASSERT_EQ(list.size(), 265u);
  EXPECT_EQ(list[0], "无");
}

TEST(Tones, FindToneReadsEveryListTextInEitherCase) {
  for (const Language language : {Language::English, Language::Chinese}) {
    // Each text has to lead back to its own index, so no two entries of a list may read the same,
    // letter case aside.
    const auto list = ToneList(language);
    for (int i = 0; i < kToneCount; ++i) EXPECT_EQ(FindTone(list[i], language), i) << i;
  }
  // clang-format off
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"none",   0},
      {"NONE",   0},
      {"d017n",  51},
      {"D754i",  264},
      {"67",     std::nullopt},  // the list writes one decimal
      {"67.0 ",  std::nullopt},
      {"D017",   std::nullopt},
      {"",       std::nullopt},
      {"\xE6\x97\xA0", std::nullopt},
  };
  // clang-format on
  for (const auto& [text, index] : cases) EXPECT_EQ(FindTone(text, Language::English), index);
  EXPECT_EQ(FindTone("None", Language::Chinese), std::nullopt);
}

// Step 5, for one, is 37.5 kHz: six times 6.25 but no whole multiple of 5, so it needs the 625
// raster.
TEST(Steps, RasterByStep) {
  const int expected[] = {500, 625, 500, 625, 500, 625, 500, 500};
  for (int step = 0; step < 8; ++step) EXPECT_EQ(RasterForStep(step), expected[step]) << step;
}
