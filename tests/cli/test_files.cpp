// SPDX-License-Identifier: GPL-3.0-or-later
// The files of zr518-cli's commands: no output replaces a file the command takes from, "-" never
// touches the current folder, a full disk is never a success, and names reach the terminal
// escaped.
#include <sys/stat.h>
#include <unistd.h>

#include "cli_fixture.h"
#include "model/band_setup.h"
#include "storage/data_file.h"

namespace zr518::test {
namespace {

constexpr const char* kNoPort = "/dev/zr518-no-such-port";
const std::string kNoPortText =
    "Cannot Open Communication Port. (/dev/zr518-no-such-port: No such file or directory)\n";
const std::string kNoPortLine = "zr518-cli: " + kNoPortText;
const std::string kNoBackUpLine =
    "zr518-cli: The radio could not be read for the back-up; nothing was written. " + kNoPortText;

// A command never writes over what it reads: refused before anything is read, sent or written
// (the port named does not exist, so a refusal that came too late would name the port). An
// output may replace the data file it was made from, as that file is read whole first and the
// output written only as a whole.
TEST_F(CliTest, NoOutputReplacesTheFileItComesFrom) {
  const RadioImage image = DefaultImageForBand(2);
  ASSERT_TRUE(SaveDataFile(Path("radio.dat"), image).ok());
  const ByteVector original = ReadBytes(Path("radio.dat"));
  fs::create_directory(Path("sub"));
  fs::create_symlink("../radio.dat", Path("sub/link.dat"));
  fs::create_hard_link(Path("radio.dat"), Path("hard.dat"));
  ASSERT_EQ(Run({"export-csv", Path("radio.dat"), "-o", Path("list.csv")}).status, 0);
  const ByteVector list = ReadBytes(Path("list.csv"));
  const std::string dat = Path("radio.dat");
  const std::string csv = Path("list.csv");
  const std::string backUpLine = ": the back-up would replace the file to write (the same file)\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;  // after "zr518-cli: "
  };
  const Case cases[] = {
      {"back-up over the file", {"write", "-p", kNoPort, dat, "--backup", dat}, dat + backUpLine},
      {"back-up through a link",
       {"write", "-p", kNoPort, dat, "--backup", Path("sub/link.dat")},
       Path("sub/link.dat") + backUpLine},
      {"back-up as a hard link",
       {"write", "-p", kNoPort, Path("hard.dat"), "--backup", dat},
       dat + backUpLine},
      {"back-up written differently",
       {"write", "-p", kNoPort, dat, "--backup", Path("sub/../radio.dat")},
       Path("sub/../radio.dat") + backUpLine},
      {"list over its data file",
       {"export-csv", dat, "-o", Path("sub/link.dat")},
       Path("sub/link.dat") + ": the channel list would replace the data file (the same file)\n"},
      {"data file over its list",
       {"import-csv", dat, csv, "-o", csv},
       csv + ": the data file would replace the channel list (the same file)\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = Run(c.args);
    EXPECT_EQ(run.status, 2) << c.what;
    EXPECT_EQ(run.err, "zr518-cli: " + c.err) << c.what;
    EXPECT_EQ(ReadBytes(Path("radio.dat")), original) << c.what;
    EXPECT_EQ(ReadBytes(Path("list.csv")), list) << c.what;
  }
  // Another name is no refusal: the port is what fails.
  const RunResult other = Run({"write", "-p", kNoPort, dat, "--backup", Path("old.dat")});
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.err, kNoBackUpLine);
  // A list imported into the data file it is read with replaces that file whole.
  const std::string renamed = "Location,Name,Frequency\n1,NEW,440.000\n";
  WriteBytes(csv, ByteVector(renamed.begin(), renamed.end()));
  const RunResult inPlace = Run({"import-csv", dat, csv, "-o", Path("sub/link.dat")});
  ASSERT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_TRUE(fs::is_symlink(Path("sub/link.dat")));
  const LoadOutcome updated = LoadDataFile(dat);
  ASSERT_TRUE(updated.loaded());
  EXPECT_EQ(ChannelName(*updated.image, 1), "NEW");
}

// "-" is standard input or output, never a file in the current folder: not in a folder that
// holds a folder named "-", nor in one the user may not write.
TEST_F(CliTest, DashNeverTouchesTheCurrentFolder) {
  ASSERT_TRUE(SaveDataFile(Path("radio.dat"), DefaultImageForBand(0)).ok());
  fs::create_directory(Path("work"));
  fs::create_directory(Path("work/-"));
  fs::create_directory(Path("locked"));
  ::chmod(Path("locked").c_str(), 0555);
  std::vector<std::string> folders = {Path("work")};
  // root writes everywhere: an unwritable folder can only be tried as another user.
  if (::geteuid() != 0) folders.push_back(Path("locked"));
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    const RunResult made = Run({"new", "--band", "3", "-o", "-"}, {}, {}, folder);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ByteVector(made.out.begin(), made.out.end()), EncodeDataFile(DefaultImageForBand(3)));
    // The transfers check their outputs before the port: past that check, the port fails.
    const RunResult read = Run({"read", "-p", kNoPort, "-o", "-"}, {}, {}, folder);
    EXPECT_EQ(read.status, 2);
    EXPECT_EQ(read.err, kNoPortLine);
    const RunResult backUp =
        Run({"write", "-p", kNoPort, Path("radio.dat"), "--backup", "-"}, {}, {}, folder);
    EXPECT_EQ(backUp.status, 2);
    EXPECT_EQ(backUp.err, kNoBackUpLine);
    const RunResult deviation =
        Run({"deviation", "read", "-p", kNoPort, "-"}, {}, Path("radio.dat"), folder);
    EXPECT_EQ(deviation.status, 2);
    EXPECT_EQ(deviation.err, kNoPortLine);
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      ++entries;
      EXPECT_EQ(entry.path().filename(), "-") << "left in the folder";
    }
    EXPECT_EQ(entries, folder == Path("work") ? 1u : 0u);
  }
  ::chmod(Path("locked").c_str(), 0755);
}

