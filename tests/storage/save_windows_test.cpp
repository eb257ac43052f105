// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving data files on Windows, where files have no POSIX modes, links or locks: the
// outcomes of a load, saves that replace the old file only as a whole and refuse what they must
// not replace, and file names that lead to the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "folder_fixture.h"
#include "model/band_setup.h"
#include "storage/data_file.h"
#include "storage/same_file.h"

namespace zr518 {
namespace {

namespace fs = std::filesystem;

// Checks saving, loading and comparing data files against real files in the fixture's folder. Each
// test lays out the files, folders or links it needs, calls SaveDataFile, LoadDataFile or
// SameFile, and compares the outcome with a fixed expectation. The save tests also read back file
// contents and the list of names in the folder, so a damaged old file or a leftover helper file
// fails them. The tables hold one row per situation, and the loops print the row's name or path
// when it fails.
class WindowsFileTest : public FolderTest {};

TEST_F(WindowsFileTest, SaveReplacesTheOldFileWholeAndLoadsBack) {
  const std::string path = Path("club.dat");
  WriteBytes(path, ByteVector(9000, 0x77));  // longer than the new content: nothing may remain
  RadioImage image = DefaultImageForBand(3);
  image.setByte(0xD10, 'H');
  ASSERT_TRUE(SaveDataFile(path, image).ok());
  EXPECT_EQ(ReadBytes(path), EncodeDataFile(image));
  const LoadOutcome loaded = LoadDataFile(path);
  // Stops the test on failure, because the next check dereferences loaded.image and a load that
  // failed has none.
  ASSERT_EQ(loaded.kind, LoadOutcome::Kind::Loaded) << loaded.detail;
  EXPECT_EQ(*loaded.image, image);
  // The target's name must be the only one left, so a temporary file that outlives the save fails
  // here.
  EXPECT_EQ(Entries(), std::set<std::string>{"club.dat"});
}

TEST_F(WindowsFileTest, LoadOutcomes) {
  WriteBytes(Path("empty.dat"), {});
  WriteBytes(Path("text.dat"), ByteVector{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteBytes(Path("huge.dat"), ByteVector(kMaxDataFileSize + 1, 0x00));
  fs::create_directory(Path("folder.dat"));
  struct Case {
    std::string name;
    LoadOutcome::Kind kind;
    TextId reason;
  };
  // Only the Unreadable rows have their reason compared, so this value merely fills the column for
  // the Refused rows.
  const TextId none = TextId::FileSystemError;
  // clang-format off
  const Case cases[] = {
      {"missing.dat", LoadOutcome::Kind::Unreadable, TextId::FileMissing},
      {"empty.dat",   LoadOutcome::Kind::Unreadable, TextId::FileEmpty},
      {"folder.dat",  LoadOutcome::Kind::Unreadable, TextId::FileIsFolder},
      {"text.dat",    LoadOutcome::Kind::Refused,    none},
      {"huge.dat",    LoadOutcome::Kind::Refused,    none},
  };
  // clang-format on
  for (const auto& c : cases) {
    const LoadOutcome outcome = LoadDataFile(Path(c.name));
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_FALSE(outcome.image) << c.name;
    EXPECT_FALSE(outcome.detail.empty()) << c.name;
    if (c.kind == LoadOutcome::Kind::Unreadable) {
      EXPECT_EQ(outcome.reason, c.reason) << c.name;
    }
  }
}

TEST_F(WindowsFileTest, RefusedSavesLeaveEverythingAsItWas) {
  const ByteVector old = {'o', 'l', 'd'};
  WriteBytes(Path("read-only.dat"), old);
  // Windows keeps no separate write bits for owner, group and others, so all three are removed
  // together to make the file read-only.
  fs::permissions(Path("read-only.dat"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::create_directory(Path("a-folder"));
  struct Case {
    std::string target;
    TextId reason;
  };
  // clang-format off
  const Case cases[] = {
      {Path("no-such-folder") + "\\x.dat", TextId::FileMissing},
      {Path("a-folder"),                   TextId::FileIsFolder},
      {Path("read-only.dat"),              TextId::FileAccessDenied},
      {"",                                 TextId::FileMissing},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Status saved = SaveDataFile(c.target, DefaultImageForBand(0));
    ASSERT_FALSE(saved.ok()) << c.target;
    EXPECT_EQ(saved.error().text, c.reason) << c.target;
  }
  EXPECT_EQ(ReadBytes(Path("read-only.dat")), old);
  EXPECT_TRUE(fs::is_empty(Path("a-folder")));
  // The list also shows that the first row did not create no-such-folder and that no refused save
  // left a temporary file behind.
  EXPECT_EQ(Entries(), (std::set<std::string>{"a-folder", "read-only.dat"}));
}

TEST_F(WindowsFileTest, SameFileByPathOrLink) {
  WriteBytes(Path("a.dat"), {1});
  WriteBytes(Path("b.dat"), {2});
  fs::create_directory(Path("sub"));
  // One file under two names: the written paths differ, so the hard link row passes only if the
  // files themselves are compared.
  fs::create_hard_link(Path("a.dat"), Path("sub\\hard.dat"));
  struct Case {
    const char* what;
    std::string a;
    std::string b;
    bool same;
  };
  // clang-format off
  const Case cases[] = {
    {"written differently",  Path("a.dat"),     dir_.string() + "\\.\\a.dat",      true},
    {"through the parent",   Path("a.dat"),     dir_.string() + "\\sub\\..\\a.dat", true},
    {"forward slashes",      Path("a.dat"),     dir_.generic_string() + "/a.dat",  true},
    {"hard link",            Path("a.dat"),     Path("sub\\hard.dat"),             true},
    {"another file",         Path("a.dat"),     Path("b.dat"),                     false},
    {"a missing file",       Path("a.dat"),     Path("new.dat"),                   false},
    {"missing, same place",  Path("new.dat"),   Path("sub\\..\\new.dat"),          true},
    {"missing, other names", Path("new.dat"),   Path("old.dat"),                   false},
    {"no name",              "",                Path("a.dat"),                     false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Nothing creates new.dat, so its rows have to be decided from the paths: sub\..\new.dat comes
    // down to new.dat and is the same, old.dat is not. Asking in both orders puts the missing file
    // or the empty name on either side.
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.what << " (the other way)";
  }
}

}  // namespace
}  // namespace zr518
