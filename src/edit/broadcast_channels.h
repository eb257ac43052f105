// SPDX-License-Identifier: GPL-3.0-or-later
// The 25 preset channels of the broadcast (FM) receiver and the current one: reading, writing
// and the rule a typed frequency follows.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/codes.h"
#include "model/radio_image.h"
#include "model/settings_record.h"

namespace zr518 {

inline constexpr int kBroadcastChannelCount = 25;
inline constexpr Freq kBroadcastLow = 7000000;    // 70.00000 MHz
inline constexpr Freq kBroadcastHigh = 10797500;  // 107.97500 MHz

struct BroadcastChannels {
  // Channel 1 first; 0 is an empty channel.
  std::array<Freq, kBroadcastChannelCount> freq{};
  int current = 0;  // 0..24 for CH1..CH25

  friend bool operator==(const BroadcastChannels&, const BroadcastChannels&) = default;
};

// The preset table and the current channel (a stored value above 24 reads as channel 1). A
// channel whose digits read as 0 (all 0xFF among them) is empty.
BroadcastChannels ReadBroadcastChannels(const RadioImage& image);
// Rewrites the presets (0xFF bytes for an empty channel) and the current channel, nothing else.
void WriteBroadcastChannels(RadioImage& image, const BroadcastChannels& channels);

// A frequency typed for a channel: its leading number in MHz, brought into
// 70.00000..107.97500 (clamped tells that it was outside, which the user is warned about), then
// rounded to the 5 kHz raster, halves up. Nothing for an empty text, which empties the channel.
struct BroadcastEntry {
  Freq freq = 0;
  bool clamped = false;
  friend bool operator==(const BroadcastEntry&, const BroadcastEntry&) = default;
};
std::optional<BroadcastEntry> BroadcastFrequencyFromText(std::string_view text);

}  // namespace zr518
