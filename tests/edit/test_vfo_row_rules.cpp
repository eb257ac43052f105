// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO row's rules, headless: the two boxes, the step that re-snaps them, the lists, and the
// normalisation a refresh applies to the VFO record.
#include <gtest/gtest.h>

#include <utility>

#include "edit/vfo_row_rules.h"
#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

// The limits are whole megahertz, while a Freq counts units of 10 Hz: the upper edge 174 is stored
// as 17400000.
constexpr BandLimits kVhf{136, 174};
// This is the width of the band less 5 kHz: 174 - 136 = 38 MHz, so the largest offset is 3799500
// units.
const Freq kMaxVhf = MaxOffset(kVhf);  // 37.995 MHz

// The typed text is rounded to the nearest raster point: 145.0031 is 14500310, which gives
// 14500500 on 500 units (step 0) but 14500000 on 625 (step 1). Step 3 also lands on multiples of
// 625, as 37.991 shows: 3799100 becomes 3799375, which is no multiple of 1250.
struct BoxCase {
  const char* name;
  bool receive;  // the receive box, else the offset box
  int step;
  const char* typed;
  Freq stored;
  // Set only when the text had to be clamped into range, not when it was merely rounded. Empty
  // text counts as out of range for the receive box, but as a plain zero for the offset.
  bool outOfRange;
};

// clang-format off
const BoxCase kBoxCases[] = {
  {"rxInBand",          true,  0, "145.0031", 14500500, false},
  {"rxOn6k25",          true,  1, "145.0031", 14500000, false},
  {"rxUpperEdge",       true,  0, "174",      17400000, false},
  {"rxAboveIsTheEdge",  true,  0, "180",      17400000, true},
  {"rxBelow",           true,  0, "99",       13600000, true},
  {"rxEmpty",           true,  0, "",         13600000, true},
  {"offsetTinyOn6k25",  false, 1, "0.003",    0,        false},
  {"offsetTinyOn5k",    false, 0, "0.003",    500,      false},
  {"offsetAboveMax",    false, 0, "40",       3799500,  true},
  {"offsetNearMax12k5", false, 3, "37.991",   3799375,  false},
  {"offsetNearMax6k25", false, 1, "37.9949",  3799375,  false},
  {"offsetFiveMHz",     false, 0, "5",        500000,   false},
  {"offsetEmpty",       false, 0, "",         0,        false},
};
// clang-format on

}  // namespace

TEST(VfoRowRules, BoxesStoreTheCheckedValueOnTheStepsRaster) {
  for (const BoxCase& c : kBoxCases) {
    RadioImage image = DefaultImageForBand(0);
    // The step goes in before the copy is taken, so its own change to byte 13 does not show up in
    // the comparison below.
    StoreVfoStep(image, c.step);
    const RadioImage before = image;
    const CorrectedFreq stored = c.receive ? StoreVfoReceiveText(image, kVhf, c.typed)
                                           : StoreVfoOffsetText(image, kMaxVhf, c.typed);
    EXPECT_EQ(stored.value, c.stored) << c.name;
    EXPECT_EQ(stored.outOfRange, c.outOfRange) << c.name;
    const ConstChannelRecord vfo = Vfo(std::as_const(image));
    EXPECT_EQ(c.receive ? vfo.rxFreq() : vfo.offsetFreq(), c.stored) << c.name;
    // Nothing but the box's own four bytes changes.
    const std::size_t first = c.receive ? 0 : 4;
    for (std::size_t a = 0; a < 16; ++a)
      if (a < first || a >= first + 4) {
        EXPECT_EQ(image.byte(a), before.byte(a)) << c.name << a;
      }
  }
}

TEST(VfoRowRules, ListsStoreTheirFieldsKeepingTheOtherBits) {
  RadioImage image = DefaultImageForBand(0);
  // Both bytes start with bits outside the tested fields set. Duplex takes the top two bits of
  // byte 12 (0x3E becomes 0xBE), and the step takes the low bits of byte 13 (0x50 becomes 0x53).
  Vfo(image).setByte(12, 0x3E);
  Vfo(image).setByte(13, 0x50);
  StoreVfoDuplex(image, Duplex::Minus);
  StoreVfoStep(image, 3);
  EXPECT_EQ(image.byte(12), 0xBE);
  EXPECT_EQ(image.byte(13), 0x53);
  StoreVfoStep(image, 8);  // not a list entry
  EXPECT_EQ(image.byte(12), 0xBE);
  EXPECT_EQ(image.byte(13), 0x53);
  // Decode fills bytes 8 and 9, encode bytes 10 and 11; entry 0 puts 0xFF in both bytes of its
  // pair.
  StoreVfoDecode(image, 51);
  StoreVfoEncode(image, 264);
  EXPECT_EQ(image.byte(8), 1);
  EXPECT_EQ(image.byte(9), 0);
  EXPECT_EQ(image.byte(10), 2);
  EXPECT_EQ(image.byte(11), 106);
  StoreVfoDecode(image, 0);
  EXPECT_EQ(image.byte(8), 0xFF);
  EXPECT_EQ(image.byte(9), 0xFF);
}

// Snapping alone raises no warning: 60300 becomes 60500 on the 500 raster silently, while an
// offset of 4000000 is cut to 3799500 and warned about.
struct NormaliseCase {
  const char* name;
  Freq rx;
  Freq offset;
  std::uint8_t byte13;
  Freq rxAfter;
  Freq offsetAfter;
  bool rxWarned;
  bool offsetWarned;
};

// clang-format off
const NormaliseCase kNormaliseCases[] = {
  {"alreadyClean",      14500000, 500000,  0x00, 14500000, 500000,  false, false},
  {"offRaster5k",       14601000, 60300,   0x50, 14601000, 60500,   false, false},
  {"offRaster12k5",     14601000, 60300,   0x03, 14601250, 60000,   false, false},
  {"step15ReadsAs5k",   14601000, 60300,   0x0F, 14601000, 60500,   false, false},
  {"rxAboveBand",       18000000, 500000,  0x00, 17400000, 500000,  true,  false},
  {"bothOutOfRange",    10000000, 4000000, 0x00, 13600000, 3799500, true,  true},
};
// clang-format on

TEST(VfoRowRules, NormalisationClampsAndSnapsBothFrequencies) {
  for (const NormaliseCase& c : kNormaliseCases) {
    RadioImage image = DefaultImageForBand(0);
    Vfo(image).setRxFreq(c.rx);
    Vfo(image).setOffsetFreq(c.offset);
    // Must precede the normalisation, which picks the raster from this byte; a step of 15 falls
    // back to the 5 kHz raster.
    Vfo(image).setByte(13, c.byte13);
    const VfoNormalised result = NormaliseVfo(image, kVhf, kMaxVhf);
    EXPECT_EQ(Vfo(std::as_const(image)).rxFreq(), c.rxAfter) << c.name;
    EXPECT_EQ(Vfo(std::as_const(image)).offsetFreq(), c.offsetAfter) << c.name;
    EXPECT_EQ(result.receiveOutOfRange, c.rxWarned) << c.name;
    EXPECT_EQ(result.offsetOutOfRange, c.offsetWarned) << c.name;
    EXPECT_EQ(image.byte(13), c.byte13) << c.name;  // the step is shown, not rewritten
  }
}
