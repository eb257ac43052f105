// SPDX-License-Identifier: GPL-3.0-or-later
// The channel edit dialog's own frequency rules, its name filter and what its OK writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "edit/channel_dialog_rules.h"
#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

constexpr BandLimits kVhf{136, 174};
constexpr BandLimits kUhf{400, 470};

struct FrequencyCase {
  const char* text;
  BandLimits limits;
  Freq expected;
  bool outOfRange;
  int raster;  // of the result
};

// clang-format off
const FrequencyCase kReceiveCases[] = {
  {"146.01",     kVhf, 14601000, false, kRaster5k},    // on the 5 kHz raster already
  {"146.0062",   kVhf, 14600625, false, kRaster6k25},  // nearer the 6.25 kHz point
  {"146.00625",  kVhf, 14600625, false, kRaster6k25},  // on the 6.25 kHz raster already
  {"446.01125",  kUhf, 44601250, false, kRaster6k25},  // exactly between: 6.25 kHz wins
  {"146.0025",   kVhf, 14600000, false, kRaster5k},    // 5 kHz point 146.00000 vs 146.00625
  {"146.025",    kVhf, 14602500, false, kRaster5k},    // on both rasters: counts as 5 kHz
  {"146.0124",   kVhf, 14601250, false, kRaster6k25},  // 146.01000 is 240 Hz off, 146.0125 10
  {"146.0056249",kVhf, 14600500, false, kRaster5k},    // digits below 10 Hz decide a near tie
  {"146.0056251",kVhf, 14600625, false, kRaster6k25},
  {"180",        kVhf, 17400000, true,  kRaster5k},    // the upper edge itself, not 5 kHz below
  {"174.00001",  kVhf, 17400000, true,  kRaster5k},
  {"174",        kVhf, 17400000, false, kRaster5k},
  {"100",        kVhf, 13600000, true,  kRaster5k},
  {"135.99999",  kVhf, 13600000, true,  kRaster5k},
  {".",          kVhf, 13600000, true,  kRaster5k},    // no number at all counts as 0
};
// clang-format on

}  // namespace

TEST(ChannelDialogRules, ReceiveClampsToTheEdgesAndPicksTheNearerRaster) {
  for (const FrequencyCase& c : kReceiveCases) {
    const DialogFrequency result = ChannelDialogReceive(c.text, c.limits);
    EXPECT_EQ(result, (DialogFrequency{c.expected, c.outOfRange})) << c.text;
    EXPECT_EQ(ChannelDialogRaster(result.value), c.raster) << c.text;
  }
}

TEST(ChannelDialogRules, TransmitRoundsOnTheReceiveRasterOnly) {
  struct Case {
    const char* text;
    int raster;
    Freq expected;
    bool outOfRange;
  };
  // clang-format off
  const Case cases[] = {
    {"146.602",   kRaster6k25, 14660000, false},  // the nearest 6.25 kHz point
    {"146.602",   kRaster5k,   14660000, false},
    {"146.00625", kRaster5k,   14600500, false},  // a 6.25 kHz value put on the 5 kHz raster
    {"146.0025",  kRaster5k,   14600500, false},  // halves round up
    {"146.003125",kRaster6k25, 14600625, false},
    {"146.01",    kRaster6k25, 14601250, false},  // the other raster's point is not taken
    {"175",       kRaster6k25, 17400000, true},
    {"120",       kRaster5k,   13600000, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ChannelDialogTransmit(c.text, kVhf, c.raster),
              (DialogFrequency{c.expected, c.outOfRange}))
        << c.text << " raster " << c.raster;
  }
}

TEST(ChannelDialogRules, NameCharacters) {
  struct Case {
    char32_t typed;
    std::optional<char> stored;
  };
  // clang-format off
  const Case cases[] = {
    {U' ', ' '}, {U'*', '*'}, {U'+', '+'}, {U'-', '-'}, {U'0', '0'}, {U'9', '9'},
    {U'A', 'A'}, {U'Z', 'Z'}, {U'[', '['}, {U'\\', '\\'}, {U']', ']'}, {U'^', '^'},
    {U'_', '_'}, {U'`', '`'}, {U'a', 'A'}, {U'z', 'Z'},
    {U'.', {}}, {U',', {}}, {U'/', {}}, {U':', {}}, {U';', {}}, {U'<', {}}, {U'=', {}},
    {U'>', {}}, {U'?', {}}, {U'@', {}}, {U'!', {}}, {U')', {}}, {U'\t', {}}, {U'\0', {}},
    {U'{', {}}, {U'~', {}}, {U'\u00e9', {}}, {U'\u4fe1', {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ChannelNameCharacter(c.typed), c.stored) << static_cast<std::uint32_t>(c.typed);
  }
}

TEST(ChannelDialogRules, PastedNamesAreFilteredAndCutToFive) {
  EXPECT_EQ(FilterChannelName(U"ab-1"), "AB-1");
  EXPECT_EQ(FilterChannelName(U"repeater"), "REPEA");
  EXPECT_EQ(FilterChannelName(U"a.b,c/d:e;f"), "ABCDE");  // refused characters take no place
  EXPECT_EQ(FilterChannelName(U"\u4fe1\u9053 12"), " 12");
  EXPECT_EQ(FilterChannelName(U""), "");
}

namespace {

class ChannelDialogStore : public ::testing::Test {
 protected:
  RadioImage image = DefaultImageForBand(0);
  std::array<std::uint8_t, 16> record(int channel) const {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) bytes[i] = image.byte(ChannelAddress(channel) + i);
    return bytes;
  }
};

}  // namespace

