// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of editing a memory channel in place: what the channel grid's frequency, tone, power
// and scan editors write, how a channel is created by its first receive frequency, and how a
// channel described field by field (a line of a CSV file) is checked and stored by the same
// rules, so that the grid and an import give the same bytes for the same channel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/radio_image.h"
#include "model/result.h"

namespace zr518 {

// The fields of a memory channel that are edited one at a time, in place.
enum class ChannelField {
  RxFreq,
  TxFreq,
  Decode,
  Encode,
  TxPower,
  Scan,
  // Edited by the channel dialog's rules (channel_fields.h).
  Name,
  Duplex,
  Offset,
  Bandwidth,
  Option,
  Bcl,
  Vox,
  TxStop,
};

// A receive frequency on its raster and the raster (kRaster5k or kRaster6k25).
struct RasterChoice {
  Freq frequency = 0;
  int raster = kRaster5k;
};
// The grid's raster choice for a receive value inside the band: the nearer of the two raster
// points; on a tie (a value on both rasters, or half way) the 5 kHz one.
RasterChoice ChooseChannelRaster(const DecimalValue& value);
RasterChoice ChooseChannelRaster(Freq frequency);
// The same for a list that asks for the 6.25 kHz raster: a frequency on both rasters takes it.
RasterChoice ChooseChannelRaster(Freq frequency, bool prefer6k25);

// Duplex and offset of a channel from its receive and transmit frequency; the other bits of
// byte 12 stay.
void StoreShift(ChannelRecord& record, Freq rx, Freq tx);

// Creates channel 1..128 from its first receive frequency, as typing into an empty row does:
// simplex, no offset, High power, every other flag of bytes 12 and 13 off, the raster given, in
// use and not scanned. The tone bytes 8..11 and the spare bytes 14..15 stay as they are.
void NewChannel(RadioImage& image, int channel, Freq rx, int raster);

// Confirms the text typed as the RX or TX frequency (field RxFreq or TxFreq) of channel 1..128:
// clamps it to the band (upper edge less 5 kHz), snaps it to the channel raster, stores it with
// the shift and offset it implies, creates the channel when the row was empty and deletes it when
// an RX text is empty. Returns true when the value was out of the band and has been corrected.
bool ApplyChannelFrequencyText(RadioImage& image, BandLimits limits, int channel,
                               ChannelField field, std::string_view text);

// Stores a tone list position (0..264; anything else means none) as the decode (field Decode) or
// encode (field Encode) tone of the channel.
void ApplyChannelTone(RadioImage& image, int channel, ChannelField field, int toneIndex);
// The TX power, the other bits of byte 12 kept. The grid offers Low and High.
void ApplyChannelPower(RadioImage& image, int channel, TxPower txPower);
// Scanned or skipped.
void ApplyChannelScan(RadioImage& image, int channel, bool scanned);

// Why an entry cannot be stored as it is, as a phrase of the text table, or nothing. The receive
// frequency must lie in the band on one of the two rasters; the transmit frequency in the band on
// the raster the grid chooses for that receive frequency (an import never moves a frequency the
// way typing does); the name must be at most five characters the radio can show.
std::optional<Phrase> ChannelEntryProblem(const ChannelEntry& entry, BandLimits limits);
// Stores an entry that passed the check, as the grid would: an entry without receive frequency
// empties the channel as an empty RX text does; a new channel starts as typing creates one; then
// the frequencies, tones, power (kept when the entry gives none), scan and name, and the flags
// the entry gives (bandwidth, BCL, VOX, TX inhibit, option, beat shift; each kept when not given).
void StoreChannelEntry(RadioImage& image, const ChannelEntry& entry);

}  // namespace zr518
