// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli diff on two small files, the short options, and "-" for standard input and output.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli_fixture.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/settings_record.h"
#include "storage/data_file.h"

namespace zr518::test {
namespace {

// Runs the command line tool on small files and checks its exit status, both output streams and
// the files it leaves. Before and After build two images that differ in known places; saved as
// data files, they feed diff, export-csv and import-csv. Lists written by hand start with
// kListHeader, so their rows must keep its column order. Expected results are literal text, images
// built here, or the bytes a second run reaches by another route, such as a pipe instead of a
// named file.
constexpr std::string_view kListHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n";

// Two files a user might compare: the second has channel 5 moved up a step and renamed, channel
// 9 emptied, channel 12 added, the VFO on another step, the squelch level changed and a stray
// byte in the record of the empty channel 20.
RadioImage Before() {
  RadioImage image = DefaultImageForBand(0);
  for (int n : {5, 9}) {
    EmptyChannel(image, n, EmptiedBy::RxCleared);
    auto record = Channel(image, n);
    record.clearFlags();
    record.setTxPower(TxPower::High);
    // Frequencies count in steps of 10 Hz: 14550000 is the 145.50000 MHz that diff prints. With
    // the offset at 0, TX equals RX, so a later change of RX alone shows up as two lines, one for
    // each.
    record.setRxFreq(n == 5 ? 14550000 : 14600000);
    record.setOffsetFreq(0);
    // The in-use and scan marks are set on the image by channel number, not through the record.
    // Channel 9 gets both marks but no name, which is why its expected line ends in: scan yes,
    // name "".
    SetChannelInUse(image, n, true);
    SetChannelScanned(image, n, true);
  }
  SetChannelName(image, 5, "ABC");
  return image;
}

RadioImage After() {
  // Starting from Before keeps everything that is not touched below equal, so the output of diff
  // can be compared as a whole.
  RadioImage image = Before();
  Channel(image, 5).setRxFreq(14552500);
  Channel(image, 5).setTxPower(TxPower::Low);
  SetChannelName(image, 5, "ABD");
  EmptyChannel(image, 9, EmptiedBy::RxCleared);
  auto added = Channel(image, 12);
  added.setRxFreq(14480000);
  // 60000 steps of 10 Hz are 0.6 MHz. With the minus shift the transmit frequency is 14480000 -
  // 60000 = 14420000, the TX 144.20000 of the expected text.
  added.setOffsetFreq(60000);
  added.setDuplex(Duplex::Minus);
  added.setDecode({ToneType::None, 0xFF});
  added.setEncode({ToneType::Ctcss, 0});
  added.setTxPower(TxPower::High);
  added.setByte(13, 0x20);  // narrow, raster 5 kHz
  // Channel 12 is put in use without a call of SetChannelScanned, and diff is expected to say
  // "scan no" for it.
  SetChannelInUse(image, 12, true);
  SetChannelName(image, 12, "RPT");
  Vfo(image).setStep(3);
  // Flipping the lowest bit makes the byte differ whatever its default is. A fixed value could
  // equal the default, and the row C90 would then drop out of the output.
  image.setByte(settings::kFirst, static_cast<std::uint8_t>(image.byte(settings::kFirst) ^ 0x01));
  Channel(image, 20).setByte(rec::kSpare14, 0x00);
  return image;
}

// A row of the image as diff shows it: "05 03 00 ...".
std::string Hex(const RadioImage& image, std::size_t address) {
  std::string out;
  for (std::size_t i = 0; i < kRowSize; ++i) {
    // Two hex digits and the terminating null fit in the four characters. The space goes in front
    // of each byte but the first, so the row has no trailing blank to upset an exact comparison.
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", image.byte(address + i));
    if (i > 0) out += ' ';
    out += hex;
  }
  return out;
}

TEST_F(CliTest, DiffNamesEachDifferenceInWordsThenTheOtherRowsInHex) {
  ASSERT_TRUE(SaveDataFile(Path("a.dat"), Before()).ok());
  ASSERT_TRUE(SaveDataFile(Path("b.dat"), After()).ok());
  const RunResult run = Run({"diff", Path("a.dat"), Path("b.dat")});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  // Both rows are taken from freshly built images, so the expected text holds whatever the default
  // settings are; only the flipped bit sets the two rows apart.
  const std::string before = Hex(Before(), settings::kFirst);
  const std::string after = Hex(After(), settings::kFirst);
  // The whole output is compared, which also fixes the order: channels by number, then the VFO,
  // then remaining rows in hex. Channel 20 is empty on both sides, so there is nothing to say in
  // words and its record is printed as bytes, with byte 14 going from FF to 00.
  EXPECT_EQ(run.out,
            "channel 5: RX 145.50000 -> 145.52500\n"
            "channel 5: TX 145.50000 -> 145.52500\n"
            "channel 5: power High -> Low\n"
            "channel 5: name \"ABC\" -> \"ABD\"\n"
            "channel 9: in use -> empty (was RX 146.00000, TX 146.00000, decode None, encode "
            "None, power High, W/N Wide, BCL Off, VOX Off, TX stop Off, option Off, beat shift "
            "Off, raster 5 kHz, scan yes, name \"\")\n"
            "channel 12: empty -> in use: RX 144.80000, TX 144.20000, decode None, encode 67.0, "
            "power High, W/N Narrow, BCL Off, VOX Off, TX stop Off, option Off, beat shift Off, "
            "raster 5 kHz, scan no, name \"RPT\"\n"
            "channel 20: record FF FF FF FF FF FF FF FF FF FF FF FF FF 00 FF FF -> FF FF FF FF FF "
            "FF FF FF FF FF FF FF FF 00 00 FF\n"
            "VFO: step 5K -> 12.5K\n"
            "row C90: " +
                before + "\n      -> " + after + "\n");

  // The other way round the same lines turn; a file against itself says nothing.
  const RunResult back = Run({"diff", Path("b.dat"), Path("a.dat")});
  EXPECT_EQ(back.status, 1);
  EXPECT_NE(back.out.find("channel 5: RX 145.52500 -> 145.50000\n"), std::string::npos);
  const RunResult same = Run({"diff", Path("a.dat"), Path("a.dat")});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.err, "");
}

TEST_F(CliTest, DiffTroubleIsStatusTwoNeverOneOrZero) {
  ASSERT_TRUE(SaveDataFile(Path("a.dat"), Before()).ok());
  WriteBytes(Path("junk.dat"), ByteVector(100, 0x41));
  // A script reads 1 as "the files differ": no usage error or unreadable file may say so.
  const std::vector<std::vector<std::string>> cases = {
      {"diff"},
      {"diff", Path("a.dat")},
      {"diff", Path("a.dat"), Path("a.dat"), Path("a.dat")},
      {"diff", "--output", Path("x"), Path("a.dat"), Path("a.dat")},
      {"diff", Path("a.dat"), Path("missing.dat")},
      {"diff", Path("junk.dat"), Path("a.dat")},
      {"diff", "-", "-"},
  };
  for (const auto& args : cases) {
    // Standard input holds a valid data file here, so the case with two dashes can fail only
    // because one input is asked to serve twice, not because the input is empty or damaged.
    const RunResult run = Run(args, {}, Path("a.dat"));
    EXPECT_EQ(run.status, 2) << args.size() << " " << run.err;
    EXPECT_EQ(run.out, "") << run.err;
    EXPECT_FALSE(run.err.empty());
  }
}

TEST_F(CliTest, DashIsStandardInputAndOutput) {
  const RadioImage image = After();
  ASSERT_TRUE(SaveDataFile(Path("b.dat"), image).ok());
  ASSERT_TRUE(SaveDataFile(Path("a.dat"), Before()).ok());
  // A data file from standard input, the list to standard output.
  const RunResult fromFile = Run({"export-csv", Path("b.dat")});
  // The runs below are measured against this output, so the test stops here if the export from a
  // named file fails.
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export-csv", "-"},
                                               {"export-csv", "-", "--output", "-"},
                                               {"export-csv", "-", "-o", "-"},
                                               {"export-csv", "-", "-o-"}}) {
    const RunResult run = Run(args, {}, Path("b.dat"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, fromFile.out);
  }
  // The list from standard input, the new data file to standard output.
  WriteBytes(Path("list.csv"), ByteVector(fromFile.out.begin(), fromFile.out.end()));
  ASSERT_EQ(Run({"import-csv", Path("a.dat"), Path("list.csv"), "-o", Path("file.dat")}).status, 0);
  // The second argument of Run names the file that takes standard output, the third the file that
  // feeds standard input. Sending the binary data straight to a file allows a comparison with
  // file.dat byte by byte.
  const RunResult piped =
      Run({"import-csv", Path("a.dat"), "-", "--output", "-"}, Path("piped.dat"), Path("list.csv"));
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(ReadBytes(Path("piped.dat")), ReadBytes(Path("file.dat")));
  const RunResult dataIn =
      Run({"import-csv", "-", Path("list.csv"), "-o", Path("in.dat")}, {}, Path("a.dat"));
  ASSERT_EQ(dataIn.status, 0) << dataIn.err;
  EXPECT_EQ(ReadBytes(Path("in.dat")), ReadBytes(Path("file.dat")));
  // One standard input for two files is a usage error; a data file that is not one is named
  // as standard input.
  EXPECT_EQ(Run({"import-csv", "-", "-", "-o", Path("x.dat")}, {}, Path("a.dat")).status, 1);
  const RunResult junk = Run({"export-csv", "-"}, {}, Path("list.csv"));
  EXPECT_EQ(junk.status, 2);
  EXPECT_EQ(junk.err, "zr518-cli: standard input: Incorrect File Type.\n");
  // Run without an input file gives the command an empty standard input, which has a message of
  // its own, apart from that for a wrong file type.
  const RunResult empty = Run({"info", "-"});
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.err, "zr518-cli: standard input: the file is empty\n");
  EXPECT_FALSE(fs::exists(Path("x.dat")));
}

