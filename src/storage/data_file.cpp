// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/data_file.h"

#include <algorithm>

#include "model/band_setup.h"
#include "model/settings_record.h"

namespace zr518 {
namespace {

// Turns a radio image into the bytes of a data file and back. Saving lays out signature, fill and
// image, compresses that and hands it to the atomic writer. Loading reads with a size limit,
// expands, then checks length, signature and band edges in that order, the last on the image
// already copied out.
Error Refusal(std::string detail) { return Error{TextId::IncorrectFileType, std::move(detail)}; }

}  // namespace

ByteVector PlainLayout(const RadioImage& image) {
  ByteVector layout;
  layout.reserve(kPlainLayoutSize);
  layout.insert(layout.end(), kFileSignature.begin(), kFileSignature.end());
  // The 6 signature bytes and these 10 put image address 0 at offset 16, where DecodeDataFile
  // starts copying.
  layout.insert(layout.end(), kSignatureFillSize, 0xFF);
  layout.insert(layout.end(), image.bytes().begin(), image.bytes().end());
  return layout;
}

ByteVector EncodeDataFile(const RadioImage& image) { return CompressData(PlainLayout(image)); }

Result<RadioImage> DecodeDataFile(std::span<const std::uint8_t> bytes) {
  auto expanded = ExpandData(bytes, kPlainLayoutSize);
  if (!expanded) return expanded.error();
  const ByteVector& layout = expanded.value();
  // Has to precede the signature test and the copy: neither looks at the layout's size, and
  // exactly 4112 - 16 = 4096 bytes fill the image.
  if (layout.size() != kPlainLayoutSize) {
    return Refusal("expands to " + std::to_string(layout.size()) + " bytes instead of " +
                   std::to_string(kPlainLayoutSize));
  }
  if (!std::equal(kFileSignature.begin(), kFileSignature.end(), layout.begin())) {
    return Refusal("no data file signature");
  }
  RadioImage image;
  std::copy(layout.begin() + kLayoutImageOffset, layout.end(), image.bytes().begin());
  if (!Settings(image).bandEdges()) return Refusal("band edges are not decimal numbers");
  return image;
}

LoadOutcome LoadDataFile(const std::string& path) {
  return LoadDataFileRead(ReadRegularFile(path, kMaxDataFileSize));
}

LoadOutcome LoadDataFileRead(FileRead file) {
  LoadOutcome outcome;
  // The outcome starts as Unreadable, so that case and the empty file below set only reason and
  // detail.
  switch (file.kind) {
    case FileRead::Kind::Unreadable:
      outcome.reason = file.reason;
      outcome.detail = std::move(file.detail);
      return outcome;
    case FileRead::Kind::TooLarge:
      outcome.kind = LoadOutcome::Kind::Refused;
      outcome.detail = "the file is too large";
      return outcome;
    case FileRead::Kind::Read:
      break;
  }
  if (file.bytes.empty()) {
    outcome.reason = TextId::FileEmpty;
    outcome.detail = "the file is empty";
    return outcome;
  }
  auto decoded = DecodeDataFile(file.bytes);
  if (!decoded) {
    outcome.kind = LoadOutcome::Kind::Refused;
    // Only the detail is kept; the Refused kind stands in for the error's text id.
    outcome.detail = decoded.error().detail;
    return outcome;
  }
  outcome.kind = LoadOutcome::Kind::Loaded;
  outcome.image = decoded.value();
  return outcome;
}

Status SaveDataFile(const std::string& path, const RadioImage& image) {
  return WriteFileAtomically(path, EncodeDataFile(image));
}

}  // namespace zr518
