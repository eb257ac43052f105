// SPDX-License-Identifier: GPL-3.0-or-later
// The older channel CSV layout (Channel,RX,TX,Decode,Encode,Power,Scan,Name) as the reader still
// takes it: quoting, line ends, header, missing Name, and every refusal with its one-line message.
#include "storage/channel_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "model/band_setup.h"
#include "model/channel_table.h"

using namespace zr518;

namespace {

constexpr Freq kMHz = 100000;
// The tables below are built from this string when the program starts. Within one source file that
// happens from top to bottom, so it has to stand above them.
const std::string kHeader = "Channel,RX,TX,Decode,Encode,Power,Scan,Name\n";

struct ReadCase {
  const char* name;
  // A row has eight fields, or seven when Name is missing. With an empty RX the rest of the row is
  // not looked at, so "bad" and "TOOLONG" raise no problem and the entry holds little more than
  // its channel.
  std::string text;
  ChannelEntry expected;  // the only entry read
};

// Builds the expected entry, with decode before encode as in the columns. Frequencies are in units
// of 10 Hz and tones are list positions, so the plain case reads 145.125, 67.0 and D023N as
// 14512500, 1 and 52. An empty TX stays without a value here; it is not filled in from RX.
ChannelEntry Expect(int line, int channel, std::optional<Freq> rx, std::optional<Freq> tx,
                    int decode, int encode, std::optional<int> power, bool scanned,
                    std::string name) {
  ChannelEntry entry;
  entry.line = line;
  entry.channel = channel;
  entry.rx = rx;
  entry.tx = tx;
  entry.decode = decode;
  entry.encode = encode;
  // Left without a value when the row names no power. The cast relies on Low, Mid and High being
  // 0, 1 and 2.
  if (power) entry.txPower = static_cast<TxPower>(*power);
  entry.scanned = scanned;
  entry.name = std::move(name);
  return entry;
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
  // Shown when a check fails, to tell the cases apart.
  const char* name;
  // Some refusals are about form, not value: 0005 is too long for a channel number although it
  // equals 5, and 14500 has too many digits before the decimal point. In unclosedQuote the open
  // quote swallows the second row, so there is one problem, on the line where the row began.
  std::string text;
  // The message must fit on one line whatever the field holds: a line end inside quotes is shown
  // as \x0A, and a field of 5000 characters is cut and ends in three dots.
  std::string problem;
};

// clang-format off
const RefusedCase kRefusedCases[] = {
  {"fieldCount",       "5,145\n",                           "line 1: expected 8 fields, found 2"},
  {"nineFields",       "5,145,,,,,,,x\n",                   "line 1: expected 8 fields, found 9"},
  {"channelZero",      "0,145,,,,,,\n",                     "line 1, Channel '0': not a channel number from 1 to 128"},
  {"channelWord",      "five,145,,,,,,\n",                  "line 1, Channel 'five': not a channel number from 1 to 128"},
  {"channelTooLong",   "0005,145,,,,,,\n",                  "line 1, Channel '0005': not a channel number from 1 to 128"},
  {"channelEmpty",     ",145,,,,,,\n",                      "line 1, Channel '': not a channel number from 1 to 128"},
  {"rxWord",           "5,abc,,,,,,\n",                     "line 1, RX 'abc': not a frequency in MHz"},
  {"rxSixDecimals",    "5,145.000001,,,,,,\n",              "line 1, RX '145.000001': not a frequency in MHz"},
  {"rxFiveDigits",     "5,14500,,,,,,\n",                   "line 1, RX '14500': not a frequency in MHz"},
  {"rxSign",           "5,-145,,,,,,\n",                    "line 1, RX '-145': not a frequency in MHz"},
  {"txWord",           "5,145,x,,,,,\n",                    "line 1, TX 'x': not a frequency in MHz"},
  {"decode",           "5,145,,67,,,,\n",                   "line 1, Decode '67': not a tone of the list (None, 67.0, D023N, ...)"},
  {"encode",           "5,145,,,D999N,,,\n",                "line 1, Encode 'D999N': not a tone of the list (None, 67.0, D023N, ...)"},
  {"power",            "5,145,,,,Max,,\n",                  "line 1, Power 'Max': not Low, Mid or High"},
  {"scan",             "5,145,,,,,maybe,\n",                "line 1, Scan 'maybe': not yes or no"},
  {"duplicate",        "5,145,,,,,,\n7,146,,,,,,\n5,,,,,,,\n", "line 3: channel 5 is already on line 1"},
  {"unclosedQuote",    "5,145,,,,,,\"AB\n6,146,,,,,,\n",    "line 1: a quoted field is not closed"},
  {"textAfterQuote",   "5,145,,,,,,\"AB\"C\n",              "line 1: text after a closing quote"},
  // Control characters are escaped and a long field is cut: the message stays one short line.
  {"controlInField",   "5,145,,,,,\x1B[2J,\n",               "line 1, Scan '\\x1B[2J': not yes or no"},
  {"longField",        "5,145,,,,," + std::string(5000, 'y') + ",\n", "line 1, Scan 'yyyyyyyyyyyyyyyyyyyyyyyy...': not yes or no"},
  {"quotedNewlineShown","5,\"14\n5\",,,,,,\n",              "line 1, RX '14\\x0A5': not a frequency in MHz"},
};
// clang-format on

}  // namespace

