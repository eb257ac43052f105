// SPDX-License-Identifier: GPL-3.0-or-later
// Data files (".dat"): the plain layout of an image, its encoding with the codec, the checks made
// before a file is accepted, and loading and atomic saving by path. Format: doc/file-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/result.h"
#include "storage/codec.h"
#include "storage/safe_file.h"

namespace zr518 {

inline constexpr std::string_view kFileSignature = "WBNTRA";
inline constexpr std::size_t kSignatureFillSize = 10;  // 0xFF bytes after the signature
inline constexpr std::size_t kLayoutImageOffset = 16;  // file offset of image address 0x000
inline constexpr std::size_t kPlainLayoutSize = kLayoutImageOffset + kImageSize;  // 4112
static_assert(kPlainLayoutSize == kDefaultExpandLimit);

// No genuine data file comes anywhere near this size; larger files are refused unread.
inline constexpr std::size_t kMaxDataFileSize = 64 * 1024;

// Signature, ten 0xFF bytes, then the 4096 image bytes in address order.
ByteVector PlainLayout(const RadioImage& image);

// The bytes of a data file holding the image.
ByteVector EncodeDataFile(const RadioImage& image);

// The image held by the bytes of a data file. Refuses (TextId::IncorrectFileType, detail saying
// why) malformed compressed data, an expanded length other than 4112, a signature other than
// "WBNTRA" (case matters) and band edges at 0xD08..0xD0B that are not decimal numbers.
// Bytes 6..15 of the layout are not checked.
Result<RadioImage> DecodeDataFile(std::span<const std::uint8_t> bytes);

// What became of an attempt to open a data file.
struct LoadOutcome {
  enum class Kind {
    Loaded,      // image holds the file's image
    Unreadable,  // missing, unreadable or empty: the program does nothing and says nothing
    Refused,     // not a data file: the user is told "Incorrect File Type."
  };
  Kind kind = Kind::Unreadable;
  std::optional<RadioImage> image;
  // Unreadable: why, in words of the text table (as FileRead's reason, or FileEmpty).
  TextId reason = TextId::FileSystemError;
  // Unreadable: the system's description of the failure (or that the file is empty).
  // Refused: what was wrong with the contents.
  std::string detail;

  bool loaded() const { return kind == Kind::Loaded; }
};

// Reads and decodes the file. Never touches any document: the caller adopts the image only when
// the outcome is Loaded.
LoadOutcome LoadDataFile(const std::string& path);
// The same for bytes read elsewhere (standard input) with a limit of kMaxDataFileSize.
LoadOutcome LoadDataFileRead(FileRead file);

// Writes the image as a data file with WriteFileAtomically (safe_file.h): only a regular file (or
// a missing one) is replaced, whole or not at all. On failure the error says why as
// WriteFileAtomically's does: a text id of the text table and the system's English words.
Status SaveDataFile(const std::string& path, const RadioImage& image);

}  // namespace zr518
