// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "edit/option_features.h"
#include "model/band_setup.h"

using namespace zr518;

namespace {

// The standard fixes the sequence of mt19937 for a given seed, so a failing seed gives the same
// image again. The cast keeps the low byte of each number.
RadioImage NoisyImage(unsigned seed) {
  RadioImage image;
  std::mt19937 random(seed);
  for (auto& b : image.bytes()) b = static_cast<std::uint8_t>(random());
  return image;
}

// 0xC9A is left out on purpose: it holds a scan mode bit among bits that must survive, so the test
// that uses this checks it bit by bit.
bool InSettingsRegion(std::size_t a) {
  return (a >= 0xC90 && a <= 0xC97) || (a >= 0xCA0 && a <= 0xCAF) || a == 0xFF2;
}

}  // namespace

TEST(OptionFeatures, ANewImageReadsAsTheFactorySettings) {
  const OptionFeatures f = ReadOptionFeatures(DefaultImageForBand(0));
  EXPECT_EQ(f.squelchLevel, 5);
  EXPECT_EQ(f.timeOutTimer, 3);
  EXPECT_EQ(f.autoPowerOff, 0);
  EXPECT_EQ(f.scanMode, ScanMode::Time);
  EXPECT_EQ(f.keyLock, KeyLock::KeyAndUpDown);
  // List settings hold an index that starts at 0, so the number shown is one higher than the value
  // here.
  EXPECT_EQ(f.voxGain, 3);   // shown "4"
  EXPECT_EQ(f.voxDelay, 2);  // shown "3S"
  EXPECT_FALSE(f.voxInhibitOnReceive);
  EXPECT_EQ(f.scramblerGroup, 6);  // 0xFF shows "7"
  EXPECT_TRUE(f.batterySave);
  EXPECT_TRUE(f.beepTone);
  EXPECT_FALSE(f.rogerTone);
  EXPECT_EQ(f.lamp, Lamp::Auto);
  EXPECT_EQ(f.channelDisplay, ChannelDisplay::Frequency);
  EXPECT_TRUE(f.receiverInhibit);
  EXPECT_EQ(f.messageMode, MessageMode::Msg);
  EXPECT_EQ(f.powerOnMessage, "");
  EXPECT_FALSE(f.password);
  EXPECT_EQ(f.pin, "");
  EXPECT_EQ(f.workMode, WorkMode::Vfo);
}

TEST(OptionFeatures, WritingANewImagesSettingsBackStoresOnlyTheShownScramblerGroup) {
  RadioImage image = DefaultImageForBand(2);
  RadioImage expected = image;
  // The new image has 0xFF at this address, which reads as index 6. Writing stores the index that
  // was read, so a read followed by a write is not always without effect.
  expected.setByte(0xFF2, 6);
  ASSERT_TRUE(WriteOptionFeatures(image, ReadOptionFeatures(image)).ok());
  EXPECT_EQ(image, expected);
}

TEST(OptionFeatures, StoredValuesWithoutAnEntryShowAFixedOneAndAreWrittenBackAsIt) {
  struct Case {
    std::size_t address;
    std::uint8_t stored;
    std::uint8_t writtenBack;
  };
  // clang-format off
  const Case cases[] = {
    {0xC90, 12,   5},     // squelch shows "5"
    {0xC90, 9,    9},
    {0xC93, 9,    0},     // time-out timer shows Off
    {0xC93, 7,    7},
    {0xC94, 16,   0},     // APO shows Off
    {0xC94, 15,   15},
    {0xC95, 8,    5},     // VOX gain shows "6"
    {0xC96, 4,    1},     // VOX delay shows 2S
    {0xC96, 0,    0},     // 1S
    {0xC97, 4,    0},     // key lock shows its first entry
    {0xFF2, 0xFF, 6},     // scrambler group shows "7"
    {0xFF2, 8,    6},
    {0xFF2, 0,    0},
    {0xC92, 0x06, 0x04},  // lamp 3 shows Auto
    {0xC92, 0x30, 0x10},  // message mode 3 shows DC
    {0xC91, 0x60, 0x00},  // work mode 3 shows VFO mode
    {0xC91, 0x40, 0x40},  // Ch Mode kept
    {0xC92, 0xC0, 0x00},  // the two spare bits of 0xC92 are written 0
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = DefaultImageForBand(0);
    image.setByte(0xC91, 0);
    image.setByte(0xC92, 0);
    // The stored value replaces the whole byte. Lamp uses bits 1 and 2, so 0x06 is lamp 3; Auto is
    // 2, which comes back as 0x04. Message mode uses bits 4 and 5, so 0x30 is mode 3 and comes
    // back as 0x10.
    image.setByte(c.address, c.stored);
    // No row sets bit 3 of 0xC92, the password bit, so the write cannot be refused for want of a
    // PIN.
    ASSERT_TRUE(WriteOptionFeatures(image, ReadOptionFeatures(image)).ok());
    EXPECT_EQ(image.byte(c.address), c.writtenBack)
        << std::hex << c.address << " stored " << int(c.stored);
  }
}

