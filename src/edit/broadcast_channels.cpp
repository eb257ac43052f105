// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/broadcast_channels.h"

namespace zr518 {
// Moves the broadcast presets between the radio image's settings block and a plain struct, and
// turns typed text into a frequency that struct can hold.
BroadcastChannels ReadBroadcastChannels(const RadioImage& image) {
  const ConstSettingsRecord block = Settings(image);
  BroadcastChannels channels;
  for (int c = 0; c < kBroadcastChannelCount; ++c)
    channels.freq[static_cast<std::size_t>(c)] = block.broadcastFreq(c);
  const int current = block.currentBroadcastChannel();
  // A stored 30 becomes 0 here, so writing the struct back replaces it with 0.
  channels.current = current < kBroadcastChannelCount ? current : 0;
  return channels;
}

void WriteBroadcastChannels(RadioImage& image, const BroadcastChannels& channels) {
  SettingsRecord block = Settings(image);
  block.setCurrentBroadcastChannel(channels.current);
  for (int c = 0; c < kBroadcastChannelCount; ++c)
    block.setBroadcastFreq(c, channels.freq[static_cast<std::size_t>(c)]);
}

std::optional<BroadcastEntry> BroadcastFrequencyFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const DecimalValue value = ParseDecimal(text);
  // A text without a number (a lone point) counts as 0 and so lies below the range.
  if (Compare(value, kBroadcastHigh) > 0) return BroadcastEntry{kBroadcastHigh, true};
  // Compared before rounding, so 69.999 is reported as clamped although the raster would lift it
  // to 70.000.
  if (Compare(value, kBroadcastLow) < 0) return BroadcastEntry{kBroadcastLow, true};
  // Both limits are multiples of 5 kHz, so rounding cannot leave the range: 107.973 gives 107.975.
  return BroadcastEntry{SnapToRaster(value, kRaster5k), false};
}

}  // namespace zr518
