// SPDX-License-Identifier: GPL-3.0-or-later
// The settings record against the radio's known bytes: each field at its address and bits, and
// nothing else written.
#include <gtest/gtest.h>

#include <utility>

#include "model/band_setup.h"
#include "model/settings_record.h"

namespace zr518 {
namespace {

// The addresses where two images differ.
std::vector<std::size_t> Differences(const RadioImage& a, const RadioImage& b) {
  // The addresses come out in ascending order, and two equal images give an empty list, which the
  // check over zeros compares against.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < kImageSize; ++i)
    if (a.byte(i) != b.byte(i)) out.push_back(i);
  return out;
}

// Each setter writes exactly its byte or bits: over an image of 0x00 it leaves the bits given at
// the address and nothing else; over an image of 0xFF it changes no other address.
TEST(SettingsRecord, EachFieldWritesItsOwnBitsOnly) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so each table row can
    // carry its own setter call. A lambda that captures something would not compile here.
    void (*write)(SettingsRecord&);
    std::size_t address;
    std::uint8_t fromZeros;  // the byte after the write over 0x00
    std::size_t other = 0;   // a second byte the field clears (scan mode), or 0
  };
  // clang-format off
  const Case cases[] = {
    {"squelch",             [](SettingsRecord& s) { s.setSquelchLevel(9); },                       0xC90, 0x09},
    {"battery save",        [](SettingsRecord& s) { s.setBatterySave(true); },                     0xC91, 0x01},
    {"beep",                [](SettingsRecord& s) { s.setBeepTone(true); },                        0xC91, 0x04},
    {"roger",               [](SettingsRecord& s) { s.setRogerTone(true); },                       0xC91, 0x08},
    {"vox inhibit",         [](SettingsRecord& s) { s.setVoxInhibitOnReceive(true); },             0xC91, 0x10},
    {"work mode channel",   [](SettingsRecord& s) { s.setWorkMode(WorkMode::Channel); },           0xC91, 0x40},
    {"work mode memory",    [](SettingsRecord& s) { s.setWorkMode(WorkMode::Memory); },            0xC91, 0x20},
    {"display name",        [](SettingsRecord& s) { s.setChannelDisplay(ChannelDisplay::Name); },  0xC91, 0x80},
    {"scan time",           [](SettingsRecord& s) { s.setScanMode(ScanMode::Time); },              0xC91, 0x02, 0xC9A},
    {"receiver inhibit",    [](SettingsRecord& s) { s.setReceiverInhibit(true); },                 0xC92, 0x01},
    {"lamp auto",           [](SettingsRecord& s) { s.setLamp(Lamp::Auto); },                      0xC92, 0x04},
    {"lamp on",             [](SettingsRecord& s) { s.setLamp(Lamp::On); },                        0xC92, 0x02},
    {"password",            [](SettingsRecord& s) { s.setPassword(true); },                        0xC92, 0x08},
    {"message MSG",         [](SettingsRecord& s) { s.setMessageMode(MessageMode::Msg); },         0xC92, 0x20},
    {"message DC",          [](SettingsRecord& s) { s.setMessageMode(MessageMode::Dc); },          0xC92, 0x10},
    {"time-out",            [](SettingsRecord& s) { s.setTimeOutTimer(7); },                       0xC93, 0x07},
    {"APO",                 [](SettingsRecord& s) { s.setAutoPowerOff(15); },                      0xC94, 0x0F},
    {"VOX gain",            [](SettingsRecord& s) { s.setVoxGain(7); },                            0xC95, 0x07},
    {"VOX delay",           [](SettingsRecord& s) { s.setVoxDelay(3); },                           0xC96, 0x03},
    {"key lock all",        [](SettingsRecord& s) { s.setKeyLock(KeyLock::All); },                 0xC97, 0x03},
    {"broadcast channel",   [](SettingsRecord& s) { s.setCurrentBroadcastChannel(24); },           0xC98, 0x18},
    {"manual",              [](SettingsRecord& s) { s.setManual(true); },                          0xC9A, 0x02},
    {"scan seek",           [](SettingsRecord& s) { s.setScanMode(ScanMode::Seek); },              0xC9A, 0x04, 0xC91},
    {"scrambler group",     [](SettingsRecord& s) { s.setScramblerGroup(7); },                     0xFF2, 0x07},
    {"model code VHF",      [](SettingsRecord& s) { s.setModelCode(ModelCode::Vhf); },             0xD06, 0x31},
    {"model code UHF",      [](SettingsRecord& s) { s.setModelCode(ModelCode::Uhf); },             0xD06, 0x32},
    {"band code",           [](SettingsRecord& s) { s.setBandCode(4); },                           0xD07, 0x04},
    {"message byte 15",     [](SettingsRecord& s) { s.setEmbeddedMessageByte(15, 0x41); },         0xD1F, 0x41},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage zeros;
    // A new RadioImage holds 0xFF throughout, so the zeros have to be filled in first.
    zeros.fill(0x00);
    // The record works on the image it is given rather than on a copy: what c.write sets through
    // it shows up in zeros below. The image must therefore outlive the record.
    SettingsRecord onZeros = Settings(zeros);
    c.write(onZeros);
    RadioImage expected;
    expected.fill(0x00);
    expected.setByte(c.address, c.fromZeros);
    // Comparing whole images catches a wrong value and a stray bit alike. For "scan time" 0xC91
    // must become 0x02, while clearing the Seek bit at 0xC9A leaves that byte at 0x00 and so shows
    // no difference.
    EXPECT_EQ(Differences(zeros, expected), std::vector<std::size_t>{}) << c.what;

    // Over zeros a stray clearing of bits would go unnoticed, so the same write runs again over an
    // image of ones, where each cleared bit shows.
    RadioImage ones;
    SettingsRecord onOnes = Settings(ones);
    c.write(onOnes);
    // This pass looks at addresses, not values. A setter that just sets bits, such as battery
    // save, changes nothing over 0xFF, and the loop then has nothing to check.
    for (const std::size_t a : Differences(ones, RadioImage{}))
      EXPECT_TRUE(a == c.address || a == c.other) << c.what << " wrote " << a;
  }
}

