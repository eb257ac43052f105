// SPDX-License-Identifier: GPL-3.0-or-later
// A channel list into an image: round trips of everything the program can make through the CSV
// file and back, --replace, rows left out with their reasons, and what counts as changed.
#include <gtest/gtest.h>

#include "edit/channel_import.h"
#include "edit/channel_rules.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/settings_record.h"
#include "storage/channel_csv.h"

using namespace zr518;

namespace {

int ToneAt(const char* text) { return *FindTone(text, Language::English); }

struct Made {
  int channel;
  Freq rx;
  int raster;
  Freq tx;
  const char* encode;
  const char* decode;
  int power;
  bool scanned;
  const char* name;
  bool narrow = false;
  bool bcl = false;
  bool vox = false;
  bool txStop = false;
  int option = 0;
  bool beatShift = false;
};

// Channels made the way the window makes them: typed into the grid, then the channel dialog's
// check boxes and lists.
RadioImage MadeByTheProgram() {
  RadioImage image = DefaultImageForBand(0);
  // clang-format off
  const Made made[] = {
    {1,   14652000, kRaster5k,   14652000, "None",  "None",  2, true,  "CALL"},
    {2,   14694000, kRaster5k,   14634000, "100.0", "None",  0, true,  "RPT1"},
    {3,   14722500, kRaster5k,   14782500, "103.5", "103.5", 1, false, "A,B\"", true},
    {4,   14525000, kRaster5k,   14525000, "D023N", "D023I", 2, true,  "", false, true, true},
    {5,   14439000, kRaster5k,   14539000, "67.0",  "D754N", 2, true,  "X", false, false, false, false, 1},
    {6,   16255000, kRaster5k,   16255000, "None",  "None",  2, false, "WX", true, false, false, true},
    {7,   14500625, kRaster6k25, 14500625, "D125I", "None",  2, true,  "", false, false, false, false, 2, true},
    // 145.025 lies on both rasters: the 6.25 kHz one was chosen when the channel was made.
    {8,   14502500, kRaster6k25, 14562500, "None",  "103.5", 0, true,  "SIX"},
    {9,   14502500, kRaster5k,   14502500, "None",  "D023N", 2, true,  "FIVE"},
    {10,  14600000, kRaster5k,   14650000, "None",  "None",  2, true,  "STOP", false, false, false, true},
    {128, 17399500, kRaster5k,   13600000, "254.1", "67.0",  1, false, "LAST"},
  };
  // clang-format on
  for (const Made& m : made) {
    NewChannel(image, m.channel, m.rx, m.raster);
    ChannelRecord record = Channel(image, m.channel);
    StoreShift(record, m.rx, m.tx);
    ApplyChannelTone(image, m.channel, ChannelField::Encode, ToneAt(m.encode));
    ApplyChannelTone(image, m.channel, ChannelField::Decode, ToneAt(m.decode));
    ApplyChannelPower(image, m.channel, static_cast<TxPower>(m.power));
    ApplyChannelScan(image, m.channel, m.scanned);
    SetChannelName(image, m.channel, m.name);
    record.setNarrow(m.narrow);
    record.setBcl(m.bcl);
    record.setVox(m.vox);
    record.setTxStop(m.txStop);
    record.setOption(static_cast<ChannelOption>(m.option));
    record.setBeatShift(m.beatShift);
  }
  return image;
}

TEST(ChannelImport, WhatIsExportedComesBackByteForByte) {
  const RadioImage image = MadeByTheProgram();
  const std::string csv = WriteChannelCsv(image);
  const ChannelList list = ReadChannelCsv(csv);
  ASSERT_TRUE(list.problems.empty()) << list.problems[0].text();
  EXPECT_TRUE(list.warnings.empty());

  // Into the same image: nothing changes.
  const ChannelImport same = PlanChannelImport(image, list, false);
  EXPECT_TRUE(same.problems.empty());
  EXPECT_TRUE(same.changed.empty());
  EXPECT_EQ(same.image, image);
  EXPECT_EQ(same.listed, 11);

  // Into a fresh image of the band, replacing: the same image again, and the same text.
  const ChannelImport fresh = PlanChannelImport(DefaultImageForBand(0), list, true);
  EXPECT_TRUE(fresh.problems.empty());
  EXPECT_EQ(fresh.image, image);
  EXPECT_EQ(fresh.changed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 128}));
  EXPECT_EQ(WriteChannelCsv(fresh.image), csv);
}

