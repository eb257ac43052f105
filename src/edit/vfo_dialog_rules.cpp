// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/vfo_dialog_rules.h"

#include "model/channel_table.h"

namespace zr518 {

DialogFrequency VfoDialogReceive(std::string_view text, BandLimits limits, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (Compare(value, MHz(limits.upper)) > 0) return {MHz(limits.upper) - raster, true};
  if (Compare(value, MHz(limits.lower)) < 0) return {MHz(limits.lower), true};
  return {SnapToRaster(value, raster), false};
}

DialogFrequency VfoDialogOffset(std::string_view text, Freq maxOffset, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (Compare(value, maxOffset) > 0) return {SnapToRaster(maxOffset, raster), true};
  return {SnapToRaster(value, raster), false};
}

VfoDialogEntry ReadVfoDialog(const RadioImage& image) {
  const ConstChannelRecord vfo = Vfo(image);
  VfoDialogEntry entry;
  entry.rx = vfo.rxFreq();
  entry.offset = vfo.offsetFreq();
  entry.decode = ToneIndex(vfo.decode());
  entry.encode = ToneIndex(vfo.encode());
  entry.step = VfoStep(image);
  entry.duplex = VfoDuplex(image);
  entry.txPower = vfo.txPower();
  entry.narrow = vfo.narrow();
  entry.beatShift = vfo.beatShiftBit();
  entry.option = vfo.option();
  entry.vox = vfo.vox();
  entry.bcl = vfo.bcl();
  return entry;
}

void StoreVfoDialog(RadioImage& image, const VfoDialogEntry& entry) {
  ChannelRecord vfo = Vfo(image);
  for (int i = 0; i < static_cast<int>(kRowSize); ++i) vfo.setByte(i, 0x00);
  vfo.setRxFreq(entry.rx);
  vfo.setOffsetFreq(entry.offset);
  vfo.setDecode(ToneFromIndex(entry.decode));
  vfo.setEncode(ToneFromIndex(entry.encode));
  vfo.setStep(entry.step);
  vfo.setDuplex(entry.duplex);
  vfo.setBeatShift(entry.beatShift);
  vfo.setOption(entry.option);
  vfo.setTxPower(entry.txPower);
  vfo.setBcl(entry.bcl);
  vfo.setVox(entry.vox);
  vfo.setNarrow(entry.narrow);
}

}  // namespace zr518
