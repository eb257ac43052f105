// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

// Checks the images made for a radio's band: the defaults per band code, the repair of the model
// block and the clean-up after a change of band limits. Many checks read raw bytes, so they pin
// the stored layout and not just what the accessors return. Each test builds its own RadioImage,
// passes it through the function under test and reads it back. BandCase holds the edges as stored,
// two BCD bytes each, and the largest offset in units of 10 Hz.
struct BandCase {
  int code;
  std::uint8_t edges[4];
  Freq maxOffset;
};

TEST(DefaultImage, EveryBand) {
  const BandCase cases[] = {
      {0, {0x13, 0x60, 0x17, 0x40}, 3799500}, {1, {0x35, 0x00, 0x39, 0x00}, 3999500},
      {2, {0x40, 0x00, 0x47, 0x00}, 6999500}, {3, {0x40, 0x00, 0x48, 0x00}, 7999500},
      {4, {0x43, 0x00, 0x52, 0x00}, 8999500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const RadioImage image = DefaultImageForBand(c.code);
    for (const std::size_t base : {0xD08u, 0x990u, 0xFDCu})
      for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(image.byte(base + i), c.edges[i]);
    const auto limits = *BandLimitsForCode(c.code);
    // The largest offset is 5 kHz less than the width of the band: 174 - 136 = 38 MHz, or 3800000
    // units, less 500 gives 3799500.
    EXPECT_EQ(MaxOffset(limits), c.maxOffset);
    EXPECT_EQ(Settings(image).bandEdges(), limits);
    const auto vfo = Vfo(image);
    EXPECT_EQ(vfo.rxFreq(), MHz(limits.lower));
    EXPECT_EQ(vfo.offsetFreq(), 500000);
    EXPECT_EQ(image.byte(0x00C), 0x02);
    EXPECT_EQ(image.byte(0x00D), 0x00);
    EXPECT_EQ(image.byte(0x008), 0xFF);
    EXPECT_EQ(image.byte(0xC9A), 0xFA);
    EXPECT_EQ(image.byte(0xC92), 37);
    EXPECT_EQ(image.byte(0xD00), 'Z');
    EXPECT_EQ(image.byte(0xD05), '0');
    EXPECT_EQ(image.byte(0xD06), c.code == 0 ? '1' : '2');
    EXPECT_EQ(image.byte(0xD07), c.code);
    EXPECT_EQ(ReadBcdFreq(image, 0xA04), 8750000);
    EXPECT_EQ(image.byte(0x810), c.code == 0 ? 160 : 130);
    EXPECT_EQ(image.byte(0x8A9), c.code == 0 ? 56 : 231);
    EXPECT_EQ(image.byte(0x8AA), 0xFF);
    for (int n = 1; n <= 128; ++n) {
      ASSERT_FALSE(IsChannelInUse(image, n));
      ASSERT_EQ(image.byte(ChannelAddress(n) + 13), 0x00);
      ASSERT_EQ(image.byte(ChannelAddress(n)), 0xFF);
    }
    EXPECT_EQ(image.byte(0xD10), 0xFF) << "no embedded message";
  }
}

TEST(DefaultImage, UnknownModelCodeGetsNoDeviationTable) {
  RadioImage image;
  // 0x33 is '3', neither of the model digits '1' and '2' found in the band defaults, so no table
  // is chosen and 0x810 stays 0xFF.
  image.setByte(0xD06, 0x33);
  LoadDefaultImage(image, {136, 174});
  EXPECT_EQ(image.byte(0x810), 0xFF);
  EXPECT_EQ(image.byte(0xD06), 0x33) << "model and band code are kept";
}

TEST(CheckModelBlock, RepairsOnlyUnknownCodes) {
  RadioImage image = DefaultImageForBand(4);
  EXPECT_FALSE(CheckModelBlock(image));
  EXPECT_EQ(image.byte(0xD07), 4);
  image.setByte(0xD06, 0x00);
  for (std::size_t a = 0xD00; a < 0xD06; ++a) image.setByte(a, 0);
  image.setByte(0xD07, 3);
  EXPECT_TRUE(CheckModelBlock(image));
  // Seven characters fill 0xD00 to 0xD06; the loop leaves out the string's closing zero.
  const char expected[] = "ZR 5302";
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(image.byte(0xD00 + i), expected[i]);
  EXPECT_EQ(image.byte(0xD07), 0);
}

TEST(ApplyBandChange, DiscardsChannelsOutsideTheNewBand) {
  RadioImage image = DefaultImageForBand(0);
  const auto add = [&](int n, Freq rx, Freq offset, int duplex) {
    // ch writes straight into image. The flags are cleared first, since clearing them later would
    // wipe the power and duplex bits.
    auto ch = Channel(image, n);
    ch.setRxFreq(rx);
    ch.setOffsetFreq(offset);
    ch.clearFlags();
    ch.setTxPower(TxPower::High);
    ch.setDuplex(static_cast<Duplex>(duplex));
    ch.setDecode(ToneFromIndex(3));
    SetChannelInUse(image, n, true);
    SetChannelScanned(image, n, true);
  };
  add(1, 14500000, 0, 0);       // 145: outside 400-470
  add(2, 44600000, 0, 0);       // 446/446: stays
  add(3, 46900000, 200000, 1);  // RX 469, TX 471: discarded
  add(4, 40000000, 0, 0);       // exactly the lower edge: stays
  add(5, 47000000, 0, 0);       // exactly the upper edge: stays
  add(6, 40100000, 200000, 2);  // TX 399: discarded
  // Spoils the VFO's duplex bits and tone byte, so that the checks at the end prove a reset and
  // not just leftover defaults.
  image.setBits(0x00C, 7, 6, 2);
  image.setByte(0x008, 0);
  const auto discarded = ApplyBandChange(image, {400, 470});
  EXPECT_EQ(discarded, (std::vector<int>{1, 3, 6}));
  for (const int n : {2, 4, 5}) EXPECT_TRUE(IsChannelInUse(image, n)) << n;
  EXPECT_EQ(Channel(image, 2).decode(), ToneFromIndex(3));
  // Covers channels that were never in use too: their byte 13 goes from the default 0x00 to 0x0F.
  for (int n = 1; n <= 128; ++n) {
    if (IsChannelInUse(image, n)) continue;
    EXPECT_EQ(image.byte(ChannelAddress(n) + 13), 0x0F) << n;
    EXPECT_EQ(image.byte(ChannelAddress(n)), 0xFF) << n;
    EXPECT_FALSE(IsChannelScanned(image, n)) << n;
  }
  EXPECT_EQ(Vfo(image).rxFreq(), MHz(400));
  EXPECT_EQ(Vfo(image).offsetFreq(), 500000);
  EXPECT_EQ(image.byte(0x00C), 0x02);
  EXPECT_EQ(image.byte(0x008), 0xFF) << "VFO ends with no tones";
}
