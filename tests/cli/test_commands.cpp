// SPDX-License-Identifier: GPL-3.0-or-later
// zr518-cli run as a user runs it: exit statuses, the lines on standard error, and the files and
// output it produces.
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>

#include "cli_fixture.h"
#include "model/band_setup.h"
#include "model/channel_table.h"
#include "storage/data_file.h"
#include "version.h"

namespace zr518::test {
namespace {

// Runs the command-line program and compares its exit status, output and files with what the model
// and storage code yields inside the test. The usual path is to build an image or raw bytes, save
// them in the test's folder, run one command and then check the texts or load the file it wrote.
// Status 0 stands for success, 1 for a wrong command line, and 2 for input or output that failed.
// SampleImage supplies the filled channel list for the info and CSV tests.
TEST_F(CliTest, NewWritesTheDefaultImageOfEachBand) {
  for (int band = 0; band < 5; ++band) {
    const std::string path = Path("band" + std::to_string(band) + ".dat");
    const RunResult run = Run({"new", "--band", std::to_string(band), "--output", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ByteVector bytes = ReadBytes(path);
    const RadioImage expected = DefaultImageForBand(band);
    EXPECT_EQ(bytes, EncodeDataFile(expected)) << band;
    auto decoded = DecodeDataFile(bytes);
    ASSERT_TRUE(decoded.ok()) << band;
    EXPECT_EQ(decoded.value(), expected) << band;
  }
  // The other spelling of an option, and replacing an existing file.
  ASSERT_EQ(Run({"new", "--output=" + Path("band0.dat"), "--band=4"}).status, 0);
  EXPECT_EQ(ReadBytes(Path("band0.dat")), EncodeDataFile(DefaultImageForBand(4)));
}

// Each damaged file breaks one thing, and three commands that read a data file must refuse it with
// the same single line and no output.
TEST_F(CliTest, RefusedFilesExitTwoWithTheProgramsText) {
  ByteVector plain = PlainLayout(DefaultImageForBand(0));
  ByteVector lower = plain;
  // Setting bit 0x20 turns a capital ASCII letter into a small one, 0x41 into 0x61 for example.
  // The length stays right, so only these six bytes can be the cause of the refusal.
  for (int i = 0; i < 6; ++i) lower[static_cast<std::size_t>(i)] |= 0x20;
  lower.push_back(0x00);
  // One byte is dropped before the zero is added, so the file is as long as the bare layout but
  // the layout in it is one byte short.
  ByteVector shortLayout(plain.begin(), plain.end() - 1);
  shortLayout.push_back(0x00);
  const ByteVector encoded = EncodeDataFile(DefaultImageForBand(3));
  ByteVector truncated(encoded.begin(), encoded.begin() + 100);
  // The original last byte is kept at the end, so the file still closes as the encoder left it and
  // only the data in front is cut to 100 bytes.
  truncated.push_back(encoded.back());
  // The fixed seed makes the same 777 bytes on every run, so a failure can be repeated.
  std::mt19937 random(1);
  ByteVector noise(777);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  WriteBytes(Path("lower.dat"), lower);
  WriteBytes(Path("short.dat"), shortLayout);
  WriteBytes(Path("truncated.dat"), truncated);
  WriteBytes(Path("noise.dat"), noise);

  for (const char* name : {"lower.dat", "short.dat", "truncated.dat", "noise.dat"}) {
    for (const char* command : {"info", "dump", "export-csv"}) {
      const RunResult run = Run({command, Path(name)});
      EXPECT_EQ(run.status, 2) << command << " " << name;
      EXPECT_EQ(run.out, "") << command << " " << name;
      // Must stop the test on a mismatch, because the next line reads element 0.
      ASSERT_EQ(run.errLines().size(), 1u) << command << " " << name << ": " << run.err;
      EXPECT_EQ(run.errLines()[0], "zr518-cli: " + Path(name) + ": Incorrect File Type.");
    }
  }
  // A plain layout followed by a zero pass count is a data file.
  plain.push_back(0x00);
  // The counterpart to lower.dat: the same layout and the same closing zero, but with the first
  // six bytes untouched, is accepted.
  WriteBytes(Path("plain.dat"), plain);
  EXPECT_EQ(Run({"info", Path("plain.dat")}).status, 0);
}

TEST_F(CliTest, UnreadableFilesExitTwoWithTheReason) {
  WriteBytes(Path("empty.dat"), {});
  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {{Path("missing.dat"), "No such file or directory"},
                        {Path("empty.dat"), "the file is empty"}};
  for (const auto& c : cases) {
    const RunResult run = Run({"info", c.file});
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_EQ(run.err, "zr518-cli: " + c.file + ": " + c.reason + "\n");
  }
  // A failed save counts like a failed load: status 2, with the name of the output file in the
  // message.
  const RunResult failedSave = Run({"new", "--band", "0", "--output", Path("no-dir/x.dat")});
  EXPECT_EQ(failedSave.status, 2);
  EXPECT_EQ(failedSave.err, "zr518-cli: " + Path("no-dir/x.dat") + ": No such file or directory\n");
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
  // Every write to this Linux device fails for lack of space. Buffered output may meet that error
  // only when it is flushed, so a program that checks no more than its print calls would still
  // exit 0.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(SaveDataFile(Path("ok.dat"), DefaultImageForBand(0)).ok());
  for (const char* command : {"dump", "info", "export-csv"}) {
    const RunResult run = Run({command, Path("ok.dat")}, "/dev/full");
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "zr518-cli: standard output: No space left on device\n") << command;
  }
}

TEST_F(CliTest, UsageErrorsExitOneAndWriteNothing) {
  // This file must exist, so that the cases naming it fail for their arguments and not for a
  // missing file.
  ASSERT_EQ(Run({"new", "--band", "0", "--output", Path("ok.dat")}).status, 0);
  const std::string out = Path("out.dat");
  // Band codes run from 0 to 4, so 5 and -1 lie just outside, and "01" is refused although its
  // value would fit. The last case names a CSV file the test never creates and still expects
  // status 1, not 2: the missing --output has to be noticed before any file is opened.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frob"},
      {"--frob"},
      {"new"},
      {"new", "--band", "1"},
      {"new", "--output", out},
      {"new", "--band", "5", "--output", out},
      {"new", "--band", "-1", "--output", out},
      {"new", "--band", "01", "--output", out},
      {"new", "--band", "1", "--band", "2", "--output", out},
      {"new", "--band", "1", "--output"},
      {"new", "--band", "1", "--output", out, "extra"},
      {"new", "--colour", "red", "--band", "1", "--output", out},
      {"info"},
      {"info", Path("ok.dat"), Path("ok.dat")},
      {"dump", "--output", out, Path("ok.dat")},
      {"import-csv", Path("ok.dat"), "x.csv"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const RunResult run = Run(args);
    EXPECT_EQ(run.status, 1) << shown;
    EXPECT_EQ(run.out, "") << shown;
    const auto lines = run.errLines();
    // One line tells the problem and one the usage; both are read by index below, so the count has
    // to hold first.
    ASSERT_EQ(lines.size(), 2u) << shown << run.err;
    EXPECT_TRUE(lines[0].starts_with("zr518-cli: ")) << shown;
    EXPECT_TRUE(lines[1].starts_with("usage: zr518-cli ")) << shown;
  }
  // Covers all the runs at once: had any of them created out.dat, it would be listed here.
  EXPECT_EQ(Entries(), std::set<std::string>{"ok.dat"});
}

TEST_F(CliTest, CsvImportKeepsThePowerOfAnEmptyPowerField) {
  RadioImage image = DefaultImageForBand(0);
  // The record is a view into the image, so the setters below change what is saved as mid.dat.
  ChannelRecord ch = Channel(image, 6);
  // Gives all 16 bytes a known value: 8 to 11 become 0xFF, the others 0x00. It must come before
  // the setters, whose results it would overwrite.
  for (int i = 0; i < 16; ++i) ch.setByte(i, i >= 8 && i < 12 ? 0xFF : 0x00);
  ch.setRxFreq(14500000);
  ch.setTxPower(TxPower::Mid);
  SetChannelInUse(image, 6, true);
  ASSERT_TRUE(SaveDataFile(Path("mid.dat"), image).ok());
  // The fields are channel, RX, TX, decode, encode, power, scan and name, here without a heading
  // line. Power is empty in both rows: channel 6 already exists with Mid, channel 7 does not.
  const std::string text = "6,145.5,,,,,yes,\n7,146,,,,,,\n";
  WriteBytes(Path("mid.csv"), ByteVector(text.begin(), text.end()));
  const RunResult run =
      Run({"import-csv", Path("mid.dat"), Path("mid.csv"), "--output", Path("out.dat")});
  ASSERT_EQ(run.status, 0) << run.err;
  const LoadOutcome out = LoadDataFile(Path("out.dat"));
  ASSERT_TRUE(out.loaded());
  EXPECT_EQ(Channel(*out.image, 6).txPower(), TxPower::Mid);
  // Frequencies count in units of 10 Hz, so 145.5 MHz is 14550000. The change from 14500000 proves
  // that the row was imported and that Mid was kept, not merely left alone.
  EXPECT_EQ(Channel(*out.image, 6).rxFreq(), 14550000);
  EXPECT_EQ(Channel(*out.image, 7).txPower(), TxPower::High);  // a new channel is High
}

TEST_F(CliTest, FailuresStayOneLineWhateverTheFileName) {
  ASSERT_TRUE(SaveDataFile(Path("ok.dat"), DefaultImageForBand(0)).ok());
  // Line breaks are legal in file names here. Printed as they are, they would split a message over
  // several lines.
  const std::string odd = Path("two\nlines\r.csv");
  const std::string text = "1,145,,,,,,\n";
  WriteBytes(odd, ByteVector(text.begin(), text.end()));
  // The bad name comes in as a missing CSV file, an output folder that does not exist, a missing
  // data file and an unknown command. In the second case the CSV file itself is readable, so the
  // run gets as far as the output.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"import-csv", Path("ok.dat"), Path("missing\n.csv"), "--output", Path("o.dat")},
           {"import-csv", Path("ok.dat"), odd, "--output", Path("no\ndir/o.dat")},
           {"info", Path("gone\x1B[2J.dat")},
           {"no\nsuch-command"},
       }) {
    const RunResult run = Run(args);
    EXPECT_NE(run.status, 0) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    const auto lines = run.errLines();
    ASSERT_FALSE(lines.empty()) << args[0];
    EXPECT_TRUE(lines[0].starts_with("zr518-cli: ")) << lines[0];
    // Without the cast, bytes above 0x7F would be negative where char is signed and would count as
    // control characters.
    for (const std::string& line : lines)
      for (const char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line;
    // A wrong command line adds a usage line, so the limit of one line holds for status 2 only.
    if (run.status == 2) {
      EXPECT_EQ(lines.size(), 1u) << run.err;
    }
  }
}

TEST_F(CliTest, HelpAndVersion) {
  const RunResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* synopsis :
       {"new --band CODE --output FILE.dat", "info FILE.dat", "dump FILE.dat"}) {
    EXPECT_NE(help.out.find(synopsis), std::string::npos) << synopsis;
  }
  const RunResult commandHelp = Run({"dump", "--help"});
  EXPECT_EQ(commandHelp.status, 0);
  EXPECT_TRUE(commandHelp.out.starts_with("usage: zr518-cli dump FILE.dat\n"));
  // Every option of a transfer is explained on a line of its own.
  for (const char* command : {"read", "write"}) {
    const RunResult transferHelp = Run({command, "--help"});
    EXPECT_EQ(transferHelp.status, 0) << command;
    // The leading newline and two spaces tie each option to the start of its own line; a mention
    // inside the usage line would not match.
    for (const char* option :
         {"\n  --port DEVICE ", "\n  --retries N ", "\n  --turnaround-ms MS "}) {
      EXPECT_NE(transferHelp.out.find(option), std::string::npos) << command << option;
    }
  }
  const RunResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zr518-cli " + std::string(kVersion) + "\n");
}

// Builds a band 2 image with five channels whose differences show up in the output. Channel 2
// alone has an offset and a duplex direction, and channel 3 alone is left out of the scan.
RadioImage SampleImage() {
  RadioImage image = DefaultImageForBand(2);
  // A run of three, a single number and the last channel, which info has to print as "1-3, 17,
  // 128".
  for (int n : {1, 2, 3, 17, 128}) {
    auto record = Channel(image, n);
    // 1250 units are 12.5 kHz, so channel 2 gets 44602500, which is 446.025 MHz. Each of these
    // values lies on the 6.25 kHz raster set below.
    record.setRxFreq(44600000 + n * 1250);
    record.setOffsetFreq(n == 2 ? 500000 : 0);
    record.setDuplex(n == 2 ? Duplex::Plus : Duplex::Simplex);
    record.setTxPower(TxPower::High);
    record.setDecode({ToneType::None, 0xFF});
    record.setEncode({ToneType::Ctcss, 0});
    record.setRaster(kRaster6k25);
    SetChannelInUse(image, n, true);
    SetChannelScanned(image, n, n != 3);
    // "CH128" has exactly five characters, the longest name the import accepts.
    SetChannelName(image, n, "CH" + std::to_string(n));
  }
  // The quotes are there on purpose: info puts the message in quotes itself and has to show inner
  // ones as \x22.
  const std::string message = "HELLO \"RADIO\"";
  for (std::size_t i = 0; i < message.size(); ++i) image.setByte(0xD10 + i, message[i]);
  return image;
}

TEST_F(CliTest, InfoShowsModelBandChannelsMessageAndVfo) {
  ASSERT_TRUE(SaveDataFile(Path("club.dat"), SampleImage()).ok());
  const RunResult run = Run({"info", Path("club.dat")});
  ASSERT_EQ(run.status, 0) << run.err;
  // The VFO line shows the defaults of band 2, since SampleImage changes channels and the message
  // but not the VFO.
  const std::string expected =
      "File:     " + Path("club.dat") +
      "\n"
      "Model:    ZR 530, UHF (model code 2)\n"
      "Band:     2 (400-470 MHz)\n"
      "Channels: 5 in use: 1-3, 17, 128\n"
      "Message:  \"HELLO \\x22RADIO\\x22\"\n"
      "VFO:      RX 400.00000 MHz, offset 5.00000 MHz, duplex off, step 5K, decode None, encode "
      "None, power High, Wide\n";
  EXPECT_EQ(run.out, expected);
}

TEST_F(CliTest, DumpShowsEveryByteInRows) {
  RadioImage image = DefaultImageForBand(1);
  // 13 is odd, so 256 addresses in a row give 256 different low bytes. A dump that repeated,
  // skipped or swapped rows in this area would therefore not match.
  for (std::size_t a = 0x100; a < 0x800; ++a) image.setByte(a, static_cast<std::uint8_t>(a * 13));
  ASSERT_TRUE(SaveDataFile(Path("dump.dat"), image).ok());
  const RunResult run = Run({"dump", Path("dump.dat")});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream in(run.out);
  const std::regex shape("^([0-9A-F]{3}):(( [0-9A-F]{2}){16})$");
  int row = 0;
  for (std::string line; std::getline(in, line); ++row) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    // Rows must follow without gaps: row 16 has to start with 100, which is 256 in decimal.
    EXPECT_EQ(std::stoi(match[1].str(), nullptr, 16), row * 16) << line;
    for (int col = 0; col < 16; ++col) {
      // The three address digits, the colon and a space take positions 0 to 4. The first byte
      // starts at 5 and each further one three places on, so column 1 is read at 8.
      const int value =
          std::stoi(line.substr(5 + 3 * static_cast<std::size_t>(col), 2), nullptr, 16);
      ASSERT_EQ(value, image.byte(static_cast<std::size_t>(row * 16 + col))) << line;
    }
  }
  // 256 rows of 16 bytes make 4096, the whole image. Without this count a dump that ended early
  // would pass.
  EXPECT_EQ(row, 256);
}