TEST_F(ChannelDialogStore, OkWritesTheWholeRecord) {
  struct Case {
    const char* what;
    Freq rx;
    std::optional<Freq> tx;
    int raster;
    ChannelDialogSettings settings;
    std::array<std::uint8_t, 16> bytes;
  };
  ChannelDialogSettings everything;
  everything.record.decode = 51;  // D017N: type 1 code 0
  everything.record.encode = 50;  // 254.1: type 0 code 49
  everything.record.txPower = TxPower::Mid;
  everything.record.narrow = true;
  everything.record.beatShift = true;
  everything.record.option = ChannelOption::Scramble;
  everything.record.vox = true;
  everything.record.bcl = true;
  everything.record.txStop = true;
  everything.scanned = true;
  ChannelDialogSettings lowCompand;
  lowCompand.record.txPower = TxPower::Low;
  lowCompand.record.option = ChannelOption::Compand;
  lowCompand.record.decode = 264;  // D754I: type 2 code 106
  // clang-format off
  const Case cases[] = {
    {"plus 0.6", 14500000, 14560000, kRaster5k, {},
     {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x06, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x42, 0x00, 0x00, 0x00}},
    {"simplex", 14500000, 14500000, kRaster5k, {},
     {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}},
    {"no transmit text is simplex", 14500000, std::nullopt, kRaster5k, {},
     {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}},
    {"minus 5 on 6.25 kHz", 44601250, 43601250, kRaster6k25, everything,
     {0x50, 0x12, 0x60, 0x44, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x31, 0x99, 0xF1, 0x00, 0x00}},
    {"low, compand", 14600625, 14660000, kRaster6k25, lowCompand,
     {0x25, 0x06, 0x60, 0x14, 0x75, 0x93, 0x05, 0x00, 0x02, 0x6A, 0xFF, 0xFF, 0x44, 0x01, 0x00, 0x00}},
  };
  // clang-format on
  for (const Case& c : cases) {
    image = DefaultImageForBand(0);
    StoreChannelDialog(image, 7, {c.rx, c.tx, c.raster, c.settings, "ab-1"});
    EXPECT_EQ(record(7), c.bytes) << c.what;
    EXPECT_TRUE(IsChannelInUse(image, 7)) << c.what;
    EXPECT_EQ(IsChannelScanned(image, 7), c.settings.scanned) << c.what;
    EXPECT_EQ(ChannelName(image, 7), "AB-1") << c.what;
    EXPECT_EQ(image.byte(0xA10 + 6 * 5 + 4), 0xFF) << c.what;
  }
}

TEST_F(ChannelDialogStore, OkWithoutReceiveFrequencyEmptiesTheChannelAndKeepsTheBoxName) {
  const auto neighbour = record(8);
  StoreChannelDialog(image, 9, {14500000, 14560000, kRaster5k, {.scanned = true}, "club"});
  ASSERT_TRUE(IsChannelInUse(image, 9));
  StoreChannelDialog(image, 9, {std::nullopt, std::nullopt, kRaster5k, {.scanned = true}, "club"});
  std::array<std::uint8_t, 16> erased;
  erased.fill(0xFF);
  EXPECT_EQ(record(9), erased);
  // Channel 9 is bit 0 of the second byte of each map.
  EXPECT_EQ(image.byte(0xCB1) & 0x01, 0x01);
  EXPECT_EQ(image.byte(0xCC1) & 0x01, 0x01);
  // The name is the box's, whatever the state of the channel: a name shown stays, an emptied
  // box erases it.
  EXPECT_EQ(ChannelName(image, 9), "CLUB");
  StoreChannelDialog(image, 9, {std::nullopt, std::nullopt, kRaster5k, {}, ""});
  EXPECT_EQ(ChannelName(image, 9), "");
  EXPECT_EQ(record(9), erased);
  EXPECT_EQ(record(8), neighbour) << "a neighbour changed";
}

TEST_F(ChannelDialogStore, OpeningShowsOutOfListValuesAsTheirFallbacks) {
  struct Case {
    std::uint8_t byte12;
    std::uint8_t byte13;
    int txPower;
    int option;
    bool beatShift;
    bool narrow;
  };
  // clang-format off
  const Case cases[] = {
    {0x03, 0x00, 2, 0, false, false},  // power 3 shows High
    {0x0E, 0x20, 2, 0, false, true},   // option 3 shows Off
    {0x10, 0x00, 0, 0, true,  false},  // beat shift bits 01
    {0x30, 0x00, 0, 0, false, false},  // beat shift bits 11 shows Off
    {0x25, 0xD0, 1, 1, false, false},  // bit 5 alone is no beat shift
  };
  // clang-format on
  for (const Case& c : cases) {
    image.setByte(ChannelAddress(3) + 12, c.byte12);
    image.setByte(ChannelAddress(3) + 13, c.byte13);
    const ChannelDialogSettings s = ReadChannelDialogSettings(image, 3);
    EXPECT_EQ(static_cast<int>(s.record.txPower), c.txPower) << int(c.byte12);
    EXPECT_EQ(static_cast<int>(s.record.option), c.option) << int(c.byte12);
    EXPECT_EQ(s.record.beatShift, c.beatShift) << int(c.byte12);
    EXPECT_EQ(s.record.narrow, c.narrow) << int(c.byte12);
  }
  const ChannelDialogSettings last = ReadChannelDialogSettings(image, 3);
  EXPECT_TRUE(last.record.bcl && last.record.vox && last.record.txStop);
}
