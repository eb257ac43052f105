// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

// A channel in use at rx with the given offset and duplex bits.
RadioImage WithChannel(int n, Freq rx, Freq offset, int duplex) {
  RadioImage image = DefaultImageForBand(0);
  auto ch = Channel(image, n);
  ch.setRxFreq(rx);
  ch.setOffsetFreq(offset);
  // Clears bytes 12 and 13, so it has to come before the power and duplex bits set below.
  ch.clearFlags();
  ch.setTxPower(TxPower::High);
  // Raw bits, because setDuplex() takes a named value and the tests also need the stored value 3.
  ch.setBits(rec::kDuplex, static_cast<unsigned>(duplex));
  SetChannelInUse(image, n, true);
  return image;
}

}  // namespace

// A record starts at 16 times the channel number, so channel 128 is at 0x800. Names take 5 bytes
// each from 0xA10: channel 4 starts 15 bytes on at 0xA1F, and channel 128 starts 127 * 5 = 635
// bytes on at 0xC8B and ends at 0xC8F.
TEST(ChannelTable, RecordAndSideTableAddresses) {
  EXPECT_EQ(ChannelAddress(1), 0x010u);
  EXPECT_EQ(ChannelAddress(128), 0x800u);
  RadioImage image;
  // Zeros make the 0xFF padding after a short name stand out from bytes that were not written.
  image.fill(0x00);
  SetChannelName(image, 1, "abc");
  EXPECT_EQ(image.byte(0xA10), 'A');
  EXPECT_EQ(image.byte(0xA13), 0xFF);
  SetChannelName(image, 4, "WXYZQ");  // runs from 0xA1F into the next row
  EXPECT_EQ(image.byte(0xA1F), 'W');
  EXPECT_EQ(image.byte(0xA23), 'Q');
  SetChannelName(image, 128, "LAST1");
  EXPECT_EQ(image.byte(0xC8B), 'L');
  EXPECT_EQ(image.byte(0xC8F), '1');
  EXPECT_EQ(image.byte(0xC90), 0x00) << "names end right before the settings";
  EXPECT_EQ(ChannelName(image, 4), "WXYZQ");
  EXPECT_EQ(ChannelName(image, 1), "ABC");
}

// Both maps use a cleared bit for yes, so a blank image of 0xFF has no channel in use. Channel n
// sits in byte (n - 1) / 8, bit (n - 1) % 8: channel 9 is bit 0 of 0xCB1, and channel 128 is bit 7
// of the scan map's last byte, which turns 0xFF into 0x7F.
TEST(ChannelTable, BitmapsByChannel) {
  RadioImage image;
  SetChannelInUse(image, 1, true);
  EXPECT_EQ(image.byte(0xCB0), 0xFE);
  SetChannelInUse(image, 9, true);
  EXPECT_EQ(image.byte(0xCB1), 0xFE);
  SetChannelScanned(image, 128, true);
  EXPECT_EQ(image.byte(0xCCF), 0x7F);
  EXPECT_TRUE(IsChannelInUse(image, 9));
  EXPECT_FALSE(IsChannelInUse(image, 8));
  EXPECT_TRUE(IsChannelScanned(image, 128));
  EXPECT_FALSE(IsChannelInUse(image, 0));
  EXPECT_FALSE(IsChannelInUse(image, 129));
}

struct TxCase {
  int duplex;
  const char* tx;
};

// With an offset of 60000 units of 10 Hz, or 0.6 MHz, duplex 1 transmits above the receive
// frequency and 2 below it. The stored value 3 is treated like 2.
TEST(ChannelRow, TransmitFrequencyByDuplex) {
  const TxCase cases[] = {{0, "145.00000"}, {1, "145.60000"}, {2, "144.40000"}, {3, "144.40000"}};
  for (const auto& c : cases) {
    const auto image = WithChannel(5, 14500000, 60000, c.duplex);
    const auto row = ChannelRow(image, 5, Language::English);
    EXPECT_EQ(row[0], "145.00000");
    EXPECT_EQ(row[1], c.tx) << "duplex " << c.duplex;
  }
}