// Reading: the small codes as their enums, a stored value without one as nothing; numbers as
// stored.
TEST(SettingsRecord, ReadsTheDefaultImageAndCodesWithoutAnEntry) {
  const RadioImage image = DefaultImageForBand(2);
  // A const image yields the read-only record, a mutable one the record with setters.
  const ConstSettingsRecord s = Settings(image);
  EXPECT_EQ(s.squelchLevel(), 5);
  EXPECT_TRUE(s.batterySave());
  EXPECT_TRUE(s.beepTone());
  EXPECT_FALSE(s.rogerTone());
  EXPECT_EQ(s.scanMode(), ScanMode::Time);
  EXPECT_EQ(s.workMode(), WorkMode::Vfo);
  EXPECT_EQ(s.channelDisplay(), ChannelDisplay::Frequency);
  EXPECT_TRUE(s.receiverInhibit());
  EXPECT_EQ(s.lamp(), Lamp::Auto);
  EXPECT_EQ(s.messageMode(), MessageMode::Msg);
  EXPECT_FALSE(s.password());
  EXPECT_EQ(s.timeOutTimer(), 3);
  EXPECT_EQ(s.keyLock(), KeyLock::KeyAndUpDown);
  EXPECT_TRUE(s.manual());
  // Numbers are handed out without a range check, so an unset byte reads as 0xFF and the caller
  // has to allow for it.
  EXPECT_EQ(s.scramblerGroup(), 0xFF);
  EXPECT_EQ(s.pin(), "");
  EXPECT_EQ(s.identification(), "ZR 530");
  EXPECT_EQ(s.modelCode(), ModelCode::Uhf);
  EXPECT_EQ(s.bandCode(), 2);
  EXPECT_EQ(s.bandEdges(), (BandLimits{400, 470}));

  // The changes go into a copy, since s still reads from image.
  RadioImage odd = image;
  // Channel is 0x40 and Memory 0x20 in the same two-bit field. With both bits set the code is 3,
  // which has no enum entry.
  odd.setByte(0xC91, 0x60);  // work mode 3
  // 0x36 is 0011 0110: bits 2 to 1 hold the lamp code and bits 5 to 4 the message mode, and both
  // come out as 3.
  odd.setByte(0xC92, 0x36);  // lamp 3, message mode 3
  odd.setByte(0xC97, 4);
  odd.setByte(0xD06, 0x00);
  // The edges are packed decimal, one digit in each half of a byte, and the upper half here is 10.
  // One bad digit makes the whole pair of edges unreadable.
  odd.setByte(0xD08, 0xA0);  // not a decimal edge
  // Since odd itself is mutable, as_const is needed to pick the read-only overload.
  const ConstSettingsRecord o = Settings(std::as_const(odd));
  EXPECT_EQ(o.workMode(), std::nullopt);
  EXPECT_EQ(o.lamp(), std::nullopt);
  EXPECT_EQ(o.messageMode(), std::nullopt);
  EXPECT_EQ(o.keyLock(), std::nullopt);
  EXPECT_EQ(o.modelCode(), std::nullopt);
  // The raw byte stays readable when the enum has no entry for it, so an unknown code can still be
  // shown or compared.
  EXPECT_EQ(o.modelCodeByte(), 0x00);
  EXPECT_EQ(o.bandEdges(), std::nullopt);
}

// Time is bit 1 of 0xC91 and Seek is bit 2 of 0xC9A; Carrier is the absence of both. A setter that
// touched one byte alone could leave the other mode's bit behind, so each change of mode has to
// deal with both bytes.
TEST(SettingsRecord, ScanModeIsKeptInTwoBytes) {
  RadioImage image;
  image.fill(0x00);
  SettingsRecord s = Settings(image);
  EXPECT_EQ(s.scanMode(), ScanMode::Carrier);
  s.setScanMode(ScanMode::Seek);
  EXPECT_EQ(s.scanMode(), ScanMode::Seek);
  s.setScanMode(ScanMode::Time);
  EXPECT_EQ(image.byte(0xC9A), 0x00);  // Time clears Seek again
  EXPECT_EQ(s.scanMode(), ScanMode::Time);
  image.setBit(0xC9A, 2, true);  // both bits: Time wins
  EXPECT_EQ(s.scanMode(), ScanMode::Time);
  s.setScanMode(ScanMode::Carrier);
  EXPECT_EQ(image.byte(0xC91), 0x00);
  EXPECT_EQ(image.byte(0xC9A), 0x00);
}

