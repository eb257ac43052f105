#include "storage/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "model/band_setup.h"

#if defined(__unix__) || defined(__APPLE__)
#define ZR518_POSIX_FILES 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace zr518 {
namespace {

namespace fs = std::filesystem;

Error Refusal(std::string detail) { return Error{TextId::IncorrectFileType, std::move(detail)}; }

std::string SystemText(int errorNumber) {
  return std::error_code(errorNumber, std::generic_category()).message();
}

Error SaveFailure(std::string detail) { return Error{TextId::WarningTitle, std::move(detail)}; }

// A name beside the target that no other save is using; the leading dot keeps it out of sight in
// file dialogs for the moment it exists.
fs::path TemporaryNameFor(const fs::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  return target.parent_path() / ("." + target.filename().string() + ".tmp-" + suffix);
}

// Saves through a symbolic link write the file it points to, as an editor would.
fs::path ResolveTarget(const std::string& path) {
  fs::path target(path);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    auto resolved = fs::weakly_canonical(target, ec);
    if (!ec) return resolved;
  }
  return target;
}

#ifdef ZR518_POSIX_FILES

Status WriteAtomicallyPosix(const fs::path& target, std::span<const std::uint8_t> bytes) {
  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return SaveFailure(SystemText(errno));

  auto fail = [&](int errorNumber) -> Status {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return SaveFailure(SystemText(errorNumber));
  };

  // A replaced file keeps its permissions.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(fd, existing.st_mode & 07777);
  }

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) return fail(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);

  // Make the rename itself durable; the data is already safe, so a failure here is not reported.
  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return Ok{};
}

#else

Status WriteAtomicallyPortable(const fs::path& target, std::span<const std::uint8_t> bytes) {
  fs::path temporary = TemporaryNameFor(target);
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return SaveFailure(SystemText(errno ? errno : EIO));
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      const int errorNumber = errno ? errno : EIO;
      out.close();
      fs::remove(temporary, ec);
      return SaveFailure(SystemText(errorNumber));
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return SaveFailure(ec.message());
  }
  return Ok{};
}

#endif

}  // namespace

ByteVector PlainLayout(const RadioImage& image) {
  ByteVector layout;
  layout.reserve(kPlainLayoutSize);
  layout.insert(layout.end(), kFileSignature.begin(), kFileSignature.end());
  layout.insert(layout.end(), kSignatureFillSize, 0xFF);
  layout.insert(layout.end(), image.bytes().begin(), image.bytes().end());
  return layout;
}

ByteVector EncodeDataFile(const RadioImage& image) { return CompressData(PlainLayout(image)); }

Result<RadioImage> DecodeDataFile(std::span<const std::uint8_t> bytes) {
  auto expanded = ExpandData(bytes, kPlainLayoutSize);
  if (!expanded) return expanded.error();
  const ByteVector& layout = expanded.value();
  if (layout.size() != kPlainLayoutSize) {
    return Refusal("expands to " + std::to_string(layout.size()) + " bytes instead of " +
                   std::to_string(kPlainLayoutSize));
  }
  if (!std::equal(kFileSignature.begin(), kFileSignature.end(), layout.begin())) {
    return Refusal("no data file signature");
  }
  RadioImage image;
  std::copy(layout.begin() + kLayoutImageOffset, layout.end(), image.bytes().begin());
  if (!ReadBandEdges(image)) return Refusal("band edges are not decimal numbers");
  return image;
}

LoadOutcome LoadDataFile(const std::string& path) {
  LoadOutcome outcome;
  // A folder, a pipe or a device is not a file one can open; reading a pipe could block forever.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    outcome.detail = fs::is_directory(status) ? SystemText(EISDIR) : "not a regular file";
    return outcome;
  }
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    outcome.detail = SystemText(errno ? errno : ENOENT);
    return outcome;
  }
  // One byte more than the largest acceptable file tells that the file is too large.
  ByteVector bytes(kMaxDataFileSize + 1);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) {
    outcome.detail = SystemText(errno ? errno : EIO);
    return outcome;
  }
  if (got == 0) {
    outcome.detail = "the file is empty";
    return outcome;
  }
  if (got > kMaxDataFileSize) {
    outcome.kind = LoadOutcome::Kind::Refused;
    outcome.detail = "the file is too large";
    return outcome;
  }
  bytes.resize(got);
  auto decoded = DecodeDataFile(bytes);
  if (!decoded) {
    outcome.kind = LoadOutcome::Kind::Refused;
    outcome.detail = decoded.error().detail;
    return outcome;
  }
  outcome.kind = LoadOutcome::Kind::Loaded;
  outcome.image = std::move(decoded.value());
  return outcome;
}

Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return SaveFailure(SystemText(ENOENT));
  const fs::path target = ResolveTarget(path);
#ifdef ZR518_POSIX_FILES
  return WriteAtomicallyPosix(target, bytes);
#else
  return WriteAtomicallyPortable(target, bytes);
#endif
}

Status SaveDataFile(const std::string& path, const RadioImage& image) {
  return WriteFileAtomically(path, EncodeDataFile(image));
}

}  // namespace zr518
