// SPDX-License-Identifier: GPL-3.0-or-later
// The channel CSV format on its own: what the reader takes from a text (quoting, line ends,
// header, missing Name), every refusal with its one-line message, and the writer's text.
#include "storage/channel_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

constexpr Freq kMHz = 100000;
const std::string kHeader = "Channel,RX,TX,Decode,Encode,Power,Scan,Name\n";

struct ReadCase {
  const char* name;
  std::string text;
  ChannelEntry expected;  // the only entry read
};

ChannelEntry Expect(int line, int channel, std::optional<Freq> rx, std::optional<Freq> tx,
                    int decode, int encode, std::optional<int> power, bool scanned,
                    std::string name) {
  std::optional<TxPower> txPower;
  if (power) txPower = static_cast<TxPower>(*power);
  return ChannelEntry{line, channel, rx, tx, decode, encode, txPower, scanned, std::move(name)};
}

// clang-format off
const ReadCase kReadCases[] = {
  {"plain",            kHeader + "5,145.125,145.725,67.0,D023N,Mid,yes,RPT\n",  Expect(2, 5, 14512500, 14572500, 1, 52, 1, true, "RPT")},
  {"noHeader",         "5,145.125,,,,,,\n",                                        Expect(1, 5, 14512500, std::nullopt, 0, 0, std::nullopt, false, "")},
  {"sevenFields",      "5,145,,None,none,HIGH,No\n",                                Expect(1, 5, 14500000, std::nullopt, 0, 0, 2, false, "")},
  {"quotedComma",      "5,145,,,,,,\"A,B\"\n",                                     Expect(1, 5, 14500000, std::nullopt, 0, 0, std::nullopt, false, "A,B")},
  {"doubledQuote",     "5,145,,,,,,\"A\"\"B\"\n",                                  Expect(1, 5, 14500000, std::nullopt, 0, 0, std::nullopt, false, "A\"B")},
  {"quotedNewline",    "\"5\",145,,,,,,\"A\nB\"\n",                                Expect(1, 5, 14500000, std::nullopt, 0, 0, std::nullopt, false, "A\nB")},
  {"spacesTrimmed",    "  5 , 145.5 ,  , D754I ,,low, yes , X \n",                 Expect(1, 5, 14550000, std::nullopt, 264, 0, 0, true, "X")},
  {"quotedKeepsBlank", "5,145,,,,,,\" X \"\n",                                     Expect(1, 5, 14500000, std::nullopt, 0, 0, std::nullopt, false, " X ")},
  {"byteOrderMarkCrlf","\xEF\xBB\xBF" "Channel,RX\r\n\r\n5,145,,,,,,\r\n",          Expect(3, 5, 14500000, std::nullopt, 0, 0, std::nullopt, false, "")},
  {"noFinalNewline",   "5,145,,,,,,",                                              Expect(1, 5, 14500000, std::nullopt, 0, 0, std::nullopt, false, "")},
  {"emptyRxIgnoresRest","5,,999,bad,bad,bad,bad,TOOLONG\n",                        Expect(1, 5, std::nullopt, std::nullopt, 0, 0, std::nullopt, false, "")},
  {"lineAfterQuotedNl","1,145,,,,,,\"a\nb\"\n5,146,,,,,,\n",                       Expect(3, 5, 14600000, std::nullopt, 0, 0, std::nullopt, false, "")},
};
// clang-format on

struct RefusedCase {
  const char* name;
  std::string text;
  std::string problem;
};

// clang-format off
const RefusedCase kRefusedCases[] = {
  {"fieldCount",       "5,145\n",                           "line 1: expected 8 fields, found 2"},
  {"nineFields",       "5,145,,,,,,,x\n",                   "line 1: expected 8 fields, found 9"},
  {"channelZero",      "0,145,,,,,,\n",                     "line 1: channel '0' is not a number from 1 to 128"},
  {"channelWord",      "five,145,,,,,,\n",                  "line 1: channel 'five' is not a number from 1 to 128"},
  {"channelTooLong",   "0005,145,,,,,,\n",                  "line 1: channel '0005' is not a number from 1 to 128"},
  {"channelEmpty",     ",145,,,,,,\n",                      "line 1: channel '' is not a number from 1 to 128"},
  {"rxWord",           "5,abc,,,,,,\n",                     "line 1: RX 'abc' is not a frequency in MHz"},
  {"rxSixDecimals",    "5,145.000001,,,,,,\n",              "line 1: RX '145.000001' is not a frequency in MHz"},
  {"rxFiveDigits",     "5,14500,,,,,,\n",                   "line 1: RX '14500' is not a frequency in MHz"},
  {"rxSign",           "5,-145,,,,,,\n",                    "line 1: RX '-145' is not a frequency in MHz"},
  {"txWord",           "5,145,x,,,,,\n",                    "line 1: TX 'x' is not a frequency in MHz"},
  {"decode",           "5,145,,67,,,,\n",                   "line 1: decode '67' is not a tone of the list (None, 67.0, D023N, ...)"},
  {"encode",           "5,145,,,D999N,,,\n",                "line 1: encode 'D999N' is not a tone of the list (None, 67.0, D023N, ...)"},
  {"power",            "5,145,,,,Max,,\n",                  "line 1: power 'Max' is not Low, Mid or High"},
  {"scan",             "5,145,,,,,maybe,\n",                "line 1: scan 'maybe' is not yes or no"},
  {"duplicate",        "5,145,,,,,,\n7,146,,,,,,\n5,,,,,,,\n", "line 3: channel 5 is already on line 1"},
  {"unclosedQuote",    "5,145,,,,,,\"AB\n6,146,,,,,,\n",    "line 1: a quoted field is not closed"},
  {"textAfterQuote",   "5,145,,,,,,\"AB\"C\n",              "line 1: text after a closing quote"},
  // Control characters are escaped and a long field is cut: the message stays one short line.
  {"controlInField",   "5,145,,,,,\x1B[2J\n,\n",             "line 1: scan '\\x1B[2J' is not yes or no"},
  {"longField",        "5,145,,,,," + std::string(5000, 'y') + ",\n", "line 1: scan 'yyyyyyyyyyyyyyyyyyyyyyyy...' is not yes or no"},
  {"quotedNewlineShown","5,\"14\n5\",,,,,,\n",              "line 1: RX '14\\x0A5' is not a frequency in MHz"},
};
// clang-format on

}  // namespace

