// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files read and written without harm: only a regular file of sane size is read (never
// blocking on a pipe, a device or a kernel file), and a save replaces nothing but the regular file
// it was asked to replace, which appears whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/result.h"
#include "storage/codec.h"

namespace zr518 {

// What became of reading a whole file.
struct FileRead {
  enum class Kind {
    Read,        // bytes holds the file
    Unreadable,  // missing, no access, not a regular file, or nothing to read now
    TooLarge,    // larger than the caller's limit; not read
  };
  Kind kind = Kind::Unreadable;
  ByteVector bytes;
  // Why not (Unreadable): in words of the text table (FileNotRegular, FileIsFolder,
  // FileAccessDenied, FileMissing, or FileSystemError with the system's text in detail) ...
  TextId reason = TextId::FileSystemError;
  std::string detail;  // ... and in the system's own English words
};

// Reads the regular file at path (file names are bytes, as the system has them) when it holds at
// most maxSize bytes. A directory, pipe, socket or device is refused before it is opened and
// again after (the name may change in between); the file is opened without blocking, so a pipe
// or a kernel file with nothing to say never holds the caller up.
FileRead ReadRegularFile(const std::string& path, std::size_t maxSize);

// Whether a save to path would be allowed, decided before anything is written: the target, after
// following symbolic links, must be a regular file the caller may write, or a missing file in an
// existing folder. A refusal's text id says why in the words of the text table (FileNotRegular,
// FileIsFolder, FileAccessDenied, FileOfAnotherUser, FileMissing, FileDiskFull, or
// FileSystemError, whose %1 is the detail); the detail says it in the system's English words.
Status CheckSaveTarget(const std::string& path);

// Writes bytes as the whole content of path under the rules of CheckSaveTarget. The bytes go to a
// temporary file beside the target (unnamed until complete where the system allows it), are
// flushed to disk, and the file is then renamed over the target, so the old file stays intact
// whatever fails; a replaced file keeps its permissions and owner. On failure nothing is left
// behind; the error is as CheckSaveTarget's. The temporary name is ".NAME.tmp-" and 16
// hexadecimal digits, or ".~HASH.tmp-" and 16 digits for a name too long to take 22 more bytes
// (HASH: 16 hexadecimal digits of the name's 64-bit FNV-1a hash); such files that a killed save
// left beside the target are removed by the next save of the same target.
Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Makes SIGINT, SIGTERM and SIGHUP remove a temporary file that a save is writing at that moment
// before the program ends as the signal says. The tools call it once at start-up; a handler
// installed later (a transfer's own) takes precedence while it is in place.
void RemoveTemporaryFilesOnSignals();

}  // namespace zr518
