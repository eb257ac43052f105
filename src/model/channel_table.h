// SPDX-License-Identifier: GPL-3.0-or-later
// The 128 memory channels and the VFO: typed access to their records and side tables, and the
// texts the main window's channel grid shows for a channel.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "codes.h"
#include "radio_image.h"
#include "settings_record.h"
#include "text_table.h"

namespace zr518 {

inline constexpr int kChannelCount = 128;
inline constexpr int kChannelNameLength = 5;

// Transmit frequency against receive frequency (byte 12 bits 7-6).
enum class Duplex : std::uint8_t { Simplex = 0, Plus = 1, Minus = 2 };
// Byte 12 bits 1-0.
enum class TxPower : std::uint8_t { Low = 0, Mid = 1, High = 2 };

// The layout of a 16-byte record: byte offsets, and the named bit fields of bytes 12 and 13.
namespace rec {
inline constexpr int kRxFreq = 0;
inline constexpr int kOffsetFreq = 4;
inline constexpr int kDecodeType = 8;
inline constexpr int kDecodeCode = 9;
inline constexpr int kEncodeType = 10;
inline constexpr int kEncodeCode = 11;
inline constexpr int kSpare14 = 14;
inline constexpr int kSpare15 = 15;

struct Field {
  int offset;  // byte of the record
  int hi;      // highest bit, 7..0
  int lo;      // lowest bit
};
inline constexpr Field kDuplex{12, 7, 6};
inline constexpr Field kBeatShift{12, 5, 4};  // writers change bit 4 only
inline constexpr Field kOption{12, 3, 2};     // ChannelOption
inline constexpr Field kTxPower{12, 1, 0};
inline constexpr Field kBcl{13, 7, 7};
inline constexpr Field kVox{13, 6, 6};
inline constexpr Field kNarrow{13, 5, 5};
inline constexpr Field kTxStop{13, 4, 4};
inline constexpr Field kRaster{13, 3, 0};  // channels: 0 = 5 kHz, anything else = 6.25 kHz
inline constexpr Field kStep{13, 3, 0};    // the VFO: position in the step list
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
  // A bit field as stored, shifted down.
  int bits(rec::Field f) const { return image_->bits(base_ + f.offset, f.hi, f.lo); }

  Freq rxFreq() const { return ReadBcdFreq(*image_, base_ + rec::kRxFreq); }
  Freq offsetFreq() const { return ReadBcdFreq(*image_, base_ + rec::kOffsetFreq); }
  TonePair decode() const {
    return {static_cast<ToneType>(byte(rec::kDecodeType)), byte(rec::kDecodeCode)};
  }
  TonePair encode() const {
    return {static_cast<ToneType>(byte(rec::kEncodeType)), byte(rec::kEncodeCode)};
  }
  // A channel's duplex as readers take it: a stored 3 counts as minus. (The VFO shows 3 as off:
  // VfoDuplex.)
  Duplex duplex() const {
    return bits(rec::kDuplex) == 3 ? Duplex::Minus : static_cast<Duplex>(bits(rec::kDuplex));
  }
  // Bits 5-4 as stored (1 is "on"); beatShiftBit is bit 4, the one writers change.
  int beatShift() const { return bits(rec::kBeatShift); }
  bool beatShiftBit() const { return (bits(rec::kBeatShift) & 1) != 0; }
  // A stored 3 reads Off.
  ChannelOption option() const {
    return bits(rec::kOption) == 3 ? ChannelOption::Off
                                   : static_cast<ChannelOption>(bits(rec::kOption));
  }
  // A stored 3 shows as High.
  TxPower txPower() const {
    return bits(rec::kTxPower) == 3 ? TxPower::High : static_cast<TxPower>(bits(rec::kTxPower));
  }
  bool bcl() const { return bits(rec::kBcl) != 0; }
  bool vox() const { return bits(rec::kVox) != 0; }
  bool narrow() const { return bits(rec::kNarrow) != 0; }
  bool txStop() const { return bits(rec::kTxStop) != 0; }
  // A channel's raster, kRaster5k or kRaster6k25.
  int raster() const { return bits(rec::kRaster) != 0 ? kRaster6k25 : kRaster5k; }
  // The VFO's step as stored, 0..15 (see VfoStep for what the program shows).
  int step() const { return bits(rec::kStep); }
  // The transmit frequency a reader shows: RX, RX + offset or RX - offset by duplex.
  Freq txFreq() const {
    switch (duplex()) {
      case Duplex::Simplex:
        return rxFreq();
      case Duplex::Plus:
        return rxFreq() + offsetFreq();
      default:
        return rxFreq() - offsetFreq();
    }
  }

