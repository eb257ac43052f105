// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's channel rules as headless tables: typed frequencies, the raster choice, creating and
// deleting channels, tone, power and scan writes, and the check and storing of channel entries.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "edit/channel_rules.h"
#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

using Record = std::array<std::uint8_t, 16>;
// Frequencies count in units of 10 Hz, so one MHz is 100000, a 5 kHz step is 500 and a 6.25 kHz
// step is 625.
constexpr Freq kMHz = 100000;
constexpr Freq k145 = 145 * kMHz;
constexpr BandLimits kVhf{136, 174};
constexpr ChannelField kRx = ChannelField::RxFreq;
constexpr ChannelField kTx = ChannelField::TxFreq;

Record RecordOf(const RadioImage& image, int n) {
  Record out{};
  for (int i = 0; i < 16; ++i) out[i] = image.byte(ChannelAddress(n) + i);
  return out;
}

// A channel in use written straight into the image: tones none, High, spare bytes 0xFF.
void PutChannel(RadioImage& image, int n, Freq rx, Freq tx, bool raster625, bool scanned = true) {
  ChannelRecord rec = Channel(image, n);
  // The fill has to come first: the setters below write into bytes 0 to 7, 12 and 13, and a later
  // fill would wipe them. Bytes 8 to 11 are the two tones, where 0xFF means none.
  for (int i = 0; i < 16; ++i) rec.setByte(i, i >= 8 && i != 12 && i != 13 ? 0xFF : 0x00);
  rec.setRxFreq(rx);
  // The record holds no transmit frequency, only its distance from the receive frequency and the
  // direction, so both frequencies are needed here.
  StoreShift(rec, rx, tx);
  rec.setTxPower(TxPower::High);
  rec.setRaster(raster625 ? kRaster6k25 : kRaster5k);
  SetChannelInUse(image, n, true);
  SetChannelScanned(image, n, scanned);
}

// For a receive frequency the raster with the closer step wins, and 5 kHz wins a tie. 145.006 lies
// 100 units from 145.005 but 25 from 145.00625, so 6.25 kHz is chosen; 145.0025 lies 250 units
// from the nearest step on either raster, so it takes 5 kHz and rounds up to 145.005.
struct FrequencyCase {
  const char* name;
  Freq rx;  // the channel before: 0 = an empty row
  Freq tx;
  bool raster625;
  // kRx lets the text choose the raster and moves the transmit frequency onto it; kTx keeps the
  // raster the channel has. The same 145.0031 becomes 145.000 on 6.25 kHz, 310 units away against
  // 315, but 145.005 on 5 kHz, 190 against 310.
  ChannelField field;
  const char* typed;
  Freq rxAfter;
  Freq txAfter;
  // 0 for equal frequencies, 1 for a TX above the RX, 2 for one below.
  int duplex;
  // 0 is 5 kHz and 1 is 6.25 kHz. A clamped value chooses the raster too: 180 becomes 173.995,
  // which is no multiple of 6.25 kHz, so the channel goes back to 5 kHz and its TX of 145.00625
  // becomes 145.005.
  int raster;
  // The expected return value: true means a value at or near a band edge was stored in place of
  // the text. A text that is no number, such as a lone point, is handled like one below the band
  // and becomes 136 MHz.
  bool outOfRange;
};