TEST_F(CliTest, ShortOptionsAreTheLongOnes) {
  // -o FILE, -oFILE and --output FILE make the same file; -p is --port.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"new", "--band", "3", "-o", Path("a.dat")},
        {"new", "-o" + Path("a.dat"), "--band", "3"},
        {"new", "--band=3", "--output=" + Path("a.dat")}}) {
    // The file of the previous round must go first, or a spelling that wrote nothing would pass on
    // the old bytes.
    fs::remove(Path("a.dat"));
    const RunResult run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(Path("a.dat")), EncodeDataFile(DefaultImageForBand(3)));
  }
  // Given twice in two spellings, or where the command has no such option, they are refused.
  const RunResult twice = Run({"new", "--band", "3", "-o", Path("b.dat"), "--output", Path("c")});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.errLines().at(0), "zr518-cli: option --output is given twice");
  // The short option was typed but the long one is named: -p is turned into --port before the
  // command checks whether it has such an option. For -x there is no long form, so it is reported
  // as typed.
  const RunResult noPort = Run({"info", "-p", "sim:", Path("a.dat")});
  EXPECT_EQ(noPort.status, 1);
  EXPECT_EQ(noPort.errLines().at(0), "zr518-cli: unknown option '--port'");
  const RunResult unknown = Run({"info", "-x", Path("a.dat")});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.errLines().at(0), "zr518-cli: unknown option '-x'");
  const RunResult read = Run({"read", "-p"});
  EXPECT_EQ(read.status, 1);
  EXPECT_EQ(read.errLines().at(0), "zr518-cli: option --port needs a value");
}

