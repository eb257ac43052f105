// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving data files by path: the three outcomes of a load, and saves that replace the
// old file only as a whole, leave nothing behind and say why they failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "folder_fixture.h"
#include "model/band_setup.h"
#include "storage/data_file.h"

namespace zr518 {
namespace {

namespace fs = std::filesystem;

// Works on a real POSIX file system, in the fresh folder FolderTest makes for each case. Most
// cases set up what a path leads to, load or save through it, then check the returned outcome, the
// bytes of the target and Entries(), which lists dot files too and so shows a temporary file left
// behind. Cases that lower the file size limit or lock the folder undo that before they check the
// save, because a failed assertion leaves the test at once. Whatever needs another user or a
// killed process runs in a forked child.
class FileTest : public FolderTest {};

TEST_F(FileTest, SavedFileLoadsBack) {
  RadioImage image = DefaultImageForBand(3);
  // A byte changed from the default, so a load that merely returned a default image would fail.
  image.setByte(0xD10, 'H');
  const std::string path = Path("club.dat");
  ASSERT_TRUE(SaveDataFile(path, image).ok());
  EXPECT_EQ(ReadBytes(path), EncodeDataFile(image));
  const LoadOutcome loaded = LoadDataFile(path);
  // The image is present only in a loaded outcome, so the kind has to be asserted before the image
  // is dereferenced.
  ASSERT_EQ(loaded.kind, LoadOutcome::Kind::Loaded) << loaded.detail;
  EXPECT_EQ(*loaded.image, image);
  EXPECT_EQ(Entries(), std::set<std::string>{"club.dat"});
}

// Unreadable means that no file content could be had from the path; Refused means that a regular
// file is there but is not acceptable as a data file. Neither outcome carries an image, and both
// must explain themselves in detail.
TEST_F(FileTest, LoadOutcomes) {
  WriteBytes(Path("empty.dat"), {});
  // The final '\n' counts as ten passes, and the five bytes before it are too few for the
  // seven-byte header of even one pass.
  WriteBytes(Path("text.dat"), ByteVector{'h', 'e', 'l', 'l', 'o', '\n'});
  // One byte over the limit is enough for a refusal.
  WriteBytes(Path("huge.dat"), ByteVector(kMaxDataFileSize + 1, 0x00));
  fs::create_directory(Path("folder.dat"));
  // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(Path("pipe.dat").c_str(), 0600), 0);

  struct Case {
    std::string name;
    LoadOutcome::Kind kind;
    TextId reason;  // why an unreadable file was not read, in words the window shows
  };
  // Only fills the column: the reason is compared for unreadable files alone.
  const TextId none = TextId::FileSystemError;
  // clang-format off
  const Case cases[] = {
      {"missing.dat", LoadOutcome::Kind::Unreadable, TextId::FileMissing},
      {"empty.dat",   LoadOutcome::Kind::Unreadable, TextId::FileEmpty},
      {"folder.dat",  LoadOutcome::Kind::Unreadable, TextId::FileIsFolder},
      {"pipe.dat",    LoadOutcome::Kind::Unreadable, TextId::FileNotRegular},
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
  EXPECT_EQ(LoadDataFile(Path("missing.dat")).detail, "No such file or directory");
}

// A replacement is a new file, so the mode of the old one has to be carried over. 0640 is chosen
// well apart from the 0644 that a new file gets under the common umask 022, so a save that forgot
// the mode would be noticed.
TEST_F(FileTest, ReplacingKeepsPermissions) {
  const std::string path = Path("keep.dat");
  WriteBytes(path, {1, 2, 3});
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(SaveDataFile(path, DefaultImageForBand(1)).ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode holds as well.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(LoadDataFile(path).kind, LoadOutcome::Kind::Loaded);
}

TEST_F(FileTest, SaveThroughSymlinkWritesTheLinkedFile) {
  const std::string real = Path("real.dat");
  WriteBytes(real, {1});
  fs::create_symlink(real, Path("link.dat"));
  ASSERT_TRUE(SaveDataFile(Path("link.dat"), DefaultImageForBand(0)).ok());
  // Renaming a new file over the link's own name would leave a regular file here and the old byte
  // in real.dat. The two checks together rule that out.
  EXPECT_TRUE(fs::is_symlink(Path("link.dat")));
  EXPECT_EQ(ReadBytes(real), EncodeDataFile(DefaultImageForBand(0)));
}

TEST_F(FileTest, FailedSavesLeaveTheOldFileAndNoLeftovers) {
  const ByteVector old = {'o', 'l', 'd'};
  WriteBytes(Path("plain-file"), old);
  fs::create_directory(Path("a-folder"));
  // The detail is the system's own wording, while the reason is the text shown for it. Several
  // errors may share one reason: "Not a directory" and "No such file or directory" both give
  // FileMissing.
  struct Case {
    std::string target;
    std::string detail;
    TextId reason;
  };
  // clang-format off
  const Case cases[] = {
      {Path("plain-file") + "/x.dat",     "Not a directory",           TextId::FileMissing},
      {Path("no-such-folder") + "/x.dat", "No such file or directory", TextId::FileMissing},
      {Path("a-folder"),                  "Is a directory",            TextId::FileIsFolder},
      {"",                                "No such file or directory", TextId::FileMissing},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Status saved = SaveDataFile(c.target, DefaultImageForBand(0));
    ASSERT_FALSE(saved.ok()) << c.target;
    EXPECT_EQ(saved.error().detail, c.detail) << c.target;
    EXPECT_EQ(saved.error().text, c.reason) << c.target;
  }
  EXPECT_EQ(ReadBytes(Path("plain-file")), old);
  EXPECT_TRUE(fs::is_directory(Path("a-folder")));
  // Entries() does not look inside folders, so a temporary file dropped into this one needs a
  // check of its own.
  EXPECT_TRUE(fs::is_empty(Path("a-folder")));
  EXPECT_EQ(Entries(), (std::set<std::string>{"a-folder", "plain-file"}));
}

TEST_F(FileTest, FailedWriteKeepsTheOldFile) {
  // A file size limit makes the write fail part way, as a full disk would; root is not exempt.
  const std::string path = Path("radio.dat");
  const RadioImage first = DefaultImageForBand(0);
  ASSERT_TRUE(SaveDataFile(path, first).ok());
  const ByteVector before = ReadBytes(path);

  // The bytes go straight to WriteFileAtomically because an encoded default image stays under 1000
  // bytes and would fit below the limit set here. With 5000 bytes the write has to fail after at
  // most 1000.
  ByteVector big(5000, 0x5A);  // any content; only its size matters
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG instead,
  // and the save can report it.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be restored without
  // special rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status status = WriteFileAtomically(path, big);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  // The limit and the signal handling are already back to normal, so a failure here cannot disturb
  // later cases or the writing of test reports.
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().detail, "File too large");
  EXPECT_EQ(status.error().text, TextId::FileSystemError) << "no text of its own: the system's";
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Entries(), std::set<std::string>{"radio.dat"});
}

TEST_F(FileTest, UnwritableFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string path = Path("radio.dat");
  ASSERT_TRUE(SaveDataFile(path, DefaultImageForBand(0)).ok());
  const ByteVector before = ReadBytes(path);
  ::chmod(dir_.c_str(), 0555);
  // Without write permission on the folder no temporary file can be made in it. radio.dat itself
  // is still writable, so this also shows that a save does not fall back to overwriting the old
  // file in place.
  const Status status = SaveDataFile(path, DefaultImageForBand(4));
  ::chmod(dir_.c_str(), 0755);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().detail, "Permission denied");
  EXPECT_EQ(status.error().text, TextId::FileAccessDenied);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Entries(), std::set<std::string>{"radio.dat"});
}

