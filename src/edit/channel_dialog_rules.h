// SPDX-License-Identifier: GPL-3.0-or-later
// The channel edit dialog's rules: its own frequency checks (they clamp and round differently
// from the grid's in-place editor, and deliberately so), its name filter, what it shows when it
// opens and what its OK writes.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/radio_image.h"

namespace zr518 {

// A frequency after a dialog's check; outOfRange says it was replaced by a band limit (the dialog
// then warns).
struct DialogFrequency {
  Freq value = 0;
  bool outOfRange = false;
  friend bool operator==(const DialogFrequency&, const DialogFrequency&) = default;
};
// For test failure messages.
inline std::ostream& operator<<(std::ostream& out, const DialogFrequency& f) {
  return out << f.value << (f.outOfRange ? " (out of range)" : "");
}

// The raster a checked frequency counts as: 6.25 kHz when its 100 Hz digit is not 0, else 5 kHz
// (so a multiple of 25 kHz, which lies on both, counts as 5 kHz). kRaster5k or kRaster6k25.
int ChannelDialogRaster(Freq frequency);

// The receive box: clamped to the band edges themselves; a value on either raster stays as it is;
// anything else goes to the nearer of the two raster points, the 6.25 kHz one on a tie.
DialogFrequency ChannelDialogReceive(std::string_view text, BandLimits limits);
// The transmit box: clamped to the band edges, else rounded to the raster given (never to the
// other one).
DialogFrequency ChannelDialogTransmit(std::string_view text, BandLimits limits, int raster);

// The name box takes the blank, "*", "+", "-", digits, capitals and "[" .. "`"; small letters are
// taken as capitals; anything else, whatever its size, is refused.
std::optional<char> ChannelNameCharacter(char32_t character);
// A name that arrives by other means than typing (pasting): the accepted characters, capitalised,
// at most five of them.
std::string FilterChannelName(std::u32string_view text);

// What the channel and the VFO edit dialogs show and store of a record besides its frequencies
// (and the VFO's step and duplex): one record for both, read and stored by one pair of functions.
struct RecordSettings {
  int decode = 0;  // ToneIndex
  int encode = 0;  // ToneIndex
  TxPower txPower = TxPower::High;
  bool narrow = false;
  bool beatShift = false;
  ChannelOption option = ChannelOption::Off;
  bool vox = false;
  bool bcl = false;
  bool txStop = false;
  friend bool operator==(const RecordSettings&, const RecordSettings&) = default;
};

// The two documented ways the dialogs treat a record differently.
struct RecordRules {
  // Which stored beat shift shows as On: bits 5..4 = 1 exactly (a channel), or bit 4 alone, the
  // one writers change (the VFO).
  bool beatShiftFromBothBits = true;
  // Whether the dialog edits the transmit stop (a channel), or has no box for it and stores 0
  // (the VFO).
  bool editsTxStop = true;
};
inline constexpr RecordRules kChannelDialogRules{.beatShiftFromBothBits = true,
                                                 .editsTxStop = true};
inline constexpr RecordRules kVfoDialogRules{.beatShiftFromBothBits = false, .editsTxStop = false};

// What a dialog shows: a stored power 3 as High, option 3 as Off, the beat shift by the rules.
RecordSettings ReadRecordSettings(ConstChannelRecord record, RecordRules rules);
// The settings into record, whose other bits the caller has set or cleared.
void StoreRecordSettings(ChannelRecord record, const RecordSettings& settings, RecordRules rules);

// Everything the channel dialog edits besides the two frequencies and the name.
struct ChannelDialogSettings {
  RecordSettings record{};
  bool scanned = false;
  friend bool operator==(const ChannelDialogSettings&, const ChannelDialogSettings&) = default;
};

// What the dialog shows for channel 1..128 in use (ReadRecordSettings by kChannelDialogRules).
// The defaults above are what a channel gets when the dialog gives it its first frequency.
ChannelDialogSettings ReadChannelDialogSettings(const RadioImage& image, int channel);

// The dialog's contents at OK.
struct ChannelDialogEntry {
  std::optional<Freq> rx;  // nothing: the channel is emptied
  std::optional<Freq> tx;  // nothing: the channel transmits on its receive frequency
  int raster = kRaster5k;
  ChannelDialogSettings settings;
  std::string name;
};

// OK: a channel with a receive frequency gets its whole record rewritten (shift and offset from
// the two frequencies, bytes 14 and 15 zero), is in use and scanned as chosen; without one it is
// emptied (record all 0xFF, not in use, not scanned). Either way the name is the one given.
void StoreChannelDialog(RadioImage& image, int channel, const ChannelDialogEntry& entry);

}  // namespace zr518
