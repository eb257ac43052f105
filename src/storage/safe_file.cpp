// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#define ZR518_POSIX_FILES 1
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace zr518 {
namespace {

namespace fs = std::filesystem;

std::string SystemText(int errorNumber) {
  return std::error_code(errorNumber, std::generic_category()).message();
}

// The text table's words for what the system reports.
TextId ReasonOf(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return TextId::FileAccessDenied;
    case ENOENT:
    case ENOTDIR:
      return TextId::FileMissing;
    case EISDIR:
      return TextId::FileIsFolder;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return TextId::FileDiskFull;
    default:
      return TextId::FileSystemError;
  }
}

Error SystemFailure(int errorNumber) {
  return Error{ReasonOf(errorNumber), SystemText(errorNumber)};
}

// The longest file name most file systems take (NAME_MAX).
constexpr std::size_t kLongestName = 255;
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kSuffixDigits = 16;

// 64-bit FNV-1a: the same short stand-in for a long name in every run.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::string Hex16(std::uint64_t value) {
  char text[kSuffixDigits + 1];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The part of a temporary name that is the same for every save of target: ".NAME.tmp-" beside
// it, or for a name too long to take 22 more bytes ".~HASH.tmp-", with the hash of the name.
// The leading dot keeps it out of sight in file dialogs for the moment it exists.
std::string TemporaryPrefixFor(const fs::path& target) {
  const std::string name = target.filename().string();
  const std::size_t added = 1 + kTemporaryMark.size() + kSuffixDigits;
  std::string prefix(1, '.');
  if (name.size() + added <= kLongestName) {
    prefix += name;
  } else {
    prefix += '~';
    prefix += Hex16(NameHash(name));
  }
  prefix += kTemporaryMark;
  return prefix;
}

// A name beside the target that no other save is using.
fs::path TemporaryNameFor(const fs::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = TemporaryPrefixFor(target);
  name += Hex16(random());
  return target.parent_path() / name;
}

// Whether name is one of our temporary names for target: its prefix and 16 hexadecimal digits.
// (The sweep that uses it needs POSIX locks.)
[[maybe_unused]] bool IsTemporaryOf(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kSuffixDigits || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

#ifndef ZR518_POSIX_FILES

Error FilesystemFailure(const std::error_code& ec) {
  return Error{ReasonOf(ec.default_error_condition().value()), ec.message()};
}

// Ok for a regular file (links followed); otherwise why it cannot be read or replaced.
Status RegularFileOrWhyNot(const fs::path& file) {
  if (file.empty()) return SystemFailure(ENOENT);
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  switch (status.type()) {
    case fs::file_type::regular:
      return Ok{};
    case fs::file_type::not_found:
      return SystemFailure(ENOENT);
    case fs::file_type::directory:
      return SystemFailure(EISDIR);
    case fs::file_type::none:
      return FilesystemFailure(ec);
    default:
      return Error{TextId::FileNotRegular, "not a regular file (a device, pipe or socket)"};
  }
}

#else

constexpr const char* kNotRegular = "not a regular file (a device, pipe or socket)";

// The temporary file a save has given a name to, for the signal handler to remove.
char g_pendingTemporary[4096];
volatile std::sig_atomic_t g_hasPendingTemporary = 0;

void RememberTemporary(const fs::path& path) {
  const std::string& text = path.native();
  if (text.size() >= sizeof g_pendingTemporary) return;
  g_hasPendingTemporary = 0;
  std::memcpy(g_pendingTemporary, text.c_str(), text.size() + 1);
  g_hasPendingTemporary = 1;
}

void ForgetTemporary() { g_hasPendingTemporary = 0; }

extern "C" void RemoveTemporaryAndEnd(int signalNumber) {
  if (g_hasPendingTemporary) ::unlink(g_pendingTemporary);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

Error KindFailure(mode_t mode) {
  return S_ISDIR(mode) ? SystemFailure(EISDIR) : Error{TextId::FileNotRegular, kNotRegular};
}

// The file a save to path would replace: symbolic links followed to their end, which must be a
// regular file or a missing name in an existing folder.
struct Target {
  fs::path path;
  bool exists = false;
  struct stat status {};
};

Result<Target> ResolveTarget(const std::string& path) {
  if (path.empty()) return SystemFailure(ENOENT);
  Target target;
  target.path = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) return SystemFailure(errno);
      const fs::path folder =
          target.path.parent_path().empty() ? fs::path(".") : target.path.parent_path();
      struct stat folderStatus {};
      if (::stat(folder.c_str(), &folderStatus) != 0) return SystemFailure(errno);
      if (!S_ISDIR(folderStatus.st_mode)) return SystemFailure(ENOTDIR);
      return target;
    }
    if (S_ISLNK(target.status.st_mode)) {
      char link[4096];
      const ssize_t n = ::readlink(target.path.c_str(), link, sizeof link - 1);
      if (n < 0) return SystemFailure(errno);
      const fs::path next(std::string(link, static_cast<std::size_t>(n)));
      target.path = next.is_absolute() ? next : target.path.parent_path() / next;
      continue;
    }
    if (!S_ISREG(target.status.st_mode)) return KindFailure(target.status.st_mode);
    target.exists = true;
    // As an editor would: a file the caller may not write is not replaced behind its back.
    if (::access(target.path.c_str(), W_OK) != 0) return SystemFailure(errno);
    return target;
  }
  return SystemFailure(ELOOP);
}