TEST(ChannelCsvRead, TakesTheTextOfEveryWellFormedLine) {
  for (const ReadCase& c : kReadCases) {
    const ChannelList csv = ReadChannelCsv(c.text);
    EXPECT_TRUE(csv.problems.empty()) << c.name;
    ASSERT_FALSE(csv.entries.empty()) << c.name;
    EXPECT_EQ(csv.entries.back(), c.expected) << c.name;
  }
}

TEST(ChannelCsvRead, RefusesWithOneLineNamingTheLine) {
  for (const RefusedCase& c : kRefusedCases) {
    const ChannelList csv = ReadChannelCsv(c.text);
    ASSERT_EQ(csv.problems.size(), 1u) << c.name;
    EXPECT_EQ(csv.problems[0].text(), c.problem) << c.name;
    // The bad row is left out; the good ones around it are read.
    for (const ChannelEntry& entry : csv.entries) EXPECT_NE(entry.line, csv.problems[0].line);
  }
}

TEST(ChannelCsvRead, NoInputBreaksTheOneLineMessage) {
  // Every byte value in every field position: the answer is entries or a single printable line.
  for (int b = 0; b < 256; ++b) {
    // 256 byte values in 8 fields make 2048 texts.
    for (int field = 0; field < 8; ++field) {
      std::string fields[8] = {"5", "145", "", "", "", "", "", ""};
      // The byte is appended to a valid row, so some texts stay valid: '1' in the first field
      // makes channel 51. A comma adds a ninth field, and a quote mark or line end tests the
      // splitting into fields and rows.
      fields[field] += static_cast<char>(b);
      std::string text;
      // A comma goes before each field but the first, so the row starts with the channel.
      for (int i = 0; i < 8; ++i) text += (i ? "," : "") + fields[i];
      const ChannelList csv = ReadChannelCsv(text);
      for (const EntryProblem& problem : csv.problems) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // count as below 0x20.
        for (const char c : problem.text())
          EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << b << " in " << field;
        // The limit holds because long fields are cut before they go into the message.
        EXPECT_LT(problem.text().size(), 200u);
      }
    }
  }
  // Empty text is no error: it gives neither entries nor problems.
  EXPECT_EQ(ReadChannelCsv("").entries.size(), 0u);
  EXPECT_TRUE(ReadChannelCsv("").problems.empty());
  EXPECT_EQ(ReadChannelCsv(kHeader).entries.size(), 0u);
}
