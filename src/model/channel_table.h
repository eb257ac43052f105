// SPDX-License-Identifier: GPL-3.0-or-later
// The 128 memory channels and the VFO: typed access to their records and side tables, and the
// texts the main window's channel grid shows for a channel.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "codes.h"
#include "radio_image.h"
#include "text_table.h"

namespace zr518 {

inline constexpr int kChannelCount = 128;
inline constexpr int kChannelNameLength = 5;

// Offsets inside a 16-byte record.
namespace rec {
inline constexpr int kRxFreq = 0;
inline constexpr int kOffsetFreq = 4;
inline constexpr int kDecodeType = 8;
inline constexpr int kDecodeCode = 9;
inline constexpr int kEncodeType = 10;
inline constexpr int kEncodeCode = 11;
inline constexpr int kFlags12 = 12;  // duplex 7-6, beat shift 5-4, option 3-2, power 1-0
inline constexpr int kFlags13 = 13;  // BCL 7, VOX 6, narrow 5, TX stop 4, raster/step 3-0
inline constexpr int kSpare14 = 14;
inline constexpr int kSpare15 = 15;
}  // namespace rec

// Channel numbers run 1..128; every routine that takes one ignores anything else.
inline constexpr bool IsValidChannel(int n) { return n >= 1 && n <= kChannelCount; }

inline constexpr std::size_t ChannelAddress(int channel) {
  return static_cast<std::size_t>(channel) * kRowSize;
}

// A 16-byte channel or VFO record seen through named fields. Image is RadioImage or
// const RadioImage; the setters exist only on the mutable form.
template <class Image>
class BasicRecord {
  static constexpr bool kMutable = !std::is_const_v<Image>;

 public:
  BasicRecord(Image& image, std::size_t base) : image_(&image), base_(base) {}

  std::size_t address() const { return base_; }
  std::uint8_t byte(int offset) const { return image_->byte(base_ + offset); }

  Freq rxFreq() const { return ReadBcdFreq(*image_, base_ + rec::kRxFreq); }
  Freq offsetFreq() const { return ReadBcdFreq(*image_, base_ + rec::kOffsetFreq); }
  TonePair decode() const { return {byte(rec::kDecodeType), byte(rec::kDecodeCode)}; }
  TonePair encode() const { return {byte(rec::kEncodeType), byte(rec::kEncodeCode)}; }
  // Raw bits 7-6 of byte 12 (0 simplex, 1 plus, 2 minus; readers take 3 as minus).
  int duplex() const { return image_->bits(base_ + rec::kFlags12, 7, 6); }
  int beatShift() const { return image_->bits(base_ + rec::kFlags12, 5, 4); }
  int option() const { return image_->bits(base_ + rec::kFlags12, 3, 2); }
  int txPower() const { return image_->bits(base_ + rec::kFlags12, 1, 0); }
  bool bcl() const { return image_->bit(base_ + rec::kFlags13, 7); }
  bool vox() const { return image_->bit(base_ + rec::kFlags13, 6); }
  bool narrow() const { return image_->bit(base_ + rec::kFlags13, 5); }
  bool txStop() const { return image_->bit(base_ + rec::kFlags13, 4); }
  // Channels: 0 = 5 kHz raster, anything else = 6.25 kHz. VFO: the step (see VfoStep).
  int lowNibble13() const { return image_->bits(base_ + rec::kFlags13, 3, 0); }
  bool raster625() const { return lowNibble13() != 0; }
  // The transmit frequency a reader shows: RX, RX + offset or RX - offset by duplex.
  Freq txFreq() const {
    switch (duplex()) {
      case 0:
        return rxFreq();
      case 1:
        return rxFreq() + offsetFreq();
      default:
        return rxFreq() - offsetFreq();
    }
  }

