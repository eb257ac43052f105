// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/vfo_row_rules.h"

#include <utility>

#include "model/channel_table.h"

namespace zr518 {

namespace {

// Corrects what is typed into the VFO row and stores it in the VFO record. The Correct functions
// only compute; the Store functions fetch the raster from the image's current step, call them and
// write the result. A new step must therefore be stored before the frequencies are confirmed, or
// they land on the old raster.
int VfoRaster(const RadioImage& image) { return RasterForStep(VfoStep(image)); }

}  // namespace

CorrectedFreq CorrectVfoReceive(std::string_view text, BandLimits limits, int raster) {
  const DecimalValue value = ParseDecimal(text);
  // The range is tested on the value as typed, and a band edge is returned as it is, without
  // snapping.
  if (Compare(value, MHz(limits.upper)) > 0) return {MHz(limits.upper), true};
  if (Compare(value, MHz(limits.lower)) < 0) return {MHz(limits.lower), true};
  return {SnapToRaster(value, raster), false};
}

CorrectedFreq CorrectVfoOffset(std::string_view text, Freq maxOffset, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (Compare(value, maxOffset) > 0) return {maxOffset, true};
  Freq snapped = SnapToRaster(value, raster);
  // Snapping can round up past the limit; one raster step back is then enough. With raster 5 and
  // maxOffset 13, a value snapped to 15 becomes 10.
  if (snapped > maxOffset) snapped -= raster;
  return {snapped, false};
}

CorrectedFreq StoreVfoReceiveText(RadioImage& image, BandLimits limits, std::string_view text) {
  const CorrectedFreq corrected = CorrectVfoReceive(text, limits, VfoRaster(image));
  Vfo(image).setRxFreq(corrected.value);
  return corrected;
}

CorrectedFreq StoreVfoOffsetText(RadioImage& image, Freq maxOffset, std::string_view text) {
  const CorrectedFreq corrected = CorrectVfoOffset(text, maxOffset, VfoRaster(image));
  Vfo(image).setOffsetFreq(corrected.value);
  return corrected;
}

void StoreVfoStep(RadioImage& image, int step) {
  // A position outside the list is ignored and the stored step stays. The frequencies are not
  // re-snapped here; NormaliseVfo does that.
  if (step < 0 || step >= static_cast<int>(kStepList.size())) return;
  Vfo(image).setStep(step);
}

void StoreVfoDuplex(RadioImage& image, Duplex duplex) { Vfo(image).setDuplex(duplex); }

void StoreVfoDecode(RadioImage& image, int toneIndex) {
  Vfo(image).setDecode(ToneFromIndex(toneIndex));
}

void StoreVfoEncode(RadioImage& image, int toneIndex) {
  Vfo(image).setEncode(ToneFromIndex(toneIndex));
}

VfoNormalised NormaliseVfo(RadioImage& image, BandLimits limits, Freq maxOffset) {
  const ConstChannelRecord vfo = Vfo(std::as_const(image));
  // Both frequencies go through their text form, so they meet the same checks as typed input. The
  // texts are taken before the first store.
  const std::string rx = FormatMHz(vfo.rxFreq());
  const std::string offset = FormatMHz(vfo.offsetFreq());
  VfoNormalised result;
  result.receiveOutOfRange = StoreVfoReceiveText(image, limits, rx).outOfRange;
  result.offsetOutOfRange = StoreVfoOffsetText(image, maxOffset, offset).outOfRange;
  return result;
}

}  // namespace zr518