// Band 136-174 MHz; channel 12.
// clang-format off
const FrequencyCase kFrequencyCases[] = {
  // New channels from an empty row: the raster choice and its tie.
  {"whole",              0,    0,            false, kRx, "145",       k145,            k145,            0, 0, false},
  {"nearer5k",           0,    0,            false, kRx, "145.003",   k145 + 500,      k145 + 500,      0, 0, false},
  {"nearer6k25",         0,    0,            false, kRx, "145.006",   k145 + 625,      k145 + 625,      0, 1, false},
  {"tieKeeps5k",         0,    0,            false, kRx, "145.0025",  k145 + 500,      k145 + 500,      0, 0, false},
  {"exact6k25",          0,    0,            false, kRx, "145.01875", k145 + 1875,     k145 + 1875,     0, 1, false},
  // Clamping: the upper edge itself is inside, above it is the edge less 5 kHz.
  {"upperEdge",          0,    0,            false, kRx, "174",       174 * kMHz,      174 * kMHz,      0, 0, false},
  {"aboveEdge",          0,    0,            false, kRx, "174.001",   17399500,        17399500,        0, 0, true},
  {"below",              0,    0,            false, kRx, "99",        136 * kMHz,      136 * kMHz,      0, 0, true},
  {"noNumber",           0,    0,            false, kRx, ".",         136 * kMHz,      136 * kMHz,      0, 0, true},
  {"twoPoints",          0,    0,            false, kRx, "1.2.3",     136 * kMHz,      136 * kMHz,      0, 0, true},
  // Existing channels: the TX follows the raster and the shift is recomputed.
  {"rxMovesAboveTx",     k145, k145 + 60000, false, kRx, "146.1",     14610000,        k145 + 60000,    2, 0, false},
  {"txResnapped6k25",    k145, k145 + 500,   false, kRx, "146.00625", 14600625,        k145 + 625,      2, 1, false},
  {"clampResnapsTxTo5k", k145, k145 + 625,   true,  kRx, "180",       17399500,        k145 + 500,      2, 0, true},
  {"txOnRaster6k25",     k145, k145,         true,  kTx, "145.0031",  k145,            k145,            0, 1, false},
  {"txOnRaster5k",       k145, k145,         false, kTx, "145.0031",  k145,            k145 + 500,      1, 0, false},
  {"txClamped",          k145, k145,         false, kTx, "200",       k145,            17399500,        1, 0, true},
  {"txBelowRx",          k145, k145,         false, kTx, "144.4",     k145,            14440000,        2, 0, false},
  {"emptyTxKeepsAll",    k145, k145 + 60000, false, kTx, "",          k145,            k145 + 60000,    1, 0, false},
};
// clang-format on

}  // namespace

TEST(ChannelRules, TypedFrequenciesLandInTheRecord) {
  constexpr int kChannel = 12;
  for (const FrequencyCase& c : kFrequencyCases) {
    RadioImage image = DefaultImageForBand(0);
    // An rx of 0 leaves the row as the default image has it, so the typed text has to create the
    // channel.
    if (c.rx) PutChannel(image, kChannel, c.rx, c.tx, c.raster625);
    const Record before = RecordOf(image, kChannel);
    EXPECT_EQ(ApplyChannelFrequencyText(image, kVhf, kChannel, c.field, c.typed), c.outOfRange)
        << c.name;
    const ConstChannelRecord rec = Channel(std::as_const(image), kChannel);
    EXPECT_EQ(rec.rxFreq(), c.rxAfter) << c.name;
    EXPECT_EQ(rec.txFreq(), c.txAfter) << c.name;
    EXPECT_EQ(static_cast<int>(rec.duplex()), c.duplex) << c.name;
    EXPECT_EQ(rec.bits(rec::kRaster), c.raster) << c.name;
    EXPECT_TRUE(IsChannelInUse(image, kChannel)) << c.name;
    // Tones and spare bytes are never touched by frequency editing.
    const Record after = RecordOf(image, kChannel);
    // Bytes 12 and 13 are left out because an edit may change them: the shift direction is in the
    // top bits of 12 and the raster in 13.
    for (int i : {8, 9, 10, 11, 14, 15}) EXPECT_EQ(after[i], before[i]) << c.name << " byte " << i;
  }
}