TEST(OptionFeatures, ScanModeIsSpreadOverTwoBytes) {
  struct Case {
    bool timeBit;  // 0xC91 bit 1
    bool seekBit;  // 0xC9A bit 2
    ScanMode read;
  };
  // clang-format off
  const Case reads[] = {
    {true,  false, ScanMode::Time},
    {true,  true,  ScanMode::Time},
    {false, true,  ScanMode::Seek},
    {false, false, ScanMode::Carrier},
  };
  // clang-format on
  for (const Case& c : reads) {
    RadioImage image = DefaultImageForBand(0);
    image.setBit(0xC91, 1, c.timeBit);
    image.setBit(0xC9A, 2, c.seekBit);
    // The time bit wins: once it is set the seek bit is ignored. With it clear, the seek bit
    // chooses between Seek and Carrier.
    EXPECT_EQ(ReadOptionFeatures(image).scanMode, c.read) << c.timeBit << c.seekBit;
  }
  // Writing sets one bit and clears the other; the Manual bit and the rest of 0xC9A stay.
  // clang-format off
  const Case writes[] = {
    {true,  false, ScanMode::Time},
    {false, false, ScanMode::Carrier},
    {false, true,  ScanMode::Seek},
  };
  // clang-format on
  for (const Case& c : writes) {
    RadioImage image = DefaultImageForBand(0);
    image.setByte(0xC9A, 0xFF);
    OptionFeatures f = ReadOptionFeatures(image);
    // Both tables share one struct. Here the mode in "read" is the input and the two bits are the
    // expected outcome.
    f.scanMode = c.read;
    ASSERT_TRUE(WriteOptionFeatures(image, f).ok());
    EXPECT_EQ(image.bit(0xC91, 1), c.timeBit);
    // Starting from 0xFF shows which bits a write touches. Bit 0 is cleared for each mode and bit
    // 2 stays set only for Seek, giving 0xFE for Seek and 0xFA for the other two.
    EXPECT_EQ(image.byte(0xC9A), c.seekBit ? 0xFE : 0xFA) << static_cast<int>(c.read);
  }
}

TEST(OptionFeatures, FlagBytesAreBuiltFromEverySetting) {
  RadioImage image = DefaultImageForBand(0);
  OptionFeatures f = ReadOptionFeatures(image);
  f.channelDisplay = ChannelDisplay::Name;
  f.workMode = WorkMode::Memory;
  f.voxInhibitOnReceive = true;
  f.rogerTone = true;
  f.beepTone = false;
  f.batterySave = false;
  f.scanMode = ScanMode::Carrier;
  f.messageMode = MessageMode::Dc;
  f.lamp = Lamp::On;
  f.receiverInhibit = false;
  f.keyLock = KeyLock::All;
  f.voxDelay = 0;
  ASSERT_TRUE(WriteOptionFeatures(image, f).ok());
  // Name display, VOX inhibit and roger tone give one bit each, and work mode Memory is 1 in bits
  // 5 and 6, hence 0x20. Carrier leaves bit 1 clear, so the time bit of the new image must not
  // survive.
  EXPECT_EQ(image.byte(0xC91), 0x80 | 0x20 | 0x10 | 0x08);
  // DC is 1 in bits 4 and 5, and lamp On is 1 in bits 1 and 2. Comparing the whole byte also
  // proves that bits of settings now off were cleared.
  EXPECT_EQ(image.byte(0xC92), 0x10 | 0x02);
  EXPECT_EQ(image.byte(0xC97), 3);
  EXPECT_EQ(image.byte(0xC96), 0);
  // Comparing the whole struct would catch two settings that share a bit, which the byte checks
  // alone could miss.
  EXPECT_EQ(ReadOptionFeatures(image), f);
}