TEST(ChannelImport, ReplaceEmptiesWhatTheListLeavesOutAndOnlyThat) {
  const RadioImage image = MadeByTheProgram();
  // An exported list with lines deleted and one edited, as a user edits it in a spreadsheet.
  const std::string header(kChannelCsvHeader);
  std::string csv = WriteChannelCsv(image);
  std::string kept = header + "\n";
  for (const std::string& keep : {std::string("\n2,"), std::string("\n9,")}) {
    const auto at = csv.find(keep);
    ASSERT_NE(at, std::string::npos);
    kept += csv.substr(at + 1, csv.find('\n', at + 1) - at);
  }
  kept += "10,STOP,146.000000,+,0.500000,,,,,,,,FM,5.00,,High,,,,,,Off,Off,Off,Off,Off\n";
  // A bad row still names its channel: --replace leaves channel 128 as it is.
  kept += "128,LAST,9x9,,,,,,,,,,,,,,,,,,,,,,,\n";
  const ChannelList list = ReadChannelCsv(kept);
  ASSERT_EQ(list.problems.size(), 1u);

  const ChannelImport merged = PlanChannelImport(image, list, false);
  EXPECT_EQ(merged.changed, std::vector<int>{10});
  EXPECT_FALSE(Channel(merged.image, 10).txStop());

  const ChannelImport replaced = PlanChannelImport(image, list, true);
  EXPECT_EQ(replaced.changed, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 10}));
  for (int n : {1, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(IsChannelInUse(replaced.image, n)) << n;
  for (int n : {2, 9, 10, 128}) EXPECT_TRUE(IsChannelInUse(replaced.image, n)) << n;
  // Emptied as the grid empties a row.
  RadioImage byGrid = image;
  EmptyChannel(byGrid, 1, EmptiedBy::RxCleared);
  for (std::size_t i = 0; i < kRowSize; ++i) {
    EXPECT_EQ(replaced.image.byte(ChannelAddress(1) + i), byGrid.byte(ChannelAddress(1) + i));
  }
}

TEST(ChannelImport, RowsThatDoNotFitTheBandAreLeftOutWithTheirLine) {
  const RadioImage image = DefaultImageForBand(2);  // 400-470 MHz
  const ChannelList list = ReadChannelCsv(std::string(kChannelCsvHeader) +
                                          "\n1,,446.000000,,,,,,,,,,,,,\n"
                                          "2,,146.520000,,,,,,,,,,,,,\n"
                                          "3,,446.001000,,,,,,,,,,,,,\n"
                                          "4,,446.000000,split,480.000000,,,,,,,,,,,\n"
                                          "5,,x,,,,,,,,,,,,,\n");
  const ChannelImport plan = PlanChannelImport(image, list, false);
  EXPECT_EQ(plan.stored, 1);
  EXPECT_EQ(plan.changed, std::vector<int>{1});
  ASSERT_EQ(plan.problems.size(), 4u);
  EXPECT_EQ(plan.problems[0].text(), "line 3: RX 146.52000 is outside the band 400-470 MHz");
  EXPECT_EQ(plan.problems[1].text(), "line 4: RX 446.00100 is not on the 5 kHz or 6.25 kHz raster");
  EXPECT_EQ(plan.problems[2].text(), "line 5: TX 480.00000 is outside the band 400-470 MHz");
  EXPECT_EQ(plan.problems[3].text(), "line 6, Frequency 'x': not a frequency in MHz");
}

TEST(ChannelImport, WithoutBandEdgesNothingIsStored) {
  RadioImage noEdges = DefaultImageForBand(0);
  noEdges.setByte(settings::kBandLow, 0xFF);
  const ChannelImport plan =
      PlanChannelImport(noEdges, ReadChannelCsv("Location,Frequency\n1,146.52\n"), true);
  EXPECT_EQ(plan.stored, 0);
  EXPECT_EQ(plan.image, noEdges);
  ASSERT_EQ(plan.problems.size(), 1u);
  EXPECT_EQ(plan.problems[0].text(), "the data file holds no band edges");
}

// Each problem reads as a whole line in either language: the frame and the reason from the text
// table, the file's own column names and values untouched (even one that looks like a
// placeholder), English exactly as the command-line tool has always written it.
TEST(ChannelImport, ProblemsReadInEitherLanguage) {
  const ChannelList list = ReadChannelCsv(std::string(kChannelCsvHeader) +
                                          "\n1,,146.52\n"
                                          "2,,x\n"
                                          "1,,146.52\n"
                                          "3,,146.52,split,146.52625\n"
                                          "4,abcdefg,146.52\n"
                                          "5,,%2\n");
  const ChannelImport plan = PlanChannelImport(DefaultImageForBand(0), list, false);
  RadioImage noEdges = DefaultImageForBand(0);
  noEdges.setByte(settings::kBandLow, 0xFF);
  const ChannelImport unusable = PlanChannelImport(noEdges, list, false);
  ASSERT_EQ(plan.problems.size(), 4u);
  ASSERT_EQ(plan.warnings.size(), 1u);
  ASSERT_FALSE(unusable.problems.empty());
  struct Case {
    const EntryProblem& problem;
    const char* english;
    const char* chinese;
  };
  const Case cases[] = {
      {plan.problems[0], "line 3, Frequency 'x': not a frequency in MHz",
       "第 3 行，Frequency 'x'：不是以 MHz 为单位的频率"},
      {plan.problems[1], "line 4: channel 1 is already on line 2",
       "第 4 行：信道 1 已在第 2 行出现"},
      {plan.problems[2], "line 5: TX 146.52625 is not on the 5 kHz raster of RX 146.52000",
       "第 5 行：发射频率 146.52625 不在接收频率 146.52000 的 5 kHz 步进上"},
      {plan.problems[3], "line 7, Frequency '%2': not a frequency in MHz",
       "第 7 行，Frequency '%2'：不是以 MHz 为单位的频率"},
      {plan.warnings[0], "line 6, Name 'abcdefg': cut to the radio's 5 characters: ABCDE",
       "第 6 行，Name 'abcdefg'：已截短为对讲机的 5 个字符：ABCDE"},
      {unusable.problems.back(), "the data file holds no band edges", "数据文件中没有频段边界"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.problem.text(Language::English), c.english);
    EXPECT_EQ(c.problem.text(), c.english) << "the command-line tool's words";
    EXPECT_EQ(c.problem.text(Language::Chinese), c.chinese);
  }
}

TEST(ChannelImport, TheStepAsksForARasterTheRuleDecides) {
  struct Case {
    const char* row;
    int raster;
  };
  // clang-format off
  const Case cases[] = {
    {"1,,145.025000,,,,,,,,,,,5.00,,",  kRaster5k},    // on both: the 5 kHz step keeps 5 kHz
    {"1,,145.025000,,,,,,,,,,,6.25,,",  kRaster6k25},  // on both: 6.25 kHz asked for
    {"1,,145.025000,,,,,,,,,,,12.50,,", kRaster6k25},
    {"1,,145.025000,,,,,,,,,,,37.5,,",  kRaster6k25},
    {"1,,145.025000,,,,,,,,,,,25.00,,", kRaster5k},
    {"1,,145.006250,,,,,,,,,,,5.00,,",  kRaster6k25},  // only on 6.25: the step cannot move it
    {"1,,145.005000,,,,,,,,,,,6.25,,",  kRaster5k},    // only on 5
  };
  // clang-format on
  for (const Case& c : cases) {
    const ChannelList list = ReadChannelCsv(
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n" +
        std::string(c.row) + "\n");
    const ChannelImport plan = PlanChannelImport(DefaultImageForBand(0), list, false);
    ASSERT_TRUE(plan.problems.empty()) << c.row << ": " << plan.problems[0].text();
    EXPECT_EQ(Channel(plan.image, 1).raster(), c.raster) << c.row;
  }
}

}  // namespace