TEST(ChannelRules, OffsetBytesOfARecomputedShift) {
  RadioImage image = DefaultImageForBand(0);
  PutChannel(image, 1, k145, k145 + 60000, false);
  ApplyChannelFrequencyText(image, kVhf, 1, ChannelField::RxFreq, "146.1");
  const Record r = RecordOf(image, 1);
  // The offset is stored as packed decimal digits, lowest pair first: 146.1 less 145.6 MHz is
  // 50000 units, the digits 00050000, giving 00 00 05 00.
  EXPECT_EQ((std::array<std::uint8_t, 4>{r[4], r[5], r[6], r[7]}),
            (std::array<std::uint8_t, 4>{0x00, 0x00, 0x05, 0x00}));
  EXPECT_EQ(r[12] >> 6, 2);
}

TEST(ChannelRules, FirstReceiveFrequencyCreatesTheChannelKeepingTonesAndSpareBytes) {
  RadioImage image = DefaultImageForBand(0);
  ChannelRecord rec = Channel(image, 3);
  for (int i = 0; i < 16; ++i) rec.setByte(i, 0xFF);  // as Clear leaves it
  rec.setByte(8, 0x00);
  rec.setByte(9, 0x05);
  rec.setByte(14, 0x12);
  rec.setByte(15, 0x34);
  ApplyChannelFrequencyText(image, kVhf, 3, ChannelField::RxFreq, "146.52");
  // 146.52 MHz is 14652000 units, stored as 00 20 65 14. Creation zeroes the offset and the flags
  // in bytes 12 and 13, which held 0xFF, and leaves only the High power value 2 in byte 12.
  const Record expected = {0x00, 0x20, 0x65, 0x14, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x05, 0xFF, 0xFF, 0x02, 0x00, 0x12, 0x34};
  EXPECT_EQ(RecordOf(image, 3), expected);
  EXPECT_TRUE(IsChannelInUse(image, 3));
  EXPECT_FALSE(IsChannelScanned(image, 3));

  // A TX text on an empty row changes nothing: the cell does not exist there.
  const RadioImage before = image;
  ApplyChannelFrequencyText(image, kVhf, 4, ChannelField::TxFreq, "146");
  EXPECT_TRUE(image == before);
}

TEST(ChannelRules, EmptyReceiveTextDeletesTheChannel) {
  RadioImage image = DefaultImageForBand(0);
  PutChannel(image, 9, k145, k145 + 60000, false);
  SetChannelName(image, 9, "RPT");
  ApplyChannelFrequencyText(image, kVhf, 9, ChannelField::RxFreq, "");
  Record expected;
  expected.fill(0xFF);
  // Deleting by an empty text leaves the low half of byte 13 set and its high half clear.
  // ClearChannel in the list operations leaves 0xFF there, so the two kinds of emptied row differ
  // in this byte.
  expected[13] = 0x0F;
  EXPECT_EQ(RecordOf(image, 9), expected);
  EXPECT_FALSE(IsChannelInUse(image, 9));
  EXPECT_FALSE(IsChannelScanned(image, 9));
  EXPECT_EQ(ChannelName(image, 9), "");
}