TEST(ChannelRow, TextsInBothLanguages) {
  auto image = WithChannel(3, 14500000, 0, 0);
  auto ch = Channel(image, 3);
  // Written raw to store 3, where TxPower::High is 2; the row still has to show High.
  ch.setBits(rec::kTxPower, 3);
  ch.setDecode(ToneFromIndex(51));
  SetChannelScanned(image, 3, true);
  auto row = ChannelRow(image, 3, Language::English);
  EXPECT_EQ(row[2], "D017N");
  EXPECT_EQ(row[3], "None");
  EXPECT_EQ(row[4], "High") << "power 3 shows as High";
  EXPECT_EQ(row[5], "yes");
  row = ChannelRow(image, 3, Language::Chinese);
  EXPECT_EQ(row[3], "无");
  EXPECT_EQ(row[4], "高");
  EXPECT_EQ(row[5], "是");
  // ch still refers to image, so this change shows in the next row built from it.
  ch.setTxPower(TxPower::Mid);
  EXPECT_EQ(ChannelRow(image, 3, Language::English)[4], "Mid");
  // The empty bit decides, not the record.
  SetChannelInUse(image, 3, false);
  for (const auto& text : ChannelRow(image, 3, Language::English)) EXPECT_EQ(text, "");
}

// Each typed setter writes its own bits of byte 12 or 13 and nothing else.
TEST(Record, NamedFieldsOfBytes12And13) {
  struct Case {
    const char* what;
    void (*write)(ChannelRecord&);
    int offset;
    std::uint8_t bits;  // the bits the write sets, from a record of 0x00
  };
  // clang-format off
  const Case cases[] = {
    {"duplex plus",  [](ChannelRecord& r) { r.setDuplex(Duplex::Plus); },    12, 0x40},
    {"duplex minus", [](ChannelRecord& r) { r.setDuplex(Duplex::Minus); },   12, 0x80},
    {"beat shift",   [](ChannelRecord& r) { r.setBeatShift(true); },         12, 0x10},
    {"scrambler",    [](ChannelRecord& r) { r.setOption(ChannelOption::Scramble); }, 12, 0x08},
    {"power mid",    [](ChannelRecord& r) { r.setTxPower(TxPower::Mid); },   12, 0x01},
    {"power high",   [](ChannelRecord& r) { r.setTxPower(TxPower::High); },  12, 0x02},
    {"bcl",          [](ChannelRecord& r) { r.setBcl(true); },               13, 0x80},
    {"vox",          [](ChannelRecord& r) { r.setVox(true); },               13, 0x40},
    {"narrow",       [](ChannelRecord& r) { r.setNarrow(true); },            13, 0x20},
    {"tx stop",      [](ChannelRecord& r) { r.setTxStop(true); },            13, 0x10},
    {"raster 6.25",  [](ChannelRecord& r) { r.setRaster(kRaster6k25); },     13, 0x01},
    {"step 37.5K",   [](ChannelRecord& r) { r.setStep(5); },                 13, 0x05},
  };
  // clang-format on
  for (const Case& c : cases) {
    RadioImage image;
    image.fill(0x00);
    ChannelRecord rec = Channel(image, 9);
    // setRaster() and setStep() share the low bits of byte 13, 0x01 and 0x05 in the table, so a
    // record cannot keep both.
    c.write(rec);
    EXPECT_EQ(rec.byte(c.offset), c.bits) << c.what;
    EXPECT_EQ(rec.byte(c.offset == 12 ? 13 : 12), 0x00) << c.what;
    // Over a record of all ones the other byte stays as it was.
    image.fill(0xFF);
    // rec is a view of image, so it sees the new fill without being fetched again.
    c.write(rec);
    EXPECT_EQ(rec.byte(c.offset == 12 ? 13 : 12), 0xFF) << c.what;
  }
  // A new image is all 0xFF, so the zeros checked next come from clearFlags().
  RadioImage image;
  ChannelRecord rec = Channel(image, 9);
  rec.clearFlags();
  EXPECT_EQ(rec.byte(12), 0x00);
  EXPECT_EQ(rec.byte(13), 0x00);
  EXPECT_EQ(rec.raster(), kRaster5k);
  rec.setBits(rec::kRaster, 0x0F);  // any nonzero nibble is the 6.25 kHz raster
  EXPECT_EQ(rec.raster(), kRaster6k25);
  rec.setBits(rec::kDuplex, 3);
  EXPECT_EQ(rec.duplex(), Duplex::Minus);
  rec.setBits(rec::kTxPower, 3);
  EXPECT_EQ(rec.txPower(), TxPower::High);
  rec.setBits(rec::kBeatShift, 2);  // bits 5-4 = 10: only bit 4 is the switch writers use
  EXPECT_FALSE(rec.beatShiftBit());
  EXPECT_EQ(rec.beatShift(), 2);
}