// The PIN takes four bytes from 0xCA0 and the power-on message five from 0xCA4, in the same row.
// The message is written first here, so a PIN write that ran past its field would damage it.
TEST(SettingsRecord, TextsEndAtTheirFirstFillByteAndAreFilledWhenWritten) {
  RadioImage image;
  SettingsRecord s = Settings(image);
  s.setPowerOnMessage("HI 5");
  s.setPin("1234");
  const std::uint8_t row[16] = {'1',  '2',  '3',  '4',  'H',  'I',  ' ',  '5',
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(std::equal(std::begin(row), std::end(row), image.row(0xCA).begin()));
  EXPECT_EQ(s.powerOnMessage(), "HI 5");
  // Seven characters meet a field of five, 0xCA4 to 0xCA8. The byte after it must keep its fill
  // value.
  s.setPowerOnMessage("TOOLONG");  // cut to the field
  EXPECT_EQ(s.powerOnMessage(), "TOOLO");
  EXPECT_EQ(image.byte(0xCA9), 0xFF);
  s.clearPasswordRow();
  EXPECT_EQ(image.row(0xCA), RadioImage{}.row(0xCA));
  // With '7', 0xFF, '9' in the first three bytes, reading stops at the gap, and the '9' behind it
  // is not picked up.
  image.setByte(0xCA1, 0xFF);
  image.setByte(0xCA0, '7');
  image.setByte(0xCA2, '9');
  EXPECT_EQ(s.pin(), "7");
}

TEST(SettingsRecord, BandEdgesGoToAllThreePlacesAndAreReadFromTheFirst) {
  RadioImage image;
  SettingsRecord s = Settings(image);
  // Each edge takes two bytes of packed decimal, leading digits first and the lower edge before
  // the upper: 430 starts with 0x43 and 520 with 0x52.
  s.setBandEdges({430, 520});
  for (const std::size_t base : {0xD08, 0x990, 0xFDC}) {
    EXPECT_EQ(image.byte(base), 0x43) << base;
    EXPECT_EQ(image.byte(base + 1), 0x00) << base;
    EXPECT_EQ(image.byte(base + 2), 0x52) << base;
    EXPECT_EQ(image.byte(base + 3), 0x00) << base;
  }
  // This copy now begins with other digits than 0xD08, so a reader that used it would return a
  // different lower edge.
  image.setByte(0x990, 0x13);  // the copies are never read
  EXPECT_EQ(s.bandEdges(), (BandLimits{430, 520}));
}

TEST(SettingsRecord, BroadcastPresetsAndIdentification) {
  // A default image is used because its byte at 0xA04 is 0x00: a fill of 0xFF running one byte too
  // far would show there, but not in an empty image.
  RadioImage image = DefaultImageForBand(0);
  SettingsRecord s = Settings(image);
  // The frequency is in steps of 10 Hz, so 10797500 is 107.975 MHz. Its eight digits are stored as
  // packed pairs with the lowest pair first: 10 79 75 00 becomes 00 75 79 10.
  s.setBroadcastFreq(24, 10797500);
  EXPECT_EQ(image.byte(0xA00), 0x00);
  EXPECT_EQ(image.byte(0xA01), 0x75);
  EXPECT_EQ(image.byte(0xA02), 0x79);
  EXPECT_EQ(image.byte(0xA03), 0x10);
  EXPECT_EQ(s.broadcastFreq(24), 10797500);
  s.setBroadcastFreq(24, 0);  // empty: four 0xFF
  for (std::size_t a = 0xA00; a < 0xA04; ++a) EXPECT_EQ(image.byte(a), 0xFF);
  EXPECT_EQ(image.byte(0xA04), 0x00);  // the broadcast receiver's frequency follows untouched
  // The answer is the eight bytes from 0xD00: six characters of identification, the model code as
  // a character ('1' for VHF) and the band code as a plain number, here 0 and not '0'.
  const std::array<std::uint8_t, 8> answer = {'Z', 'R', ' ', '5', '3', '0', '1', 0};
  EXPECT_EQ(s.identAnswer(), answer);
}

// The limits a variant may take come from the band table.
TEST(SettingsRecord, VariantRangeSpansTheVariantsBands) {
  EXPECT_EQ(VariantRange(ModelCode::Vhf), (BandLimits{136, 174}));
  // The range runs from the lowest edge to the highest of the variant's bands: 350 comes from band
  // 1 (350 to 390) and 520 from band 4 (430 to 520).
  EXPECT_EQ(VariantRange(ModelCode::Uhf), (BandLimits{350, 520}));
}

}  // namespace
}  // namespace zr518