// Sends the sample through export and import and compares the channels, then repeats the import
// with a byte order mark and CRLF. After that, rows with one mistake each must be refused with an
// exact message and leave no output file.
TEST_F(CliTest, CsvExportImportRoundTripAndBadRows) {
  const RadioImage sample = SampleImage();
  ASSERT_TRUE(SaveDataFile(Path("club.dat"), sample).ok());
  ASSERT_TRUE(SaveDataFile(Path("blank.dat"), DefaultImageForBand(2)).ok());
  const RunResult exported = Run({"export-csv", Path("club.dat")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_TRUE(exported.out.starts_with(
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,BCL,"
      "VOX,Option,BeatShift,TxStop\n"
      "1,CH1,446.012500,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,"
      "Off,Off,Off,Off\n"
      "2,CH2,446.025000,+,5.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,,Off,"
      "Off,Off,Off,Off\n"))
      << exported.out;
  // The file written with --output must hold the same text as standard output did.
  ASSERT_EQ(Run({"export-csv", Path("club.dat"), "--output", Path("club.csv")}).status, 0);
  EXPECT_EQ(ReadText(Path("club.csv")), exported.out);

  const RunResult imported =
      Run({"import-csv", Path("blank.dat"), Path("club.csv"), "--output", Path("copy.dat")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const LoadOutcome copy = LoadDataFile(Path("copy.dat"));
  ASSERT_TRUE(copy.loaded());
  // Compared by channel and not as whole images: the copy is based on blank.dat, and the CSV list
  // does not carry the sample's message. The loop also covers unused channels, so a row imported
  // by mistake would show.
  for (int n = 1; n <= kChannelCount; ++n) {
    EXPECT_EQ(ChannelRow(*copy.image, n, Language::English),
              ChannelRow(sample, n, Language::English))
        << n;
    EXPECT_EQ(ChannelName(*copy.image, n), ChannelName(sample, n)) << n;
  }
  // The same list as a spreadsheet program saves it: byte order mark and CRLF line ends.
  std::string edited = "\xEF\xBB\xBF";
  for (char c : exported.out) edited += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteBytes(Path("edited.csv"), ByteVector(edited.begin(), edited.end()));
  const RunResult reimported =
      Run({"import-csv", Path("blank.dat"), Path("edited.csv"), "--output", Path("copy2.dat")});
  ASSERT_EQ(reimported.status, 0) << reimported.err;
  EXPECT_EQ(ReadBytes(Path("copy2.dat")), ReadBytes(Path("copy.dat")));

  struct Bad {
    std::string row;
    std::string reason;
  };
  const Bad bad[] = {
      {"4,500.00000,,,,,,", "line 2: RX 500.00000 is outside the band 400-470 MHz"},
      {"4,446.00100,,,,,,", "line 2: RX 446.00100 is not on the 5 kHz or 6.25 kHz raster"},
      {"4,446.0,471,,,,,", "line 2: TX 471.00000 is outside the band 400-470 MHz"},
      {"129,446.0,,,,,,", "line 2, Channel '129': not a channel number from 1 to 128"},
      {"4,446.0,,77.7,,,,",
       "line 2, Decode '77.7': not a tone of the list (None, 67.0, D023N, ...)"},
      {"4,446.0,,,,Max,,", "line 2, Power 'Max': not Low, Mid or High"},
      {"4,446.0,,,,,,TOOLONG", "line 2: name 'TOOLONG' is longer than 5 characters"},
      {"4,446.0", "line 2: expected 8 fields, found 2"},
      // The receive frequency chooses the one raster flag; the grid could never store this TX.
      {"4,446.000,446.00625,,,,,",
       "line 2: TX 446.00625 is not on the 5 kHz raster of RX 446.00000"},
      {"4,446.0,,,,,\x1B]0;x\x07,", "line 2, Scan '\\x1B]0;x\\x07': not yes or no"},
  };
  for (const auto& b : bad) {
    fs::remove(Path("bad.csv"));
    WriteBytes(Path("bad.csv"), [&] {
      const std::string text = "Channel,RX,TX,Decode,Encode,Power,Scan,Name\n" + b.row + "\n";
      return ByteVector(text.begin(), text.end());
    }());
    const RunResult run =
        Run({"import-csv", Path("blank.dat"), Path("bad.csv"), "--output", Path("bad.dat")});
    EXPECT_EQ(run.status, 2) << b.row;
    // The complete text is compared: the reason for the row, then the summary saying that nothing
    // was written.
    EXPECT_EQ(run.err, "zr518-cli: " + Path("bad.csv") + ": " + b.reason +
                           "\nzr518-cli: nothing written: 1 row with problems (--skip-invalid "
                           "imports the others)\n")
        << b.row;
    EXPECT_FALSE(fs::exists(Path("bad.dat"))) << b.row;
  }
}

}  // namespace
}  // namespace zr518::test
