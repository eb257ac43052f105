// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/same_file.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#define ZR518_NO_POSIX_LINKS 1
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zr518 {
namespace {

namespace fs = std::filesystem;

// Where a name leads once its symbolic links are followed to the end (a link to a missing file
// leads to that file's name), with the folder part resolved as far as it exists.
fs::path FinalPlace(const std::string& name) {
  fs::path path = name;
#ifndef ZR518_NO_POSIX_LINKS
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    char link[4096];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n < 0) break;
    const fs::path next(std::string(link, static_cast<std::size_t>(n)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
#endif
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return path.lexically_normal();
  // The folder resolved as far as it exists (its own links followed); the last part as named.
  const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
  if (ec) return absolute.lexically_normal();
  return (folder / absolute.filename()).lexically_normal();
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
#ifdef ZR518_NO_POSIX_LINKS
  // The file system's own identity of a file (volume and file index), links and all.
  std::error_code ec;
  const bool firstExists = fs::exists(fs::path(a), ec);
  const bool secondExists = fs::exists(fs::path(b), ec);
  if (firstExists && secondExists) {
    const bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
    return !ec && same;
  }
#else
  struct stat first {};
  struct stat second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
#endif
  if (firstExists != secondExists) return false;
  return FinalPlace(a) == FinalPlace(b);
}

}  // namespace zr518
