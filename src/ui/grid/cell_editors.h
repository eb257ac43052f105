// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's in-place editors write: the validation rules of the channel grid's
// frequency, tone, power and scan editors and of the VFO row's two frequency boxes, as plain
// functions over the image so they can be tested without widgets.
#pragma once

#include <string_view>

#include "model/band_setup.h"
#include "model/codes.h"
#include "model/radio_image.h"

namespace zr518 {

// Confirms the text typed into the RX (column 1) or TX (column 2) cell of channel 1..128:
// clamps it to the band (upper edge less 5 kHz), snaps it to the channel raster, stores it with
// the shift and offset it implies, creates the channel when the row was empty and deletes it when
// an RX text is empty. Returns true when the value was out of the band and has been corrected.
bool ApplyChannelFrequencyText(RadioImage& image, BandLimits limits, int channel, int column,
                               std::string_view text);

// Stores a tone list position (0..264; anything else means none) as the decode (column 3) or
// encode (column 4) tone of the channel.
void ApplyChannelTone(RadioImage& image, int channel, int column, int toneIndex);
// Column 5: High (TxPower 2) or Low (0), the other bits of byte 12 kept.
void ApplyChannelPower(RadioImage& image, int channel, bool high);
// Column 6: scanned or skipped.
void ApplyChannelScan(RadioImage& image, int channel, bool scanned);

// Empties a channel the way the grid does: record all 0xFF (byte 13 as given), not in use, not
// scanned, no name.
void EmptyChannel(RadioImage& image, int channel, std::uint8_t byte13 = 0xFF);

struct CorrectedFreq {
  Freq value = 0;
  bool outOfRange = false;
};
// The VFO receive box: clamped to the band edges themselves, otherwise snapped to the raster.
CorrectedFreq CorrectVfoReceive(std::string_view text, BandLimits limits, int raster);
// The VFO offset box: at most maxOffset, snapped to the raster without going past maxOffset.
CorrectedFreq CorrectVfoOffset(std::string_view text, Freq maxOffset, int raster);

}  // namespace zr518
