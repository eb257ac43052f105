// SPDX-License-Identifier: GPL-3.0-or-later
// File names around saving: which names lead to the same file, the temporary names of long file
// names, and the sweep of temporary files that a killed save left beside its target.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "folder_fixture.h"
#include "model/band_setup.h"
#include "storage/data_file.h"
#include "storage/same_file.h"

namespace zr518 {
namespace {

namespace fs = std::filesystem;

class FileNamesTest : public FolderTest {
 protected:
  void Touch(const std::string& name) const { std::ofstream(Path(name)) << "x"; }
};

TEST_F(FileNamesTest, SameFileByPathLinkOrInode) {
  Touch("a.dat");
  Touch("b.dat");
  fs::create_directory(Path("sub"));
  fs::create_symlink("a.dat", Path("soft.dat"));
  fs::create_symlink("soft.dat", Path("chain.dat"));
  fs::create_hard_link(Path("a.dat"), Path("sub/hard.dat"));
  fs::create_symlink("sub", Path("sublink"));
  fs::create_symlink("new.dat", Path("to-new.dat"));  // leads to a file not made yet
  struct Case {
    const char* what;
    std::string a;
    std::string b;
    bool same;
  };
  const std::string dot = dir_.string() + "/./a.dat";
  const std::string up = dir_.string() + "/sub/../a.dat";
  // clang-format off
  const Case cases[] = {
    {"one path",                 Path("a.dat"),        Path("a.dat"),         true},
    {"written differently",      Path("a.dat"),        dot,                   true},
    {"through the parent",       up,                   Path("a.dat"),         true},
    {"symbolic link",            Path("soft.dat"),     Path("a.dat"),         true},
    {"chain of links",           Path("a.dat"),        Path("chain.dat"),     true},
    {"hard link",                Path("sub/hard.dat"), Path("a.dat"),         true},
    {"hard link through a link", Path("sublink/hard.dat"), Path("soft.dat"),  true},
    {"another file",             Path("a.dat"),        Path("b.dat"),         false},
    {"a missing file",           Path("a.dat"),        Path("new.dat"),       false},
    {"link to a missing file",   Path("to-new.dat"),   Path("new.dat"),       true},
    {"missing, other names",     Path("new.dat"),      Path("old.dat"),       false},
    {"missing, through a link",  Path("sublink/x.dat"), Path("sub/x.dat"),    true},
    {"the folder and a file",    Path("sub"),          Path("a.dat"),         false},
    {"no name",                  "",                   Path("a.dat"),         false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.what << " (the other way)";
  }
}

// A name of up to 255 bytes is saved whatever its length: one too long to take the temporary
// name's 22 bytes gets a short temporary name of its own.
TEST_F(FileNamesTest, LongNamesAreSaved) {
  for (const std::size_t length : {200u, 233u, 234u, 240u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".dat";
    const RadioImage image = DefaultImageForBand(static_cast<int>(length % 5));
    const Status saved = SaveDataFile(Path(name), image);
    ASSERT_TRUE(saved.ok()) << length << ": " << saved.error().detail;
    ASSERT_TRUE(LoadDataFile(Path(name)).loaded()) << length;
    EXPECT_EQ(*LoadDataFile(Path(name)).image, image) << length;
    ASSERT_TRUE(SaveDataFile(Path(name), DefaultImageForBand(0)).ok()) << length;
    EXPECT_EQ(Entries(), std::set<std::string>{name});
    fs::remove(Path(name));
  }
}

// Temporary files a killed save left (where the file system has no unnamed files) are removed by
// the next save of the same file; nothing else is: not another file's, not a name that only
// looks like ours, not one a running save still holds.
TEST_F(FileNamesTest, TheNextSaveSweepsOnlyItsOwnLeftovers) {
  const std::string longName = std::string(250, 'L') + ".dat";
  // The short stand-in of the long name: ".~" and the 64-bit FNV-1a hash of the name.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : longName) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  char hashText[17];
  std::snprintf(hashText, sizeof hashText, "%016llx", static_cast<unsigned long long>(hash));
  const std::string longPrefix = ".~" + std::string(hashText) + ".tmp-";
  const std::string digits = "0123456789abcdef";
  const std::set<std::string> leftovers = {
      ".radio.dat.tmp-" + digits,
      ".radio.dat.tmp-ffffffffffffffff",
      longPrefix + digits,
  };
  const std::set<std::string> others = {
      "radio.dat",
      ".other.dat.tmp-" + digits,           // beside another file
      ".radio.dat.tmp-0123456789ABCDEF",    // not our spelling
      ".radio.dat.tmp-0123",                // too short
      ".radio.dat.tmp-" + digits + "0",     // too long
      "radio.dat.tmp-" + digits,            // no dot
      ".radio.dat.tmp-" + digits + ".bak",  // something else
      ".~0000000000000000.tmp-" + digits,   // another long name's
  };
  for (const std::string& name : leftovers) Touch(name);
  for (const std::string& name : others) Touch(name);
  // A save still running holds its temporary file locked.
  const std::string held = ".radio.dat.tmp-aaaaaaaaaaaaaaaa";
  Touch(held);
  const int holder = ::open(Path(held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // A folder of the pattern is no file of ours.
  const std::string folder = ".radio.dat.tmp-bbbbbbbbbbbbbbbb";
  fs::create_directory(Path(folder));

  ASSERT_TRUE(SaveDataFile(Path("radio.dat"), DefaultImageForBand(1)).ok());
  ASSERT_TRUE(SaveDataFile(Path(longName), DefaultImageForBand(1)).ok());
  std::set<std::string> expected = others;
  expected.insert(held);
  expected.insert(folder);
  expected.insert(longName);
  EXPECT_EQ(Entries(), expected);

  // Once the save that held it has ended, the file is a leftover like the others.
  ::close(holder);
  ASSERT_TRUE(SaveDataFile(Path("radio.dat"), DefaultImageForBand(2)).ok());
  expected.erase(held);
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
}  // namespace zr518
