// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/broadcast_channels.h"

namespace zr518 {
namespace {

constexpr std::size_t BroadcastAddress(int index) {
  return addr::kBroadcastChannels + static_cast<std::size_t>(index) * 4;
}

}  // namespace

BroadcastChannels ReadBroadcastChannels(const RadioImage& image) {
  BroadcastChannels channels;
  for (int c = 0; c < kBroadcastChannelCount; ++c)
    channels.freq[static_cast<std::size_t>(c)] = ReadBcdFreq(image, BroadcastAddress(c));
  const std::uint8_t current = image.byte(addr::kCurrentBroadcastChannel);
  channels.current = current < kBroadcastChannelCount ? current : 0;
  return channels;
}

void WriteBroadcastChannels(RadioImage& image, const BroadcastChannels& channels) {
  image.setByte(addr::kCurrentBroadcastChannel, static_cast<std::uint8_t>(channels.current));
  for (int c = 0; c < kBroadcastChannelCount; ++c) {
    const Freq f = channels.freq[static_cast<std::size_t>(c)];
    if (f > 0) {
      WriteBcdFreq(image, BroadcastAddress(c), f);
    } else {
      for (std::size_t i = 0; i < 4; ++i) image.setByte(BroadcastAddress(c) + i, 0xFF);
    }
  }
}

std::optional<BroadcastEntry> BroadcastFrequencyFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const DecimalValue value = ParseDecimal(text);
  // A text without a number (a lone point) counts as 0 and so lies below the range.
  if (Compare(value, kBroadcastHigh) > 0) return BroadcastEntry{kBroadcastHigh, true};
  if (Compare(value, kBroadcastLow) < 0) return BroadcastEntry{kBroadcastLow, true};
  return BroadcastEntry{SnapToRaster(value, kRaster5k), false};
}

}  // namespace zr518