// An unnamed file in folder (nothing to see, nothing to leave behind); -1 where the file system
// cannot make one.
int OpenUnnamed(const fs::path& folder) {
#ifdef O_TMPFILE
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

Status WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return SystemFailure(errno);
    }
    done += static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) return SystemFailure(errno);
  return Ok{};
}

// The replaced file's permissions and owner go over to the new one; an owner that cannot be kept
// (someone else's file) refuses the save rather than take the file away from them.
Status KeepModeAndOwner(int fd, const Target& target) {
  if (!target.exists) return Ok{};
  if (::fchmod(fd, target.status.st_mode & 07777) != 0) return SystemFailure(errno);
  if (target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid()) {
    if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0 &&
        target.status.st_uid != ::geteuid()) {
      return Error{TextId::FileOfAnotherUser,
                   SystemText(EPERM) + " (the file belongs to another user)"};
    }
  }
  return Ok{};
}

// Temporary files of earlier saves of the same target, left by a save killed where the file
// system has no unnamed files (or between naming its file and the rename): ours by name (never
// another program's, never beside another file), regular files of this user, and held by no
// save that is still running (a save holds a lock on its file until the rename).
void SweepTemporaries(const fs::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, prefix)) continue;
    struct stat status {};
    if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
      continue;
    }
    const int fd =
        ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// A named temporary file beside target, created, locked and still there (a sweep of another
// save may have taken a name in the moment before the lock); -1 with errno set on failure.
int OpenNamedTemporary(const fs::path& target, fs::path& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryNameFor(target);
    RememberTemporary(temporary);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    ::flock(fd, LOCK_EX);
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

Status WriteAtomicallyPosix(const Target& target, std::span<const std::uint8_t> bytes) {
  const fs::path folder =
      target.path.parent_path().empty() ? fs::path(".") : target.path.parent_path();
  SweepTemporaries(folder, TemporaryPrefixFor(target.path));
  fs::path temporary = TemporaryNameFor(target.path);
  int fd = OpenUnnamed(folder);
  bool named = false;
  if (fd >= 0) {
    // Locked before it has a name, so no sweep ever takes it for a leftover.
    ::flock(fd, LOCK_EX);
  } else {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return SystemFailure(errno);
    }
    // No unnamed files here: a hidden name, removed again by the signal handler if need be.
    fd = OpenNamedTemporary(target.path, temporary);
    if (fd < 0) {
      const int error = errno;
      ForgetTemporary();
      return SystemFailure(error);
    }
    named = true;
  }

  auto fail = [&](const Error& error) -> Status {
    ::close(fd);
    if (named) ::unlink(temporary.c_str());
    ForgetTemporary();
    return error;
  };
  if (Status kept = KeepModeAndOwner(fd, target); !kept) return fail(kept.error());
  if (Status written = WriteAll(fd, bytes); !written) return fail(written.error());
  if (!named) {
    // The file is complete; only now does it get a name, and at once the target's.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    RememberTemporary(temporary);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      const int error = errno;
      ForgetTemporary();
      ::close(fd);
      return SystemFailure(error);
    }
    named = true;
  }
  // The lock stays with a second descriptor of the file until the rename: closing the first
  // still reports what the file system could not store.
  const int lockFd = ::dup(fd);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ForgetTemporary();
    if (lockFd >= 0) ::close(lockFd);
    return SystemFailure(error);
  }
  const bool renamed = ::rename(temporary.c_str(), target.path.c_str()) == 0;
  const int renameError = errno;
  if (!renamed) ::unlink(temporary.c_str());
  ForgetTemporary();
  if (lockFd >= 0) ::close(lockFd);
  if (!renamed) return SystemFailure(renameError);

  // Make the rename itself durable; the data is already safe, so a failure here is not reported.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return Ok{};
}