TEST(ChannelRules, TonePowerAndScanWritesKeepTheOtherBits) {
  RadioImage image = DefaultImageForBand(0);
  PutChannel(image, 8, k145, k145, false, false);
  Channel(image, 8).setByte(12, 0x15);  // beat shift, compand, power Mid
  ApplyChannelTone(image, 8, ChannelField::Decode, 51);
  ApplyChannelTone(image, 8, ChannelField::Encode, 264);
  ApplyChannelPower(image, 8, TxPower::Low);
  ApplyChannelScan(image, 8, true);
  Record r = RecordOf(image, 8);
  // Decode uses bytes 8 and 9, encode 10 and 11. Index 51 is stored as the pair 1, 0 and 264 as 2,
  // 106, so the two bytes are not the index split into a high and a low half.
  EXPECT_EQ(r[8], 1);
  EXPECT_EQ(r[9], 0);
  EXPECT_EQ(r[10], 2);
  EXPECT_EQ(r[11], 106);
  // Power is the lowest two bits of byte 12: Low turns 0x15 into 0x14 and High makes it 0x16,
  // while the two flags in 0x14 are kept.
  EXPECT_EQ(r[12], 0x14);
  EXPECT_TRUE(IsChannelScanned(image, 8));
  ApplyChannelPower(image, 8, TxPower::High);
  ApplyChannelTone(image, 8, ChannelField::Decode, 0);
  ApplyChannelTone(image, 8, ChannelField::Encode, 999);
  r = RecordOf(image, 8);
  EXPECT_EQ(r[12], 0x16);
  for (int i = 8; i < 12; ++i) EXPECT_EQ(r[i], 0xFF) << i;
  // Channels outside 1..128 are left alone.
  const RadioImage before = image;
  // The whole image is compared because a channel number outside the range would address bytes
  // that belong to other rows.
  ApplyChannelTone(image, 0, ChannelField::Decode, 5);
  ApplyChannelPower(image, 129, TxPower::Low);
  ApplyChannelFrequencyText(image, kVhf, 129, ChannelField::RxFreq, "145");
  EXPECT_TRUE(image == before);
}

// --- Channel entries (a CSV file's lines) ---

namespace {

ChannelEntry Entry(int channel, std::optional<Freq> rx, std::optional<Freq> tx = std::nullopt) {
  ChannelEntry e;
  e.line = 7;
  e.channel = channel;
  e.rx = rx;
  e.tx = tx;
  return e;
}

// Unlike typed text, an entry is refused rather than rounded or clamped: 145.003 MHz typed in the
// grid becomes 145.005, but here it is a problem. A receive frequency that lies on both rasters,
// such as 145.000, counts as 5 kHz, so a TX of 145.00625 does not fit it.
struct EntryCase {
  const char* name;
  ChannelEntry entry;
  const char* problem;  // nullptr: accepted
};

// clang-format off
const EntryCase kEntryCases[] = {
  {"simplex",            Entry(1, k145),                    nullptr},
  {"empty",              Entry(1, std::nullopt),            nullptr},
  {"upperEdge",          Entry(1, 174 * kMHz),              nullptr},
  {"bothOn6k25",         Entry(1, k145 + 625, k145 + 1250), nullptr},
  {"both5kOnA25kRx",     Entry(1, k145, k145 + 60000),      nullptr},
  {"channel0",           Entry(0, k145),                    "channel 0 is not a number from 1 to 128"},
  {"channel129",         Entry(129, k145),                  "channel 129 is not a number from 1 to 128"},
  {"rxOffRaster",        Entry(1, k145 + 300),              "RX 145.00300 is not on the 5 kHz or 6.25 kHz raster"},
  {"rxAboveBand",        Entry(1, 17400500),                "RX 174.00500 is outside the band 136-174 MHz"},
  {"rxBelowBand",        Entry(1, 135 * kMHz),              "RX 135.00000 is outside the band 136-174 MHz"},
  {"txOutsideBand",      Entry(1, k145, 180 * kMHz),        "TX 180.00000 is outside the band 136-174 MHz"},
  // The receive frequency chooses the raster; a TX only the other raster reaches is refused.
  {"tx6k25OnA5kRx",      Entry(1, k145, k145 + 625),        "TX 145.00625 is not on the 5 kHz raster of RX 145.00000"},
  {"tx5kOnA6k25Rx",      Entry(1, k145 + 625, k145 + 500),  "TX 145.00500 is not on the 6.25 kHz raster of RX 145.00625"},
  {"txOffBothRasters",   Entry(1, k145, k145 + 10),         "TX 145.00010 is not on the 5 kHz raster of RX 145.00000"},
};
// clang-format on

// The problem as the command-line tool words it.
std::optional<std::string> EnglishProblem(const ChannelEntry& entry, BandLimits limits) {
  const std::optional<Phrase> problem = ChannelEntryProblem(entry, limits);
  if (!problem) return std::nullopt;
  return Render(*problem, Language::English);
}

}  // namespace

