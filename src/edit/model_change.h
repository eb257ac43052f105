// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of variant and band: the entries of the model list, the limits a band may take, and
// the change itself (model block, the three copies of the band edges, a new image when the
// variant changes, the VFO and the channels brought into the new band).
#pragma once

#include <vector>

#include "model/band_setup.h"
#include "model/document.h"
#include "model/radio_image.h"

namespace zr518 {

// The model list holds one entry per band code, in the order of kBandTable.
inline constexpr int kModelEntryCount = static_cast<int>(kBandTable.size());

// The entry shown for the image: its band code, or VHF (0) for a code outside 0..4.
int ModelEntry(const RadioImage& image);

// The whole MHz the band limits of an entry may take: the range of its variant (136..174 for
// VHF, 350..520 for every UHF band).
struct LimitRange {
  int minimum;
  int maximum;
};
LimitRange AllowedLimitRange(int entry);

// Brings the limits into the range: lower into minimum..maximum-1, upper into
// minimum+1..maximum, and the upper one above the lower one.
BandLimits ClampBandLimits(BandLimits limits, LimitRange range);

// The limits the model dialog starts with for the image shown as entry: the image's band edges
// when they are readable and already lie within the entry's range, else the entry's own band.
// (Edges of another variant would otherwise be squeezed into a band of 1 MHz at its end.)
BandLimits InitialModelLimits(const RadioImage& image, int entry);

struct ModelChangeResult {
  BandLimits limits;           // as applied, after clamping
  bool imageReplaced = false;  // the variant changed: the image holds the defaults now
  std::vector<int> discarded;  // channels that were in use and fell outside the band
};

// The model dialog's OK: ModelCode and BandCode of the entry, the clamped limits in force and
// written to the three copies of the band edges, work mode VFO, the model block checked; a change
// of variant loads the default image; then the VFO and channels follow the band. The document
// becomes "Untitled" (it no longer matches its file). The snapshot is taken only when the document
// held no unsaved changes before: otherwise it stays modified, so closing still offers to save.
ModelChangeResult ApplyModelChange(Document& document, int entry, BandLimits limits);

}  // namespace zr518