// A save replaces nothing but a regular file: a pipe, a socket, a folder or a device (also behind
// a symbolic link) is refused before anything is written, and stays what it was.
TEST_F(FileTest, SaveRefusesWhatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_directory(Path("folder"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  // sun_path is a small fixed array, so a long temporary folder path has to stop the test before
  // the copy below, which includes the closing zero byte.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // Binding is what creates the socket's entry in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink("/dev/null", Path("to-null"));
  fs::create_symlink("pipe", Path("to-pipe"));
  // Two links in a row, the first absolute and the second relative, so the check has to follow the
  // whole chain to the pipe.
  fs::create_symlink(Path("to-pipe"), Path("to-to-pipe"));
  fs::create_symlink("folder", Path("to-folder"));
  // The two links name each other, so resolving either one never ends and the system gives up with
  // ELOOP.
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  const std::string device = "not a regular file (a device, pipe or socket)";
  const TextId notRegular = TextId::FileNotRegular;
  struct Case {
    std::string target;
    std::string detail;
    TextId reason;
  };
  // clang-format off
  const Case cases[] = {
      {Path("pipe"),       device,                              notRegular},
      {Path("socket"),     device,                              notRegular},
      {"/dev/null",        device,                              notRegular},
      {Path("to-null"),    device,                              notRegular},
      {Path("to-pipe"),    device,                              notRegular},
      {Path("to-to-pipe"), device,                              notRegular},
      {Path("folder"),     "Is a directory",                    TextId::FileIsFolder},
      {Path("to-folder"),  "Is a directory",                    TextId::FileIsFolder},
      {Path("loop-a"),     "Too many levels of symbolic links", TextId::FileSystemError},
  };
  // clang-format on
  const std::set<std::string> before = Entries();
  for (const auto& c : cases) {
    // The check made ahead of a save and the save itself must give the same detail and the same
    // reason, so a caller who asks first is told what the save would say.
    const Status checked = CheckSaveTarget(c.target);
    ASSERT_FALSE(checked.ok()) << c.target;
    EXPECT_EQ(checked.error().detail, c.detail) << c.target;
    EXPECT_EQ(checked.error().text, c.reason) << c.target;
    const Status saved = SaveDataFile(c.target, DefaultImageForBand(0));
    ASSERT_FALSE(saved.ok()) << c.target;
    EXPECT_EQ(saved.error().detail, c.detail) << c.target;
    EXPECT_EQ(saved.error().text, c.reason) << c.target;
  }
  ::close(sock);
  EXPECT_EQ(Entries(), before);
  struct stat st {};
  // Equal names do not prove equal kinds, so the types are looked at too. This matters most as
  // root, who could really replace /dev/null with a regular file.
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // lstat does not follow links, so it reports what stands at this very name.
  ASSERT_EQ(::lstat(Path("pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
}

// A link to a name that does not exist yet makes the file it names, in the folder it names.
TEST_F(FileTest, DanglingSymlinkMakesTheFileItNames) {
  fs::create_directory(Path("sub"));
  // A relative link counts from the folder that holds the link, so this leads to new.dat in sub,
  // whatever the working directory is.
  fs::create_symlink("sub/new.dat", Path("link.dat"));
  // Only the file may be missing: a save does not make the folder, and the link must survive the
  // failure.
  fs::create_symlink("missing-folder/new.dat", Path("nowhere.dat"));
  ASSERT_TRUE(CheckSaveTarget(Path("link.dat")).ok());
  ASSERT_TRUE(SaveDataFile(Path("link.dat"), DefaultImageForBand(2)).ok());
  EXPECT_TRUE(fs::is_symlink(Path("link.dat")));
  EXPECT_EQ(ReadBytes(Path("sub/new.dat")), EncodeDataFile(DefaultImageForBand(2)));
  EXPECT_EQ(fs::directory_iterator(Path("sub"))->path().filename(), "new.dat");
  const Status saved = SaveDataFile(Path("nowhere.dat"), DefaultImageForBand(2));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().detail, "No such file or directory");
  EXPECT_TRUE(fs::is_symlink(Path("nowhere.dat")));
}

// Someone else's file is not replaced behind their back, even in a folder everyone may write
// (no sticky bit): a read-only file is refused as an editor would, and a file the caller may write
// but whose owner a new file could not keep is refused too. Run as another user when root.
TEST_F(FileTest, AFileTheCallerMayNotReplaceIsRefused) {
  // Root makes both files and then saves as another user, which tests foreign ownership. Any other
  // caller owns both files, so only the read-only refusal can be tested, and shared.dat is
  // expected to be replaced.
  const bool root = ::geteuid() == 0;
  ::chmod(dir_.c_str(), 0777);
  WriteBytes(Path("locked.dat"), {1, 2, 3});
  ::chmod(Path("locked.dat").c_str(), 0444);
  WriteBytes(Path("shared.dat"), {4, 5, 6});
  ::chmod(Path("shared.dat").c_str(), 0666);
  // Root rights given up with setuid cannot be taken back, so this happens in a child and the test
  // process keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first, because after setuid the process may no longer change it.
    // Exit status 100 lies outside the sums of the failure bits, which reach 15 at most.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    // Assertions in the child would not reach the parent's test result, so each failed check sets
    // one bit of the exit status: 5, for example, means that checks 1 and 4 failed.
    int failures = 0;
    const Status locked = SaveDataFile(Path("locked.dat"), DefaultImageForBand(0));
    // The folder is open to everyone, so a rename would succeed; the refusal has to come from the
    // mode of the file, even when the caller owns it.
    if (locked.ok() || locked.error().detail != "Permission denied" ||
        locked.error().text != TextId::FileAccessDenied) {
      failures |= 1;
    }
    if (CheckSaveTarget(Path("locked.dat")).ok()) failures |= 2;
    const Status shared = SaveDataFile(Path("shared.dat"), DefaultImageForBand(0));
    if (root &&
        (shared.ok() ||
         shared.error().detail != "Operation not permitted (the file belongs to another user)" ||
         shared.error().text != TextId::FileOfAnotherUser)) {
      failures |= 4;
    }
    if (!root && !shared.ok()) failures |= 8;  // the caller's own file is replaced
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(Path("locked.dat")), (ByteVector{1, 2, 3}));
  if (root) {
    EXPECT_EQ(ReadBytes(Path("shared.dat")), (ByteVector{4, 5, 6}));
  }
  EXPECT_EQ(Entries(), (std::set<std::string>{"locked.dat", "shared.dat"}));
}

// Reading never blocks and never takes what is not a regular file of sane size.
TEST_F(FileTest, ReadRegularFileTakesOnlyRegularFilesOfSaneSize) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  WriteBytes(Path("ten"), ByteVector(10, 0x41));
  const FileRead pipe = ReadRegularFile(Path("pipe"), 100);
  EXPECT_EQ(pipe.kind, FileRead::Kind::Unreadable);
  EXPECT_EQ(pipe.detail, "not a regular file (a device, pipe or socket)");
  EXPECT_EQ(pipe.reason, TextId::FileNotRegular);
  // /dev/zero has no end, so reading it until end of file would never return.
  EXPECT_EQ(ReadRegularFile("/dev/zero", 100).kind, FileRead::Kind::Unreadable);
  // The limit is inclusive: ten bytes are too many for a limit of 9 but are read with a limit of
  // 10.
  EXPECT_EQ(ReadRegularFile(Path("ten"), 9).kind, FileRead::Kind::TooLarge);
  const FileRead ten = ReadRegularFile(Path("ten"), 10);
  ASSERT_EQ(ten.kind, FileRead::Kind::Read);
  EXPECT_EQ(ten.bytes, ByteVector(10, 0x41));
}

// Saves killed by SIGINT, SIGTERM or SIGHUP (a closed terminal) at any moment leave the old file or
// the new one, and never a temporary file beside it.
TEST_F(FileTest, KilledSavesLeaveNoTemporaryFile) {
  const std::string path = Path("target.dat");
  // The target has to exist before the first child starts, since a child may be killed before it
  // has saved anything.
  ASSERT_TRUE(SaveDataFile(path, DefaultImageForBand(0)).ok());
  std::mt19937 random(518);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    for (int kill = 0; kill < 40; ++kill) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Called in the child only, so the signal handling of the test process stays as it was. A
        // signal that arrives before this call ends the child by the default action, which the
        // checks below accept as well.
        RemoveTemporaryFilesOnSignals();
        // The loop has no end, so the child never runs on into the parent's code; the signal is
        // its way out.
        for (int band = 0;; band = (band + 1) % 5) {
          (void)SaveDataFile(path, DefaultImageForBand(band));
        }
      }
      // Delays from 0 to 2999 microseconds spread the kills over different stages of a save.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      ::kill(child, signalNumber);
      int status = 0;
      // Waiting first makes sure that the child is gone, and any cleaning up with it, before the
      // folder is looked at.
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // After cleaning up, the child must still die of the signal itself, so that its parent sees
      // a kill and not an ordinary exit.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
      ASSERT_EQ(Entries(), std::set<std::string>{"target.dat"}) << "signal " << signalNumber;
      // Any of the five bands may be in the file, so only a complete, decodable file is asked for.
      ASSERT_EQ(LoadDataFile(path).kind, LoadOutcome::Kind::Loaded);
    }
  }
}

}  // namespace
}  // namespace zr518