#endif

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxSize) {
  FileRead out;
  const auto refuse = [&out](Error error) {
    out.reason = error.text;
    out.detail = std::move(error.detail);
    out.bytes.clear();
    return out;
  };
#ifdef ZR518_POSIX_FILES
  // Looked at before it is opened: opening some devices already does something.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return refuse(SystemFailure(errno));
  if (!S_ISREG(status.st_mode)) return refuse(KindFailure(status.st_mode));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(SystemFailure(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &status) != 0) return refuse(SystemFailure(errno));
  if (!S_ISREG(status.st_mode)) return refuse(KindFailure(status.st_mode));
  if (static_cast<std::uintmax_t>(status.st_size) > maxSize) {
    out.kind = FileRead::Kind::TooLarge;
    return out;
  }
  // One byte more than allowed tells a file that grew (or a kernel file that reports no size).
  out.bytes.resize(maxSize + 1);
  std::size_t got = 0;
  while (got < out.bytes.size()) {
    const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(SystemFailure(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxSize) {
    out.kind = FileRead::Kind::TooLarge;
    out.bytes.clear();
    return out;
  }
  out.bytes.resize(got);
  out.kind = FileRead::Kind::Read;
#else
  const fs::path file(path);
  if (Status kind = RegularFileOrWhyNot(file); !kind) return refuse(kind.error());
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return refuse(FilesystemFailure(ec));
  if (size > maxSize) {
    out.kind = FileRead::Kind::TooLarge;
    return out;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(SystemFailure(EACCES));
  // One byte more than allowed tells a file that grew in between.
  out.bytes.resize(maxSize + 1);
  in.read(reinterpret_cast<char*>(out.bytes.data()),
          static_cast<std::streamsize>(out.bytes.size()));
  if (in.bad()) return refuse(SystemFailure(EIO));
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > maxSize) {
    out.kind = FileRead::Kind::TooLarge;
    out.bytes.clear();
    return out;
  }
  out.bytes.resize(got);
  out.kind = FileRead::Kind::Read;
#endif
  return out;
}

Status CheckSaveTarget(const std::string& path) {
#ifdef ZR518_POSIX_FILES
  const auto target = ResolveTarget(path);
  if (!target) return target.error();
  const fs::path folder =
      target.value().path.parent_path().empty() ? fs::path(".") : target.value().path.parent_path();
  // The new file is made in the target's folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return SystemFailure(errno);
  return Ok{};
#else
  const fs::path target(path);
  if (target.empty()) return SystemFailure(ENOENT);
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (status.type() == fs::file_type::not_found) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(folder, ec)) return SystemFailure(ENOENT);
    return Ok{};
  }
  if (Status kind = RegularFileOrWhyNot(target); !kind) return kind;
  // As an editor would: a read-only file is not replaced behind the owner's back.
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return SystemFailure(EACCES);
  }
  return Ok{};
#endif
}

Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
#ifdef ZR518_POSIX_FILES
  const auto target = ResolveTarget(path);
  if (!target) return target.error();
  return WriteAtomicallyPosix(target.value(), bytes);
#else
  if (Status ok = CheckSaveTarget(path); !ok) return ok;
  const fs::path target(path);
  const fs::path temporary = TemporaryNameFor(target);
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return SystemFailure(errno ? errno : EACCES);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      return SystemFailure(ENOSPC);
    }
  }
  // MoveFileEx with MOVEFILE_REPLACE_EXISTING underneath: the target is replaced whole or not
  // at all.
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return FilesystemFailure(ec);
  }
  return Ok{};
#endif
}

void RemoveTemporaryFilesOnSignals() {
#ifdef ZR518_POSIX_FILES
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  // SIGHUP: the terminal of the command was closed.
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    // A signal the caller's parent chose to ignore (nohup, a background job) stays ignored.
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(signalNumber, &action, nullptr);
  }
#endif
}

}  // namespace zr518