TEST(ChannelCsvRead, TakesTheTextOfEveryWellFormedLine) {
  for (const ReadCase& c : kReadCases) {
    const ChannelCsv csv = ReadChannelCsv(c.text);
    EXPECT_EQ(csv.problem, std::nullopt) << c.name;
    ASSERT_FALSE(csv.entries.empty()) << c.name;
    EXPECT_EQ(csv.entries.back(), c.expected) << c.name;
  }
}

TEST(ChannelCsvRead, RefusesWithOneLineNamingTheLine) {
  for (const RefusedCase& c : kRefusedCases) {
    const ChannelCsv csv = ReadChannelCsv(c.text);
    EXPECT_EQ(csv.problem, c.problem) << c.name;
    EXPECT_TRUE(csv.entries.empty()) << c.name;
  }
}

TEST(ChannelCsvRead, NoInputBreaksTheOneLineMessage) {
  // Every byte value in every field position: the answer is entries or a single printable line.
  for (int b = 0; b < 256; ++b) {
    for (int field = 0; field < 8; ++field) {
      std::string fields[8] = {"5", "145", "", "", "", "", "", ""};
      fields[field] += static_cast<char>(b);
      std::string text;
      for (int i = 0; i < 8; ++i) text += (i ? "," : "") + fields[i];
      const ChannelCsv csv = ReadChannelCsv(text);
      if (!csv.problem) continue;
      for (const char c : *csv.problem)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << b << " in " << field;
      EXPECT_LT(csv.problem->size(), 200u);
    }
  }
  EXPECT_EQ(ReadChannelCsv("").entries.size(), 0u);
  EXPECT_EQ(ReadChannelCsv("").problem, std::nullopt);
  EXPECT_EQ(ReadChannelCsv(kHeader).entries.size(), 0u);
}

TEST(ChannelCsvWrite, ListsTheChannelsInUseAsTheGridShowsThem) {
  RadioImage image = DefaultImageForBand(0);
  auto put = [&](int n, Freq rx, Duplex duplex, Freq offset, TxPower power, bool scanned,
                 const char* name) {
    ChannelRecord rec = Channel(image, n);
    for (int i = 0; i < 16; ++i) rec.setByte(i, i >= 8 && i < 12 ? 0xFF : 0x00);
    rec.setRxFreq(rx);
    rec.setOffsetFreq(offset);
    rec.setDuplex(duplex);
    rec.setTxPower(power);
    SetChannelInUse(image, n, true);
    SetChannelScanned(image, n, scanned);
    SetChannelName(image, n, name);
  };
  put(2, 145 * kMHz, Duplex::Minus, 60000, TxPower::Mid, true, "A,B");
  put(10, 146 * kMHz, Duplex::Plus, 60000, TxPower::Low, false, "Q\"");
  Channel(image, 10).setDecode({ToneType::DcsNormal, 1});
  EXPECT_EQ(WriteChannelCsv(image), kHeader +
                                        "2,145.00000,144.40000,None,None,Mid,yes,\"A,B\"\n"
                                        "10,146.00000,146.60000,D023N,None,Low,no,\"Q\"\"\"\n");

  // What the writer writes, the reader reads back as the same channels.
  const ChannelCsv back = ReadChannelCsv(WriteChannelCsv(image));
  ASSERT_EQ(back.problem, std::nullopt);
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[0], Expect(2, 2, 145 * kMHz, 14440000, 0, 0, 1, true, "A,B"));
  EXPECT_EQ(back.entries[1], Expect(3, 10, 146 * kMHz, 14660000, 52, 0, 0, false, "Q\""));
}
