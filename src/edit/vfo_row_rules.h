// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the main window's VFO row: its receive and offset checks (the receive frequency
// may reach the upper band edge itself, unlike a channel's), the step that re-snaps both, and the
// normalisation every refresh of the row applies to the VFO record.
#pragma once

#include <string_view>

#include "model/band_setup.h"
#include "model/channel_table.h"
#include "model/codes.h"
#include "model/radio_image.h"

namespace zr518 {

struct CorrectedFreq {
  Freq value = 0;
  bool outOfRange = false;
};
// The receive box: clamped to the band edges themselves, otherwise snapped to the raster.
CorrectedFreq CorrectVfoReceive(std::string_view text, BandLimits limits, int raster);
// The offset box: at most maxOffset, snapped to the raster without going past maxOffset.
CorrectedFreq CorrectVfoOffset(std::string_view text, Freq maxOffset, int raster);

// The boxes confirmed: the text checked as above with the raster of the VFO's step, stored into
// the VFO record. The value stored is returned (the box shows it).
CorrectedFreq StoreVfoReceiveText(RadioImage& image, BandLimits limits, std::string_view text);
CorrectedFreq StoreVfoOffsetText(RadioImage& image, Freq maxOffset, std::string_view text);

// The step, duplex and tone lists: each stores its field and keeps the other bits.
void StoreVfoStep(RadioImage& image, int step);
void StoreVfoDuplex(RadioImage& image, Duplex duplex);
void StoreVfoDecode(RadioImage& image, int toneIndex);
void StoreVfoEncode(RadioImage& image, int toneIndex);

// What a refresh of the row leaves in the VFO record: both frequencies as the boxes would confirm
// the values they show (the receive one first), on the raster of the step shown. Which of the two
// had to be brought into range, so that the row can warn once for each.
struct VfoNormalised {
  bool receiveOutOfRange = false;
  bool offsetOutOfRange = false;
};
VfoNormalised NormaliseVfo(RadioImage& image, BandLimits limits, Freq maxOffset);

}  // namespace zr518