// diff's answer is its output: differences that could not be written are trouble (2) with the
// reason, never "different" (1).
TEST_F(CliTest, DiffToAFullDiskIsTrouble) {
  RadioImage other = DefaultImageForBand(0);
  SetChannelName(other, 4, "FULL");
  ASSERT_TRUE(SaveDataFile(Path("a.dat"), DefaultImageForBand(0)).ok());
  ASSERT_TRUE(SaveDataFile(Path("b.dat"), other).ok());
  const RunResult different = Run({"diff", Path("a.dat"), Path("b.dat")}, "/dev/full");
  EXPECT_EQ(different.status, 2);
  EXPECT_EQ(different.err, "zr518-cli: standard output: No space left on device\n");
  // The same images write nothing, and say so by their status.
  const RunResult same = Run({"diff", Path("a.dat"), Path("a.dat")}, "/dev/full");
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.err, "");
}

// A file name goes to the terminal escaped: no control code of either set (nor a lone byte a
// terminal reads as one) reaches it from info's output or an error line.
TEST_F(CliTest, FileNamesReachTheTerminalEscaped) {
  const std::string name =
      "a\x1B[2J\xC2\x9B"
      "31m\x9B"
      "b\xC3\xA9.dat";
  const std::string shown = "a\\x1B[2J\\xC2\\x9B31m\\x9Bb\xC3\xA9.dat";
  ASSERT_TRUE(SaveDataFile(Path(name), DefaultImageForBand(0)).ok());
  const RunResult info = Run({"info", Path(name)});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(info.out.starts_with("File:     " + Path(shown) + "\n")) << info.out;
  const RunResult missing = Run({"dump", Path("gone-" + name)});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "zr518-cli: " + Path("gone-" + shown) + ": No such file or directory\n");
}

}  // namespace
}  // namespace zr518::test
