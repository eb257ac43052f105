// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's 4096-byte configuration memory and the snapshot that tells whether it was modified.
// Field layouts: doc/memory-map/README.md.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zr518 {

using Address = std::uint16_t;

inline constexpr std::size_t kImageSize = 4096;
inline constexpr std::size_t kRowSize = 16;
inline constexpr std::size_t kRowCount = 256;
// Rows 0x00..0xFE take part in the modified test; row 0xFF does not.
inline constexpr std::size_t kSnapshotRows = 0xFF;

// Radio addresses of the regions the program interprets. The settings, the model block, the band
// edges, the broadcast presets and the embedded message are named in settings_record.h.
namespace addr {
inline constexpr Address kVfo = 0x000;
inline constexpr Address kChannelBase = 0x000;  // channel n (1..128) at n * 16
inline constexpr Address kDqtDeviation = 0x810;
inline constexpr Address kQtDeviationTable = 0x820;
inline constexpr Address kFmFreq = 0xA04;
inline constexpr Address kChannelNames = 0xA10;  // 128 x 5 bytes, packed across rows
inline constexpr Address kEmptyMap = 0xCB0;
inline constexpr Address kScanSkipMap = 0xCC0;
}  // namespace addr

// The QT deviation table: band segment k (0..8) has the row 0x82 + k, one value per tone.
inline constexpr int kQtDeviationSegments = 9;
constexpr Address QtDeviationAddress(int segment, int tone) {
  return static_cast<Address>(addr::kQtDeviationTable + kRowSize * segment + tone);
}

// The whole image. Every access is bounds-checked by masking to 12 bits, so no address computed
// from outside data can reach past the 4096 bytes.
class RadioImage {
 public:
  using Bytes = std::array<std::uint8_t, kImageSize>;
  using Row = std::array<std::uint8_t, kRowSize>;

  RadioImage() { bytes_.fill(0xFF); }
  explicit RadioImage(const Bytes& bytes) : bytes_(bytes) {}

  std::uint8_t byte(std::size_t address) const { return bytes_[address & 0xFFF]; }
  void setByte(std::size_t address, std::uint8_t value) { bytes_[address & 0xFFF] = value; }

  // Bits hi..lo (7..0, hi >= lo) of one byte, shifted down.
  std::uint8_t bits(std::size_t address, int hi, int lo) const {
    return static_cast<std::uint8_t>((byte(address) >> lo) & mask(hi, lo));
  }
  void setBits(std::size_t address, int hi, int lo, unsigned value) {
    const unsigned m = mask(hi, lo) << lo;
    setByte(address, static_cast<std::uint8_t>((byte(address) & ~m) | ((value << lo) & m)));
  }
  bool bit(std::size_t address, int n) const { return bits(address, n, n) != 0; }
  void setBit(std::size_t address, int n, bool on) { setBits(address, n, n, on ? 1u : 0u); }

  Row row(std::size_t r) const {
    Row out;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>((r & 0xFF) * kRowSize), kRowSize,
                out.begin());
    return out;
  }
  void setRow(std::size_t r, std::span<const std::uint8_t, kRowSize> data) {
    std::copy(data.begin(), data.end(),
              bytes_.begin() + static_cast<std::ptrdiff_t>((r & 0xFF) * kRowSize));
  }

  void fill(std::uint8_t value) { bytes_.fill(value); }
  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  friend bool operator==(const RadioImage&, const RadioImage&) = default;

 private:
  static constexpr unsigned mask(int hi, int lo) { return (1u << (hi - lo + 1)) - 1u; }
  Bytes bytes_;
};

// State of rows 0x00..0xFE at the last load, save, read, new document or model change.
class ImageSnapshot {
 public:
  void take(const RadioImage& image) {
    std::copy_n(image.bytes().begin(), kSnapshotRows * kRowSize, saved_.begin());
  }
  // True when any byte of 0x000..0xFEF differs from the snapshot; row 0xFF never counts.
  bool differsFrom(const RadioImage& image) const {
    return !std::equal(saved_.begin(), saved_.end(), image.bytes().begin());
  }

 private:
  std::array<std::uint8_t, kSnapshotRows * kRowSize> saved_{};
};

}  // namespace zr518
