// SPDX-License-Identifier: GPL-3.0-or-later
// The generic CSV layout both ways: every Tone mode and cross mode, the polarities, split and
// off, NFM, skip, odd spellings and refusals, as tables; a file written by hand as another
// program writes it; and what the writer puts in each column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "storage/channel_csv.h"

using namespace zr518;

namespace {

const std::string kGenericHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n";

// Turns a tone list position into its text, with the language fixed so that the expected words
// hold. Position 0 reads "None".
std::string Tone(int index) { return ToneText(index, Language::English); }

// What a row says about a channel, in the words of the channel grid.
struct Read {
  // Both frequencies are empty strings when the entry holds none, as in the emptyFrequency row.
  std::string rx;
  std::string tx;
  std::string encode;
  std::string decode;
};

// The power an entry gives as 0 Low, 1 Mid, 2 High.
std::optional<int> PowerOf(const ChannelEntry& entry) {
  // A row that says nothing about power must stay apart from Low, which is 0, so the missing value
  // is passed on as no value.
  if (!entry.txPower) return std::nullopt;
  return static_cast<int>(*entry.txPower);
}

// Frequencies count in steps of 10 Hz, so 14652000 becomes "146.52000". The values are listed in
// the order of Read's fields; swapping two would compile, since they are all strings.
Read Describe(const ChannelEntry& entry) {
  return {entry.rx ? FormatMHz(*entry.rx) : "", entry.tx ? FormatMHz(*entry.tx) : "",
          Tone(entry.encode), Tone(entry.decode)};
}

// Duplex decides the transmit side: "+" gives 146.52 + 0.6 = 147.12, "-" gives 146.94 - 0.6 =
// 146.34, and split takes Offset as the transmit frequency itself. With off the transmit frequency
// equals the receive one and the 0.6 is ignored.
struct ReadCase {
  const char* name;
  // The Tone column decides which other columns count. Tone sends rToneFreq and listens for
  // nothing; TSQL uses cToneFreq both ways, so 67.0 and 103.50 give 103.5 twice; DTCS uses
  // DtcsCode both ways and ignores RxDtcsCode. Columns the mode does not use may hold nonsense, as
  // in unusedColumnsOdd, without a problem.
  std::string row;  // Location..Power after the header above
  // In Cross the left of the arrow is sent and the right is listened for; an empty side is None.
  // The received code comes from RxDtcsCode and the second polarity letter, so 023, NR, 754 with
  // Tone->DTCS gives 67.0 and D754I. A letter on the code itself, as in D023I, counts when the
  // polarity column is empty; with NR there the column wins and gives D023N and D023I.
  Read expected;
};

// clang-format off
const ReadCase kToneAndDuplexCases[] = {
  {"simplex",          "1,,146.52,,0.6,,88.5,88.5,023,NN,023,,FM,5,,",              {"146.52000", "146.52000", "None", "None"}},
  {"plus",             "1,,146.52,+,0.6,,,,,,,,,,,",                                 {"146.52000", "147.12000", "None", "None"}},
  {"minusSixDecimals", "1,,146.940000,-,0.600000,,,,,,,,,,,",                        {"146.94000", "146.34000", "None", "None"}},
  {"split",            "1,,146.52,split,147.0,,,,,,,,,,,",                           {"146.52000", "147.00000", "None", "None"}},
  {"off",              "1,,146.52,off,0.6,,,,,,,,,,,",                               {"146.52000", "146.52000", "None", "None"}},
  {"toneWhole",        "1,,146.52,,,Tone,67,103.5,,,,,,,,",                          {"146.52000", "146.52000", "67.0", "None"}},
  {"toneDecimal",      "1,,146.52,,,tone,100.0,103.5,,,,,,,,",                       {"146.52000", "146.52000", "100.0", "None"}},
  {"tsql",             "1,,146.52,,,TSQL,67.0,103.50,,,,,,,,",                       {"146.52000", "146.52000", "103.5", "103.5"}},
  {"dtcsNN",           "1,,146.52,,,DTCS,,,023,NN,754,,,,,",                          {"146.52000", "146.52000", "D023N", "D023N"}},
  {"dtcsNR",           "1,,146.52,,,DTCS,,,23,NR,,,,,,",                              {"146.52000", "146.52000", "D023N", "D023I"}},
  {"dtcsRN",           "1,,146.52,,,DTCS,,,D023N,RN,,,,,,",                           {"146.52000", "146.52000", "D023I", "D023N"}},
  {"dtcsRR",           "1,,146.52,,,DTCS,,,754,rr,,,,,,",                             {"146.52000", "146.52000", "D754I", "D754I"}},
  {"dtcsOwnPolarity",  "1,,146.52,,,DTCS,,,D023I,,,,,,,",                             {"146.52000", "146.52000", "D023I", "D023I"}},
  {"polarityColumnWins","1,,146.52,,,DTCS,,,D023I,NR,,,,,,",                          {"146.52000", "146.52000", "D023N", "D023I"}},
  {"crossToneTone",    "1,,146.52,,,Cross,67.0,103.5,,,,Tone->Tone,,,,",             {"146.52000", "146.52000", "67.0", "103.5"}},
  {"crossToneDtcs",    "1,,146.52,,,Cross,67.0,103.5,023,NR,754,Tone->DTCS,,,,",     {"146.52000", "146.52000", "67.0", "D754I"}},
  {"crossDtcsTone",    "1,,146.52,,,Cross,67.0,103.5,023,RN,754,DTCS->Tone,,,,",     {"146.52000", "146.52000", "D023I", "103.5"}},
  {"crossToTone",      "1,,146.52,,,Cross,67.0,103.5,023,NN,754,->Tone,,,,",         {"146.52000", "146.52000", "None", "103.5"}},
  {"crossToDtcs",      "1,,146.52,,,Cross,67.0,103.5,023,NN,754,->DTCS,,,,",         {"146.52000", "146.52000", "None", "D754N"}},
  {"crossDtcsTo",      "1,,146.52,,,Cross,67.0,103.5,023,NN,754,DTCS->,,,,",         {"146.52000", "146.52000", "D023N", "None"}},
  {"crossToneTo",      "1,,146.52,,,Cross,67.0,103.5,023,NN,754,Tone->,,,,",         {"146.52000", "146.52000", "67.0", "None"}},
  {"crossDtcsDtcs",    "1,,146.52,,,Cross,67.0,103.5,023,NR,754,DTCS->DTCS,,,,",     {"146.52000", "146.52000", "D023N", "D754I"}},
  {"unusedColumnsOdd", "1,,146.52,,,,69.3,bogus,999,??,x,nonsense,,,,",              {"146.52000", "146.52000", "None", "None"}},
  {"emptyFrequency",   "1,,,,,,,,,,,,,,,",                                             {"", "", "None", "None"}},
};

// Expected values for the columns that are neither frequency nor tone. An optional without a value
// means the row left the matter open, which differs from a stated false or Low.
struct FlagCase {
  const char* name;
  std::string row;
  std::optional<bool> narrow;
  // A generic row is scanned unless Skip holds S, so an empty Skip means true.
  bool scanned;
  std::optional<int> power;
  // Duplex off sets this to true; the other rows leave it without a value, not false.
  std::optional<bool> txStop;
  // Steps of 6.25, 12.5 and 37.5 kHz set it. Steps of 5 and 25 kHz or an empty TStep do not,
  // although 25 is also a multiple of 6.25.
  bool prefer6k25;
  // Names are compared after the reader has put them in capitals: "abc" comes back as "ABC".
  std::string name5;
};

// The words are taken in either case: NFM and nfm, S and s, low and MEDIUM. Mid and Medium both
// mean 1.
const FlagCase kFlagCases[] = {
  {"defaults",  "1,,146.52,,,,,,,,,,,,,",              std::nullopt, true,  std::nullopt, std::nullopt, false, ""},
  {"fm",        "1,abc,146.52,,,,,,,,,,FM,5.00,,High",  false,        true,  2,            std::nullopt, false, "ABC"},
  {"nfmSkip",   "1,,146.52,,,,,,,,,,NFM,12.5,S,low",    true,         false, 0,            std::nullopt, true,  ""},
  {"mid",       "1,,146.52,,,,,,,,,,nfm,6.25,s,Mid",    true,         false, 1,            std::nullopt, true,  ""},
  {"medium",    "1,,146.52,,,,,,,,,,,37.5,,MEDIUM",     std::nullopt, true,  1,            std::nullopt, true,  ""},
  {"step25",    "1,,146.52,,,,,,,,,,,25.00,,",          std::nullopt, true,  std::nullopt, std::nullopt, false, ""},
  {"off",       "1,,146.52,off,,,,,,,,,,,,",            std::nullopt, true,  std::nullopt, true,         false, ""},
};

// One faulty row with the full message expected for it. A change of wording in the reader has to
// be made here too.
struct RefusedCase {
  const char* name;
  // Each row carries a single fault, since the test demands exactly one problem. Some lie at the
  // edge of what is taken: 146.520001 is refused because 1 Hz is finer than the 10 Hz unit,
  // although 146.940000 with as many decimals is read; 200 is too large for "-" because 146.52 -
  // 200 falls below zero; 089 is no code because 8 and 9 are not octal digits.
  std::string row;
  std::string problem;
};

// A mode checks the columns it needs: rxDqt leaves DtcsCode empty, and the complaint is about
// RxDtcsCode alone, because ->DTCS sends no code.
const RefusedCase kRefusedCases[] = {
  {"location0",     "0,,146.52,,,,,,,,,,,,,",                 "line 2, Location '0': not a channel number from 1 to 128"},
  {"location129",   "129,,146.52,,,,,,,,,,,,,",               "line 2, Location '129': not a channel number from 1 to 128"},
  {"frequencyWord", "1,,abc,,,,,,,,,,,,,",                    "line 2, Frequency 'abc': not a frequency in MHz"},
  {"frequencyHz",   "1,,146.520001,,,,,,,,,,,,,",             "line 2, Frequency '146.520001': not a frequency in MHz"},
  {"duplex",        "1,,146.52,x,,,,,,,,,,,,",                "line 2, Duplex 'x': not empty, +, -, split or off"},
  {"offset",        "1,,146.52,+,,,,,,,,,,,,",                "line 2, Offset '': not an offset in MHz"},
  {"minusBelow0",   "1,,146.52,-,200,,,,,,,,,,,",             "line 2, Offset '200': larger than the frequency"},
  {"splitTx",       "1,,146.52,split,tx,,,,,,,,,,,",          "line 2, Offset 'tx': not a transmit frequency in MHz"},
  {"toneMode",      "1,,146.52,,,Ctcss,,,,,,,,,,",            "line 2, Tone 'Ctcss': not empty, Tone, TSQL, DTCS or Cross"},
  {"qtUnknown",     "1,,146.52,,,Tone,69.4,,,,,,,,,",         "line 2, rToneFreq '69.4': not a QT tone of the radio (67.0 .. 254.1 Hz)"},
  {"qtHundredths",  "1,,146.52,,,TSQL,,67.05,,,,,,,,",        "line 2, cToneFreq '67.05': not a QT tone of the radio (67.0 .. 254.1 Hz)"},
  {"dqtUnknown",    "1,,146.52,,,DTCS,,,024,NN,,,,,,",        "line 2, DtcsCode '024': not a DQT code of the radio (023, D023N, ...)"},
  {"dqtNotOctal",   "1,,146.52,,,DTCS,,,089,NN,,,,,,",        "line 2, DtcsCode '089': not a DQT code of the radio (023, D023N, ...)"},
  {"rxDqt",         "1,,146.52,,,Cross,,,,NN,77,->DTCS,,,,",  "line 2, RxDtcsCode '77': not a DQT code of the radio (023, D023N, ...)"},
  {"polarity",      "1,,146.52,,,DTCS,,,023,NX,,,,,,",        "line 2, DtcsPolarity 'NX': not NN, NR, RN or RR"},
  {"crossMode",     "1,,146.52,,,Cross,,,,,,Tone-DTCS,,,,",   "line 2, CrossMode 'Tone-DTCS': not a cross mode such as Tone->DTCS"},
  {"crossEmpty",    "1,,146.52,,,Cross,,,,,,->,,,,",          "line 2, CrossMode '->': not a cross mode such as Tone->DTCS"},
  {"mode",          "1,,146.52,,,,,,,,,,AM,,,",               "line 2, Mode 'AM': not FM or NFM"},
  {"step",          "1,,146.52,,,,,,,,,,,fast,,",             "line 2, TStep 'fast': not a step in kHz"},
  {"skip",          "1,,146.52,,,,,,,,,,,,P,",                "line 2, Skip 'P': not empty or S"},
  {"power",         "1,,146.52,,,,,,,,,,,,,5.0W",             "line 2, Power '5.0W': not High, Mid, Medium or Low"},
};
// clang-format on

ChannelList ReadOne(const std::string& row) { return ReadChannelCsv(kGenericHeader + row + "\n"); }

TEST(ChannelCsvGeneric, ToneModesCrossModesPolaritiesAndDuplex) {
  for (const ReadCase& c : kToneAndDuplexCases) {
    const ChannelList csv = ReadOne(c.row);
    // The text after << is evaluated only when the check fails, which is when problems[0] exists.
    ASSERT_TRUE(csv.problems.empty()) << c.name << ": " << csv.problems[0].text();
    // Stops the test here on a wrong count, because the next line indexes the entry.
    ASSERT_EQ(csv.entries.size(), 1u) << c.name;
    const Read got = Describe(csv.entries[0]);
    EXPECT_EQ(got.rx, c.expected.rx) << c.name;
    EXPECT_EQ(got.tx, c.expected.tx) << c.name;
    EXPECT_EQ(got.encode, c.expected.encode) << c.name;
    EXPECT_EQ(got.decode, c.expected.decode) << c.name;
  }
}

TEST(ChannelCsvGeneric, ModeSkipPowerStepAndName) {
  for (const FlagCase& c : kFlagCases) {
    const ChannelList csv = ReadOne(c.row);
    ASSERT_TRUE(csv.problems.empty()) << c.name << ": " << csv.problems[0].text();
    ASSERT_EQ(csv.entries.size(), 1u) << c.name;
    const ChannelEntry& e = csv.entries[0];
    // Compares optionals, so a Mode that was left empty does not pass for a stated FM, which is
    // false.
    EXPECT_EQ(e.narrow, c.narrow) << c.name;
    EXPECT_EQ(e.scanned, c.scanned) << c.name;
    EXPECT_EQ(PowerOf(e), c.power) << c.name;
    EXPECT_EQ(e.txStop, c.txStop) << c.name;
    EXPECT_EQ(e.prefer6k25, c.prefer6k25) << c.name;
    EXPECT_EQ(e.name, c.name5) << c.name;
  }
}

TEST(ChannelCsvGeneric, RefusalsNameRowColumnValueAndWhy) {
  for (const RefusedCase& c : kRefusedCases) {
    const ChannelList csv = ReadOne(c.row);
    ASSERT_EQ(csv.problems.size(), 1u) << c.name;
    EXPECT_EQ(csv.problems[0].text(), c.problem) << c.name;
    // One bad field drops the whole row; no half-filled entry may come back that an import could
    // write to a channel.
    EXPECT_TRUE(csv.entries.empty()) << c.name;
  }
}

TEST(ChannelCsvGeneric, EveryProblemOfTheFileInOnePassAndTheGoodRowsBeside) {
  const ChannelList csv = ReadChannelCsv(kGenericHeader +
                                         "1,A,146.52,,,,,,,,,,,,,\n"
                                         "2,B,999x,,,,,,,,,,,,,\n"
                                         "3,LONGNAME,146.54,,,,,,,,,,,,,\n"
                                         "4,D,146.56,,,,,,,,,,AM,,,\n"
                                         "1,E,146.58,,,,,,,,,,,,,\n");
  // Rows 1 and 3 survive. A name that is too long is a warning and keeps its row, while a bad
  // frequency, a bad mode or a repeated channel costs the row.
  ASSERT_EQ(csv.entries.size(), 2u);
  EXPECT_EQ(csv.entries[0].channel, 1);
  EXPECT_EQ(csv.entries[1].channel, 3);
  EXPECT_EQ(csv.entries[1].name, "LONGN");
  ASSERT_EQ(csv.problems.size(), 3u);
  EXPECT_EQ(csv.problems[0].text(), "line 3, Frequency '999x': not a frequency in MHz");
  EXPECT_EQ(csv.problems[1].text(), "line 5, Mode 'AM': not FM or NFM");
  // The first row with a channel number wins, and the later one is refused with a pointer to it.
  // The message has no column part, because the row as a whole is at fault.
  EXPECT_EQ(csv.problems[2].text(), "line 6: channel 1 is already on line 2");
  ASSERT_EQ(csv.warnings.size(), 1u);
  EXPECT_EQ(csv.warnings[0].text(),
            "line 4, Name 'LONGNAME': cut to the radio's 5 characters: LONGN");
  // Channels 2 and 4 are listed although their rows were refused: their numbers could be read. The
  // repeated 1 appears once.
  EXPECT_EQ(csv.listed, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ChannelCsvGeneric, HeaderByNameInAnyOrderWithSemicolonsAndUnknownColumns) {
  // The quoted "a; b" must stay one field, or the columns after it would shift by one. The byte
  // order mark must not become part of the first column name.
  const ChannelList csv = ReadChannelCsv(
      "\xEF\xBB\xBF"
      "Comment;Power;Tone;Frequency;Colour;Location;rToneFreq\r\n"
      "\"a; b\";Low;Tone;146,52;red;7;67\r\n");
  // A decimal comma is no frequency: the separator is ';', and the field says why.
  ASSERT_EQ(csv.problems.size(), 1u);
  EXPECT_EQ(csv.problems[0].text(), "line 2, Frequency '146,52': not a frequency in MHz");
  // Same rows with a decimal point and without the byte order mark, so the reading of the columns
  // themselves can be checked.
  const ChannelList good = ReadChannelCsv(
      "Comment;Power;Tone;Frequency;Colour;Location;rToneFreq\r\n"
      "\"a; b\";Low;Tone;146.52;red;7;67\r\n");
  ASSERT_TRUE(good.problems.empty()) << good.problems[0].text();
  ASSERT_EQ(good.entries.size(), 1u);
  // Location is the sixth column here; 7 proves that columns are found by their header name and
  // not by position.
  EXPECT_EQ(good.entries[0].channel, 7);
  EXPECT_EQ(PowerOf(good.entries[0]), 0);
  EXPECT_EQ(Tone(good.entries[0].encode), "67.0");
  // A header that looks like the generic layout but lacks a column it cannot do without.
  EXPECT_EQ(ReadChannelCsv("Name,Frequency\nA,146.52\n").problems.at(0).text(),
            "line 1: the header names no Location column");
  // at(0) throws when there is no problem, which fails the test instead of reading past the end of
  // the list.
  EXPECT_EQ(ReadChannelCsv("Location,Name\n1,A\n").problems.at(0).text(),
            "line 1: the header names no Frequency column");
}

// Rows as a spreadsheet puts them on the clipboard: tab-separated, a field with a comma or a
// semicolon in it needs no quotes; and the writer speaks every separator so that the reader
// gives the same entries back.
TEST(ChannelCsvGeneric, TabSeparatedTextFromASpreadsheetReadsAsTheFileDoes) {
  // The header has four of the columns. Those it lacks count as empty, so the row needs no
  // padding.
  const ChannelList tabs = ReadChannelCsv(
      "Location\tName\tFrequency\tComment\n"
      "3\tA,B\t146.52\tx; y\n");
  ASSERT_TRUE(tabs.problems.empty()) << tabs.problems[0].text();
  ASSERT_EQ(tabs.entries.size(), 1u);
  EXPECT_EQ(tabs.entries[0].channel, 3);
  EXPECT_EQ(tabs.entries[0].name, "A,B");
  // 146.52 MHz in units of 10 Hz.
  EXPECT_EQ(tabs.entries[0].rx, 14652000);

  RadioImage image = DefaultImageForBand(0);
  for (const int n : {2, 5, 9}) {
    // Channel n gets 145 MHz plus n times 25 kHz, for example 14512500 or 145.125 MHz for channel
    // 5. With different frequencies and names a mix-up of rows shows.
    Channel(image, n).setRxFreq(14500000 + n * 2500);
    SetChannelInUse(image, n, true);
    SetChannelName(image, n, "CH" + std::to_string(n));
  }
  // Channel 9 is in use but not asked for, so it must be missing too. Of the three channels asked
  // for, 2 and 5 remain.
  const int some[] = {1, 2, 5};  // 1 is empty: not written
  // The comma text, read back, is the reference for the other two separators.
  const ChannelList file = ReadChannelCsv(WriteChannelList(image, some, ','));
  for (const char separator : {'\t', ';'}) {
    const std::string text = WriteChannelList(image, some, separator);
    // Eight letters of "Location" and the separator make nine characters, so this shows that the
    // header uses the chosen separator as well.
    EXPECT_EQ(text.substr(0, 9), std::string("Location") + separator);
    const ChannelList read = ReadChannelCsv(text);
    EXPECT_TRUE(read.problems.empty()) << separator;
    EXPECT_EQ(read.listed, (std::vector<int>{2, 5})) << separator;
    // The loop below indexes both lists by one counter, so their sizes must agree first.
    ASSERT_EQ(read.entries.size(), file.entries.size());
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
      EXPECT_EQ(read.entries[i].name, file.entries[i].name) << separator;
      EXPECT_EQ(read.entries[i].rx, file.entries[i].rx) << separator;
    }
  }
}

// A file as the most common programming program writes it, by hand: CR LF, a trailing comma on
// every line, six decimals, tones without decimals, codes with and without D, quoted commas.
TEST(ChannelCsvGeneric, AHandWrittenFileOfAnotherProgram) {
  // The test needs ZR518_TEST_DATA to name the folder that holds data/. Binary mode keeps the CR
  // LF line ends as they are on disk, where text mode could turn them into LF on some platforms
  // before the reader sees them.
  std::ifstream in(std::string(std::getenv("ZR518_TEST_DATA")) + "/data/generic_layout.csv",
                   std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const ChannelList csv = ReadChannelCsv(text.str());
  ASSERT_TRUE(csv.problems.empty()) << csv.problems[0].text();
  ASSERT_EQ(csv.warnings.size(), 1u);
  // The warning shows the value as it stands in the file, then the name as stored: cut to five
  // characters and in capitals.
  EXPECT_EQ(csv.warnings[0].text(),
            "line 2, Name 'Calling': cut to the radio's 5 characters: CALLI");
  // The whole of one expected entry, in file order. The channel number is compared as well,
  // because position and number part ways: channel 7 is absent, and channel 8 is the seventh
  // entry.
  struct Expected {
    int channel;
    const char* name;
    Read read;
    std::optional<bool> narrow;
    bool scanned;
    std::optional<int> power;
  };
  // clang-format off
  const Expected expected[] = {
    {1, "CALLI", {"146.52000", "146.52000", "None",  "None"},  false, true,  2},
    {2, "RPT1",  {"146.94000", "146.34000", "100.0", "None"},  false, true,  0},
    {3, "RPT2",  {"147.22500", "147.82500", "103.5", "103.5"}, true,  false, 1},
    {4, "DCS",   {"145.25000", "145.25000", "D023N", "D023I"}, false, true,  2},
    {5, "X,Y",   {"144.39000", "145.39000", "67.0",  "D754N"}, false, true,  2},
    {6, "WX",    {"162.55000", "162.55000", "None",  "None"},  true,  false, 2},
    {8, "",      {"145.00625", "145.00625", "D125N", "None"},  false, true,  2},
  };
  // clang-format on
  ASSERT_EQ(csv.entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ChannelEntry& e = csv.entries[i];
    const Expected& x = expected[i];
    EXPECT_EQ(e.channel, x.channel) << i;
    EXPECT_EQ(e.name, x.name) << i;
    const Read got = Describe(e);
    EXPECT_EQ(got.rx, x.read.rx) << i;
    EXPECT_EQ(got.tx, x.read.tx) << i;
    EXPECT_EQ(got.encode, x.read.encode) << i;
    EXPECT_EQ(got.decode, x.read.decode) << i;
    EXPECT_EQ(e.narrow, x.narrow) << i;
    EXPECT_EQ(e.scanned, x.scanned) << i;
    EXPECT_EQ(PowerOf(e), x.power) << i;
  }
  // Index 5 is channel 6, and index 6 on the next line is channel 8. Both flags lie outside the
  // table, so they are checked by themselves.
  EXPECT_EQ(csv.entries[5].txStop, true);
  EXPECT_TRUE(csv.entries[6].prefer6k25);
}

// What the writer puts in each column for the ways a channel can send and listen.
TEST(ChannelCsvGeneric, WriterChoosesTheSimplestModeAndDuplex) {
  struct Case {
    const char* name;
    // Position 0 stands for no tone, in decode as well.
    int encode;  // tone list positions
    int decode;
    // Cast to Duplex below: 0 writes an empty column, 1 writes "+", 2 writes "-".
    int duplex;
    // In units of 10 Hz: 60000 is written as 0.600000 and 500000 as 5.000000.
    Freq offset;
    bool txStop;
    // Columns the mode does not use are filled with 88.5, 023, N and Tone->Tone rather than left
    // empty. The dtcsTone case sends D023I and listens for 103.5: rToneFreq keeps 88.5, cToneFreq
    // is 103.5, the polarity is RN with the N as filler, and the mode is DTCS->Tone.
    const char* columns;  // Duplex..CrossMode
  };
  // The positions are looked up by text, so the table does not depend on the order of the tone
  // list. The dereference needs the tone to be in it.
  const int qt67 = *FindTone("67.0", Language::English);
  const int qt103 = *FindTone("103.5", Language::English);
  const int d023 = *FindTone("D023N", Language::English);
  const int d023i = *FindTone("D023I", Language::English);
  const int d754 = *FindTone("D754N", Language::English);
  // clang-format off
  const Case cases[] = {
    {"none",          0,     0,     0, 0,      false, ",0.000000,,88.5,88.5,023,NN,023,Tone->Tone"},
    {"tone",          qt67,  0,     1, 60000,  false, "+,0.600000,Tone,67.0,88.5,023,NN,023,Tone->Tone"},
    {"tsql",          qt67,  qt67,  2, 60000,  false, "-,0.600000,TSQL,67.0,67.0,023,NN,023,Tone->Tone"},
    {"dtcs",          d023i, d023,  0, 0,      false, ",0.000000,DTCS,88.5,88.5,023,RN,023,Tone->Tone"},
    {"toneTone",      qt67,  qt103, 0, 0,      false, ",0.000000,Cross,67.0,103.5,023,NN,023,Tone->Tone"},
    {"toneDtcs",      qt67,  d754,  0, 0,      false, ",0.000000,Cross,67.0,88.5,023,NN,754,Tone->DTCS"},
    {"dtcsTone",      d023i, qt103, 0, 0,      false, ",0.000000,Cross,88.5,103.5,023,RN,023,DTCS->Tone"},
    {"toTone",        0,     qt103, 0, 0,      false, ",0.000000,Cross,88.5,103.5,023,NN,023,->Tone"},
    {"toDtcs",        0,     d754,  0, 0,      false, ",0.000000,Cross,88.5,88.5,023,NN,754,->DTCS"},
    {"dtcsTo",        d023,  0,     0, 0,      false, ",0.000000,Cross,88.5,88.5,023,NN,023,DTCS->"},
    {"dtcsDtcs",      d023,  d754,  0, 0,      false, ",0.000000,Cross,88.5,88.5,023,NN,754,DTCS->DTCS"},
    {"off",           0,     0,     0, 0,      true,  "off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone"},
    {"offWithShift",  0,     0,     1, 500000, true,  "+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A fresh image for each case, so nothing set by the one before leaks in. The writer takes the
    // simplest form that fits: the same QT both ways is TSQL, the same code both ways is DTCS even
    // with different polarities, and other pairs need Cross.
    RadioImage image = DefaultImageForBand(0);
    // The record writes through to the image. The CSV below is made from the image, so these
    // settings must arrive there.
    ChannelRecord record = Channel(image, 3);
    // The fill covers the whole row and must come first; run later, it would wipe bytes 12 and 13
    // and the values of the setters.
    for (int i = 0; i < static_cast<int>(kRowSize); ++i) record.setByte(i, 0xFF);
    record.setByte(12, 0x02);  // simplex, High, every option off
    record.setByte(13, 0x00);
    record.setRxFreq(14600000);
    record.setOffsetFreq(c.offset);
    record.setDuplex(static_cast<Duplex>(c.duplex));
    record.setEncode(ToneFromIndex(c.encode));
    record.setDecode(ToneFromIndex(c.decode));
    record.setTxStop(c.txStop);
    SetChannelInUse(image, 3, true);
    // A scanned channel has an empty Skip column, which the expected row counts on.
    SetChannelScanned(image, 3, true);
    const std::string csv = WriteChannelCsv(image);
    // Duplex has room for one word. With a shift and transmit stop together it keeps "+", and the
    // stop is carried by the last column, which is On for offWithShift.
    const std::string expected = "3,,146.000000," + std::string(c.columns) +
                                 ",FM,5.00,,High,,,,,,Off,Off,Off,Off," +
                                 (c.txStop ? "On" : "Off") + "\n";
    // The whole text is compared, so a row for a channel that is not in use would fail as well.
    EXPECT_EQ(csv, std::string(kChannelCsvHeader) + "\n" + expected) << c.name;
  }
}

// Blanks around a name are part of it (the radio shows them): written in quotes, read back
// exactly, while blanks around an unquoted field are the writer's layout and dropped.
TEST(ChannelCsvGeneric, BlanksAroundANameSurviveExportAndImport) {
  // Each name has at most five characters and no small letters, because the reader would cut or
  // capitalise it and the comparison would fail for another reason. Five blanks must not be taken
  // for an empty name, and the quote mark has to be escaped on the way out and restored on the way
  // in.
  const char* const names[] = {" AB", "AB ", " A B ", "     ", "\tX", "A\"B "};
  for (const char* name : names) {
    RadioImage image = DefaultImageForBand(0);
    Channel(image, 9).setRxFreq(14600000);
    SetChannelInUse(image, 9, true);
    SetChannelName(image, 9, name);
    const std::string csv = WriteChannelCsv(image);
    const ChannelList read = ReadChannelCsv(csv);
    ASSERT_TRUE(read.problems.empty()) << name;
    // A name that broke the quoting could split or lose the row, so the count is checked before
    // the name.
    ASSERT_EQ(read.entries.size(), 1u) << name;
    EXPECT_EQ(read.entries[0].name, name) << csv;
  }
  const ChannelList hand = ReadChannelCsv(kGenericHeader + "1,  AB  ,146.52,,,,,,,,,,,,,\n");
  ASSERT_EQ(hand.entries.size(), 1u);
  EXPECT_EQ(hand.entries[0].name, "AB");
}

// A name cut to five characters is shown in the warning as the value is: escaped, so bytes a
// terminal acts on (C1 codes as well as C0) never reach it.
TEST(ChannelCsvGeneric, NameCutWarningShowsNoControlBytes) {
  // The bytes are a bare 9B and the pair C2 9B, the UTF-8 form of the same control code. In the
  // literal the last \x9B ends at the x, which is no hex digit; a letter from a to f there would
  // be drawn into the escape.
  const ChannelList csv =
      ReadChannelCsv(kGenericHeader + "1,AB\x9B\xC2\x9Bxyz,146.52,,,,,,,,,,,,,\n");
  ASSERT_EQ(csv.warnings.size(), 1u);
  // The cut counts bytes: A, B, 9B, C2 and 9B make five, and xyz goes. Both the original value and
  // the shortened name are shown escaped.
  EXPECT_EQ(
      csv.warnings[0].text(),
      "line 2, Name 'AB\\x9B\\xC2\\x9Bxyz': cut to the radio's 5 characters: AB\\x9B\\xC2\\x9B");
}

}  // namespace
