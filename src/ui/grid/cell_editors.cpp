// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/grid/cell_editors.h"

#include "model/channel_table.h"

namespace zr518 {

namespace {

// Duplex and offset from a receive and a transmit frequency; the other bits of byte 12 stay.
void StoreShift(ChannelRecord& record, Freq rx, Freq tx) {
  if (tx == rx) {
    record.setDuplex(0);
    record.setOffsetFreq(0);
  } else if (tx > rx) {
    record.setDuplex(1);
    record.setOffsetFreq(tx - rx);
  } else {
    record.setDuplex(2);
    record.setOffsetFreq(rx - tx);
  }
}

bool ValidChannel(int channel) { return channel >= 1 && channel <= kChannelCount; }

}  // namespace

bool ApplyChannelFrequencyText(RadioImage& image, BandLimits limits, int channel, int column,
                               std::string_view text) {
  if (!ValidChannel(channel) || (column != kColRx && column != kColTx)) return false;
  ChannelRecord record = Channel(image, channel);
  const bool inUse = IsChannelInUse(image, channel);

  if (text.empty()) {
    // An empty RX deletes the channel; an empty TX changes nothing.
    if (column == kColRx) EmptyChannel(image, channel, 0x0F);
    return false;
  }
  // A TX cell only exists for a channel in use; the editor never opens on an empty row's TX.
  if (column == kColTx && !inUse) return false;

  const DecimalValue value = ParseDecimal(text);
  const Freq upper = MHz(limits.upper);
  const Freq lower = MHz(limits.lower);
  const bool above = Compare(value, upper) > 0;
  const bool below = Compare(value, lower) < 0;

  if (column == kColTx) {
    Freq tx;
    if (above) {
      tx = upper - kRaster5k;
    } else if (below) {
      tx = lower;
    } else {
      tx = SnapToRaster(value, record.raster625() ? kRaster6k25 : kRaster5k);
    }
    StoreShift(record, record.rxFreq(), tx);
    return above || below;
  }

  // Receive frequency: the raster is chosen here and the transmit frequency follows it.
  Freq rx;
  int raster;
  if (above || below) {
    rx = above ? upper - kRaster5k : lower;
    raster = kRaster5k;
  } else {
    const Freq a5 = SnapToRaster(value, kRaster5k);
    const Freq a6 = SnapToRaster(value, kRaster6k25);
    // A tie keeps the 5 kHz raster.
    if (ScaledDistance(value, a6) < ScaledDistance(value, a5)) {
      rx = a6;
      raster = kRaster6k25;
    } else {
      rx = a5;
      raster = kRaster5k;
    }
  }

  if (inUse) {
    const Freq tx = SnapToRaster(record.txFreq(), raster);
    record.setLowNibble13(raster == kRaster6k25 ? 1 : 0);
    StoreShift(record, rx, tx);
    record.setRxFreq(rx);
    return above || below;
  }

  // A new channel: simplex, High power, no offset, not scanned. The tones (bytes 8..11) and the
  // spare bytes 14..15 stay as they are. The flags of byte 13 start cleared: a row emptied by
  // Clear holds 0xFF there, which would otherwise switch on BCL, VOX, narrow and TX inhibit.
  record.setRxFreq(rx);
  record.setOffsetFreq(0);
  record.setByte(rec::kFlags12, 0x02);
  record.setByte(rec::kFlags13, raster == kRaster6k25 ? 0x01 : 0x00);
  SetChannelInUse(image, channel, true);
  SetChannelScanned(image, channel, false);
  return above || below;
}

void ApplyChannelTone(RadioImage& image, int channel, int column, int toneIndex) {
  if (!ValidChannel(channel)) return;
  const TonePair pair = ToneFromIndex(toneIndex);
  ChannelRecord record = Channel(image, channel);
  if (column == kColDecode) record.setDecode(pair);
  if (column == kColEncode) record.setEncode(pair);
}

void ApplyChannelPower(RadioImage& image, int channel, bool high) {
  if (!ValidChannel(channel)) return;
  Channel(image, channel).setTxPower(high ? 2 : 0);
}

void ApplyChannelScan(RadioImage& image, int channel, bool scanned) {
  SetChannelScanned(image, channel, scanned);
}

void EmptyChannel(RadioImage& image, int channel, std::uint8_t byte13) {
  if (!ValidChannel(channel)) return;
  ChannelRecord record = Channel(image, channel);
  for (int i = 0; i < static_cast<int>(kRowSize); ++i) record.setByte(i, 0xFF);
  record.setByte(rec::kFlags13, byte13);
  SetChannelInUse(image, channel, false);
  SetChannelScanned(image, channel, false);
  SetChannelName(image, channel, "");
}

CorrectedFreq CorrectVfoReceive(std::string_view text, BandLimits limits, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (Compare(value, MHz(limits.upper)) > 0) return {MHz(limits.upper), true};
  if (Compare(value, MHz(limits.lower)) < 0) return {MHz(limits.lower), true};
  return {SnapToRaster(value, raster), false};
}

CorrectedFreq CorrectVfoOffset(std::string_view text, Freq maxOffset, int raster) {
  const DecimalValue value = ParseDecimal(text);
  if (Compare(value, maxOffset) > 0) return {maxOffset, true};
  Freq snapped = SnapToRaster(value, raster);
  if (snapped > maxOffset) snapped -= raster;
  return {snapped, false};
}

}  // namespace zr518