  void setByte(int offset, std::uint8_t v) requires kMutable { image_->setByte(base_ + offset, v); }
  void setRxFreq(Freq f) requires kMutable { WriteBcdFreq(*image_, base_ + rec::kRxFreq, f); }
  void setOffsetFreq(Freq f) requires kMutable {
    WriteBcdFreq(*image_, base_ + rec::kOffsetFreq, f);
  }
  void setDecode(TonePair p) requires kMutable {
    setByte(rec::kDecodeType, p.type);
    setByte(rec::kDecodeCode, p.code);
  }
  void setEncode(TonePair p) requires kMutable {
    setByte(rec::kEncodeType, p.type);
    setByte(rec::kEncodeCode, p.code);
  }
  void setDuplex(int v) requires kMutable { image_->setBits(base_ + rec::kFlags12, 7, 6, v); }
  void setTxPower(int v) requires kMutable { image_->setBits(base_ + rec::kFlags12, 1, 0, v); }
  void setOption(int v) requires kMutable { image_->setBits(base_ + rec::kFlags12, 3, 2, v); }
  // Writers change bit 4 only.
  void setBeatShift(bool on) requires kMutable { image_->setBit(base_ + rec::kFlags12, 4, on); }
  void setBcl(bool on) requires kMutable { image_->setBit(base_ + rec::kFlags13, 7, on); }
  void setVox(bool on) requires kMutable { image_->setBit(base_ + rec::kFlags13, 6, on); }
  void setNarrow(bool on) requires kMutable { image_->setBit(base_ + rec::kFlags13, 5, on); }
  void setTxStop(bool on) requires kMutable { image_->setBit(base_ + rec::kFlags13, 4, on); }
  void setLowNibble13(int v) requires kMutable { image_->setBits(base_ + rec::kFlags13, 3, 0, v); }

 private:
  Image* image_;
  std::size_t base_;
};

using ChannelRecord = BasicRecord<RadioImage>;
using ConstChannelRecord = BasicRecord<const RadioImage>;

inline ChannelRecord Channel(RadioImage& image, int n) { return {image, ChannelAddress(n)}; }
inline ConstChannelRecord Channel(const RadioImage& image, int n) {
  return {image, ChannelAddress(n)};
}
inline ChannelRecord Vfo(RadioImage& image) { return {image, addr::kVfo}; }
inline ConstChannelRecord Vfo(const RadioImage& image) { return {image, addr::kVfo}; }
// The VFO step shown: 0..7, and 0 for a stored 8..15.
int VfoStep(const RadioImage& image);
// The VFO duplex shown: 0..2, and 0 for a stored 3.
int VfoDuplex(const RadioImage& image);

// --- Side tables (channel n = 1..128) ---
bool IsChannelInUse(const RadioImage& image, int n);
bool IsChannelScanned(const RadioImage& image, int n);
void SetChannelInUse(RadioImage& image, int n, bool inUse);
void SetChannelScanned(RadioImage& image, int n, bool scanned);

// Who empties a channel decides the two details in which emptied channels differ: byte 13 (0x0F
// after the grid's empty RX text and a band change, 0xFF after a list operation and the channel
// dialog) and whether the name goes too (a band change keeps it). Every other byte of the record
// becomes 0xFF, and the channel is marked not in use and not scanned.
enum class EmptiedBy { RxCleared, ListOperation, ChannelDialog, BandChange };
void EmptyChannel(RadioImage& image, int n, EmptiedBy by);

// A channel as a list of channels (a CSV file) describes it, before it is checked against the
// band and stored by the editing rules.
struct ChannelEntry {
  int line = 0;  // where it was read (a line of a file), for messages; 0 when not from a file
  int channel = 0;
  std::optional<Freq> rx;      // nothing: the channel is emptied
  std::optional<Freq> tx;      // nothing: it transmits on its receive frequency
  int decode = 0;              // ToneIndex
  int encode = 0;              // ToneIndex
  std::optional<int> txPower;  // 0 Low, 1 Mid, 2 High; nothing: a channel in use keeps its power
  bool scanned = false;
  std::string name;
  friend bool operator==(const ChannelEntry&, const ChannelEntry&) = default;
};

// Up to five characters, read until the first 0xFF.
std::string ChannelName(const RadioImage& image, int n);
// Upper-cases, keeps at most five characters, fills the rest with 0xFF.
void SetChannelName(RadioImage& image, int n, std::string_view name);

// --- What the channel grid shows ---
enum GridColumn { kColChannel = 0, kColRx, kColTx, kColDecode, kColEncode, kColPower, kColScan };
inline constexpr int kGridColumns = 7;

// Columns 1..6 of grid row n (index 0 = RX ... 5 = Scan); all empty for a channel not in use.
using ChannelRowTexts = std::array<std::string, 6>;
ChannelRowTexts ChannelRow(const RadioImage& image, int n, Language language);
// "Low", "Mid", "High" (3 shows as High).
std::string TxPowerText(int txPower, Language language);

}  // namespace zr518