// The step list ends before 0x0F, so that value reads as entry 0, while 3 is kept. Duplex 3 reads
// as Simplex here, unlike in a channel record, where duplex() gives Minus for it.
TEST(Vfo, StoredValuesOutsideTheListsReadAsFirstEntry) {
  RadioImage image = DefaultImageForBand(0);
  image.setByte(0x00D, 0x0F);
  EXPECT_EQ(VfoStep(image), 0);
  image.setByte(0x00D, 0x03);
  EXPECT_EQ(VfoStep(image), 3);
  image.setBits(0x00C, 7, 6, 3);
  EXPECT_EQ(VfoDuplex(image), Duplex::Simplex);
}

// Every way of emptying a channel in one table: the record, the two bits and the name.
struct EmptyCase {
  EmptiedBy by;
  std::uint8_t byte13;
  bool keepsName;
};
// clang-format off
const EmptyCase kEmptyCases[] = {
  {EmptiedBy::RxCleared,     0x0F, false},
  {EmptiedBy::BandChange,    0x0F, true},
  {EmptiedBy::ListOperation, 0xFF, false},
  {EmptiedBy::ChannelDialog, 0xFF, false},
};
// clang-format on

TEST(Record, EmptyChannelWritesByte13AndNameByWhoEmptiesIt) {
  for (const EmptyCase& c : kEmptyCases) {
    RadioImage image = DefaultImageForBand(0);
    // Channels 6 to 8 share one byte in each bitmap, and the name of channel 7 fills 0xA2E to
    // 0xA32, right between the names of the other two.
    for (int n : {6, 7, 8}) {
      Channel(image, n).setRxFreq(14500000);
      SetChannelInUse(image, n, true);
      SetChannelScanned(image, n, true);
      SetChannelName(image, n, "AB" + std::to_string(n));
    }
    EmptyChannel(image, 7, c.by);
    const auto row = image.row(7);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(row[i], i == 13 ? c.byte13 : 0xFF) << i;
    EXPECT_FALSE(IsChannelInUse(image, 7));
    EXPECT_FALSE(IsChannelScanned(image, 7));
    EXPECT_EQ(ChannelName(image, 7), c.keepsName ? "AB7" : "");
    // The neighbours, whose bits and names share bytes with channel 7, stay as they were.
    for (int n : {6, 8}) {
      EXPECT_TRUE(IsChannelInUse(image, n));
      EXPECT_TRUE(IsChannelScanned(image, n));
      EXPECT_EQ(ChannelName(image, n), "AB" + std::to_string(n));
    }
  }
  RadioImage image = DefaultImageForBand(0);
  const RadioImage before = image;
  // Numbers without a channel record must change nothing. By the address rule 0 would hit the
  // VFO's record at 0x000, and 129 would hit 0x810, just past the last channel.
  for (int n : {0, 129, -1}) EmptyChannel(image, n, EmptiedBy::RxCleared);
  EXPECT_TRUE(image == before);
}