TEST(OptionFeatures, MessageAndPinAreStoredOneByteACharacter) {
  struct Case {
    const char* what;
    bool password;
    std::string pin;
    std::string message;
    bool ok;
    std::array<std::uint8_t, 9> stored;  // 0xCA0..0xCA8
    bool passwordBit;
  };
  // clang-format off
  const Case cases[] = {
    {"small letters in capitals", false, "",     "hi 5",   true,  {0xFF, 0xFF, 0xFF, 0xFF, 'H', 'I', ' ', '5', 0xFF}, false},
    {"message cut to 5",          false, "",     "ABCDEF", true,  {0xFF, 0xFF, 0xFF, 0xFF, 'A', 'B', 'C', 'D', 'E'}, false},
    {"pin in typing order",       true,  "4071", "",       true,  {'4', '0', '7', '1', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},
    {"pin dropped without password", false, "4071", "X",   true,  {0xFF, 0xFF, 0xFF, 0xFF, 'X', 0xFF, 0xFF, 0xFF, 0xFF}, false},
    {"short pin refused",         true,  "123",  "X",      false, {}, false},
    {"empty pin refused",         true,  "",     "",       false, {}, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image = DefaultImageForBand(0);
    // 0x33 is the digit '3', neither unset nor expected in any row, so a byte that the write
    // leaves alone is noticed.
    for (std::size_t a = 0xCA0; a <= 0xCAF; ++a) image.setByte(a, 0x33);
    const RadioImage before = image;
    OptionFeatures f = ReadOptionFeatures(image);
    f.password = c.password;
    f.pin = c.pin;
    f.powerOnMessage = c.message;
    const Status status = WriteOptionFeatures(image, f);
    EXPECT_EQ(status.ok(), c.ok) << c.what;
    // The PIN has to be checked before the first byte is stored. Otherwise the row with PIN "123"
    // could leave its 'X' at 0xCA4. The stored bytes and the password bit of a refused row are not
    // looked at.
    if (!c.ok) {
      EXPECT_EQ(status.error().text, TextId::PasswordMustBe4Digits) << c.what;
      EXPECT_EQ(image, before) << c.what << ": nothing is written";
      continue;
    }
    // The PIN takes 0xCA0 to 0xCA3 and the message 0xCA4 to 0xCA8. Unused places hold 0xFF, so a
    // shorter text leaves nothing of a longer one behind.
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      EXPECT_EQ(image.byte(0xCA0 + i), c.stored[i]) << c.what << " at " << i;
    // The rest of the row belongs to neither text but is still reset from 0x33 to 0xFF.
    for (std::size_t a = 0xCA9; a <= 0xCAF; ++a) EXPECT_EQ(image.byte(a), 0xFF) << c.what;
    EXPECT_EQ(image.bit(0xC92, 3), c.passwordBit) << c.what;
  }
}

TEST(OptionFeatures, TextsEndAtTheirFirstUnsetByteOrTheirLength) {
  RadioImage image = DefaultImageForBand(0);
  const std::uint8_t row[16] = {'1', '2', 0xFF, '4', 'A', 'B', 'C', 'D', 'E', 'F'};
  for (std::size_t i = 0; i < 16; ++i) image.setByte(0xCA0 + i, row[i]);
  const OptionFeatures f = ReadOptionFeatures(image);
  // Reading stops at the 0xFF in the third place, so the '4' after it is not joined on. The PIN is
  // read even though the password bit of a new image is off.
  EXPECT_EQ(f.pin, "12");
  // Five characters fill the message, so no 0xFF ends it and the 'F' at 0xCA9 must not be read.
  EXPECT_EQ(f.powerOnMessage, "ABCDE");
}

TEST(OptionFeatures, WritingChangesNothingOutsideTheSettingsRegion) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    RadioImage image = NoisyImage(seed);
    const RadioImage before = image;
    OptionFeatures f = ReadOptionFeatures(image);
    // The random image may have the password bit set with a PIN that is not four digits, which
    // would refuse the write. A fixed valid PIN lets each seed reach the comparison.
    f.password = true;
    f.pin = "9999";
    ASSERT_TRUE(WriteOptionFeatures(image, f).ok());
    for (std::size_t a = 0; a < kImageSize; ++a) {
      if (InSettingsRegion(a)) continue;
      if (a == 0xC9A) {
        // The mask 0xFA leaves out bits 0 and 2, the two that a write may change. The other six
        // must be as before.
        EXPECT_EQ(image.byte(a) & 0xFA, before.byte(a) & 0xFA) << "seed " << seed;
        EXPECT_FALSE(image.bit(a, 0));
        continue;
      }
      // ASSERT ends the test at the first wrong byte; a write gone astray could otherwise report
      // thousands.
      ASSERT_EQ(image.byte(a), before.byte(a)) << std::hex << a << " seed " << seed;
    }
  }
}

TEST(OptionFeatures, PastedTextKeepsWhatTheBoxCouldHaveTaken) {
  struct Case {
    std::u32string pasted;
    std::size_t room;
    std::string message;
    std::string pin;
  };
  // clang-format off
  const Case cases[] = {
    {U"hi 5",            5, "HI 5",  "5"},
    {U"a.b,c/d:e@f[g`h", 5, "ABCDE", ""},
    {U"+*-+*-",          5, "+*-+*", ""},
    {U"12 34 56",        4, "12 3",  "1234"},
    {U"ü中1é2",          5, "12",    "12"},
    {U"987654",          2, "98",    "98"},
    {U"",                5, "",      ""},
    {U"abc",             0, "",      ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Characters the box does not take are removed before the text is cut to the room left. With
    // room for 4, "12 34 56" gives the message "12 3", where spaces count, but the PIN "1234",
    // where they are dropped first.
    EXPECT_EQ(FitPowerOnMessage(c.pasted, c.room), c.message);
    EXPECT_EQ(FitPin(c.pasted, c.room), c.pin);
  }
}
