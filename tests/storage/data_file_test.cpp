// SPDX-License-Identifier: GPL-3.0-or-later
// Data file bytes: default images of every band survive encoding, and everything that is not a
// data file of this radio is refused with "Incorrect File Type.".
#include "storage/data_file.h"

#include <gtest/gtest.h>

#include <random>

#include "model/band_setup.h"

namespace zr518 {
namespace {

// Checks the data file format in both directions: an image becomes a plain layout of signature,
// filler and image bytes, which is compressed in passes and closed by one byte holding the number
// of passes. PlainFile builds the simplest such file, a layout with pass count zero, so a test can
// hand any layout to DecodeDataFile without the compressor. The refusal cases damage either that
// form or an encoded file. Everything happens in memory.
ByteVector PlainFile(const ByteVector& layout) {
  ByteVector file = layout;
  file.push_back(0x00);  // no pass
  return file;
}

TEST(DataFile, DefaultImageOfEveryBandRoundTrips) {
  for (int band = 0; band < 5; ++band) {
    const RadioImage image = DefaultImageForBand(band);
    const ByteVector file = EncodeDataFile(image);
    EXPECT_LT(file.size(), 1000u) << band;
    // The last byte is the pass count.
    EXPECT_GE(file.back(), 2) << "several passes pay off on a default image, band " << band;
    // No limit is passed, so the default one has to let all 4112 bytes of the layout through.
    auto expanded = ExpandData(file);
    ASSERT_TRUE(expanded.ok()) << band;
    EXPECT_EQ(expanded.value(), PlainLayout(image)) << band;
    auto decoded = DecodeDataFile(file);
    ASSERT_TRUE(decoded.ok()) << band << ": " << decoded.error().detail;
    EXPECT_EQ(decoded.value(), image) << band;
  }
}

TEST(DataFile, PlainLayoutShape) {
  RadioImage image;
  // Since 7 and 256 share no factor, any 256 neighbouring bytes all differ, and a layout shifted
  // by a few bytes cannot match. Address 37 wraps: 259 becomes 3.
  for (std::size_t a = 0; a < kImageSize; ++a) image.setByte(a, static_cast<std::uint8_t>(a * 7));
  const ByteVector layout = PlainLayout(image);
  ASSERT_EQ(layout.size(), 4112u);
  EXPECT_EQ(std::string(layout.begin(), layout.begin() + 6), "WBNTRA");
  for (std::size_t i = 6; i < 16; ++i) EXPECT_EQ(layout[i], 0xFF) << i;
  for (std::size_t a = 0; a < kImageSize; ++a) ASSERT_EQ(layout[16 + a], image.byte(a)) << a;
}

TEST(DataFile, UncompressedLayoutOpens) {
  RadioImage image = DefaultImageForBand(2);
  // One byte off the default shows that the decoded image comes from the file.
  image.setByte(0x123, 0x45);
  ByteVector layout = PlainLayout(image);
  // Bytes 6..15 are not looked at.
  for (std::size_t i = 6; i < 16; ++i) layout[i] = static_cast<std::uint8_t>(i);
  auto decoded = DecodeDataFile(PlainFile(layout));
  ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
  EXPECT_EQ(decoded.value(), image);
}

TEST(DataFile, RefusesWhatIsNotADataFile) {
  const RadioImage good = DefaultImageForBand(0);
  const ByteVector layout = PlainLayout(good);
  const ByteVector encoded = EncodeDataFile(good);

  ByteVector lowerCase = layout;
  // Setting bit 0x20 turns a capital into its small letter: 'W' 0x57 becomes 'w' 0x77.
  for (std::size_t i = 0; i < 6; ++i) lowerCase[i] = static_cast<std::uint8_t>(lowerCase[i] | 0x20);
  ByteVector oneSignatureByte = layout;
  oneSignatureByte[5] = 'B';
  ByteVector shortLayout(layout.begin(), layout.end() - 1);
  ByteVector longLayout = layout;
  longLayout.push_back(0xFF);
  // The cut takes the pass count and four data bytes; the count is then put back, so only the data
  // is short.
  ByteVector truncatedTail(encoded.begin(), encoded.end() - 5);
  truncatedTail.push_back(encoded.back());
  ByteVector truncatedHead(encoded.begin() + 3, encoded.end());
  ByteVector wrongPassCount = encoded;
  // Once the real passes are undone, the extra one meets the plain layout and takes "WBN" as its
  // flag section length: 0x57424E bytes, far past the end.
  wrongPassCount.back() = static_cast<std::uint8_t>(wrongPassCount.back() + 1);

  // Encodes a good image with one byte changed, so signature, size and compression stay right and
  // only the band edge can be the reason for refusal.
  auto badEdges = [&](std::size_t address, std::uint8_t value) {
    RadioImage image = good;
    image.setByte(address, value);
    return EncodeDataFile(image);
  };

  struct Case {
    const char* what;
    ByteVector file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"lower-case signature", PlainFile(lowerCase)},
      {"other signature", PlainFile(oneSignatureByte)},
      {"layout one byte short", PlainFile(shortLayout)},
      {"layout one byte long", PlainFile(longLayout)},
      {"compressed data cut short", truncatedTail},
      {"compressed data without its start", truncatedHead},
      {"pass count too high", wrongPassCount},
      {"pass count only", {0x03}},
      {"band low not decimal", badEdges(0xD08, 0x1A)},
      {"band low second byte not decimal", badEdges(0xD09, 0xA0)},
      {"band high empty", badEdges(0xD0A, 0xFF)},
  };
  for (const auto& c : cases) {
    auto decoded = DecodeDataFile(c.file);
    ASSERT_FALSE(decoded.ok()) << c.what;
    EXPECT_EQ(decoded.error().text, TextId::IncorrectFileType) << c.what;
    EXPECT_FALSE(decoded.error().detail.empty()) << c.what;
  }
}

TEST(DataFile, RandomDataIsRefused) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    ByteVector data(1 + random() % 600);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    EXPECT_FALSE(DecodeDataFile(data).ok()) << round;
  }
}

TEST(DataFile, BandEdgesOnlyCheckedWhereTheyAreRead) {
  // The copies at 0x990 and 0xFDC are carried, not judged.
  RadioImage image = DefaultImageForBand(4);
  // 0xFF is refused at 0xD0A but has to pass here.
  image.setByte(0x990, 0xFF);
  image.setByte(0xFDC, 0xAB);
  auto decoded = DecodeDataFile(EncodeDataFile(image));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value(), image);
}

}  // namespace
}  // namespace zr518
