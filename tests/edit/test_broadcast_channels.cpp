// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "edit/broadcast_channels.h"
#include "model/band_setup.h"

using namespace zr518;

// Checks how typed broadcast frequencies become stored values and how the channel table is laid
// out in the radio image. Frequencies count in 10 Hz units, so 87.5 MHz is 8750000, and an empty
// channel is 0 in memory but four 0xFF bytes in the image. The table tests read a whole
// BroadcastChannels from an image, change it and write it back, so reader and writer are checked
// against each other as well as against fixed bytes.
TEST(BroadcastChannels, TypedFrequenciesAreBroughtIntoTheRangeOnTheRaster) {
  struct Case {
    const char* typed;
    // The flag is true only when the text lay outside 70 to 107.975 MHz and was clamped; rounding
    // to the 5 kHz raster, as 100.123 to 100.125, leaves it false.
    std::optional<BroadcastEntry> entry;
  };
  // clang-format off
  const Case cases[] = {
    {"87.5",       BroadcastEntry{8750000, false}},
    {"100.123",    BroadcastEntry{10012500, false}},
    {"100.1224",   BroadcastEntry{10012000, false}},
    {"100.1225",   BroadcastEntry{10012500, false}},  // halves up
    {"107.975",    BroadcastEntry{10797500, false}},
    {"107.97500",  BroadcastEntry{10797500, false}},
    {"107.9751",   BroadcastEntry{10797500, true}},
    {"107.98",     BroadcastEntry{10797500, true}},
    {"108",        BroadcastEntry{10797500, true}},
    {"999999",     BroadcastEntry{10797500, true}},
    {"70",         BroadcastEntry{7000000, false}},
    {"69.99999",   BroadcastEntry{7000000, true}},
    {"65",         BroadcastEntry{7000000, true}},
    {".",          BroadcastEntry{7000000, true}},   // no number: 0
    {"88.1.5",     BroadcastEntry{8810000, false}},  // the leading number only
    {"",           std::nullopt},                    // empties the channel
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(BroadcastFrequencyFromText(c.typed), c.entry) << c.typed;
}

TEST(BroadcastChannels, TableBytesHoldBcdDigitsLeastSignificantPairFirst) {
  struct Case {
    Freq freq;
    std::array<std::uint8_t, 4> bytes;
  };
  // clang-format off
  const Case cases[] = {
    {8750000,  {0x00, 0x00, 0x75, 0x08}},
    {10797500, {0x00, 0x75, 0x79, 0x10}},
    {7000000,  {0x00, 0x00, 0x00, 0x07}},
    {0,        {0xFF, 0xFF, 0xFF, 0xFF}},  // empty
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = DefaultImageForBand(0);
    BroadcastChannels channels = ReadBroadcastChannels(image);
    channels.freq[24] = c.freq;
    WriteBroadcastChannels(image, channels);
    // Channel 24 is the last of 25 four-byte entries, so it starts 24 * 4 = 96 bytes into the
    // table.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(image.byte(0x9A0 + 96 + i), c.bytes[i]) << c.freq;
    EXPECT_EQ(ReadBroadcastChannels(image).freq[24], c.freq);
  }
}

TEST(BroadcastChannels, ReadingTakesTheLeadingDigitsAndAFallbackChannel) {
  RadioImage image = DefaultImageForBand(0);
  // Read from the last byte back, the digits are 0 9 F 8 5 0 0 0; decoding stops at F, so the
  // later 8 and 5 must not count.
  const std::uint8_t partly[4] = {0x00, 0x50, 0xF8, 0x09};  // digits 0 9 then F: reads 9 units
  for (std::size_t i = 0; i < 4; ++i) image.setByte(0x9A4 + i, partly[i]);
  image.setByte(0xC98, 0xFF);
  const BroadcastChannels channels = ReadBroadcastChannels(image);
  EXPECT_EQ(channels.freq[0], 0);
  EXPECT_EQ(channels.freq[1], 9);
  EXPECT_EQ(channels.current, 0);
  image.setByte(0xC98, 24);
  EXPECT_EQ(ReadBroadcastChannels(image).current, 24);
  // 24 is the last valid index, so 25 falls back to channel 0 just as 0xFF does.
  image.setByte(0xC98, 25);
  EXPECT_EQ(ReadBroadcastChannels(image).current, 0);
}

TEST(BroadcastChannels, WritingRewritesTheTableAndCurrentChannelOnly) {
  RadioImage image = DefaultImageForBand(0);
  // A varied pattern makes a stray write show up, and fills the table with non-empty bytes that
  // the empty channels must overwrite.
  for (std::size_t a = 0; a < kImageSize; ++a) image.setByte(a, static_cast<std::uint8_t>(a * 7));
  const RadioImage before = image;
  BroadcastChannels channels;  // all empty
  channels.freq[3] = 9000000;
  channels.current = 3;
  WriteBroadcastChannels(image, channels);
  for (std::size_t a = 0; a < kImageSize; ++a) {
    // 25 entries of 4 bytes from 0x9A0 end at 0xA03.
    if ((a >= 0x9A0 && a <= 0xA03) || a == 0xC98) continue;
    ASSERT_EQ(image.byte(a), before.byte(a)) << std::hex << a;
  }
  EXPECT_EQ(image.byte(0xC98), 3);
  EXPECT_EQ(ReadBroadcastChannels(image), channels);
  // A table of 0xFF stays 0xFF.
  RadioImage empty = DefaultImageForBand(0);
  const RadioImage untouched = empty;
  WriteBroadcastChannels(empty, ReadBroadcastChannels(empty));
  EXPECT_EQ(empty, untouched);
}
