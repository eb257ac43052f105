// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/vfo_dialog_rules.h"

#include "model/channel_table.h"

namespace zr518 {

// Checks the dialog's two frequency texts and carries the VFO record to and from a VfoDialogEntry.
// The text checks work on their arguments alone and touch no image. Reading and storing pass the
// same kVfoDialogRules, so both treat the settings alike.
DialogFrequency VfoDialogReceive(std::string_view text, BandLimits limits, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (Compare(value, MHz(limits.upper)) > 0) return {MHz(limits.upper) - raster, true};
  if (Compare(value, MHz(limits.lower)) < 0) return {MHz(limits.lower), true};
  return {SnapToRaster(value, raster), false};
}

DialogFrequency VfoDialogOffset(std::string_view text, Freq maxOffset, int raster) {
  const DecimalValue value = ParseDecimal(text);
  // The text is compared before rounding, so a value just above maxOffset is flagged even if it
  // would round down to it.
  if (Compare(value, maxOffset) > 0) return {SnapToRaster(maxOffset, raster), true};
  return {SnapToRaster(value, raster), false};
}

VfoDialogEntry ReadVfoDialog(const RadioImage& image) {
  const ConstChannelRecord vfo = Vfo(image);
  VfoDialogEntry entry;
  entry.rx = vfo.rxFreq();
  entry.offset = vfo.offsetFreq();
  entry.step = VfoStep(image);
  entry.duplex = VfoDuplex(image);
  entry.settings = ReadRecordSettings(vfo, kVfoDialogRules);
  return entry;
}

void StoreVfoDialog(RadioImage& image, const VfoDialogEntry& entry) {
  ChannelRecord vfo = Vfo(image);
  // Clearing must come before the setters, which fill in their own fields; done later it would
  // wipe them.
  for (int i = 0; i < static_cast<int>(kRowSize); ++i) vfo.setByte(i, 0x00);
  vfo.setRxFreq(entry.rx);
  vfo.setOffsetFreq(entry.offset);
  vfo.setStep(entry.step);
  vfo.setDuplex(entry.duplex);
  StoreRecordSettings(vfo, entry.settings, kVfoDialogRules);
}

}  // namespace zr518