// The hand-written file of another program (tests/storage/data): in with one command, out in the
// same layout, and back in to the same bytes.
TEST_F(CliTest, AnotherProgramsListGoesInAndComesBackOut) {
  const std::string list =
      std::string(std::getenv("ZR518_TEST_DATA")) + "/../storage/data/generic_layout.csv";
  ASSERT_TRUE(SaveDataFile(Path("blank.dat"), DefaultImageForBand(0)).ok());
  const RunResult in = Run({"import-csv", Path("blank.dat"), list, "-o", Path("radio.dat")});
  ASSERT_EQ(in.status, 0) << in.err;
  // Nothing is lost silently: the one change on the way is named.
  EXPECT_EQ(in.err, "zr518-cli: " + list +
                        ": warning: line 2, Name 'Calling': cut to the radio's 5 characters: "
                        "CALLI\n");
  const RunResult out = Run({"export-csv", Path("radio.dat"), "-o", Path("radio.csv")});
  ASSERT_EQ(out.status, 0) << out.err;
  const std::string exported = ReadText(Path("radio.csv"));
  // The leading line break ties the match to the start of a row, so channel 2 cannot be found
  // inside the row of a channel such as 12.
  EXPECT_NE(exported.find("\n2,RPT1,146.940000,-,0.600000,Tone,100.0,"), std::string::npos);
  EXPECT_NE(exported.find("\n6,WX,162.550000,off,0.000000,,"), std::string::npos);
  // The start is the same blank file as for the first import, so bytes that the list does not
  // carry are equal in both results. The name was already cut to CALLI on the way in, hence no
  // warning this time.
  const RunResult back = Run(
      {"import-csv", Path("blank.dat"), Path("radio.csv"), "-o", Path("again.dat"), "--replace"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.err, "");
  EXPECT_EQ(ReadBytes(Path("again.dat")), ReadBytes(Path("radio.dat")));
}

TEST_F(CliTest, ReplaceEmptiesTheChannelsAListLeavesOut) {
  ASSERT_TRUE(SaveDataFile(Path("a.dat"), Before()).ok());  // channels 5 and 9 in use
  // The row describes channel 5 as Before made it. The empty Skip column leaves the channel
  // scanned, so importing the row changes nothing and the first diff below has status 0, with
  // channel 9 kept as well.
  const std::string list = std::string(kListHeader) + "5,ABC,145.500000,,,,,,,,,,FM,5.00,,High\n";
  WriteBytes(Path("list.csv"), ByteVector(list.begin(), list.end()));
  ASSERT_EQ(Run({"import-csv", Path("a.dat"), Path("list.csv"), "-o", Path("kept.dat")}).status, 0);
  const RunResult kept = Run({"diff", Path("a.dat"), Path("kept.dat")});
  EXPECT_EQ(kept.status, 0) << kept.out;
  ASSERT_EQ(
      Run({"import-csv", Path("a.dat"), Path("list.csv"), "-o", Path("replaced.dat"), "--replace"})
          .status,
      0);
  const RunResult replaced = Run({"diff", Path("a.dat"), Path("replaced.dat")});
  EXPECT_EQ(replaced.status, 1);
  EXPECT_TRUE(replaced.out.starts_with("channel 9: in use -> empty")) << replaced.out;
  EXPECT_EQ(replaced.out.find("channel 5"), std::string::npos) << replaced.out;
}

TEST_F(CliTest, EveryProblemIsNamedAndSkipInvalidImportsTheRest) {
  ASSERT_TRUE(SaveDataFile(Path("a.dat"), DefaultImageForBand(0)).ok());
  const std::string list = std::string(kListHeader) +
                           "1,ONE,146.520000,,,,,,,,,,,,,\n"
                           "2,TWO,446.000000,,,,,,,,,,,,,\n"
                           "3,THREE,146.540000,,,Tone,69.4,,,,,,,,,\n"
                           "4,FOUR,146.560000,,,,,,,,,,,,S,\n";
  WriteBytes(Path("list.csv"), ByteVector(list.begin(), list.end()));
  // Without --skip-invalid one bad row is enough to stop the import, but reading goes on to the
  // end so that both problems are named in one run.
  const RunResult refused =
      Run({"import-csv", Path("a.dat"), Path("list.csv"), "-o", Path("out.dat")});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "zr518-cli: " + Path("list.csv") + ": line 3: RX 446.00000 is outside the band " +
                "136-174 MHz\n"
                "zr518-cli: " +
                Path("list.csv") +
                ": line 4, rToneFreq '69.4': not a QT tone of the radio (67.0 .. 254.1 Hz)\n"
                "zr518-cli: nothing written: 2 rows with problems (--skip-invalid imports the "
                "others)\n");
  EXPECT_FALSE(fs::exists(Path("out.dat")));

  const RunResult skipped =
      Run({"import-csv", Path("a.dat"), Path("list.csv"), "-o", Path("out.dat"), "--skip-invalid"});
  EXPECT_EQ(skipped.status, 0);
  // The two problems are still reported, without the third line of the refusal, and the status is
  // 0 because the good rows were written.
  EXPECT_EQ(skipped.errLines().size(), 2u) << skipped.err;
  const LoadOutcome out = LoadDataFile(Path("out.dat"));
  ASSERT_TRUE(out.loaded());
  for (int n : {1, 4}) EXPECT_TRUE(IsChannelInUse(*out.image, n)) << n;
  for (int n : {2, 3}) EXPECT_FALSE(IsChannelInUse(*out.image, n)) << n;
  EXPECT_FALSE(IsChannelScanned(*out.image, 4));
}

}  // namespace
}  // namespace zr518::test
