// Loading and saving data files by path: the three outcomes of a load, and saves that replace the
// old file only as a whole, leave nothing behind and say why they failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "model/band_setup.h"
#include "storage/data_file.h"

namespace zr518 {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zr518-storage-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteBytes(const std::string& path, const ByteVector& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static ByteVector ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileTest, SavedFileLoadsBack) {
  RadioImage image = DefaultImageForBand(3);
  image.setByte(0xD10, 'H');
  const std::string path = Path("club.dat");
  ASSERT_TRUE(SaveDataFile(path, image).ok());
  EXPECT_EQ(ReadBytes(path), EncodeDataFile(image));
  const LoadOutcome loaded = LoadDataFile(path);
  ASSERT_EQ(loaded.kind, LoadOutcome::Kind::Loaded) << loaded.detail;
  EXPECT_EQ(*loaded.image, image);
  EXPECT_EQ(Entries(), std::set<std::string>{"club.dat"});
}

TEST_F(FileTest, LoadOutcomes) {
  WriteBytes(Path("empty.dat"), {});
  WriteBytes(Path("text.dat"), ByteVector{'h', 'e', 'l', 'l', 'o', '\n'});
  WriteBytes(Path("huge.dat"), ByteVector(kMaxDataFileSize + 1, 0x00));
  fs::create_directory(Path("folder.dat"));
  ASSERT_EQ(::mkfifo(Path("pipe.dat").c_str(), 0600), 0);

  struct Case {
    std::string name;
    LoadOutcome::Kind kind;
  };
  const Case cases[] = {
      {"missing.dat", LoadOutcome::Kind::Unreadable}, {"empty.dat", LoadOutcome::Kind::Unreadable},
      {"folder.dat", LoadOutcome::Kind::Unreadable},  {"text.dat", LoadOutcome::Kind::Refused},
      {"huge.dat", LoadOutcome::Kind::Refused},
  };
  for (const auto& c : cases) {
    const LoadOutcome outcome = LoadDataFile(Path(c.name));
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_FALSE(outcome.image) << c.name;
    EXPECT_FALSE(outcome.detail.empty()) << c.name;
  }
  EXPECT_EQ(LoadDataFile(Path("missing.dat")).detail, "No such file or directory");
}

TEST_F(FileTest, ReplacingKeepsPermissions) {
  const std::string path = Path("keep.dat");
  WriteBytes(path, {1, 2, 3});
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(SaveDataFile(path, DefaultImageForBand(1)).ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(LoadDataFile(path).kind, LoadOutcome::Kind::Loaded);
}

TEST_F(FileTest, SaveThroughSymlinkWritesTheLinkedFile) {
  const std::string real = Path("real.dat");
  WriteBytes(real, {1});
  fs::create_symlink(real, Path("link.dat"));
  ASSERT_TRUE(SaveDataFile(Path("link.dat"), DefaultImageForBand(0)).ok());
  EXPECT_TRUE(fs::is_symlink(Path("link.dat")));
  EXPECT_EQ(ReadBytes(real), EncodeDataFile(DefaultImageForBand(0)));
}

TEST_F(FileTest, FailedSavesLeaveTheOldFileAndNoLeftovers) {
  const ByteVector old = {'o', 'l', 'd'};
  WriteBytes(Path("plain-file"), old);
  fs::create_directory(Path("a-folder"));
  struct Case {
    std::string target;
    std::string detail;
  };
  const Case cases[] = {
      {Path("plain-file") + "/x.dat", "Not a directory"},
      {Path("no-such-folder") + "/x.dat", "No such file or directory"},
      {Path("a-folder"), "Is a directory"},
      {"", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const Status saved = SaveDataFile(c.target, DefaultImageForBand(0));
    ASSERT_FALSE(saved.ok()) << c.target;
    EXPECT_EQ(saved.error().detail, c.detail) << c.target;
  }
  EXPECT_EQ(ReadBytes(Path("plain-file")), old);
  EXPECT_TRUE(fs::is_directory(Path("a-folder")));
  EXPECT_TRUE(fs::is_empty(Path("a-folder")));
  EXPECT_EQ(Entries(), (std::set<std::string>{"a-folder", "plain-file"}));
}

TEST_F(FileTest, FailedWriteKeepsTheOldFile) {
  // A file size limit makes the write fail part way, as a full disk would; root is not exempt.
  const std::string path = Path("radio.dat");
  const RadioImage first = DefaultImageForBand(0);
  ASSERT_TRUE(SaveDataFile(path, first).ok());
  const ByteVector before = ReadBytes(path);

  ByteVector big(5000, 0x5A);  // any content; only its size matters
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status status = WriteFileAtomically(path, big);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().detail, "File too large");
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Entries(), std::set<std::string>{"radio.dat"});
}

TEST_F(FileTest, UnwritableFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string path = Path("radio.dat");
  ASSERT_TRUE(SaveDataFile(path, DefaultImageForBand(0)).ok());
  const ByteVector before = ReadBytes(path);
  ::chmod(dir_.c_str(), 0555);
  const Status status = SaveDataFile(path, DefaultImageForBand(4));
  ::chmod(dir_.c_str(), 0755);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().detail, "Permission denied");
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Entries(), std::set<std::string>{"radio.dat"});
}

}  // namespace
}  // namespace zr518
