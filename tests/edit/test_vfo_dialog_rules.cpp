// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO edit dialog's own receive and offset rules and the record its OK writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "edit/vfo_dialog_rules.h"
#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

constexpr BandLimits kVhf{136, 174};

std::array<std::uint8_t, 16> VfoBytes(const RadioImage& image) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < 16; ++i) bytes[i] = image.byte(i);
  return bytes;
}

}  // namespace

TEST(VfoDialogRules, ReceiveStopsOneRasterStepBelowTheUpperEdge) {
  struct Case {
    const char* text;
    int step;
    Freq expected;
    bool outOfRange;
  };
  // clang-format off
  const Case cases[] = {
    {"146.01",   3, 14601250, false},  // 12.5K: 6.25 kHz raster
    {"146.01",   2, 14601000, false},  // 10K: 5 kHz raster
    {"146.0025", 0, 14600500, false},  // halves round up
    {"175",      4, 17399500, true},
    {"175",      1, 17399375, true},
    {"174",      1, 17400000, false},  // the edge itself is inside the band
    {"130",      0, 13600000, true},
    {"abc",      5, 13600000, true},   // no number counts as 0
    {"",         0, 13600000, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(VfoDialogReceive(c.text, kVhf, RasterForStep(c.step)),
              (DialogFrequency{c.expected, c.outOfRange}))
        << c.text << " step " << c.step;
  }
}

TEST(VfoDialogRules, OffsetIsLimitedToMaxOffsetAndRounded) {
  const Freq maxOffset = MaxOffset(kVhf);
  ASSERT_EQ(maxOffset, 3799500);
  struct Case {
    const char* text;
    int raster;
    Freq expected;
    bool outOfRange;
  };
  // clang-format off
  const Case cases[] = {
    {"40",        kRaster5k,   3799500, true},
    {"40",        kRaster6k25, 3799375, true},
    {"37.995",    kRaster6k25, 3799375, false},  // the limit itself, rounded down on 6.25 kHz
    {"37.99501",  kRaster5k,   3799500, true},
    {"0.6",       kRaster5k,     60000, false},
    {"0.6",       kRaster6k25,   60000, false},
    {"10",        kRaster5k,   1000000, false},
    {"0.0032",    kRaster6k25,     625, false},  // 320 of 625: rounds up
    {"-5",        kRaster5k,         0, false},  // a sign is not part of the number
    {"x1",        kRaster5k,         0, false},
    {"",          kRaster5k,         0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(VfoDialogOffset(c.text, maxOffset, c.raster),
              (DialogFrequency{c.expected, c.outOfRange}))
        << c.text << " raster " << c.raster;
  }
  // Every band of the radio: the limit on the 6.25 kHz raster never passes the limit.
  for (int code = 0; code <= 4; ++code) {
    const Freq limit = MaxOffset(*BandLimitsForCode(code));
    EXPECT_LE(VfoDialogOffset("999", limit, kRaster6k25).value, limit) << code;
  }
}

TEST(VfoDialogRules, OkRewritesAllSixteenBytes) {
  RadioImage image = DefaultImageForBand(0);
  for (std::size_t i = 0; i < 16; ++i) image.setByte(i, 0xFF);
  VfoDialogEntry entry;
  entry.rx = 14601250;
  entry.offset = 60000;
  entry.settings.decode = 1;    // 67.0: type 0 code 0
  entry.settings.encode = 158;  // D017I: type 2 code 0
  entry.step = 3;
  entry.duplex = Duplex::Minus;
  entry.settings.txPower = TxPower::Mid;
  entry.settings.narrow = true;
  entry.settings.beatShift = true;
  entry.settings.option = ChannelOption::Compand;
  entry.settings.vox = true;
  entry.settings.bcl = false;
  StoreVfoDialog(image, entry);
  const std::array<std::uint8_t, 16> expected = {0x50, 0x12, 0x60, 0x14, 0x00, 0x00, 0x06, 0x00,
                                                 0x00, 0x00, 0x02, 0x00, 0x95, 0x63, 0x00, 0x00};
  EXPECT_EQ(VfoBytes(image), expected);
  EXPECT_EQ(ReadVfoDialog(image), entry);

  // Nothing the dialog does not edit survives: bit 5 of byte 12, bit 4 of byte 13, bytes 14, 15.
  StoreVfoDialog(image, VfoDialogEntry{.rx = 14500000});
  const std::array<std::uint8_t, 16> plain = {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x00, 0x00,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00};
  EXPECT_EQ(VfoBytes(image), plain);
  // The dialog has no transmit stop: one in the settings is stored as 0 and read as off.
  VfoDialogEntry stop{.rx = 14500000};
  stop.settings.txStop = true;
  StoreVfoDialog(image, stop);
  EXPECT_EQ(VfoBytes(image), plain);
  image.setByte(0x00D, 0x10);
  EXPECT_FALSE(ReadVfoDialog(image).settings.txStop);
}

TEST(VfoDialogRules, OpeningShowsOutOfListValuesAsTheirFallbacks) {
  RadioImage image = DefaultImageForBand(0);
  image.setByte(0x00C, 0xFF);  // duplex 3, bit 5, beat shift, option 3, power 3
  image.setByte(0x00D, 0xFF);  // BCL, VOX, narrow, bit 4, step 15
  const VfoDialogEntry entry = ReadVfoDialog(image);
  EXPECT_EQ(entry.duplex, Duplex::Simplex);
  EXPECT_EQ(entry.settings.txPower, TxPower::High);
  EXPECT_EQ(entry.settings.option, ChannelOption::Off);
  EXPECT_EQ(entry.step, 0);
  EXPECT_TRUE(entry.settings.beatShift && entry.settings.narrow && entry.settings.vox &&
              entry.settings.bcl);
  image.setByte(0x00C, 0x20);  // bit 5 alone is no beat shift for the VFO
  EXPECT_FALSE(ReadVfoDialog(image).settings.beatShift);
}
