// SPDX-License-Identifier: GPL-3.0-or-later
// The VFO edit dialog's rules: its receive and offset checks (unlike the VFO row's, the receive
// frequency stops one raster step below the upper band edge and an offset past the limit is
// rounded like any other), what it shows when it opens and what its OK writes.
#pragma once

#include <string_view>

#include "edit/channel_dialog_rules.h"
#include "model/band_setup.h"
#include "model/codes.h"
#include "model/radio_image.h"

namespace zr518 {

// The receive box: above the band it becomes the upper edge less one raster step, below it the
// lower edge; otherwise it is rounded to the raster (kRaster5k or kRaster6k25). Text that does not
// start with a number counts as 0.
DialogFrequency VfoDialogReceive(std::string_view text, BandLimits limits, int raster);
// The offset box: at most maxOffset (flagged when it was more), rounded to the raster. A sign is
// no part of a number here, so "-5" counts as 0 like any other text without a leading number.
DialogFrequency VfoDialogOffset(std::string_view text, Freq maxOffset, int raster);

// The whole VFO record as the dialog shows and writes it.
struct VfoDialogEntry {
  Freq rx = 0;
  Freq offset = 0;
  int step = 0;  // StepList position 0..7
  Duplex duplex = Duplex::Simplex;
  RecordSettings settings{};  // by kVfoDialogRules: no transmit stop
  friend bool operator==(const VfoDialogEntry&, const VfoDialogEntry&) = default;
};

// What the dialog shows: step 8..15 as 0, duplex 3 as Off, the settings by kVfoDialogRules (power
// 3 as High, option 3 as Off, beat shift from bit 4 alone).
VfoDialogEntry ReadVfoDialog(const RadioImage& image);

// OK: the 16 bytes of the VFO record rewritten from the entry; the bits and bytes the dialog does
// not edit (byte 12 bit 5, byte 13 bit 4, bytes 14 and 15) become 0.
void StoreVfoDialog(RadioImage& image, const VfoDialogEntry& entry);

}  // namespace zr518