TEST(ChannelEntries, CheckedAgainstBandAndRaster) {
  for (const EntryCase& c : kEntryCases) {
    const auto problem = EnglishProblem(c.entry, kVhf);
    if (c.problem)
      EXPECT_EQ(problem, std::optional<std::string>(c.problem)) << c.name;
    else
      EXPECT_EQ(problem, std::nullopt) << c.name;
  }
}

TEST(ChannelEntries, NamesMustBeShortAndShowable) {
  ChannelEntry e = Entry(1, k145);
  e.name = "ABCDEF";
  EXPECT_EQ(EnglishProblem(e, kVhf), "name 'ABCDEF' is longer than 5 characters");
  e.name = "A\nB";
  EXPECT_EQ(EnglishProblem(e, kVhf), "name 'A\\x0AB' holds a character the radio cannot show");
  // Too long and unshowable at once; the test leaves open which of the two is reported and asks
  // only for a bounded text without the raw control byte.
  e.name = std::string(300, '\x07');
  const auto problem = EnglishProblem(e, kVhf);
  ASSERT_TRUE(problem);
  EXPECT_LT(problem->size(), 120u);  // a long field is cut, not repeated whole
  EXPECT_EQ(problem->find('\x07'), std::string::npos);
  // Lower case passes the check, since storing turns it into capitals.
  e.name = "rpt 1";
  EXPECT_EQ(EnglishProblem(e, kVhf), std::nullopt);
}

TEST(ChannelEntries, StoredAsTheGridStoresThem) {
  RadioImage image = DefaultImageForBand(0);
  ChannelEntry e = Entry(5, k145 + 625, k145 + 60625);
  e.decode = 12;
  e.encode = 160;
  e.scanned = true;
  e.name = "rpt";
  StoreChannelEntry(image, e);
  const ConstChannelRecord rec = Channel(std::as_const(image), 5);
  EXPECT_EQ(rec.rxFreq(), k145 + 625);
  EXPECT_EQ(rec.txFreq(), k145 + 60625);
  EXPECT_EQ(rec.duplex(), Duplex::Plus);
  EXPECT_EQ(rec.bits(rec::kRaster), 1);
  EXPECT_EQ(ToneIndex(rec.decode()), 12);
  EXPECT_EQ(ToneIndex(rec.encode()), 160);
  EXPECT_EQ(rec.txPower(), TxPower::High);  // a new channel without a power is High
  EXPECT_EQ(rec.byte(13), 0x01);
  EXPECT_TRUE(IsChannelInUse(image, 5));
  EXPECT_TRUE(IsChannelScanned(image, 5));
  EXPECT_EQ(ChannelName(image, 5), "RPT");
}

TEST(ChannelEntries, AnEntryWithoutPowerKeepsTheChannelsPowerAndOtherFlags) {
  RadioImage image = DefaultImageForBand(0);
  PutChannel(image, 2, k145, k145, false);
  Channel(image, 2).setByte(12, 0x15);  // beat shift, compand, Mid
  Channel(image, 2).setByte(13, 0xE0);  // BCL, VOX, narrow
  // Simplex at 146 MHz on the 5 kHz raster leaves the direction and raster bits at 0, so bytes 12
  // and 13 can be compared whole.
  StoreChannelEntry(image, Entry(2, 14600000));
  EXPECT_EQ(Channel(std::as_const(image), 2).byte(12), 0x15);
  EXPECT_EQ(Channel(std::as_const(image), 2).byte(13), 0xE0);
  ChannelEntry low = Entry(2, 14600000);
  low.txPower = TxPower::Low;
  StoreChannelEntry(image, low);
  EXPECT_EQ(Channel(std::as_const(image), 2).byte(12), 0x14);
}