  void setByte(int offset, std::uint8_t v) requires kMutable { image_->setByte(base_ + offset, v); }
  void setBits(rec::Field f, unsigned v) requires kMutable {
    image_->setBits(base_ + f.offset, f.hi, f.lo, v);
  }
  void setRxFreq(Freq f) requires kMutable { WriteBcdFreq(*image_, base_ + rec::kRxFreq, f); }
  void setOffsetFreq(Freq f) requires kMutable {
    WriteBcdFreq(*image_, base_ + rec::kOffsetFreq, f);
  }
  void setDecode(TonePair p) requires kMutable {
    setByte(rec::kDecodeType, static_cast<std::uint8_t>(p.type));
    setByte(rec::kDecodeCode, p.code);
  }
  void setEncode(TonePair p) requires kMutable {
    setByte(rec::kEncodeType, static_cast<std::uint8_t>(p.type));
    setByte(rec::kEncodeCode, p.code);
  }
  void setDuplex(Duplex d) requires kMutable { setBits(rec::kDuplex, static_cast<unsigned>(d)); }
  void setTxPower(TxPower p) requires kMutable { setBits(rec::kTxPower, static_cast<unsigned>(p)); }
  void setOption(ChannelOption v) requires kMutable {
    setBits(rec::kOption, static_cast<unsigned>(v));
  }
  // Writers change bit 4 only.
  void setBeatShift(bool on) requires kMutable {
    image_->setBit(base_ + rec::kBeatShift.offset, rec::kBeatShift.lo, on);
  }
  void setBcl(bool on) requires kMutable { setBits(rec::kBcl, on ? 1u : 0u); }
  void setVox(bool on) requires kMutable { setBits(rec::kVox, on ? 1u : 0u); }
  void setNarrow(bool on) requires kMutable { setBits(rec::kNarrow, on ? 1u : 0u); }
  void setTxStop(bool on) requires kMutable { setBits(rec::kTxStop, on ? 1u : 0u); }
  // kRaster5k or kRaster6k25, stored as 0 or 1.
  void setRaster(int raster) requires kMutable {
    setBits(rec::kRaster, raster == kRaster6k25 ? 1u : 0u);
  }
  void setStep(int step) requires kMutable { setBits(rec::kStep, static_cast<unsigned>(step)); }
  // Every field of bytes 12 and 13 to 0: simplex, beat shift and option off, power Low, BCL, VOX,
  // narrow and TX stop off, raster 5 kHz (step 5K).
  void clearFlags() requires kMutable {
    setByte(rec::kDuplex.offset, 0x00);
    setByte(rec::kBcl.offset, 0x00);
  }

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
// The VFO duplex shown: a stored 3 shows as off.
Duplex VfoDuplex(const RadioImage& image);

// --- Side tables (channel n = 1..128) ---
bool IsChannelInUse(const RadioImage& image, int n);
// How many of the 128 channels are in use.
int ChannelsInUse(const RadioImage& image);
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
  std::optional<Freq> rx;          // nothing: the channel is emptied
  std::optional<Freq> tx;          // nothing: it transmits on its receive frequency
  int decode = 0;                  // ToneIndex
  int encode = 0;                  // ToneIndex
  std::optional<TxPower> txPower;  // nothing: a channel in use keeps its power
  bool scanned = false;
  std::string name;
  // What only the generic layout carries; nothing: a channel in use keeps what it has, and a new
  // one starts as typing creates it (all off, wide).
  std::optional<bool> narrow;
  std::optional<bool> bcl;
  std::optional<bool> vox;
  std::optional<bool> txStop;
  std::optional<ChannelOption> option;
  std::optional<bool> beatShift;
  // The list asks for the 6.25 kHz raster (its step is 6.25, 12.5 or 37.5 kHz); the raster rule
  // takes it where a frequency lies on both rasters.
  bool prefer6k25 = false;
  friend bool operator==(const ChannelEntry&, const ChannelEntry&) = default;
};

// Something wrong with one row of a channel list (or the whole list when line is 0), named so
// that it can be found: "line 4, Frequency '500.000000': not a frequency in MHz". The column and
// the value are the list's own and read the same in every language; the rest is the language's.
struct EntryProblem {
  int line = 0;
  std::string column;  // the list's name of the column, or empty for the row as a whole
  std::string value;   // the field as it was (shown escaped and cut)
  Phrase why;
  // The whole line in the language: English for the command-line tool, the window's own there.
  std::string text(Language language = Language::English) const;
  friend bool operator==(const EntryProblem&, const EntryProblem&) = default;
};

// A channel list as read from a file: the rows that could be read, and every one that could not.
struct ChannelList {
  std::vector<ChannelEntry> entries;   // in the order of the file, each with its line
  std::vector<EntryProblem> problems;  // each bad row with its first problem, in file order
  std::vector<EntryProblem> warnings;  // rows read with a change (a name cut to 5 characters)
  // Every channel the file names, by good rows and bad: a replacing import leaves a channel
  // named only by a bad row as it is.
  std::vector<int> listed;
};

// Up to five characters, read until the first 0xFF.
std::string ChannelName(const RadioImage& image, int n);
// Upper-cases, keeps at most five characters, fills the rest with 0xFF.
void SetChannelName(RadioImage& image, int n, std::string_view name);

// --- How a channel reads in the grid, the report and the channel dialog ---
// RX, TX, decode, encode, TX power and scan of channel n (index 0 = RX ... 5 = Scan); all empty
// for a channel not in use.
using ChannelRowTexts = std::array<std::string, 6>;
ChannelRowTexts ChannelRow(const RadioImage& image, int n, Language language);
// "Low", "Mid", "High".
std::string TxPowerText(TxPower txPower, Language language);

}  // namespace zr518
